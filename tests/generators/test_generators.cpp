// Combination naming, numerology screening with its database, and nicknames.

#include "core/gbk.h"
#include "core/paths.h"
#include "engine/builtin_tables.h"
#include "engine/dictionary.h"
#include "engine/numerology.h"
#include "generate/result_list.h"
#include "generators/combination.h"
#include "generators/nickname.h"
#include "generators/screening.h"
#include "generators/screening_database.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace jm;

namespace {

// Lists that let every name through: every number up to 200 and every triple.
ScreeningLists openLists()
{
    QString numbers;
    for (int n = 0; n <= 200; ++n)
        numbers += QString::number(n) + QLatin1Char(',');
    return {numbers, numbers, numbers, numbers, ScreeningSanCaiOrder().join(QLatin1Char(','))};
}

ScreeningLists defaultLists()
{
    return {DefaultGridList(), DefaultGridList(), DefaultGridList(), DefaultGridList(),
            DefaultSanCaiList()};
}

// The element document the site serves, from the built-in section.
ElementTable builtInElementTable()
{
    return ElementTable(QStringLiteral("汉字五行属性_1[") + ReadSection(QStringLiteral("汉字五行属性")) +
                        QStringLiteral("]汉字五行属性_2"));
}

int column(const QStringList &row, int c) { return row.value(c).toInt(); }

} // namespace

class TestGenerators : public QObject {
    Q_OBJECT
    QTemporaryDir home_;

private slots:
    void initTestCase()
    {
        qputenv("NORVEX_HOME", home_.path().toUtf8());
        resetPathsForTesting();
        initPaths();
    }

    // ------------------------------------------------------------------ nicknames

    void nicknameCandidatesFromExistingName_data()
    {
        QTest::addColumn<int>("pattern");
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("AA") << int(NicknamePattern::Doubled) << "王月明" << QStringList{"月月", "明明"};
        QTest::newRow("小A") << int(NicknamePattern::Small) << "王月明" << QStringList{"小月", "小明"};
        QTest::newRow("A儿") << int(NicknamePattern::Er) << "王 月 明" << QStringList{"月儿", "明儿"};
        QTest::newRow("贝贝 once") << int(NicknamePattern::Doubled) << "王贝" << QStringList{"贝贝"};
        QTest::newRow("a rare character") << int(NicknamePattern::Doubled) << "王翀" << QStringList{"翀翀"};
    }

    void nicknameCandidatesFromExistingName()
    {
        QFETCH(int, pattern);
        QFETCH(QString, existing);
        QFETCH(QStringList, expected);
        const auto p = NicknamePattern(pattern);
        const QStringList c =
            NicknameCandidates(BuiltInNicknameList(), ExistingGivenName(existing, "王"), p);
        for (const QString &e : expected)
            QCOMPARE(c.count(e), 1);
        // Every candidate fits the pattern and no candidate is judged twice.
        QCOMPARE(QSet<QString>(c.begin(), c.end()).size(), c.size());
        for (const QString &n : c) {
            const bool fits = p == NicknamePattern::Doubled ? n.size() == 2 && n[0] == n[1]
                              : p == NicknamePattern::Small ? n.startsWith("小")
                                                            : n.endsWith("儿");
            QVERIFY2(fits, qPrintable(n));
        }
    }

    void nicknameExclusions()
    {
        // 小米 is no exclusion line, but it stands inside "小米书"; 小小, 上上 and 小文 likewise.
        const QStringList small = NicknameCandidates(BuiltInNicknameList(), "米", NicknamePattern::Small);
        QVERIFY(BuiltInNicknameList().split('\n').contains("小米"));
        for (const char *banned : {"小米", "小小", "小文", "小佳", "小老鼠"})
            QVERIFY2(!small.contains(QString::fromUtf8(banned)), banned);
        QVERIFY(small.contains("小雪"));
        QVERIFY(!NicknameCandidates({}, "上", NicknamePattern::Doubled).contains("上上"));
        // Without an existing name nothing is made up from it (no lone 小 or 儿).
        QVERIFY(NicknameCandidates({}, {}, NicknamePattern::Small).isEmpty());
        QVERIFY(NicknameCandidates({}, {}, NicknamePattern::Er).isEmpty());
    }

