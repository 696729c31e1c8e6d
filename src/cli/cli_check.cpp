// `check`: what a name's score does not tell (生僻字, 多音字, 声调, 谐音, 笔画, 易混字形, 重名).
#include "cli/cli.h"

#include "engine/name_quality.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

bool allHan(const QString &text)
{
    for (QChar c : text)
        if (c.script() != QChar::Script_Han)
            return false;
    return !text.isEmpty();
}

int runCheck(jm::cli::Context &ctx)
{
    if (ctx.args.size() != 2)
        return ctx.usageError(QStringLiteral("usage: check SURNAME GIVEN [--json]"));
    const QString surname = ctx.args[0].trimmed();
    const QString given = ctx.args[1].trimmed();
    if (!allHan(surname) || surname.size() > 2)
        return ctx.usageError(QStringLiteral("姓须为一到两个汉字：“%1”").arg(surname));
    if (!allHan(given) || given.size() > 3)
        return ctx.usageError(QStringLiteral("名须为一到三个汉字：“%1”").arg(given));
    const jm::NameQuality q = jm::CheckName(surname, given);
    if (ctx.json) {
        QJsonArray findings;
        for (const jm::NameFinding &f : q.findings)
            findings.append(QJsonObject{{"kind", jm::FindingKindName(f.kind)},
                                        {"level", jm::FindingLevelName(f.level)},
                                        {"text", f.text}});
        ctx.printJson(QJsonObject{{"surname", q.surname},
                                  {"given", q.given},
                                  {"readings", q.readings},
                                  {"tonePattern", q.tonePattern},
                                  {"commonness", jm::CommonnessName(q.commonness)},
                                  {"commonnessText", q.commonnessText},
                                  {"summary", q.summary()},
                                  {"findings", findings}});
    } else {
        ctx.out(surname + given);
        ctx.out(jm::NameQualityText(q));
    }
    return 0;
}

} // namespace

JM_CLI_COMMAND("check", "what to watch for in a name (生僻字, 多音字, 声调, 谐音, 重名 …)",
               "usage: jiaming-cli check SURNAME GIVEN [--json]\n"
               "Prints the full name, its likely reading with the tone pattern (平仄), how common\n"
               "the given name is (常见, 较少, 罕见), then one line per finding: its level\n"
               "(提示, 注意, 警告), its kind and one sentence. --json prints one object with the\n"
               "fields surname, given, readings, tonePattern, commonness, commonnessText,\n"
               "summary and findings (kind, level, text).\n",
               runCheck);
