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

class TestNameQuality : public QObject {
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
        QTest::newRow("杜子腾") << "杜"
                                << "子腾"
                                << "谐音:警告"
                                << "肚子疼";
        QTest::newRow("范统") << "范"
                              << "统"
                              << "谐音:警告"
                              << "饭桶";
        QTest::newRow("史珍香") << "史"
                                << "珍香"
                                << "谐音:警告"
                                << "屎真香";
        QTest::newRow("吴理") << "吴"
                              << "理"
                              << "谐音:警告"
                              << "无理";
        QTest::newRow("胡丽晶 neutral tone") << "胡"
                                             << "丽晶"
                                             << "谐音:警告"
                                             << "狐狸精";
        QTest::newRow("朱逸群 tone apart") << "朱"
                                           << "逸群"
                                           << "谐音:警告"
                                           << "只差声调";
        // A two-character piece of a longer name.
        QTest::newRow("piece 杨伟") << "杨"
                                    << "伟明"
                                    << "谐音:警告"
                                    << "阳痿";
        // The word itself written in the name.
        QTest::newRow("written word") << "王"
                                      << "早亡"
                                      << "谐音:警告"
                                      << "直接写着";
        // Clean.
        QTest::newRow("张子涵") << "张"
                                << "子涵"
                                << ""
                                << "";
        // Tones: all oblique without three equal ones; three equal tones; surname reading (曾
        // zēng).
        QTest::newRow("仄仄仄") << "李"
                                << "志远"
                                << "声调:提示"
                                << "仄仄仄";
        QTest::newRow("three first tones") << "张"
                                           << "清风"
                                           << "声调:提示"
                                           << "第一声";
        QTest::newRow("surname reading") << "曾"
                                         << "文清"
                                         << "声调:提示"
                                         << "平";
        // Characters: level 2 and 3, a polyphone, a look-alike, a heavy name.
        QTest::newRow("level 3") << "李"
                                 << "翀"
                                 << "生僻字:注意"
                                 << "三级字";
        QTest::newRow("level 2") << "王"
                                 << "彧"
                                 << "生僻字:提示"
                                 << "二级字";
        QTest::newRow("polyphone") << "王"
                                   << "乐"
                                   << "多音字:提示"
                                   << "lè";
        QTest::newRow("polyphone read as a whole") << "李"
                                                   << "重阳"
                                                   << "多音字:提示"
                                                   << "chóng";
        QTest::newRow("look-alike") << "李"
                                    << "沐"
                                    << "易混字形:提示"
                                    << "沭";
        QTest::newRow("strokes") << "王"
                                 << "鑫耀"
                                 << "笔画:提示"
                                 << "44";
        QTest::newRow("common word") << "万"
                                     << "一"
                                     << "成词:提示"
                                     << "万一";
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
            QVERIFY2(q.findings.front().text.contains(mentions),
                     qPrintable(q.findings.front().text));
        QCOMPARE(q.hasWarning(), kinds.contains(QStringLiteral("警告")));
        QCOMPARE(q.clean(), kinds.isEmpty());
    }

    // Joke names that must warn, each with the word it is heard as. Sources: the joke names that
    // circulate in Chinese schools and on the net (杜子腾, 范统, 史珍香, 朱逸群, 秦寿生, 吴仁耀,
    // 杨伟, 庞光, 魏生津, 沈京兵, 苟史, 胡丽晶, 姬从良, 夏建, 范剑, 梅良心, 杜琦燕); 吴用 is the
    // Water Margin's strategist, whose name already was the pun; the rest are traps a parent can
    // walk into with an ordinary surname (谭宇, 高婉, 侯子轩, 戴孝先, 宋忠, 李范统).
    void jokeNames_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("level");
        const char *rows[][4] = {
            {"杜", "子腾", "肚子疼", "警告"}, {"范", "统", "饭桶", "警告"},
            {"史", "珍香", "屎真香", "警告"}, {"朱", "逸群", "猪一群", "警告"},
            {"秦", "寿生", "禽兽", "警告"},   {"吴", "仁耀", "无人要", "警告"},
            {"杨", "伟", "阳痿", "警告"},     {"庞", "光", "膀胱", "警告"},
            {"魏", "生津", "卫生巾", "警告"}, {"沈", "京兵", "神经病", "警告"},
            {"苟", "史", "狗屎", "警告"},     {"胡", "丽晶", "狐狸精", "警告"},
            {"姬", "从良", "从良", "警告"},   {"夏", "建", "下贱", "警告"},
            {"范", "剑", "犯贱", "警告"},     {"梅", "良心", "没良心", "警告"},
            {"杜", "琦燕", "肚脐眼", "警告"}, {"吴", "用", "无用", "警告"},
            {"谭", "宇", "痰盂", "注意"},     {"高", "婉", "睾丸", "注意"},
            {"侯", "子轩", "猴子", "注意"},   {"戴", "孝先", "戴孝", "警告"},
            {"宋", "忠", "送终", "警告"},     {"李", "范统", "饭桶", "警告"},
            {"秦", "桧", "秦桧", "警告"},     {"王", "霸", "王八", "警告"},
            {"胡", "丽", "狐狸", "警告"},     {"吴", "勇", "无用", "注意"},
        };
        for (const auto &r : rows)
            QTest::newRow(QByteArray(r[0]) + r[1])
                << QString::fromUtf8(r[0]) << QString::fromUtf8(r[1]) << QString::fromUtf8(r[2])
                << QString::fromUtf8(r[3]);
    }

    void jokeNames()
    {
        QFETCH(QString, surname);
        QFETCH(QString, given);
        QFETCH(QString, word);
        QFETCH(QString, level);
        const NameQuality q = CheckName(surname, given);
        QStringList seen;
        for (const NameFinding &f : q.findings) {
            if (f.kind != FindingKind::Homophone)
                continue;
            seen.append(FindingLevelName(f.level) + u' ' + f.text);
            if (f.text.contains(u'「' + word + u'」') && FindingLevelName(f.level) == level)
                return;
        }
        QFAIL(qPrintable(QStringLiteral("%1%2: no %3 on %4, got: %5")
                             .arg(surname, given, level, word, seen.join(QStringLiteral(" | ")))));
    }

    // Ordinary names must stay clean of homophone findings: false alarms are as bad as misses.
    // The given names of the published lists (the national name reports, popular_names.txt) and
    // everyday names from the pools, under the thirty most common surnames; the most duplicated
    // full names; 曾铮, whose two zh- syllables only rhyme.
    void ordinaryNamesStayClean()
    {
        const QString surnames =
            QStringLiteral("王李张刘陈杨黄赵吴周徐孙马朱胡郭何林高罗郑梁谢宋唐许韩冯邓曹");
        const QStringList given = QStringLiteral("奕辰 宇轩 浩宇 亦辰 宇辰 子墨 宇航 浩然 梓豪 "
                                                 "亦宸 一诺 依诺 欣怡 梓涵 语桐 欣妍 可欣 语汐 "
                                                 "雨桐 梦瑶 沐宸 沐辰 茗泽 宇泽 奕泽 沐阳 若汐 "
                                                 "艺涵 苡沫 伟 敏 静 杰 丽 勇 涛 艳 军 强 秀英 "
                                                 "建国 建华 子涵 子轩 思远 致远 明哲 文博 嘉怡 "
                                                 "诗涵 雨欣 佳琪 婉清 静姝 芳 娜 磊 洋 超 明")
                                      .split(u' ');
        // Heard as a word by design, and in the joke names above: 杨伟 阳痿, 胡丽 狐狸, 吴勇 无用,
        // 高婉清 睾丸.
        const QStringList jokes{QStringLiteral("杨伟"), QStringLiteral("胡丽"),
                                QStringLiteral("吴勇"), QStringLiteral("高婉清")};
        QStringList alarms;
        for (QChar s : surnames)
            for (const QString &g : given)
                for (const NameFinding &f : CheckName(QString(s), g).findings)
                    if (!jokes.contains(QString(s) + g) && f.kind == FindingKind::Homophone)
                        alarms.append(QString(s) + g + u'：' + f.text);
        for (const QString &full :
             QStringLiteral("张伟 王伟 李娜 王芳 李伟 王静 李静 张敏 刘伟 张静 曾铮 "
                            "王秀英 李秀英 张秀英 刘洋 王磊 李强 张勇 王军")
                 .split(u' '))
            for (const NameFinding &f : CheckName(full.left(1), full.mid(1)).findings)
                if (f.kind == FindingKind::Homophone)
                    alarms.append(full + u'：' + f.text);
        QVERIFY2(alarms.isEmpty(), qPrintable(alarms.join(u'\n')));
    }

    // Rarity by use: level 2 alone is not rare. Characters common in names (the reports' lists and
    // the pools) and characters of the frequency list get no finding.
    void rarity_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("expected"); // "" for no finding, else level and a phrase
        for (const char *c : {"媛", "婷", "妍", "汐", "琪", "曦", "梓", "昊", "婧", "鑫", "张"})
            QTest::newRow(c) << QString::fromUtf8(c) << "";
        QTest::newRow("level 2 rare") << "彧"
                                      << "提示 二级字，不在常用3500字内";
        QTest::newRow("level 3 in names") << "晖"
                                          << "提示 名字里常见";
        QTest::newRow("level 3 rare") << "翀"
                                      << "注意 三级字";
        QTest::newRow("outside the table") << "丂"
                                           << "注意 不在通用规范汉字表里";
    }

    void rarity()
    {
        QFETCH(QString, given);
        QFETCH(QString, expected);
        QString got;
        for (const NameFinding &f : CheckName(QStringLiteral("王"), given).findings)
            if (f.kind == FindingKind::RareChar)
                got = FindingLevelName(f.level) + u' ' + f.text;
        if (expected.isEmpty())
            QVERIFY2(got.isEmpty(), qPrintable(got));
        else
            QVERIFY2(got.startsWith(expected.section(u' ', 0, 0)) &&
                         got.contains(expected.section(u' ', 1)),
                     qPrintable(got));
    }

    // Readings: surnames with their own reading (compound ones too) and given names read as names.
    void readings_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("reading");
        QTest::newRow("种") << "种"
                            << "明"
                            << "chóng míng";
        QTest::newRow("单于") << "单于"
                              << "明"
                              << "chán yú míng";
        QTest::newRow("那") << "那"
                            << "明"
                            << "nā míng";
        QTest::newRow("单") << "单"
                            << "明"
                            << "shàn míng";
        QTest::newRow("解") << "解"
                            << "明"
                            << "xiè míng";
        QTest::newRow("仇") << "仇"
                            << "明"
                            << "qiú míng";
        QTest::newRow("区") << "区"
                            << "明"
                            << "ōu míng";
        QTest::newRow("朴") << "朴"
                            << "明"
                            << "piáo míng";
        QTest::newRow("查") << "查"
                            << "明"
                            << "zhā míng";
        QTest::newRow("蔚 surname") << "蔚"
                                    << "然"
                                    << "yù rán";
        QTest::newRow("尉迟") << "尉迟"
                              << "明"
                              << "yù chí míng";
        QTest::newRow("万俟") << "万俟"
                              << "明"
                              << "mò qí míng";
        QTest::newRow("长孙") << "长孙"
                              << "明"
                              << "zhǎng sūn míng";
        QTest::newRow("重阳") << "李"
                              << "重阳"
                              << "lǐ chóng yáng";
        QTest::newRow("重光") << "李"
                              << "重光"
                              << "lǐ chóng guāng";
        QTest::newRow("朝阳") << "王"
                              << "朝阳"
                              << "wáng zhāo yáng";
        QTest::newRow("乐山") << "王"
                              << "乐山"
                              << "wáng yào shān";
        QTest::newRow("三省") << "王"
                              << "三省"
                              << "wáng sān xǐng";
        QTest::newRow("蔚 given") << "王"
                                  << "蔚然"
                                  << "wáng wèi rán";
        QTest::newRow("媛") << "李"
                            << "媛"
                            << "lǐ yuàn";
        QTest::newRow("长 given") << "李"
                                  << "长风"
                                  << "lǐ cháng fēng";
    }

    void readings()
    {
        QFETCH(QString, surname);
        QFETCH(QString, given);
        QFETCH(QString, reading);
        QCOMPARE(CheckName(surname, given).readings, reading);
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
        QVERIFY(CheckName(QStringLiteral("王"), QStringLiteral("鑫耀"))
                    .findings.back()
                    .text.contains(u"44"));
    }

    // Commonness from evidence: the published lists first (the yearly national name reports of
    // the household register, data/names/popular_names.txt), then the program's own pools; the
    // sentence says which.
    void commonness_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("mentions");
        QTest::newRow("most duplicated full name") << "王"
                                                   << "芳"
                                                   << "常见"
                                                   << "重名最多的姓名";
        QTest::newRow("张伟") << "张"
                              << "伟"
                              << "常见"
                              << "重名最多的姓名";
        QTest::newRow("newborn top ten") << "李"
                                         << "一诺"
                                         << "常见"
                                         << "在近年公布的热门名字里";
        QTest::newRow("both years") << "陈"
                                    << "浩宇"
                                    << "常见"
                                    << "二〇二一年新生男孩";
        QTest::newRow("population single name") << "陈"
                                                << "伟"
                                                << "常见"
                                                << "在公布的常用名字里";
        QTest::newRow("pool name") << "李"
                                   << "敬德"
                                   << "常见"
                                   << "在本程序的名字库里常见";
        QTest::newRow("pool name 2") << "李"
                                     << "子涵"
                                     << "常见"
                                     << "本程序的名字库";
        QTest::newRow("common characters") << "李"
                                           << "涵轩"
                                           << "较少"
                                           << "不在公布的热门名字里";
        QTest::newRow("common single") << "李"
                                       << "梓"
                                       << "较少"
                                       << "单用作名";
        QTest::newRow("rare characters") << "李"
                                         << "翀犇"
                                         << "罕见"
                                         << "的字都很少用来起名";
        QTest::newRow("one rare character") << "杜"
                                            << "子腾"
                                            << "罕见"
                                            << "「腾」很少用来起名";
    }

    void commonness()
    {
        QFETCH(QString, surname);
        QFETCH(QString, given);
        QFETCH(QString, expected);
        QFETCH(QString, mentions);
        const NameQuality q = CheckName(surname, given);
        QCOMPARE(CommonnessName(q.commonness), expected);
        QVERIFY2(q.commonnessText.contains(mentions), qPrintable(q.commonnessText));
        // A pool count is never worded as a fact about real children.
        if (q.commonnessText.contains(QStringLiteral("名字库")))
            QVERIFY(!q.commonnessText.contains(QStringLiteral("孩子很多")));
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