    void nicknameRowsBestGradeFirst()
    {
        const QStringList candidates =
            NicknameCandidates(BuiltInNicknameList(), "月明", NicknamePattern::Doubled);
        const QList<QStringList> rows = NicknameRows("王", candidates);
        QCOMPARE(rows.size(), candidates.size());
        // 大吉 first, then 吉, 半吉, 平, 凶, 大凶; within a grade the later candidate first.
        for (int i = 1; i < rows.size(); ++i) {
            const int before = column(rows[i - 1], 7), after = column(rows[i], 7);
            QVERIFY(before >= after);
            if (before == after)
                QVERIFY(candidates.indexOf(rows[i - 1][1]) > candidates.indexOf(rows[i][1]));
        }
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(rows[i][0], QString::number(i + 1));
        QVERIFY(column(rows.first(), 7) == 6);

        // One row by hand: 月月 for 王: 4 + 4 + 4 = 12.
        const QStringList row = *NicknameRow("王", "月月");
        QCOMPARE(row.mid(1, 3), (QStringList{"月月", "yue yue ", CharElement(u"月") + CharElement(u"月")}));
        QCOMPARE(row[4], QStringLiteral("4+4=8"));
        QCOMPARE(row[6], NumberRecord(12).luck);
        QCOMPARE(row[7], QString::number(NicknameGrade(NumberRecord(12).luck)));
        QVERIFY(!row[5].contains("。"));
    }

