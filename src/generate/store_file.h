#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

#include <functional>

namespace jm {

// A database error in words a parent understands: a full disk, no permission, a damaged file.
QString StoreErrorText(const QSqlError &error);
// Whether the error says the file cannot be written now (full disk, permissions, I/O), as opposed
// to a file that is damaged or not a store at all.
bool IsWriteTrouble(const QSqlError &error);

// What opening a store file came to.
enum class StoreOpenResult {
    Opened,   // an existing store, or a new one
    Replaced, // the file was no store of ours (or damaged): kept aside, a new store made
    Busy,     // another program holds it locked: it is left alone
    NotAFile, // a link (to anything or to nothing), a folder, a FIFO … stands at its name: refused
              // before anything is created, and left alone
    Failed, // it cannot be opened or written (no permission, a full disk): left as it is
};

// One SQLite file a store of the program owns, on a connection of its own (used on the thread that
// opened it). Opening checks that an existing file is a healthy store of ours: a locked file is
// left alone, a file that cannot be written now (a full disk, no permission) is left alone as well,
// and only a file whose own bytes fail the check is set aside (never deleted) for a new store to
// take its place. Nothing is ever created through a link. The file is kept owner-only.
class StoreFile {
public:
    struct Schema {
        QStringList create; // statements that make the tables and indexes when missing
        QStringList probes; // statements a healthy store answers
        int busyTimeoutMs = 1000;
        bool writeAheadLog = false;
        // One writer at a time: open() takes an advisory lock on "<file>.lock", held until close().
        bool exclusive = false;
    };

    // While another program holds the lock of an exclusive store, open() asks this every 50 ms
    // whether to go on waiting (the first call says that the wait begins); without it, or when it
    // says no, open() gives Busy.
    using LockWait = std::function<bool()>;

    StoreFile(const QString &connectionPrefix, Schema schema);
    ~StoreFile();
    StoreFile(const StoreFile &) = delete;
    StoreFile &operator=(const StoreFile &) = delete;

    StoreOpenResult open(const QString &path, const LockWait &wait = {});
    bool isOpen() const;
    void close();
    QSqlDatabase db() const;
    // Where a damaged file was put aside by open().
    QString keptAside() const { return keptAside_; }
    // Why the last open() or write failed, in words for the user (empty when it did not).
    QString lastError() const { return lastError_; }
    // Remembers a failed statement's error, in words for the user; false.
    bool failed(const QSqlError &error);

private:
    enum class Check { Good, Locked, CannotWrite, Damaged };
    enum class LockResult { Locked, Busy, Failed };
    bool openConnection(const QString &path);
    bool createTables(QSqlError *error);
    Check check();
    LockResult lock(const QString &path, const LockWait &wait);
    void unlock();

    QString path_;
    int lockFd_ = -1;
    QString lastError_;
    QString connection_;
    Schema schema_;
    QString keptAside_;
};

} // namespace jm
