#include "cli/cli.h"

#include "core/gbk.h"
#include "core/paths.h"
#include "engine/dictionary.h"
#include "engine/numerology.h"
#include "engine/report.h"

#include <QJsonObject>
#include <QRegularExpression>

namespace {

QString unknownCharacterProblem(const QString &ch)
{
    return QStringLiteral("'%1' is not a Chinese character the stroke tables know").arg(ch);
}

// A surname of one or two characters and a given name of one to three, every one a character the
// stroke tables know.
QString checkName(const QString &surname, const QString &given)
{
    if (const QString ch = jm::UnknownStrokeCharacter(surname, given); !ch.isEmpty())
        return unknownCharacterProblem(ch);
    const qsizetype ns = jm::splitCharacters(surname).size();
    const qsizetype ng = jm::splitCharacters(given).size();
    if (ns < 1 || ns > 2)
        return QStringLiteral("the surname must have one or two characters");
    if (ng < 1 || ng > 3)
        return QStringLiteral("the given name must have one to three characters");
    return {};
}

struct GridRow {
    const char *key;
    const char16_t *label;
    int n;
    double deduction;
};

int runScore(jm::cli::Context &ctx)
{
    if (ctx.args.size() != 2)
        return ctx.usageError(QStringLiteral("expected SURNAME GIVEN"));
    // Spaces around or inside a name are not characters of it.
    const QString surname = QString(ctx.args.at(0)).remove(QRegularExpression(QStringLiteral("\\s")));
    const QString given = QString(ctx.args.at(1)).remove(QRegularExpression(QStringLiteral("\\s")));
    const QString problem = checkName(surname, given);
    if (!problem.isEmpty())
        return ctx.usageError(problem);

    const jm::NameScore s = jm::ScoreName(surname, given);
    const jm::FiveGrids &g = s.grids;
    const GridRow rows[5] = {{"tian", u"天格", g.tian, s.dTian},
                             {"ren", u"人格", g.ren, s.dRen},
                             {"di", u"地格", g.di, s.dDi},
                             {"zong", u"总格", g.zong, s.dZong},
                             {"wai", u"外格", g.wai, s.dWai}};
    const QString sanCaiLuck = jm::luckText(s.sanCaiLucks.sanCai);
    const QString baseLuck = jm::luckText(s.sanCaiLucks.base);
    const QString successLuck = jm::luckText(s.sanCaiLucks.success);
    const QString socialLuck = jm::luckText(s.social);

    if (ctx.json) {
        QJsonObject grids, deductions;
        for (const GridRow &r : rows) {
            grids.insert(QLatin1String(r.key), QJsonObject{{"number", r.n},
                                                           {"element", jm::NumberElement(r.n)},
                                                           {"luck", jm::GridLuck(r.n)}});
            deductions.insert(QLatin1String(r.key), r.deduction);
        }
        deductions.insert("sanCai", s.dSanCai);
        deductions.insert("base", s.dBase);
        deductions.insert("success", s.dSuccess);
        deductions.insert("social", s.dSocial);
        ctx.printJson(QJsonObject{
            {"surname", surname},
            {"given", given},
            {"grids", grids},
            {"gridsText", s.gridsText()},
            {"sanCai", QJsonObject{{"triple", s.sanCai.text()},
                                   {"luck", sanCaiLuck},
                                   {"base", baseLuck},
                                   {"success", successLuck}}},
            {"social", socialLuck},
            {"lucksText", s.lucksText()},
            {"deductions", deductions},
            {"total", s.total},
            {"verdict", jm::ScoreVerdict(s.total)},
        });
        return 0;
    }

    const QString tab = QStringLiteral("\t");
    ctx.out(QStringLiteral("姓名") + tab + surname + given);
    for (const GridRow &r : rows) {
        const QString luck = jm::GridLuck(r.n);
        ctx.out(QString::fromUtf16(r.label) + tab + QString::number(r.n) + tab +
                jm::NumberElement(r.n) + tab + (luck.isEmpty() ? QStringLiteral("-") : luck) + tab +
                QStringLiteral("扣") + jm::scoreText(r.deduction));
    }
    ctx.out(QStringLiteral("三才") + tab + s.sanCai.text() + tab + sanCaiLuck + tab +
            QStringLiteral("扣") + jm::scoreText(s.dSanCai));
    ctx.out(QStringLiteral("基础运") + tab + baseLuck + tab + QStringLiteral("扣") +
            jm::scoreText(s.dBase));
    ctx.out(QStringLiteral("成功运") + tab + successLuck + tab + QStringLiteral("扣") +
            jm::scoreText(s.dSuccess));
    ctx.out(QStringLiteral("人际关系") + tab + socialLuck + tab + QStringLiteral("扣") +
            jm::scoreText(s.dSocial));
    ctx.out(QStringLiteral("五格") + tab + s.gridsText());
    ctx.out(QStringLiteral("运势") + tab + s.lucksText());
    ctx.out(QStringLiteral("评分") + tab + jm::scoreText(s.total));
    ctx.out(QStringLiteral("评语") + tab + jm::ScoreVerdict(s.total));
    return 0;
}

int runReport(jm::cli::Context &ctx)
{
    const bool html = ctx.takeFlag(QStringLiteral("--html"));
    const bool text = ctx.takeFlag(QStringLiteral("--text"));
    const bool share = ctx.takeFlag(QStringLiteral("--share"));
    if (int(html) + int(text) + int(share) > 1)
        return ctx.usageError(QStringLiteral("choose one of --html, --text and --share"));
    if (ctx.args.size() != 2)
        return ctx.usageError(QStringLiteral("expected SURNAME GIVEN"));
    for (const QString &a : ctx.args)
        if (a.startsWith(QLatin1String("--")))
            return ctx.usageError(QStringLiteral("unknown option '%1'").arg(a));

    // A name with a character the stroke tables do not know is refused, as score refuses it.
    const QString unknown = jm::UnknownStrokeCharacter(jm::CleanReportName(ctx.args.at(0)),
                                                       jm::CleanReportName(ctx.args.at(1)));
    if (!unknown.isEmpty())
        return ctx.usageError(unknownCharacterProblem(unknown));

    const jm::ReportPages pages = jm::ComposeNameReport(ctx.args.at(0), ctx.args.at(1));
    jm::initPaths();
    const QString dir = jm::WorkDir();
    if (pages.isEmpty()) {
        if (!jm::WriteReportPage(QString()))
            return ctx.failure(
                QStringLiteral("cannot write %1").arg(dir + QString::fromUtf16(jm::kReportPageFile)));
        return ctx.failure(
            QStringLiteral("no surname or given-name character is left after cleaning; "
                           "an empty page was written"));
    }
    if (const QString failed = jm::WriteReportFiles(pages); !failed.isEmpty())
        return ctx.failure(QStringLiteral("cannot write %1").arg(dir + failed));

    // Printed from what was composed here, not read back from the files, which another run may
    // have replaced in the meantime.
    const QString body = html ? pages.html : share ? pages.share : pages.text;

    if (ctx.json) {
        QJsonObject files;
        for (const char16_t *name :
             {jm::kReportPageFile, jm::kReportPrintFile, jm::kReportTextFile, jm::kReportShareFile})
            files.insert(QString::fromUtf16(name), dir + QString::fromUtf16(name));
        ctx.printJson(QJsonObject{
            {"surname", pages.surname},
            {"given", pages.given},
            {"files", files},
            {"version", html    ? "html"
                        : share ? "share"
                                : "text"},
            {"content", body},
        });
        return 0;
    }
    ctx.write(body.endsWith(QLatin1Char('\n')) ? body : body + QLatin1Char('\n'));
    return 0;
}

} // namespace

JM_CLI_COMMAND(
    "score", "the five grids, three talents and score of a name",
    "usage: jiaming-cli score SURNAME GIVEN [--json]\n"
    "Prints the five grids with their elements, lucks and deductions, the three talents\n"
    "with their three lucks, the social luck, the total out of 100 and its verdict.\n"
    "SURNAME has one or two characters, GIVEN one to three.\n",
    runScore);

JM_CLI_COMMAND(
    "report", "build the name report and write its files",
    "usage: jiaming-cli report SURNAME GIVEN [--html|--text|--share] [--json]\n"
    "Builds the name report, writes NamePf.htm, NamePf2011.htm, NamePf.txt and\n"
    "WeiBoShare.htm (GBK) into the work folder and prints the chosen version\n"
    "(the text version by default). Names are cleaned as the report window cleans them:\n"
    "digits, Latin letters and signs are dropped and two characters of each are kept.\n",
    runReport);
