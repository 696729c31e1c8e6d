#pragma once

// The HTTP/1.1 front of the content service: reads requests from its sockets within fixed byte and
// time budgets, answers them in order on the same connection and closes the connection when the
// client asks for it (or speaks HTTP/1.0). Everything before a complete, well-formed request is
// screened here, so the pages only ever see requests of bounded size.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTcpServer>

#include <functional>
#include <utility>

class QTcpSocket;
class QTimer;

namespace jm {

struct HttpLimits {
    qsizetype maxTarget = 8 * 1024;   // the request target (path and query): 414 beyond
    qsizetype maxHeaders = 16 * 1024; // all header lines of a request (and chunk trailers): 431
    qsizetype maxBody = 64 * 1024;    // the body, sent with a length or in chunks: 413
    int idleTimeoutMs = 10000;        // time for a request to arrive complete: 408 and closed
    // Connections open at once. When they are all taken, a newcomer takes the place of one of the
    // address that holds the most (that address's share of the cap is what it has to give): one
    // whose client does not read or has gone quiet, else the one answered most so far. Only when
    // none can be spared (all brand new) is the newcomer answered 503.
    int maxConnections = 64;
    qsizetype maxPendingOutput = 256 * 1024; // reading pauses while the client is this far behind
    int slowReaderMs = 5000; // a client that stays that far behind for this long is dropped
    int requestsPerTurn = 2; // answered on one connection before the others get their turn
};

struct HttpRequest {
    QByteArray method;                                // "GET", "POST", …
    QByteArray target;                                // "/path?query", as sent
    QByteArray version;                               // "HTTP/1.0" or "HTTP/1.1"
    QList<std::pair<QByteArray, QByteArray>> headers; // names in lower case, values trimmed
    QByteArray body;
    bool keepAlive = true;

    // The value of the first header of that (lower-case) name, or empty.
    QByteArray header(QByteArrayView name) const;
};

struct HttpResponse {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> headers; // added after the standard ones
};

// Reads requests from bytes as they arrive, one after the other, without a socket (the front uses
// it, and tests and fuzzing drive it directly). The bytes it holds are bounded by the limits.
class HttpRequestParser {
public:
    enum class Result { NeedMore, Complete, Error };

    explicit HttpRequestParser(const HttpLimits &limits = {});

    void append(QByteArrayView bytes);
    // Moves on as far as the bytes allow. On Complete, takeRequest() gives the request and the
    // parser starts on the next one; on Error, errorStatus() says what to answer and the parser
    // takes nothing more.
    Result next();
    HttpRequest takeRequest();
    int errorStatus() const { return errorStatus_; }

    // Bytes received but not yet part of a completed request.
    qsizetype buffered() const { return buffer_.size() - pos_; }
    // Whether a request has begun arriving (some of its bytes are here).
    bool inRequest() const;
    // True once for a request that asked for "100 Continue" and whose body has not yet come.
    bool takeContinue();

private:
    enum class Phase {
        RequestLine,
        Headers,
        Body,
        ChunkSize,
        ChunkData,
        ChunkEnd,
        Trailers,
        Done,
        Failed
    };

    Result fail(int status);
    bool takeLine(QByteArray *line, qsizetype limit, bool *tooLong);
    Result parseRequestLine(const QByteArray &line);
    Result parseHeader(const QByteArray &line);
    Result headersDone();
    void compact();

    HttpLimits limits_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    Phase phase_ = Phase::RequestLine;
    HttpRequest request_;
    qsizetype headerBytes_ = 0;
    qint64 remaining_ = 0; // body or chunk bytes still to come
    bool chunked_ = false;
    bool continueWanted_ = false;
    int errorStatus_ = 0;
};

// The reason phrase of a status code ("Not Found").
QByteArray httpReason(int status);
// A response as bytes on the wire. HEAD replies carry the headers only.
QByteArray serializeResponse(const HttpResponse &response, bool headOnly, bool close);

class HttpConnection;

// Listens and keeps the connections; each complete request goes to the handler, on the thread the
// front lives in.
class HttpFront : public QTcpServer {
    Q_OBJECT
public:
    using Handler = std::function<HttpResponse(const HttpRequest &)>;

    HttpFront(Handler handler, const HttpLimits &limits = {}, QObject *parent = nullptr);
    ~HttpFront() override;

    // Connections being served (not those on their way out).
    int openConnections() const { return active_; }
    const HttpLimits &limits() const { return limits_; }
    // Connections taken over by newcomers and clients dropped for not reading, since the start.
    int evicted() const { return evicted_; }
    int droppedSlowReaders() const { return droppedSlow_; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    friend class HttpConnection;
    // The connection that makes room for a newcomer when all are taken, or none.
    HttpConnection *victim() const;
    void answered();

    Handler handler_;
    HttpLimits limits_;
    QList<HttpConnection *> connections_;
    int active_ = 0;
    int evicted_ = 0;
    int droppedSlow_ = 0;
    qint64 sinceTrim_ = 0; // requests answered since memory was last given back
    QTimer *trimTimer_ = nullptr;
};

} // namespace jm
