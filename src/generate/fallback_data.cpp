#include "generate/fallback_data.h"

#include "core/file_io.h"
#include "core/gbk.h"
#include "core/paths.h"
#include "core/settings.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace jm {

namespace {

bool isDatabase(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3\0", 16);
}

void removeWithCompanions(const QString &path)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal", ".lock"})
        QFile::remove(path + QLatin1String(suffix));
}

// One connection to the data folder's file with the temporary one attached as "src".
class Merge {
public:
    Merge(const QString &target, const QString &source)
    {
        static QAtomicInteger<int> counter;
        name_ = QStringLiteral("jm-bring-back-%1").arg(counter.fetchAndAddRelaxed(1));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(target);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        ok_ = db.open();
        QSqlQuery q(db);
        ok_ = ok_ && q.prepare(QStringLiteral("ATTACH DATABASE ? AS src"));
        q.addBindValue(source);
        ok_ = ok_ && q.exec();
    }
    ~Merge()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            QSqlQuery(db).exec(QStringLiteral("DETACH DATABASE src"));
            db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }
    bool ok() const { return ok_; }
    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }
    bool has(const QString &schema, const QString &table) const
    {
        QSqlQuery q(db());
        q.prepare(QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'table' AND name = ?")
                      .arg(schema));
        q.addBindValue(table);
        return q.exec() && q.next();
    }
    // Runs the statements in one transaction; the count of rows the first one added goes to added.
    bool run(const QStringList &statements, int *added, QString *error)
    {
        QSqlDatabase d = db();
        if (!d.transaction()) {
            *error = d.lastError().text();
            return false;
        }
        QSqlQuery q(d);
        for (qsizetype i = 0; i < statements.size(); ++i) {
            if (!q.exec(statements.at(i))) {
                *error = q.lastError().text();
                d.rollback();
                return false;
            }
            if (i == 0 && added)
                *added = q.numRowsAffected();
        }
        if (!d.commit()) {
            *error = d.lastError().text();
            return false;
        }
        return true;
    }

private:
    QString name_;
    bool ok_ = false;
};

// The finished first characters of both stores, in the order the data folder has them first.
bool joinHistory(Merge &m, QString *error)
{
    QSqlQuery q(m.db());
    QString mine, theirs;
    if (q.exec(QStringLiteral("SELECT WordHistory FROM main.WordHs ORDER BY id LIMIT 1")) &&
        q.next())
        mine = q.value(0).toString();
    if (q.exec(QStringLiteral("SELECT WordHistory FROM src.WordHs ORDER BY id LIMIT 1")) &&
        q.next())
        theirs = q.value(0).toString();
    QString joined = mine;
    for (QChar c : std::as_const(theirs))
        if (!joined.contains(c))
            joined += c;
    if (joined == mine)
        return true;
    QSqlQuery w(m.db());
    const bool hasRow =
        w.exec(QStringLiteral("SELECT id FROM main.WordHs ORDER BY id LIMIT 1")) && w.next();
    const qlonglong id = hasRow ? w.value(0).toLongLong() : -1;
    w.finish();
    if (hasRow) {
        w.prepare(QStringLiteral("UPDATE main.WordHs SET WordHistory = ? WHERE id = ?"));
        w.addBindValue(joined);
        w.addBindValue(id);
    } else {
        w.prepare(QStringLiteral("INSERT INTO main.WordHs (WordHistory) VALUES (?)"));
        w.addBindValue(joined);
    }
    if (!w.exec()) {
        *error = w.lastError().text();
        return false;
    }
    return true;
}

// Rows of the temporary store that the data folder's lacks. True when done; added counts them.
bool mergeDatabase(const QString &target, const QString &source, int *added, QString *error)
{
    Merge m(target, source);
    if (!m.ok()) {
        *error = m.db().lastError().text();
        return false;
    }
    if (m.has(QStringLiteral("src"), QStringLiteral("zxlist")) &&
        m.has(QStringLiteral("main"), QStringLiteral("zxlist"))) {
        const QString columns = QStringLiteral("自选_姓氏, 自选_生日, 自选_名字, 自选_评分, "
                                               "自选_来源诗词, 自选_摘录, 自选_全文, aaaaa");
        return m.run(
            {QStringLiteral("INSERT INTO main.zxlist (%1) SELECT %1 FROM src.zxlist WHERE "
                            "自选_名字 NOT IN (SELECT 自选_名字 FROM main.zxlist) ORDER BY id")
                 .arg(columns)},
            added, error);
    }
    if (m.has(QStringLiteral("src"), QStringLiteral("GfNameCom")) &&
        m.has(QStringLiteral("main"), QStringLiteral("GfNameCom"))) {
        const QString columns = QStringLiteral("姓名, 简体笔画, 康熙笔画, 五行, 五格, 三才, 评分");
        if (!m.run(
                {QStringLiteral("INSERT INTO main.GfNameCom (%1) SELECT %1 FROM src.GfNameCom "
                                "WHERE 姓名 NOT IN (SELECT 姓名 FROM main.GfNameCom) ORDER BY id")
                     .arg(columns)},
                added, error))
            return false;
        return !m.has(QStringLiteral("src"), QStringLiteral("WordHs")) ||
               !m.has(QStringLiteral("main"), QStringLiteral("WordHs")) || joinHistory(m, error);
    }
    *error = QStringLiteral("不是本程序的收藏或高分结果文件");
    return false;
}

