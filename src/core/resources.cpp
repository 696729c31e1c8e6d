#include "core/resources.h"

#include <QFile>

namespace jm {

QByteArray readResourceBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString readResourceText(const QString &path)
{
    return QString::fromUtf8(readResourceBytes(path));
}

} // namespace jm
