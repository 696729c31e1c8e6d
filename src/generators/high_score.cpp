#include "generators/high_score.h"

#include "core/file_io.h"
#include "core/settings.h"
#include "engine/builtin_tables.h"
#include "engine/dictionary.h"
#include "generate/classic.h"
#include "generate/store_file.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cmath>

namespace jm {

// ---------------------------------------------------------------------------------------------
// Criteria and strokes

HighScoreCriteria HighScoreCriteria::highScore()
{
    HighScoreCriteria c;
    for (int n : BuiltInNamingConfig().auspiciousNumbers)
        if (n >= 1 && n <= 81)
            c.numbers.set(std::size_t(n));
    for (const QString &t : kAuspiciousSanCai.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        static const QString order = QStringLiteral("木火土金水");
        if (t.size() != 3)
            continue;
        const qsizetype a = order.indexOf(t[0]), b = order.indexOf(t[1]), d = order.indexOf(t[2]);
        if (a >= 0 && b >= 0 && d >= 0)
            c.triples.set(std::size_t(a * 25 + b * 5 + d));
    }
    // With the built-in tables this threshold never turns a name away: every lucky number of the
    // configuration is 吉 or 大吉, so 人格, 地格 and 总格 cost nothing, and what is left can cost
    // at most 6 points (天格 1, 外格 2, the triple's three lucks 2 for 金金土 and 火火木, the
    // relation of 人格 and 外格 1). So a name that passes the number and triple tests scores 94 or
    // more; over every stroke count from 1 to 64, one- and two-character surnames, the lowest such
    // score is 95. The threshold stays as the rule of the search, for other configurations.
    c.threshold = 90;
    c.allNames = false;
    return c;
}

HighScoreCriteria HighScoreCriteria::allNamesMode()
{
    HighScoreCriteria c;
    for (int n = 1; n <= 81; ++n)
        c.numbers.set(std::size_t(n));
    c.triples.set();
    c.threshold = 0;
    c.allNames = true;
    return c;
}

Generational Generational::fromSettings()
{
    Generational g;
    g.position = ReadSetting(QStringLiteral("辈份字位置"), QStringLiteral("0")).toInt();
    if (g.position == 2 || g.position == 3)
        g.character = ReadSetting(QStringLiteral("辈份限定字%1").arg(g.position),
                                  g.position == 2 ? QStringLiteral("玉") : QStringLiteral("松"))
                          .trimmed();
    else
        g.position = 0;
    return g;
}

QStringList HighScorePool(int sex)
{
    const NamingConfig &config = BuiltInNamingConfig();
    return sex == 1 ? config.femalePool : config.malePool;
}

StrokeArray::StrokeArray() : strokes_(new std::uint8_t[0x10000]()) {}

void StrokeArray::add(QStringView ch)
{
    if (ch.size() != 1)
        return;
    strokes_[ch.at(0).unicode()] = std::uint8_t(std::clamp(KangxiStrokes(ch), 0, 255));
}

std::optional<NameCandidate> EvaluateCandidate(const QString &surname, const QString &given,
                                               const StrokeArray &strokes,
                                               const HighScoreCriteria &criteria)
{
    int s[2] = {0, 0};
    int g[3] = {0, 0, 0};
    const int ns = int(std::min<qsizetype>(surname.size(), 2));
    const int ng = int(std::min<qsizetype>(given.size(), 3));
    for (int i = 0; i < ns; ++i)
        s[i] = strokes(surname.at(i));
    for (int i = 0; i < ng; ++i)
        g[i] = strokes(given.at(i));
    const FiveGrids grids = GridsFromStrokes(s, ns, g, ng);
    auto allowed = [&](int n) {
        return n >= 1 && n <= 81 && criteria.numbers.test(std::size_t(n));
    };
    if (!allowed(grids.ren) || !allowed(grids.di) || !allowed(grids.zong))
        return std::nullopt;
    if (!criteria.triples.test(std::size_t(SanCaiOf(grids).index())))
        return std::nullopt;
    const NameScore score = ScoreGrids(grids);
    if (score.total < criteria.threshold - 0.0000001)
        return std::nullopt;

    NameCandidate c;
    c.name = surname + given;
    int simplified = 0, kangxi = 0;
    c.elements.reserve(c.name.size());
    for (QStringView ch : splitCharacters(c.name)) {
        CharInfo info;
        LookupCharInfo(
            ch, CharField::SimplifiedStrokes | CharField::KangxiStrokes | CharField::Element, info);
        simplified += info.simplifiedStrokes;
        kangxi += info.kangxiStrokes;
        c.elements += info.element;
    }
    c.simplified = QString::number(simplified);
    c.kangxi = QString::number(kangxi);
    c.grids = grids.text();
    c.sancai = score.sanCai.text();
    c.score = ScoreText(score.total);
    return c;
}

PairSearch::PairSearch(const QString &surname, const QStringList &pool, const StrokeArray &strokes,
                       const HighScoreCriteria &criteria)
    : surname_(surname), pool_(pool), strokes_(strokes), criteria_(criteria)
{
    surnameLength_ = int(std::clamp<qsizetype>(surname.size(), 1, 2));
    for (int i = 0; i < surnameLength_ && i < surname.size(); ++i)
        surnameStrokes_[i] = strokes(surname.at(i));
    const CharFields fields =
        CharField::SimplifiedStrokes | CharField::KangxiStrokes | CharField::Element;
    for (QStringView ch : splitCharacters(surname)) {
        CharInfo info;
        LookupCharInfo(ch, fields, info);
        surnameSimplified_ += info.simplifiedStrokes;
        surnameKangxi_ += info.kangxiStrokes;
        surnameElements_ += info.element;
    }
    // What a listed row needs of each pool character, looked up once.
    poolStrokes_.reserve(std::size_t(pool.size()));
    poolSimplified_.reserve(std::size_t(pool.size()));
    for (const QString &c : pool) {
        CharInfo info;
        LookupCharInfo(c, fields, info);
        poolStrokes_.push_back(c.isEmpty() ? 0 : strokes(c.at(0)));
        poolSimplified_.push_back(info.simplifiedStrokes);
        poolElements_ += info.element.isEmpty() ? QStringLiteral("未") : info.element.left(1);
    }
}

namespace {

// The score texts of every total the score can have (half points from 0 to 100).
const QString &scoreTextOf(double total)
{
    static const std::vector<QString> texts = [] {
        std::vector<QString> t;
        for (int half = 0; half <= 200; ++half)
            t.push_back(ScoreText(half * 0.5));
        return t;
    }();
    static const QString none;
    const long half = std::lround(total * 2);
    return half >= 0 && half <= 200 && std::fabs(half * 0.5 - total) < 1e-9
               ? texts[std::size_t(half)]
               : none;
}

} // namespace

std::optional<NameCandidate> PairSearch::evaluate(qsizetype first, qsizetype second) const
{
    const int given[2] = {poolStrokes_[std::size_t(first)], poolStrokes_[std::size_t(second)]};
    const FiveGrids grids = GridsFromStrokes(surnameStrokes_, surnameLength_, given, 2);
    const auto &numbers = criteria_.numbers;
    auto allowed = [&](int n) { return n >= 1 && n <= 81 && numbers.test(std::size_t(n)); };
    if (!allowed(grids.ren) || !allowed(grids.di) || !allowed(grids.zong) ||
        !criteria_.triples.test(std::size_t(SanCaiOf(grids).index())))
        return std::nullopt;
    const NameScore score = ScoreGrids(grids);
    if (score.total < criteria_.threshold - 0.0000001)
        return std::nullopt;
    const auto a = std::size_t(first), b = std::size_t(second);
    NameCandidate c;
    c.name.reserve(surname_.size() + 2);
    c.name += surname_;
    c.name += pool_.at(first);
    c.name += pool_.at(second);
    c.simplified = QString::number(surnameSimplified_ + poolSimplified_[a] + poolSimplified_[b]);
    c.kangxi = QString::number(surnameKangxi_ + poolStrokes_[a] + poolStrokes_[b]);
    c.elements.reserve(surnameElements_.size() + 2);
    c.elements += surnameElements_;
    c.elements += poolElements_.at(first);
    c.elements += poolElements_.at(second);
    c.grids = grids.text();
    c.sancai = score.sanCai.text();
    const QString &text = scoreTextOf(score.total);
    c.score = text.isEmpty() ? ScoreText(score.total) : text;
    return c;
}

QString HighScoreStoreFileName(const BabyInfo &info)
{
    if (!IsValidSurname(info.surname))
        return {};
    return info.surname + info.monthText() + QString::number(info.sex) + info.yearText() +
           QString::number(info.nameLength) + info.dayText() + QStringLiteral(".dat");
}

// ---------------------------------------------------------------------------------------------
// The store

namespace {

const char *kCreateRows =
    "CREATE TABLE IF NOT EXISTS GfNameCom (id INTEGER PRIMARY KEY AUTOINCREMENT, 姓名 TEXT, "
    "简体笔画 TEXT, 康熙笔画 TEXT, 五行 TEXT, 五格 TEXT, 三才 TEXT, 评分 TEXT, AAAAA TEXT, "
    "BBBBB TEXT, CCCCC TEXT, DDDDD INTEGER, EEEEE TEXT)";
const char *kCreateHistory =
    "CREATE TABLE IF NOT EXISTS WordHs (id INTEGER PRIMARY KEY AUTOINCREMENT, WordHistory TEXT, "
    "AAAAA TEXT, BBBBB TEXT, CCCCC TEXT, DDDDD INTEGER)";

const char *kDropDoubles =
    "DELETE FROM GfNameCom WHERE NOT EXISTS (SELECT 1 FROM sqlite_master WHERE type = 'index' AND "
    "name = 'GfNameCom_姓名') AND id NOT IN (SELECT MIN(id) FROM GfNameCom GROUP BY 姓名)";
const char *kUniqueNames = "CREATE UNIQUE INDEX IF NOT EXISTS GfNameCom_姓名 ON GfNameCom (姓名)";

StoreFile::Schema highScoreSchema()
{
    StoreFile::Schema schema;
    schema.create = {QString::fromUtf8(kCreateRows), QString::fromUtf8(kCreateHistory),
                     // Stores of earlier versions may hold a name twice (two runs at once, or a
                     // character begun again): the first row of each name stays. Once the index
                     // exists no row can be doubled, so this finds nothing to do.
                     QString::fromUtf8(kDropDoubles), QString::fromUtf8(kUniqueNames)};
    schema.probes = {QStringLiteral("SELECT COUNT(姓名) FROM GfNameCom"),
                     QStringLiteral("SELECT COUNT(WordHistory) FROM WordHs")};
    // One transaction per first character: the write-ahead log keeps each commit cheap.
    schema.busyTimeoutMs = 2000;
    schema.writeAheadLog = true;
    // Two runs for the same baby take turns: the second waits for the first (and then finds its
    // rows), so no name is ever counted or stored twice.
    schema.exclusive = true;
    return schema;
}

} // namespace

HighScoreStore::HighScoreStore() : file_(QStringLiteral("highscore"), highScoreSchema()) {}

QList<NameCandidate> HighScoreStore::rows() const
{
    QList<NameCandidate> out;
    if (!isOpen())
        return out;
    QSqlQuery q(file_.db());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral(
            "SELECT 姓名, 简体笔画, 康熙笔画, 五行, 五格, 三才, 评分 FROM GfNameCom ORDER BY id")))
        return out;
    while (q.next()) {
        NameCandidate c;
        c.name = q.value(0).toString();
        c.simplified = q.value(1).toString();
        c.kangxi = q.value(2).toString();
        c.elements = q.value(3).toString();
        c.grids = q.value(4).toString();
        c.sancai = q.value(5).toString();
        c.score = q.value(6).toString();
        out.append(c);
    }
    return out;
}

