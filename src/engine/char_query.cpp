#include "engine/char_query.h"

#include "core/gbk.h"
#include "engine/dictionary.h"
#include "engine/numerology.h"

namespace jm {

QString CharQueryText(const QString &input, bool strokes)
{
    QString out;
    for (QStringView ch : splitCharacters(input)) {
        if (ch == u" ") {
            out += QLatin1Char(' ');
            continue;
        }
        // A Chinese character whose GBK form is two bytes, both above 0x80 (punctuation such as
        // "，" has no strokes or element to show).
        const QByteArray g = toGbk(ch);
        if (g.size() != 2 || quint8(g[0]) < 0x81 || quint8(g[1]) < 0x81 ||
            ch.at(0).script() != QChar::Script_Han)
            continue;
        out += ch.toString() + QLatin1Char('(') +
               (strokes ? QString::number(KangxiStrokes(ch)) : CharElement(ch)) + QLatin1Char(')');
    }
    return out;
}

QString CharQueryProblem(const QString &input)
{
    if (input.isEmpty())
        return QStringLiteral("请输入至少一个字");
    if (gbkLength(input) >= 200)
        return QStringLiteral("输入的文字不能超过100个");
    return {};
}

} // namespace jm
