// Runs jiaming-cli as a user would and checks its output and exit codes.
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <grp.h>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

static QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class TestCli : public QObject {
    Q_OBJECT
    QTemporaryDir home_;

    struct Run {
        int code;
        QString out;
        QString err;
    };
    QProcessEnvironment env(const QList<std::pair<QString, QString>> &extra = {}) const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("NORVEX_HOME"), home_.path());
        for (const auto &[name, value] : extra)
            e.insert(name, value);
        return e;
    }
    Run cli(const QStringList &args, const QProcessEnvironment &environment = {})
    {
        return runAll({args}, environment).first();
    }
    // Starts every command at once and waits for all of them.
    QList<Run> runAll(const QList<QStringList> &commands,
                      const QProcessEnvironment &environment = {})
    {
        std::vector<std::unique_ptr<QProcess>> running;
        for (const QStringList &args : commands) {
            running.push_back(std::make_unique<QProcess>());
            running.back()->setProcessEnvironment(environment.isEmpty() ? env() : environment);
            running.back()->start(QStringLiteral(JM_CLI_PATH), args);
        }
        QList<Run> runs;
        for (const auto &p : running) {
            p->waitForFinished(30000);
            runs.append({p->exitCode(), QString::fromUtf8(p->readAllStandardOutput()),
                         QString::fromUtf8(p->readAllStandardError())});
        }
        return runs;
    }
    // One command with its standard input.
    Run cli(const QStringList &args, const QByteArray &input)
    {
        QProcess p;
        p.setProcessEnvironment(env());
        p.start(QStringLiteral(JM_CLI_PATH), args);
        p.write(input);
        p.closeWriteChannel();
        p.waitForFinished(30000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    // A command run by an ordinary user (root passes every permission check; such a run is what
    // shows a folder that cannot be written). Returns code -1 when that cannot be arranged.
    Run cliAsUser(const QStringList &args, const QProcessEnvironment &environment)
    {
        QProcess p;
        p.setProcessEnvironment(environment);
        if (::getuid() == 0)
            p.setChildProcessModifier([] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
                    ::_exit(99);
            });
        p.start(QStringLiteral(JM_CLI_PATH), args);
        p.waitForFinished(60000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
    // Hands a folder (and what is in it) to the user of cliAsUser.
    static void giveToUser(const QString &path)
    {
        if (::getuid() != 0)
            return;
        QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("65534:65534"), path});
    }

private slots:
    void paths()
    {
        const Run r = cli({QStringLiteral("paths")});
        QCOMPARE(r.code, 0);
        const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.at(0), QStringLiteral("DataDir\t") + home_.path() + QLatin1Char('/'));
        QCOMPARE(lines.at(2),
                 QStringLiteral("SettingsFile\t") + home_.path() + QStringLiteral("/Norvexsoft.p"));
        QVERIFY(lines.at(3).startsWith(QStringLiteral("tempDir\t")));

        const Run j = cli({QStringLiteral("paths"), QStringLiteral("--json")});
        QCOMPARE(j.code, 0);
        const QJsonObject o = QJsonDocument::fromJson(j.out.toUtf8()).object();
        QCOMPARE(o.value(QStringLiteral("WorkDir")).toString(),
                 home_.path() + QStringLiteral("/嘉名起名软件/"));
    }

    void settingsGetSet()
    {
        QCOMPARE(cli({"settings", "get", "组合框2.现行选中项"}).out, QStringLiteral("68\n"));
        QCOMPARE(cli({"settings", "get", "没有这个键", "缺省"}).out, QStringLiteral("缺省\n"));
        // After "--" a value may look like an option.
        QCOMPARE(cli({"settings", "set", "--", "k", "--help"}).code, 0);
        QCOMPARE(cli({"settings", "get", "k"}).out, QStringLiteral("--help\n"));
        QCOMPARE(cli({"settings", "set", "编辑框1.内容", "欧阳"}).code, 0);
        QCOMPARE(cli({"settings", "get", "编辑框1.内容"}).out, QStringLiteral("欧阳\n"));
        const Run j = cli({"settings", "get", "编辑框1.内容", "--json"});
        QCOMPARE(QJsonDocument::fromJson(j.out.toUtf8()).object().value("value").toString(),
                 QStringLiteral("欧阳"));

        // A value longer than the program reads (written by hand) is not cut in silence.
        QTemporaryDir other;
        QFile file(other.filePath(QStringLiteral("Norvexsoft.p")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[嘉名起名软件]\nlong=" + QString(6000, QChar(0x738B)).toUtf8() + "\n");
        file.close();
        const Run cut = cli({"settings", "get", "long"}, env({{"NORVEX_HOME", other.path()}}));
        QCOMPARE(cut.code, 0);
        QCOMPARE(cut.out, QString(5120, QChar(0x738B)) + QLatin1Char('\n'));
        QVERIFY2(cut.err.contains(QStringLiteral("12000 bytes")), qPrintable(cut.err));
    }

    // The three generator commands: text, --json, and refusals.
    void generatorCommands()
    {
        // combine: the typed text's characters once each; every ordered pair, best first.
        const Run c = cli({"combine", "王", "张三，李四。abc123", "--json"});
        QCOMPARE(c.code, 0);
        const QJsonObject combined = QJsonDocument::fromJson(c.out.toUtf8()).object();
        QCOMPARE(combined.value("characters").toString(), QStringLiteral("张三李四"));
        const QJsonArray names = combined.value("names").toArray();
        QCOMPARE(names.size(), 16);
        for (int i = 1; i < names.size(); ++i)
            QVERIFY(names[i - 1].toObject().value("score").toDouble() >=
                    names[i].toObject().value("score").toDouble());
        QCOMPARE(cli({"combine", "王", "张三李四", "--length", "二字"}).out.count('\n'), 4);
        QString hundredOne;
        for (int i = 0; i < 101; ++i)
            hundredOne += QChar(0x4E00 + i * 7);
        const Run tooMany = cli({"combine", "王", hundredOne});
        QCOMPARE(tooMany.code, 1);
        QVERIFY(tooMany.err.contains(QStringLiteral("当前字数:101")));
        QCOMPARE(cli({"combine", "", "张三"}).code, 2);

        // screen: a pool file, the default lists, pairs in order.
        QTemporaryDir dir;
        const QString pool = dir.filePath("pool.txt");
        QFile f(pool);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("男{明/华}女{}").toUtf8());
        f.close();
        const QString all =
            "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,"
            "31,32,33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48,49,50";
        QStringList triples;
        const QString elements = QStringLiteral("金木水火土");
        for (QChar a : elements)
            for (QChar b : elements)
                for (QChar c : elements)
                    triples << QString(a) + b + c;
        const Run s = cli({"screen", "李", "--pool", pool, "--ren", all, "--di", all, "--wai", all,
                           "--zong", all, "--sancai", triples.join(','), "--json"});
        QCOMPARE(s.code, 0);
        const QJsonArray screened =
            QJsonDocument::fromJson(s.out.toUtf8()).object().value("names").toArray();
        QStringList found;
        for (const QJsonValue &v : screened)
            found << v.toObject().value("name").toString();
        QCOMPARE(found, (QStringList{"李明明", "李明华", "李华明", "李华华"}));
        const Run empty = cli({"screen", "李", "--sex", "女", "--pool", pool});
        QCOMPARE(empty.code, 1);
        QCOMPARE(cli({"screen", "李", "--sex", "男女"}).code, 2);

        // nickname test and generate.
        const Run t = cli({"nickname", "test", "王", "小雪", "--json"});
        QCOMPARE(t.code, 0);
        QCOMPARE(QJsonDocument::fromJson(t.out.toUtf8()).object().value("number").toInt(), 18);
        QCOMPARE(cli({"nickname", "test", "王", "小a"}).code, 1);
        const Run g = cli({"nickname", "generate", "王", "王月明", "--pattern", "小A"});
        QCOMPARE(g.code, 0);
        QVERIFY(g.out.contains(QStringLiteral("\t小月\t")) &&
                g.out.contains(QStringLiteral("\t小明\t")));
        QVERIFY(!g.out.contains(QStringLiteral("\t小米\t")));
        QCOMPARE(cli({"nickname", "generate", "王", "--pattern", "BB"}).code, 2);
    }

    void classicRuns()
    {
        const QStringList girl{"classic",  "张",   "--sex",   "女",
                               "--length", "三字", "--birth", "2008-9-10-15"};
        const Run first = cli(girl);
        QCOMPARE(first.code, 0);
        const QStringList names = first.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(names.size() > 1000);
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
        for (const QString &name : names)
            QVERIFY2(name.size() == 3 && name.startsWith(QStringLiteral("张")), qPrintable(name));
        const QString cache = home_.filePath(QStringLiteral("嘉名起名软件/张22真200891015.dat"));
        QVERIFY(QFile::exists(cache));
        // The same baby: the same list; only the hour changed: another run, another file.
        QCOMPARE(cli(girl).out, first.out);
        QStringList unknownHour = girl;
        unknownHour.last() = QStringLiteral("2008-9-10-未知");
        QVERIFY(cli(unknownHour).out != first.out);
        QVERIFY(
            QFile::exists(home_.filePath(QStringLiteral("嘉名起名软件/张22真2008910未知.dat"))));

        // A damaged cache file means a fresh, clean run.
        QFile damaged(cache);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray("\xff\xfe\x00garbage", 10));
        damaged.close();
        const Run fresh = cli(girl);
        QCOMPARE(fresh.code, 0);
        QVERIFY(!fresh.out.contains(QChar::ReplacementCharacter) && fresh.out != first.out);

        // Four characters: random names only; a two-character surname.
        const Run four = cli({"classic", "欧阳", "--length", "四字", "--json"});
        QCOMPARE(four.code, 0);
        const QJsonArray fours = QJsonDocument::fromJson(four.out.toUtf8()).array();
        QVERIFY(fours.size() > 2000 && fours.size() <= 3000);
        for (const auto &v : fours)
            QCOMPARE(v.toString().size(), 5);

        for (const QStringList &bad :
             QList<QStringList>{{"classic", " "},
                                {"classic", "a"},
                                {"classic", "张", "--sex", "中"},
                                {"classic", "张", "--birth", "2008-13-1-1"},
                                {"classic", "张", "--birth", "1900-1-1-1"}})
            QCOMPARE(cli(bad).code, 2);
    }

    void filterNames()
    {
        const QByteArray names = "林森 林火\r\n林江\n林金 林江\n"; // spaces and lines, a repeat
        QCOMPARE(cli({"filter"}, names).out, QStringLiteral("林森\n林火\n林江\n林金\n"));
        QCOMPARE(cli({"filter", "--has", "水"}, names).out, QStringLiteral("林江\n"));
        QCOMPARE(cli({"filter", "--not", "水火"}, names).out, QStringLiteral("林森\n林金\n"));
        QCOMPARE(cli({"filter", "--total", "12-16"}, names).out,
                 QStringLiteral("林火\n林江\n林金\n"));
        QCOMPARE(cli({"filter", "--position", "2", "--range", "5-8", "--kangxi"}, names).out,
                 QStringLiteral("林江\n林金\n")); // Kangxi 江 7 (氵 counts 4), 金 8
        QCOMPARE(cli({"filter", "--pinyin", "Jin"}, names).out, QStringLiteral("林金\n"));
        QCOMPARE(cli({"filter", "--generation", "2:松", "--json"}, names).out,
                 QStringLiteral("[\"林松\"]\n"));
        for (const QStringList &bad : QList<QStringList>{{"filter", "--has", "水x"},
                                                         {"filter", "--total", "9"},
                                                         {"filter", "--position", "2"},
                                                         {"filter", "--generation", "9:松"}})
            QCOMPARE(cli(bad, names).code, 2);
    }

    // Programs that write the settings at the same time: each one's key is kept.
    void parallelWritersKeepEveryKey()
    {
        for (int round = 0; round < 10; ++round) {
            QList<QStringList> writers;
            for (int w = 0; w < 8; ++w)
                writers.append({"settings", "set", QStringLiteral("w%1_%2").arg(w).arg(round),
                                QString::number(round)});
            for (const Run &r : runAll(writers))
                QCOMPARE(r.code, 0);
        }
        QFile f(home_.path() + QStringLiteral("/Norvexsoft.p"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray file = f.readAll();
        for (int round = 0; round < 10; ++round)
            for (int w = 0; w < 8; ++w)
                QVERIFY(file.contains(QStringLiteral("\nw%1_%2=%2\n").arg(w).arg(round).toUtf8()));
    }

    void failedSettingsWriteExitsNonZero()
    {
        QTemporaryDir other;
        QVERIFY(QDir().mkdir(other.filePath(QStringLiteral("Norvexsoft.p"))));
        const Run r = cli({"settings", "set", "k", "v"}, env({{"NORVEX_HOME", other.path()}}));
        QCOMPARE(r.code, 1);
        QVERIFY(!r.err.isEmpty());
    }

    // The fallback data folder is the user's own; a link planted under the name of a file the
    // program writes there is replaced, and what it points to stays as it was.
    void plantedLinkInFallbackFolder()
    {
        QTemporaryDir tmp;
        const QString fallback = tmp.path() + QStringLiteral("/3d-%1").arg(::getuid());
        QVERIFY(QDir().mkdir(fallback));
        const QString victim = tmp.filePath(QStringLiteral("victim"));
        QFile v(victim);
        QVERIFY(v.open(QIODevice::WriteOnly));
        v.write("precious");
        v.close();
        QVERIFY(QFile::link(victim, fallback + QStringLiteral("/生辰八字.htm")));
        const Run r = cli({"chart", "2008", "9", "10", "15"},
                          env({{"NORVEX_HOME", "/proc/version/no-folder"},
                               {"TMPDIR", tmp.path()},
                               {"XDG_CONFIG_HOME", tmp.filePath(QStringLiteral("config"))}}));
        QCOMPARE(r.code, 0);
        QVERIFY(v.open(QIODevice::ReadOnly));
        QCOMPARE(v.readAll(), QByteArray("precious"));
        QVERIFY(!QFileInfo(fallback + QStringLiteral("/生辰八字.htm")).isSymLink());
        QVERIFY(QFileInfo(fallback + QStringLiteral("/生辰八字.htm")).size() > 100);
    }

    // A data folder that cannot be written: what it holds stays in view, the user is told where new
    // data goes, a favourite kept in the temporary folder is not reported as saved, and once the
    // folder can be written again it comes back.
    void unwritableDataFolder()
    {
        QTemporaryDir tmp;
        QVERIFY(QFile::setPermissions(tmp.path(), QFileDevice::Permissions(0x7755)));
        const QString data = tmp.filePath(QStringLiteral("data"));
        for (const char *dir : {"data", "t", "c"})
            QVERIFY(QDir().mkpath(tmp.filePath(QString::fromLatin1(dir))));
        giveToUser(tmp.path());
        const QProcessEnvironment e = env({{"NORVEX_HOME", data},
                                           {"TMPDIR", tmp.filePath(QStringLiteral("t"))},
                                           {"XDG_CONFIG_HOME", tmp.filePath(QStringLiteral("c"))}});
        const Run first = cliAsUser({"favourites", "add", "李清照"}, e);
        QVERIFY2(first.code == 0 && first.out.contains(QStringLiteral("成功加入自选列表 [李清照]")), qPrintable(first.out + first.err));
        QCOMPARE(cliAsUser({"settings", "set", "编辑框1.内容", "李"}, e).code, 0);

        const QString work = data + QStringLiteral("/嘉名起名软件");
        QVERIFY(QFile::setPermissions(work, QFileDevice::Permissions(0x5555)));
        QVERIFY(QFile::setPermissions(data, QFileDevice::Permissions(0x5555)));
        const Run kept = cliAsUser({"favourites", "add", "王安石"}, e);
        QVERIFY2(kept.code == 0, qPrintable(kept.err));
        QVERIFY2(!kept.out.contains(QStringLiteral("成功")) && kept.out.contains(QStringLiteral("暂存")),
                 qPrintable(kept.out));
        // Told once, on one line: which folder, why, and where things go now.
        QCOMPARE(kept.err.count(QLatin1Char('\n')), 1);
        QVERIFY2(kept.err.contains(data) && kept.err.contains(QStringLiteral("无法写入")) &&
                     kept.err.contains(tmp.filePath(QStringLiteral("t"))),
                 qPrintable(kept.err));
        const Run meanwhile = cliAsUser({"favourites", "list"}, e);
        QVERIFY(meanwhile.out.contains(QStringLiteral("李清照")) && meanwhile.out.contains(QStringLiteral("王安石")));
        QCOMPARE(cliAsUser({"settings", "get", "编辑框1.内容"}, e).out, QStringLiteral("李\n"));
        QCOMPARE(cliAsUser({"settings", "set", "编辑框9.内容", "陈"}, e).code, 0);

        QVERIFY(QFile::setPermissions(data, QFileDevice::Permissions(0x7700)));
        QVERIFY(QFile::setPermissions(work, QFileDevice::Permissions(0x7700)));
        const Run again = cliAsUser({"favourites", "list"}, e);
        QVERIFY2(again.err.contains(QStringLiteral("--bring-back")), qPrintable(again.err));
        const Run back = cliAsUser({"paths", "--bring-back"}, e);
        QVERIFY2(back.code == 0, qPrintable(back.out + back.err));
        const Run after = cliAsUser({"favourites", "list"}, e);
        QVERIFY2(after.out.contains(QStringLiteral("李清照")) && after.out.contains(QStringLiteral("王安石")), qPrintable(after.out));
        QCOMPARE(after.out.count(QStringLiteral("李清照")), 1);
        QVERIFY2(after.err.isEmpty(), qPrintable(after.err));
        QCOMPARE(cliAsUser({"settings", "get", "编辑框9.内容"}, e).out, QStringLiteral("陈\n"));
    }

    // A dangling link in place of a store: refused before anything is made where it points.
    void danglingLinksInPlaceOfStores_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("args");
        QTest::newRow("favourites") << "嘉名起名软件/shicizixuan.mdb" << QStringList{"favourites", "add", "李清照"};
        QTest::newRow("high-score store") << "嘉名起名软件/张312025110.dat"
                                          << QStringList{"highscore", "张", "--sex", "女", "--length", "三字", "--birth", "2025-3-10"};
    }
    void danglingLinksInPlaceOfStores()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, args);
        QTemporaryDir tmp;
        const QString outside = tmp.filePath(QStringLiteral("outside.db"));
        const QString data = tmp.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(data + QStringLiteral("/嘉名起名软件")));
        QVERIFY(QFile::link(outside, data + QLatin1Char('/') + name));
        const Run r = cli(args, env({{"NORVEX_HOME", data}}));
        QVERIFY2(!QFileInfo::exists(outside), qPrintable(r.out + r.err));
        QVERIFY(!QFileInfo::exists(outside + QStringLiteral("-wal")));
        // Refused, and said so: nothing is reported as saved.
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("链接")), qPrintable(r.err));
        QVERIFY(!r.out.contains(QStringLiteral("成功")));
    }

    // Two searches for the same baby at once: the second waits for the first and finds its rows;
    // the store never holds a name twice, and a store of an earlier version that does is mended.
    void concurrentHighScoreRuns()
    {
        QTemporaryDir tmp;
        const QProcessEnvironment e = env({{"NORVEX_HOME", tmp.path()}});
        const QStringList args{"highscore", "欧阳", "--sex", "男", "--length", "三字", "--birth", "2024-6-1"};
        const QList<Run> runs = runAll({args, args, args}, e);
        for (const Run &r : runs)
            QCOMPARE(r.code, 0);
        QCOMPARE(runs[0].out.count('\n'), runs[1].out.count('\n'));
        QCOMPARE(runs[0].out.count('\n'), runs[2].out.count('\n'));
        QStringList names;
        for (const QString &line : runs[0].out.split('\n', Qt::SkipEmptyParts))
            names << line.section('\t', 1, 1);
        QVERIFY(names.size() > 100);
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
        const Run again = cli(args, e);
        QCOMPARE(again.out, runs[0].out);
    }

    // A full disk: a healthy store is kept (never set aside as damaged), a run that could not save
    // everything exits 1 and says so, what was saved stays, and the next run goes on from there.
    void fullDisk()
    {
        if (::getuid() != 0)
            QSKIP("needs root to mount a small file system");
        QTemporaryDir tmp;
        const QString mount = tmp.filePath(QStringLiteral("small"));
        QVERIFY(QDir().mkdir(mount));
        if (::mount("tmpfs", QFile::encodeName(mount).constData(), "tmpfs", 0, "size=3m") != 0)
            QSKIP("cannot mount a small file system here");
        const auto unmount = qScopeGuard([&mount] { ::umount2(QFile::encodeName(mount).constData(), MNT_DETACH); });
        const QString tmpDir = tmp.filePath(QStringLiteral("t"));
        QVERIFY(QDir().mkdir(tmpDir));
        const QProcessEnvironment e = env({{"NORVEX_HOME", mount}, {"TMPDIR", tmpDir},
                                           {"XDG_CONFIG_HOME", tmp.filePath(QStringLiteral("c"))}});
        const QStringList args{"highscore", "张", "--sex", "女", "--length", "三字", "--birth", "2025-3-8"};
        // surname, month, sex, year, length, day
        const QString store = mount + QStringLiteral("/嘉名起名软件/张31202518.dat");
        // Fills the disk but for room bytes.
        const auto fill = [&mount](const QString &name, qint64 room) {
            QFile filler(mount + QLatin1Char('/') + name);
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const QByteArray block(4 * 1024, 'x');
            while (filler.write(block) == block.size() && filler.flush()) {
            }
            filler.close();
            if (room > 0)
                QVERIFY(filler.resize(qMax<qint64>(0, filler.size() - room)));
        };
        fill(QStringLiteral("filler"), 200 * 1024);
        const Run full = cli(args, e);
        QCOMPARE(full.code, 1);
        QVERIFY2(full.err.contains(QStringLiteral("磁盘已满")), qPrintable(full.err));
        QVERIFY(full.out.count('\n') > 1000); // the names were still listed
        const QString work = mount + QStringLiteral("/嘉名起名软件");
        QVERIFY2(QFileInfo::exists(store), qPrintable(QDir(work).entryList().join(' ')));
        QVERIFY(QDir(work).entryList({QStringLiteral("*damaged*")}).isEmpty());
        // The run's log took the rest of the disk. Room for a note but not for the rows: the
        // store is kept, and the run exits 1 again.
        {
            QFile filler(mount + QStringLiteral("/filler"));
            QVERIFY(filler.resize(filler.size() - 12 * 1024));
        }
        const Run nearlyFull = cli(args, e);
        QVERIFY2(nearlyFull.code == 1, qPrintable(nearlyFull.err));
        QVERIFY(QFileInfo::exists(store));
        QVERIFY(QDir(work).entryList({QStringLiteral("*damaged*")}).isEmpty());
        // Full to the last byte: the data folder itself cannot be written, so the run keeps its
        // data in the temporary folder and says so; the store in the data folder stays as it was.
        fill(QStringLiteral("filler3"), 0);
        const Run overflow = cli(args, e);
        QCOMPARE(overflow.code, 0);
        QVERIFY2(overflow.err.contains(QStringLiteral("无法写入（磁盘已满）")), qPrintable(overflow.err));
        QVERIFY(QFileInfo::exists(store));
        QVERIFY(QDir(work).entryList({QStringLiteral("*damaged*")}).isEmpty());
        // Room again: the run completes what was missing and lists every name once.
        for (const char *name : {"/filler", "/filler3"})
            QVERIFY(QFile::remove(mount + QLatin1String(name)));
        const Run done = cli(args, e);
        QVERIFY2(done.code == 0, qPrintable(done.err));
        QCOMPARE(done.out.count('\n'), full.out.count('\n'));
        const Run fresh = cli(args, env({{"NORVEX_HOME", tmp.filePath(QStringLiteral("elsewhere"))}}));
        QCOMPARE(done.out.split('\n').size(), fresh.out.split('\n').size());
        const auto namesOf = [](const QString &out) {
            QStringList names;
            for (const QString &line : out.split('\n'))
                names << line.section('\t', 1);
            return names;
        };
        QStringList a = namesOf(done.out), b = namesOf(fresh.out);
        a.sort();
        b.sort();
        QCOMPARE(a, b);
        // The log was emptied into the store at the end of the run.
        QVERIFY(QFileInfo(store + QStringLiteral("-wal")).size() == 0);
    }

    // Reports built at the same time: each run prints the name it was asked for.
    void parallelReportsPrintTheirOwnName()
    {
        const QStringList givens = {"江海", "明",   "嘉利", "子涵", "思远",
                                    "若水", "一鸣", "清扬", "安然", "春生"};
        QList<QStringList> commands;
        for (const QString &g : givens)
            commands.append({"report", "李", g, "--text"});
        for (int round = 0; round < 3; ++round) {
            const QList<Run> runs = runAll(commands);
            for (qsizetype i = 0; i < givens.size(); ++i) {
                QCOMPARE(runs.at(i).code, 0);
                QVERIFY2(runs.at(i).out.startsWith(QStringLiteral("『李") + givens.at(i) +
                                                   QStringLiteral("』")),
                         qPrintable(runs.at(i).out.left(20)));
            }
        }
    }

    void scoreAndReport()
    {
        const Run score = cli({"score", "刘 ", " 江 海", "--json"}); // spaces are not characters
        QCOMPARE(score.code, 0);
        const QJsonObject o = QJsonDocument::fromJson(score.out.toUtf8()).object();
        QCOMPARE(o.value("total").toDouble(), 73.5);
        QCOMPARE(o.value("gridsText").toString(), QStringLiteral("16,22,18,33,12"));

        const Run report = cli({"report", "欧阳", "明", "--text"});
        QCOMPARE(report.code, 0);
        QVERIFY(report.out.contains(QStringLiteral("欧阳明")));
        for (const char *file : {"NamePf.htm", "NamePf2011.htm", "NamePf.txt", "WeiBoShare.htm"})
            QVERIFY2(QFile::exists(home_.path() + QStringLiteral("/嘉名起名软件/") +
                                   QLatin1String(file)),
                     file);
        // The text version printed is the one just built, and a failed write is a failure.
        QVERIFY(cli({"report", "刘", "江海", "--text"}).out.contains(QStringLiteral("刘江海")));
        const QString textFile = home_.path() + QStringLiteral("/嘉名起名软件/NamePf.txt");
        QVERIFY(QFile::remove(textFile));
        QVERIFY(QDir().mkdir(textFile)); // a folder where the file should go
        const Run blocked = cli({"report", "王", "明", "--text"});
        QCOMPARE(blocked.code, 1);
        QVERIFY(!blocked.out.contains(QStringLiteral("刘江海")));
        QVERIFY(QDir().rmdir(textFile));
        // Nothing left after cleaning: the work fails, with a message.
        const Run empty = cli({"report", " ", " "});
        QCOMPARE(empty.code, 1);
        QVERIFY(!empty.err.trimmed().isEmpty());

        // A character the stroke tables do not know: report refuses it as score does, and the
        // files of the last report stay as they were.
        const QByteArray before =
            readAll(home_.path() + QStringLiteral("/嘉名起名软件/NamePf.txt"));
        for (const char *command : {"score", "report"}) {
            const Run refused = cli({command, "王", "明\u3400"});
            QCOMPARE(refused.code, 2);
            QVERIFY2(refused.err.contains(QStringLiteral(
                         "'\u3400' is not a Chinese character the stroke tables know")),
                     qPrintable(refused.err));
        }
        QCOMPARE(readAll(home_.path() + QStringLiteral("/嘉名起名软件/NamePf.txt")), before);
        // Name characters outside GB2312 are known now.
        QVERIFY(cli({"report", "王", "玥", "--text"}).out.contains(QStringLiteral("王玥")));
    }

    // check prints the findings of a name; chart --favourable adds the favourable element, which
    // the setting 喜用神 overrides.
    void checkAndFavourable()
    {
        const Run du = cli({"check", "杜", "子腾", "--json"});
        QCOMPARE(du.code, 0);
        const QJsonObject o = QJsonDocument::fromJson(du.out.toUtf8()).object();
        QCOMPARE(o.value("tonePattern").toString(), QStringLiteral("仄仄平"));
        const QJsonObject first = o.value("findings").toArray().first().toObject();
        QCOMPARE(first.value("level").toString(), QStringLiteral("警告"));
        QCOMPARE(first.value("kind").toString(), QStringLiteral("谐音"));
        const Run clean = cli({"check", "张", "子涵"});
        QCOMPARE(clean.code, 0);
        QVERIFY(clean.out.contains(QStringLiteral("没有发现")));
        QVERIFY(clean.out.contains(QStringLiteral("重名：常见")));

        // --batch: one line a name (a compound surname recognised), the summary empty for a clean
        // name; a word that is no name is reported on its line and makes the exit code 1.
        const Run batch =
            cli({"check", "--batch"}, QStringLiteral("杜子腾 张子涵\n欧阳娜娜\n").toUtf8());
        QCOMPARE(batch.code, 0);
        QCOMPARE(batch.out, QStringLiteral("杜子腾\t警告：谐音\n张子涵\t\n欧阳娜娜\t\n"));
        const Run bad = cli({"check", "--batch", "--json"}, QStringLiteral("abc 王芳\n").toUtf8());
        QCOMPARE(bad.code, 1);
        const QStringList lines = bad.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY(QJsonDocument::fromJson(lines[0].toUtf8()).object().contains("error"));
        QCOMPARE(QJsonDocument::fromJson(lines[1].toUtf8()).object().value("commonness").toString(),
                 QStringLiteral("常见"));

        auto favourable = [this] {
            const Run r = cli({"chart", "2008", "9", "10", "15", "--favourable", "--json"});
            return QJsonDocument::fromJson(r.out.toUtf8()).object().value("favourable").toObject();
        };
        const QJsonObject computed = favourable();
        QCOMPARE(computed.value("dayMaster").toString(), QStringLiteral("癸水"));
        QVERIFY(!computed.value("overridden").toBool());
        const QString element = computed.value("element").toString();
        QVERIFY(QStringLiteral("金木水火土").contains(element) && element.size() == 1);
        const QString other =
            element == QStringLiteral("火") ? QStringLiteral("木") : QStringLiteral("火");
        QCOMPARE(cli({"settings", "set", "喜用神", other}).code, 0);
        const QJsonObject chosen = favourable();
        QCOMPARE(chosen.value("element").toString(), other);
        QCOMPARE(chosen.value("computed").toString(), element);
        QCOMPARE(cli({"settings", "set", "喜用神", ""}).code, 0);
        QVERIFY(cli({"chart", "2008", "9", "10", "15", "--favourable"})
                    .out.contains(QStringLiteral("喜用神：")));
    }

    void badUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::newRow("no command") << QStringList{} << 2;
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2;
        QTest::newRow("settings without action") << QStringList{"settings"} << 2;
        QTest::newRow("settings get without key") << QStringList{"settings", "get"} << 2;
        QTest::newRow("settings set without value") << QStringList{"settings", "set", "k"} << 2;
        QTest::newRow("settings bad key") << QStringList{"settings", "set", "a=b", "v"} << 2;
        QTest::newRow("paths with argument") << QStringList{"paths", "x"} << 2;
        QTest::newRow("score without given name") << QStringList{"score", "刘"} << 2;
        QTest::newRow("score of letters") << QStringList{"score", "ab", "江海"} << 2;
        QTest::newRow("report with an unknown option")
            << QStringList{"report", "刘", "江海", "--pdf"} << 2;
        QTest::newRow("report of an emoji") << QStringList{"report", "刘", "江😀"} << 2;
        QTest::newRow("report of a replacement character")
            << QStringList{"report", "刘", "江\uFFFD"} << 2;
        QTest::newRow("report of a control character")
            << QStringList{"report", "刘", "江\x1b"} << 2;
        QTest::newRow("hour -0") << QStringList{"chart", "2008", "9", "10", "-0"} << 2;
        QTest::newRow("check without given name") << QStringList{"check", "杜"} << 2;
        QTest::newRow("check of letters") << QStringList{"check", "ab", "子腾"} << 2;
        QTest::newRow("hour of many digits")
            << QStringList{"chart", "2008", "9", "10", "000015"} << 2;
        QTest::newRow("english without --sex") << QStringList{"english", "晓"} << 2;
        QTest::newRow("english with another sex")
            << QStringList{"english", "晓", "--sex", "男"} << 2;
        QTest::newRow("english range upside down")
            << QStringList{"english", "晓", "--sex", "男性化", "--length", "10-3"} << 2;
        QTest::newRow("english range below 3")
            << QStringList{"english", "晓", "--sex", "男性化", "--length", "2-10"} << 2;
        QTest::newRow("english without a name")
            << QStringList{"english", " ", "--sex", "男性化"} << 1;
        // Dates that do not exist and hours outside the day are usage errors for every command.
        QTest::newRow("classic on 31 February") << QStringList{"classic", "张", "--birth", "2025-2-31-8"} << 2;
        QTest::newRow("classic on 29 February 2025") << QStringList{"classic", "张", "--birth", "2025-2-29-未知"} << 2;
        QTest::newRow("highscore on 31 February") << QStringList{"highscore", "张", "--birth", "2025-2-31"} << 2;
        QTest::newRow("highscore on 31 April") << QStringList{"highscore", "张", "--birth", "2024-4-31"} << 2;
        QTest::newRow("chart hour 24") << QStringList{"chart", "2008", "9", "10", "24"} << 2;
        QTest::newRow("chart hour -1") << QStringList{"chart", "2008", "9", "10", "-1"} << 2;
        QTest::newRow("screen of a Latin surname") << QStringList{"screen", "Li", "--sex", "女"} << 2;
        QTest::newRow("screen of a three-character surname") << QStringList{"screen", "欧阳李", "--sex", "女"} << 2;
        QTest::newRow("settings value over the limit") << QStringList{"settings", "set", "k", QString(5121, QChar(0x738B))} << 2;
        QTest::newRow("escape sequence in a message")
            << QStringList{"score", "\x1b]0;x\x07\x1b[2J", "明"} << 2;
    }
    // English names through the data service: one name a line with its reading and extra
    // information, the range and the sex honoured; --json; an unreachable service is a failure.
    void englishNames()
    {
        const Run r = cli({"english", "晓", "--sex", "女性化", "--length", "3-6"});
        QCOMPARE(r.code, 0);
        const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(lines.size() > 5);
        for (const QString &line : lines) {
            const QStringList f = line.split(QLatin1Char('\t'));
            QCOMPARE(f.size(), 3);
            QVERIFY2(f[0].startsWith(QLatin1String("Sh")) || f[0].startsWith(QLatin1Char('X')),
                     qPrintable(line));
            QVERIFY(f[0].size() >= 3 && f[0].size() <= 6);
            QVERIFY(!f[1].isEmpty() && f[2].contains(QStringLiteral("人气排名第")));
        }
        QCOMPARE(lines.first(), QStringLiteral("Sharon\t莎伦\t人气排名第80位，流行于1940年代"));

        const Run json = cli({"english", "思远", "--sex", "男性化", "--json"});
        QCOMPARE(json.code, 0);
        const QJsonArray list = QJsonDocument::fromJson(json.out.toUtf8()).array();
        QVERIFY(!list.isEmpty());
        QCOMPARE(list.first().toObject().value(QStringLiteral("name")).toString(),
                 QStringLiteral("Steven"));
        QCOMPARE(list.first().toObject().value(QStringLiteral("reading")).toString(),
                 QStringLiteral("史蒂文"));

        QTemporaryDir other;
        const QProcessEnvironment away = env({{QStringLiteral("NORVEX_HOME"), other.path()}});
        QCOMPARE(cli({"settings", "set", "DataServiceBase", "http://127.0.0.1:1"}, away).code, 0);
        const Run down = cli({"english", "晓", "--sex", "男性化"}, away);
        QCOMPARE(down.code, 1);
        QCOMPARE(down.err.trimmed(), QStringLiteral("连接服务器失败，请检查您的网络！"));
    }

    void badUsage()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        const Run r = cli(args);
        QCOMPARE(r.code, code);
        QVERIFY(!r.err.trimmed().isEmpty() || !r.out.isEmpty());
        QVERIFY(r.err.trimmed().count(QLatin1Char('\n')) == 0);
        // Nothing the terminal would take as a command reaches it.
        for (QChar c : r.err)
            QVERIFY2(c == QLatin1Char('\n') ||
                         (c.unicode() >= 0x20 && (c.unicode() < 0x7F || c.unicode() > 0x9F)),
                     qPrintable(QString::number(c.unicode(), 16)));
    }

    void batchYearOutOfRange()
    {
        QProcess p;
        p.setProcessEnvironment(env());
        p.start(QStringLiteral(JM_CLI_PATH), {"chart", "--batch"});
        p.write("1234567 2 3 4\n2008 9 10 15\n2008 9 10 -0\n2008 9 10 123\n");
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(30000));
        const QStringList lines =
            QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0), QStringLiteral("年份超出历法范围（1900—2100年）"));
        QCOMPARE(lines.value(1), QStringLiteral("戊子 辛酉 癸丑 庚申 鼠"));
        QCOMPARE(lines.value(2), QStringLiteral("所选时间不存在"));
        QCOMPARE(lines.value(3), QStringLiteral("所选时间不存在"));
    }

    void help()
    {
        const Run r = cli({"settings", "--help"});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains(QStringLiteral("settings get KEY")));
        const Run all = cli({"--help"});
        QCOMPARE(all.code, 0);
        QVERIFY(all.out.contains(QStringLiteral("paths")));
    }

    // The folk readings of pages 民, 钮 and 配: what the page shows, refusals with their exit
    // codes.
    void folkReadings_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("shows"); // in the output, or on standard error for a refusal
        QTest::newRow("left ear at 丑时")
            << QStringList{"fortune", "forecast", "耳鸣", "左", "1"} << 0
            << "耳鸣 · 左耳 · 丑时（01:00—03:00）\n《玉匣记》断语：主口舌\n";
        QTest::newRow("face at 酉时")
            << QStringList{"fortune", "forecast", "面热", "9"} << 0 << "主有高人来相见";
        QTest::newRow("a side for the heart")
            << QStringList{"fortune", "forecast", "心惊", "左", "3"} << 2 << "usage";
        QTest::newRow("no such period")
            << QStringList{"fortune", "forecast", "眼跳", "右", "12"} << 2 << "1 … 11";
        QTest::newRow("birthday 9-10") << QStringList{"fortune", "luckycode", "9", "10"} << 0
                                       << "9月10日的生日密码\n星座：处女座";
        QTest::newRow("30 February")
            << QStringList{"fortune", "luckycode", "2", "30"} << 2 << "没有这一天的生日密码";
        QTest::newRow("a zodiac page")
            << QStringList{"fortune", "luckycode", "--zodiac", "鼠"} << 0 << "鼠的属相密码";
        QTest::newRow("blood A-AB")
            << QStringList{"fortune", "blood", "A", "ab"} << 0
            << "「男生」血型为「A」,「女生」血型为「AB」\n\n「血型配对」结果：由相爱、尊敬定局 \n";
        QTest::newRow("blood C") << QStringList{"fortune", "blood", "C", "O"} << 2 << "O, A, B, AB";
        // Every kind refuses input outside what its reading accepts as bad usage, in words.
        QTest::newRow("mobile") << QStringList{"fortune", "mobile", "13812345678"} << 0
                                << "13812345678";
        QTest::newRow("mobile with letters")
            << QStringList{"fortune", "mobile", "12ab"} << 2 << "只由数字组成";
        QTest::newRow("mobile too short")
            << QStringList{"fortune", "mobile", "1381234"} << 2 << "11位数字，您输入的是7位";
        QTest::newRow("mobile not from 1")
            << QStringList{"fortune", "mobile", "23812345678"} << 2 << "以1开头";
        QTest::newRow("boy or girl") << QStringList{"fortune", "boygirl", "25", "1"} << 0 << "千金";
        QTest::newRow("mother aged 5, month 13")
            << QStringList{"fortune", "boygirl", "5", "13"} << 2 << "不在表内";
        QTest::newRow("bone weight")
            << QStringList{"fortune", "boneweight", "2008", "9", "10", "15"} << 0 << "四两七钱";
        QTest::newRow("bone weight of 30 February")
            << QStringList{"fortune", "boneweight", "2008", "2", "30", "15"} << 2 << "没有30日";
        QTest::newRow("bone weight at hour 24")
            << QStringList{"fortune", "boneweight", "2008", "9", "10", "24"} << 2 << "0到23点";
        QTest::newRow("analysis of 30 February")
            << QStringList{"fortune", "analysis", "今日运气", "张", "伟", "--birth", "2008-2-30"}
            << 2 << "出生日期有误";
        QTest::newRow("analysis of a long name")
            << QStringList{"fortune",  "analysis", "今日运气", "张",
                           "伟伟伟伟", "--birth",  "2008-2-3"}
            << 2 << "太长了";
    }
    void folkReadings()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, shows);
        const Run r = cli(args);
        QCOMPARE(r.code, code);
        QVERIFY2((code == 0 ? r.out : r.err).contains(shows), qPrintable(r.out + r.err));
        if (code == 0) {
            const Run j = cli(args + QStringList{"--json"});
            QCOMPARE(j.code, 0);
            QVERIFY(QJsonDocument::fromJson(j.out.toUtf8()).isObject());
        }
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
