// The high-score search: its criteria, its modes, the per-baby store and how a run continues
// after an interruption, even a kill.

#include "core/baby_info.h"
#include "core/paths.h"
#include "core/settings.h"
#include "generate/list_filter.h"
#include "generators/high_score.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

using namespace jm;

namespace {

struct Run {
    QList<QStringList> rows;
    qint64 done = 0;
    qint64 total = 0;
    int historyRows = -1;
    QString count; // the last text of status panel 3 ("结果数 …")
};

Run runSearch(const HighScoreWorker::Setup &setup)
{
    Run run;
    HighScoreWorker worker(setup);
    QObject::connect(&worker, &BatchWorker::rowsReady, &worker,
                     [&](const QList<QStringList> &batch) { run.rows.append(batch); },
                     Qt::DirectConnection);
    QObject::connect(&worker, &HighScoreWorker::historyLoaded, &worker,
                     [&](int rows) { run.historyRows = rows; }, Qt::DirectConnection);
    QObject::connect(
        &worker, &HighScoreWorker::statusChanged, &worker,
        [&](int panel, const QString &text) {
            if (panel == 3)
                run.count = text;
        },
        Qt::DirectConnection);
    worker.start();
    worker.wait();
    run.done = worker.done();
    run.total = worker.total();
    return run;
}

QStringList names(const QList<QStringList> &rows)
{
    QStringList out;
    for (const QStringList &r : rows)
        out << r.value(1);
    return out;
}

QList<int> gridsOf(const QStringList &row)
{
    QList<int> g;
    for (const QString &n : row.value(5).split(QLatin1Char(',')))
        g << n.toInt();
    return g; // 天, 人, 地, 总, 外
}

HighScoreWorker::Setup girlZhang(const QString &store)
{
    HighScoreWorker::Setup s;
    s.surname = QStringLiteral("张");
    s.sex = 1;
    s.length = 1;
    s.storePath = store;
    return s;
}

} // namespace

