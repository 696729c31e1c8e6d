// The web client against a scripted loopback server that records the raw request.
#include "core/gbk.h"
#include "fortune/http_client.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QtTest>

namespace {

// Accepts connections, keeps the raw request bytes, and answers with a canned response (or never).
class ScriptedServer : public QObject {
public:
    QByteArray response; // empty = never answer
    QByteArray lastRequest;

    explicit ScriptedServer()
    {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = server_.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, this, [this, s] {
                    lastRequest += s->readAll();
                    if (!complete())
                        return;
                    if (!response.isEmpty()) {
                        s->write(response);
                        s->disconnectFromHost();
                    }
                });
            }
        });
    }
    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }
    QByteArray header(const QByteArray &name) const
    {
        for (const QByteArray &line : lastRequest.split('\n')) {
            if (line.toLower().startsWith(name.toLower() + ':'))
                return line.mid(name.size() + 1).trimmed();
        }
        return {};
    }
    QByteArray requestBody() const { return lastRequest.mid(lastRequest.indexOf("\r\n\r\n") + 4); }

private:
    bool complete() const
    {
        const qsizetype end = lastRequest.indexOf("\r\n\r\n");
        if (end < 0)
            return false;
        const QByteArray length = header("Content-Length");
        return lastRequest.size() - end - 4 >= length.toInt();
    }
    QTcpServer server_;
};

QByteArray httpResponse(int status, const QByteArray &body)
{
    return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: text/html\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

class TestHttpClient : public QObject {
    Q_OBJECT
private slots:
    void getSendsHeadersAndReturnsBody()
    {
        ScriptedServer server;
        server.response = httpResponse(200, jm::toGbk(u"你好"));
        const QByteArray body = jm::HttpGet(server.url(QStringLiteral("/today/index.asp?key=9月10日")));
        QCOMPARE(body, QByteArray("\xC4\xE3\xBA\xC3"));
        QVERIFY(server.lastRequest.startsWith("GET /today/index.asp?key=9%D4%C2" "10%C8%D5 HTTP/1.1\r\n"));
        QCOMPARE(server.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(server.header("Connection").toLower(), QByteArray("close"));
    }

    void postSendsGbkBodyAndReferer()
    {
        ScriptedServer server;
        server.response = httpResponse(200, "ok");
        const QString url = server.url(QStringLiteral("/yuce/xjyc.asp"));
        const QByteArray body = jm::HttpPost(url, url, QStringLiteral("name=刘&sex=1"), 4);
        QCOMPARE(body, QByteArray("ok"));
        QVERIFY(server.lastRequest.startsWith("POST /yuce/xjyc.asp HTTP/1.1\r\n"));
        QCOMPARE(server.requestBody(), QByteArray("name=\xC1\xF5&sex=1"));
        QCOMPARE(server.header("Referer"), url.toLatin1());
        QCOMPARE(server.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    }

    void errorStatusBodyIsTheResult()
    {
        ScriptedServer server;
        server.response = httpResponse(404, "<p>missing</p>");
        QCOMPARE(jm::HttpGet(server.url(QStringLiteral("/nothing"))), QByteArray("<p>missing</p>"));
    }

    void failuresGiveEmptyBytes()
    {
        // A port that was just freed: connection refused.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 port = probe.serverPort();
        probe.close();
        QVERIFY(jm::HttpGet(QStringLiteral("http://127.0.0.1:%1/").arg(port)).isEmpty());
        QVERIFY(jm::HttpPost(QStringLiteral("http://127.0.0.1:%1/").arg(port), {}, QStringLiteral("a=1")).isEmpty());
        // Not a URL at all.
        QVERIFY(jm::HttpGet(QStringLiteral("::not a url::")).isEmpty());
        // A reply cut off before its announced length is a failure, not a short page.
        ScriptedServer cut;
        cut.response = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 100\r\n\r\n<html>half";
        QVERIFY(jm::HttpGet(cut.url(QStringLiteral("/"))).isEmpty());
        // An empty body counts as failure too.
        ScriptedServer empty;
        empty.response = httpResponse(200, QByteArray());
        QVERIFY(jm::HttpGet(empty.url(QStringLiteral("/"))).isEmpty());
    }

    void timeOutGivesEmptyBytes()
    {
        ScriptedServer silent; // accepts, never answers
        QElapsedTimer t;
        t.start();
        QVERIFY(jm::HttpGet(silent.url(QStringLiteral("/slow")), 300).isEmpty());
        // It waited for the time-out (a coarse timer may fire a little early), and not much longer.
        QVERIFY2(t.elapsed() >= 250, qPrintable(QString::number(t.elapsed())));
        QVERIFY(t.elapsed() < 5000);
    }

    void asyncCallDoesNotBlock()
    {
        ScriptedServer server;
        server.response = httpResponse(200, "later");
        jm::HttpCall *call = jm::startHttpGet(server.url(QStringLiteral("/")), this);
        QVERIFY(!call->isFinished()); // nothing happens until the event loop runs
        QSignalSpy spy(call, &jm::HttpCall::finished);
        QVERIFY(spy.wait(10000));
        QCOMPARE(spy.first().first().toByteArray(), QByteArray("later"));
        delete call;
    }

    void blockingFormWorksOnAWorkerThread()
    {
        ScriptedServer server;
        server.response = httpResponse(200, "from worker");
        QByteArray result;
        const QString url = server.url(QStringLiteral("/w"));
        QThread *worker = QThread::create([&] { result = jm::HttpGet(url); });
        worker->start();
        QTRY_VERIFY_WITH_TIMEOUT(worker->isFinished(), 10000);
        delete worker;
        QCOMPARE(result, QByteArray("from worker"));
    }
};

QTEST_GUILESS_MAIN(TestHttpClient)
#include "test_http_client.moc"
