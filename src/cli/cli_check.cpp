// `check`: what a name's score does not tell (生僻字, 多音字, 声调, 谐音, 笔画, 易混字形, 重名).
#include "cli/cli.h"

#include "engine/name_quality.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTextStream>

namespace {

bool allHan(const QString &text)
{
    for (QChar c : text)
        if (c.script() != QChar::Script_Han)
            return false;
    return !text.isEmpty();
}

QJsonArray findingsJson(const jm::NameQuality &q)
{
    QJsonArray findings;
    for (const jm::NameFinding &f : q.findings)
        findings.append(QJsonObject{{"kind", jm::FindingKindName(f.kind)},
                                    {"level", jm::FindingLevelName(f.level)},
                                    {"text", f.text}});
    return findings;
}

// Full names read from standard input (one a line, or separated by spaces): one line each,
// "name<TAB>summary", or one JSON object a line with --json. A line that is no Chinese name of
// two to five characters is reported on its own line and the run goes on.
int runBatch(jm::cli::Context &ctx)
{
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return ctx.failure(QStringLiteral("cannot read standard input"));
    QTextStream text(&in);
    int bad = 0;
    while (!text.atEnd()) {
        for (const QString &name : text.readLine().split(u' ', Qt::SkipEmptyParts)) {
            if (!allHan(name) || name.size() < 2 || name.size() > 5) {
                const QString error = QStringLiteral("不是两到五个汉字的姓名");
                if (ctx.json)
                    ctx.printJson(QJsonObject{{"name", name}, {"error", error}});
                else
                    ctx.out(name + u'\t' + error);
                ++bad;
                continue;
            }
            const int s = jm::SurnameLength(name);
            const jm::NameQuality q = jm::CheckName(name.left(s), name.mid(s));
            if (ctx.json)
                ctx.printJson(QJsonObject{{"name", name},
                                          {"commonness", jm::CommonnessName(q.commonness)},
                                          {"summary", q.summary()},
                                          {"findings", findingsJson(q)}});
            else
                ctx.out(name + u'\t' + q.summary());
        }
    }
    return bad ? 1 : 0;
}

int runCheck(jm::cli::Context &ctx)
{
    if (ctx.takeFlag(QStringLiteral("--batch"))) {
        if (!ctx.args.isEmpty())
            return ctx.usageError(QStringLiteral(
                "--batch reads the names from standard input and takes no other words"));
        return runBatch(ctx);
    }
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
        const QJsonArray findings = findingsJson(q);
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
               "       jiaming-cli check --batch [--json] < names\n"
               "Prints the full name, its likely reading with the tone pattern (平仄), how common\n"
               "the given name is (常见, 较少, 罕见), then one line per finding: its level\n"
               "(提示, 注意, 警告), its kind and one sentence. --json prints one object with the\n"
               "fields surname, given, readings, tonePattern, commonness, commonnessText,\n"
               "summary and findings (kind, level, text).\n"
               "--batch reads full names from standard input (one a line or separated by\n"
               "spaces; a compound surname is recognised) and prints \"name<TAB>summary\" for\n"
               "each, the summary empty for a clean name; with --json one object a line (name,\n"
               "commonness, summary, findings). A word that is not a name of two to five\n"
               "Chinese characters is reported on its line (with --json as name and error);\n"
               "the exit code is then 1.\n",
               runCheck);
