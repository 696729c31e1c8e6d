#pragma once

#include "core/file_io.h"

#include <QByteArray>
#include <QString>

namespace jm {

// A text file compiled into the program (":/engine/luck_table.txt"), read as UTF-8. Empty when the
// resource is missing.
QString readResourceText(const QString &path);
QByteArray readResourceBytes(const QString &path);

} // namespace jm
