#include "generate/store_file.h"

#include "core/file_io.h"

#include <QAtomicInteger>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jm {

namespace {

int primaryCode(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    if (ok && code != 0)
        return code & 0xff;
    // Some failures (a commit) come with the database's words only.
    const QString why = error.databaseText();
    if (why.contains(QLatin1String("disk is full")))
        return 13;
    if (why.contains(QLatin1String("disk I/O error")))
        return 10;
    if (why.contains(QLatin1String("readonly database")))
        return 8;
    if (why.contains(QLatin1String("unable to open")))
        return 14;
    if (why.contains(QLatin1String("database is locked")))
        return 5;
    if (why.contains(QLatin1String("malformed")))
        return 11;
    return -1;
}

enum : int {
    kSqlitePerm = 3,
    kSqliteBusy = 5,
    kSqliteLocked = 6,
    kSqliteReadOnly = 8,
    kSqliteIoErr = 10,
    kSqliteCorrupt = 11,
    kSqliteFull = 13,
    kSqliteCantOpen = 14,
    kSqliteNoLfs = 22,
    kSqliteAuth = 23,
    kSqliteNotADb = 26,
};

bool isBusy(const QSqlError &error)
{
    const int code = primaryCode(error);
    if (code == kSqliteBusy || code == kSqliteLocked)
        return true;
    const QString why = error.text();
    return code < 0 && (why.contains(QLatin1String("locked"), Qt::CaseInsensitive) ||
                        why.contains(QLatin1String("busy"), Qt::CaseInsensitive));
}

// The first bytes of every SQLite file.
bool hasSqliteHeader(const QString &path, bool *empty)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return true; // cannot tell: the database will say
    const QByteArray head = f.read(16);
    *empty = head.isEmpty();
    return head.isEmpty() || head == QByteArray("SQLite format 3\0", 16);
}

} // namespace

bool IsWriteTrouble(const QSqlError &error)
{
    switch (primaryCode(error)) {
    case kSqlitePerm:
    case kSqliteReadOnly:
    case kSqliteIoErr:
    case kSqliteFull:
    case kSqliteCantOpen:
    case kSqliteNoLfs:
    case kSqliteAuth:
        return true;
    default:
        return false;
    }
}

QString StoreErrorText(const QSqlError &error)
{
    switch (primaryCode(error)) {
    case kSqliteFull:
        return QStringLiteral("磁盘已满");
    case kSqlitePerm:
    case kSqliteReadOnly:
    case kSqliteAuth:
        return QStringLiteral("没有写入的权限或磁盘是只读的");
    case kSqliteIoErr:
    case kSqliteCantOpen:
        return QStringLiteral("文件无法读写（%1）").arg(error.databaseText());
    case kSqliteBusy:
    case kSqliteLocked:
        return QStringLiteral("文件正被另一个程序使用");
    case kSqliteCorrupt:
    case kSqliteNotADb:
        return QStringLiteral("文件已损坏");
    default:
        return error.text();
    }
}

StoreFile::StoreFile(const QString &connectionPrefix, Schema schema) : schema_(std::move(schema))
{
    static QAtomicInteger<int> counter;
    connection_ = QStringLiteral("%1-%2").arg(connectionPrefix).arg(counter.fetchAndAddRelaxed(1));
}

StoreFile::~StoreFile()
{
    close();
}

bool StoreFile::isOpen() const
{
    return QSqlDatabase::contains(connection_) &&
           QSqlDatabase::database(connection_, false).isOpen();
}

QSqlDatabase StoreFile::db() const
{
    return QSqlDatabase::database(connection_, false);
}

bool StoreFile::failed(const QSqlError &error)
{
    lastError_ = StoreErrorText(error);
    return false;
}

void StoreFile::close()
{
    if (QSqlDatabase::contains(connection_)) {
        {
            QSqlDatabase db = QSqlDatabase::database(connection_, false);
            if (db.isOpen() && schema_.writeAheadLog) {
                // Everything into the store itself, and the log back to nothing.
                QSqlQuery q(db);
                q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(connection_);
    }
    unlock();
}

StoreFile::LockResult StoreFile::lock(const QString &path, const LockWait &wait)
{
    const QByteArray name = QFile::encodeName(path) + ".lock";
    lockFd_ = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lockFd_ < 0) {
        lastError_ =
            QStringLiteral("无法建立 %1（%2）")
                .arg(QFile::decodeName(name), QString::fromLocal8Bit(std::strerror(errno)));
        return LockResult::Failed;
    }
    for (;;) {
        if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0)
            return LockResult::Locked;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK) {
            lastError_ = QString::fromLocal8Bit(std::strerror(errno));
            unlock();
            return LockResult::Failed;
        }
        if (!wait || !wait()) {
            lastError_ = QStringLiteral("文件正被另一个程序使用");
            unlock();
            return LockResult::Busy;
        }
        ::usleep(50000);
    }
}