    void nicknameTest_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<int>("number"); // 0: no answer
        QTest::newRow("小雪") << "王" << "小雪" << 4 + 3 + 11;
        QTest::newRow("spaces") << "王" << " 小 雪 " << 4 + 3 + 11;
        QTest::newRow("full-width space") << "王" << "小\u3000雪" << 4 + 3 + 11;
        QTest::newRow("one character") << "王" << "宝" << 4 + 20;
        QTest::newRow("a Latin letter") << "王" << "小a" << 0;
        QTest::newRow("a digit") << "王" << "宝2" << 0;
        QTest::newRow("empty") << "王" << "  " << 0;
    }

    void nicknameTest()
    {
        QFETCH(QString, surname);
        QFETCH(QString, nickname);
        QFETCH(int, number);
        const std::optional<NicknameReading> r = TestNickname(surname, nickname);
        QCOMPARE(r.has_value(), number != 0);
        if (!r)
            return;
        QCOMPARE(r->number, number);
        QCOMPARE(r->luck, NumberRecord(number).luck);
        QVERIFY(NicknameTestText(*r).endsWith(QStringLiteral(" （") + r->luck + QStringLiteral("）")));
    }

    void nicknameCountsBothSurnameCharacters()
    {
        QVERIFY(KangxiStrokes(u"阳") > 0);
        QCOMPARE(NicknameNumber("欧阳", "贝贝"), NicknameNumber("欧", "贝贝") + KangxiStrokes(u"阳"));
        QCOMPARE(TestNickname("欧阳", "贝贝")->number, NicknameNumber("欧阳", "贝贝"));
    }

    void nicknameNumberOutsideTheTable()
    {
        // Twenty characters go far beyond 81: a reading that says so, grade 0, no crash.
        const std::optional<NicknameReading> r = TestNickname("王", QString(20, QChar(u'龙')));
        QVERIFY(r);
        QCOMPARE(r->number, 4 + 20 * 16);
        QVERIFY(r->luck.isEmpty());
        QCOMPARE(r->grade, 0);
        QVERIFY(r->summary.contains(QString::number(r->number)));
        // The cleaned summary drops the two stock remarks and every full stop.
        for (int n = 1; n <= 81; ++n) {
            const NicknameReading reading = NicknameNumberReading(n);
            QVERIFY(!reading.summary.contains("女性不宜此数") && !reading.summary.contains("。"));
            QVERIFY(!reading.summary.contains("此数为最大好运数"));
            QVERIFY(reading.grade >= 1);
        }
    }

    // ------------------------------------------------------------------ combination

    void extractCharacters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("punctuation, letters, digits") << "张三，李四。abc123" << "张三李四";
        QTest::newRow("repeats") << "轩轩 宇、轩" << "轩宇";
        QTest::newRow("full-width forms") << "ＡＢＣ１２３（浩）【然】" << "浩然";
        QTest::newRow("emoji and symbols") << "😀涵…★①№※梓♥" << "涵梓";
        QTest::newRow("line breaks and tabs") << "博\r\n文\t雅\n" << "博文雅";
        QTest::newRow("nothing") << "abc 123 ,.;" << "";
    }

    void extractCharacters()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QCOMPARE(ExtractCombinationCharacters(typed).join(QString()), expected);
    }

    void hundredCharactersAtMost()
    {
        const QStringList hanzi = Gb2312Hanzi();
        const QString hundred = hanzi.mid(0, 100).join("，");
        QCOMPARE(ExtractCombinationCharacters(hundred).size(), 100);
        const QStringList more = ExtractCombinationCharacters(hundred + hanzi.at(100) + hanzi.at(0));
        QCOMPARE(more.size(), 101);
        QCOMPARE(CombinationTooManyText(int(more.size())),
                 QStringLiteral("为保证正常运行,请不要输入超过100个汉字.当前字数:101"));
        // The archive keeps the list, whether it was accepted or not.
        QVERIFY(WriteCombinationArchive(more));
        QCOMPARE(ReadCombinationArchive(), more.join(QString()));
        QFile f(CombinationArchivePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), more.join(QString()).toUtf8());
        f.close();
        // An archive written as GBK (by the older program, or with the GBK setting) reads the same.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(toGbk(more.join(QString())));
        f.close();
        QCOMPARE(ReadCombinationArchive(), more.join(QString()));
    }

    void combinationRun()
    {
        const QStringList chars = ExtractCombinationCharacters("张三，李四。abc123");
        const QList<NameCandidate> names = CombinationNames("王", chars, 2);
        QCOMPARE(names.size(), 16);
        QCOMPARE(names.first().name, QStringLiteral("王张张"));
        QCOMPARE(names[1].name, QStringLiteral("王张三"));
        QCOMPARE(names.last().name, QStringLiteral("王四四"));
        QCOMPARE(CombinationNames("王", chars, 1).size(), 4);
        QCOMPARE(CombinationTotal(100, 2), 10000);

        // Every row is what the engine makes of the name on its own, for one- and two-character
        // surnames.
        for (const QString &surname : {QStringLiteral("王"), QStringLiteral("欧阳")}) {
            const QStringList mixed = ExtractCombinationCharacters("鑫淼懿一乙龘");
            for (const NameCandidate &c : CombinationNames(surname, mixed, 2)) {
                NameCandidate expected = MakeNameCandidate(surname, c.name.mid(surname.size()));
                expected.number = c.number;
                QCOMPARE(c.cells(), expected.cells());
            }
        }

        // Sorted by score, highest first; equal scores: the later name first; numbered again.
        QList<QStringList> rows;
        for (const NameCandidate &c : names)
            rows.append(c.cells());
        SortCombinationRows(rows);
        QHash<QString, int> madeAt;
        for (int i = 0; i < names.size(); ++i)
            madeAt.insert(names[i].name, i);
        for (int i = 1; i < rows.size(); ++i) {
            const double a = rows[i - 1][7].toDouble(), b = rows[i][7].toDouble();
            QVERIFY(a >= b);
            if (a == b)
                QVERIFY(madeAt.value(rows[i - 1][1]) > madeAt.value(rows[i][1]));
        }
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(rows[i][0], QString::number(i + 1));
    }

    void combinationWorkerMatchesTheRun()
    {
        const QStringList chars = ExtractCombinationCharacters("圣诚杰泽鹤轩辉皓君玮豪博鼎楷国益佑天南泰宇");
        CombinationWorker worker("张", chars, 2);
        QList<QStringList> rows;
        connect(&worker, &BatchWorker::rowsReady, this, [&](const QList<QStringList> &r) { rows += r; });
        QSignalSpy progress(&worker, &CombinationWorker::progressed);
        worker.start();
        QTRY_VERIFY(worker.isFinished());
        QTRY_COMPARE(rows.size(), 441);
        QList<QStringList> expected;
        for (const NameCandidate &c : CombinationNames("张", chars, 2))
            expected.append(c.cells());
        QCOMPARE(rows, expected);
        QCOMPARE(progress.last().at(0).toLongLong(), 441);
    }

    // ------------------------------------------------------------------ screening

    void defaultListTexts()
    {
        QCOMPARE(DefaultGridList(),
                 QStringLiteral("1,3,5,6,7,8,11,13,15,16,17,18,21,23,24,25,26,27,29,30,31,32,33,35,37,"
                                "38,39,41,45,47,48,49,51,52,55,57,58,61,63,65,67,71,72,75,77,81,"));
        QCOMPARE(DefaultSanCaiList(),
                 QStringLiteral("土木木,土木火,土火木,土火火,土火土,土火金,土土火,土土土,土土金,土金土,"
                                "土金金,金土木,金土火,金土土,金土金,金金土,金水金,水木木,水木火,水木土,"
                                "木木木,木木火,木木土,木火木,木火火,木火土,木土火,木水木,木水水,火木木,"
                                "火木火,火木土,火火木,火火火,火土木,火土火,火土土,水金土,水金金,"));
        QVERIFY(DefaultTianList().startsWith("1,2,3,") && DefaultTianList().endsWith(",80,81"));
        QCOMPARE(QSet<QString>(ScreeningSanCaiOrder().begin(), ScreeningSanCaiOrder().end()).size(), 125);
    }

    void listMembership()
    {
        const NumberList list("1,3, 5,05,7,");
        QVERIFY(list.contains(1) && list.contains(3) && list.contains(7));
        QVERIFY(!list.contains(5) && !list.contains(2) && !list.contains(0) && !list.contains(-1));
        QVERIFY(!NumberList("").contains(1));
        QVERIFY(NumberList("81").contains(81));
        const TripleList triples("木木木,水火 ,火火火");
        QVERIFY(triples.contains(SanCai{Element::Wood, Element::Wood, Element::Wood}));
        QVERIFY(triples.contains(SanCai{Element::Fire, Element::Fire, Element::Fire}));
        QVERIFY(!triples.contains(SanCai{Element::Water, Element::Fire, Element::Wood}));
    }

    void elementTable()
    {
        const ElementTable t(QStringLiteral("前言男汉字五行属性_1[{1}\n“土”：一乙\n{2}\n“金”：匕刀人\n“水”：卜乜\n]"
                                            "汉字五行属性_2 王"));
        QCOMPARE(t.elementOf("乙"), QStringLiteral("土"));
        QCOMPARE(t.elementOf("刀"), QStringLiteral("金"));
        QCOMPARE(t.elementOf("乜"), QStringLiteral("水"));
        QCOMPARE(t.elementOf("水"), QStringLiteral("水"));
        QCOMPARE(t.elementOf("刀人"), QStringLiteral("金")); // a two-character surname standing together
        QCOMPARE(t.elementOf("人刀"), QStringLiteral("未"));
        QCOMPARE(t.elementOf("王"), QStringLiteral("未")); // outside the section
        QCOMPARE(t.elementOf("{"), QStringLiteral("未")); // before any element
        QVERIFY(ElementTable("no section").isEmpty());
        // The site's table agrees with the dictionary's for the pool characters.
        const ElementTable site = builtInElementTable();
        for (const QString &c : ScreeningPool(sitePools(), 0))
            QCOMPARE(site.elementOf(c), CharElement(c));
    }

    void poolDocument()
    {
        const QString doc = QStringLiteral("女{娜/ 婷 //abc/王五}男{张/李}");
        QCOMPARE(ScreeningPool(doc, 0), (QStringList{"张", "李"}));
        QCOMPARE(ScreeningPool(doc, 1), (QStringList{"娜", "婷"}));
        QVERIFY(ScreeningPool("女{娜}", 0).isEmpty());
        QVERIFY(ScreeningPool("男{", 0).isEmpty());
    }

    void screeningOrderAndLists()
    {
        ScreeningRun run;
        run.surname = "李";
        run.table = builtInElementTable();
        run.pool = {"明", "华"};
        const QList<QStringList> all = ScreenNames(run, openLists());
        QStringList names;
        for (const QStringList &r : all)
            names << r[1];
        QCOMPARE(names, (QStringList{"李明明", "李明华", "李华明", "李华华"}));
        QCOMPARE(all[1][0], QStringLiteral("2"));
        const FiveGrids g = ComputeFiveGrids("李", "明华");
        QCOMPARE(all[1].mid(2), (QStringList{run.table.elementOf("李") + run.table.elementOf("明") +
                                                 run.table.elementOf("华"),
                                             QString::number(g.tian), QString::number(g.ren),
                                             QString::number(g.di), QString::number(g.wai),
                                             QString::number(g.zong), SanCaiOf(g).text()}));
        // An empty list lets nothing through.
        ScreeningLists none = openLists();
        none.wai.clear();
        QVERIFY(ScreenNames(run, none).isEmpty());
    }

    void screeningWithDefaults()
    {
        // A name is listed exactly when 人格, 地格, 外格 and 总格 are 大吉, 吉 or 半吉 and the triple
        // is 吉 or 平; 天格 plays no part.
        ScreeningRun run;
        run.surname = "张";
        run.table = builtInElementTable();
        run.pool = ScreeningPool(sitePools(), 0).mid(0, 40);
        QSet<QString> listed;
        for (const QStringList &r : ScreenNames(run, defaultLists()))
            listed.insert(r[1]);
        QVERIFY(!listed.isEmpty());
        auto good = [](int n) { const QString l = NumberLuck(n); return l == "大吉" || l == "吉" || l == "半吉"; };
        for (const QString &a : run.pool)
            for (const QString &b : run.pool) {
                const FiveGrids g = ComputeFiveGrids("张", a + b);
                const Luck t = SanCaiLucks(SanCaiOf(g).text()).sanCai;
                const bool pass = good(g.ren) && good(g.di) && good(g.wai) && good(g.zong) &&
                                  (t == Luck::Good || t == Luck::Fair);
                QVERIFY2(listed.contains("张" + a + b) == pass, qPrintable(a + b));
            }
    }

    void screeningElementRules()
    {
        ScreeningRun run;
        run.surname = "林";
        run.table = builtInElementTable();
        run.pool = ScreeningPool(sitePools(), 1).mid(0, 50);
        const QString es = run.table.elementOf("林");
        QCOMPARE(es, QStringLiteral("木"));
        run.criteria.second = {true, {"水", "火"}};
        run.criteria.mustNot = {true, {"金"}};
        run.criteria.mustHave = {true, {"土", "水"}}; // both, not either
        const QList<QStringList> rows = ScreenNames(run, openLists());
        QVERIFY(!rows.isEmpty());
        for (const QStringList &r : rows) {
            const QString elements = r[2];
            QCOMPARE(elements.left(1), es);
            QVERIFY(elements.mid(1, 1) == "水" || elements.mid(1, 1) == "火");
            QVERIFY2(!elements.contains("金") && elements.contains("土") && elements.contains("水"),
                     qPrintable(r[1] + elements));
        }
        // A ticked row with no element ticked lets nothing through.
        run.criteria = {};
        run.criteria.third = {true, {}};
        QVERIFY(ScreenNames(run, openLists()).isEmpty());
        QCOMPARE(SurnameElementNote("林", es), QStringLiteral("姓氏林的属性为木,因此为固定选项"));
    }

    void screeningWorkerFollowsEditedLists()
    {
        ScreeningRun run;
        run.surname = "王";
        run.table = builtInElementTable();
        run.pool = ScreeningPool(sitePools(), 0).mid(0, 30);
        LiveScreeningLists live;
        live.set(openLists());
        ScreeningWorker worker(run, 0, &live);
        QList<QStringList> rows;
        connect(&worker, &BatchWorker::rowsReady, this, [&](const QList<QStringList> &r) { rows += r; });
        QSignalSpy progress(&worker, &ScreeningWorker::progressed);
        worker.pause();
        worker.start();
        QTest::qWait(50);
        QVERIFY(worker.isRunning() && rows.isEmpty()); // paused before the first pair
        // Edited while paused: the pairs that follow use the new lists.
        live.set(defaultLists());
        worker.resume();
        QTRY_VERIFY(worker.isFinished());
        QTRY_COMPARE(rows, ScreenNames(run, defaultLists()));
        const QList<QVariant> last = progress.last();
        QCOMPARE(last.at(0).toLongLong(), 900);
        QCOMPARE(last.at(1).toLongLong(), rows.size());

        // Cancelled: the thread ends at once.
        ScreeningWorker second(run, 0, &live);
        second.pause();
        second.start();
        second.stop();
        QVERIFY(second.isFinished());
    }

    void screeningDatabase()
    {
        QFile::remove(ScreeningDatabasePath());
        ScreeningDatabase db = OpenScreeningDatabase();
        QVERIFY2(db.ok, qPrintable(db.error));
        QVERIFY(db.setAside.isEmpty());
        QVERIFY(QFile::exists(ScreeningDatabasePath()));
        QCOMPARE(QFile::permissions(ScreeningDatabasePath()) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        // N81: the numbers in order, grades of the luck table (29 大吉, 7 and 8 吉, 15 半吉, 2 and
        // 34 大凶, the other 33 凶), texts of the number table.
        QCOMPARE(db.numbers.size(), 81);
        QMap<QString, int> grades;
        for (int n = 1; n <= 81; ++n) {
            const N81Row &r = db.numbers.at(n - 1);
            QCOMPARE(r.num, QString::number(n));
            QCOMPARE(r.grade, NumberLuck(n));
            QCOMPARE(r.summary, NumberRecord(n).summary);
            ++grades[r.grade];
        }
        QCOMPARE(grades, (QMap<QString, int>{{"大吉", 29}, {"吉", 2}, {"半吉", 15}, {"大凶", 2}, {"凶", 33}}));
        QCOMPARE(db.numbers.at(0).summary, QStringLiteral("（太极之数）太极之数，万物开泰，生发无穷，利禄亨通。"));
        // SC: the chooser's order, 26 吉, 13 平, 86 凶, as the score reads them.
        QCOMPARE(db.triples.size(), 125);
        QMap<QString, int> tripleGrades;
        for (int i = 0; i < 125; ++i) {
            QCOMPARE(db.triples.at(i).title, ScreeningSanCaiOrder().at(i));
            QCOMPARE(db.triples.at(i).grade, luckText(SanCaiLucks(db.triples.at(i).title).sanCai));
            ++tripleGrades[db.triples.at(i).grade];
        }
        QCOMPARE(tripleGrades, (QMap<QString, int>{{"吉", 26}, {"平", 13}, {"凶", 86}}));

        // A damaged file is set aside and written anew; a second damage gets a second name.
        QStringList asides;
        for (const QByteArray &damage : {QByteArray("这不是数据库"), QByteArray()}) {
            QFile f(ScreeningDatabasePath());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(damage);
            f.close();
            db = OpenScreeningDatabase();
            QVERIFY2(db.ok, qPrintable(db.error));
            QVERIFY(!db.setAside.isEmpty());
            QFile aside(db.setAside);
            QVERIFY(aside.open(QIODevice::ReadOnly));
            QCOMPARE(aside.readAll(), damage);
            QCOMPARE(db.numbers.size(), 81);
            QVERIFY(db.setAside.startsWith(ScreeningDatabasePath() + ".damaged-"));
            asides << db.setAside;
        }
        QCOMPARE(asides.removeDuplicates(), 0);

        // A link in its place, pointing nowhere: nothing is made where it points; the link is put
        // aside and the database written in the data folder itself.
        for (const QString &aside : asides)
            QFile::remove(aside);
        QTemporaryDir elsewhere;
        const QString outside = elsewhere.filePath(QStringLiteral("outside.mdb"));
        QVERIFY(QFile::remove(ScreeningDatabasePath()));
        QVERIFY(QFile::link(outside, ScreeningDatabasePath()));
        db = OpenScreeningDatabase();
        QVERIFY2(db.ok, qPrintable(db.error));
        QVERIFY(!QFileInfo::exists(outside));
        QVERIFY(!QFileInfo(ScreeningDatabasePath()).isSymLink());
        QVERIFY(QFileInfo(db.setAside).isSymLink());
        QFile::remove(db.setAside);
    }

private:
    static QString sitePools()
    {
        // The pools the site serves are the classic character pools, one character an entry.
        QFile f(QStringLiteral(JM_SOURCE_DIR "/data/service/char_pools.txt"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QString doc;
        for (const QString &line : QString::fromUtf8(f.readAll()).split('\n')) {
            const qsizetype open = line.indexOf('{');
            if (open < 0)
                continue;
            QStringList entries;
            for (QChar c : line.mid(open + 1).chopped(1))
                entries << QString(c);
            doc += line.left(open) + '{' + entries.join('/') + '}';
        }
        return doc;
    }
};

QTEST_GUILESS_MAIN(TestGenerators)
#include "test_generators.moc"
