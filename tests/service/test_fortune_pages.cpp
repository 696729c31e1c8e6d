// The forecast service's body-sign forms and the site's lucky-code pages.
#include "calendar/bazi.h"
#include "core/gbk.h"
#include "fortune/folk_forecast.h"
#include "service/content_service.h"
#include "service/pages.h"

#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace jm;

class TestFortunePages : public QObject {
    Q_OBJECT
    QTemporaryDir home_;
    ContentService service_;

    ServiceReply ask(const QByteArray &method, const QByteArray &target, const QByteArray &body = {})
    {
        const auto parsed = ContentService::parse(method, target, "application/x-www-form-urlencoded", body);
        if (const auto *reply = std::get_if<ServiceReply>(&parsed))
            return *reply;
        return service_.dispatch(std::get<ServiceRequest>(parsed));
    }
    // What the page 民 shows of a post.
    QString reading(const QString &path, const QByteArray &body)
    {
        const ServiceReply reply = ask("POST", path.toLatin1(), body);
        return forecastResult(fromGbk(reply.body));
    }

private slots:
    void initTestCase()
    {
        qputenv("NORVEX_HOME", home_.path().toUtf8());
        registerAllPages(service_);
    }

    void forecasts_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("contains");
        QTest::newRow("left ear 丑时") << "/yuce/emyc.asp" << QByteArray("act=ok&fx=%D7%F3&stime=1")
                                     << QStringList{"左耳 · 丑时（01:00—03:00）", "主口舌"};
        QTest::newRow("right eye 亥时") << "/yuce/ytyc.asp" << QByteArray("act=ok&fx=%D3%D2&stime=11")
                                      << QStringList{"右眼 · 亥时（21:00—23:00）", "主官事"};
        QTest::newRow("left eye 子时 as 0") << "/yuce/ytyc.asp" << QByteArray("act=ok&fx=%D7%F3&stime=0")
                                          << QStringList{"子时（23:00—01:00）", "有贵人"};
        QTest::newRow("子时 as 12") << "/yuce/ytyc.asp" << QByteArray("act=ok&fx=%D7%F3&stime=12")
                                   << QStringList{"子时（23:00—01:00）", "有贵人"};
        QTest::newRow("side in UTF-8") << "/yuce/emyc.asp" << QByteArray("act=ok&fx=%E5%8F%B3&stime=5")
                                     << QStringList{"右耳 · 巳时", "主大吉"};
        QTest::newRow("heart 辰时") << "/yuce/xjyc.asp" << QByteArray("act=ok&stime=4")
                                  << QStringList{"心惊 · 辰时（07:00—09:00）", "主成名喜事"};
        QTest::newRow("face 酉时") << "/yuce/myyc.asp" << QByteArray("act=ok&stime=9")
                                 << QStringList{"面热 · 酉时", "主有高人来相见"};
        // Refusals are readings too, so that the page's cut shows them.
        QTest::newRow("no act") << "/yuce/xjyc.asp" << QByteArray("stime=4") << QStringList{"没能预测", "act=ok"};
        QTest::newRow("no time") << "/yuce/emyc.asp" << QByteArray("act=ok&fx=%D7%F3") << QStringList{"没能预测", "stime"};
        QTest::newRow("no side") << "/yuce/emyc.asp" << QByteArray("act=ok&stime=3") << QStringList{"没能预测", "fx"};
        QTest::newRow("odd side") << "/yuce/ytyc.asp" << QByteArray("act=ok&fx=%C9%CF&stime=3")
                                  << QStringList{"没能预测", "左右只能是"};
        QTest::newRow("time out of range") << "/yuce/myyc.asp" << QByteArray("act=ok&stime=13")
                                           << QStringList{"没能预测", "0—12 之间的数字"};
        QTest::newRow("time not a number") << "/yuce/myyc.asp" << QByteArray("act=ok&stime=%3Cb%3E")
                                           << QStringList{"没能预测", "0—12 之间的数字"};
        QTest::newRow("duplicated field") << "/yuce/emyc.asp" << QByteArray("act=ok&fx=%D7%F3&stime=1&stime=2")
                                          << QStringList{"没能预测", "stime", "不止一次"};
    }
    void forecasts()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, contains);
        const QString shown = reading(path, body);
        for (const QString &text : contains)
            QVERIFY2(shown.contains(text), qPrintable(shown));
        QVERIFY(shown.contains(QStringLiteral("只供娱乐")));
        // The cut ends at the reading's own end: nothing of the page's markup comes along, and
        // nothing that the page had to escape (the message box shows the text as it stands).
        QVERIFY2(!shown.contains(QLatin1Char('<')) && !shown.contains(QLatin1Char('&')), qPrintable(shown));
    }

    // Every cell of the four tables, 子时 included, answers with its verdict and its own words.
    void everyCellAnswers()
    {
        QSet<QString> explanations;
        for (const ForecastForm &form : forecastForms()) {
            const QStringList sides = form.sideWord.isEmpty() ? QStringList{QString()}
                                                              : QStringList{QStringLiteral("左"), QStringLiteral("右")};
            for (const QString &side : sides)
                for (int period = 0; period <= 11; ++period) {
                    const QString shown = reading(form.path, forecastBody(form, side, period).toLatin1());
                    const QStringList lines = shown.split(QStringLiteral("\r\n"));
                    QVERIFY2(lines.size() == 5 && lines[1].startsWith(QStringLiteral("《玉匣记》断语：")),
                             qPrintable(form.kind + side + QString::number(period) + shown));
                    explanations.insert(lines[2]);
                }
        }
        QCOMPARE(explanations.size(), 2 * 24 + 2 * 12);
    }

    void luckyPages_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("contains");
        QTest::newRow("9-10") << QByteArray("/Y20120128/srmm/9-10.htm") << 200
                              << QStringList{"<title>9月10日的生日密码</title>", "处女座第二旬", "白露", "鸿雁来", "十号", "仅供娱乐"};
        QTest::newRow("2-29") << QByteArray("/Y20120128/srmm/2-29.htm") << 200 << QStringList{"2月29日的生日密码", "双鱼座"};
        QTest::newRow("1-5 under 冬至") << QByteArray("/Y20120128/srmm/1-5.htm") << 200
                                       << QStringList{"摩羯座", "冬至三候“水泉动”"};
        QTest::newRow("12-22 starts 摩羯座") << QByteArray("/Y20120128/srmm/12-22.htm") << 200
                                           << QStringList{"摩羯座第一旬", "摩羯座为12月22日至1月19日"};
        QTest::newRow("2-30") << QByteArray("/Y20120128/srmm/2-30.htm") << 404 << QStringList{"没有这一天的生日密码"};
        QTest::newRow("13-1") << QByteArray("/Y20120128/srmm/13-1.htm") << 404 << QStringList{"没有这一天的生日密码"};
        QTest::newRow("junk") << QByteArray("/Y20120128/srmm/abc.htm") << 404 << QStringList{"没有这一天的生日密码"};
        QTest::newRow("star sign in GBK") << QByteArray("/Y20120128/xzmm/%B4%A6%C5%AE%D7%F9.htm") << 200
                                          << QStringList{"处女座的星座密码", "8月23日—9月23日", "土象", "仅供娱乐"};
        QTest::newRow("star sign in UTF-8") << QByteArray("/Y20120128/xzmm/%E5%A4%A9%E7%A7%A4%E5%BA%A7.htm") << 200
                                            << QStringList{"天秤座的星座密码"};
        QTest::newRow("zodiac in GBK") << QByteArray("/Y20120128/sxmm/%CA%F3.htm") << 200
                                       << QStringList{"鼠的属相密码", "地支：子", "仅供娱乐"};
        QTest::newRow("unknown sign") << QByteArray("/Y20120128/xzmm/%C8%CB.htm") << 404 << QStringList{"没有这个星座"};
        QTest::newRow("unknown zodiac") << QByteArray("/Y20120128/sxmm/cat.htm") << 404 << QStringList{"没有这个属相"};
    }
    void luckyPages()
    {
        QFETCH(QByteArray, target);
        QFETCH(int, status);
        QFETCH(QStringList, contains);
        const ServiceReply reply = ask("GET", target);
        QCOMPARE(reply.status, status);
        const QString page = fromGbk(reply.body);
        for (const QString &text : contains)
            QVERIFY2(page.contains(text), qPrintable(text + QStringLiteral(" in ") + page.right(600)));
    }

    // All 366 birthdays have a page that names the program's own star sign for the day, and no
    // two days share a reading.
    void everyBirthday()
    {
        QSet<QString> readings;
        int days = 0;
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= 31; ++day) {
                if (!QDate::isValid(2024, month, day)) {
                    QVERIFY(birthdayCodeText(month, day).isEmpty());
                    continue;
                }
                const QStringList text = birthdayCodeText(month, day);
                QCOMPARE(text.size(), 5);
                QVERIFY2(text[1].startsWith(QStringLiteral("星座：") + StarSign(month, day)), qPrintable(text[1]));
                readings.insert(text[2] + text[3]);
                ++days;
            }
        QCOMPARE(days, 366);
        QCOMPARE(readings.size(), 366);
    }
};

QTEST_GUILESS_MAIN(TestFortunePages)
#include "test_fortune_pages.moc"
