#pragma once

#include <QByteArray>
#include <QString>

namespace jm {

enum class Durability {
    Synced, // flushed to disk before the rename (settings: a crash never leaves an empty file)
    Cached, // left to the system cache (pages rebuilt at every use)
};

// Writes bytes to path by way of a temporary file of our own beside it (created exclusively, so a
// link planted under any name is never followed) and one rename over path. A reader sees the old
// file or the new one, never a gap and never half a file; a link at path is replaced, not written
// through. An existing regular file keeps its permissions; a new file gets 0666 less the umask.
// Returns false on any failure, leaving path as it was and no temporary file behind.
bool writeFileAtomically(const QString &path, const QByteArray &bytes,
                         Durability durability = Durability::Synced);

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
