#include "cli/cli.h"

#include "engine/dictionary.h"

#include <QJsonArray>
#include <QJsonObject>

// The characters of the arguments, one code point each (a surrogate pair stays together).
static QStringList charactersOf(const QStringList &args)
{
    QStringList out;
    for (const QString &arg : args) {
        for (qsizetype i = 0; i < arg.size(); ++i) {
            const bool pair = arg.at(i).isHighSurrogate() && i + 1 < arg.size() &&
                              arg.at(i + 1).isLowSurrogate();
            out.append(arg.mid(i, pair ? 2 : 1));
            if (pair)
                ++i;
        }
    }
    return out;
}

static int runChar(jm::cli::Context &ctx)
{
    if (ctx.args.isEmpty())
        return ctx.usageError(QStringLiteral("no characters given"));
    QJsonArray rows;
    for (const QString &ch : charactersOf(ctx.args)) {
        const jm::CharInfo info = jm::LookupCharInfo(ch);
        const QString toned = jm::TonedPinyin(ch);
        if (ctx.json) {
            rows.append(QJsonObject{
                {QStringLiteral("char"), info.ch},
                {QStringLiteral("simplifiedStrokes"), info.simplifiedStrokes},
                {QStringLiteral("kangxiStrokes"), info.kangxiStrokes},
                {QStringLiteral("pinyin"), info.pinyin},
                {QStringLiteral("element"), info.element},
                {QStringLiteral("traditional"), info.traditional},
                {QStringLiteral("readings"), toned},
            });
        } else {
            ctx.out(QStringList{info.ch, QString::number(info.simplifiedStrokes),
                                QString::number(info.kangxiStrokes), info.pinyin, info.element,
                                info.traditional, toned}
                        .join(QLatin1Char('\t')));
        }
    }
    if (ctx.json)
        ctx.printJson(rows);
    return 0;
}

JM_CLI_COMMAND("char", "look characters up in the character dictionary",
               "usage: jiaming-cli char TEXT... [--json]\n"
               "One line per character of TEXT, tab-separated: the character, simplified strokes,\n"
               "Kangxi strokes, first pinyin, element, traditional form, all readings with tone\n"
               "marks. Unknown characters give -1, 0, an empty reading and 未.\n"
               "--json prints an array of objects with the fields char, simplifiedStrokes,\n"
               "kangxiStrokes, pinyin, element, traditional, readings.\n",
               runChar);
