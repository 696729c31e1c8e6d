#include "core/text.h"

#include "core/gbk.h"

#include <QRegularExpression>

namespace jm {

QString TextBefore(const QString &text, const QString &marker)
{
    if (marker.isEmpty())
        return {};
    const qsizetype at = text.indexOf(marker);
    return at < 0 ? QString() : text.left(at);
}

QString TextAfter(const QString &text, const QString &marker)
{
    if (marker.isEmpty())
        return text;
    const qsizetype at = text.indexOf(marker);
    if (at >= 0)
        return text.mid(at + marker.size());
    // Absent marker: drop as many leading bytes as the marker has.
    const qsizetype drop = gbkLength(marker);
    qsizetype dropped = 0;
    qsizetype i = 0;
    while (i < text.size() && dropped < drop) {
        dropped += gbkCharLength(text, i);
        i += (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
    }
    return text.mid(i);
}

static bool keepsUnencoded(unsigned char b)
{
    return b == 0x2A || b == 0x2C || b == 0x2D || b == 0x2E || b == 0x2F || (b >= 0x30 && b <= 0x39) ||
           b == 0x40 || (b >= 0x41 && b <= 0x5A) || b == 0x5F || (b >= 0x61 && b <= 0x7A);
}

QString UrlEncode(const QString &text)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray bytes = toGbk(text);
    QByteArray out;
    out.reserve(bytes.size() * 3);
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (keepsUnencoded(b)) {
            out.append(char(b));
        } else {
            out.append('%');
            out.append(hex[b >> 4]);
            out.append(hex[b & 0x0F]);
        }
    }
    return QString::fromLatin1(out);
}

QString Utf8ToGbk(const QByteArray &bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    const QString text = QString::fromUtf8(nul < 0 ? bytes : bytes.left(nul));
    return fromGbk(toGbk(text));
}

QString RegexExtract(const QString &text, const QString &pattern, const QString &remove1,
                     const QString &remove2, const QString &remove3)
{
    const QRegularExpression re(pattern, QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
    if (!re.isValid())
        return {};
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return {};
    QString result = m.captured(1);
    for (const QString *r : {&remove1, &remove2, &remove3}) {
        if (!r->isEmpty())
            result.remove(*r);
    }
    return result;
}

QString StripTags(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("<.*?>"),
                                       QRegularExpression::DotMatchesEverythingOption);
    QString out = text;
    out.remove(re);
    return out;
}

QString toHalfWidth(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E)
            c = QChar(char16_t(u - 0xFEE0));
        else if (u == 0x3000)
            c = QChar(u' ');
    }
    return out;
}

QString htmlEscape(const QString &text)
{
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&#39;"));
}

} // namespace jm
