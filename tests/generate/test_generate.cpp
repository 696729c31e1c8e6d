// The classic run, the result list and its sort and exports, the text filter and the attribute rows.

#include "core/baby_info.h"
#include "core/gbk.h"
#include "core/random.h"
#include "generate/attributes.h"
#include "generate/classic.h"
#include "generate/name_quality_worker.h"
#include "generate/result_list.h"
#include "generate/text_filter.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace jm;

Q_DECLARE_METATYPE(jm::TextFilterCriteria)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// A small pool document in the served format.
const QString kNameDoc = QStringLiteral(
    "男2{轩/浩/宇}\n女2{涵/怡}\n男3_1{子轩/浩宇}\n男3_2{文博/明哲/思远}\n女3_1{梓涵/一诺}\n女3_2{婉清}\n");
const QString kCharDoc = QStringLiteral("男{宇轩浩}\n女{涵怡}\n");

QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

QList<QStringList> column0(const QStringList &values)
{
    QList<QStringList> rows;
    for (int i = 0; i < values.size(); ++i)
        rows.append({values[i], QString::number(i)});
    return rows;
}

QStringList firstCells(const QList<QStringList> &rows)
{
    QStringList out;
    for (const auto &r : rows)
        out << r.first();
    return out;
}

} // namespace

class TestGenerate : public QObject {
    Q_OBJECT

private slots:
    // ---- The pools -----------------------------------------------------------------------------

    void poolsFromDocuments()
    {
        QCOMPARE(LoadPool(kNameDoc, 1), QStringLiteral("邹轩 邹浩 邹宇 "));
        QCOMPARE(LoadPool(kNameDoc, 6), QStringLiteral("邹婉清 "));
        // Only the first section of a name counts; pieces that are not names are skipped.
        QCOMPARE(LoadPool(QStringLiteral("男2{甲/ab//乙}男2{丙}"), 1), QStringLiteral("邹甲 邹乙 "));
        // No "男" in the document, a missing section, no closing brace: an empty pool.
        QCOMPARE(LoadPool(QStringLiteral("女2{涵}"), 2), QString());
        QCOMPARE(LoadPool(kNameDoc, 7), QString());
        QCOMPARE(LoadPool(QStringLiteral("男2{轩/浩"), 1), QString());
        QCOMPARE(CharacterPool(kCharDoc, 1), QStringLiteral("宇轩浩"));
        QCOMPARE(CharacterPool(kCharDoc, 3), QString());
        QCOMPARE(CharacterPool(QStringLiteral("男{a宇 b}"), 1), QStringLiteral("宇"));
    }

    void poolDocumentEncodings()
    {
        // GBK as served, UTF-8 by mistake: both read as the same text.
        QCOMPARE(DecodePoolDocument(toGbk(kCharDoc)), kCharDoc);
        QCOMPARE(DecodePoolDocument(kCharDoc.toUtf8()), kCharDoc);
        QCOMPARE(DecodePoolDocument({}), QString());
    }

    void drawsAreUniform()
    {
        RandomSource random(7);
        QHash<QString, int> counts;
        for (int i = 0; i < 3000; ++i)
            ++counts[DrawCharacter(QStringLiteral("宇轩浩"), random)];
        QCOMPARE(counts.size(), 3);
        for (int n : counts)
            QVERIFY2(n > 850 && n < 1150, qPrintable(QString::number(n)));
        QCOMPARE(DrawCharacter(QString(), random), QString());
    }

    void shuffleKeepsEveryName()
    {
        RandomSource random(1);
        const QString out = ShuffleNames(QStringLiteral("甲 乙 丙 丁 "), random);
        QVERIFY(out.endsWith(QLatin1String("  ")));
        QCOMPARE(sorted(ReadResultNames(out)), sorted({"甲", "乙", "丙", "丁"}));
        // Many shuffles give different orders.
        QSet<QString> orders;
        for (int i = 0; i < 50; ++i)
            orders.insert(ShuffleNames(QStringLiteral("甲 乙 丙 丁 "), random));
        QVERIFY(orders.size() > 10);
    }

