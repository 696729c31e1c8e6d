#include "core/resources.h"

#include <QFile>
#include <QSaveFile>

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

bool writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

} // namespace jm
