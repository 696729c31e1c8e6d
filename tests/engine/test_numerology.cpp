#include "core/gbk.h"
#include "core/paths.h"
#include "core/resources.h"
#include "core/settings.h"
#include "engine/builtin_tables.h"
#include "engine/dictionary.h"
#include "engine/numerology.h"
#include "engine/report.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace jm;

namespace {

// Kangxi strokes as naming books give them, for the characters the cases below use.
const QHash<QString, int> &fixedStrokes()
{
    static const QHash<QString, int> m = {
        {"刘", 15}, {"江", 7},  {"海", 11}, {"司", 5},  {"马", 10}, {"光", 6},  {"李", 7},
        {"懿", 22}, {"茂", 11}, {"欧", 15}, {"阳", 17}, {"明", 8},  {"嘉", 14}, {"利", 7},
        {"子", 3},  {"涵", 12}, {"张", 11}, {"龘", 48}, {"齉", 36},
    };
    return m;
}

int strokesOf(QStringView ch)
{
    return fixedStrokes().value(ch.toString(), 0);
}

CharFacts fixedFacts()
{
    CharFacts f;
    f.kangxiStrokes = strokesOf;
    f.traditional = [](QStringView ch) {
        static const QHash<QString, QString> m = {
            {"刘", "劉"}, {"欧", "歐"}, {"阳", "陽"}, {"马", "馬"}, {"张", "張"}};
        return m.value(ch.toString(), ch.toString());
    };
    f.pinyin = [](QStringView ch) {
        static const QHash<QString, QString> m = {{"刘", "liú"}, {"江", "jiāng"}, {"海", "hǎi"},
                                                  {"欧", "ōu"},  {"阳", "yáng"},  {"明", "míng"}};
        return m.value(ch.toString(), QStringLiteral("?"));
    };
    f.element = [](QStringView ch) {
        static const QHash<QString, QString> m = {{"刘", "金"}, {"江", "水"}, {"海", "水"},
                                                  {"欧", "土"}, {"阳", "土"}, {"明", "火"}};
        return m.value(ch.toString(), QStringLiteral("未"));
    };
    return f;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The luck of 1 … 81 that the score is defined on.
QString expectedLuck(int n)
{
    static const QSet<int> excellent = {1,  3,  5,  11, 13, 15, 16, 18, 21, 23, 24, 25, 31, 32, 33,
                                        35, 37, 39, 41, 45, 47, 48, 52, 57, 61, 63, 65, 67, 81};
    static const QSet<int> good = {7, 8};
    static const QSet<int> mixed = {6, 17, 26, 27, 29, 30, 38, 49, 51, 55, 58, 71, 72, 75, 77};
    static const QSet<int> dire = {2, 34};
    if (excellent.contains(n))
        return QStringLiteral("大吉");
    if (good.contains(n))
        return QStringLiteral("吉");
    if (mixed.contains(n))
        return QStringLiteral("半吉");
    if (dire.contains(n))
        return QStringLiteral("大凶");
    return QStringLiteral("凶");
}

} // namespace

class TestNumerology : public QObject {
    Q_OBJECT

    QTemporaryDir home_;

private slots:
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        qputenv("NORVEX_HOME", home_.path().toUtf8());
        resetPathsForTesting();
        initPaths();
        QVERIFY(WorkDir().startsWith(home_.path()));
    }

    // ---- five grids and three talents ----