    // ---- A run ---------------------------------------------------------------------------------

    void assembleByLength_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<int>("sex");
        QTest::addColumn<int>("given");
        QTest::addColumn<QStringList>("curated");
        QTest::newRow("男 二字") << "张" << 1 << 1 << QStringList{"张轩", "张浩", "张宇"};
        QTest::newRow("女 三字") << "张" << 2 << 2 << QStringList{"张梓涵", "张一诺", "张婉清"};
        QTest::newRow("四字: no pool") << "张" << 1 << 3 << QStringList{};
        QTest::newRow("two-character surname") << "欧阳" << 1 << 1 << QStringList{"欧阳轩", "欧阳浩", "欧阳宇"};
    }

    void assembleByLength()
    {
        QFETCH(QString, surname);
        QFETCH(int, sex);
        QFETCH(int, given);
        QFETCH(QStringList, curated);
        RandomSource random(3);
        const QString raw = AssembleClassic(surname, sex, given, kNameDoc, kCharDoc, random);
        const FormattedResult r = FormatResult(raw, 550);
        // The curated names first (in some order), then the distinct random ones.
        QCOMPARE(sorted(r.names.mid(0, curated.size())), sorted(curated));
        const QString pool = CharacterPool(kCharDoc, sex);
        for (const QString &name : r.names.mid(curated.size())) {
            QVERIFY(name.startsWith(surname));
            QCOMPARE(name.size(), surname.size() + given);
            for (QChar c : name.mid(surname.size()))
                QVERIFY(pool.contains(c));
        }
        QCOMPARE(QSet<QString>(r.names.begin(), r.names.end()).size(), r.names.size());
        // 3000 random names were drawn.
        QCOMPARE(ReadResultNames(raw).size(), curated.size() + kClassicRandomNames);
    }

    void placeholderReplacedTwice()
    {
        // A drawn "邹" in the random part becomes the surname as well.
        RandomSource random(5);
        const QString raw = AssembleClassic(QStringLiteral("李"), 1, 1, QString(),
                                            QStringLiteral("男{邹}"), random, 4);
        // The empty name pool still leaves its one empty piece behind.
        QCOMPARE(raw, QStringLiteral("  李李 李李 李李 李李 "));
    }

    void noNetworkGivesTheSurnameAlone()
    {
        RandomSource random(5);
        const QString raw = AssembleClassic(QStringLiteral("张"), 1, 2, QString(), QString(), random);
        QCOMPARE(FormatResult(raw, 550).names, QStringList{"张"});
    }

    // ---- Formatting ----------------------------------------------------------------------------

    void lineBudget_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("perLine");
        // 11 × 13 × 4 = 572 > 540 while 10 × 52 = 520 is not.
        QTest::newRow("550 px, three characters") << 550 << "张一二" << 11;
        QTest::newRow("550 px, four characters") << 550 << "欧阳一二" << 9;
        QTest::newRow("narrow") << 20 << "张一" << 1;
    }

    void lineBudget()
    {
        QFETCH(int, width);
        QFETCH(QString, name);
        QFETCH(int, perLine);
        const QString base = name.left(name.size() - 1);
        const QString chars = QStringLiteral("甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳午未申酉戌亥");
        QString raw;
        for (QChar c : chars)
            raw += base + c + QLatin1Char(' ');
        const FormattedResult r = FormatResult(raw, width);
        const QStringList lines = r.display.split(QStringLiteral("\r\n"));
        QCOMPARE(ReadResultNames(lines.first()).size(), perLine);
        QVERIFY(lines.first().endsWith(QLatin1String("  ")));
        QCOMPARE(r.names.size(), chars.size());
        QCOMPARE(ReadResultNames(r.display), r.names);
    }

    void dedupeIsSubstringSearch()
    {
        // Exact repeats go, and so does a piece already contained in an earlier name; three spaces
        // leave one empty piece behind, which is only kept at the very start.
        const FormattedResult r =
            FormatResult(QStringLiteral("张玉松 张玉明 张玉松 张玉 明 张玉亮   张三"), 550);
        QCOMPARE(r.names, QStringList({"张玉松", "张玉明", "张玉亮", "张三"}));
        QCOMPARE(r.normalized, QStringLiteral("张玉松 张玉明 张玉松 张玉 明 张玉亮  张三"));
        QCOMPARE(FormatResult(QStringLiteral("  张三"), 550).display, QStringLiteral("  张三  "));
    }

    // ---- The cache -----------------------------------------------------------------------------

    void cacheFileNames()
    {
        BabyInfo info;
        info.surname = QStringLiteral("张");
        info.sex = 0;
        info.nameLength = 1;
        info.yearIndex = 2008 - BabyInfo::kFirstYear;
        info.monthIndex = 8;
        info.dayIndex = 9;
        info.hourIndex = 15;
        QCOMPARE(ClassicCacheFileName(info), QStringLiteral("张12真200891015.dat"));
        info.hourIndex = BabyInfo::kUnknownHour;
        QCOMPARE(ClassicCacheFileName(info), QStringLiteral("张12真2008910未知.dat"));
        // A surname never leads out of the folder.
        info.surname = QStringLiteral("../x/y");
        const QString name = ClassicCacheFileName(info);
        QVERIFY(!name.contains(QLatin1Char('/')) && !name.startsWith(QLatin1Char('.')));
    }

    void cacheRoundTripAndDamage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("usable");
        QTest::newRow("good") << toGbk(u"张子轩 张浩宇 张文博 ") << true;
        QTest::newRow("surname alone") << toGbk(u"张 ") << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("cut mid-character") << toGbk(u"张子轩 张浩宇").chopped(1) << false;
        QTest::newRow("cut mid-name") << toGbk(u"张子轩 张浩") << false;
        QTest::newRow("binary") << QByteArray("\x00\x01\xff\xfe\x80", 5) << false;
        QTest::newRow("another surname") << toGbk(u"李子轩 ") << false;
    }

    void cacheRoundTripAndDamage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, usable);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("c.dat"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        QCOMPARE(!ReadClassicCacheText(path, QStringLiteral("张"), 2).isEmpty(), usable);

        QVERIFY(WriteClassicCache(path, QStringLiteral("张一诺 张梓涵 ")));
        QCOMPARE(ReadClassicCache(path, QStringLiteral("张"), 2), QStringList({"张一诺", "张梓涵"}));
        QFile back(path);
        QVERIFY(back.open(QIODevice::ReadOnly));
        QCOMPARE(back.readAll(), toGbk(u"张一诺 张梓涵 "));
    }

    void surnames()
    {
        QCOMPARE(CleanSurname(QStringLiteral(" 张 ")), QStringLiteral("张"));
        QVERIFY(IsValidSurname(QStringLiteral("张")));
        QVERIFY(IsValidSurname(QStringLiteral("欧阳")));
        for (const char16_t *bad : {u"", u"a", u"ab", u"张a", u"司马相", u"😀", u"张\n"})
            QVERIFY2(!IsValidSurname(CleanSurname(QString::fromUtf16(bad))),
                     qPrintable(QString::fromUtf16(bad)));
    }

    // ---- Sorting -------------------------------------------------------------------------------

    void sortKeys_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("expected");
        const QStringList scores{"98", "100", "99.5"};
        QTest::newRow("numbers descending") << scores << false << 3 << QStringList{"100", "99.5", "98"};
        QTest::newRow("numbers ascending") << scores << true << 6 << QStringList{"98", "99.5", "100"};
        QTest::newRow("text descending") << scores << false << 10 << QStringList{"99.5", "98", "100"};
        QTest::newRow("text ignores case") << QStringList{"b", "A", "c"} << true << 10
                                           << QStringList{"A", "b", "c"};
        QTest::newRow("date-times") << QStringList{"2024-1-2", "2023-12-31", "2024-1-1 10:00"}
                                    << true << 8
                                    << QStringList{"2023-12-31", "2024-1-1 10:00", "2024-1-2"};
    }

    void sortKeys()
    {
        QFETCH(QStringList, keys);
        QFETCH(bool, ascending);
        QFETCH(int, type);
        QFETCH(QStringList, expected);
        QList<QStringList> rows = column0(keys);
        QCOMPARE(SortRows(rows, 2, 0, ascending, false, type), kSortDone);
        QCOMPARE(firstCells(rows), expected);
    }

    void equalKeysComeOutReversed()
    {
        // Rows A, B with the same score: B first, in either direction.
        for (bool ascending : {false, true}) {
            QList<QStringList> rows{{"99", "A"}, {"100", "X"}, {"99", "B"}, {"99.00000001", "C"}};
            SortRows(rows, 2, 0, ascending, false, SortDouble);
            QStringList order;
            for (const auto &r : rows)
                order << r[1];
            QCOMPARE(order, ascending ? QStringList({"C", "B", "A", "X"})
                                      : QStringList({"X", "C", "B", "A"}));
        }
    }

    void sortRefusals()
    {
        QList<QStringList> rows = column0({"b", "a"});
        const QList<QStringList> before = rows;
        QCOMPARE(SortRows(rows, 2, 2), kSortBadColumn);
        QCOMPARE(SortRows(rows, 2, -1), kSortBadColumn);
        QCOMPARE(SortRows(rows, 2, 0, true, false, 7), kSortBadType);
        QCOMPARE(rows, before);
    }

    void modelSortMovesChecks()
    {
        ResultListModel model(NameCandidateColumns());
        model.setCheckable(true);
        model.appendRows({{"1", "张甲", "", "", "", "", "", "98"},
                          {"2", "张乙", "", "", "", "", "", "100"},
                          {"3", "张丙", "", "", "", "", "", "99.5"}});
        model.setChecked(0, true);
        QCOMPARE(model.sortList(7, false, false, SortInteger), kSortDone);
        QCOMPARE(model.cell(0, 1), QStringLiteral("张乙"));
        QCOMPARE(model.cell(2, 1), QStringLiteral("张甲"));
        QVERIFY(model.isChecked(2) && !model.isChecked(0));
        model.renumber();
        QCOMPARE(model.cell(0, 0), QStringLiteral("1"));
        QCOMPARE(model.cell(2, 0), QStringLiteral("3"));
        QCOMPARE(model.removeUnchecked(), 2);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.cell(0, 1), QStringLiteral("张甲"));
    }

    // ---- Exports and the double click -----------------------------------------------------------

    void scoredExport()
    {
        QList<QStringList> rows;
        const QStringList scores{"99.5", "100", "99.75", "88", "90", "91", "92"};
        for (int i = 0; i < scores.size(); ++i)
            rows.append({QString::number(i + 1), QStringLiteral("张三") + QChar(0x4E00 + i), "", "",
                         "", "", "", scores[i]});
        const QString text = ScoredListExportText(rows);
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].startsWith(QStringLiteral("张三一(99.5)  张三丁(100)   张三丂(99.75)  ")));
        QCOMPARE(ReadResultNames(lines[1]).size(), 2);
        QVERIFY(!text.endsWith(QLatin1String("\r\n")));
    }

    void attributeRowsAndExport()
    {
        const QStringList row = AttributeRow(QStringLiteral("张伟"));
        QCOMPARE(row.mid(0, 4), QStringList({"张伟", "张(zhang)伟(wei)", "张(7)伟(6)", "张(11)伟(11)"}));
        QVERIFY(row[4].startsWith(QStringLiteral("張(")) && row[4].contains(QStringLiteral("偉(")));
        // A character outside the simplified stroke table shows -1, outside every table 0.
        QCOMPARE(AttributeRow(QStringLiteral("张\U00020000"))[2], QStringLiteral("张(7)\U00020000(-1)"));

        const QString text = AttributeExportText({row, row});
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 3); // two lines and the empty text after the last CR LF
        QCOMPARE(lines[2], QString());
        QCOMPARE(gbkLength(lines[0]), 4 + 3 + 25 * 3 + gbkLength(row[4]));
        // "张(zhang)伟(wei)" is 16 bytes, "张(7)伟(6)" 10: padded with 9 and 15 spaces.
        QVERIFY(lines[0].startsWith(QStringLiteral("张伟   张(zhang)伟(wei)") + QString(9, u' ') +
                                    QStringLiteral("张(7)伟(6)") + QString(15, u' ') +
                                    QStringLiteral("张(11)伟(11)")));
    }

    void givenNameForReport_data()
    {
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("surname");
        QTest::addColumn<std::optional<QString>>("given");
        QTest::newRow("one-character surname") << "张三丰" << "张" << std::optional<QString>("三丰");
        QTest::newRow("two-character surname") << "欧阳明" << "欧阳" << std::optional<QString>("明");
        QTest::newRow("surname alone") << "林" << "林" << std::optional<QString>(QString());
        QTest::newRow("given name as the surname") << "林林" << "林" << std::optional<QString>("林");
        QTest::newRow("other surname") << "李三丰" << "张" << std::optional<QString>();
        // The surname again inside the given name stays there.
        QTest::newRow("surname repeated first") << "山山思" << "山" << std::optional<QString>("山思");
        QTest::newRow("surname repeated last") << "林麟林" << "林" << std::optional<QString>("麟林");
        QTest::newRow("surname in the middle") << "王王张" << "王" << std::optional<QString>("王张");
        QTest::newRow("two-character twice") << "欧阳欧阳" << "欧阳" << std::optional<QString>("欧阳");
    }

    void givenNameForReport()
    {
        QFETCH(QString, fullName);
        QFETCH(QString, surname);
        QFETCH(std::optional<QString>, given);
        QCOMPARE(GivenNameForReport(fullName, surname), given);
    }

    // ---- The text filter -----------------------------------------------------------------------

    void filterTabs_data()
    {
        using Tab = TextFilterCriteria::Tab;
        QTest::addColumn<TextFilterCriteria>("criteria");
        QTest::addColumn<QStringList>("kept");
        const QStringList names{"林森", "林火", "林江", "林金"};
        TextFilterCriteria c;
        c.tab = Tab::Elements;
        c.mustHaveOn = true;
        c.mustHave = {QStringLiteral("水")};
        QTest::newRow("must contain water") << c << QStringList{"林江"};
        c.mustNotOn = true;
        c.mustHaveOn = false;
        c.mustNot = {QStringLiteral("水"), QStringLiteral("火")};
        QTest::newRow("must not contain") << c << QStringList{"林森", "林金"};

        // Criteria of another tab have no effect.
        c.tab = Tab::Strokes;
        c.mustHaveOn = c.mustNotOn = false;
        c.totalOn = false;
        c.positionOn = false;
        QTest::newRow("strokes, nothing ticked") << c << names;
        c.kangxi = false;
        c.totalOn = true;
        c.totalLow = 12;
        c.totalHigh = 16;
        // 林8 + 森12 = 20, 火4 = 12, 江6 = 14, 金8 = 16 (simplified).
        QTest::newRow("simplified total") << c << QStringList{"林火", "林江", "林金"};
        c.totalOn = false;
        c.positionOn = true;
        c.position = 2;
        c.positionLow = 5;
        c.positionHigh = 8;
        QTest::newRow("second character") << c << QStringList{"林江", "林金"};

        TextFilterCriteria p;
        p.tab = Tab::Pinyin;
        p.pinyin = QStringLiteral("JIANG");
        QTest::newRow("pinyin") << p << QStringList{"林江"};
        p.pinyin.clear();
        QTest::newRow("empty pinyin drops all") << p << QStringList{};
    }

    void filterTabs()
    {
        QFETCH(TextFilterCriteria, criteria);
        QFETCH(QStringList, kept);
        const QStringList names{"林森", "林火", "林江", "林金"};
        QCOMPARE(ReadResultNames(ApplyTextFilter(names, criteria)), kept);
    }

    void generationalMerge()
    {
        TextFilterCriteria c;
        c.tab = TextFilterCriteria::Tab::Generation;
        c.generationPosition = 3;
        c.generationText = QStringLiteral("松");
        const QString kept = ApplyTextFilter({"张玉明", "张玉亮", "张文"}, c);
        // The two names become one; a name too short for the position stays as it was.
        QCOMPARE(FormatResult(kept, 550).names, QStringList({"张玉松", "张文"}));
        c.generationText.clear();
        QCOMPARE(ReadResultNames(ApplyTextFilter({"张玉明"}, c)), QStringList{"张玉"});
    }

    void surnameElements()
    {
        QCOMPARE(SurnameElements(QStringLiteral("林")), QStringLiteral("木"));
        QCOMPARE(SurnameElements(QStringLiteral("a")), QStringLiteral("未"));
    }

    // The 提示 column: the worker's rows reach every row of their name, whatever the order; the
    // exports and the cells stay as they were.
    void qualityColumn()
    {
        ResultListModel model(NameCandidateColumns());
        const QStringList names{"范统", "张子涵", "欧阳明月", "范统"};
        for (const QString &n : names)
            model.appendRows({{QString(), n, "", "", "", "", "", "0"}});
        QCOMPARE(model.qualityColumn(), -1);
        QVERIFY(model.uncheckedNames().isEmpty());
        model.enableQualityColumn(1);
        QCOMPARE(model.columnCount(), 9);
        QCOMPARE(model.uncheckedNames(), (QStringList{"范统", "张子涵", "欧阳明月"}));

        NameQualityWorker worker(model.uncheckedNames());
        QList<QStringList> results;
        connect(&worker, &BatchWorker::rowsReady, this,
                [&results](const QList<QStringList> &rows) { results += rows; }, Qt::DirectConnection);
        worker.start();
        QVERIFY(worker.wait(10000));
        QCOMPARE(results.size(), 3);
        QCOMPARE(results[2], NameQualityWorker::resultRow("欧阳明月")); // read as 欧阳 + 明月
        model.sortList(1);
        model.applyQuality(results);
        QVERIFY(model.uncheckedNames().isEmpty());
        for (int r = 0; r < model.rowCount(); ++r) {
            const bool fan = model.cell(r, 1) == QStringLiteral("范统");
            QCOMPARE(model.qualityLevel(r), fan ? 3 : model.qualityLevel(r));
            QCOMPARE(model.index(r, 8).data().toString().startsWith(QStringLiteral("警告")), fan);
            QCOMPARE(model.rows()[r].size(), 8);
        }
        QCOMPARE(model.qualityLevel(99), -1);

        // The 提示 column sorts by the worst finding: warnings on top, then at the bottom.
        model.sortByQuality(true);
        QCOMPARE(model.cell(0, 1), QStringLiteral("范统"));
        QCOMPARE(model.cell(1, 1), QStringLiteral("范统"));
        for (int r = 1; r < model.rowCount(); ++r)
            QVERIFY(model.qualityLevel(r - 1) >= model.qualityLevel(r));
        model.sortByQuality(false);
        QCOMPARE(model.cell(3, 1), QStringLiteral("范统"));
        QCOMPARE(model.cell(2, 1), QStringLiteral("范统"));
        for (int r = 1; r < model.rowCount(); ++r)
            QVERIFY(model.qualityLevel(r - 1) <= model.qualityLevel(r));
    }

    // 优先喜用神: names with more given-name characters of the favoured elements first, ties in
    // their order; the surname's element does not count.
    void preferElements()
    {
        ResultListModel model(NameCandidateColumns());
        model.appendRows({{"1", "林一", "", "", "木土", "", "", "90"},
                          {"2", "林二", "", "", "土木", "", "", "80"},
                          {"3", "欧阳三", "", "", "木木土", "", "", "70"},
                          {"4", "林四五", "", "", "土木水", "", "", "60"}});
        model.setChecked(3, true);
        model.preferElements(QStringLiteral("木水"), 1, 4);
        QStringList order;
        for (int r = 0; r < model.rowCount(); ++r)
            order.append(model.cell(r, 1));
        QCOMPARE(order, (QStringList{"林四五", "林二", "林一", "欧阳三"}));
        QVERIFY(model.isChecked(0));
        QVERIFY(!model.isChecked(3));
    }
};

QTEST_GUILESS_MAIN(TestGenerate)
#include "test_generate.moc"
