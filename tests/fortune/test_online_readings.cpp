// The readings of pages 评, 生, 机 and 称 end to end without a window: the form bodies, the
// content service's replies and the cuts the pages make of them.
#include "core/gbk.h"
#include "core/text.h"
#include "engine/numerology.h"
#include "fortune/online_readings.h"
#include "service/fortune_pages.h"

#include <QtTest>

using namespace jm;

namespace {

const QDate kToday(2026, 12, 9); // a Wednesday

// The service's raw reply to a form post.
QByteArray post(const QString &target, const QByteArray &body, const QDate &today = kToday)
{
    ContentService service;
    registerAnalysisPages(service, [today] { return today; });
    registerReadingPages(service);
    const auto parsed =
        ContentService::parse("POST", target.toUtf8(), "application/x-www-form-urlencoded", body);
    if (const auto *reply = std::get_if<ServiceReply>(&parsed))
        return reply->body;
    return service.dispatch(std::get<ServiceRequest>(parsed)).body;
}

QString analysisPage(const QString &caption, const QString &surname, const QString &given,
                     const QString &sex, const QString &y, const QString &m, const QString &d,
                     const QDate &today = kToday)
{
    const AnalysisService *s = findAnalysisService(caption);
    if (!s)
        return {};
    const QByteArray reply =
        post(s->path, toGbk(analysisBody(surname, given, sex, y, m, d)), today);
    return analysisResultHtml(*s, Utf8ToGbk(reply));
}

} // namespace

class TestOnlineReadings : public QObject {
    Q_OBJECT

private slots:
    void formBodies()
    {
        QCOMPARE(boneWeightBody(QStringLiteral("2008"), QStringLiteral("9"), QStringLiteral("10"),
                                QStringLiteral("15")),
                 QStringLiteral("xing=%D0%D5&ming=%C3%FB&xingbie=%C4%D0&xuexing=A&nian=2008&yue=9&"
                                "ri=10&hh=15&mm=0"));
        QCOMPARE(boyGirlBody(QStringLiteral("王"), QStringLiteral("芳"), QStringLiteral("25"),
                             QStringLiteral("3")),
                 QStringLiteral("act=ok&cs=1&mqname=王芳&nn=25&yue=3"));
        QCOMPARE(analysisBody(QStringLiteral("张"), QStringLiteral("伟"), QStringLiteral("男"),
                              QStringLiteral("1990"), QStringLiteral("5"), QStringLiteral("20")),
                 QStringLiteral("txtMFirstName=张&txtMLastName=伟&sex1=男&year1=1990&month1=5&day1=20"));
        QCOMPARE(mobileBody(QStringLiteral("13800138000")), QStringLiteral("mobile=13800138000"));
    }

    // The cuts on replies made by hand: markers, the deleted pieces, the credit line.
    void cutsOfHandMadeReplies()
    {
        const QString a = scrapeAnalysisA(QStringLiteral(
            "<html>头<img src=x>您用张伟测得<a href=\"y\">链接</a>正文<div class=\"explain\">注</div>尾"
            "http://shop.example/viewproducts.aspx?id=50说明下第五部分其余"));
        QCOMPARE(a, QStringLiteral("您用张伟测得正文<br>尾") + analysisCreditLine());
        QVERIFY(analysisCreditLine().endsWith(QStringLiteral("提供---->")));
        QCOMPARE(scrapeAnalysisA(QStringLiteral("没有标记")), analysisCreditLine());

        const QString b = scrapeAnalysisB(QStringLiteral(
            "x说明下第一部分-->甲的结果为：乙<table border=1><tr><td>丙</td></tr></table>"
            "说明下第五部分"));
        QVERIFY(b.startsWith(QStringLiteral("甲的结果为：<br>乙 <table width=\"100%\" border=\"0\" "
                                            "cellpadding=\"0\" cellspacing=\"0\" bgcolor=\"#FDFBF2\"\r\n"
                                            "                    style=\"border: 1px solid #DFD2A6; "
                                            "text-indent:3; line-height:150%\"><tr>")));
        QVERIFY(b.endsWith(analysisCreditLine() ));

        // Bone weight: the pieces between the markers, spaces, line breaks and <br> taken out.
        const QString bone = QStringLiteral(
            "您的骨重为<span class=w> 4.7\r\n</span>两<div class=v>此命推求旺末年，<BR>妻荣子贵自怡然。</div>"
            "<font color=red>解&nbsp;释 一</font></table>");
        QCOMPARE(boneWeightText(bone), QStringLiteral("骨重：4.7两\r\n\r\n称骨歌：此命推求旺末年，妻荣子贵自怡然。"
                                                      "\r\n\r\n命书解释：解释一\r\n"));
        // Mobile: nothing without "</html>"; tags, tabs and spaces of both widths gone.
        QCOMPARE(mobileText(QStringLiteral("号码吉凶分析：<font>甲</font>")), QString());
        QCOMPARE(mobileText(QStringLiteral("号码吉凶分析：<font>甲 <b>乙</b>\t</p>丙　丁<BR>戊</font></html>")),
                 QStringLiteral("甲乙\r\n丙丁\r\n戊"));
        QVERIFY(boyGirlText(QStringLiteral("是一位小公主")).startsWith(QStringLiteral("恭喜,您的宝贝可能是位千金\r\n\r\n")));
        QVERIFY(boyGirlText(QStringLiteral("是一位小王子")).startsWith(QStringLiteral("恭喜,您的宝贝可能是位公子")));
    }