QString HighScoreStore::history() const
{
    if (!isOpen())
        return {};
    QSqlQuery q(file_.db());
    if (!q.exec(QStringLiteral("SELECT WordHistory FROM WordHs ORDER BY id LIMIT 1")) || !q.next())
        return {};
    return q.value(0).toString();
}

bool HighScoreStore::commitCharacter(const QString &character, const QList<NameCandidate> &rows)
{
    if (!isOpen())
        return false;
    QSqlDatabase db = file_.db();
    if (!db.transaction())
        return file_.failed(db.lastError());
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral(
        "INSERT OR IGNORE INTO GfNameCom (姓名,简体笔画,康熙笔画,五行,五格,三才,评分) "
        "VALUES (?,?,?,?,?,?,?)"));
    bool ok = true;
    for (const NameCandidate &c : rows) {
        for (const QString &v :
             {c.name, c.simplified, c.kangxi, c.elements, c.grids, c.sancai, c.score})
            insert.addBindValue(v);
        ok = ok && insert.exec();
    }
    QSqlError error = insert.lastError();
    QSqlQuery history(db);
    const bool hasRow =
        history.exec(QStringLiteral("SELECT id, WordHistory FROM WordHs ORDER BY id LIMIT 1")) &&
        history.next();
    if (ok && hasRow) {
        const QString text = history.value(1).toString();
        const qlonglong id = history.value(0).toLongLong();
        history.finish();
        if (!text.contains(character)) {
            QSqlQuery update(db);
            update.prepare(QStringLiteral("UPDATE WordHs SET WordHistory = ? WHERE id = ?"));
            update.addBindValue(text + character);
            update.addBindValue(id);
            ok = update.exec();
            error = update.lastError();
        }
    } else if (ok) {
        history.finish();
        QSqlQuery add(db);
        add.prepare(QStringLiteral("INSERT INTO WordHs (WordHistory) VALUES (?)"));
        add.addBindValue(character);
        ok = add.exec();
        error = add.lastError();
    }
    if (!ok) {
        db.rollback();
        return file_.failed(error);
    }
    return db.commit() || file_.failed(db.lastError());
}