    void fiveGrids_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("grids"); // 天格,人格,地格,总格,外格
        QTest::addColumn<QString>("sanCai");
        QTest::newRow("刘江海") << "刘"
                                << "江海"
                                << "16,22,18,33,12"
                                << "土木金";
        QTest::newRow("司马光") << "司马"
                                << "光"
                                << "15,16,7,21,6"
                                << "土土金";
        QTest::newRow("李海") << "李"
                              << "海"
                              << "8,18,12,18,2"
                              << "金金木";
        QTest::newRow("司马懿") << "司马"
                                << "懿"
                                << "15,32,23,37,6"
                                << "土木火";
        QTest::newRow("李茂: one and one give 外格 2") << "李"
                                                       << "茂"
                                                       << "8,18,12,18,2"
                                                       << "金金木";
        QTest::newRow("two and two: 外格 = 总格 - 人格") << "欧阳"
                                                         << "江海"
                                                         << "32,24,18,50,26"
                                                         << "木火金";
        QTest::newRow("three-character given name") << "李"
                                                    << "江海明"
                                                    << "8,14,26,33,20"
                                                    << "金火土";
        QTest::newRow("two and three") << "欧阳"
                                       << "江海明"
                                       << "32,24,26,58,34"
                                       << "木火土";
        QTest::newRow("grids above 81 are kept") << "龘龘"
                                                 << "龘龘"
                                                 << "96,96,96,192,96"
                                                 << "土土土";
        QTest::newRow("three-character surname contributes nothing") << "刘江海"
                                                                     << "明"
                                                                     << "0,8,9,8,1"
                                                                     << "水金水";
        QTest::newRow("four-character given name contributes nothing") << "刘"
                                                                       << "江海明明"
                                                                       << "16,15,0,15,1"
                                                                       << "土土水";
    }
    void fiveGrids()
    {
        QFETCH(QString, surname);
        QFETCH(QString, given);
        QFETCH(QString, grids);
        QFETCH(QString, sanCai);
        const FiveGrids g = ComputeFiveGrids(surname, given, strokesOf);
        QCOMPARE(g.text(), grids);
        QCOMPARE(SanCaiOf(g).text(), sanCai);
    }

    void numberElement()
    {
        const QString byDigit = QStringLiteral("水木木火火土土金金水");
        for (int n = 0; n <= 200; ++n)
            QCOMPARE(NumberElement(n), QString(byDigit.at(n % 10)));
        QCOMPARE(NumberElement(9), QStringLiteral("水"));
        QCOMPARE(NumberElement(20), QStringLiteral("水"));
        QCOMPARE(SanCaiOf({16, 22, 18, 33, 12}).index(), 2 * 25 + 0 * 5 + 3);
    }

    // ---- lucks and deductions ----

    void gridLuckMatchesTheLuckList()
    {
        for (int n = 1; n <= 81; ++n)
            QCOMPARE(GridLuck(n), expectedLuck(n));
        for (int n : {-1, 0, 82, 120, 1000}) {
            QVERIFY2(GridLuck(n).isEmpty(), qPrintable(QString::number(n)));
            for (GridKind k :
                 {GridKind::Tian, GridKind::Ren, GridKind::Di, GridKind::Zong, GridKind::Wai})
                QCOMPARE(GridDeduction(n, k), 0.0);
        }
    }

    void gridDeduction_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QList<double>>("deductions"); // 天格, 人格, 地格, 总格, 外格
        QTest::newRow("大吉 16") << 16 << QList<double>{0, 0, 0, 0, 0};
        QTest::newRow("吉 7") << 7 << QList<double>{0, 0, 0, 0, 0};
        QTest::newRow("半吉 6") << 6 << QList<double>{0, 5, 1, 5, 1};
        QTest::newRow("凶 22") << 22 << QList<double>{1, 15, 10, 15, 2};
        QTest::newRow("大凶 34") << 34 << QList<double>{1, 15, 10, 15, 2};
    }
    void gridDeduction()
    {
        QFETCH(int, n);
        QFETCH(QList<double>, deductions);
        const GridKind kinds[5] = {GridKind::Tian, GridKind::Ren, GridKind::Di, GridKind::Zong,
                                   GridKind::Wai};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(GridDeduction(n, kinds[i]), deductions.at(i));
    }

    void sanCaiAndSocialLucks()
    {
        const SanCaiLuck a = SanCaiLucks(QStringLiteral("金金火"));
        QCOMPARE(luckText(a.sanCai) + luckText(a.base) + luckText(a.success),
                 QStringLiteral("凶凶凶"));
        const SanCaiLuck b = SanCaiLucks(QStringLiteral("土木木"));
        QCOMPARE(luckText(b.sanCai) + luckText(b.base) + luckText(b.success),
                 QStringLiteral("平吉凶"));
        const SanCaiLuck c = SanCaiLucks(QStringLiteral("土火木"));
        QCOMPARE(luckText(c.sanCai) + luckText(c.base) + luckText(c.success),
                 QStringLiteral("吉吉吉"));
        QCOMPARE(SanCaiLucks(QStringLiteral("土木")).sanCai, Luck::None);
        QCOMPARE(SanCaiLucks(QStringLiteral("甲乙丙")).sanCai, Luck::None);
        QCOMPARE(SocialLuck(3, 8), QStringLiteral("平"));
        QCOMPARE(SocialLuck(22, 12), QStringLiteral("平"));
        QCOMPARE(SocialLuck(22, 12), SocialLuck(2, 2));

        // Every triple and every pair of digits has its lucks; the texts agree with the luck table.
        int sanCaiCounts[3] = {};
        for (int i = 0; i < 125; ++i) {
            const SanCai sc{Element(i / 25), Element(i / 5 % 5), Element(i % 5)};
            const SanCaiLuck l = SanCaiLucks(sc.text());
            QVERIFY2(l.sanCai != Luck::None && l.base != Luck::None && l.success != Luck::None,
                     qPrintable(sc.text()));
            sanCaiCounts[l.sanCai == Luck::Good ? 0 : l.sanCai == Luck::Fair ? 1 : 2]++;
            const SanCaiTexts t = SanCaiText(sc.text());
            QCOMPARE(t.luck, luckText(l.sanCai));
            QCOMPARE(t.baseLuck, luckText(l.base));
            QCOMPARE(t.successLuck, luckText(l.success));
            QVERIFY(t.details.startsWith(QStringLiteral("1、总论:")));
            QVERIFY(t.details.contains(QStringLiteral("12、老运:")));
        }
        QCOMPARE(sanCaiCounts[0], 26);
        QCOMPARE(sanCaiCounts[1], 13);
        QCOMPARE(sanCaiCounts[2], 86);

        int socialCounts[3] = {};
        for (int r = 0; r < 10; ++r) {
            for (int w = 0; w < 10; ++w) {
                const QString luck = SocialLuck(r, w);
                QVERIFY2(!luck.isEmpty(), qPrintable(QStringLiteral("%1-%2").arg(r).arg(w)));
                QCOMPARE(SocialRelation(r, w).luck, luck);
                socialCounts[luck == "吉" ? 0 : luck == "平" ? 1 : 2]++;
            }
        }
        QCOMPARE(socialCounts[0], 42);
        QCOMPARE(socialCounts[1], 30);
        QCOMPARE(socialCounts[2], 28);
    }

    void numberRecords()
    {
        for (int n = 1; n <= 81; ++n) {
            const NumberRecordData r = NumberRecord(n);
            QVERIFY(r.found);
            QCOMPARE(r.luck, expectedLuck(n));
            QVERIFY(r.summary.startsWith(QStringLiteral("（")));
            QVERIFY(!r.category.isEmpty() && !r.detail.isEmpty());
        }
        QCOMPARE(NumberRecord(1).summary,
                 QStringLiteral("（太极之数）太极之数，万物开泰，生发无穷，利禄亨通。"));
        QVERIFY(NumberRecord(41).detail.contains(QStringLiteral("此数为最大好运数。")));
        QVERIFY(!NumberRecord(0).found);
        QVERIFY(!NumberRecord(82).found);
        QVERIFY(TraitText(21).startsWith(QStringLiteral("性情多好静，富于理智。")));
        for (int d = 0; d < 10; ++d)
            QVERIFY(!TraitText(d).isEmpty() && !TraitText(d).contains(QLatin1Char('\n')));
    }

    // ---- the score ----

    void scoreLiuJiangHai()
    {
        const NameScore s = ScoreName(QStringLiteral("刘"), QStringLiteral("江海"), strokesOf);
        QCOMPARE(s.gridsText(), QStringLiteral("16,22,18,33,12"));
        const QList<double> d = {s.dTian,   s.dRen,  s.dDi,      s.dZong,  s.dWai,
                                 s.dSanCai, s.dBase, s.dSuccess, s.dSocial};
        QCOMPARE(d, (QList<double>{0, 15, 0, 0, 2, 5, 2, 2, 0.5}));
        QCOMPARE(s.total, 73.5);
        QCOMPARE(s.sanCai.text(), QStringLiteral("土木金"));
        QCOMPARE(s.lucksText(), QStringLiteral("凶,凶,凶,平"));
        QCOMPARE(ScoreVerdict(s.total), QStringLiteral("你的名字可能不太理想，要想赢得成功，必须比别人付出更多的"
                                                       "艰辛和汗水。如果有条件，改个名字也未尝不可。"));
        QCOMPARE(scoreText(s.total), QStringLiteral("73.5"));
    }

    void scoreOfAGoodNameIs100()
    {
        // Search names of a one-character surname and a two-character given name for grids all
        // 吉 or 大吉, the triple 土火木 and a 吉 social reading: such names score 100.
        int found = 0;
        for (int s1 = 1; s1 <= 30; ++s1)
            for (int g1 = 1; g1 <= 30; ++g1)
                for (int g2 = 1; g2 <= 30; ++g2) {
                    const int s[1] = {s1}, g[2] = {g1, g2};
                    const FiveGrids grids = GridsFromStrokes(s, 1, g, 2);
                    bool allGood = true;
                    for (int n : {grids.tian, grids.ren, grids.di, grids.zong, grids.wai})
                        allGood = allGood &&
                                  (gridLuckOf(n) == Luck::Excellent || gridLuckOf(n) == Luck::Good);
                    if (!allGood || SanCaiOf(grids).text() != QStringLiteral("土火木") ||
                        socialLuckOf(grids.ren, grids.wai) != Luck::Good)
                        continue;
                    ++found;
                    QCOMPARE(ScoreGrids(grids).total, 100.0);
                }
        QVERIFY(found > 0);
    }

    void scoreRangeAndFloor()
    {
        // Every combination of 天格, 人格 and 地格 with a poor 总格 and 外格 of each last digit:
        // the totals lie in 47 … 100 in steps of 0.5, and 47 (every deduction at its maximum)
        // occurs.
        double lowest = 100, highest = 0;
        const int poorByDigit[10] = {10, 2, 12, 43, 4, 14, 36, 46, 28, 9};
        for (int t = 1; t <= 81; ++t)
            for (int r = 1; r <= 81; ++r)
                for (int d = 1; d <= 81; ++d)
                    for (int w : poorByDigit) {
                        const double total = ScoreGrids({t, r, d, 22, w}).total;
                        lowest = std::min(lowest, total);
                        highest = std::max(highest, total);
                        if (total * 2 != std::floor(total * 2))
                            QFAIL(qPrintable(
                                QStringLiteral("%1,%2,%3: %4").arg(t).arg(r).arg(d).arg(total)));
                    }
        QCOMPARE(lowest, 47.0);
        QVERIFY(highest <= 100.0 - 15 - 2); // 总格 22 and a poor 外格 always deduct
    }

    void verdictBands_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("band");
        const QString b50 =
            "你的名字可能不是很好。强烈建议你换个名字试试，也许人生会因此而改变的。";
        const QString b60 =
            "你的名字可能不太好，如果可能的话，不妨尝试改变一下，也许会有事半功倍之效。";
        const QString b70 = "你的名字可能不太理想，要想赢得成功，必须比别人付出更多的艰辛和汗水。如"
                            "果有条件，改个名字也未尝不可。";
        const QString b80 =
            "你的名字取得不错，如果与命理搭配得当，相信它会助你一生顺利的，祝你好运！";
        const QString b90 =
            "你的名字取得非常棒，成功与惊喜将会伴随你的一生。但千万注意不要失去上进心。";
        QTest::newRow("47") << 47.0 << b50;
        QTest::newRow("59.5") << 59.5 << b50;
        QTest::newRow("60") << 60.0 << b60;
        QTest::newRow("just under 60 within tolerance") << 60.0 - 5e-8 << b60;
        QTest::newRow("under 60 beyond tolerance") << 60.0 - 1e-6 << b50;
        QTest::newRow("69.5") << 69.5 << b60;
        QTest::newRow("70") << 70.0 << b70;
        QTest::newRow("79.5") << 79.5 << b70;
        QTest::newRow("80") << 80.0 << b80;
        QTest::newRow("89.5") << 89.5 << b80;
        QTest::newRow("90") << 90.0 << b90;
        QTest::newRow("100") << 100.0 << b90;
    }
    void verdictBands()
    {
        QFETCH(double, total);
        QFETCH(QString, band);
        QCOMPARE(ScoreVerdict(total), band);
    }

    void scoreTexts()
    {
        QCOMPARE(scoreText(73.5), QStringLiteral("73.5"));
        QCOMPARE(scoreText(100), QStringLiteral("100"));
        QCOMPARE(scoreText(47), QStringLiteral("47"));
        QCOMPARE(scoreText(89.5), QStringLiteral("89.5"));
    }

    void scoreWithTheDictionary()
    {
        // The worked examples, with strokes from the character dictionary through the Kangxi cache.
        QCOMPARE(ComputeFiveGrids(QStringLiteral("刘"), QStringLiteral("江海")).text(),
                 QStringLiteral("16,22,18,33,12"));
        QCOMPARE(ComputeFiveGrids(QStringLiteral("司马"), QStringLiteral("光")).tian, 15);
        QCOMPARE(ComputeFiveGrids(QStringLiteral("李"), QStringLiteral("海")).tian, 8);
        QCOMPARE(ComputeFiveGrids(QStringLiteral("司马"), QStringLiteral("懿")).text(),
                 QStringLiteral("15,32,23,37,6"));
        QCOMPARE(ComputeFiveGrids(QStringLiteral("李"), QStringLiteral("茂")).wai, 2);
        const NameScore s = ScoreName(QStringLiteral("刘"), QStringLiteral("江海"));
        QCOMPARE(s.total, 73.5);
        QCOMPARE(s.lucksText(), QStringLiteral("凶,凶,凶,平"));
        QVERIFY(KangxiCacheText().contains(QStringLiteral("[刘]15/")));
        QVERIFY(KangxiCacheText().contains(QStringLiteral("[海]11/")));
        // Input the tables do not know scores without failing.
        QCOMPARE(ScoreName(QString(), QString()).grids, FiveGrids{});
        QCOMPARE(ScoreName(QStringLiteral("a"), QStringLiteral("1")).grids.wai, 2);
    }

    void reportWithTheDictionary()
    {
        const ReportPages p = ComposeNameReport(QStringLiteral("欧阳"), QStringLiteral("明"));
        QCOMPARE(p.score.gridsText(), QStringLiteral("32,25,9,40,16"));
        QVERIFY(p.html.contains(QStringLiteral(
            "<td class=\"ch\">欧</td><td class=\"tr\">歐</td><td>ōu</td><td>15</td>")));
        QVERIFY(
            p.html.contains(QStringLiteral("<td class=\"ch\">阳</td><td class=\"tr\">陽</td>")));
        // Nothing the report writes names an address no reader could open.
        QVERIFY(p.text.contains(QStringLiteral("来源：嘉名起名软件\n")));
        for (const QString &page : {p.html, p.text, p.share})
            QVERIFY(!page.contains(QLatin1String(".example")));

        // The surname reads as a surname, the given name lists its common reading first.
        const ReportPages zeng = ComposeNameReport(QStringLiteral("曾"), QStringLiteral("思雅"));
        QVERIFY(zeng.html.contains(QStringLiteral("<td class=\"ch\">曾</td><td class=\"tr\">曾</td><td>zēng</td>")));
        QVERIFY(zeng.html.contains(QStringLiteral("<td class=\"ch\">思</td><td class=\"tr\">思</td><td>sī,sāi</td>")));
        QVERIFY(zeng.share.contains(QStringLiteral("曾思雅 zēng sī,sāi yǎ,")));
        const ReportPages yuchi = ComposeNameReport(QStringLiteral("尉迟"), QStringLiteral("恭"));
        QVERIFY(yuchi.html.contains(QStringLiteral("<td>yù</td>")));
        QVERIFY(yuchi.html.contains(QStringLiteral("<td>chí</td>")));

        // A character without a stroke count is refused: no report computed with 0 strokes.
        const QString outside = QStringLiteral("\u3400"); // not in GBK
        for (const auto &[surname, given] : {std::pair(QStringLiteral("王"), outside),
                                             std::pair(outside, QStringLiteral("明")),
                                             std::pair(QStringLiteral("王"), QStringLiteral("明") + outside)}) {
            const ReportPages refused = ComposeNameReport(surname, given);
            QVERIFY(refused.isEmpty());
            QCOMPARE(refused.unknownCharacter, outside);
            QCOMPARE(UnknownStrokeCharacter(surname, given), outside);
        }
        QCOMPARE(UnknownStrokeCharacter(QStringLiteral("王"), QStringLiteral("玥")), QString());
        QVERIFY(!ComposeNameReport(QStringLiteral("王"), QStringLiteral("玥")).isEmpty());
    }

    // ---- the report ----

    void cleanReportName_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("clean");
        QTest::newRow("digit removed") << "子涵1"
                                       << "子涵";
        QTest::newRow("spaces") << " 欧 阳 "
                                << "欧阳";
        QTest::newRow("three characters cut to two") << "江海明"
                                                     << "江海";
        QTest::newRow("letters of either case and signs") << "Ab张-+=[明]{}"
                                                          << "张明";
        QTest::newRow("tags lose their brackets") << "<b>张</b>"
                                                  << "张";
        QTest::newRow("nothing left") << "123 abc ?!"
                                      << "";
        QTest::newRow("kept signs count one byte each") << "&\"明海"
                                                        << "&\"明";
        QTest::newRow("full-width space") << "欧　阳"
                                          << "欧阳";
    }
    void cleanReportName()
    {
        QFETCH(QString, raw);
        QFETCH(QString, clean);
        QCOMPARE(CleanReportName(raw), clean);
    }

    void templatesAreGbkAndCarryEveryPlaceholder()
    {
        const QString html = readResourceText(QStringLiteral(":/report/name_report.htm"));
        const QString text = readResourceText(QStringLiteral(":/report/name_report.txt"));
        const QString share = readResourceText(QStringLiteral(":/report/name_share.htm"));
        for (const QString *t : {&html, &text, &share}) {
            QVERIFY(!t->isEmpty());
            QCOMPARE(fromGbk(toGbk(*t)), *t);
        }
        QVERIFY(html.contains(QStringLiteral("charset=gb2312")));
        QVERIFY(html.contains(QStringLiteral("<title>名字评分</title>")));
        QVERIFY(html.contains(QStringLiteral("<!--{/bmf}-->")));
        QCOMPARE(html.count(QStringLiteral("class=\"sy\"")), 2);
        QVERIFY(text.startsWith(
            QStringLiteral("『{/name1}{/name1B}{/name2}{/name3}』姓名五格评分：{/评分} 分\n")));
        QVERIFY(share.contains(QStringLiteral("<title>{/姓名}_名字评分</title>")));
        for (const char *grid : {"天格", "人格", "地格", "总格", "外格"})
            QVERIFY2(html.count(QStringLiteral("{/%1}").arg(QString::fromUtf8(grid))) >= 3, grid);

        QStringList names = {"评分",       "好不好",   "三才评价1",    "三才凶吉",
                             "三才评价2",  "基础运",   "基础运凶吉",   "成功运",
                             "成功运凶吉", "人际关系", "人际关系凶吉", "性格"};
        for (const char *c : {"name", "fanti", "py", "bihua", "wuxing"})
            for (const char *s : {"1", "1B", "2", "3"})
                names << QString::fromUtf8(c) + QString::fromUtf8(s);
        for (const char *grid : {"天格", "人格", "地格", "总格", "外格"}) {
            const QString g = QString::fromUtf8(grid);
            names << g << g + "w" << g + "评价1" << g + "凶吉" << g + "评价2";
            if (g != "天格")
                names << g + "暗示";
        }
        for (const QString &n : names) {
            QVERIFY2(html.contains("{/" + n + "}"), qPrintable(n));
            QVERIFY2(text.contains("{/" + n + "}"), qPrintable(n));
        }
        for (const char *n : {"姓名", "拼音", "得分", "软件名", "五行", "天格", "地格", "人格",
                              "外格", "总格", "三才", "网址"})
            QVERIFY2(share.contains(QStringLiteral("{/%1}").arg(QString::fromUtf8(n))), n);
    }

    void reportOfLiuJiangHai()
    {
        const ReportPages p =
            ComposeNameReport(QStringLiteral("刘"), QStringLiteral("江海"), fixedFacts());
        QVERIFY(!p.isEmpty());
        QCOMPARE(p.html, p.print);
        for (const QString *t : {&p.html, &p.text, &p.share})
            QVERIFY2(!t->contains(QLatin1String("{/")), qPrintable(t->mid(t->indexOf("{/"), 40)));
        QVERIFY(!p.html.contains(QLatin1String("bmf")));

        // Values in the page: characters, grids, record fields with the luck in red, the score.
        QVERIFY(p.html.contains(QStringLiteral("『刘江海』")));
        QVERIFY(p.html.contains(
            QStringLiteral("<td class=\"tr\">劉</td><td>liú</td><td>15</td><td>金</td>")));
        QVERIFY(p.html.contains(
            QStringLiteral("<tr data-c=\"\">"))); // the absent second surname character
        QCOMPARE(p.html.count(QStringLiteral("<b>22</b>")), 1);
        QVERIFY(p.html.contains(NumberRecord(22).summary +
                                QStringLiteral("　　（<font color=red>凶</font>）")));
        QVERIFY(p.html.contains(NumberRecord(33).detail));
        QVERIFY(p.html.contains(NumberRecord(12).category));
        QVERIFY(p.html.contains(QStringLiteral("您的姓名三才配置为：<b>土木金</b>。")));
        QVERIFY(p.html.contains(SanCaiText(QStringLiteral("土木金")).details));
        QVERIFY(p.html.contains(SocialRelation(2, 2).text));
        QVERIFY(p.html.contains(TraitText(2)));
        QVERIFY(p.html.contains(QStringLiteral("<span class=\"score\">73.5</span>")));
        QVERIFY(p.html.contains(QStringLiteral("你的名字可能不太理想，要想赢得成功")));

        // The text version: rules, no tags, the source note filled in.
        const QStringList lines = p.text.split(QLatin1Char('\n'));
        QCOMPARE(lines.at(0), QStringLiteral("『刘江海』姓名五格评分：73.5 分"));
        QVERIFY(lines.at(1).startsWith(QStringLiteral("┈┈┈┈")));
        QVERIFY(!p.text.contains(QLatin1String("<br"), Qt::CaseInsensitive));
        QVERIFY(!p.text.contains(QLatin1String("<font")));
        QVERIFY(!p.text.contains(QLatin1String("&nbsp;")));
        QVERIFY(p.text.contains(NumberRecord(22).summary + QStringLiteral("　　（凶）")));
        QVERIFY(p.text.contains(QStringLiteral("来源：嘉名起名软件\n")));

        // The share page.
        QVERIFY(p.share.contains(QStringLiteral("<title>刘江海_名字评分</title>")));
        QVERIFY(p.share.contains(QStringLiteral("刘江海 liú jiāng hǎi\n五行属性：金水水\n"
                                                "天格：16 地格：18 人格：22 外格：12 总格：33\n"
                                                "三才：土木金\n姓名得分：73.5</textarea>")));
        QVERIFY(p.share.contains(QStringLiteral(
            "data-text=\"刘江海 liú jiāng hǎi 姓名得分：73.5 来源：嘉名起名软件\"")));
    }

    void reportOfOuYangMing()
    {
        const ReportPages p =
            ComposeNameReport(QStringLiteral("欧阳"), QStringLiteral("明"), fixedFacts());
        QCOMPARE(p.surname, QStringLiteral("欧阳"));
        QCOMPARE(p.given, QStringLiteral("明"));
        QCOMPARE(p.score.gridsText(), QStringLiteral("32,25,9,40,16"));
        QVERIFY(p.html.contains(QStringLiteral("『欧阳明』")));
        QVERIFY(p.html.contains(
            QStringLiteral("<tr data-c=\"阳\"><td class=\"ch\">阳</td><td class=\"tr\">陽</td>")));
        QVERIFY(
            p.html.contains(QStringLiteral("<tr data-c=\"\">"))); // no second given-name character
        QVERIFY(p.text.startsWith(QStringLiteral("『欧阳明』姓名五格评分：") +
                                  scoreText(p.score.total) + " 分\n"));
        QVERIFY(p.share.contains(QStringLiteral("欧阳明 ōu yáng míng\n五行属性：土土火\n")));

        const ReportTabCaptions tabs = ReportTabsFor(QStringLiteral("欧阳"), QStringLiteral("明"));
        QCOMPARE(QStringList({tabs.surname1, tabs.surname2, tabs.given1, tabs.given2}),
                 QStringList({"欧", "阳", "明", "-"}));
        const ReportTabCaptions one = ReportTabsFor(QStringLiteral("刘"), QStringLiteral("江海明"));
        QCOMPARE(QStringList({one.surname1, one.surname2, one.given1, one.given2}),
                 QStringList({"刘", "-", "江", "海"}));
    }

    void reportNamesAreCleaned()
    {
        const ReportPages digits =
            ComposeNameReport(QStringLiteral("张"), QStringLiteral("子涵1"), fixedFacts());
        QCOMPARE(digits.given, QStringLiteral("子涵"));
        QVERIFY(digits.html.contains(QStringLiteral("『张子涵』")));
        QCOMPARE(digits.score.gridsText(), QStringLiteral("12,14,15,26,13"));

        const ReportPages three =
            ComposeNameReport(QStringLiteral("刘"), QStringLiteral("江海明"), fixedFacts());
        QCOMPARE(three.given, QStringLiteral("江海"));
        QVERIFY(three.html.contains(QStringLiteral("『刘江海』")));
        QCOMPARE(three.score.gridsText(), QStringLiteral("16,22,18,33,12"));
    }

    void reportEscapesUserText()
    {
        // A dictionary that gave the signs a stroke count would let them into the page.
        CharFacts facts = fixedFacts();
        facts.kangxiStrokes = [](QStringView ch) { return strokesOf(ch) ? strokesOf(ch) : 1; };
        const ReportPages p = ComposeNameReport(QStringLiteral("张"), QStringLiteral("&\""), facts);
        QCOMPARE(p.given, QStringLiteral("&\""));
        QVERIFY(p.html.contains(QStringLiteral("『张&amp;&quot;』")));
        QVERIFY(
            p.html.contains(QStringLiteral("<tr data-c=\"&amp;\"><td class=\"ch\">&amp;</td>")));
        QVERIFY(p.html.contains(QStringLiteral("<tr data-c=\"&quot;\">")));
        QVERIFY(!p.html.contains(QStringLiteral("张&\"")));
        QVERIFY(p.share.contains(QStringLiteral("<title>张&amp;&quot;_名字评分</title>")));
        QVERIFY(!p.share.contains(QStringLiteral("张&\"")));
        QVERIFY(p.text.startsWith(QStringLiteral("『张&\"』")));
    }

    void reportRelationAndPersonalityByLastDigits()
    {
        // 李 7, 嘉 14, 利 7: 人格 21, 外格 8. The relation record is 人格's digit, then 外格's:
        // 1|8 reads 吉, while 8|1 (the table read the wrong way round) would read 凶.
        const ReportPages p =
            ComposeNameReport(QStringLiteral("李"), QStringLiteral("嘉利"), fixedFacts());
        QCOMPARE(p.score.grids.ren, 21);
        QCOMPARE(p.score.grids.wai, 8);
        QCOMPARE(SocialLuck(21, 8), QStringLiteral("吉"));
        QCOMPARE(SocialLuck(8, 21), QStringLiteral("凶"));
        QCOMPARE(p.score.dSocial, 0.0);
        QCOMPARE(p.score.total, 78.0);
        QVERIFY(SocialRelation(1, 8).text.startsWith(QStringLiteral("外有严师诤友")));
        // Only the five grid lucks are set in red; the social luck stands plain.
        QVERIFY(p.html.contains(SocialRelation(1, 8).text + QStringLiteral("（吉")));
        QVERIFY(p.html.contains(TraitText(1)));
        QVERIFY(p.text.contains(QStringLiteral("性格：性情多好静，富于理智。")));
    }

    // A character without Kangxi strokes would leave a grid of 0: no report is computed for it,
    // and the caller learns which character it was.
    void reportOfAGridOfZero()
    {
        const ReportPages p = ComposeNameReport(QStringLiteral("😀"), QStringLiteral("明"));
        QVERIFY(p.isEmpty());
        QCOMPARE(p.unknownCharacter, QStringLiteral("😀"));
        QVERIFY(!UnknownStrokeMessage(p.unknownCharacter).isEmpty());
    }

    void reportOfGridsAbove81()
    {
        const ReportPages p =
            ComposeNameReport(QStringLiteral("龘龘"), QStringLiteral("齉齉"), fixedFacts());
        QCOMPARE(p.score.grids.zong, 168);
        QCOMPARE(p.score.dZong, 0.0);
        QVERIFY(p.html.contains(QStringLiteral("总格<span class=\"n\">168</span>的解析：")));
        QVERIFY(p.html.contains(QStringLiteral("（数逾八十一）")));
        QVERIFY(!p.html.contains(QLatin1String("{/")));
    }

    void buildWritesFilesAndKeepsThemForAnEmptyName()
    {
        const QString dir = WorkDir();
        const QString page = dir + QString::fromUtf16(kReportPageFile);
        const QString print = dir + QString::fromUtf16(kReportPrintFile);
        const QString text = dir + QString::fromUtf16(kReportTextFile);
        const QString share = dir + QString::fromUtf16(kReportShareFile);

        const QString html =
            BuildNameReport(QStringLiteral("刘"), QStringLiteral("江海"), fixedFacts());
        QVERIFY(!html.isEmpty());
        QVERIFY(WriteReportPage(html));
        QVERIFY(WriteSharePage());
        QCOMPARE(readFile(page), toGbk(html));
        QCOMPARE(readFile(print), readFile(page));
        QVERIFY(
            fromGbk(readFile(text)).startsWith(QStringLiteral("『刘江海』姓名五格评分：73.5 分")));
        QVERIFY(
            fromGbk(readFile(share)).contains(QStringLiteral("<title>刘江海_名字评分</title>")));
        const QByteArray printBefore = readFile(print);
        const QByteArray textBefore = readFile(text);

        // Digits only: an empty page, the other files and the kept share page stay.
        const QString empty =
            BuildNameReport(QStringLiteral("123"), QStringLiteral("abc"), fixedFacts());
        QVERIFY(empty.isEmpty());
        QVERIFY(WriteReportPage(empty));
        QCOMPARE(QFileInfo(page).size(), 0);
        QCOMPARE(readFile(print), printBefore);
        QCOMPARE(readFile(text), textBefore);
        QVERIFY(PreparedSharePage().contains(QStringLiteral("<title>刘江海_名字评分</title>")));
        QVERIFY(
            BuildNameReport(QStringLiteral("刘"), QStringLiteral(" 1 "), fixedFacts()).isEmpty());
        QCOMPARE(readFile(text), textBefore);
    }

    // The share page's service address comes from the settings, but only as a web address.
    void shareServiceAddress_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("taken");
        QTest::newRow("https") << "https://share.example.org/s.php" << true;
        QTest::newRow("http") << "http://127.0.0.1:8080/share" << true;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("JavaScript in capitals") << "JAVASCRIPT://%0aalert(1)" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("no host") << "https:///x" << false;
        QTest::newRow("empty") << "" << false;
    }
    void shareServiceAddress()
    {
        QFETCH(QString, stored);
        QFETCH(bool, taken);
        QVERIFY(WriteSetting(QStringLiteral("ShareServiceBase"), stored));
        const QString used = ShareServiceAddress();
        QCOMPARE(used == stored, taken);
        QVERIFY(used.startsWith(QLatin1String("http")));
        const ReportPages p = ComposeNameReport(QStringLiteral("刘"), QStringLiteral("江海"), fixedFacts());
        QVERIFY(p.share.contains(QStringLiteral("data-service=\"") + used.toHtmlEscaped() + QLatin1Char('"')));
        QVERIFY(WriteSetting(QStringLiteral("ShareServiceBase"), QString()));
    }

    // ---- page tables ----

    void pageTables()
    {
        const QString base = QStringLiteral("http://127.0.0.1:8080");
        QCOMPARE(CharPageFile(QStringLiteral("卝")), QStringLiteral("1604.html"));
        QVERIFY(!CharPageFile(QStringLiteral("明")).isEmpty());
        QCOMPARE(CharPageAddress(base, QStringLiteral("卝")), base + "/Y20120128/html3/1604.html");
        QCOMPARE(CharPageAddress(base, QStringLiteral("-")), base + "/Y20120128/html2/");
        QCOMPARE(CharPageAddress(base, QString()), base + "/Y20120128/html2/");
        QCOMPARE(CharPageAddress(base, QStringLiteral("a")), base + "/Y20120128/html2/");
        QCOMPARE(SurnamePageFile(QStringLiteral("赵")), QStringLiteral("2009_05_27_1.htm"));
        QVERIFY(!SurnamePageFile(QStringLiteral("欧阳")).isEmpty());
        QVERIFY(!SurnamePageFile(QStringLiteral("欧")).isEmpty());
        QVERIFY(SurnamePageFile(QStringLiteral("欧")) != SurnamePageFile(QStringLiteral("欧阳")));
        QCOMPARE(SurnamePageAddress(base, QStringLiteral("赵")),
                 base + "/Y20120128/page3/2009_05_27_1.htm");
        QCOMPARE(SurnamePageAddress(base, QStringLiteral("无此姓")),
                 base + "/Y20120128/page3/index.htm");

        const QStringList surnames = readResourceText(QStringLiteral(":/engine/surname_pages.txt"))
                                         .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(surnames.size(), 538);
        QCOMPARE(surnames.first(), QStringLiteral("|赵|2009_05_27_1.htm"));
        QSet<QString> seen;
        for (const QString &line : surnames) {
            const QString name = line.section(QLatin1Char('|'), 1, 1);
            QVERIFY2(name.size() == 1 || name.size() == 2, qPrintable(line));
            QVERIFY2(!seen.contains(name), qPrintable(line));
            seen.insert(name);
        }
        const QStringList chars = readResourceText(QStringLiteral(":/engine/char_pages.txt"))
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(chars.size() > 20000);
        seen.clear();
        for (const QString &line : chars) {
            QVERIFY2(line.size() > 2 && line.at(1) == QLatin1Char('|') && line.endsWith(".html"),
                     qPrintable(line));
            QVERIFY2(!seen.contains(line.left(1)), qPrintable(line));
            seen.insert(line.left(1));
        }
    }
};

QTEST_GUILESS_MAIN(TestNumerology)
#include "test_numerology.moc"
