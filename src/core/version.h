#pragma once

#include <QString>

namespace jm {

// The program's version as the build gives it ("15.0"): what every program's --version prints.
QString programVersion();

} // namespace jm
