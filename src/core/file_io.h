#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace jm {

enum class Durability {
    Synced, // flushed to disk before the rename (settings: a crash never leaves an empty file)
    Cached, // left to the system cache (pages rebuilt at every use)
};

// Writes bytes to path by way of a temporary file of our own beside it (created exclusively, so a
// link planted under any name is never followed) and one rename over path. A reader sees the old
// file or the new one, never a gap and never half a file; a link at path is replaced, not written
// through. An existing regular file keeps its owner permissions and loses those of group and
// others; a new file is the owner's alone (0600): the files the program writes hold a family's
// data. Returns false on any failure, leaving path as it was and no temporary file behind.
bool writeFileAtomically(const QString &path, const QByteArray &bytes,
                         Durability durability = Durability::Synced);

// Reads a file the program keeps, as a plain file only: a FIFO, a device or a folder at that name
// is never opened for reading (so nothing can make the program wait on it), and a file larger than
// maxBytes is not read. What happened is told through result.
enum class ReadResult {
    Read,     // the bytes are the whole file
    Missing,  // nothing at that name
    NotAFile, // a folder, a FIFO, a device …
    TooLarge, // larger than maxBytes
    Failed,   // it could not be opened or read (permissions, I/O)
};
QByteArray readRegularFile(const QString &path, qint64 maxBytes, ReadResult *result = nullptr);

// Whether something (a link included, followed or not) stands at path, and whether it is a link.
bool nameExists(const QString &path);
bool isLink(const QString &path);

// Drops the group and other permissions of a folder and of the plain files directly in it that
// belong to this user (the family's data is theirs alone): all of them, or those named in only.
// Links are left as they are, and so is the mode of a folder shared on purpose (sticky or open to
// everyone) and of the home folder.
void tightenFolder(const QString &dir, const QStringList &only = {});

// Removes, in dir, the temporary files of writeFileAtomically whose writing process has ended (a
// run killed between writing and renaming), and the older report temporaries "NamePf.htm.AbC123".
// Returns how many were removed.
int removeStaleTemporaryFiles(const QString &dir);

// Puts a damaged file aside instead of deleting it: renames path to a free name beside it,
// path + ".damaged-<yyyyMMddHHmmss>" (with "-2", "-3" … when taken), and removes the database
// journal files that belonged to it. Returns the new name, or empty when the rename failed.
QString setDamagedFileAside(const QString &path);

// Makes sure dir is a real folder (not a link) owned by this user with mode 0700, creating it when
// missing and replacing it when it is a link or a file of ours. False when that cannot be had (for
// example another user owns the name).
bool ensurePrivateFolder(const QString &dir);

} // namespace jm
