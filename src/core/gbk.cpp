#include "core/gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace jm {

QByteArray toGbk(QStringView text)
{
    QStringEncoder enc("GBK", QStringConverter::Flag::Stateless);
    if (!enc.isValid())
        return text.toLatin1();
    QByteArray out = enc.encode(text);
    return out;
}

QString fromGbk(QByteArrayView bytes)
{
    QStringDecoder dec("GBK", QStringConverter::Flag::Stateless);
    if (!dec.isValid())
        return QString::fromLatin1(bytes);
    return dec.decode(bytes);
}

int gbkCharLength(QStringView text, qsizetype i)
{
    const QChar c = text.at(i);
    if (c.unicode() < 0x80)
        return 1;
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return int(toGbk(text.mid(i, 2)).size());
    // Characters outside GBK are written as a single '?'.
    return int(toGbk(text.mid(i, 1)).size());
}

qsizetype gbkLength(QStringView text)
{
    bool ascii = true;
    for (QChar c : text) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    return ascii ? text.size() : toGbk(text).size();
}

} // namespace jm