// A name log: the lines of both, the data folder's first.
bool mergeLines(const QString &target, const QString &source, int *added)
{
    const QStringList mine = fromGbk(readRegularFile(target, 8 * 1024 * 1024))
                                 .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const QStringList theirs = fromGbk(readRegularFile(source, 8 * 1024 * 1024))
                                   .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QStringList joined = mine;
    for (const QString &line : theirs)
        if (!joined.contains(line)) {
            joined << line;
            ++*added;
        }
    if (joined.size() == mine.size())
        return true;
    return writeFileAtomically(target,
                               toGbk(joined.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

bool copyFile(const QString &from, const QString &to)
{
    ReadResult result = ReadResult::Failed;
    const QByteArray bytes = readRegularFile(from, 256LL * 1024 * 1024, &result);
    return result == ReadResult::Read && writeFileAtomically(to, bytes);
}

} // namespace

QString DescribeFallbackData(const FallbackLeftovers &leftovers)
{
    const int files = leftovers.workDir.isEmpty() ? 0 : int(SavedWorkFiles(leftovers.workDir).size());
    QStringList parts;
    if (files > 0)
        parts << QStringLiteral("%1 个文件（收藏、高分结果等）").arg(files);
    if (!leftovers.settingsFile.isEmpty())
        parts << QStringLiteral("设置");
    return parts.join(QStringLiteral("和"));
}

QString BringBackFallbackData(const FallbackLeftovers &leftovers, bool *ok)
{
    const QString target = WorkDir();
    QStringList done, left;
    int rows = 0;
    if (!leftovers.workDir.isEmpty()) {
        for (const QString &name : SavedWorkFiles(leftovers.workDir)) {
            const QString from = leftovers.workDir + name;
            const QString to = target + name;
            QString error;
            int added = 0;
            bool merged = false;
            if (!nameExists(to)) {
                // Nothing of that name here yet: the file (and its log) comes over as it is.
                merged = copyFile(from, to);
                if (merged && QFileInfo::exists(from + QStringLiteral("-wal")))
                    merged = copyFile(from + QStringLiteral("-wal"), to + QStringLiteral("-wal"));
            } else if (isDatabase(from) && isDatabase(to)) {
                merged = mergeDatabase(to, from, &added, &error);
            } else if (name.endsWith(QLatin1String("_Name.txt"))) {
                merged = mergeLines(to, from, &added);
            } else {
                merged = true; // the data folder's own file of that name stays
            }
            rows += added;
            if (merged) {
                removeWithCompanions(from);
                done << name;
            } else {
                left << (error.isEmpty()
                             ? name
                             : name + QStringLiteral("（") + error + QStringLiteral("）"));
            }
        }
    }
    bool settingsBack = false;
    if (!leftovers.settingsFile.isEmpty()) {
        const QString section = QString::fromUtf16(kSettingsSection);
        const auto values = readIniSection(leftovers.settingsFile, section);
        if (values.isEmpty() || writeIniValues(SettingsFile(), section, values)) {
            settingsBack = true;
            QFile::remove(leftovers.settingsFile);
            QFile::remove(leftovers.settingsFile + QStringLiteral(".lock"));
        } else {
            left << leftovers.settingsFile;
        }
    }
    if (left.isEmpty())
        ForgetFallbackData();
    if (ok)
        *ok = left.isEmpty();
    QString report = QStringLiteral("已把 %1 个文件移回数据文件夹 %2").arg(done.size()).arg(target);
    if (rows > 0)
        report += QStringLiteral("（其中补回 %1 条记录）").arg(rows);
    if (settingsBack)
        report += QStringLiteral("，设置也已移回");
    report += QStringLiteral("。");
    if (!left.isEmpty())
        report += QStringLiteral("这些没能移回，仍留在临时文件夹：%1。")
                      .arg(left.join(QStringLiteral("、")));
    return report;
}

} // namespace jm
