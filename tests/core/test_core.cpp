#include "core/baby_info.h"
#include "core/file_io.h"
#include "core/gbk.h"
#include "core/paths.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/text_encoding.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QThread>
#include <QTemporaryDir>
#include <QtTest>

#include <set>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

    // Files read back in either encoding: valid UTF-8 is UTF-8, anything else GBK.
    void readsBothEncodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("gbk");
        const QString names = QStringLiteral("张三丰(99.5)  张三好(100)   \r\n");
        QTest::newRow("utf-8") << names.toUtf8() << names << false;
        QTest::newRow("gbk") << toGbk(names) << names << true;
        QTest::newRow("ascii") << QByteArray("abc\r\n") << QStringLiteral("abc\r\n") << false;
        QTest::newRow("utf-8 with a byte-order mark")
            << QByteArray("\xEF\xBB\xBF") + names.toUtf8() << names << false;
        // Letters, then a GBK character: its first byte would open a UTF-8 sequence, its second
        // cannot continue one.
        QTest::newRow("gbk after ascii")
            << QByteArray("Li ") + toGbk(u"娜") << QStringLiteral("Li 娜") << true;
        QTest::newRow("empty") << QByteArray() << QString() << false;
    }
    void readsBothEncodings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(bool, gbk);
        TextEncoding detected = gbk ? TextEncoding::Utf8 : TextEncoding::Gbk;
        QCOMPARE(decodeText(bytes, &detected), text);
        QCOMPARE(detected, gbk ? TextEncoding::Gbk : TextEncoding::Utf8);
    }

    // The first bytes of a longer file may end inside a character; that character is dropped.
    void readsAPrefixCutInACharacter()
    {
        const QString text = QStringLiteral("名字导出");
        const QByteArray utf8 = text.toUtf8();
        for (int cut = 1; cut <= 2; ++cut) {
            TextEncoding detected = TextEncoding::Gbk;
            QCOMPARE(decodeTextPrefix(utf8.chopped(cut), &detected), QStringLiteral("名字导"));
            QCOMPARE(detected, TextEncoding::Utf8);
        }
        TextEncoding detected = TextEncoding::Utf8;
        QCOMPARE(decodeTextPrefix(toGbk(text).chopped(1), &detected), QStringLiteral("名字导"));
        QCOMPARE(detected, TextEncoding::Gbk);
        QCOMPARE(decodeTextPrefix(utf8), text);
    }

    // The setting 导出编码 chooses how exports are written; UTF-8 unless it names GBK.
    void exportEncodingSetting_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("gbk");
        QTest::newRow("missing") << QString() << false;
        QTest::newRow("GBK") << QStringLiteral("GBK") << true;
        QTest::newRow("gb2312, lower case") << QStringLiteral("gb2312") << true;
        QTest::newRow("cp936 with spaces") << QStringLiteral(" CP936 ") << true;
        QTest::newRow("utf8") << QStringLiteral("utf8") << false;
        QTest::newRow("unknown") << QStringLiteral("big5") << false;
    }
    void exportEncodingSetting()
    {
        QFETCH(QString, stored);
        QFETCH(bool, gbk);
        if (!stored.isNull())
            QVERIFY(WriteSetting(QString::fromUtf16(kExportEncodingKey), stored));
        QCOMPARE(ExportEncoding(), gbk ? TextEncoding::Gbk : TextEncoding::Utf8);
        const QString path = home_.filePath(QStringLiteral("名字导出.txt"));
        // 𠀀 has no GBK form: UTF-8 keeps it, GBK writes '?' as the older program would.
        const QString text = QStringLiteral("张三丰(99.5)  𠀀\r\n");
        QVERIFY(WriteExportFile(path, text));
        QCOMPARE(readFile(path), gbk ? toGbk(text) : text.toUtf8());
        QCOMPARE(decodeText(readFile(path)), gbk ? QStringLiteral("张三丰(99.5)  ?\r\n") : text);
    }
    void exportEncodingRoundTrip()
    {
        QVERIFY(SetExportEncoding(TextEncoding::Gbk));
        QCOMPARE(ReadSetting(QString::fromUtf16(kExportEncodingKey)), QStringLiteral("GBK"));
        QCOMPARE(ExportEncoding(), TextEncoding::Gbk);
        QVERIFY(SetExportEncoding(TextEncoding::Utf8));
        QCOMPARE(ReadSetting(QString::fromUtf16(kExportEncodingKey)), QStringLiteral("UTF-8"));
        QCOMPARE(SettingDefault(QString::fromUtf16(kExportEncodingKey)), QStringLiteral("UTF-8"));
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
        qputenv("TMPDIR", other.path().toUtf8());
        resetPathsForTesting();

        const QString fallback = other.path() + QStringLiteral("/3d-%1/").arg(::getuid());
        QCOMPARE(DataDir(), fallback);
        QCOMPARE(SettingsFile(), other.filePath(QStringLiteral("config/Brimsoft.txt")));
        QVERIFY(WriteSetting(QStringLiteral("编辑框1.内容"), QStringLiteral("王")));
        QCOMPARE(ReadSetting(QStringLiteral("编辑框1.内容")), QStringLiteral("王"));
        QVERIFY(QFile::exists(other.filePath(QStringLiteral("config/Brimsoft.txt"))));
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("TMPDIR");
    }

    // What stands under the fallback folder's name before the program looks: it ends up with a
    // real folder of its own, mode 0700, and never writes into someone else's.
    void fallbackFolderIsPrivate_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("missing") << "missing";
        QTest::newRow("open to everyone") << "mode 0777";
        QTest::newRow("a link to another folder") << "link";
        QTest::newRow("a plain file") << "file";
        QTest::newRow("another user's folder") << "foreign";
    }
    void fallbackFolderIsPrivate()
    {
        QFETCH(QString, state);
        QTemporaryDir tmp;
        const QString name = tmp.path() + QStringLiteral("/3d-%1").arg(::getuid());
        const QString elsewhere = tmp.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkdir(elsewhere));
        if (state == QLatin1String("mode 0777")) {
            QVERIFY(QDir().mkdir(name));
            QVERIFY(QFile::setPermissions(name, QFileDevice::Permissions(0x7777)));
        } else if (state == QLatin1String("link")) {
            QVERIFY(QFile::link(elsewhere, name));
        } else if (state == QLatin1String("file")) {
            writeFile(name, "x");
        } else if (state == QLatin1String("foreign")) {
            if (::getuid() != 0)
                QSKIP("needs root to give a folder to another user");
            QVERIFY(QDir().mkdir(name));
            QCOMPARE(::chown(QFile::encodeName(name).constData(), 65534, 65534), 0);
        }
        qputenv("TMPDIR", tmp.path().toUtf8());
        qputenv("NORVEX_HOME", QByteArray("/proc/version/no-folder"));
        const QString dir = DataDir();
        qunsetenv("TMPDIR");

        struct stat st {};
        QCOMPARE(::lstat(QFile::encodeName(dir).constData(), &st), 0);
        QVERIFY(S_ISDIR(st.st_mode));
        QCOMPARE(st.st_uid, ::getuid());
        QCOMPARE(st.st_mode & 07777, mode_t(0700));
        QVERIFY(QDir(elsewhere).isEmpty());
        if (state == QLatin1String("foreign")) {
            QVERIFY(dir != name + QLatin1Char('/'));
            QVERIFY(QDir(name).isEmpty());
        } else {
            QCOMPARE(dir, name + QLatin1Char('/'));
        }
    }

    // A data folder that cannot take new files is not the data folder, even when an old note file
    // in it can still be written over.
    void readOnlyFolderWithANoteFallsBack()
    {
        QTemporaryDir tmp;
        QVERIFY(QFile::setPermissions(tmp.path(), QFileDevice::Permissions(0x7755)));
        const QString data = tmp.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkdir(data));
        writeFile(data + QStringLiteral("/用户注意.txt"), "old note");
        QVERIFY(QFile::setPermissions(data + QStringLiteral("/用户注意.txt"), QFileDevice::Permissions(0x6666)));
        QVERIFY(QFile::setPermissions(data, QFileDevice::Permissions(0x5555)));
        const auto check = [&data, &tmp]() -> int {
            qputenv("NORVEX_HOME", data.toUtf8());
            qputenv("TMPDIR", tmp.path().toUtf8());
            qputenv("XDG_CONFIG_HOME", tmp.filePath(QStringLiteral("config")).toUtf8());
            resetPathsForTesting();
            if (DataDir() != tmp.path() + QStringLiteral("/3d-%1/").arg(::getuid()))
                return 1;
            if (SettingsFile() != tmp.filePath(QStringLiteral("config/Brimsoft.txt")))
                return 2;
            return WriteSetting(QStringLiteral("k"), QStringLiteral("v")) ? 0 : 3;
        };
        int result = -1;
        if (::getuid() != 0) {
            result = check();
        } else {
            // Root writes anywhere: look as an ordinary user does, in a child process.
            QCOMPARE(::chown(QFile::encodeName(tmp.path()).constData(), 65534, 65534), 0);
            QCOMPARE(::chown(QFile::encodeName(data + QStringLiteral("/用户注意.txt")).constData(), 65534, 65534), 0);
            QCOMPARE(::chown(QFile::encodeName(data).constData(), 65534, 65534), 0);
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
                    ::_exit(9);
                ::_exit(check());
            }
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY(WIFEXITED(status));
            result = WEXITSTATUS(status);
        }
        qunsetenv("TMPDIR");
        qunsetenv("XDG_CONFIG_HOME");
        QFile::setPermissions(data, QFileDevice::Permissions(0x7700));
        QCOMPARE(result, 0);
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
        // The replacements left no temporary files behind (the lock file stays).
        QCOMPARE(QDir(home_.path()).entryList({QStringLiteral("*Norvexsoft.p*")}, QDir::Files | QDir::Hidden),
                 QStringList({QStringLiteral("Norvexsoft.p"), QStringLiteral("Norvexsoft.p.lock")}));
    }

    void unchangedValuesLeaveTheFileAlone()
    {
        writeFile(SettingsFile(), "[嘉名起名软件]\n编辑框1.内容=张\n组合框_时=3\n");
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(SettingsFile()).constData(), &before), 0);
        QVERIFY(WriteSettings({{QStringLiteral("编辑框1.内容"), QStringLiteral("张")},
                               {QStringLiteral("组合框_时"), QStringLiteral("3")}}));
        struct stat after {};
        QCOMPARE(::stat(QFile::encodeName(SettingsFile()).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino); // not replaced
        QVERIFY(WriteSetting(QStringLiteral("编辑框1.内容"), QStringLiteral("王")));
        QCOMPARE(readFile(SettingsFile()), QByteArray("[嘉名起名软件]\n编辑框1.内容=王\n组合框_时=3\n"));
    }

    // A failed write says so: here a folder stands where the settings file should be.
    void failedWriteReturnsFalse()
    {
        QVERIFY(QDir().mkdir(SettingsFile()));
        resetSettingsProblemsForTesting();
        QStringList told;
        setSettingsProblemHandler([&told](const QString &m) { told << m; });
        QVERIFY(!WriteSetting(QStringLiteral("编辑框1.内容"), QStringLiteral("王")));
        QVERIFY(!WriteSetting(QStringLiteral("编辑框4.内容"), QStringLiteral("李")));
        QCOMPARE(ReadSetting(QStringLiteral("编辑框1.内容"), QStringLiteral("无")), QStringLiteral("无"));
        setSettingsProblemHandler({});
        // Told once, in words that name the folder and what follows from it.
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains(SettingsFile()) && told.first().contains(QStringLiteral("文件夹")) &&
                     told.first().contains(QStringLiteral("丢失")),
                 qPrintable(told.first()));
        QVERIFY(QDir().rmdir(SettingsFile()));
    }

    // Only plain files are read: a FIFO under the settings file's name never makes the program wait,
    // and a settings file far too large is put aside with a message instead of being read.
    void settingsFileThatIsNoFile()
    {
        QCOMPARE(::mkfifo(QFile::encodeName(SettingsFile()).constData(), 0600), 0);
        resetSettingsProblemsForTesting();
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(ReadSetting(QStringLiteral("编辑框1.内容"), QStringLiteral("无")), QStringLiteral("无"));
        QVERIFY(clock.elapsed() < 2000);
        QVERIFY(lastSettingsProblem().contains(QStringLiteral("不是普通文件")));
        // A write puts a real file in its place.
        QVERIFY(WriteSetting(QStringLiteral("编辑框1.内容"), QStringLiteral("王")));
        QVERIFY(QFileInfo(SettingsFile()).isFile());
        QCOMPARE(ReadSetting(QStringLiteral("编辑框1.内容")), QStringLiteral("王"));

        resetSettingsProblemsForTesting();
        QByteArray big = "[嘉名起名软件]\n编辑框1.内容=张\n";
        big += QByteArray(int(kMaxSettingsFileBytes), 'x');
        writeFile(SettingsFile(), big);
        clock.restart();
        QCOMPARE(ReadSetting(QStringLiteral("编辑框1.内容"), QStringLiteral("无")), QStringLiteral("无"));
        QVERIFY(clock.elapsed() < 2000);
        const QStringList aside = QDir(home_.path()).entryList({QStringLiteral("Norvexsoft.p.damaged-*")});
        QCOMPARE(aside.size(), 1);
        QCOMPARE(QFileInfo(home_.filePath(aside.first())).size(), big.size());
        QVERIFY2(lastSettingsProblem().contains(aside.first()), qPrintable(lastSettingsProblem()));
        QVERIFY(WriteSetting(QStringLiteral("编辑框1.内容"), QStringLiteral("李")));
        QCOMPARE(ReadSetting(QStringLiteral("编辑框1.内容")), QStringLiteral("李"));
        QFile::remove(home_.filePath(aside.first()));
    }

    // The family's data is the user's alone: the data and work folders 0700, the files the program
    // writes 0600, and those an earlier version left open to others are tightened at start.
    void privateFilesAndFolders()
    {
        QTemporaryDir tmp;
        const QString data = tmp.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(data + QStringLiteral("/嘉名起名软件")));
        writeFile(data + QStringLiteral("/Norvexsoft.p"), "[嘉名起名软件]\n编辑框9.内容=陈\n");
        writeFile(data + QStringLiteral("/生辰八字.htm"), "<html></html>");
        writeFile(data + QStringLiteral("/嘉名起名软件/NamePf.htm"), "<html></html>");
        for (const QString &path : {data, data + QStringLiteral("/嘉名起名软件")})
            QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions(0x7755)));
        for (const QString &path : {data + QStringLiteral("/Norvexsoft.p"), data + QStringLiteral("/生辰八字.htm"),
                                    data + QStringLiteral("/嘉名起名软件/NamePf.htm")})
            QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions(0x6644)));
        qputenv("NORVEX_HOME", data.toUtf8());
        resetPathsForTesting();
        initPaths();
        QVERIFY(WriteSetting(QStringLiteral("编辑框10.内容"), QStringLiteral("静")));
        QVERIFY(writeFileAtomically(WorkDir() + QStringLiteral("名字导出.txt"), "x"));
        const auto mode = [](const QString &path) {
            struct stat st {};
            return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
        };
        QCOMPARE(mode(data), 0700);
        QCOMPARE(mode(WorkDir()), 0700);
        for (const QString &path : {data + QStringLiteral("/Norvexsoft.p"), data + QStringLiteral("/生辰八字.htm"),
                                    WorkDir() + QStringLiteral("NamePf.htm"), WorkDir() + QStringLiteral("名字导出.txt"),
                                    data + QStringLiteral("/用户注意.txt")})
            QVERIFY2(mode(path) == 0600, qPrintable(path + QStringLiteral(" %1").arg(mode(path), 0, 8)));
        // A fresh data folder is made private from the start.
        const QString fresh = tmp.filePath(QStringLiteral("fresh/Norvex"));
        qputenv("NORVEX_HOME", fresh.toUtf8());
        resetPathsForTesting();
        initPaths();
        QCOMPARE(mode(fresh), 0700);
        QCOMPARE(mode(WorkDir()), 0700);
    }

    // Without a home folder nothing is written to "/": the temporary folder is used, and said so.
    void noHomeFallsBackWithANotice()
    {
        QTemporaryDir tmp;
        qunsetenv("NORVEX_HOME");
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
        const QByteArray home = qgetenv("HOME");
        qunsetenv("HOME");
        qputenv("TMPDIR", tmp.path().toUtf8());
        resetPathsForTesting();
        const QString dir = DataDir();
        const QString notice = FallbackNotice();
        const bool fallback = UsingFallbackFolder();
        const QString settings = SettingsFile();
        qputenv("HOME", home);
        qunsetenv("TMPDIR");
        QCOMPARE(dir, tmp.path() + QStringLiteral("/3d-%1/").arg(::getuid()));
        QVERIFY(fallback);
        QVERIFY(settings.startsWith(dir));
        QVERIFY2(notice.contains(QStringLiteral("HOME")) && notice.contains(dir), qPrintable(notice));
        QVERIFY(!QFileInfo::exists(QStringLiteral("/.local/share/Norvex")));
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

    // Whatever the file holds, an unrelated write keeps it: the lines it does not change go back
    // byte for byte, the values stay readable, and a GBK file becomes UTF-8 with its original kept.
    void settingsSurviveAnUnrelatedWrite_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("values"); // section|key|value readable before and after
        QTest::addColumn<QByteArrayList>("kept"); // bytes the rewritten file still holds
        QTest::addColumn<bool>("converted");      // rewritten as UTF-8, the original in ".bak"
        const QByteArray gbk = toGbk(u"[嘉名起名软件]\r\n编辑框1.内容=欧阳\r\n组合框_时=24\r\n");
        const QString main = QStringLiteral("嘉名起名软件|");

        QTest::newRow("comment") << QByteArray("; 手写的注释\n[嘉名起名软件]\n编辑框1.内容=张\n")
                                 << QStringList{main + "编辑框1.内容|张"}
                                 << QByteArrayList{"; 手写的注释\n[嘉名起名软件]\n编辑框1.内容=张\n"} << false;
        QTest::newRow("key before any section")
            << QByteArray("orphan=1\n[嘉名起名软件]\n编辑框1.内容=张\n") << QStringList{main + "编辑框1.内容|张"}
            << QByteArrayList{"orphan=1\n"} << false;
        QTest::newRow("GBK file") << gbk << QStringList{main + "编辑框1.内容|欧阳", main + "组合框_时|24"}
                                  << QByteArrayList{"[嘉名起名软件]\r\n编辑框1.内容=欧阳\r\n组合框_时=24\r\n"} << true;
        QTest::newRow("GBK section beside UTF-8")
            << QByteArray("[嘉名起名软件]\n组合框_时=3\n") + toGbk(u"[旧版]\r\n姓=司马\r\n名=懿\r\n")
            << QStringList{main + "组合框_时|3", QStringLiteral("旧版|姓|司马"), QStringLiteral("旧版|名|懿")}
            << QByteArrayList{"[嘉名起名软件]\n组合框_时=3\n", "[旧版]\r\n姓=司马\r\n名=懿\r\n"} << true;
        QTest::newRow("control character")
            << QByteArray("[嘉名起名软件]\nbad=a\x1b[31mb\n编辑框1.内容=张\n") << QStringList{main + "编辑框1.内容|张"}
            << QByteArrayList{"bad=a\x1b[31mb\n"} << false;
        QTest::newRow("nul bytes")
            << QByteArray("[嘉名起名软件]\n\0\0\0=\0\n编辑框1.内容=张\n", sizeof("[嘉名起名软件]\n\0\0\0=\0\n编辑框1.内容=张\n") - 1)
            << QStringList{main + "编辑框1.内容|张"} << QByteArrayList{QByteArray("\n\0\0\0=\0\n", 7)} << false;
        QTest::newRow("BOM and CR LF")
            << QByteArray("\xEF\xBB\xBF[嘉名起名软件]\r\n编辑框1.内容=张\r\n") << QStringList{main + "编辑框1.内容|张"}
            << QByteArrayList{"\xEF\xBB\xBF[嘉名起名软件]\r\n编辑框1.内容=张\r\nplaysound=0\r\n"} << false;
        QTest::newRow("cut mid-character")
            << QByteArray("[嘉名起名软件]\n编辑框1.内容=张\n组合框_年=3\n编辑框9.内容=\xE7\x8E")
            << QStringList{main + "编辑框1.内容|张", main + "组合框_年|3"}
            << QByteArrayList{"编辑框9.内容=\xE7\x8E"} << false;
        QTest::newRow("empty") << QByteArray() << QStringList{} << QByteArrayList{} << false;
    }
    void settingsSurviveAnUnrelatedWrite()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, values);
        QFETCH(QByteArrayList, kept);
        QFETCH(bool, converted);
        const QString bak = SettingsFile() + QStringLiteral(".bak");
        QFile::remove(bak);
        writeFile(SettingsFile(), content);
        const auto checkValues = [&values] {
            for (const QString &v : values) {
                const QStringList f = v.split(QLatin1Char('|'));
                QCOMPARE(readIniValue(SettingsFile(), f.at(0), f.at(1), QStringLiteral("缺")), f.at(2));
            }
        };
        checkValues();
        QCOMPARE(ReadSetting(QStringLiteral("playsound"), QStringLiteral("1")), QStringLiteral("1"));

        QVERIFY(WriteSetting(QStringLiteral("playsound"), QStringLiteral("0")));
        QCOMPARE(ReadSetting(QStringLiteral("playsound"), QStringLiteral("1")), QStringLiteral("0"));
        checkValues();
        const QByteArray after = readFile(SettingsFile());
        for (const QByteArray &k : kept)
            QVERIFY2(after.contains(k), k.constData());
        QCOMPARE(QFile::exists(bak), converted);
        if (converted) {
            QCOMPARE(readFile(bak), content);
            QVERIFY(QByteArrayView(after).isValidUtf8());
            // Converted once: a second write leaves the backup alone.
            QVERIFY(QFile::remove(bak));
            QVERIFY(WriteSetting(QStringLiteral("playsound"), QStringLiteral("1")));
            QVERIFY(!QFile::exists(bak));
        } else {
            // Only the new key was added: every byte of the old file is still there, in order.
            QByteArray stripped = after;
            const qsizetype at = stripped.indexOf("playsound=0");
            QVERIFY(at >= 0);
            stripped.remove(at, stripped.indexOf('\n', at) - at + 1);
            QVERIFY(stripped.startsWith(content));
        }
    }

    void otherSectionsSurviveAWrite()
    {
        writeFile(SettingsFile(), "[other]\nplaysound=0\n[嘉名起名软件]\nplaysound=1\n");
        QVERIFY(WriteSetting(QStringLiteral("编辑框4.内容"), QStringLiteral("李")));
        QCOMPARE(ReadSetting(QStringLiteral("playsound")), QStringLiteral("1"));
        QCOMPARE(readIniValue(SettingsFile(), QStringLiteral("other"), QStringLiteral("playsound"), {}),
                 QStringLiteral("0"));
    }

    // Threads of one program: no write is lost.
    void concurrentWritesKeepEveryKey()
    {
        QList<QThread *> threads;
        for (int t = 0; t < 4; ++t) {
            threads.append(QThread::create([t] {
                for (int i = 0; i < 10; ++i)
                    WriteSetting(QStringLiteral("t%1_%2").arg(t).arg(i), QString::number(i));
            }));
            threads.last()->start();
        }
        for (QThread *t : threads) {
            QVERIFY(t->wait(30000));
            delete t;
        }
        for (int t = 0; t < 4; ++t)
            for (int i = 0; i < 10; ++i)
                QCOMPARE(ReadSetting(QStringLiteral("t%1_%2").arg(t).arg(i)), QString::number(i));
    }

    // Programs writing at once (the desktop program and the command line, say): only the lock on
    // the file stands between them, since each has its own in-process mutex. No write is lost.
    void concurrentProgramsKeepEveryKey()
    {
        int gate[2];
        QCOMPARE(::pipe(gate), 0);
        QList<pid_t> children;
        for (int p = 0; p < 4; ++p) {
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                ::close(gate[1]);
                char c;
                (void)!::read(gate[0], &c, 1); // returns once the parent closes its end
                bool ok = true;
                for (int i = 0; i < 25; ++i)
                    ok = WriteSetting(QStringLiteral("p%1_%2").arg(p).arg(i), QString::number(i)) &&
                         ok;
                ::_exit(ok ? 0 : 1);
            }
            children.append(child);
        }
        ::close(gate[0]);
        ::close(gate[1]); // all four start together
        for (pid_t child : children) {
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY(WIFEXITED(status));
            QCOMPARE(WEXITSTATUS(status), 0);
        }
        int missing = 0;
        for (int p = 0; p < 4; ++p)
            for (int i = 0; i < 25; ++i)
                missing +=
                    ReadSetting(QStringLiteral("p%1_%2").arg(p).arg(i)) != QString::number(i);
        QCOMPARE(missing, 0);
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