    // 2008-09-10 15:00 by hand: 农历戊子年八月十一, 申时. Year 戊子 一两五钱, month 八 一两五钱,
    // day 十一 九钱, hour 申 八钱: four liang seven qian, the verse "此命推求旺末年".
    // 1990-01-01 0:00 is 己巳年腊月初五 子时: 五钱 + 五钱 + 一两六钱 + 一两六钱 = 四两二钱.
    void boneWeightWorkedDates_data()
    {
        QTest::addColumn<QList<int>>("date");
        QTest::addColumn<QList<int>>("qian"); // year, month, day, hour, total
        QTest::addColumn<QString>("verse");
        QTest::newRow("2008-9-10 15h") << QList<int>{2008, 9, 10, 15} << QList<int>{15, 15, 9, 8, 47}
                                       << QStringLiteral("此命推求旺末年");
        QTest::newRow("1990-1-1 0h") << QList<int>{1990, 1, 1, 0} << QList<int>{5, 5, 16, 16, 42}
                                     << QStringLiteral("得宽怀处且宽怀");
        // 23:00 is the next day's 子时: 八月十二 一两七钱.
        QTest::newRow("2008-9-10 23h") << QList<int>{2008, 9, 10, 23} << QList<int>{15, 15, 17, 16, 63}
                                       << QStringLiteral("命主为官福禄长");
        // 2024-02-09 is 癸卯年腊月三十, the last day of a long month: 一两二钱 + 五钱 + 六钱 +
        // 巳时一两六钱 = 三两九钱.
        QTest::newRow("2024-2-9 10h") << QList<int>{2024, 2, 9, 10} << QList<int>{12, 5, 6, 16, 39}
                                      << QStringLiteral("此命终身运不通");
    }
    void boneWeightWorkedDates()
    {
        QFETCH(QList<int>, date);
        QFETCH(QList<int>, qian);
        QFETCH(QString, verse);
        const BoneWeight w = weighBones(date[0], date[1], date[2], date[3]);
        QVERIFY2(w.ok, qPrintable(w.error));
        QCOMPARE((QList<int>{w.yearQian, w.monthQian, w.dayQian, w.hourQian, w.total}), qian);
        QVERIFY(w.verse.startsWith(verse));

        // Through the service and the page's cut.
        const QString text = boneWeightText(fromGbk(post(
            QStringLiteral("/sm/sm.asp?sm=4"),
            boneWeightBody(QString::number(date[0]), QString::number(date[1]), QString::number(date[2]),
                           QString::number(date[3])).toLatin1())));
        QVERIFY2(text.startsWith(QStringLiteral("骨重：%1.%2两\r\n\r\n称骨歌：%3").arg(qian[4] / 10).arg(qian[4] % 10).arg(verse)),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("合计") + liangQianText(qian[4])));
        QCOMPARE(liangQianText(47), QStringLiteral("四两七钱"));
    }

    void boneWeightBadDates()
    {
        for (const auto &[date, word] : QList<std::pair<QList<int>, QString>>{
                 {{2023, 2, 30, 8}, QStringLiteral("没有30日")},
                 {{1850, 5, 5, 8}, QStringLiteral("1850")},
                 {{2008, 9, 10, 24}, QStringLiteral("24点")}}) {
            const BoneWeight w = weighBones(date[0], date[1], date[2], date[3]);
            QVERIFY(!w.ok);
            const QString text = boneWeightText(fromGbk(post(
                QStringLiteral("/sm/sm.asp?sm=4"),
                boneWeightBody(QString::number(date[0]), QString::number(date[1]),
                               QString::number(date[2]), QString::number(date[3])).toLatin1())));
            QVERIFY2(text.contains(word), qPrintable(text));
        }
        // A field missing altogether.
        const QString text = boneWeightText(fromGbk(post(QStringLiteral("/sm/sm.asp?sm=4"), "nian=2008&yue=9")));
        QVERIFY2(text.contains(QStringLiteral("数字")), qPrintable(text));
    }

    // Cells of the chart as it is commonly published.
    void boyGirlChart_data()
    {
        QTest::addColumn<int>("age");
        QTest::addColumn<int>("month");
        QTest::addColumn<bool>("girl");
        QTest::newRow("18/1") << 18 << 1 << true;
        QTest::newRow("22/1") << 22 << 1 << true;
        QTest::newRow("22/2") << 22 << 2 << false;
        QTest::newRow("25/1") << 25 << 1 << true;
        QTest::newRow("26/1") << 26 << 1 << false;
        QTest::newRow("26/2") << 26 << 2 << true;
        QTest::newRow("29/5") << 29 << 5 << false;
        QTest::newRow("31/3") << 31 << 3 << false;
        QTest::newRow("31/4") << 31 << 4 << true;
        QTest::newRow("45/12") << 45 << 12 << false;
    }
    void boyGirlChart()
    {
        QFETCH(int, age);
        QFETCH(int, month);
        QFETCH(bool, girl);
        QCOMPARE(boyGirlChartSaysGirl(age, month), std::optional<bool>(girl));
        const QString reply = fromGbk(post(QStringLiteral("/yuce/snsn.asp"),
                                           toGbk(boyGirlBody(QStringLiteral("王"), QStringLiteral("芳"),
                                                             QString::number(age), QString::number(month)))));
        QCOMPARE(boyGirlSaysGirl(reply), girl);
        QVERIFY(reply.contains(folkTraditionNote()));
        QVERIFY(reply.contains(QStringLiteral("王芳")));
    }
    void boyGirlOutsideTheChart()
    {
        for (const auto &[age, month] : QList<std::pair<int, int>>{{17, 1}, {46, 1}, {30, 0}, {30, 13}}) {
            QVERIFY(!boyGirlChartSaysGirl(age, month));
            const QString reply = fromGbk(post(QStringLiteral("/yuce/snsn.asp"),
                                               QStringLiteral("nn=%1&yue=%2").arg(age).arg(month).toLatin1()));
            QVERIFY(reply.contains(QStringLiteral("不在表内")));
            QVERIFY(!boyGirlSaysGirl(reply));
        }
    }

    void mobileNumbers()
    {
        // 5678 mod 80 = 78; 8000 mod 80 = 0, read as 80.
        for (const auto &[number, n] : QList<std::pair<QString, int>>{
                 {QStringLiteral("13812345678"), 78}, {QStringLiteral("13900008000"), 80},
                 {QStringLiteral("15000000081"), 1}}) {
            const QString text = mobileText(Utf8ToGbk(post(QStringLiteral("/ShouJiJiXiong.html"),
                                                           toGbk(mobileBody(number)))));
            QVERIFY2(text.contains(QStringLiteral("数理：%1，%2").arg(n).arg(NumberRecord(n).luck)), qPrintable(text));
            QVERIFY(text.contains(QStringLiteral("除以80")));
            QVERIFY(!text.contains(QLatin1Char('<')));
        }
        for (const auto &[number, word] : QList<std::pair<QString, QString>>{
                 {QStringLiteral("138abc45678"), QStringLiteral("只由数字组成")},
                 {QStringLiteral("13812345678901234567"), QStringLiteral("20位")},
                 {QStringLiteral("1381234567"), QStringLiteral("10位")},
                 {QStringLiteral("23812345678"), QStringLiteral("第一位是2")},
                 {QString(), QStringLiteral("没有收到号码")}}) {
            const QString text = mobileText(Utf8ToGbk(post(QStringLiteral("/ShouJiJiXiong.html"),
                                                           toGbk(mobileBody(number)))));
            QVERIFY2(text.contains(word), qPrintable(text));
        }
    }

    // Each analysis, through the service and its cut: the cut finds its markers, the reading
    // carries the name, the note and the credit, and depends on its inputs and nothing else.
    void analyses_data()
    {
        QTest::addColumn<QString>("caption");
        for (const AnalysisService &s : analysisServices())
            QTest::newRow(qPrintable(s.caption)) << s.caption;
    }
    void analyses()
    {
        QFETCH(QString, caption);
        const AnalysisService *s = findAnalysisService(caption);
        const QString page = analysisPage(caption, QStringLiteral("刘"), QStringLiteral("江海"),
                                          QStringLiteral("男"), QStringLiteral("2008"), QStringLiteral("9"),
                                          QStringLiteral("10"));
        if (s->scrapeA)
            QVERIFY(page.startsWith(QStringLiteral("<title>分析结果</title>您用“刘江海”")));
        else
            QVERIFY(page.contains(QStringLiteral("的结果为：<br>")));
        QVERIFY(page.endsWith(analysisCreditLine()));
        QVERIFY(!page.contains(QStringLiteral("说明下")));
        QVERIFY(page.contains(folkTraditionNote()));
        const QString text = resultPageText(page);
        QVERIFY2(text.size() > 120, qPrintable(text));

        QCOMPARE(analysisPage(caption, QStringLiteral("刘"), QStringLiteral("江海"), QStringLiteral("男"),
                              QStringLiteral("2008"), QStringLiteral("9"), QStringLiteral("10")),
                 page);
        // Another person (another name, element, sex, birthday), asked on another day: the two
        // readings share hardly a sentence beyond the note.
        const QString other = analysisPage(caption, QStringLiteral("陈"), QStringLiteral("思远"),
                                           QStringLiteral("女"), QStringLiteral("1985"), QStringLiteral("6"),
                                           QStringLiteral("15"), kToday.addDays(10));
        QVERIFY(other != page);
        const QStringList mine = text.split(QRegularExpression(QStringLiteral("[。！？\\n]")), Qt::SkipEmptyParts);
        const QString theirs = resultPageText(other);
        QStringList shared;
        for (const QString &sentence : mine) {
            if (sentence.size() > 8 && theirs.contains(sentence) && !folkTraditionNote().contains(sentence))
                shared << sentence;
        }
        QVERIFY2(shared.size() <= 1, qPrintable(shared.join(QLatin1Char('|'))));
    }

    // The luck of a day follows the date asked about.
    void dayLuckFollowsTheDate()
    {
        auto page = [](const QString &caption, const QDate &today) {
            return analysisPage(caption, QStringLiteral("张"), QStringLiteral("伟"), QStringLiteral("女"),
                                QStringLiteral("1990"), QStringLiteral("5"), QStringLiteral("20"), today);
        };
        const QString today = page(QStringLiteral("今日运气"), kToday);
        QVERIFY(today.contains(QStringLiteral("2026年12月9日（星期三")));
        QCOMPARE(page(QStringLiteral("明日运气"), kToday.addDays(-1)).replace(QStringLiteral("明日"), QStringLiteral("今日")),
                 today);
        QVERIFY(page(QStringLiteral("今日运气"), kToday.addDays(1)) != today);
        const QString week = page(QStringLiteral("本周运气"), kToday);
        QVERIFY(week.contains(QStringLiteral("2026年12月7日（星期一")));
        QVERIFY(week.contains(QStringLiteral("2026年12月13日（星期日")));
        QCOMPARE(page(QStringLiteral("本周运气"), kToday.addDays(4)), week); // Sunday of the same week
    }

    // Bad input gives a reading that says what is wrong, still cut cleanly.
    void analysesOfBadInput_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("says");
        auto gbk = [](const QString &t) { return toGbk(t); };
        QTest::newRow("no given name") << gbk(QStringLiteral("txtMFirstName=张&txtMLastName=&sex1=男&year1=2000&month1=1&day1=1"))
                                       << QStringLiteral("姓和名都要填写");
        QTest::newRow("fifty characters") << gbk(QStringLiteral("txtMFirstName=张&txtMLastName=") + QString(50, QChar(u'伟')) +
                                                 QStringLiteral("&sex1=男&year1=2000&month1=1&day1=1"))
                                          << QStringLiteral("太长了");
        QTest::newRow("30 February") << gbk(QStringLiteral("txtMFirstName=张&txtMLastName=伟&sex1=男&year1=2023&month1=2&day1=30"))
                                     << QStringLiteral("出生日期有误");
        QTest::newRow("year out of range") << gbk(QStringLiteral("txtMFirstName=张&txtMLastName=伟&sex1=男&year1=1800&month1=2&day1=3"))
                                           << QStringLiteral("出生日期有误");
        QTest::newRow("fields missing") << QByteArray("sex1=x") << QStringLiteral("姓和名都要填写");
        QTest::newRow("letters") << gbk(QStringLiteral("txtMFirstName=张&txtMLastName=ab&sex1=男&year1=2000&month1=1&day1=1"))
                                 << QStringLiteral("笔画表查不到的字");
        QTest::newRow("UTF-8 body, doubled field")
            << QStringLiteral("txtMFirstName=张&txtMFirstName=李&txtMLastName=伟&sex1=男&year1=2000&month1=1&day1=1").toUtf8()
            << QStringLiteral("张伟");
    }
    void analysesOfBadInput()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, says);
        for (const AnalysisService &s : analysisServices()) {
            const QString page = analysisResultHtml(s, Utf8ToGbk(post(s.path, body)));
            QVERIFY2(page.contains(says), qPrintable(s.caption + page));
            QVERIFY(!page.contains(QStringLiteral("说明下")));
        }
    }
};

QTEST_GUILESS_MAIN(TestOnlineReadings)
#include "test_online_readings.moc"
