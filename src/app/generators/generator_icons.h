#pragma once

#include <QPixmap>

namespace jm {

// The small pictures before the row numbers of the generators' lists: the usual one (image 32) and
// the one that marks a poor reading (image 58).
QPixmap listRowImage();
QPixmap listWarningImage();

} // namespace jm
