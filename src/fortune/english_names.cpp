#include "fortune/english_names.h"

#include "core/gbk.h"
#include "core/text.h"
#include "engine/dictionary.h"

#include <QRegularExpression>

namespace jm {

EnglishNameKeys InitialMap(QChar letter)
{
    struct Entry {
        char letter;
        const char *key1;
        const char *key2;
    };
    static constexpr Entry table[] = {
        {'a', "a", "i"}, {'c', "c", "s"}, {'j', "j", "g"}, {'k', "k", "ch"}, {'o', "o", "a"},
        {'q', "ch", "q"}, {'x', "sh", "x"}, {'y', "y", "e"}, {'z', "z", "th"},
    };
    for (const Entry &e : table) {
        if (letter == QLatin1Char(e.letter))
            return {QString::fromLatin1(e.key1), QString::fromLatin1(e.key2)};
    }
    return {QString(letter), QString(letter)};
}

EnglishNameKeys EnglishNameKeysFor(const QString &given)
{
    QString text = given;
    text.remove(QLatin1Char(' '));
    const qsizetype bytes = gbkLength(text);
    if (bytes != 2 && bytes != 4)
        return {};
    const QString pinyin = FirstPinyin(QStringView(text).left(text.at(0).isHighSurrogate() ? 2 : 1));
    if (pinyin.isEmpty())
        return {};
    return InitialMap(pinyin.at(0).toLower());
}

QString EnglishNameSexWord(EnglishNameSex sex)
{
    switch (sex) {
    case EnglishNameSex::Boy:
        return QStringLiteral("男");
    case EnglishNameSex::Girl:
        return QStringLiteral("女");
    case EnglishNameSex::Neutral:
        break;
    }
    return QStringLiteral("中性");
}

bool EnglishNameSexFromCaption(const QString &caption, EnglishNameSex *sex)
{
    if (caption == QStringLiteral("男性化"))
        *sex = EnglishNameSex::Boy;
    else if (caption == QStringLiteral("女性化"))
        *sex = EnglishNameSex::Girl;
    else if (caption == QStringLiteral("中性化"))
        *sex = EnglishNameSex::Neutral;
    else
        return false;
    return true;
}

QString EnglishNameQueryPath(const EnglishNameKeys &keys, EnglishNameSex sex)
{
    return QStringLiteral("/ename/search123.asp?key1=") + keys.key1 + QStringLiteral("&key2=") +
           keys.key2 + QStringLiteral("&xb=") + EnglishNameSexWord(sex);
}

QList<EnglishNameRow> ParseEnglishNameReply(const QString &reply, int minLength, int maxLength)
{
    static const QRegularExpression br(QStringLiteral("<br>"),
                                       QRegularExpression::CaseInsensitiveOption);
    QString text = reply;
    text.replace(br, QStringLiteral("/"));
    QList<EnglishNameRow> rows;
    for (const QString &line : text.split(QStringLiteral("\r\n"))) {
        if (line.isEmpty())
            continue;
        const QStringList f = line.split(QLatin1Char('/'));
        if (f.size() <= 5)
            continue;
        QString name = f[0];
        name.remove(QLatin1Char(' '));
        if (name.size() < minLength || name.size() > maxLength)
            continue;
        QString extra;
        if (!f[3].isEmpty())
            extra += QStringLiteral("来源：") + f[3] + QLatin1Char(' ');
        if (!f[4].isEmpty())
            extra += QStringLiteral("名人：") + f[4] + QLatin1Char(' ');
        if (!f[5].isEmpty())
            extra += f[5] + QLatin1Char(' ');
        rows.append({name, f[1], extra});
    }
    return rows;
}

QString EnglishNamePage(const QList<EnglishNameRow> &rows)
{
    static const QString rule = QStringLiteral(
        "<tr><td colspan=\"3\" height=\"1\" bgcolor=\"#CCCCCC\"></td></tr>\n");
    static const QString page = QStringLiteral(
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"
        "<title>英文名</title>"
        "<style>body{margin:8px;font-size:14px;font-family:'Noto Sans CJK SC',sans-serif}"
        "td{padding:5px 6px;line-height:1.5}</style></head>\n<body>\n"
        "<table width=\"99%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\" "
        "background=\"backpic2.gif\">\n"
        "<tr><td width=\"18%\"><b><font color=\"#FF6600\">英文名</font></b></td>"
        "<td width=\"22%\"><b><font color=\"#FF6600\">中文读音</font></b></td>"
        "<td><b><font color=\"#FF6600\"></font></b></td></tr>\n") +
        rule + QStringLiteral("替换</table>\n</body></html>\n");
    static const QString row = QStringLiteral(
        "<tr><td><b><font face=\"Arial\" color=\"#FF3300\">{/英文名}</font></b></td>"
        "<td><font color=\"#3C3C3C\">{/中文读音}</font></td>"
        "<td><font color=\"#C0C0C0\">{/附加信息}</font></td></tr>\n") + rule;
    QString body;
    for (const EnglishNameRow &r : rows) {
        body += QString(row)
                    .replace(QStringLiteral("{/英文名}"), htmlEscape(r.name))
                    .replace(QStringLiteral("{/中文读音}"), htmlEscape(r.reading))
                    .replace(QStringLiteral("{/附加信息}"), htmlEscape(r.extra));
    }
    return QString(page).replace(QStringLiteral("替换"), body);
}

} // namespace jm
