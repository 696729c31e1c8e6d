// The name checks: which findings a name gets, at which level, and how common it is.

#include "engine/name_quality.h"

#include <QTest>

using namespace jm;

namespace {

// "谐音:警告 多音字:提示": the kinds and levels of the findings, in order.
QString kindsOf(const NameQuality &q)
{
    QStringList out;
    for (const NameFinding &f : q.findings)
        out.append(FindingKindName(f.kind) + u':' + FindingLevelName(f.level));
    return out.join(u' ');
}

} // namespace

class TestNameQuality : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(LoadNameQualityTables() > 20000); }

    void findings_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("kinds");
        QTest::addColumn<QString>("mentions"); // a word the first finding's sentence must contain
        // Homophones of the full name: toned, and differing only in tone.
        QTest::newRow("杜子腾") << "杜" << "子腾" << "谐音:警告" << "肚子疼";
        QTest::newRow("范统") << "范" << "统" << "谐音:警告" << "饭桶";
        QTest::newRow("史珍香") << "史" << "珍香" << "谐音:警告" << "屎真香";
        QTest::newRow("吴理") << "吴" << "理" << "谐音:警告" << "无理";
        QTest::newRow("胡丽晶 tone apart") << "胡" << "丽晶" << "谐音:警告" << "只差声调";
        // A two-character piece of a longer name: the first piece and the last.
        QTest::newRow("piece 杨伟") << "杨" << "伟明" << "谐音:警告" << "阳痿";
        QTest::newRow("last piece 范统") << "李" << "范统" << "谐音:警告 声调:提示" << "饭桶";
        // The word itself written in the name.
        QTest::newRow("written word") << "王" << "早亡" << "谐音:警告" << "直接写着";
        // Clean.
        QTest::newRow("张子涵") << "张" << "子涵" << "" << "";
        // Tones: all oblique without three equal ones; three equal tones; surname reading (曾 zēng).
        QTest::newRow("仄仄仄") << "李" << "志远" << "声调:提示" << "仄仄仄";
        QTest::newRow("three first tones") << "张" << "清风" << "声调:提示" << "第一声";
        QTest::newRow("surname reading") << "曾" << "文清" << "声调:提示" << "平";
        // Characters: level 2 and 3, a polyphone, a look-alike, a heavy name.
        QTest::newRow("level 3") << "李" << "翀" << "生僻字:注意" << "三级字";
        QTest::newRow("level 2") << "王" << "彧" << "生僻字:提示" << "二级字";
        QTest::newRow("polyphone") << "王" << "乐" << "多音字:提示" << "lè";
        QTest::newRow("look-alike") << "李" << "沐" << "易混字形:提示" << "沭";
        QTest::newRow("strokes") << "王" << "鑫耀" << "生僻字:提示 笔画:提示" << "二级字";
        QTest::newRow("common word") << "万" << "一" << "成词:提示" << "万一";
    }

    void findings()
    {
        QFETCH(QString, surname);
        QFETCH(QString, given);
        QFETCH(QString, kinds);
        QFETCH(QString, mentions);
        const NameQuality q = CheckName(surname, given);
        QCOMPARE(kindsOf(q), kinds);
        if (!mentions.isEmpty())
            QVERIFY2(q.findings.front().text.contains(mentions), qPrintable(q.findings.front().text));
        QCOMPARE(q.hasWarning(), kinds.contains(QStringLiteral("警告")));
        QCOMPARE(q.clean(), kinds.isEmpty());
    }

    // The reading, the pattern and the summary line of a list column.
    void readingAndSummary()
    {
        const NameQuality zeng = CheckName(QStringLiteral("曾"), QStringLiteral("文清"));
        QCOMPARE(zeng.readings, QStringLiteral("zēng wén qīng"));
        QCOMPARE(zeng.tonePattern, QStringLiteral("平平平"));
        const NameQuality du = CheckName(QStringLiteral("杜"), QStringLiteral("子腾"));
        QCOMPARE(du.tonePattern, QStringLiteral("仄仄平"));
        QCOMPARE(du.summary(), QStringLiteral("警告：谐音"));
        QCOMPARE(CheckName(QStringLiteral("王"), QStringLiteral("乐翀")).summary(),
                 QStringLiteral("注意：生僻字；提示：多音字"));
        QVERIFY(CheckName(QStringLiteral("张"), QStringLiteral("子涵")).summary().isEmpty());
        // 鑫 24 and 耀 20 Kangxi strokes: over the limit of 40.
        QVERIFY(CheckName(QStringLiteral("王"), QStringLiteral("鑫耀")).findings.back().text.contains(u"44"));
    }

    void commonness_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("expected");
        QTest::newRow("pool name") << "子涵" << "常见";
        QTest::newRow("pool single") << "伟" << "常见";
        QTest::newRow("common characters") << "涵轩" << "较少";
        QTest::newRow("common character alone") << "梓" << "较少";
        QTest::newRow("rare characters") << "翀犇" << "罕见";
        QTest::newRow("rare character alone") << "翀" << "罕见";
    }

    void commonness()
    {
        QFETCH(QString, given);
        QFETCH(QString, expected);
        const NameQuality q = CheckName(QStringLiteral("李"), given);
        QCOMPARE(CommonnessName(q.commonness), expected);
        // The sentence speaks of this name, and of a single character used alone (单用) only when
        // the given name is one character.
        QVERIFY2(q.commonnessText.contains(given), qPrintable(q.commonnessText));
        if (q.commonness != NameCommonness::Common)
            QVERIFY2(q.commonnessText.contains(u'单') == (given.size() == 1),
                     qPrintable(q.commonnessText));
    }

    // Bad input: nothing to check, no crash.
    void emptyAndForeign()
    {
        QVERIFY(CheckName(QString(), QStringLiteral("明")).clean());
        QVERIFY(CheckName(QStringLiteral("王"), QString()).clean());
        const NameQuality q = CheckName(QStringLiteral("王"), QStringLiteral("a"));
        QCOMPARE(kindsOf(q), QStringLiteral("生僻字:注意"));
        QCOMPARE(StandardCharLevel(QChar(u'张')), 1);
        QCOMPARE(StandardCharLevel(QChar(u'a')), 0);
    }
};

QTEST_GUILESS_MAIN(TestNameQuality)
#include "test_name_quality.moc"
