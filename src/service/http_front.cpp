#include "service/http_front.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <malloc.h>
#include <sys/socket.h>
#include <tuple>

namespace jm {

namespace {

constexpr qsizetype kChunkLineLimit = 1024; // "1a2b;name=value" lines of a chunked body
constexpr qsizetype kReadStep = 64 * 1024;  // bytes taken from the socket at a time
constexpr qint64 kDrainLimit = 1024 * 1024; // what is read and dropped after a final answer
constexpr int kLingerMs = 2000;             // how long a closing connection waits for the client
constexpr qint64 kTrimAfterRequests = 200;  // a burst worth giving memory back after
constexpr int kSendBuffer = 128 * 1024;     // the system's buffer of answers per connection
constexpr qint64 kNewcomerMs = 500;         // a connection this young without an answer is spared

bool isTokenChar(char c)
{
    // RFC 9110 token characters.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

// Comma-separated tokens of a header value contain this one (case-insensitive).
bool hasToken(QByteArrayView value, QByteArrayView token)
{
    for (QByteArrayView part : QByteArray(value.toByteArray()).split(',')) {
        if (part.trimmed().compare(token, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

QByteArray HttpRequest::header(QByteArrayView name) const
{
    for (const auto &[n, v] : headers) {
        if (n == name)
            return v;
    }
    return {};
}

HttpRequestParser::HttpRequestParser(const HttpLimits &limits) : limits_(limits) {}

void HttpRequestParser::append(QByteArrayView bytes)
{
    if (phase_ == Phase::Failed)
        return;
    buffer_.append(bytes);
}

bool HttpRequestParser::inRequest() const
{
    return phase_ != Phase::RequestLine || buffered() > 0;
}

bool HttpRequestParser::takeContinue()
{
    const bool wanted = continueWanted_ && buffered() == 0;
    if (wanted)
        continueWanted_ = false;
    return wanted;
}

HttpRequestParser::Result HttpRequestParser::fail(int status)
{
    phase_ = Phase::Failed;
    errorStatus_ = status;
    buffer_.clear();
    pos_ = 0;
    return Result::Error;
}

void HttpRequestParser::compact()
{
    if (pos_ > 0 && (pos_ == buffer_.size() || pos_ > 16 * 1024)) {
        buffer_.remove(0, pos_);
        pos_ = 0;
    }
}

// Takes one line (without its CR LF or LF). A line that grows past limit without its end gives
// *tooLong; a line that is not complete yet gives false.
bool HttpRequestParser::takeLine(QByteArray *line, qsizetype limit, bool *tooLong)
{
    *tooLong = false;
    const qsizetype nl = buffer_.indexOf('\n', pos_);
    if (nl < 0) {
        *tooLong = buffered() > limit;
        return false;
    }
    qsizetype end = nl;
    if (end > pos_ && buffer_.at(end - 1) == '\r')
        --end;
    if (end - pos_ > limit) {
        *tooLong = true;
        return false;
    }
    *line = buffer_.mid(pos_, end - pos_);
    pos_ = nl + 1;
    return true;
}

HttpRequestParser::Result HttpRequestParser::parseRequestLine(const QByteArray &line)
{
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != 3)
        return fail(400);
    const QByteArray &method = parts.at(0);
    if (method.isEmpty() || method.size() > 16)
        return fail(400);
    for (char c : method) {
        if (c < 'A' || c > 'Z')
            return fail(400);
    }
    const QByteArray &target = parts.at(1);
    if (target.size() > limits_.maxTarget)
        return fail(414);
    if (!target.startsWith('/'))
        return fail(400);
    for (char c : target) {
        if (uchar(c) <= 0x20 || uchar(c) == 0x7F)
            return fail(400);
    }
    const QByteArray &version = parts.at(2);
    if (version != "HTTP/1.1" && version != "HTTP/1.0")
        return fail(version.startsWith("HTTP/") ? 505 : 400);
    request_.method = method;
    request_.target = target;
    request_.version = version;
    phase_ = Phase::Headers;
    return Result::NeedMore;
}

HttpRequestParser::Result HttpRequestParser::parseHeader(const QByteArray &line)
{
    // Folded continuation lines are obsolete and a way to smuggle headers: refused.
    if (line.startsWith(' ') || line.startsWith('\t'))
        return fail(400);
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0)
        return fail(400);
    const QByteArray name = line.left(colon);
    for (char c : name) {
        if (!isTokenChar(c))
            return fail(400);
    }
    const QByteArray value = line.mid(colon + 1).trimmed();
    for (char c : value) {
        if ((uchar(c) < 0x20 && c != '\t') || uchar(c) == 0x7F)
            return fail(400);
    }
    request_.headers.append({name.toLower(), value});
    return Result::NeedMore;
}

HttpRequestParser::Result HttpRequestParser::headersDone()
{
    QList<QByteArray> lengths;
    QList<QByteArray> encodings;
    for (const auto &[name, value] : std::as_const(request_.headers)) {
        if (name == "content-length")
            lengths.append(value);
        else if (name == "transfer-encoding")
            encodings.append(value);
    }
    // One way to say where the body ends, said once: anything else is how requests are smuggled.
    if (lengths.size() > 1 || encodings.size() > 1 || (!lengths.isEmpty() && !encodings.isEmpty()))
        return fail(400);
    remaining_ = 0;
    chunked_ = false;
    if (!encodings.isEmpty()) {
        if (request_.version == "HTTP/1.0")
            return fail(400);
        if (encodings.first().toLower() != "chunked")
            return fail(501);
        chunked_ = true;
    } else if (!lengths.isEmpty()) {
        const QByteArray &text = lengths.first();
        if (text.isEmpty() || text.size() > 18)
            return fail(text.size() > 18 ? 413 : 400);
        for (char c : text) {
            if (c < '0' || c > '9')
                return fail(400);
        }
        remaining_ = text.toLongLong();
        if (remaining_ > limits_.maxBody)
            return fail(413);
    }
    const QByteArray connection = request_.header("connection");
    request_.keepAlive = request_.version == "HTTP/1.1" && !hasToken(connection, "close");
    continueWanted_ = (chunked_ || remaining_ > 0) && request_.version == "HTTP/1.1" &&
                      request_.header("expect").toLower() == "100-continue";
    phase_ = chunked_ ? Phase::ChunkSize : remaining_ > 0 ? Phase::Body : Phase::Done;
    return Result::NeedMore;
}

HttpRequestParser::Result HttpRequestParser::next()
{
    if (phase_ == Phase::Failed)
        return Result::Error;
    while (true) {
        QByteArray line;
        bool tooLong = false;
        switch (phase_) {
        case Phase::RequestLine:
            // Room for the method and the version around the longest target.
            if (!takeLine(&line, limits_.maxTarget + 32, &tooLong)) {
                compact();
                return tooLong ? fail(414) : Result::NeedMore;
            }
            if (line.isEmpty())
                continue; // blank lines between requests are allowed
            if (parseRequestLine(line) == Result::Error)
                return Result::Error;
            headerBytes_ = 0;
            break;
        case Phase::Headers:
            if (!takeLine(&line, limits_.maxHeaders - headerBytes_, &tooLong)) {
                compact();
                return tooLong ? fail(431) : Result::NeedMore;
            }
            headerBytes_ += line.size() + 2;
            if (headerBytes_ > limits_.maxHeaders)
                return fail(431);
            if (line.isEmpty()) {
                if (headersDone() == Result::Error)
                    return Result::Error;
            } else if (parseHeader(line) == Result::Error) {
                return Result::Error;
            }
            break;
        case Phase::Body: {
            const qsizetype n = qMin<qint64>(remaining_, buffered());
            request_.body.append(QByteArrayView(buffer_).sliced(pos_, n));
            pos_ += n;
            remaining_ -= n;
            compact();
            if (remaining_ > 0)
                return Result::NeedMore;
            phase_ = Phase::Done;
            break;
        }
        case Phase::ChunkSize: {
            if (!takeLine(&line, kChunkLineLimit, &tooLong)) {
                compact();
                return tooLong ? fail(400) : Result::NeedMore;
            }
            QByteArray size = line;
            if (const qsizetype semi = size.indexOf(';'); semi >= 0)
                size.truncate(semi);
            size = size.trimmed();
            if (size.isEmpty())
                return fail(400);
            qint64 value = 0;
            for (char c : size) {
                const int d = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
                if (d < 0)
                    return fail(400);
                value = value * 16 + d;
                if (value > limits_.maxBody)
                    return fail(413);
            }
            if (request_.body.size() + value > limits_.maxBody)
                return fail(413);
            if (value == 0) {
                phase_ = Phase::Trailers;
            } else {
                remaining_ = value;
                phase_ = Phase::ChunkData;
            }
            break;
        }
        case Phase::ChunkData: {
            const qsizetype n = qMin<qint64>(remaining_, buffered());
            request_.body.append(QByteArrayView(buffer_).sliced(pos_, n));
            pos_ += n;
            remaining_ -= n;
            compact();
            if (remaining_ > 0)
                return Result::NeedMore;
            phase_ = Phase::ChunkEnd;
            break;
        }
        case Phase::ChunkEnd:
            if (!takeLine(&line, 2, &tooLong)) {
                compact();
                return tooLong ? fail(400) : Result::NeedMore;
            }
            if (!line.isEmpty())
                return fail(400);
            phase_ = Phase::ChunkSize;
            break;
        case Phase::Trailers:
            if (!takeLine(&line, limits_.maxHeaders - headerBytes_, &tooLong)) {
                compact();
                return tooLong ? fail(431) : Result::NeedMore;
            }
            headerBytes_ += line.size() + 2;
            if (headerBytes_ > limits_.maxHeaders)
                return fail(431);
            if (line.isEmpty())
                phase_ = Phase::Done;
            else if (!line.contains(':'))
                return fail(400);
            break;
        case Phase::Done:
            compact();
            return Result::Complete;
        case Phase::Failed:
            return Result::Error;
        }
    }
}

HttpRequest HttpRequestParser::takeRequest()
{
    HttpRequest r = std::move(request_);
    request_ = HttpRequest();
    phase_ = Phase::RequestLine;
    headerBytes_ = 0;
    remaining_ = 0;
    chunked_ = false;
    continueWanted_ = false;
    return r;
}

QByteArray httpReason(int status)
{
    switch (status) {
    case 100:
        return "Continue";
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 413:
        return "Content Too Large";
    case 414:
        return "URI Too Long";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    case 505:
        return "HTTP Version Not Supported";
    default:
        return "Status";
    }
}

QByteArray serializeResponse(const HttpResponse &r, bool headOnly, bool close)
{
    QByteArray out =
        "HTTP/1.1 " + QByteArray::number(r.status) + ' ' + httpReason(r.status) + "\r\n";
    if (!r.contentType.isEmpty())
        out += "Content-Type: " + r.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
    for (const auto &[name, value] : r.headers)
        out += name + ": " + value + "\r\n";
    if (close)
        out += "Connection: close\r\n";
    out += "\r\n";
    if (!headOnly)
        out += r.body;
    return out;
}

// One client connection: reads requests within the limits, answers them in order, closes when
// asked to, when a request is refused, or when the client stays silent too long. It takes its turn
// with the others: a few requests at a time, then the event loop serves the rest.
class HttpConnection : public QObject {
public:
    HttpConnection(HttpFront *front, QTcpSocket *socket)
        : QObject(front), front_(front), socket_(socket), parser_(front->limits()),
          timer_(new QTimer(this)), slow_(new QTimer(this)), peer_(socket->peerAddress())
    {
        socket_->setParent(this);
        // Qt reads no further ahead than this, so a client that sends faster than we answer is held
        // back by TCP rather than by our memory.
        socket_->setReadBufferSize(kReadStep);
        // Likewise what waits in the system for a client that does not read stays small.
        socket_->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, kSendBuffer);
        timer_->setSingleShot(true);
        slow_->setSingleShot(true);
        connect(timer_, &QTimer::timeout, this, &HttpConnection::timedOut);
        connect(slow_, &QTimer::timeout, this, &HttpConnection::tooSlow);
        connect(socket_, &QTcpSocket::readyRead, this, &HttpConnection::pump);
        connect(socket_, &QTcpSocket::bytesWritten, this, &HttpConnection::written);
        connect(socket_, &QTcpSocket::disconnected, this, &HttpConnection::gone);
        front_->connections_.append(this);
        ++front_->active_;
        timer_->start(front_->limits().idleTimeoutMs);
        progress_.start();
        age_.start();
    }
    ~HttpConnection() override
    {
        front_->connections_.removeOne(this);
        if (!closing_)
            --front_->active_;
    }

    const QHostAddress &peer() const { return peer_; }
    bool closing() const { return closing_; }
    // Making no progress: its client does not read its answers, or nothing has moved either way
    // for a while (a connection just made gets that while to send its request).
    bool stuck() const { return behind_ || progress_.elapsed() > kStuckMs; }
    qint64 quietMs() const { return progress_.elapsed(); }
    qint64 age() const { return age_.elapsed(); }
    // Requests answered on this connection so far.
    qint64 answers() const { return answers_; }

    // Answers and closes at once (the connection cap).
    void refuse(int status)
    {
        HttpResponse r;
        r.status = status;
        r.contentType = "text/plain; charset=utf-8";
        r.body = httpReason(status) + '\n';
        finish(r, false);
    }

    // Gone without a word: its place is given to a newcomer, or its client does not read.
    void drop()
    {
        if (!closing_)
            --front_->active_;
        closing_ = true;
        socket_->abort();
        deleteLater();
    }

    void pump()
    {
        if (closing_) {
            drain();
            return;
        }
        int served = 0;
        while (!closing_) {
            // The client is not reading its answers: wait until it does (but not for ever).
            if (socket_->bytesToWrite() > front_->limits().maxPendingOutput) {
                if (!behind_) {
                    behind_ = true;
                    slow_->start(front_->limits().slowReaderMs);
                }
                return;
            }
            if (parser_.buffered() < kReadStep && socket_->bytesAvailable() > 0) {
                parser_.append(socket_->read(kReadStep - parser_.buffered()));
                progress_.restart();
            }
            const auto result = parser_.next();
            if (result == HttpRequestParser::Result::Error) {
                refuse(parser_.errorStatus());
                return;
            }
            if (result == HttpRequestParser::Result::NeedMore) {
                if (parser_.takeContinue())
                    socket_->write("HTTP/1.1 100 Continue\r\n\r\n");
                if (socket_->bytesAvailable() == 0)
                    return;
                continue;
            }
            // The others get their turn before this client's next request.
            if (served == front_->limits().requestsPerTurn) {
                nextTurn();
                return;
            }
            ++served;
            ++answers_;
            const HttpRequest request = parser_.takeRequest();
            const HttpResponse response = front_->handler_(request);
            front_->answered();
            progress_.restart();
            const bool head = request.method == "HEAD";
            if (!request.keepAlive) {
                finish(response, head);
                return;
            }
            socket_->write(serializeResponse(response, head, false));
            // On the wire now: a client that has already shut its sending side would otherwise
            // lose the answer when the socket sees the end of its input.
            socket_->flush();
            timer_->start(front_->limits().idleTimeoutMs);
        }
    }

private:
    static constexpr qint64 kStuckMs = 1000;

    void nextTurn()
    {
        if (turnPending_)
            return;
        turnPending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                turnPending_ = false;
                pump();
            },
            Qt::QueuedConnection);
    }

    // The last answer: written, then our side is shut and the client's remaining bytes are read
    // and dropped for a moment, so that it sees the answer rather than a reset.
    void finish(const HttpResponse &response, bool head)
    {
        if (!closing_)
            --front_->active_; // a closing connection no longer counts against the cap
        closing_ = true;
        slow_->stop();
        socket_->write(serializeResponse(response, head, true));
        timer_->start(kLingerMs);
        if (socket_->bytesToWrite() == 0)
            shutWrite();
        else
            socket_->flush();
        drain();
    }

    void shutWrite()
    {
        if (shut_)
            return;
        shut_ = true;
        if (socket_->socketDescriptor() >= 0)
            ::shutdown(int(socket_->socketDescriptor()), SHUT_WR);
    }

    void drain()
    {
        while (socket_->bytesAvailable() > 0) {
            drained_ += socket_->read(kReadStep).size();
            if (drained_ > kDrainLimit) {
                socket_->abort();
                return;
            }
        }
    }

    void written(qint64)
    {
        if (closing_) {
            if (socket_->bytesToWrite() == 0)
                shutWrite();
            return;
        }
        // The client reads: it is not idle, and reading may go on once it has caught up.
        timer_->start(front_->limits().idleTimeoutMs);
        if (behind_ && socket_->bytesToWrite() <= front_->limits().maxPendingOutput) {
            behind_ = false;
            slow_->stop();
            progress_.restart();
        }
        if (!behind_ && (socket_->bytesAvailable() > 0 || parser_.buffered() > 0))
            nextTurn();
    }

    void timedOut()
    {
        if (closing_ || !parser_.inRequest()) {
            socket_->abort();
            return;
        }
        refuse(408);
    }

    // Still that far behind after the grace time: a client that does not read (or reads a trickle)
    // holds memory and a place for nothing.
    void tooSlow()
    {
        if (closing_ || !behind_)
            return;
        ++front_->droppedSlow_;
        drop();
    }

    void gone() { deleteLater(); }

    HttpFront *front_;
    QTcpSocket *socket_;
    HttpRequestParser parser_;
    QTimer *timer_;
    QTimer *slow_;
    QHostAddress peer_;
    QElapsedTimer progress_;
    QElapsedTimer age_;
    bool closing_ = false;
    bool shut_ = false;
    bool behind_ = false;
    bool turnPending_ = false;
    qint64 drained_ = 0;
    qint64 answers_ = 0;
};

HttpFront::HttpFront(Handler handler, const HttpLimits &limits, QObject *parent)
    : QTcpServer(parent), handler_(std::move(handler)), limits_(limits),
      trimTimer_(new QTimer(this))
{
    // Out of file descriptors, the server stops accepting; try again shortly instead of never.
    connect(this, &QTcpServer::acceptError, this,
            [this] { QTimer::singleShot(200, this, [this] { resumeAccepting(); }); });
    // After a burst of requests the allocator keeps the freed pages; give them back once it is
    // quiet again.
    trimTimer_->setSingleShot(true);
    trimTimer_->setInterval(1000);
    connect(trimTimer_, &QTimer::timeout, this, [this] {
        if (sinceTrim_ >= kTrimAfterRequests)
            ::malloc_trim(0);
        sinceTrim_ = 0;
    });
}

HttpFront::~HttpFront()
{
    // Connections are children; they must go while the list they leave still exists.
    while (!connections_.isEmpty())
        delete connections_.last();
}

void HttpFront::answered()
{
    ++sinceTrim_;
    trimTimer_->start();
}

HttpConnection *HttpFront::victim() const
{
    // The address with the most connections pays first.
    QHash<QString, int> counts;
    for (const HttpConnection *c : connections_)
        if (!c->closing())
            ++counts[c->peer().toString()];
    QString fullest;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            fullest = it.key();
        }
    // Of its connections: one that makes no progress, the quietest first; else the one answered
    // most (a newcomer, which may be the only request of a normal client, has had none); a
    // connection still in its first moments without an answer is left alone.
    HttpConnection *best = nullptr;
    const auto rank = [](const HttpConnection *c) {
        return std::make_tuple(c->stuck() ? 1 : 0, c->stuck() ? c->quietMs() : c->answers(),
                               c->age());
    };
    for (HttpConnection *c : connections_) {
        if (c->closing() || c->peer().toString() != fullest)
            continue;
        if (!c->stuck() && c->answers() == 0 && c->age() < kNewcomerMs)
            continue;
        if (!best || rank(c) > rank(best))
            best = c;
    }
    return best;
}

void HttpFront::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket;
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // Full: a connection of the address that holds the most makes room, if one can be spared.
    bool full = false;
    if (active_ >= limits_.maxConnections) {
        if (HttpConnection *old = victim()) {
            ++evicted_;
            old->drop();
        } else {
            full = true;
        }
    }
    auto *connection = new HttpConnection(this, socket);
    if (full) {
        connection->refuse(503);
        return;
    }
    // A request that came with the connection is answered now: a client that asks for one page
    // has it before anyone else's arrival can take its place.
    if (socket->bytesAvailable() == 0)
        socket->waitForReadyRead(0);
    if (socket->bytesAvailable() > 0)
        connection->pump();
}

} // namespace jm
