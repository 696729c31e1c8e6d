#include "calendar/bazi.h"
#include "calendar/calendar.h"
#include "calendar/chart_picture.h"
#include "calendar/favourable.h"
#include "calendar/solar_time.h"
#include "core/gbk.h"
#include "core/paths.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

using namespace jm;

namespace {

QStringList referenceLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        if (!line.startsWith(u'#'))
            lines << line;
    }
    return lines;
}

SolarDate parseDate(QStringView s)
{
    return SolarDate{s.mid(0, 4).toInt(), s.mid(5, 2).toInt(), s.mid(8, 2).toInt()};
}

QString dateString(const SolarDate &d)
{
    return QStringLiteral("%1-%2-%3")
        .arg(d.year, 4, 10, QChar(u'0'))
        .arg(d.month, 2, 10, QChar(u'0'))
        .arg(d.day, 2, 10, QChar(u'0'));
}

qint64 secondsOf(const SolarDateTime &m)
{
    return qint64(calendar::daysFromCivil(m.date.year, m.date.month, m.date.day)) * 86400 +
           m.hour * 3600 + m.minute * 60 + m.second;
}

QString pillarsText(const Pillars &p)
{
    return QStringList{p.year.name(), p.month.name(), p.day.name(), p.hour.name()}.join(u' ');
}

const QString kWorkedExample = QStringLiteral("公历：2008年9月10日15时(星期三)\r\n\r\n"
                                              "农历：戊子年八月十一日申时\r\n\r\n"
                                              "春节：2月7日\r\n\r\n"
                                              "天运五行：火\r\n\r\n"
                                              "纳音：霹雳火 石榴木 桑柘木 石榴木\r\n\r\n"
                                              "八字：戊子 辛酉 癸丑 庚申\r\n\r\n"
                                              "五行：土水 金金 水土 金金 (五行缺木火)\r\n\r\n"
                                              "生肖：鼠\r\n");

// The same day with the hour unknown: three pillars, six characters.
const QString kUnknownHourExample = QStringLiteral("时辰未知，按年、月、日三柱排盘\r\n\r\n"
                                                   "公历：2008年9月10日(星期三)\r\n\r\n"
                                                   "农历：戊子年八月十一日\r\n\r\n"
                                                   "春节：2月7日\r\n\r\n"
                                                   "天运五行：火\r\n\r\n"
                                                   "纳音：霹雳火 石榴木 桑柘木\r\n\r\n"
                                                   "八字：戊子 辛酉 癸丑\r\n\r\n"
                                                   "五行：土水 金金 水土 (五行缺木火)\r\n\r\n"
                                                   "生肖：鼠\r\n");

} // namespace

class TestCalendar : public QObject {
    Q_OBJECT

    QTemporaryDir home_;

    struct Run {
        int code = -1;
        QString out, err;
    };
    // Runs jiaming-cli as a user would, with the test's data folder.
    Run cli(const QStringList &args, const QByteArray &input = {})
    {
#ifdef JM_CLI_PATH
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("NORVEX_HOME"), home_.path());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(JM_CLI_PATH), args);
        p.write(input);
        p.closeWriteChannel();
        p.waitForFinished(30000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
#else
        Q_UNUSED(args);
        Q_UNUSED(input);
        return {};
#endif
    }

