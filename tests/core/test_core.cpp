#include "core/baby_info.h"
#include "core/gbk.h"
#include "core/paths.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/text.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <set>

using namespace jm;

class TestCore : public QObject {
    Q_OBJECT

    QTemporaryDir home_;

    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        qputenv("NORVEX_HOME", home_.path().toUtf8());
        resetPathsForTesting();
    }
    void init()
    {
        qputenv("NORVEX_HOME", home_.path().toUtf8());
        resetPathsForTesting();
        QFile::remove(home_.filePath(QStringLiteral("Norvexsoft.p")));
    }

    void gbkCodec()
    {
        QCOMPARE(toGbk(u"你好"), QByteArray("\xC4\xE3\xBA\xC3"));
        QCOMPARE(toGbk(u"右"), QByteArray("\xD3\xD2"));
        QCOMPARE(fromGbk(QByteArray("\xD7\xF3")), QStringLiteral("左"));
        QCOMPARE(gbkLength(u"2008年2月7日"), 4 + 2 * 3 + 2);
        QCOMPARE(gbkLength(u""), 0);
    }

    void textCuts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("date") << "2008年2月7日" << "年" << "2008" << "2月7日";
        QTest::newRow("absent ascii marker drops its byte length") << "abcdef" << "xy" << "" << "cdef";
        QTest::newRow("absent chinese marker drops two bytes") << "abcdef" << "甲" << "" << "cdef";
        QTest::newRow("absent marker over chinese text") << "甲乙丙" << "xy" << "" << "乙丙";
        QTest::newRow("absent marker cuts a character in half") << "甲乙丙" << "x" << "" << "乙丙";
        QTest::newRow("marker longer than text") << "ab" << "xyz" << "" << "";
        QTest::newRow("first occurrence wins") << "|1|大吉|1|凶|" << "|1|" << "" << "大吉|1|凶|";
        QTest::newRow("marker at the end") << "abc" << "c" << "ab" << "";
    }
    void textCuts()
    {
        QFETCH(QString, text);
        QFETCH(QString, marker);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QCOMPARE(TextBefore(text, marker), before);
        QCOMPARE(TextAfter(text, marker), after);
    }

    void urlEncode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("space and plus") << "a b+c" << "a%20b%2Bc";
        QTest::newRow("kept as is") << "A-Z_0.9*,/@" << "A-Z_0.9*,/@";
        QTest::newRow("右") << "右" << "%D3%D2";
        QTest::newRow("左") << "左" << "%D7%F3";
        QTest::newRow("reserved and low bytes") << "?=&:~`\t" << "%3F%3D%26%3A%7E%60%09";
    }
    void urlEncode()
    {
        QFETCH(QString, text);
        QFETCH(QString, encoded);
        QCOMPARE(UrlEncode(text), encoded);
    }

    void utf8ToGbk()
    {
        const QString t = Utf8ToGbk(QByteArray("\xE4\xBD\xA0\xE5\xA5\xBD"));
        QCOMPARE(toGbk(t), QByteArray("\xC4\xE3\xBA\xC3"));
        // Stops at NUL; characters GBK lacks become '?'.
        QCOMPARE(Utf8ToGbk(QByteArray("ab\0cd", 5)), QStringLiteral("ab"));
        QCOMPARE(Utf8ToGbk(QStringLiteral("a😀b").toUtf8()), QStringLiteral("a?b"));
    }

    void regexExtract()
    {
        const QString text = QStringLiteral("头说明下第一部分-->正文说明下第五部分尾");
        QCOMPARE(RegexExtract(text, QStringLiteral("说明下第一部分\\-{1,5}>(.*?)说明下第五部分")),
                 QStringLiteral("正文"));
        QCOMPARE(RegexExtract(text, QStringLiteral("不存在(.*?)标记")), QString());
        // Case-insensitive, dot across lines, first match, removals.
        QCOMPARE(RegexExtract(QStringLiteral("<TD>a\nb</td><td>c</td>"), QStringLiteral("<td>(.*?)</td>"),
                              QStringLiteral("\n")),
                 QStringLiteral("ab"));
        QCOMPARE(RegexExtract(text, QStringLiteral("(unclosed")), QString());
    }

    void stripTags()
    {
        QCOMPARE(StripTags(QStringLiteral("<p>a<br>b</p>")), QStringLiteral("ab"));
        QCOMPARE(StripTags(QStringLiteral("x<a\nhref='y'>z</a>")), QStringLiteral("xz"));
        QCOMPARE(StripTags(QStringLiteral("1 < 2")), QStringLiteral("1 < 2"));
    }

    void halfWidth()
    {
        QCOMPARE(toHalfWidth(QStringLiteral("ＡＢｃ１２３，　！")), QStringLiteral("ABc123, !"));
        QCOMPARE(toHalfWidth(QStringLiteral("张三")), QStringLiteral("张三"));
    }

    void dataDirWritesNote()
    {
        const QString dir = DataDir();
        QCOMPARE(dir, QDir(home_.path()).absolutePath() + QLatin1Char('/'));
        const QByteArray note = readFile(dir + QStringLiteral("用户注意.txt"));
        QCOMPARE(note, toGbk(QString::fromUtf16(kNoteText)) + "\r\n");
        // Rewritten at every use.
        writeFile(dir + QStringLiteral("用户注意.txt"), "changed");
        DataDir();
        QCOMPARE(readFile(dir + QStringLiteral("用户注意.txt")), note);

        QCOMPARE(SettingsFile(), dir + QStringLiteral("Norvexsoft.p"));
        QCOMPARE(WorkDir(), dir + QStringLiteral("嘉名起名软件/"));
        QVERIFY(QDir(WorkDir()).exists());
        QVERIFY(TempDir().endsWith(QLatin1Char('/')));
    }

    void unwritableHomeFallsBack()
    {
        // NORVEX_HOME names a file, so no folder can be made there.
        QTemporaryDir other;
        const QString notADir = other.filePath(QStringLiteral("plain-file"));
        writeFile(notADir, "x");
        qputenv("NORVEX_HOME", notADir.toUtf8());
        qputenv("XDG_CONFIG_HOME", other.filePath(QStringLiteral("config")).toUtf8());
        resetPathsForTesting();

        QCOMPARE(DataDir(), TempDir() + QStringLiteral("3d/"));
        QVERIFY(QDir(DataDir()).exists());
        QCOMPARE(SettingsFile(), other.filePath(QStringLiteral("config/Brimsoft.txt")));
        QVERIFY(WriteSetting(QStringLiteral("编辑框1.内容"), QStringLiteral("王")));
        QCOMPARE(ReadSetting(QStringLiteral("编辑框1.内容")), QStringLiteral("王"));
        QVERIFY(QFile::exists(other.filePath(QStringLiteral("config/Brimsoft.txt"))));
        qunsetenv("XDG_CONFIG_HOME");
    }

    void settingsRoundTrip()
    {
        QCOMPARE(ReadSetting(QStringLiteral("编辑框1.内容"), QStringLiteral("默认")), QStringLiteral("默认"));
        QVERIFY(WriteSetting(QStringLiteral("编辑框1.内容"), QStringLiteral("欧阳")));
        QVERIFY(WriteSetting(QStringLiteral("辈份限定字2"), QStringLiteral("a=b; [c] \\ 行一\n行二")));
        QVERIFY(WriteSetting(QStringLiteral("编辑框1.内容"), QStringLiteral("司马")));
        const QString controls = QStringLiteral("a\x01b\tc") + QChar::ReplacementCharacter + QStringLiteral("\\u0041");
        QVERIFY(WriteSetting(QStringLiteral("控制字符"), controls));
        QCOMPARE(ReadSetting(QStringLiteral("控制字符")), controls);
        // Keys the file format cannot hold are refused, not silently lost.
        for (const QString &bad : {QStringLiteral(";k"), QStringLiteral(" k"), QStringLiteral("[x"),
                                   QStringLiteral("a=b"), QString()})
            QVERIFY2(!WriteSetting(bad, QStringLiteral("v")), qPrintable(bad));
        QCOMPARE(ReadSetting(QStringLiteral("编辑框1.内容")), QStringLiteral("司马"));
        QCOMPARE(ReadSetting(QStringLiteral("辈份限定字2")), QStringLiteral("a=b; [c] \\ 行一\n行二"));

        const QString file = QString::fromUtf8(readFile(SettingsFile()));
        QVERIFY(file.startsWith(QStringLiteral("[嘉名起名软件]\n")));
        QCOMPARE(file.count(QStringLiteral("编辑框1.内容=")), 1);
        // The replacement left no temporary files behind.
        QCOMPARE(QDir(home_.path()).entryList({QStringLiteral("Norvexsoft.p*")}, QDir::Files).size(), 1);
    }

    void unchangedValuesLeaveTheFileAlone()
    {
        QVERIFY(WriteSettings({{QStringLiteral("编辑框1.内容"), QStringLiteral("张")},
                               {QStringLiteral("组合框_时"), QStringLiteral("3")}}));
        QCOMPARE(ReadSetting(QStringLiteral("编辑框1.内容")), QStringLiteral("张"));
        QCOMPARE(ReadIndex(QStringLiteral("组合框_时"), 0), 3);
        // A hand-made comment survives a write of values the file already holds ...
        writeFile(SettingsFile(), "; kept\n[嘉名起名软件]\n编辑框1.内容=张\n组合框_时=3\n");
        QVERIFY(WriteSetting(QStringLiteral("编辑框1.内容"), QStringLiteral("张")));
        QVERIFY(readFile(SettingsFile()).startsWith("; kept"));
        // ... and goes with the first real change.
        QVERIFY(WriteSetting(QStringLiteral("编辑框1.内容"), QStringLiteral("王")));
        QVERIFY(!readFile(SettingsFile()).contains("; kept"));
        QCOMPARE(ReadIndex(QStringLiteral("组合框_时"), 0), 3);
    }

    void settingsIndexesAndLimits()
    {
        QCOMPARE(ReadIndex(QStringLiteral("组合框_时"), 7), 7);
        QVERIFY(WriteSetting(QStringLiteral("组合框_时"), QStringLiteral("abc")));
        QCOMPARE(ReadIndex(QStringLiteral("组合框_时"), 7), 0);
        QVERIFY(WriteSetting(QStringLiteral("组合框_时"), QStringLiteral("")));
        QCOMPARE(ReadIndex(QStringLiteral("组合框_时"), 7), 0);
        QVERIFY(WriteIndex(QStringLiteral("组合框_时"), 24));
        QCOMPARE(ReadIndex(QStringLiteral("组合框_时"), 0), 24);

        const QString longValue(6000, QChar(u'名')); // 12000 GBK bytes
        QVERIFY(WriteSetting(QStringLiteral("long"), longValue));
        QCOMPARE(ReadSetting(QStringLiteral("long")).size(), kMaxSettingBytes / 2);
    }

    void junkSettingsFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QByteArray binary;
        for (int i = 0; i < 4096; ++i)
            binary.append(char((i * 7919) & 0xFF));
        QTest::newRow("binary") << binary;
        QTest::newRow("truncated") << QByteArray("[嘉名起名软件]\n编辑框1.内容=张\n组合框_年=3");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("only other sections") << QByteArray("[other]\nplaysound=0\n");
        QTest::newRow("nul bytes") << QByteArray("[嘉名起名软件]\n\0\0\0=\0\n", 20);
    }
    void junkSettingsFile()
    {
        QFETCH(QByteArray, content);
        writeFile(SettingsFile(), content);
        QCOMPARE(ReadSetting(QStringLiteral("playsound"), QStringLiteral("1")), QStringLiteral("1"));
        QCOMPARE(ReadIndex(QStringLiteral("组合框2.现行选中项"), 68), 68);

        QVERIFY(WriteSetting(QStringLiteral("playsound"), QStringLiteral("0")));
        QCOMPARE(ReadSetting(QStringLiteral("playsound"), QStringLiteral("1")), QStringLiteral("0"));
        // The rewritten file is clean text: sections and key=value lines only.
        const QString text = QString::fromUtf8(readFile(SettingsFile()));
        QVERIFY(!text.contains(QChar::ReplacementCharacter));
        for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            QVERIFY2(line.startsWith(QLatin1Char('[')) || line.contains(QLatin1Char('=')), qPrintable(line));
        QVERIFY(text.contains(QStringLiteral("[嘉名起名软件]\n")));
    }

    void otherSectionsSurviveAWrite()
    {
        writeFile(SettingsFile(), "[other]\nplaysound=0\n[嘉名起名软件]\nplaysound=1\n");
        QVERIFY(WriteSetting(QStringLiteral("编辑框4.内容"), QStringLiteral("李")));
        QCOMPARE(ReadSetting(QStringLiteral("playsound")), QStringLiteral("1"));
        QCOMPARE(readIniValue(SettingsFile(), QStringLiteral("other"), QStringLiteral("playsound"), {}),
                 QStringLiteral("0"));
    }

    void firstStartDefaults()
    {
        const QDate today(2026, 12, 13);
        const BabyInfo start = BabyInfo::startDefaults(today);
        const BabyInfo read = ReadBabyInfo(start);
        QCOMPARE(read, start);
        QCOMPARE(read.yearText(), QStringLiteral("2026"));
        QCOMPARE(read.monthText(), QStringLiteral("12"));
        QCOMPARE(read.dayText(), QStringLiteral("13"));
        QCOMPARE(read.hourText(), QStringLiteral("0"));
        QVERIFY(read.surname.isEmpty());
        QCOMPARE(SettingDefault(QStringLiteral("组合框2.现行选中项"), today), QStringLiteral("68"));
        QCOMPARE(SettingDefault(QStringLiteral("组合框_年"), today), QStringLiteral("56"));
        QCOMPARE(SettingDefault(QStringLiteral("组合框_日"), today), QStringLiteral("12"));
        QCOMPARE(SettingDefault(QStringLiteral("playsound"), today), QStringLiteral("1"));
        QCOMPARE(SettingDefault(QStringLiteral("组合框3.现行选中项"), today), QString());
    }

    void babyInfoRoundTrip()
    {
        BabyInfo b;
        b.surname = QStringLiteral("欧阳");
        b.sex = 1;
        b.nameLength = 2;
        b.yearIndex = 38;
        b.monthIndex = 8;
        b.dayIndex = 9;
        b.hourIndex = BabyInfo::kUnknownHour;
        WriteBabyInfo(b);
        const BabyInfo back = ReadBabyInfo(BabyInfo::startDefaults());
        QCOMPARE(back, b);
        QCOMPARE(back.hourText(), QStringLiteral("未知"));
        QCOMPARE(back.yearText(), QStringLiteral("2008"));
        QCOMPARE(ReadSetting(QStringLiteral("组合框_时")), QStringLiteral("24"));
    }

    void randomSource()
    {
        RandomSource a(42), b(42);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int x = a.between(3, 9);
            QCOMPARE(b.between(3, 9), x); // same seed, same sequence
            QVERIFY(x >= 3 && x <= 9);
            seen.insert(x);
        }
        QCOMPARE(int(seen.size()), 7); // both ends are reachable
        QCOMPARE(a.between(5, 5), 5);
        QCOMPARE(a.index(0), 0);

        // Successive draws of the shared source do not repeat one another the way a generator
        // re-seeded from the clock would.
        RandomSource &shared = RandomSource::threadLocal();
        std::set<int> draws;
        for (int i = 0; i < 200; ++i)
            draws.insert(shared.between(0, 1 << 30));
        QVERIFY(draws.size() >= 199);
    }
};

QTEST_GUILESS_MAIN(TestCore)
#include "test_core.moc"
