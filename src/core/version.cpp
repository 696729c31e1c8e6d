#include "core/version.h"

namespace jm {

QString programVersion()
{
    return QStringLiteral(JM_VERSION);
}

} // namespace jm
