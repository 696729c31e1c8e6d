#pragma once

#include <QByteArray>
#include <QString>

namespace jm {

// A text file compiled into the program (":/engine/luck_table.txt"), read as UTF-8. Empty when the
// resource is missing.
QString readResourceText(const QString &path);
QByteArray readResourceBytes(const QString &path);

// Writes bytes to path through a temporary file that replaces the old one only when everything was
// written. Returns false on any failure (the old file then stays as it was).
bool writeFileAtomically(const QString &path, const QByteArray &bytes);

} // namespace jm
