// The content service: request parsing, routing, replies on the wire.
#include "core/gbk.h"
#include "fortune/http_client.h"
#include "service/articles.h"
#include "service/content_service.h"
#include "service/pages.h"
#include "service/service_bases.h"

#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace jm;

// Clients of the service on threads of their own, with plain blocking sockets, so that they press
// on it while its event loop runs on the test's thread.
namespace greedy {

int connectFrom(const char *from, quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from, &local.sin_addr);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(port);
    ::inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    const timeval wait{3, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr *>(&server), sizeof server) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Pipelines requests without end: never reads (slow = false) or reads a few bytes now and then
// (slow = true); reconnects whenever the service lets go.
void attack(quint16 port, const char *from, bool slow, const std::atomic<bool> &stop)
{
    QByteArray burst;
    for (int i = 0; i < 200; ++i)
        burst += "GET /page HTTP/1.1\r\nHost: x\r\n\r\n";
    while (!stop) {
        const int fd = connectFrom(from, port);
        if (fd < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        const timeval brief{0, 100000};
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &brief, sizeof brief);
        while (!stop) {
            const ssize_t sent = ::send(fd, burst.constData(), size_t(burst.size()), MSG_NOSIGNAL);
            if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
                break; // let go of: connect again
            if (slow) {
                char few[16];
                if (::recv(fd, few, sizeof few, MSG_DONTWAIT) == 0)
                    break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ::close(fd);
    }
}

// One page as a normal client asks for it: status and milliseconds until the whole answer came.
std::pair<int, qint64> fetch(quint16 port)
{
    QElapsedTimer clock;
    clock.start();
    const int fd = connectFrom("127.0.0.1", port);
    if (fd < 0)
        return {-1, clock.elapsed()};
    const QByteArray request = "GET /page HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
    QByteArray reply;
    char buffer[16384];
    for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
        reply.append(buffer, n);
    ::close(fd);
    const int status = reply.startsWith("HTTP/1.1 ") ? reply.mid(9, 3).toInt() : 0;
    return {status, clock.elapsed()};
}

} // namespace greedy

class TestService : public QObject {
    Q_OBJECT
    QTemporaryDir home_;
    ContentService service_;
    quint16 port_ = 0;

    QString url(const QString &path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path); }

    // Sends raw bytes and returns the raw response (the service runs on this thread, so wait in an
    // event loop, not with the blocking socket calls).
    QByteArray raw(const QByteArray &request)
    {
        QTcpSocket s;
        QByteArray out;
        QEventLoop loop;
        connect(&s, &QTcpSocket::connected, [&] { s.write(request); });
        connect(&s, &QTcpSocket::readyRead, [&] {
            out += s.readAll();
            // The server may keep the connection open: stop once the whole reply is here.
            const qsizetype end = out.indexOf("\r\n\r\n");
            static const QRegularExpression length(QStringLiteral("content-length:\\s*(\\d+)"),
                                                   QRegularExpression::CaseInsensitiveOption);
            const auto m = length.match(QString::fromLatin1(out.left(end)));
            if (end >= 0 && m.hasMatch() && out.size() - end - 4 >= m.captured(1).toLongLong())
                loop.quit();
        });
        connect(&s, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
        connect(&s, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        s.connectToHost(QHostAddress::LocalHost, port_);
        loop.exec();
        out += s.readAll();
        return out;
    }

    struct Talk {
        QByteArray reply;
        bool closed = false; // the service closed the connection
        qint64 ms = 0;       // until it closed, or until the wait ended
    };
    // Writes the pieces one after the other (each once the previous is on its way), optionally
    // shuts our sending side, and collects what comes back until the service closes or waitMs
    // passes.
    static Talk talk(quint16 port, const QList<QByteArray> &pieces, bool halfClose = false, int waitMs = 5000)
    {
        QEventLoop loop; // outlives the socket, whose end still signals it
        QTcpSocket s;
        Talk t;
        QElapsedTimer clock;
        connect(&s, &QTcpSocket::connected, [&] {
            clock.start();
            for (const QByteArray &p : pieces) {
                s.write(p);
                s.flush();
            }
            if (halfClose) {
                s.waitForBytesWritten(1000);
                ::shutdown(int(s.socketDescriptor()), SHUT_WR);
            }
        });
        connect(&s, &QTcpSocket::readyRead, [&] { t.reply += s.readAll(); });
        connect(&s, &QTcpSocket::disconnected, [&] {
            t.closed = true;
            loop.quit();
        });
        connect(&s, &QTcpSocket::errorOccurred, [&](QAbstractSocket::SocketError e) {
            if (e == QAbstractSocket::RemoteHostClosedError)
                t.closed = true;
            loop.quit();
        });
        QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
        s.connectToHost(QHostAddress::LocalHost, port);
        loop.exec();
        s.disconnect(); // its end on the way out is ours, not the service's
        t.reply += s.readAll();
        t.ms = clock.elapsed();
        return t;
    }

    // Sends a request that never ends, one byte every intervalMs, until the service closes or
    // waitMs passes.
    static Talk trickleTalk(quint16 port, int intervalMs, int waitMs)
    {
        QEventLoop loop;
        QTcpSocket s;
        QTimer drip;
        Talk t;
        QElapsedTimer clock;
        const QByteArray request =
            "GET /echo HTTP/1.1\r\nHost: x\r\nX-Slow: " + QByteArray(1000, 'a');
        qsizetype sent = 0;
        connect(&drip, &QTimer::timeout, [&] {
            if (sent < request.size() && s.state() == QAbstractSocket::ConnectedState)
                s.write(request.mid(sent++, 1));
        });
        connect(&s, &QTcpSocket::connected, [&] {
            clock.start();
            drip.start(intervalMs);
        });
        connect(&s, &QTcpSocket::readyRead, [&] { t.reply += s.readAll(); });
        connect(&s, &QTcpSocket::disconnected, [&] {
            t.closed = true;
            loop.quit();
        });
        connect(&s, &QTcpSocket::errorOccurred, [&](QAbstractSocket::SocketError e) {
            if (e == QAbstractSocket::RemoteHostClosedError)
                t.closed = true;
            loop.quit();
        });
        QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
        s.connectToHost(QHostAddress::LocalHost, port);
        loop.exec();
        drip.stop();
        s.disconnect(); // its end on the way out is ours, not the service's
        t.reply += s.readAll();
        t.ms = clock.elapsed();
        return t;
    }

    // The status codes of the replies in a stream of answers, in order.
    static QList<int> statuses(const QByteArray &stream)
    {
        QList<int> codes;
        qsizetype at = 0;
        static const QRegularExpression length(QStringLiteral("\r\ncontent-length: *(\\d+)"),
                                               QRegularExpression::CaseInsensitiveOption);
        while (stream.mid(at, 9) == "HTTP/1.1 ") {
            codes.append(stream.mid(at + 9, 3).toInt());
            const qsizetype end = stream.indexOf("\r\n\r\n", at);
            if (end < 0)
                break;
            const auto m = length.match(QString::fromLatin1(stream.mid(at, end - at)));
            at = end + 4 + (m.hasMatch() ? m.captured(1).toLongLong() : 0);
        }
        return codes;
    }

private slots:
    void initTestCase()
    {
        qputenv("NORVEX_HOME", home_.path().toUtf8());
        registerAllPages(service_);
        service_.addRoute(QStringLiteral("/echo"), [](const ServiceRequest &r) {
            return ServiceReply::html(QStringLiteral("%1|%2|%3").arg(QString::fromLatin1(r.method), r.path, r.value(QStringLiteral("k"))));
        });
        port_ = service_.start();
        QVERIFY(port_ != 0);
    }

    void parseRequests_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("k");
        QTest::newRow("gbk query") << QByteArray("/today/index.asp?k=9%D4%C210%C8%D5") << "/today/index.asp" << "9月10日";
        QTest::newRow("utf-8 query") << QByteArray("/a?k=%E4%BD%A0") << "/a" << "你";
        QTest::newRow("plus is space") << QByteArray("/a?k=a+b") << "/a" << "a b";
        QTest::newRow("first value wins") << QByteArray("/a?k=1&k=2") << "/a" << "1";
        QTest::newRow("gbk path") << QByteArray("/page3/%D5%C5.htm") << "/page3/张.htm" << "";
        // Bytes that are GBK and happen to be valid UTF-8 too are read as GBK, as the program sends them.
        QTest::newRow("gbk 小") << QByteArray("/a?k=%D0%A1") << "/a" << "小";
        QTest::newRow("gbk 叶") << QByteArray("/a?k=%D2%B6") << "/a" << "叶";
        QTest::newRow("gbk 山水") << QByteArray("/a?k=%C9%BD%CB%AE") << "/a" << "山水";
        QTest::newRow("an encoded percent sign") << QByteArray("/a?k=100%25") << "/a" << "100%";
    }
    void parseRequests()
    {
        QFETCH(QByteArray, target);
        QFETCH(QString, path);
        QFETCH(QString, k);
        const auto parsed = ContentService::parse("GET", target, {}, {});
        QVERIFY(std::holds_alternative<ServiceRequest>(parsed));
        const auto &r = std::get<ServiceRequest>(parsed);
        QCOMPARE(r.path, path);
        QCOMPARE(r.value(QStringLiteral("k")), k);
    }

    void badRequests_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("broken escape in query") << QByteArray("/a?k=%G1") << QByteArray();
        QTest::newRow("truncated escape") << QByteArray("/a?k=%4") << QByteArray();
        QTest::newRow("broken escape in path") << QByteArray("/a%zz") << QByteArray();
        QTest::newRow("broken escape in form") << QByteArray("/a") << QByteArray("k=%");
        QTest::newRow("body over 64 KiB") << QByteArray("/a") << QByteArray(kMaxRequestBody + 1, 'x');
    }
    void badRequests()
    {
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, body);
        const auto parsed = ContentService::parse("POST", target, "application/x-www-form-urlencoded", body);
        QVERIFY(std::holds_alternative<ServiceReply>(parsed));
        QCOMPARE(std::get<ServiceReply>(parsed).status, 400);
    }

