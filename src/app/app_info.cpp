#include "app/app_info.h"

#include "core/paths.h"

namespace jm {

QString mainCaption()
{
    return QString::fromUtf16(kProductTitle) + QStringLiteral(" v") + QString::fromUtf16(kVersion);
}

} // namespace jm
