// The blood-type pairing table, the festival list and the forms of the body-sign forecasts.
#include "fortune/folk_forecast.h"
#include "fortune/local_tables.h"

#include <QRegularExpression>
#include <QtTest>

using namespace jm;

class TestFortuneTables : public QObject {
    Q_OBJECT

private slots:
    void bloodPairing_data()
    {
        QTest::addColumn<QString>("man");
        QTest::addColumn<QString>("woman");
        QTest::addColumn<QString>("title");
        const char *rows[][3] = {
            {"O", "O", "同志式爱的组合"},   {"O", "A", "投手与接手"},
            {"O", "B", "积极进取富有实力"}, {"O", "AB", "最佳事业型组合"},
            {"A", "O", "投手与接手"},       {"A", "A", "孕育着危机的同行者爱的组合"},
            {"A", "B", "一不如意便会冲突"}, {"A", "AB", "由相爱、尊敬定局"},
            {"B", "O", "积极进取富有实力"}, {"B", "A", "一不如意便会冲突"},
            {"B", "B", "有共同语言的朋友"}, {"B", "AB", "知识集中度较高的关系"},
            {"AB", "O", "最佳事业型组合"},  {"AB", "A", "由相爱、尊敬定局"},
            {"AB", "B", "知识集中度较高的关系"}, {"AB", "AB", "经不起外部攻击"},
        };
        for (const auto &r : rows)
            QTest::newRow(qPrintable(QStringLiteral("%1-%2").arg(r[0], r[1])))
                << QString::fromUtf8(r[0]) << QString::fromUtf8(r[1]) << QString::fromUtf8(r[2]);
    }
    // Each pair shows its key line, an empty line, its title line and its own description, which
    // stops before the end mark and never runs into the next entry.
    void bloodPairing()
    {
        QFETCH(QString, man);
        QFETCH(QString, woman);
        QFETCH(QString, title);
        const QString key = QStringLiteral("「男生」血型为「%1」,「女生」血型为「%2」").arg(man, woman);
        const QString shown = bloodTypePairing(man, woman);
        const QString head = key + QStringLiteral("\r\n\r\n「血型配对」结果：") + title + QStringLiteral(" \r\n");
        QVERIFY2(shown.startsWith(head), qPrintable(shown.left(80)));
        const QString description = shown.mid(head.size());
        QVERIFY(!description.contains(QLatin1Char('#')));
        QVERIFY(!description.contains(QStringLiteral("「男生」")));
        const qsizetype chars = QString(description).remove(QRegularExpression(QStringLiteral("\\s"))).size();
        QVERIFY2(chars >= 500 && chars <= 900, qPrintable(QString::number(chars)));
        // The mirrored pair has the same title but a text of its own.
        if (man != woman)
            QVERIFY(bloodTypePairing(woman, man).mid(head.size()) != description);
    }

    void bloodPairingEdges()
    {
        // The first entry opens with the traditional sentence; "A" never finds the entry of "AB".
        QVERIFY(bloodTypePairing(QStringLiteral("O"), QStringLiteral("O"))
                    .contains(QStringLiteral("结果：同志式爱的组合 \r\n生活方式一致，思想上有共鸣，共同的目标和命运，或者面临共同的敌人，会使他们建立起深厚的同志式的友情。")));
        QVERIFY(bloodTypePairing(QStringLiteral("A"), QStringLiteral("A")).contains(QStringLiteral("孕育着危机")));
        // The last entry ends at its mark like the others.
        QVERIFY(bloodTypePairing(QStringLiteral("AB"), QStringLiteral("AB"))
                    .endsWith(QStringLiteral("现实中的感情远比血型复杂。\r\n")));
        QCOMPARE(bloodTypePairing(QStringLiteral("C"), QStringLiteral("O")),
                 QStringLiteral("「男生」血型为「C」,「女生」血型为「O」\r\n"));
    }