    void overTheWire()
    {
        // Through the program's own client: GBK query, form post, 404.
        QCOMPARE(fromGbk(HttpGet(url(QStringLiteral("/echo?k=刘")))), QStringLiteral("GET|/echo|刘"));
        QCOMPARE(fromGbk(HttpPost(url(QStringLiteral("/echo")), {}, QStringLiteral("k=江海"))), QStringLiteral("POST|/echo|江海"));
        const QByteArray missing = raw("GET /no/such/page HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        QVERIFY(missing.startsWith("HTTP/1.1 404"));
        QVERIFY(missing.toLower().contains("content-type: text/html; charset=gb2312"));

        const QByteArray big = raw("POST /echo HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                                   "Content-Length: 70000\r\nConnection: close\r\n\r\n" + QByteArray(70000, 'a'));
        QVERIFY2(big.startsWith("HTTP/1.1 413"), big.left(40).constData());
        const QByteArray broken = raw("GET /echo?k=%ZZ HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        QVERIFY2(broken.startsWith("HTTP/1.1 400"), broken.left(40).constData());
        const QByteArray percent = raw("GET /echo?k=50%25off HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        QVERIFY2(percent.startsWith("HTTP/1.1 200") && fromGbk(percent).endsWith(QStringLiteral("GET|/echo|50%off")),
                 percent.constData());
        // HEAD: the headers without the page.
        const QByteArray head = raw("HEAD /echo?k=1 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        QVERIFY2(head.startsWith("HTTP/1.1 200") && head.endsWith("\r\n\r\n"), head.constData());
        // Still serving afterwards.
        QCOMPARE(fromGbk(HttpGet(url(QStringLiteral("/echo?k=1")))), QStringLiteral("GET|/echo|1"));
    }

    // Requests too large or malformed for the service: refused with the right status, the
    // connection closed, and the service still answering afterwards.
    void oversizedAndMalformedRequests_data()
    {
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<int>("status");
        const QByteArray get = "GET /echo?k=1 HTTP/1.1\r\nHost: x\r\n";
        const QByteArray post = "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n";
        QByteArray manyHeaders = get;
        for (int i = 0; i < 600; ++i)
            manyHeaders += "X-H" + QByteArray::number(i) + ": " + QByteArray(24, 'v') + "\r\n";
        QByteArray chunks;
        for (int i = 0; i < 256; ++i)
            chunks += "2000\r\n" + QByteArray(0x2000, 'a') + "\r\n"; // 2 MiB in 8 KiB chunks
        const QByteArray form = "k=" + QByteArray(70000, 'a');

        QTest::newRow("one header over 16 KiB") << QList<QByteArray>{get + "X-Big: " + QByteArray(17000, 'a') + "\r\n\r\n"} << 431;
        QTest::newRow("headers adding up past 16 KiB") << QList<QByteArray>{manyHeaders + "\r\n"} << 431;
        QTest::newRow("header that never ends") << QList<QByteArray>{get + "X-Big: " + QByteArray(200000, 'a')} << 431;
        QTest::newRow("target over 8 KiB") << QList<QByteArray>{"GET /" + QByteArray(9000, 'a') + " HTTP/1.1\r\n\r\n"} << 414;
        QTest::newRow("request line that never ends") << QList<QByteArray>{"GET /" + QByteArray(100000, 'a')} << 414;
        QTest::newRow("announced body over 64 KiB") << QList<QByteArray>{post + "Content-Length: 70000\r\n\r\n" + form.left(70000)} << 413;
        QTest::newRow("chunked body over 64 KiB") << QList<QByteArray>{post + "Transfer-Encoding: chunked\r\n\r\n", chunks} << 413;
        QTest::newRow("one huge chunk") << QList<QByteArray>{post + "Transfer-Encoding: chunked\r\n\r\nffffffffff\r\n"} << 413;
        QTest::newRow("duplicate Content-Length") << QList<QByteArray>{post + "Content-Length: 3\r\nContent-Length: 3\r\n\r\nk=1"} << 400;
        QTest::newRow("length and chunks together") << QList<QByteArray>{post + "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nk=1\r\n0\r\n\r\n"} << 400;
        QTest::newRow("length that is not a number") << QList<QByteArray>{post + "Content-Length: 3x\r\n\r\nk=1"} << 400;
        QTest::newRow("unknown transfer coding") << QList<QByteArray>{post + "Transfer-Encoding: gzip\r\n\r\n"} << 501;
        QTest::newRow("broken chunk size") << QList<QByteArray>{post + "Transfer-Encoding: chunked\r\n\r\nzz\r\n"} << 400;
        QTest::newRow("chunk without its line end") << QList<QByteArray>{post + "Transfer-Encoding: chunked\r\n\r\n3\r\nk=1XY0\r\n\r\n"} << 400;
        QTest::newRow("folded header") << QList<QByteArray>{get + "X-A: 1\r\n  folded\r\n\r\n"} << 400;
        QTest::newRow("header without a colon") << QList<QByteArray>{get + "NoColon\r\n\r\n"} << 400;
        QTest::newRow("method in small letters") << QList<QByteArray>{QByteArray("get /echo HTTP/1.1\r\n\r\n")} << 400;
        QTest::newRow("absolute target") << QList<QByteArray>{QByteArray("GET http://x/echo HTTP/1.1\r\n\r\n")} << 400;
        QTest::newRow("HTTP/2.0") << QList<QByteArray>{QByteArray("GET /echo HTTP/2.0\r\n\r\n")} << 505;
        QTest::newRow("not HTTP") << QList<QByteArray>{QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n", 15)} << 400;
        QTest::newRow("broken escape") << QList<QByteArray>{QByteArray("GET /echo?k=%ZZ HTTP/1.1\r\nConnection: close\r\n\r\n")} << 400;
        QTest::newRow("unsupported method") << QList<QByteArray>{QByteArray("PUT /echo HTTP/1.1\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")} << 405;
    }
    void oversizedAndMalformedRequests()
    {
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(int, status);
        const Talk t = talk(port_, pieces);
        QCOMPARE(statuses(t.reply), QList<int>{status});
        QVERIFY(t.reply.contains("\r\nConnection: close\r\n"));
        QVERIFY(t.closed);
        QCOMPARE(fromGbk(HttpGet(url(QStringLiteral("/echo?k=1")))), QStringLiteral("GET|/echo|1"));
    }

    // Several requests on one connection, some sent before the answers: answered in order; the
    // connection ends after the request that asks for it, and HTTP/1.0 closes after each answer.
    void connectionsKeptAndClosed()
    {
        const QByteArray one = "GET /echo?k=1 HTTP/1.1\r\nHost: x\r\n\r\n";
        const QByteArray two = "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                               "Transfer-Encoding: chunked\r\n\r\n2\r\nk=\r\n1\r\n2\r\n0\r\n\r\n";
        const QByteArray three = "GET /echo?k=3 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
        const Talk piped = talk(port_, {one + two + three + one});
        QVERIFY(piped.closed);
        QCOMPARE(statuses(piped.reply), (QList<int>{200, 200, 200}));
        const QString text = fromGbk(piped.reply);
        QVERIFY(text.indexOf(QStringLiteral("GET|/echo|1")) < text.indexOf(QStringLiteral("POST|/echo|2")));
        QVERIFY(text.indexOf(QStringLiteral("POST|/echo|2")) < text.indexOf(QStringLiteral("GET|/echo|3")));
        QVERIFY(text.endsWith(QStringLiteral("GET|/echo|3")));

        const Talk old = talk(port_, {"GET /echo?k=4 HTTP/1.0\r\n\r\n"});
        QVERIFY(old.closed);
        QVERIFY(fromGbk(old.reply).endsWith(QStringLiteral("GET|/echo|4")));

        // A request followed by the end of what the client sends still gets its answer.
        const Talk half = talk(port_, {"GET /echo?k=5 HTTP/1.1\r\nHost: x\r\n\r\n"}, true);
        QVERIFY(fromGbk(half.reply).endsWith(QStringLiteral("GET|/echo|5")));

        // A client that asks first whether to send its body is told to go on.
        const Talk cont = talk(port_, {"POST /echo HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                                       "Content-Length: 3\r\nExpect: 100-continue\r\nConnection: close\r\n\r\n"},
                               false, 500);
        QVERIFY(cont.reply.startsWith("HTTP/1.1 100 Continue\r\n\r\n"));
    }

    // A client that sends nothing, or not all of its request, is cut off after the idle time; the
    // connections open at once are capped.
    void idleConnectionsAndTheCap()
    {
        ContentService quick;
        quick.addRoute(QStringLiteral("/echo"), [](const ServiceRequest &) { return ServiceReply::html(QStringLiteral("ok")); });
        HttpLimits limits;
        limits.idleTimeoutMs = 400;
        const quint16 port = quick.start(QHostAddress::LocalHost, 0, limits);
        QVERIFY(port != 0);

        const Talk silent = talk(port, {}, false, 5000);
        QVERIFY(silent.closed);
        QVERIFY2(silent.ms >= 350 && silent.ms < 3000, qPrintable(QString::number(silent.ms)));
        QVERIFY(silent.reply.isEmpty());
        const Talk partial = talk(port, {"GET /echo HTTP/1.1\r\nHost: x\r\n"}, false, 5000);
        QVERIFY(partial.closed);
        QCOMPARE(statuses(partial.reply), QList<int>{408});
        QVERIFY(partial.ms >= 350);
        // Trickling one byte every 50 ms does not keep a request alive: the time counts from the
        // start of the request, not from its last byte.
        const Talk trickle = trickleTalk(port, 50, 3000);
        QVERIFY(trickle.closed);
        QCOMPARE(statuses(trickle.reply), QList<int>{408});
        QVERIFY2(trickle.ms < 1500, qPrintable(QString::number(trickle.ms)));

        // Three clients hold their connections; the fourth is turned away, not queued forever.
        ContentService capped;
        capped.addRoute(QStringLiteral("/echo"), [](const ServiceRequest &) { return ServiceReply::html(QStringLiteral("ok")); });
        HttpLimits three;
        three.maxConnections = 3;
        const quint16 cappedPort = capped.start(QHostAddress::LocalHost, 0, three);
        std::vector<std::unique_ptr<QTcpSocket>> holders;
        for (int i = 0; i < 3; ++i) {
            holders.push_back(std::make_unique<QTcpSocket>());
            holders.back()->connectToHost(QHostAddress::LocalHost, cappedPort);
        }
        QCOMPARE(capped.servers().size(), 1);
        const auto *front = static_cast<HttpFront *>(capped.servers().first());
        QTRY_COMPARE(front->openConnections(), 3);
        const Talk turned = talk(cappedPort, {"GET /echo HTTP/1.1\r\n\r\n"}, false, 2000);
        QCOMPARE(statuses(turned.reply), QList<int>{503});
        holders.clear();
        QTRY_COMPARE(front->openConnections(), 0);
        QCOMPARE(statuses(talk(cappedPort, {"GET /echo HTTP/1.1\r\nConnection: close\r\n\r\n"}).reply), QList<int>{200});
    }

    // A client that sends many requests and reads none of the answers: the service builds a few
    // answers and then waits for the client, instead of holding all of them in memory.
    void unreadAnswersAreNotPiledUp()
    {
        ContentService big;
        int built = 0;
        big.addRoute(QStringLiteral("/big"), [&built](const ServiceRequest &) {
            ++built;
            return ServiceReply::html(QString(2 * 1024 * 1024, QLatin1Char('a')));
        });
        const quint16 port = big.start(); // the limits a running program has
        QVERIFY(port != 0);
        // A plain socket that is never read (a QTcpSocket would read on its own).
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        const int small = 16 * 1024; // a small window, so that the kernel holds little
        QCOMPARE(::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small), 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QCOMPARE(::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        QByteArray requests;
        for (int i = 0; i < 64; ++i)
            requests += "GET /big HTTP/1.1\r\nHost: x\r\n\r\n";
        QCOMPARE(::send(fd, requests.constData(), size_t(requests.size()), 0),
                 ssize_t(requests.size()));
        QTRY_VERIFY(built > 0);
        QTest::qWait(1000); // time to build every answer, were the service to do so
        QVERIFY2(built <= 8, qPrintable(QString::number(built)));
        ::close(fd);
    }

    // Greedy clients on a service with a small cap: sixteen that pipeline requests and never read
    // their answers (or read a trickle), reconnecting whenever they are let go, from the same
    // address as the normal client or from another. A normal client asking for one page time after
    // time gets every page, each within a second.
    void fairUnderGreedyClients_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("slow");
        QTest::newRow("pipelining, same address") << "127.0.0.1" << false;
        QTest::newRow("pipelining, another address") << "127.0.0.2" << false;
        QTest::newRow("slow readers") << "127.0.0.1" << true;
    }
    void fairUnderGreedyClients()
    {
        QFETCH(QString, from);
        QFETCH(bool, slow);
        ContentService service;
        // A page of some weight, made anew for every request.
        service.addRoute(QStringLiteral("/page"), [](const ServiceRequest &) {
            QString page;
            for (int i = 0; i < 150; ++i)
                page += QStringLiteral("<p>第%1段：宝宝的名字</p>").arg(i);
            return ServiceReply::html(page);
        });
        HttpLimits limits;
        limits.maxConnections = 8;
        limits.slowReaderMs = 1000;
        const quint16 port = service.start(QHostAddress::LocalHost, 0, limits);
        QVERIFY(port != 0);

        std::atomic<bool> stop{false};
        const QByteArray address = from.toLatin1();
        std::vector<std::thread> attackers;
        for (int i = 0; i < 16; ++i)
            attackers.emplace_back(greedy::attack, port, address.constData(), slow, std::cref(stop));
        QList<std::pair<int, qint64>> fetched;
        std::atomic<bool> probed{false};
        std::thread probe([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1200)); // the attack under way
            for (int i = 0; i < 8; ++i) {
                fetched.append(greedy::fetch(port));
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
            }
            probed = true;
        });
        QElapsedTimer clock;
        clock.start();
        while (!probed && clock.elapsed() < 60000)
            QTest::qWait(20);
        stop = true;
        probe.join();
        // Their sends and connects give up within a few seconds, event loop or not.
        for (std::thread &t : attackers)
            t.join();
        QCOMPARE(fetched.size(), 8);
        qint64 slowest = 0;
        for (const auto &[status, ms] : fetched) {
            QCOMPARE(status, 200);
            slowest = qMax(slowest, ms);
        }
        QVERIFY2(slowest < 1000, qPrintable(QStringLiteral("slowest page: %1 ms").arg(slowest)));
        const auto *front = static_cast<HttpFront *>(service.servers().first());
        // The greedy clients were let go, not the normal one.
        QVERIFY(front->evicted() + front->droppedSlowReaders() > 0);
    }

    void dictionaryPages_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("contains");
        QTest::newRow("character page") << "/Y20120128/html3/4615.html" << 200
                                        << QStringList{"“张”字的解释", "zhāng", "張", "弓", "一级字"};
        QTest::newRow("pinyin index") << "/Y20120128/html2/" << 200 << QStringList{"按拼音查字", "zhong.htm"};
        QTest::newRow("syllable with ü") << "/Y20120128/html2/lv.htm" << 200 << QStringList{"读音 lü 的字", "绿"};
        QTest::newRow("radical index") << "/Y20120128/html/" << 200 << QStringList{"按部首查字", "/html/57.htm"};
        QTest::newRow("radical page") << "/Y20120128/html/57.htm" << 200 << QStringList{"部首“弓”", "张"};
        QTest::newRow("unknown character page") << "/Y20120128/html3/0.html" << 404 << QStringList{};
        QTest::newRow("unknown radical") << "/Y20120128/html/999.htm" << 404 << QStringList{};
        QTest::newRow("character page from the engine") << "/Y20120128/html3/8292.html" << 200
                                                        << QStringList{"康熙笔画</td><td>11", "五行</td><td>水", "简体笔画</td><td>10"};
        QTest::newRow("character page with Chinese words") << "/Y20120128/html3/8354.html" << 200
                                                          << QStringList{"常用词语", "<b>涵养</b>：", "英文释义"};
        QTest::newRow("surname index") << "/Y20120128/page3/index.htm" << 200 << QStringList{"姓氏起源", "欧阳"};
        QTest::newRow("surname page with origin") << "/Y20120128/page3/2009_05_27_1.htm" << 200
                                                  << QStringList{"赵姓", "zhào", "趙", "姓氏源流", "赵 14 画"};
        // Surnames read as surnames, with the element naming books give.
        QTest::newRow("surname page of 张") << "/Y20120128/page3/2009_05_31_4.htm" << 200
                                           << QStringList{"zhāng", "张 属火"};
        QTest::newRow("surname page of 曾") << "/Y20120128/page3/2009_08_11_4.htm" << 200 << QStringList{"zēng"};
        QTest::newRow("surname page of 尉迟") << "/Y20120128/page3/2009_08_18_3.htm" << 200 << QStringList{"yù chí"};
        QTest::newRow("unknown surname page") << "/Y20120128/page3/1999_01_01_1.htm" << 404 << QStringList{};
        QTest::newRow("history with a gbk key") << "/today/index.asp?key=2%D4%C214%C8%D5" << 200
                                                << QStringList{"历史上的今天：2月14日", "1876年"};
        QTest::newRow("history of an impossible day falls back to today") << "/today/index.asp?key=2%D4%C231%C8%D5"
                                                                          << 200 << QStringList{"历史上的今天："};
        QTest::newRow("perpetual calendar") << "/wnl2/index.html?y=2008&m=9" << 200
                                            << QStringList{"2008年9月", "中秋节", "白露", "教师节", "戊子年"};
        QTest::newRow("calendar clamps bad input") << "/wnl2/index.html?y=abc&m=13" << 200 << QStringList{"万年历"};
        QTest::newRow("lucky days") << "/j2010.htm?y=2024" << 200
                                    << QStringList{"2024年黄道吉日表", "6日<span class=\"g\">（开）", "十二值宜忌"};
        QTest::newRow("chart form") << "/paipan/pp.asp" << 200 << QStringList{"<form", "排盘"};
        QTest::newRow("chart result") << "/paipan/pp.asp?y=2008&m=9&d=10&h=15" << 200
                                      << QStringList{"戊子 辛酉 癸丑 庚申", "霹雳火", "五行缺木火", "戊子年八月十一日申时"};
        QTest::newRow("chart of an impossible date") << "/paipan/pp.asp?y=2008&m=2&d=30&h=1" << 200
                                                     << QStringList{"所选时间不存在"};
        QTest::newRow("support page") << "/softqq.htm" << 200 << QStringList{"客服中心", "Norvexsoft.p"};
        QTest::newRow("generational names page") << "/Y20120128/gzzs/bfqm.htm" << 200 << QStringList{"按辈份取名的知识"};
    }
    void dictionaryPages()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QStringList, contains);
        const auto parsed = ContentService::parse("GET", path.toUtf8(), {}, {});
        const ServiceReply reply = service_.dispatch(std::get<ServiceRequest>(parsed));
        QCOMPARE(reply.status, status);
        QCOMPARE(reply.contentType, QByteArray("text/html; charset=gb2312"));
        const QString page = fromGbk(reply.body);
        for (const QString &text : contains)
            QVERIFY2(page.contains(text), qPrintable(text));
    }

    void twelveOfficers_data()
    {
        // Around 立春 2024 (2月4日 16:27): the day it begins repeats the officer of the day before.
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("officer");
        QTest::newRow("2月3日 丁酉 成") << 3 << 8;
        QTest::newRow("2月4日 戊戌 成 again") << 4 << 8;
        QTest::newRow("2月5日 己亥 收") << 5 << 9;
        QTest::newRow("2月14日 戊申 破") << 14 << 6;
    }
    void twelveOfficers()
    {
        QFETCH(int, day);
        QFETCH(int, officer);
        QCOMPARE(dayOfficer(2024, 2, day), officer);
        QCOMPARE(dayOfficer(1800, 1, 1), -1);
    }

    void pathsNeverReachTheFileSystem()
    {
        for (const char *target : {"/../../etc/passwd", "/%2e%2e/%2e%2e/etc/passwd", "/html3/../../etc/passwd"}) {
            const QByteArray r = raw(QByteArray("GET ") + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
            // The service's own page for a missing page, not an empty reply, an error or a file.
            QVERIFY2(r.startsWith("HTTP/1.1 404 "), r.left(40).constData());
            QVERIFY2(fromGbk(r).contains(QStringLiteral("页面不存在")), target);
            QVERIFY2(!r.contains("root:"), target);
        }
    }

    void bindsLoopbackOnly()
    {
        QVERIFY(!service_.servers().isEmpty());
        for (const QTcpServer *server : service_.servers())
            QCOMPARE(server->serverAddress(), QHostAddress(QHostAddress::LocalHost));
        // Reachable on 127.0.0.1, not on any other address of this machine.
        for (const QHostAddress &a : QNetworkInterface::allAddresses()) {
            if (a.isLoopback() || a.protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            QTcpSocket s;
            s.connectToHost(a, port_);
            QVERIFY2(!s.waitForConnected(1000), qPrintable(a.toString()));
        }
    }

    // Every category's articles are served below its folder, each page with its title, its
    // neighbours and the line sending parents to a doctor; other files of the folders are missing.
    void articlePages()
    {
        const QList<ArticleCategory> &all = ArticleCategories();
        QCOMPARE(all.size(), 15);
        for (int i = 0; i < all.size(); ++i)
            QCOMPARE(ArticleCategoryNames().value(i), all[i].name);
        QCOMPARE(all[1].folder, all[10].folder); // shared folders keep their files apart
        for (const ArticleCategory &c : all) {
            QVERIFY2(!c.articles.isEmpty(), qPrintable(c.name));
            const int middle = int(c.articles.size() / 2);
            const ArticleEntry &a = c.articles[middle];
            const QString path = QStringLiteral("/Y20120128/%1/%2").arg(c.folder, a.file);
            const auto parsed = ContentService::parse("GET", path.toUtf8(), {}, {});
            const ServiceReply reply = service_.dispatch(std::get<ServiceRequest>(parsed));
            QCOMPARE(reply.status, 200);
            const QString page = fromGbk(reply.body);
            QVERIFY2(page.contains(QStringLiteral("<h1>") + a.title.toHtmlEscaped()), qPrintable(path));
            QVERIFY(page.contains(ArticleDoctorLine()));
            QVERIFY(page.contains(a.paragraphs.last().toHtmlEscaped()));
            if (c.articles.size() > 2)
                QVERIFY(page.contains(QStringLiteral("上一篇：")) && page.contains(QStringLiteral("下一篇：")));
            QVERIFY(ArticleListText(int(&c - all.data())).contains(a.title + QLatin1Char('|') + a.file));
        }
        for (const char *missing : {"/Y20120128/page4/a99_1.htm", "/Y20120128/page1/a0_0.htm", "/Y20120128/page1/"}) {
            const auto parsed = ContentService::parse("GET", missing, {}, {});
            QCOMPARE(service_.dispatch(std::get<ServiceRequest>(parsed)).status, 404);
        }
        QVERIFY(ArticleListText(15).isEmpty());
    }

    // A damaged article text yields the articles that can be read and nothing else.
    void articlesFromDamagedText()
    {
        const QString text = QStringLiteral("stray line\n## \n空标题的段落\n\n## 只有标题\n## 好|标题\r\n第一段\r\n续行\r\n\r\n第二段\n")
                             + QString(QChar(0xFFFD)) + QStringLiteral("\n## 截断的文");
        const QList<ArticleEntry> articles = ParseArticles(text, 4);
        QCOMPARE(articles.size(), 1);
        QCOMPARE(articles[0].title, QStringLiteral("好标题"));
        QCOMPARE(articles[0].file, QStringLiteral("a4_1.htm"));
        QCOMPARE(articles[0].paragraphs, (QStringList{QStringLiteral("第一段续行"), QStringLiteral("第二段") + QChar(0xFFFD)}));
        QVERIFY(ParseArticles(QString(), 0).isEmpty());
    }

    void embeddedServiceServesTheBases()
    {
        const QString base = EmbeddedServiceBase();
        QVERIFY(base.startsWith(QStringLiteral("http://127.0.0.1:")));
        QCOMPARE(SiteBase(), base);
        QCOMPARE(AnalysisServiceBase(), base);
        QCOMPARE(SiteFolder(), base + QStringLiteral("/Y20120128"));
        const QByteArray page = HttpGet(base + QStringLiteral("/no-such-page"));
        QVERIFY(fromGbk(page).contains(QStringLiteral("页面不存在")));
        StopEmbeddedService();
    }
};

QTEST_GUILESS_MAIN(TestService)
#include "test_service.moc"
