#include "cli/cli.h"

#include "generate/classic.h"
#include "generators/combination.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

int runCombine(jm::cli::Context &ctx)
{
    bool missing = false;
    const QString length = ctx.takeOption(QStringLiteral("--length"), QStringLiteral("三字"), &missing);
    if (missing)
        return ctx.usageError(QStringLiteral("--length is missing its value"));
    if (length != QStringLiteral("二字") && length != QStringLiteral("三字"))
        return ctx.usageError(QStringLiteral("--length must be 二字 or 三字"));
    if (ctx.args.size() != 2)
        return ctx.usageError(QStringLiteral("expected SURNAME CHARS"));
    const QString surname = jm::CleanSurname(ctx.args.at(0));
    if (!jm::IsValidSurname(surname))
        return ctx.usageError(QStringLiteral("请设置宝宝信息: the surname must be one or two "
                                             "Chinese characters"));
    const QStringList chars = jm::ExtractCombinationCharacters(ctx.args.at(1));
    if (chars.size() > jm::kCombinationMaxChars)
        return ctx.failure(jm::CombinationTooManyText(int(chars.size())));

    const QList<jm::NameCandidate> names =
        jm::CombinationNames(surname, chars, length == QStringLiteral("二字") ? 1 : 2);
    QList<QStringList> rows;
    rows.reserve(names.size());
    for (const jm::NameCandidate &c : names)
        rows.append(c.cells());
    jm::SortCombinationRows(rows);

    if (ctx.json) {
        QJsonArray out;
        for (const QStringList &r : rows) {
            const jm::NameCandidate c = jm::NameCandidate::fromCells(r);
            out.append(QJsonObject{{QStringLiteral("number"), c.number.toInt()},
                                   {QStringLiteral("name"), c.name},
                                   {QStringLiteral("simplifiedStrokes"), c.simplified.toInt()},
                                   {QStringLiteral("kangxiStrokes"), c.kangxi.toInt()},
                                   {QStringLiteral("elements"), c.elements},
                                   {QStringLiteral("grids"), c.grids},
                                   {QStringLiteral("sanCai"), c.sancai},
                                   {QStringLiteral("score"), c.score.toDouble()}});
        }
        ctx.printJson(QJsonObject{{QStringLiteral("characters"), chars.join(QString())},
                                  {QStringLiteral("names"), out}});
    } else {
        for (const QStringList &r : rows)
            ctx.out(r.join(QLatin1Char('\t')));
    }
    return 0;
}

} // namespace

JM_CLI_COMMAND("combine", "every name the given characters make, scored, best first",
               "usage: jiaming-cli combine SURNAME CHARS [--length 二字|三字] [--json]\n"
               "CHARS is any text: its Chinese characters are taken once each, in the order they\n"
               "first appear (letters, digits and punctuation are dropped); at most 100. 二字 lists\n"
               "one name per character, 三字 (the default) every ordered pair. Each line holds\n"
               "编号, 姓名, 简体笔画, 康熙笔画, 五行, 五格, 三才 and 评分, separated by tabs.\n",
               runCombine);