void StoreFile::unlock()
{
    if (lockFd_ >= 0)
        ::close(lockFd_); // releases the lock
    lockFd_ = -1;
}

bool StoreFile::openConnection(const QString &path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(schema_.busyTimeoutMs));
    if (!db.open())
        return failed(db.lastError());
    if (schema_.writeAheadLog) {
        // A write-ahead log keeps each commit cheap and leaves the file whole after a crash; it is
        // kept short, and emptied into the store when the store is closed.
        QSqlQuery pragma(db);
        pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        pragma.exec(QStringLiteral("PRAGMA wal_autocheckpoint=100"));
        pragma.exec(QStringLiteral("PRAGMA journal_size_limit=524288"));
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

bool StoreFile::createTables(QSqlError *error)
{
    QSqlQuery q(db());
    for (const QString &statement : schema_.create) {
        if (!q.exec(statement)) {
            *error = q.lastError();
            failed(*error);
            return false;
        }
    }
    return true;
}

StoreFile::Check StoreFile::check()
{
    const auto judge = [this](const QSqlError &error) {
        failed(error);
        if (isBusy(error))
            return Check::Locked;
        return IsWriteTrouble(error) ? Check::CannotWrite : Check::Damaged;
    };
    QSqlQuery q(db());
    // Another program writing the same store holds its lock: leave the file alone. A store that
    // cannot be written now (a full disk) is no damaged store either.
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return judge(q.lastError());
    q.exec(QStringLiteral("ROLLBACK"));
    QSqlError error;
    if (!createTables(&error))
        return judge(error);
    if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next())
        return judge(q.lastError());
    if (q.value(0).toString() != QLatin1String("ok")) {
        lastError_ = QStringLiteral("文件已损坏");
        return Check::Damaged;
    }
    for (const QString &statement : schema_.probes) {
        if (!q.exec(statement))
            return judge(q.lastError());
    }
    return Check::Good;
}

StoreOpenResult StoreFile::open(const QString &path, const LockWait &wait)
{
    close();
    keptAside_.clear();
    lastError_.clear();
    path_ = path;
    // Never through a link, and only into a plain file: refused before anything is created.
    struct stat st {};
    bool existed = false;
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            lastError_ = S_ISLNK(st.st_mode)
                             ? QStringLiteral("%1 是一个链接，程序不经链接读写数据").arg(path)
                             : QStringLiteral("%1 不是普通文件").arg(path);
            return StoreOpenResult::NotAFile;
        }
        existed = true;
    } else if (errno != ENOENT) {
        lastError_ = QString::fromLocal8Bit(std::strerror(errno));
        return StoreOpenResult::Failed;
    }
    if (schema_.exclusive) {
        const LockResult locked = lock(path, wait);
        if (locked != LockResult::Locked)
            return locked == LockResult::Busy ? StoreOpenResult::Busy : StoreOpenResult::Failed;
    }
    if (!openConnection(path)) {
        close();
        return StoreOpenResult::Failed;
    }
    if (!existed) {
        QSqlError error;
        if (createTables(&error))
            return StoreOpenResult::Opened;
        close();
        return StoreOpenResult::Failed;
    }

    bool empty = false;
    const Check state = hasSqliteHeader(path, &empty) ? check() : Check::Damaged;
    if (state == Check::Good)
        return StoreOpenResult::Opened;
    close();
    if (state == Check::Locked)
        return StoreOpenResult::Busy;
    if (state == Check::CannotWrite)
        return StoreOpenResult::Failed; // kept as it is: what was saved stays
    // Not a store, or a damaged one: put it aside, never delete it, and start afresh.
    if (schema_.exclusive && lock(path, {}) != LockResult::Locked)
        return StoreOpenResult::Busy;
    keptAside_ = setDamagedFileAside(path);
    if (keptAside_.isEmpty())
        return StoreOpenResult::Failed;
    QSqlError error;
    if (!openConnection(path) || !createTables(&error)) {
        close();
        return StoreOpenResult::Failed;
    }
    return StoreOpenResult::Replaced;
}

} // namespace jm