    // 44 lines; a line of one space closes each month; every festival is name[date], the date a
    // two-digit month/day, a range of them, a lunar date or a weekday rule.
    void festivalList()
    {
        const QStringList lines = FestivalList().split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 44);
        QStringList festivalLines;
        QList<int> separatorsAfter;
        for (const QString &line : lines) {
            if (line == QStringLiteral(" "))
                separatorsAfter << festivalLines.size();
            else
                festivalLines << line;
        }
        QCOMPARE(separatorsAfter, (QList<int>{1, 3, 6, 8, 13, 16, 18, 19, 23, 28, 30, 32}));
        static const QRegularExpression item(QStringLiteral(
            "^[^\\[\\]]+\\[(\\d\\d/\\d\\d(～\\d\\d/\\d\\d)?|农历[^\\]]+|[一二三四五六七八九十]+月第[一二三四]个星期[一二三四五六日])\\]$"));
        QHash<QString, QString> dates;
        for (const QString &line : festivalLines) {
            const QStringList items = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QVERIFY2(!items.isEmpty() && items.size() <= 3, qPrintable(line));
            for (const QString &f : items) {
                QVERIFY2(item.match(f).hasMatch(), qPrintable(f));
                const QString name = f.left(f.indexOf(QLatin1Char('[')));
                QVERIFY2(!dates.contains(name), qPrintable(name)); // each festival once
                dates.insert(name, f.mid(name.size() + 1).chopped(1));
            }
        }
        QCOMPARE(dates.value(QStringLiteral("端午节")), QStringLiteral("农历五月初五"));
        QCOMPARE(dates.value(QStringLiteral("冬至")), QStringLiteral("12/21～12/23"));
        QCOMPARE(dates.value(QStringLiteral("感恩节")), QStringLiteral("十一月第四个星期四"));
        QVERIFY(!dates.contains(QStringLiteral("劳动节")));
        const QString page = festivalPageHtml();
        QVERIFY(!page.contains(QLatin1Char('\r')) && !page.contains(QLatin1Char('\n')));
        QCOMPARE(page.count(QStringLiteral("<br>")), 43);
    }

    void forecastForms_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("side");
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("item"); // the time box's item that sends this period
        QTest::newRow("left ear at 丑时") << "耳鸣" << "左" << 1 << "/yuce/emyc.asp" << "act=ok&fx=%D7%F3&stime=1" << "01-03[丑时]";
        QTest::newRow("right eye at 亥时") << "眼跳" << "右" << 11 << "/yuce/ytyc.asp" << "act=ok&fx=%D3%D2&stime=11" << "21-23[亥时]";
        QTest::newRow("heart at 辰时") << "心惊" << "" << 4 << "/yuce/xjyc.asp" << "act=ok&stime=4" << "07-09[辰时]";
        QTest::newRow("face at 午时") << "面热" << "" << 6 << "/yuce/myyc.asp" << "act=ok&stime=6" << "11-13[午时]";
    }
    void forecastForms()
    {
        QFETCH(QString, kind);
        QFETCH(QString, side);
        QFETCH(int, period);
        QFETCH(QString, path);
        QFETCH(QString, body);
        QFETCH(QString, item);
        const ForecastForm *form = forecastForm(kind);
        QVERIFY(form);
        QCOMPARE(form->path, path);
        QCOMPARE(forecastBody(*form, side, period), body);
        QCOMPARE(forecastPeriods().size(), 11);
        QCOMPARE(forecastPeriods().value(period - 1), item);
    }

    void forecastCut()
    {
        QCOMPARE(forecastResult(QStringLiteral("<p>预测结果如下：</p><div><font color=blue>主口舌\r\n解说</font></div>")),
                 QStringLiteral("主口舌\r\n解说"));
        // A reply without the markers gives nothing to show rather than the page's markup.
        QCOMPARE(forecastResult(QStringLiteral("<html>服务暂停</html>")), QString());
    }

    void luckyCodePaths()
    {
        QCOMPARE(birthdayCodePath(QStringLiteral("9"), QStringLiteral("10")), QStringLiteral("/Y20120128/srmm/9-10.htm"));
        QCOMPARE(starSignCodePath(QStringLiteral("处女座")), QStringLiteral("/Y20120128/xzmm/处女座.htm"));
        QCOMPARE(zodiacCodePath(QStringLiteral("鼠")), QStringLiteral("/Y20120128/sxmm/鼠.htm"));
    }
};

QTEST_GUILESS_MAIN(TestFortuneTables)
#include "test_fortune_tables.moc"