QString HighScoreSaveFailedMessage(const QString &why, int kept)
{
    return QStringLiteral(
               "高分结果没有全部保存（%1）。已经保存的 %2 个名字留在原处；腾出空间后再运行一次,"
               "会从没有保存的地方接着计算。")
        .arg(why)
        .arg(kept);
}

QString HighScoreStoreMessage(HighScoreStore::OpenResult result, const QString &keptAside,
                              const QString &why)
{
    switch (result) {
    case HighScoreStore::OpenResult::Opened:
        return {};
    case HighScoreStore::OpenResult::Replaced:
        return QStringLiteral("上次保存的高分结果文件已损坏,已另存为 %1,本次重新计算。")
            .arg(keptAside);
    case HighScoreStore::OpenResult::Busy:
        return QStringLiteral("这位宝宝的高分结果正被另一个窗口使用,本次计算的结果不保存。");
    case HighScoreStore::OpenResult::NotAFile:
        return QStringLiteral("%1。本次计算的结果不保存;请把它移走后再运行。").arg(why);
    case HighScoreStore::OpenResult::Failed:
        break;
    }
    const QString text =
        QStringLiteral("写出数据库失败!请检查您是否有读写权限[vista或win7用户请使用管理员权限运行"
                       "本软件],或者磁盘是否已经满[至少留出50MB空间]");
    return why.isEmpty() ? text : text + QStringLiteral("（%1）").arg(why);
}

