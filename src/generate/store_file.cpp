#include "generate/store_file.h"

#include "core/file_io.h"

#include <QAtomicInteger>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace jm {

StoreFile::StoreFile(const QString &connectionPrefix, Schema schema) : schema_(std::move(schema))
{
    static QAtomicInteger<int> counter;
    connection_ = QStringLiteral("%1-%2").arg(connectionPrefix).arg(counter.fetchAndAddRelaxed(1));
}

StoreFile::~StoreFile() { close(); }

bool StoreFile::isOpen() const
{
    return QSqlDatabase::contains(connection_) && QSqlDatabase::database(connection_, false).isOpen();
}

QSqlDatabase StoreFile::db() const { return QSqlDatabase::database(connection_, false); }

void StoreFile::close()
{
    if (!QSqlDatabase::contains(connection_))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

bool StoreFile::openConnection(const QString &path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(schema_.busyTimeoutMs));
    if (!db.open())
        return false;
    if (schema_.writeAheadLog) {
        // A write-ahead log keeps each commit cheap and leaves the file whole after a crash.
        QSqlQuery pragma(db);
        pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

bool StoreFile::createTables()
{
    QSqlQuery q(db());
    for (const QString &statement : schema_.create) {
        if (!q.exec(statement))
            return false;
    }
    return true;
}

bool StoreFile::healthy()
{
    QSqlQuery q(db());
    if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next() ||
        q.value(0).toString() != QLatin1String("ok"))
        return false;
    for (const QString &statement : schema_.probes) {
        if (!q.exec(statement))
            return false;
    }
    return true;
}

StoreOpenResult StoreFile::open(const QString &path)
{
    close();
    keptAside_.clear();
    const bool existed = QFileInfo::exists(path);
    if (existed && QFileInfo(path).isSymLink())
        return StoreOpenResult::Failed;
    if (!openConnection(path)) {
        close();
        return StoreOpenResult::Failed;
    }
    if (!existed) {
        if (createTables())
            return StoreOpenResult::Opened;
        close();
        return StoreOpenResult::Failed;
    }

    enum { Good, Locked, Damaged } state = Damaged;
    {
        QSqlQuery probe(db());
        // Another program writing the same store holds its lock: leave the file alone.
        if (!probe.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
            const QString why = probe.lastError().text();
            if (why.contains(QLatin1String("locked"), Qt::CaseInsensitive) ||
                why.contains(QLatin1String("busy"), Qt::CaseInsensitive))
                state = Locked;
        } else {
            probe.exec(QStringLiteral("ROLLBACK"));
        }
        if (state != Locked && createTables() && healthy())
            state = Good;
    }
    if (state == Good)
        return StoreOpenResult::Opened;
    close();
    if (state == Locked)
        return StoreOpenResult::Busy;
    // Not a store, or a damaged one: put it aside, never delete it, and start afresh.
    keptAside_ = setDamagedFileAside(path);
    if (keptAside_.isEmpty())
        return StoreOpenResult::Failed;
    if (!openConnection(path) || !createTables()) {
        close();
        return StoreOpenResult::Failed;
    }
    return StoreOpenResult::Replaced;
}

} // namespace jm
