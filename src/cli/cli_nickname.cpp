#include "cli/cli.h"

#include "generate/classic.h"
#include "generators/nickname.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

QJsonObject rowObject(const QStringList &row)
{
    return QJsonObject{{QStringLiteral("number"), row.value(0).toInt()},
                       {QStringLiteral("nickname"), row.value(1)},
                       {QStringLiteral("pinyin"), row.value(2).trimmed()},
                       {QStringLiteral("elements"), row.value(3)},
                       {QStringLiteral("strokes"), row.value(4)},
                       {QStringLiteral("reading"), row.value(5)},
                       {QStringLiteral("luck"), row.value(6)},
                       {QStringLiteral("grade"), row.value(7).toInt()}};
}

int runTest(jm::cli::Context &ctx, const QString &surname)
{
    if (ctx.args.size() != 1)
        return ctx.usageError(QStringLiteral("expected SURNAME NICKNAME"));
    const QString nickname = ctx.args.at(0).simplified().remove(QLatin1Char(' '));
    if (nickname.isEmpty())
        return ctx.usageError(QStringLiteral("the nickname is empty"));
    const std::optional<jm::NicknameReading> reading = jm::TestNickname(surname, nickname);
    if (!reading)
        return ctx.failure(QStringLiteral("%1: every character must be a Chinese character the "
                                          "dictionary knows")
                               .arg(nickname));
    if (ctx.json) {
        ctx.printJson(QJsonObject{{QStringLiteral("surname"), surname},
                                  {QStringLiteral("nickname"), nickname},
                                  {QStringLiteral("number"), reading->number},
                                  {QStringLiteral("reading"), reading->summary},
                                  {QStringLiteral("luck"), reading->luck},
                                  {QStringLiteral("grade"), reading->grade}});
    } else {
        ctx.out(jm::NicknameTestTitle(surname, nickname));
        ctx.out(jm::NicknameTestText(*reading));
    }
    return 0;
}

int runGenerate(jm::cli::Context &ctx, const QString &surname)
{
    bool missing = false;
    const QString pattern = ctx.takeOption(QStringLiteral("--pattern"), QStringLiteral("AA"), &missing);
    if (missing)
        return ctx.usageError(QStringLiteral("--pattern is missing its value"));
    jm::NicknamePattern p;
    if (pattern == QStringLiteral("AA"))
        p = jm::NicknamePattern::Doubled;
    else if (pattern == QStringLiteral("小A"))
        p = jm::NicknamePattern::Small;
    else if (pattern == QStringLiteral("A儿"))
        p = jm::NicknamePattern::Er;
    else
        return ctx.usageError(QStringLiteral("--pattern must be AA, 小A or A儿"));
    if (ctx.args.size() > 1)
        return ctx.usageError(QStringLiteral("expected SURNAME [GIVEN]"));
    const QString given = jm::ExistingGivenName(ctx.args.value(0), surname);
    const QList<QStringList> rows = jm::NicknameRows(
        surname, jm::NicknameCandidates(jm::BuiltInNicknameList(), given, p));
    if (ctx.json) {
        QJsonArray out;
        for (const QStringList &row : rows)
            out.append(rowObject(row));
        ctx.printJson(out);
    } else {
        for (const QStringList &row : rows)
            ctx.out(row.join(QLatin1Char('\t')));
    }
    return 0;
}

int runNickname(jm::cli::Context &ctx)
{
    if (ctx.args.size() < 2)
        return ctx.usageError(QStringLiteral("expected test SURNAME NICKNAME or generate SURNAME "
                                             "[GIVEN]"));
    const QString action = ctx.args.takeFirst();
    const QString surname = jm::CleanSurname(ctx.args.takeFirst());
    if (!jm::IsValidSurname(surname))
        return ctx.usageError(
            QStringLiteral("the surname must be one or two Chinese characters"));
    if (action == QStringLiteral("test"))
        return runTest(ctx, surname);
    if (action == QStringLiteral("generate"))
        return runGenerate(ctx, surname);
    return ctx.usageError(QStringLiteral("the first word must be test or generate"));
}

} // namespace

JM_CLI_COMMAND("nickname", "judge a nickname, or propose nicknames for a surname",
               "usage: jiaming-cli nickname test SURNAME NICKNAME [--json]\n"
               "       jiaming-cli nickname generate SURNAME [GIVEN] [--pattern AA|小A|A儿] [--json]\n"
               "test prints the reading of the nickname's number (the Kangxi strokes of the\n"
               "nickname and the surname) in the 81-number table. generate lists the nicknames of\n"
               "one pattern (default AA) from the built-in list and from the first and last\n"
               "character of the given name GIVEN, best reading first; each line holds 编号, 小名,\n"
               "读音, 五行, 康熙笔画, 评价, 吉凶 and 数值, separated by tabs.\n",
               runNickname);
