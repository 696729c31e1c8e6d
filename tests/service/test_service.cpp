// The content service: request parsing, routing, replies on the wire.
#include "core/gbk.h"
#include "fortune/http_client.h"
#include "service/content_service.h"
#include "service/pages.h"
#include "service/service_bases.h"

#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

using namespace jm;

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
        QVERIFY2(big.startsWith("HTTP/1.1 400"), big.left(40).constData());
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
