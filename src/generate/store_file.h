#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace jm {

// What opening a store file came to.
enum class StoreOpenResult {
    Opened,   // an existing store, or a new one
    Replaced, // the file was no store of ours (or damaged): kept aside, a new store made
    Busy,     // another program holds it locked: it is left alone
    Failed,   // it cannot be opened or written
};

// One SQLite file a store of the program owns, on a connection of its own (used on the thread that
// opened it). Opening checks that an existing file is a healthy store of ours: a locked file is left
// alone, anything else that fails the check is set aside (never deleted) and a new store takes its
// place. The file is kept owner-only.
class StoreFile {
public:
    struct Schema {
        QStringList create;     // statements that make the tables and indexes when missing
        QStringList probes;     // statements a healthy store answers
        int busyTimeoutMs = 1000;
        bool writeAheadLog = false;
    };

    StoreFile(const QString &connectionPrefix, Schema schema);
    ~StoreFile();
    StoreFile(const StoreFile &) = delete;
    StoreFile &operator=(const StoreFile &) = delete;

    StoreOpenResult open(const QString &path);
    bool isOpen() const;
    void close();
    QSqlDatabase db() const;
    // Where a damaged file was put aside by open().
    QString keptAside() const { return keptAside_; }

private:
    bool openConnection(const QString &path);
    bool createTables();
    bool healthy();

    QString connection_;
    Schema schema_;
    QString keptAside_;
};

} // namespace jm