private slots:
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        qputenv("NORVEX_HOME", home_.path().toUtf8());
        resetPathsForTesting();
        QVERIFY2(calendar::tablesLoaded(),
                 "the calendar tables compiled into the program failed their checks");
    }

    void workedExample()
    {
        QString error;
        const auto chart = ComputeBaziChart("2008", "9", "10", "15", &error);
        QVERIFY2(chart, qPrintable(error));
        QCOMPARE(chart->chartText, kWorkedExample);
        QCOMPARE(chart->starSign, QStringLiteral("处女座"));
        QCOMPARE(chart->zodiac, QStringLiteral("鼠"));
        QCOMPARE(chart->lunarText, QStringLiteral("戊子年八月十一日申时"));
        QCOMPARE(chart->lunarYearText, QStringLiteral("戊子年"));
        QCOMPARE(chart->lunarMonthText, QStringLiteral("八月"));
        QCOMPARE(chart->lunarDayText, QStringLiteral("十一日"));
        QCOMPARE(chart->hourBranchText, QStringLiteral("申时"));
        QCOMPARE(chart->gregorianText, QStringLiteral("公历：2008年9月10日15时"));
        QCOMPARE(chart->pillarsText, QStringLiteral("戊子 辛酉 癸丑 庚申"));
        QCOMPARE(chart->yearPillar + chart->monthPillar + chart->dayPillar + chart->hourPillar,
                 QStringLiteral("戊子辛酉癸丑庚申"));
        QCOMPARE(chart->yearText + chart->monthText + chart->dayText + chart->hourText,
                 QStringLiteral("200891015"));
    }

    void chartPageIsGbkWithBreaks()
    {
        const auto chart = ComputeBaziChart("2008", "9", "10", "15");
        QVERIFY(chart);
        QVERIFY(writeChartPage(*chart, DataDir()));
        QFile f(DataDir() + QStringLiteral("生辰八字.htm"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QString body = kWorkedExample;
        body.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
        const QString expected =
            QStringLiteral(
                "<html>\r\n\r\n<head>\r\n<meta http-equiv=\"Content-Language\" "
                "content=\"zh-cn\">\r\n"
                "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\r\n"
                "<title>生辰八字信息</title>\r\n</head>\r\n\r\n<body>\r\n\r\n<p>生辰八字信息</"
                "p>\r\n") +
            chartPictureHtml(*chart) + QStringLiteral("\r\n<p>") + body +
            QStringLiteral("</p>\r\n\r\n</body>\r\n\r\n</html>\r\n");
        QCOMPARE(bytes, toGbk(expected));
        QVERIFY(bytes.contains("\xc9\xfa\xd0\xa4")); // 生肖 in GBK
    }

    void impossibleInput_data()
    {
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QString>("message");
        const QString none = kNoSuchTime;
        const QString range = QStringLiteral("年份超出历法范围（1900—2100年）");
        QTest::newRow("30 February") << QStringList{"2008", "2", "30", "10"} << none;
        QTest::newRow("29 February 2007") << QStringList{"2007", "2", "29", "10"} << none;
        QTest::newRow("31 April") << QStringList{"2010", "4", "31", "0"} << none;
        QTest::newRow("hour 24") << QStringList{"2008", "9", "10", "24"} << none;
        QTest::newRow("month 13") << QStringList{"2008", "13", "1", "0"} << none;
        QTest::newRow("day 0") << QStringList{"2008", "1", "0", "0"} << none;
        QTest::newRow("not a number") << QStringList{"2008", "9", "x", "1"} << none;
        QTest::newRow("negative") << QStringList{"2008", "-9", "10", "1"} << none;
        QTest::newRow("empty") << QStringList{"", "9", "10", "1"} << none;
        QTest::newRow("1899") << QStringList{"1899", "12", "31", "23"} << range;
        QTest::newRow("2101") << QStringList{"2101", "1", "1", "0"} << range;
    }
    void impossibleInput()
    {
        QFETCH(QStringList, input);
        QFETCH(QString, message);
        QString error;
        QVERIFY(!ComputeBaziChart(input[0], input[1], input[2], input[3], &error));
        QCOMPARE(error, message);
    }

    // An hour nobody knows yet: the three known pillars, said plainly; the fields that need the
    // hour stay empty.
    void unknownHour()
    {
        QString error;
        const auto chart = ComputeBaziChart("2008", "9", "10", QStringLiteral("未知"), &error);
        QVERIFY2(chart, qPrintable(error));
        QCOMPARE(chart->chartText, kUnknownHourExample);
        QVERIFY(!chart->hourKnown);
        QCOMPARE(chart->pillarsText, QStringLiteral("戊子 辛酉 癸丑"));
        QCOMPARE(chart->hourPillar, QString());
        QCOMPARE(chart->nayins[3], QString());
        QCOMPARE(chart->hourBranchText, QString());
        QCOMPARE(chart->lunarText, QStringLiteral("戊子年八月十一日"));
        QCOMPARE(chart->gregorianText, QStringLiteral("公历：2008年9月10日"));
        QCOMPARE(chart->zodiac, QStringLiteral("鼠"));
        QCOMPARE(chart->starSign, QStringLiteral("处女座"));
        // A known hour of the same day keeps its text exactly.
        QCOMPARE(ComputeBaziChart("2008", "9", "10", "15")->chartText, kWorkedExample);
        // Only the word the hour combo offers means "unknown".
        QVERIFY(!ComputeBaziChart("2008", "9", "10", QStringLiteral("不知道")));
        QVERIFY(!ComputeBaziChart("2008", "2", "30", QStringLiteral("未知"), &error));
        QCOMPARE(error, kNoSuchTime);
    }

    // On the day a 节 begins, a birth of unknown hour may fall on either side of it: the chart is
    // reckoned at noon and says where the line lies. 立春 2008 fell at 19:00:24, so noon is still
    // in 丁亥; 寒露 2008 at 05:56:37, so noon is already in 壬戌.
    void unknownHourOnTermDay_data()
    {
        QTest::addColumn<QStringList>("date");
        QTest::addColumn<QString>("pillars");
        QTest::addColumn<QString>("note");
        QTest::newRow("立春") << QStringList{"2008", "2", "4"} << QStringLiteral("丁亥 癸丑 甲戌")
                              << QStringLiteral(
                                     "当天19时00分交立春，年柱、月柱以此为界：此前出生为丁亥年"
                                     "癸丑月，属猪；此后出生为戊子年甲寅月，属鼠。以上按当天"
                                     "正午排出。\r\n");
        QTest::newRow("寒露") << QStringList{"2008", "10", "8"} << QStringLiteral("戊子 壬戌 辛巳")
                              << QStringLiteral(
                                     "当天5时56分交寒露，月柱以此为界：此前出生为辛酉月，"
                                     "此后出生为壬戌月。以上按当天正午排出。\r\n");
        QTest::newRow("an ordinary day")
            << QStringList{"2008", "3", "6"} << QStringLiteral("戊子 乙卯 乙巳") << QString();
    }
    void unknownHourOnTermDay()
    {
        QFETCH(QStringList, date);
        QFETCH(QString, pillars);
        QFETCH(QString, note);
        const auto chart = ComputeBaziChart(date[0], date[1], date[2], QStringLiteral("未知"));
        QVERIFY(chart);
        QCOMPARE(chart->pillarsText, pillars);
        if (note.isEmpty())
            QVERIFY2(chart->chartText.endsWith(QStringLiteral("\r\n\r\n生肖：") + chart->zodiac +
                                               QStringLiteral("\r\n")),
                     qPrintable(chart->chartText));
        else
            QVERIFY2(chart->chartText.endsWith(QStringLiteral("\r\n") + note),
                     qPrintable(chart->chartText));
    }

    // The picture's counts and marks follow the chart: 8 or 6 characters, missing ones marked.
    void chartPicture()
    {
        const auto full = ComputeBaziChart("2008", "9", "10", "15");
        const auto three = ComputeBaziChart("2008", "9", "10", QStringLiteral("未知"));
        QVERIFY(full && three);
        QCOMPARE(ElementCounts(*full), (std::array<int, 5>{4, 0, 2, 0, 2})); // 金木水火土
        QCOMPARE(ElementCounts(*three), (std::array<int, 5>{2, 0, 2, 0, 2}));
        const QString html = chartPictureHtml(*full);
        QCOMPARE(html.count(QStringLiteral(">缺<")), 2);
        for (const char16_t *text : {u"霹雳火", u"桑柘木", u"年柱", u"时柱", u"五行个数（8字）"})
            QVERIFY2(html.contains(QString::fromUtf16(text)), qPrintable(QString::fromUtf16(text)));
        // 丑 hides 己癸辛, each in its element's colour.
        QVERIFY(html.contains(QStringLiteral("color:%1;\">己").arg(elementColor(u'土'))));
        QVERIFY(html.contains(QStringLiteral("color:%1;\">癸").arg(elementColor(u'水'))));
        QVERIFY(html.contains(QStringLiteral("color:%1;\">辛").arg(elementColor(u'金'))));
        const QString partial = chartPictureHtml(*three);
        QVERIFY(partial.contains(QStringLiteral("时辰未知")));
        QVERIFY(partial.contains(QStringLiteral("五行个数（6字）")));
        QVERIFY(!partial.contains(QStringLiteral("庚申")));
        QCOMPARE(HiddenStems(u'巳'), QStringLiteral("丙庚戊"));
        QCOMPARE(HiddenStems(u'甲'), QString());
        QVERIFY(elementColor(u'金') != elementColor(u'土'));
    }

    void rangeEnds()
    {
        QVERIFY(ComputeBaziChart("1900", "1", "1", "0"));
        const auto last = ComputeBaziChart("2100", "12", "31", "23");
        QVERIFY(last);
        QCOMPARE(last->lunarText.left(3),
                 QStringLiteral("庚申年")); // 2100 = 庚申, before 立春 2101
        QVERIFY(!calendar::pillars(SolarDateTime{{1899, 12, 31}, 23, 0, 0}));
        QVERIFY(!calendar::toLunar(SolarDate{2101, 1, 1}));
        QVERIFY(!calendar::toSolar(LunarDate{1899, 12, false, 1}));
        QVERIFY(!calendar::toSolar(LunarDate{2101, 1, false, 1}));
    }

    // Days before 1970 count back from a Thursday: the weekday must not be taken from abs(days).
    void weekdays_data()
    {
        QTest::addColumn<QStringList>("date");
        QTest::addColumn<QString>("weekday");
        QTest::newRow("1900-01-01") << QStringList{"1900", "1", "1"} << "星期一";
        QTest::newRow("1930-06-15") << QStringList{"1930", "6", "15"} << "星期日";
        QTest::newRow("1969-12-31") << QStringList{"1969", "12", "31"} << "星期三";
        QTest::newRow("1970-01-01") << QStringList{"1970", "1", "1"} << "星期四";
        QTest::newRow("2100-12-31") << QStringList{"2100", "12", "31"} << "星期五";
    }
    void weekdays()
    {
        QFETCH(QStringList, date);
        QFETCH(QString, weekday);
        const auto chart = ComputeBaziChart(date[0], date[1], date[2], QStringLiteral("12"));
        QVERIFY(chart);
        QCOMPARE(chart->weekday, weekday);
    }

    void hourBranch_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<QString>("branch");
        const QString names = QStringLiteral("子丑丑寅寅卯卯辰辰巳巳午午未未申申酉酉戌戌亥亥子");
        for (int h = 0; h < 24; ++h)
            QTest::addRow("%d", h) << h << QString(names[h]);
        QTest::newRow("24") << 24 << QStringLiteral("未知");
        QTest::newRow("-1") << -1 << QStringLiteral("未知");
    }
    void hourBranch()
    {
        QFETCH(int, hour);
        QFETCH(QString, branch);
        QCOMPARE(HourBranch(hour), branch);
    }

    void starSign_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("sign");
        QTest::newRow("1-1") << 1 << 1 << QStringLiteral("摩羯座");
        QTest::newRow("1-19") << 1 << 19 << QStringLiteral("摩羯座");
        QTest::newRow("1-20") << 1 << 20 << QStringLiteral("水瓶座");
        QTest::newRow("2-18") << 2 << 18 << QStringLiteral("水瓶座");
        QTest::newRow("2-19") << 2 << 19 << QStringLiteral("双鱼座");
        QTest::newRow("3-21") << 3 << 21 << QStringLiteral("白羊座");
        QTest::newRow("9-23") << 9 << 23 << QStringLiteral("处女座");
        QTest::newRow("9-24") << 9 << 24 << QStringLiteral("天秤座");
        QTest::newRow("11-21") << 11 << 21 << QStringLiteral("天蝎座");
        QTest::newRow("11-22") << 11 << 22 << QStringLiteral("射手座");
        QTest::newRow("12-21") << 12 << 21 << QStringLiteral("射手座");
        QTest::newRow("12-22") << 12 << 22 << QStringLiteral("摩羯座");
        QTest::newRow("12-31") << 12 << 31 << QStringLiteral("摩羯座");
    }
    void starSign()
    {
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(QString, sign);
        QCOMPARE(StarSign(month, day), sign);
    }

    // 立春 2008 fell at 19:00:24: the hour 19 (19:00:00) is still in 丁亥, the hour 20 in 戊子.
    void lichunDecidesYearAndZodiac_data()
    {
        QTest::addColumn<QString>("hour");
        QTest::addColumn<QString>("pillars");
        QTest::addColumn<QString>("zodiac");
        QTest::newRow("before") << "19" << QStringLiteral("丁亥 癸丑 甲戌 甲戌")
                                << QStringLiteral("猪");
        QTest::newRow("after") << "20" << QStringLiteral("戊子 甲寅 甲戌 甲戌")
                               << QStringLiteral("鼠");
    }
    void lichunDecidesYearAndZodiac()
    {
        QFETCH(QString, hour);
        QFETCH(QString, pillars);
        QFETCH(QString, zodiac);
        const auto chart = ComputeBaziChart("2008", "2", "4", hour);
        QVERIFY(chart);
        QCOMPARE(chart->pillarsText, pillars);
        QCOMPARE(chart->zodiac, zodiac);
        QVERIFY(chart->lunarText.startsWith(pillars.left(2) + u'年'));
        // The lunar date itself still belongs to the old lunar year (new year is 2008-02-07).
        QCOMPARE(chart->lunarMonthText, QStringLiteral("腊月"));
    }

    // From 23:00 on the next day's pillar applies and the 子 hour is built on it.
    void lateHourTakesNextDay_data()
    {
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QString>("pillars");
        QTest::newRow("22:00") << QStringList{"2008", "9", "10", "22"}
                               << QStringLiteral("戊子 辛酉 癸丑 癸亥");
        QTest::newRow("23:00") << QStringList{"2008", "9", "10", "23"}
                               << QStringLiteral("戊子 辛酉 甲寅 甲子");
        QTest::newRow("00:00") << QStringList{"2008", "9", "11", "0"}
                               << QStringLiteral("戊子 辛酉 甲寅 甲子");
        QTest::newRow("01:00") << QStringList{"2008", "9", "11", "1"}
                               << QStringLiteral("戊子 辛酉 甲寅 乙丑");
        // 乙巳 of 12-31 advances to 丙午 at 23:00 (子 hour 戊子); year and month stay as they are.
        QTest::newRow("new year's eve")
            << QStringList{"2008", "12", "31", "23"} << QStringLiteral("戊子 甲子 丙午 戊子");
    }
    void lateHourTakesNextDay()
    {
        QFETCH(QStringList, input);
        QFETCH(QString, pillars);
        const auto chart = ComputeBaziChart(input[0], input[1], input[2], input[3]);
        QVERIFY(chart);
        QCOMPARE(chart->pillarsText, pillars);
        QVERIFY(chart->lunarText.endsWith(QStringLiteral("子时")) ==
                (input[3] == "23" || input[3] == "0"));
    }

    void missingElements_data()
    {
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QString>("line");
        QTest::newRow("only wood and fire")
            << QStringList{"1986", "6", "19", "4"}
            << QStringLiteral("五行：火木 木火 木火 火木 (五行缺金水土)\r\n");
        QTest::newRow("all five") << QStringList{"2010", "5", "1", "9"}
                                  << QStringLiteral("五行：金木 金土 金水 水火\r\n");
    }
    void missingElements()
    {
        QFETCH(QStringList, input);
        QFETCH(QString, line);
        const auto chart = ComputeBaziChart(input[0], input[1], input[2], input[3]);
        QVERIFY(chart);
        QVERIFY2(chart->chartText.contains(line), qPrintable(chart->chartText));
    }

    void nayinAndElements()
    {
        // Every one of the sixty pillars has a nayin, and the verse's own words are kept.
        for (int i = 0; i < 60; ++i)
            QVERIFY2(Nayin(GanZhi{i}.name()).size() == 3, qPrintable(GanZhi{i}.name()));
        // The traditional names, also for the five that old tables misprint.
        QCOMPARE(Nayin("庚辰"), QStringLiteral("白蜡金"));
        QCOMPARE(Nayin("己酉"), QStringLiteral("大驿土"));
        QCOMPARE(Nayin("辛亥"), QStringLiteral("钗钏金"));
        QCOMPARE(Nayin("癸丑"), QStringLiteral("桑柘木"));
        QCOMPARE(Nayin("甲辰"), QStringLiteral("覆灯火"));
        QCOMPARE(Nayin("乙巳"), QStringLiteral("覆灯火"));
        QCOMPARE(Nayin("癸亥"), QStringLiteral("大海水"));
        QCOMPARE(Nayin("甲丑"), QString());
        QSet<QString> names;
        for (int i = 0; i < 60; ++i)
            names << Nayin(GanZhi{i}.name());
        QCOMPARE(names.size(), 30);
        const QString all = QStringList(names.values()).join(u' ');
        for (const char16_t *misprint : {u"桑怀", u"钗训", u"太驿", u"白腊", u"复灯"})
            QVERIFY2(!all.contains(QString::fromUtf16(misprint)), qPrintable(all));
        const QString stems = QStringLiteral("甲乙丙丁戊己庚辛壬癸");
        const QString branches = QStringLiteral("子丑寅卯辰巳午未申酉戌亥");
        QString stemElements, branchElements;
        for (QChar c : stems)
            stemElements += ElementOf(c);
        for (QChar c : branches)
            branchElements += ElementOf(c);
        QCOMPARE(stemElements, QStringLiteral("木木火火土土金金水水"));
        QCOMPARE(branchElements, QStringLiteral("水土木木土火火土金金土水"));
    }

    void lunarNames()
    {
        QCOMPARE(calendar::lunarDayName(1), QStringLiteral("初一"));
        QCOMPARE(calendar::lunarDayName(10), QStringLiteral("初十"));
        QCOMPARE(calendar::lunarDayName(11), QStringLiteral("十一"));
        QCOMPARE(calendar::lunarDayName(19), QStringLiteral("十九"));
        QCOMPARE(calendar::lunarDayName(20), QStringLiteral("二十"));
        QCOMPARE(calendar::lunarDayName(21), QStringLiteral("廿一"));
        QCOMPARE(calendar::lunarDayName(29), QStringLiteral("廿九"));
        QCOMPARE(calendar::lunarDayName(30), QStringLiteral("三十"));
        QCOMPARE(calendar::lunarMonthName(1, false), QStringLiteral("正月"));
        QCOMPARE(calendar::lunarMonthName(10, false), QStringLiteral("十月"));
        QCOMPARE(calendar::lunarMonthName(11, false), QStringLiteral("冬月"));
        QCOMPARE(calendar::lunarMonthName(12, false), QStringLiteral("腊月"));
        QCOMPARE(calendar::lunarMonthName(2, true), QStringLiteral("闰二月"));
    }

    void formatLunar()
    {
        const SolarDateTime moment{{2023, 4, 1}, 10, 0, 0};
        QCOMPARE(calendar::formatLunar(moment, u"%Y年%M%D %S 100% %X"),
                 QStringLiteral("癸卯年闰二月十一 兔 100% %X"));
        QVERIFY(!calendar::formatLunar(SolarDateTime{{2101, 1, 1}, 0, 0, 0}, u"%Y"));
    }

    void lunarToSolar_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<bool>("leap");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("solar"); // empty: no such lunar day
        QTest::newRow("spring 2008") << 2008 << 1 << false << 1 << "2008-02-07";
        QTest::newRow("spring 1900") << 1900 << 1 << false << 1 << "1900-01-31";
        QTest::newRow("leap month") << 2023 << 2 << true << 1 << "2023-03-22";
        QTest::newRow("month before it") << 2023 << 2 << false << 1 << "2023-02-20";
        QTest::newRow("leap 11 of 2033") << 2033 << 11 << true << 1 << "2033-12-22";
        QTest::newRow("no leap 3 in 2023") << 2023 << 3 << true << 1 << "";
        QTest::newRow("day 30 of a short month") << 2023 << 2 << true << 30 << "";
        QTest::newRow("day 29 of a short month") << 2023 << 2 << true << 29 << "2023-04-19";
        QTest::newRow("last day of 2100") << 2100 << 12 << false << 29 << "2101-01-28";
        QTest::newRow("day 0") << 2008 << 1 << false << 0 << "";
        QTest::newRow("month 13") << 2008 << 13 << false << 1 << "";
    }
    void lunarToSolar()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(bool, leap);
        QFETCH(int, day);
        QFETCH(QString, solar);
        const auto date = calendar::toSolar(LunarDate{year, month, leap, day});
        QCOMPARE(date ? dateString(*date) : QString(), solar);
    }

    // The lunar date of every day 1900-01-01 .. 2100-12-31 against the independent reference, and
    // every day back through lunar -> Gregorian.
    void everyDayAgainstReference()
    {
        const QStringList lines = referenceLines(JM_TEST_DATA_DIR "/calendar/lunar_days.txt");
        QVERIFY(lines.size() > 2400);
        const int last = calendar::daysFromCivil(2100, 12, 31);
        int mismatches = 0, roundTripFailures = 0, days = 0;
        QStringList firstMismatches;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QStringList f = lines[i].split(u' ');
            QCOMPARE(f.size(), 3);
            const bool leap = f[2].startsWith(u'闰');
            const LunarDate month{f[1].toInt(), (leap ? f[2].mid(1) : f[2]).toInt(), leap, 1};
            const int start = calendar::daysFromCivil(f[0].left(4).toInt(), f[0].mid(5, 2).toInt(),
                                                      f[0].mid(8, 2).toInt());
            const int end = i + 1 < lines.size()
                                ? calendar::daysFromCivil(lines[i + 1].left(4).toInt(),
                                                          lines[i + 1].mid(5, 2).toInt(),
                                                          lines[i + 1].mid(8, 2).toInt())
                                : last + 1;
            for (int d = start; d < end; ++d, ++days) {
                LunarDate expected = month;
                expected.day = d - start + 1;
                const SolarDate solar = calendar::civilFromDays(d);
                const auto got = calendar::toLunar(solar);
                if (!got || !(*got == expected)) {
                    if (++mismatches <= 5)
                        firstMismatches << dateString(solar);
                    continue;
                }
                if (got->year < calendar::kFirstYear) // 1900-01-01 .. 01-30 lie in lunar 1899
                    continue;
                const auto back = calendar::toSolar(*got);
                if (!back || !(*back == solar))
                    ++roundTripFailures;
            }
        }
        QCOMPARE(days, last - calendar::daysFromCivil(1900, 1, 1) + 1);
        QVERIFY2(mismatches == 0, qPrintable(QStringLiteral("%1 days differ, first: %2")
                                                 .arg(mismatches)
                                                 .arg(firstMismatches.join(u' '))));
        QCOMPARE(roundTripFailures, 0);
    }

    // Every 节 of 1929-2031 within 60 s of the reference.
    void jieMomentsAgainstReference()
    {
        const QStringList lines = referenceLines(JM_TEST_DATA_DIR "/calendar/jie_moments.txt");
        QCOMPARE(lines.size(), (2031 - 1929 + 1) * 12);
        double largest = 0;
        QString largestAt;
        for (const QString &line : lines) {
            // "YYYY-MM-DD hh:mm:ss.t 名称"
            const SolarDate date = parseDate(line);
            const double refSeconds =
                double(calendar::daysFromCivil(date.year, date.month, date.day)) * 86400 +
                line.mid(11, 2).toInt() * 3600 + line.mid(14, 2).toInt() * 60 +
                line.mid(17, 4).toDouble();
            const int term = 2 * (date.month - 1);
            QCOMPARE(line.mid(22), calendar::solarTermName(term));
            const auto ours = calendar::solarTerm(date.year, term);
            QVERIFY(ours);
            const double diff = double(secondsOf(*ours)) - refSeconds;
            if (std::abs(diff) > std::abs(largest)) {
                largest = diff;
                largestAt = line;
            }
        }
        qInfo("largest 节 deviation: %+.1f s (%s)", largest, qPrintable(largestAt));
        QVERIFY2(std::abs(largest) <= 60, qPrintable(largestAt));
    }

    // The pillars of the reference's sample hours: every whole hour within 3 hours of each 节 of
    // 1930-2030 and the hours around midnight. No exception is needed: even the nine hours whose 节
    // lies within 15 s of the full hour agree (checked separately below).
    void pillarsAgainstReference()
    {
        const QStringList lines = referenceLines(JM_CALENDAR_REFERENCE_DIR "/pillars.txt");
        QVERIFY(lines.size() > 20000);
        QSet<QString> sampled;
        QStringList mismatches;
        for (const QString &line : lines) {
            // "YYYY-MM-DD HH 年柱 月柱 日柱 时柱"
            const SolarDateTime moment{parseDate(line), line.mid(11, 2).toInt(), 0, 0};
            const auto p = calendar::pillars(moment);
            QVERIFY(p);
            sampled.insert(line.left(13));
            if (pillarsText(*p) != line.mid(14))
                mismatches << line + QStringLiteral(" / ours: ") + pillarsText(*p);
        }
        qInfo("pillar samples: %lld, mismatches: %lld", qlonglong(lines.size()),
              qlonglong(mismatches.size()));
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.mid(0, 10).join(u'\n')));

        // The hours decided by seconds: a 节 within 15 s of a full hour. They must be among the
        // samples (so the comparison above covered them).
        QStringList close;
        for (int year = 1930; year <= 2030; ++year) {
            for (int jie = 0; jie < 24; jie += 2) {
                const auto t = calendar::solarTerm(year, jie);
                QVERIFY(t);
                const int intoHour = t->minute * 60 + t->second;
                if (intoHour > 15 && intoHour < 3600 - 15)
                    continue;
                SolarDateTime hour = *t;
                hour.minute = hour.second = 0;
                if (intoHour > 15) { // just before the next full hour
                    const qint64 next = secondsOf(hour) + 3600;
                    const qint64 day = next >= 0 ? next / 86400 : (next - 86399) / 86400;
                    hour.date = calendar::civilFromDays(int(day));
                    hour.hour = int((next - day * 86400) / 3600);
                }
                const QString key = QStringLiteral("%1 %2")
                                        .arg(dateString(hour.date))
                                        .arg(hour.hour, 2, 10, QChar(u'0'));
                QVERIFY2(sampled.contains(key), qPrintable(key));
                close << key + u' ' + calendar::solarTermName(jie);
            }
        }
        qInfo("节 within 15 s of a full hour: %s", qPrintable(close.join(QStringLiteral(", "))));
        QVERIFY(close.size() >= 5);
    }

    // The tables' own shape: 节 in their months, lunar months of 29 or 30 days, the year's leap.
    void tableShape()
    {
        for (int year = 1899; year <= 2101; ++year) {
            for (int term = 0; term < 24; ++term) {
                const auto t = calendar::solarTerm(year, term);
                QVERIFY(t);
                QCOMPARE(t->date.month, term / 2 + 1);
            }
        }
        QCOMPARE(calendar::leapMonth(2023), 2);
        QCOMPARE(calendar::leapMonth(2033), 11);
        QCOMPARE(calendar::leapMonth(2008), 0);
        QCOMPARE(calendar::lunarMonthLength(2023, 2, true), 29);
        QCOMPARE(calendar::lunarMonthLength(2023, 3, true), 0);
    }

    void cliChart()
    {
#ifndef JM_CLI_PATH
        QSKIP("jiaming-cli is not part of this build");
#endif
        const QString page = home_.path() + QStringLiteral("/生辰八字.htm");
        QFile::remove(page);
        const Run r = cli({"chart", "2008", "9", "10", "15"});
        QCOMPARE(r.code, 0);
        QString lf = kWorkedExample;
        QCOMPARE(r.out, lf.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QVERIFY(QFile::exists(page));
        QCOMPARE(cli({"chart", "2008", "9", "10", "15", "--raw"}).out, kWorkedExample);
        const Run j = cli({"chart", "2008", "9", "10", "15", "--json"});
        const QJsonObject o = QJsonDocument::fromJson(j.out.toUtf8()).object();
        QCOMPARE(o.value("pillarsText").toString(), QStringLiteral("戊子 辛酉 癸丑 庚申"));
        QCOMPARE(o.value("starSign").toString(), QStringLiteral("处女座"));
        QCOMPARE(o.value("chartText").toString(), kWorkedExample);

        // An unknown hour prints the chart of three pillars and writes its page.
        QFile::remove(page);
        const Run u = cli({"chart", "2008", "9", "10", QStringLiteral("未知"), "--raw"});
        QCOMPARE(u.code, 0);
        QCOMPARE(u.out, kUnknownHourExample);
        QFile f(page);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = fromGbk(f.readAll());
        QVERIFY(html.contains(QStringLiteral("时辰未知，按年、月、日三柱排盘<br>")));
        QVERIFY(html.contains(QStringLiteral("八字：戊子 辛酉 癸丑<br>")));
    }

    // An impossible date prints 所选时间不存在, exits with 1 and leaves the page as it was.
    void cliImpossibleLeavesPage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::newRow("30 February") << QStringList{"chart", "2008", "2", "30", "10"} << 1;
        // An hour outside the day is a usage error, as a negative one is.
        QTest::newRow("hour 24") << QStringList{"chart", "2008", "9", "10", "24"} << 2;
    }
    void cliImpossibleLeavesPage()
    {
#ifndef JM_CLI_PATH
        QSKIP("jiaming-cli is not part of this build");
#endif
        QFETCH(QStringList, args);
        const QString page = home_.path() + QStringLiteral("/生辰八字.htm");
        {
            QFile f(page);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("earlier page");
        }
        QFETCH(int, code);
        const Run r = cli(args);
        QCOMPARE(r.code, code);
        if (code == 1)
            QCOMPARE(r.out + r.err, kNoSuchTime + u'\n');
        else
            QVERIFY2(r.out.isEmpty() && r.err.contains(QStringLiteral("0—23")), qPrintable(r.err));
        QFile f(page);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("earlier page"));
    }

    void cliBadUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("says");
        QTest::newRow("year not a number")
            << QStringList{"chart", "abc", "1", "1", "0"} << QStringLiteral("年须为数字");
        QTest::newRow("hour not a number")
            << QStringList{"chart", "2008", "1", "1", "x"} << QStringLiteral("时须为数字");
        QTest::newRow("full-width digits")
            << QStringList{"chart", QStringLiteral("２００８"), "1", "1", "0"}
            << QStringLiteral("须为数字");
        QTest::newRow("year 1899")
            << QStringList{"chart", "1899", "12", "31", "0"} << QStringLiteral("超出历法范围");
        QTest::newRow("year 2101")
            << QStringList{"chart", "2101", "1", "1", "0"} << QStringLiteral("超出历法范围");
        QTest::newRow("huge year")
            << QStringList{"chart", "99999999999", "1", "1", "0"} << QStringLiteral("超出历法范围");
        QTest::newRow("three words")
            << QStringList{"chart", "2008", "1", "1"} << QStringLiteral("usage");
        QTest::newRow("batch with words")
            << QStringList{"chart", "--batch", "2008"} << QStringLiteral("--batch");
        QTest::newRow("lunar range")
            << QStringList{"lunar", "2101", "1", "1"} << QStringLiteral("超出历法范围");
        QTest::newRow("lunar not a number")
            << QStringList{"lunar", "2008", "x", "1"} << QStringLiteral("月须为数字");
        QTest::newRow("leap without to-solar")
            << QStringList{"lunar", "2008", "1", "1", "--leap"} << QStringLiteral("--leap");
    }
    void cliBadUsage()
    {
#ifndef JM_CLI_PATH
        QSKIP("jiaming-cli is not part of this build");
#endif
        QFETCH(QStringList, args);
        QFETCH(QString, says);
        const Run r = cli(args);
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(says), qPrintable(r.err));
        QCOMPARE(r.err.count(u'\n'), 1);
        QVERIFY(r.out.isEmpty());
    }

    void cliBatch()
    {
#ifndef JM_CLI_PATH
        QSKIP("jiaming-cli is not part of this build");
#endif
        const QByteArray input = "2008 9 10 15\n2008 2 30 1\n2008 9 10 \xe6\x9c\xaa\xe7\x9f\xa5\n"
                                 "1800 1 1 1\n\n2008 2 4 19\r\n 2008  2 4 20 \n2100 12 31 23";
        const Run r = cli({"chart", "--batch"}, input);
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out,
                 QStringLiteral(
                     "戊子 辛酉 癸丑 庚申 鼠\n所选时间不存在\n所选时间不存在\n"
                     "年份超出历法范围（1900—2100年）\n所选时间不存在\n"
                     "丁亥 癸丑 甲戌 甲戌 猪\n戊子 甲寅 甲戌 甲戌 鼠\n庚申 戊子 戊申 壬子 猴\n"));
        const Run j = cli({"chart", "--batch", "--json"}, "2008 9 10 15\n2008 2 30 1\n");
        const QStringList lines = j.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(QJsonDocument::fromJson(lines[0].toUtf8()).object().value("zodiac").toString(),
                 QStringLiteral("鼠"));
        QCOMPARE(QJsonDocument::fromJson(lines[1].toUtf8()).object().value("error").toString(),
                 kNoSuchTime);
    }

    void cliLunar_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");
        QTest::newRow("leap month")
            << QStringList{"lunar", "2023", "4", "1"} << 0 << QStringLiteral("癸卯年闰二月十一\n");
        QTest::newRow("lunar year before new year")
            << QStringList{"lunar", "2008", "2", "5"} << 0 << QStringLiteral("丁亥年腊月廿九\n");
        QTest::newRow("first day")
            << QStringList{"lunar", "1900", "1", "1"} << 0 << QStringLiteral("己亥年腊月初一\n");
        QTest::newRow("no such day") << QStringList{"lunar", "2023", "2", "29"} << 1 << QString();
        QTest::newRow("to solar, leap")
            << QStringList{"lunar", "--to-solar", "2023", "2", "1", "--leap"} << 0
            << QStringLiteral("2023-03-22\n");
        QTest::newRow("to solar") << QStringList{"lunar", "--to-solar", "2023", "2", "1"} << 0
                                  << QStringLiteral("2023-02-20\n");
        QTest::newRow("no such leap month")
            << QStringList{"lunar", "--to-solar", "2023", "3", "1", "--leap"} << 1 << QString();
        QTest::newRow("short month")
            << QStringList{"lunar", "--to-solar", "2023", "2", "30", "--leap"} << 1 << QString();
    }
    void cliLunar()
    {
#ifndef JM_CLI_PATH
        QSKIP("jiaming-cli is not part of this build");
#endif
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, out);
        const Run r = cli(args);
        QCOMPARE(r.code, code);
        QCOMPARE(r.out, out);
        if (code != 0)
            QCOMPARE(r.err.count(u'\n'), 1);
        const Run j = cli(args + QStringList{"--json"});
        QCOMPARE(j.code, code);
        if (code == 0)
            QVERIFY(QJsonDocument::fromJson(j.out.toUtf8()).isObject());
    }

    // The favourable element of charts whose reading is published. Each of them is a worked
    // example that popular books on the four pillars reprint again and again, always with the
    // verdict given here; the pillars are set directly, since some births lie before 1900.
    // The favourable element of every chart of the table in tests/data/calendar, each with the
    // verdict of the book it comes from; and on every chart the rules that tie 用神, 喜神 and 忌神
    // together, and the six steps of the reasoning.
    void favourableAgainstBooks_data()
    {
        QTest::addColumn<QStringList>("pillars");
        QTest::addColumn<QString>("strength");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("avoid");
        QTest::addColumn<QString>("rule");
        const QStringList lines =
            referenceLines(JM_TEST_DATA_DIR "/calendar/favourable_charts.txt");
        QVERIFY(!lines.isEmpty());
        for (const QString &line : lines) {
            const QStringList cells = line.split(u'|');
            QVERIFY2(cells.size() == 8, qPrintable(line));
            QTest::newRow(qPrintable(cells[0] + u' ' + cells[6]))
                << cells[0].split(u' ') << cells[1] << cells[2] << cells[3] << cells[4] << cells[5];
        }
    }

    void favourableAgainstBooks()
    {
        QFETCH(QStringList, pillars);
        QFETCH(QString, strength);
        QFETCH(QString, element);
        QFETCH(QString, second);
        QFETCH(QString, avoid);
        QFETCH(QString, rule);
        BaziChart c;
        c.yearPillar = pillars[0];
        c.monthPillar = pillars[1];
        c.dayPillar = pillars[2];
        c.hourPillar = pillars.value(3);
        c.hourKnown = pillars.size() == 4;
        const FavourableElement f = ComputeFavourableElement(c);
        const QString dash = QStringLiteral("-");
        if (strength != dash)
            QCOMPARE(f.strong ? QStringLiteral("强") : QStringLiteral("弱"), strength);
        if (element != dash)
            QCOMPARE(f.element, element);
        if (second != dash)
            QCOMPARE(f.second, second);
        for (QChar e : avoid)
            if (e != u'-')
                QVERIFY2(f.avoid.contains(e), qPrintable(f.avoid));
        if (rule != dash)
            QCOMPARE(f.rule, rule);

        // 喜神 gives birth to 用神 or is born of it, never overcomes it; 忌神 start with what
        // overcomes 用神 and hold neither 用神 nor 喜神.
        const QString order = QStringLiteral("木火土金水");
        const qsizetype u = order.indexOf(f.element), x = order.indexOf(f.second);
        QVERIFY(u >= 0 && x >= 0);
        QVERIFY2(x == (u + 4) % 5 || x == (u + 1) % 5, qPrintable(f.element + f.second));
        QCOMPARE(f.avoid.front(), order[(u + 3) % 5]);
        QVERIFY(!f.avoid.contains(f.element) && !f.avoid.contains(f.second));
        QCOMPARE(f.threePillars, pillars.size() == 3);
        QCOMPARE(f.dayMaster.left(1), pillars[2].left(1));
        const QStringList steps = f.reasoning.split(QStringLiteral("\r\n"));
        const QStringList heads = {QStringLiteral("一、得令"),
                                   QStringLiteral("二、得地"),
                                   QStringLiteral("三、得势"),
                                   QStringLiteral("四、强弱"),
                                   QStringLiteral("五、取用（") + f.rule,
                                   QStringLiteral("六、喜忌")};
        qsizetype at = 0;
        for (const QString &head : heads) {
            while (at < steps.size() && !steps[at].startsWith(head))
                ++at;
            QVERIFY2(at < steps.size(), qPrintable(head + u'\n' + f.reasoning));
        }
        QVERIFY(f.reasoning.contains(f.strong ? QStringLiteral("日主偏强")
                                              : QStringLiteral("日主偏弱")));
        QVERIFY(FavourableText(f).startsWith(
            QStringLiteral("喜用神：用神%1，喜神%2；忌神").arg(f.element, f.second)));
    }

    // The points of one chart worked by hand: 辛卯 丁酉 庚午 丙子, 庚金 in autumn. 得令: the month
    // 酉 holds 辛 metal alone, 3 points for the day master. 得地: 卯 wood 1 and 子 water 1 against
    // it, 午 0.8 fire against and 0.2 earth for it. 得势: 辛 1 for it, 丁 and 丙 2 against it.
    // Support 3 + 0.2 + 1 = 4.2, against 0 + 2.8 + 2 = 4.8: weak, as the book says ("五行无土，
    // 虽诞秋令，不作旺论").
    void favourableStrengthByHand()
    {
        BaziChart c;
        c.yearPillar = QStringLiteral("辛卯");
        c.monthPillar = QStringLiteral("丁酉");
        c.dayPillar = QStringLiteral("庚午");
        c.hourPillar = QStringLiteral("丙子");
        c.hourKnown = true;
        const FavourableElement f = ComputeFavourableElement(c);
        QCOMPARE((QList<double>{f.monthSupport, f.monthOppose, f.branchSupport, f.branchOppose,
                                f.stemSupport, f.stemOppose}),
                 (QList<double>{3, 0, 0.2, 2.8, 1, 2}));
        QCOMPARE(f.support, 4.2);
        QCOMPARE(f.oppose, 4.8);
        QVERIFY(!f.strong);
        QVERIFY2(f.reasoning.contains(QStringLiteral("共4.2分")) &&
                     f.reasoning.contains(QStringLiteral("共4.8分，日主偏弱")),
                 qPrintable(f.reasoning));
    }

    // The longitude correction of two cities and the equation of time against the published
    // tables. The city table is the "中国各主要城市平太阳时差对照表" reprinted in many almanacs and
    // 命理 books (北京 116°28′ −14分08秒, 上海 121°26′ +5分44秒); our coordinates come from the
    // gazetteer, so the two may differ by the few hundredths of a degree between the places
    // measured. The equation of time: the 真平太阳时时差 table printed with the worked example
    // "乌鲁木齐 东经87.36°，北京时间2月15日6:00 → 真太阳时3:35:21" (its year is not given; the
    // values repeat within seconds every four years), and Duffett-Smith, "Practical Astronomy
    // with your Calculator": 27 July 1980 at noon (UT), −6分25秒.
    void solarTimeAgainstPublishedTables()
    {
        struct City {
            const char16_t *name;
            double publishedMinutes;
        };
        for (const City &c : {City{u"北京市", -(14 + 8 / 60.0)}, City{u"上海市", 5 + 44 / 60.0}}) {
            const QList<BirthPlace> found = FindBirthPlaces(QString::fromUtf16(c.name));
            QCOMPARE(found.size(), 1);
            const double ours = (found.front().longitude - 120) * 4;
            QVERIFY2(std::fabs(ours - c.publishedMinutes) * 60 < 30,
                     qPrintable(QString::fromUtf16(c.name) + minutesText(ours)));
        }
        struct Equation {
            SolarDateTime beijing;
            double publishedMinutes;
        };
        const Equation table[] = {
            {{{2010, 1, 19}, 12, 0, 0}, -(10 + 28 / 60.0)},
            {{{2010, 2, 1}, 12, 0, 0}, -(13 + 44 / 60.0)},
            {{{2010, 2, 11}, 12, 0, 0}, -(14 + 14 / 60.0)},
            {{{2010, 2, 15}, 12, 0, 0}, -(14 + 5 / 60.0)},
            {{{1980, 7, 27}, 20, 0, 0}, -(6 + 25 / 60.0)},
        };
        for (const Equation &e : table) {
            const double ours = EquationOfTimeMinutes(e.beijing);
            QVERIFY2(std::fabs(ours - e.publishedMinutes) * 60 < 30, qPrintable(minutesText(ours)));
        }
        // The worked example, with the example's own longitude.
        const TrueSolarTime t = ToTrueSolarTime(SolarDateTime{{2010, 2, 15}, 6, 0, 0}, 87.36);
        const int seconds = t.solar.hour * 3600 + t.solar.minute * 60 + t.solar.second;
        QVERIFY2(std::abs(seconds - (3 * 3600 + 35 * 60 + 21)) < 30,
                 qPrintable(QStringLiteral("%1:%2:%3")
                                .arg(t.solar.hour)
                                .arg(t.solar.minute)
                                .arg(t.solar.second)));
        QVERIFY(!t.summerTime);
    }

    // China's summer time of 1986-1991 against the time-zone database of this machine, hour by
    // hour (the hour repeated when the clocks went back is read as summer time, so its second
    // occurrence is left out).
    void summerTimeAgainstZoneDatabase()
    {
        const QTimeZone zone("Asia/Shanghai");
        if (!zone.isValid())
            QSKIP("no time-zone database here");
        QDateTime instant(QDate(1985, 1, 1), QTime(0, 0), Qt::UTC);
        const QDateTime stop(QDate(1993, 1, 1), QTime(0, 0), Qt::UTC);
        int summerHours = 0;
        for (; instant < stop; instant = instant.addSecs(3600)) {
            const bool dst = zone.isDaylightTime(instant);
            const QDateTime local = instant.toTimeZone(zone);
            const SolarDateTime clock{
                {local.date().year(), local.date().month(), local.date().day()},
                local.time().hour(),
                0,
                0};
            const bool repeated = !dst && zone.isDaylightTime(instant.addSecs(-3600));
            if (repeated)
                continue;
            QVERIFY2(IsChinaSummerTime(clock) == dst, qPrintable(local.toString(Qt::ISODate)));
            summerHours += dst;
        }
        QVERIFY(summerHours > 6 * 3000);
        // A clock time in summer time is an hour ahead of Beijing standard time.
        const TrueSolarTime t = ToTrueSolarTime(SolarDateTime{{1988, 7, 1}, 0, 30, 0}, 120);
        QVERIFY(t.summerTime);
        QCOMPARE(t.beijing.date, (SolarDate{1988, 6, 30}));
        QCOMPARE(t.beijing.hour, 23);
    }

    // The chart by the true solar time: the day and hour pillars follow the sun at the birthplace,
    // the year and month the moment in Beijing time; the line says what was done.
    void chartBySolarTime()
    {
        SolarTimeOptions o;
        o.enabled = true;
        o.minute = 30;
        o.place = FindBirthPlaces(QStringLiteral("北京市")).value(0);
        QString error;
        auto chart = ComputeBaziChart("2008", "9", "10", "14", &error, o);
        QVERIFY2(chart, qPrintable(error));
        QVERIFY2(
            QRegularExpression(
                QStringLiteral("^真太阳时 14:\\d\\d（北京时间 14:30，东经116\\.\\d\\d°，北京市；"))
                .match(chart->solarTimeText)
                .hasMatch(),
            qPrintable(chart->solarTimeText));
        QVERIFY(chart->chartText.contains(QStringLiteral("(星期三)\r\n\r\n") +
                                          chart->solarTimeText + QStringLiteral("\r\n\r\n农历")));

        // Urumqi, 15:00 Beijing time: about 12:50 by the sun, the 午 hour, not 申.
        o.minute = 0;
        o.place = FindBirthPlaces(QStringLiteral("乌鲁木齐市")).value(0);
        chart = ComputeBaziChart("2008", "9", "10", "15", &error, o);
        QVERIFY(chart && chart->solarTimeApplied);
        QCOMPARE(chart->pillarsText, QStringLiteral("戊子 辛酉 癸丑 戊午"));
        QCOMPARE(chart->hourBranchText, QStringLiteral("午时"));
        // 23:00 in Urumqi is evening by the sun: the day does not turn.
        const auto clock = ComputeBaziChart("2008", "9", "10", "23");
        chart = ComputeBaziChart("2008", "9", "10", "23", &error, o);
        QVERIFY(clock && chart);
        QCOMPARE(chart->dayPillar, QStringLiteral("癸丑"));
        QVERIFY(clock->dayPillar != chart->dayPillar);
        // 立春 2008 came at 2008-02-04 19:00 Beijing time: a birth at 20:00 in Urumqi is after it,
        // though the sun there says 17:30.
        chart = ComputeBaziChart("2008", "2", "4", "20", &error, o);
        QVERIFY(chart);
        QCOMPARE(chart->yearPillar, QStringLiteral("戊子"));
        QCOMPARE(chart->monthPillar, QStringLiteral("甲寅"));
        QVERIFY(chart->solarTimeText.startsWith(QStringLiteral("真太阳时 17:")));

        // Without a place: the clock's chart, and the line says why.
        o.place.reset();
        chart = ComputeBaziChart("2008", "9", "10", "15", &error, o);
        QVERIFY(chart && !chart->solarTimeApplied);
        QCOMPARE(chart->pillarsText, QStringLiteral("戊子 辛酉 癸丑 庚申"));
        QVERIFY(chart->solarTimeText.contains(QStringLiteral("没有选出生地")));
    }

    // Places by their names, short names and with their prefecture; ambiguous and unknown names.
    void birthPlaces_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("municipality") << "北京" << QStringList{"北京市"};
        QTest::newRow("district short") << "海淀" << QStringList{"北京市海淀区"};
        QTest::newRow("with prefecture") << "石家庄长安区" << QStringList{"河北省石家庄市长安区"};
        QTest::newRow("prefecture before county") << "吉林" << QStringList{"吉林省吉林市"};
        QTest::newRow("ambiguous") << "朝阳区" << QStringList{"北京市朝阳区", "吉林省长春市朝阳区"};
        QTest::newRow("autonomous county")
            << "长阳土家族自治县" << QStringList{"湖北省宜昌市长阳土家族自治县"};
        QTest::newRow("unknown") << "火星" << QStringList{};
    }

    void birthPlaces()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        QStringList names;
        for (const BirthPlace &p : FindBirthPlaces(text)) {
            names.append(p.fullName());
            QVERIFY(p.longitude > 73 && p.longitude < 136 && p.latitude > 3 && p.latitude < 54);
        }
        QCOMPARE(names, found);
    }

    void cliSolarTime()
    {
#ifndef JM_CLI_PATH
        QSKIP("jiaming-cli is not part of this build");
#endif
        Run r = cli({"chart", "2008", "9", "10", "14:30", "--solar-time", "--place", "北京市"});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains(QStringLiteral("\n真太阳时 14:")), qPrintable(r.out));
        r = cli({"chart", "2008", "9", "10", "14", "--solar-time", "--place", "朝阳区"});
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.contains(QStringLiteral("北京市朝阳区")));
        r = cli({"chart", "2008", "9", "10", "14:30"});
        QCOMPARE(r.code, 2);
        r = cli({"chart", "2008", "9", "10", "14", "--solar-time"});
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.contains(QStringLiteral("出生地")));
    }

    // Without the hour three pillars are read and the text says so; the setting overrides the
    // element and keeps what the chart gives; a chart without pillars gives nothing.
    void favourableThreePillarsAndOverride()
    {
        const auto chart = ComputeBaziChart("2008", "9", "10", "未知");
        QVERIFY(chart);
        FavourableElement f = ComputeFavourableElement(*chart);
        QVERIFY(f.threePillars);
        QVERIFY(f.reasoning.startsWith(QStringLiteral("时辰未知")));
        QCOMPARE(f.dayMaster, QStringLiteral("癸水"));
        const QString computed = f.element;
        OverrideFavourableElement(f, QStringLiteral("x"));
        QVERIFY(!f.overridden);
        const QString other =
            computed == QStringLiteral("火") ? QStringLiteral("土") : QStringLiteral("火");
        OverrideFavourableElement(f, other);
        QCOMPARE(f.element, other);
        QCOMPARE(f.computed, computed);
        QVERIFY(f.second.isEmpty() && f.avoid.isEmpty());
        QVERIFY(FavourableText(f).contains(QStringLiteral("在设置中指定")));
        QVERIFY(ComputeFavourableElement(BaziChart()).element.isEmpty());
        QVERIFY(FavourableText(ComputeFavourableElement(BaziChart())).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCalendar)
#include "test_calendar.moc"