class TestHighScore : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private slots:
    void initTestCase()
    {
        qputenv("NORVEX_HOME", dir_.path().toUtf8());
        resetPathsForTesting();
    }

    void highScoreModeListsOnlyAuspiciousNames()
    {
        const Run run = runSearch(girlZhang(dir_.filePath(QStringLiteral("a.dat"))));
        const qint64 d = HighScorePool(1).size();
        QCOMPARE(d, 602);
        QCOMPARE(run.total, d * d);
        QCOMPARE(run.done, d * d);
        QVERIFY(run.rows.size() > 1000);
        const HighScoreCriteria c = HighScoreCriteria::highScore();
        const QStringList lucky = kAuspiciousSanCai.split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QStringList &r : run.rows) {
            const QList<int> g = gridsOf(r);
            for (int n : {g[1], g[2], g[3]})
                QVERIFY2(n <= 81 && c.numbers.test(std::size_t(n)), qPrintable(r.join(' ')));
            QVERIFY2(lucky.contains(r.value(6)), qPrintable(r.join(' ')));
            // The score is the name's own score as the report gives it.
            QCOMPARE(r.value(7),
                     ScoreText(ScoreName(QStringLiteral("张"), r.value(1).mid(1)).total));
            QCOMPARE(r.value(1).size(), 3);
        }
        // The search's fast path gives the very rows of the plain evaluation.
        StrokeArray strokes;
        strokes.add(u"张");
        const QStringList pool = HighScorePool(1);
        for (const QString &ch : pool)
            strokes.add(ch);
        const PairSearch pairs(QStringLiteral("张"), pool, strokes, c);
        int same = 0;
        for (qsizetype i = 0; i < 40; ++i) {
            for (qsizetype j = 0; j < pool.size(); ++j) {
                const auto fast = pairs.evaluate(i, j);
                const auto plain = EvaluateCandidate(QStringLiteral("张"), pool[i] + pool[j], strokes, c);
                QCOMPARE(fast.has_value(), plain.has_value());
                if (fast) {
                    QCOMPARE(fast->cells(), plain->cells());
                    ++same;
                }
            }
        }
        QVERIFY(same > 100);

        // Numbered in the order found, no name twice.
        QCOMPARE(run.rows.first().first(), QStringLiteral("1"));
        const QStringList n = names(run.rows);
        QCOMPARE(QSet<QString>(n.begin(), n.end()).size(), n.size());
    }

    void allNamesModes_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("position");
        QTest::newRow("二字") << 0 << 0;
        QTest::newRow("三字, 第3字 松") << 1 << 3;
        QTest::newRow("三字, 第2字 松") << 1 << 2;
    }

    void allNamesModes()
    {
        QFETCH(int, length);
        QFETCH(int, position);
        HighScoreWorker::Setup s;
        s.surname = QStringLiteral("欧阳");
        s.sex = 0;
        s.length = length;
        s.generational = {position, position ? QStringLiteral("松") : QString()};
        s.storePath = dir_.filePath(QStringLiteral("all.dat"));
        QVERIFY(HighScoreWorker::isAllNamesMode(s));
        const Run run = runSearch(s);
        const qint64 d = HighScorePool(0).size();
        QCOMPARE(run.total, d);
        QVERIFY(run.rows.size() > d / 3);
        for (const QStringList &r : run.rows) {
            const QString name = r.value(1);
            QCOMPARE(name.size(), length == 0 ? 3 : 4);
            if (position == 3)
                QVERIFY(name.endsWith(QStringLiteral("松")));
            if (position == 2)
                QCOMPARE(name.at(2), QChar(u'松'));
            const QList<int> g = gridsOf(r);
            for (int n : {g[1], g[2], g[3]})
                QVERIFY(n >= 1 && n <= 81); // a grid above 81 is never listed
        }
        // Nothing is kept for these modes.
        QVERIFY(!QFile::exists(s.storePath));
    }

    void storeFileName()
    {
        BabyInfo b;
        b.surname = QStringLiteral("张");
        b.sex = 1;
        b.nameLength = 1;
        b.yearIndex = 2008 - BabyInfo::kFirstYear;
        b.monthIndex = 8;
        b.dayIndex = 9;
        b.hourIndex = 15;
        QCOMPARE(HighScoreStoreFileName(b), QStringLiteral("张912008110.dat"));
        b.hourIndex = BabyInfo::kUnknownHour; // the hour does not change the store
        QCOMPARE(HighScoreStoreFileName(b), QStringLiteral("张912008110.dat"));
        for (const char16_t *bad : {u"../x", u"a/b", u"", u"张.."}) {
            b.surname = QString::fromUtf16(bad);
            QCOMPARE(HighScoreStoreFileName(b), QString());
        }
    }

    void interruptedRunContinues()
    {
        const QString fresh = dir_.filePath(QStringLiteral("fresh.dat"));
        const Run full = runSearch(girlZhang(fresh));
        // An earlier run finished the pool's first two characters and was stopped in the third:
        // only the finished ones were kept.
        const QString path = dir_.filePath(QStringLiteral("part.dat"));
        const QStringList pool = HighScorePool(1);
        {
            HighScoreStore store;
            QCOMPARE(store.open(path), HighScoreStore::OpenResult::Opened);
            for (int i = 0; i < 2; ++i) {
                QList<NameCandidate> rows;
                for (const QStringList &r : full.rows)
                    if (r.value(1).at(1) == pool.at(i).at(0))
                        rows.append(NameCandidate::fromCells(r));
                QVERIFY(store.commitCharacter(pool.at(i), rows));
            }
        }
        const Run resumed = runSearch(girlZhang(path));
        QVERIFY(resumed.historyRows > 0);
        QCOMPARE(names(resumed.rows), names(full.rows)); // stored first, then in pool order
        QCOMPARE(resumed.done, full.done);
        // The new rows go on numbering after the stored ones, and the count is of them all.
        for (qsizetype i = 0; i < resumed.rows.size(); ++i)
            QCOMPARE(resumed.rows[i].first(), QString::number(i + 1));
        QCOMPARE(resumed.count, QStringLiteral("结果数 %1").arg(full.rows.size()));

        // Started again after it completed: the stored rows, nothing evaluated.
        const Run again = runSearch(girlZhang(path));
        QCOMPARE(again.historyRows, full.rows.size());
        QCOMPARE(names(again.rows), names(full.rows));
        QCOMPARE(again.done, qint64(pool.size()) * pool.size());
    }

    // The finished first characters of a store, read beside the run that writes it.
    static qsizetype historyLength(const QString &path)
    {
        qsizetype length = 0;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
            db.setDatabaseName(path);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (db.open()) {
                QSqlQuery q(db);
                if (q.exec(QStringLiteral("SELECT WordHistory FROM WordHs ORDER BY id LIMIT 1")) && q.next())
                    length = q.value(0).toString().size();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("peek"));
        return length;
    }

    void killedRunLeavesAUsableStore()
    {
        // A real process killed in the middle of a run: the store opens, holds no name twice,
        // and the next run completes it to the same result as an uninterrupted one.
        const QString home = dir_.filePath(QStringLiteral("killed"));
        QDir().mkpath(home);
        const QString path = home + QStringLiteral("/嘉名起名软件/张912008110.dat");
        const QStringList args{"highscore", "张", "--sex", "女", "--length", "三字", "--birth", "2008-9-10"};
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("NORVEX_HOME"), home);
        const qsizetype d = HighScorePool(1).size();

        qsizetype doneBeforeKill = 0;
        for (int attempt = 0; attempt < 5 && (doneBeforeKill == 0 || doneBeforeKill == d); ++attempt) {
            QFile::remove(path);
            QProcess p;
            p.setProcessEnvironment(env);
            p.start(QStringLiteral(JM_CLI_PATH), args);
            QVERIFY(p.waitForStarted());
            // Wait until some first characters are marked done, then kill without warning.
            for (int i = 0; i < 2000 && p.state() == QProcess::Running; ++i) {
                // The run holds the store for itself: look at the file without taking it.
                if (QFile::exists(path) && historyLength(path) >= 3)
                    break;
                QThread::msleep(2);
            }
            if (p.state() == QProcess::Running)
                ::kill(pid_t(p.processId()), SIGKILL);
            p.waitForFinished();
            HighScoreStore store;
            QCOMPARE(store.open(path), HighScoreStore::OpenResult::Opened);
            doneBeforeKill = store.history().size();
            const QStringList stored = [&] {
                QStringList n;
                for (const NameCandidate &c : store.rows())
                    n << c.name;
                return n;
            }();
            QCOMPARE(QSet<QString>(stored.begin(), stored.end()).size(), stored.size());
        }
        QVERIFY2(doneBeforeKill > 0 && doneBeforeKill < d, "the run was never caught in the middle");

        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(JM_CLI_PATH), args);
        QVERIFY(p.waitForFinished(60000));
        const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        const Run full = runSearch(girlZhang(dir_.filePath(QStringLiteral("whole.dat"))));
        QCOMPARE(lines.size(), full.rows.size());
        QStringList got;
        for (const QString &l : lines)
            got << l.section(QLatin1Char('\t'), 1, 1);
        // Stored and new rows together, best first and numbered in that order.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QCOMPARE(lines[i].section(QLatin1Char('\t'), 0, 0), QString::number(i + 1));
            if (i > 0)
                QVERIFY2(lines[i - 1].section(QLatin1Char('\t'), 7, 7).toDouble() >=
                             lines[i].section(QLatin1Char('\t'), 7, 7).toDouble(),
                         qPrintable(lines[i - 1] + " / " + lines[i]));
        }
        const QStringList expected = names(full.rows);
        QCOMPARE(QSet<QString>(got.begin(), got.end()), QSet<QString>(expected.begin(), expected.end()));
    }

    // A store of an earlier version holding names twice (two runs at once) keeps the first row of
    // each name and from then on cannot take a name twice; a second open of a store in use waits.
    void storeNamesAreUnique()
    {
        const QString path = dir_.filePath(QStringLiteral("doubled.dat"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral(
                "CREATE TABLE GfNameCom (id INTEGER PRIMARY KEY AUTOINCREMENT, 姓名 TEXT, 简体笔画 TEXT, "
                "康熙笔画 TEXT, 五行 TEXT, 五格 TEXT, 三才 TEXT, 评分 TEXT, AAAAA TEXT, BBBBB TEXT, CCCCC TEXT, "
                "DDDDD INTEGER, EEEEE TEXT)")));
            for (const char *row : {"张一|1", "张二|2", "张一|3", "张三|4", "张二|5"}) {
                const QStringList f = QString::fromUtf8(row).split(QLatin1Char('|'));
                q.prepare(QStringLiteral("INSERT INTO GfNameCom (姓名, 评分) VALUES (?, ?)"));
                q.addBindValue(f[0]);
                q.addBindValue(f[1]);
                QVERIFY(q.exec());
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("old"));
        HighScoreStore store;
        QCOMPARE(store.open(path), HighScoreStore::OpenResult::Opened);
        QStringList got;
        for (const NameCandidate &c : store.rows())
            got << c.name + c.score;
        QCOMPARE(got, (QStringList{"张一1", "张二2", "张三4"}));
        NameCandidate again;
        again.name = QStringLiteral("张三");
        again.score = QStringLiteral("9");
        QVERIFY(store.commitCharacter(QStringLiteral("三"), {again, again}));
        QCOMPARE(store.rows().size(), 3);

        // One writer at a time: a second store on the same file waits, and gives up when told to.
        HighScoreStore second;
        int asked = 0;
        QCOMPARE(second.open(path, [&asked] { return ++asked < 3; }), HighScoreStore::OpenResult::Busy);
        QCOMPARE(asked, 3);
        store.close();
        QCOMPARE(second.open(path, [] { return false; }), HighScoreStore::OpenResult::Opened);
    }

    void damagedStoreIsKeptAside()
    {
        const QString path = dir_.filePath(QStringLiteral("broken.dat"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("this is no database at all, just text");
        f.close();
        HighScoreStore store;
        QCOMPARE(store.open(path), HighScoreStore::OpenResult::Replaced);
        QVERIFY(QFile::exists(store.keptAside()));
        QFile kept(store.keptAside());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("this is no database at all, just text"));
        QVERIFY(store.rows().isEmpty());
        QVERIFY(store.commitCharacter(QStringLiteral("依"), {}));
        QCOMPARE(store.history(), QStringLiteral("依"));
        QVERIFY(!HighScoreStoreMessage(HighScoreStore::OpenResult::Replaced, store.keptAside()).isEmpty());
    }

    void listFilterTabs()
    {
        using Tab = ListFilterCriteria::Tab;
        // 张 11 strokes (Kangxi), 7 simplified.
        const QList<QStringList> rows{{"1", "张曦樱", "", "", "火火木", "", "", "96.5"},
                                      {"2", "张一诺", "", "", "火土金", "", "", "90"},
                                      {"3", "张诗涵", "", "", "火金水", "", "", "92"}};
        auto kept = [&](const ListFilterCriteria &c) {
            QStringList out;
            for (const QStringList &r : rows)
                if (PassesListFilter(r, 1, c, {}))
                    out << r[1];
            return out;
        };
        ListFilterCriteria c;
        QCOMPARE(kept(c), QStringList({"张曦樱", "张一诺", "张诗涵"})); // nothing ticked
        c.second = {QStringLiteral("土"), QStringLiteral("金")};
        QCOMPARE(kept(c), QStringList({"张一诺", "张诗涵"}));
        c.mustNot = {QStringLiteral("水")};
        QCOMPARE(kept(c), QStringList({"张一诺"}));

        ListFilterCriteria s;
        s.tab = Tab::Strokes;
        s.g1Low = 1;
        s.g1High = 5; // simplified: 曦 20, 一 1, 诗 8
        QCOMPARE(kept(s), QStringList({"张一诺"}));
        s.kangxi = true;
        s.g1High = 999;
        s.totalLow = 40; // Kangxi 张11 + 曦20 + 樱21 = 52; 张一诺 11+1+16 = 28
        QCOMPARE(kept(s), QStringList({"张曦樱"}));

        ListFilterCriteria p;
        p.tab = Tab::Pinyin;
        p.pinyinAny = QStringLiteral("NUO");
        QCOMPARE(kept(p), QStringList({"张一诺"}));
        p.pinyinAny.clear();
        p.pinyin2 = QStringLiteral("shi");
        QCOMPARE(kept(p), QStringList({"张诗涵"}));

        ListFilterCriteria t;
        t.tab = Tab::Text;
        t.text = QStringLiteral("涵");
        QCOMPARE(kept(t), QStringList({"张诗涵"}));

        // A two-character surname: the given name begins with the third character.
        const QStringList ouyang{"4", "欧阳诗涵", "", "", "土土金水", "", "", "91"};
        ListFilterCriteria o;
        o.second = {QStringLiteral("金")};
        QVERIFY(PassesListFilter(ouyang, 2, o, {}));
        o.second = {QStringLiteral("土")};
        QVERIFY(!PassesListFilter(ouyang, 2, o, {}));
        o = {};
        o.tab = Tab::Pinyin;
        o.pinyin2 = QStringLiteral("shi");
        QVERIFY(PassesListFilter(ouyang, 2, o, {}));

        // The worker keeps the order and renumbers.
        ListFilterWorker worker(rows, 1, c);
        worker.start();
        worker.wait();
        QCOMPARE(worker.kept(), QList<QStringList>({{"1", "张一诺", "", "", "火土金", "", "", "90"}}));
    }
};

QTEST_GUILESS_MAIN(TestHighScore)
#include "test_high_score.moc"