QList<QStringList> LoadHighScoreRows(const QString &storePath)
{
    QList<QStringList> out;
    if (storePath.isEmpty() || !QFileInfo::exists(storePath))
        return out;
    HighScoreStore store;
    if (store.open(storePath) != HighScoreStore::OpenResult::Opened)
        return out;
    int n = 0;
    for (NameCandidate c : store.rows()) {
        c.number = QString::number(++n);
        out.append(c.cells());
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// The worker

HighScoreWorker::HighScoreWorker(const Setup &setup, QObject *parent)
    : BatchWorker(parent), setup_(setup)
{
    criteria_ =
        isAllNamesMode(setup) ? HighScoreCriteria::allNamesMode() : HighScoreCriteria::highScore();
}

bool HighScoreWorker::isAllNamesMode(const Setup &setup)
{
    return setup.length == 0 || setup.generational.active();
}

void HighScoreWorker::reportProgress(bool force)
{
    if (total_ <= 0)
        return;
    if (!force && sinceStatus_.isValid() && sinceStatus_.elapsed() < 100)
        return;
    sinceStatus_.restart();
    const double p = std::round(double(done_) / double(total_) * 10000.0) / 100.0;
    emit statusChanged(2, QStringLiteral("已计算 %1 / 总数 %2 - %3%")
                              .arg(done_)
                              .arg(total_)
                              .arg(QString::number(p, 'f', 2)));
    setProgress(int(done_ * 100 / total_));
}

void HighScoreWorker::evaluate(const QString &given)
{
    if (done_ % 100 == 0)
        reportProgress();
    if (auto row = EvaluateCandidate(setup_.surname, given, strokes_, criteria_))
        listRow(*row);
}

void HighScoreWorker::listRow(NameCandidate row)
{
    row.number = QString::number(++count_);
    addRow(row.cells());
    if (!criteria_.allNames)
        pendingStore_.append(row);
}

void HighScoreWorker::work()
{
    const bool allNames = criteria_.allNames;
    const QStringList pool = HighScorePool(setup_.sex);
    const qsizetype d = pool.size();

    // Strokes for the surname, the generational character and the pool, once per run.
    for (QStringView ch : splitCharacters(setup_.surname.left(2)))
        strokes_.add(ch);
    if (setup_.generational.active())
        strokes_.add(setup_.generational.character);
    for (const QString &c : pool)
        strokes_.add(c);

    HighScoreStore store;
    QString history;
    if (!allNames && !setup_.storePath.isEmpty()) {
        bool waiting = false;
        storeResult_ = store.open(setup_.storePath, [this, &waiting] {
            if (!waiting)
                emit statusChanged(
                    1,
                    QStringLiteral("这位宝宝的高分名字正在另一个窗口计算,等它结束后接着进行..."));
            waiting = true;
            return checkpoint();
        });
        if (waiting && !checkpoint())
            return;
        if (waiting)
            emit statusChanged(1, QString());
        keptAside_ = store.keptAside();
        if (storeResult_ != HighScoreStore::OpenResult::Opened) {
            storeMessage_ = HighScoreStoreMessage(storeResult_, keptAside_, store.lastError());
            emit storeProblem(storeMessage_);
        }
        // The earlier results of this baby come first.
        const QList<NameCandidate> stored = store.rows();
        int r = 0;
        for (NameCandidate c : stored) {
            c.number = QString::number(++r);
            addRow(c.cells());
            if (r % 50 == 0 || r == stored.size()) {
                setProgress(int(qint64(r) * 100 / stored.size()));
                emit statusChanged(2, QStringLiteral("载入历史记录.. %1").arg(r));
                emit statusChanged(3, QStringLiteral("结果数 %1").arg(r));
            }
        }
        count_ = r;
        stored_ = r;
        flush();
        emit historyLoaded(r);
        history = store.history();
    } else {
        emit historyLoaded(0);
    }
    setProgress(0);

    const Generational &g = setup_.generational;
    if (setup_.length == 0 || (allNames && g.active())) {
        total_ = d;
        for (qsizetype i = 0; i < d; ++i) {
            if (!checkpoint())
                return;
            ++done_;
            QString given = pool.at(i);
            if (setup_.length != 0)
                given = g.position == 2 ? g.character + given : given + g.character;
            evaluate(given);
        }
    } else {
        total_ = d * d;
        emit statusChanged(2, QStringLiteral("预处理中,稍等..."));
        const PairSearch pairs(setup_.surname, pool, strokes_, criteria_);
        qint64 skipped = 0;
        for (qsizetype i = 0; i < d; ++i) {
            const QString &first = pool.at(i);
            if (history.contains(first)) {
                ++skipped;
                done_ = skipped * d;
                continue;
            }
            pendingStore_.clear();
            for (qsizetype j = 0; j < d; ++j) {
                if (!checkpoint())
                    return; // the unfinished character is neither stored nor marked
                if (++done_ % 100 == 0)
                    reportProgress();
                if (auto row = pairs.evaluate(i, j))
                    listRow(*row);
            }
            if (store.isOpen()) {
                if (store.commitCharacter(first, pendingStore_)) {
                    saved_ += pendingStore_.size();
                } else {
                    // What was saved stays; nothing more is tried on this store in this run.
                    saveFailed_ = true;
                    storeMessage_ =
                        HighScoreSaveFailedMessage(store.lastError(), int(stored_ + saved_));
                    store.close();
                    emit storeProblem(storeMessage_);
                }
            }
        }
    }
    reportProgress(true);
    emit statusChanged(2, QStringLiteral("已计算 %1 / 总数 %2").arg(done_).arg(total_));
    emit statusChanged(3, QStringLiteral("结果数 %1").arg(count_));
}

} // namespace jm
