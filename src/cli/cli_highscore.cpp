#include "cli/baby_options.h"
#include "cli/cli.h"

#include "core/baby_info.h"
#include "core/paths.h"
#include "generate/classic.h"
#include "generators/high_score.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <cstdio>

namespace {

int runHighScore(jm::cli::Context &ctx)
{
    bool missing = false;
    const QString sex = ctx.takeOption(QStringLiteral("--sex"), QString(), &missing);
    const QString length = ctx.takeOption(QStringLiteral("--length"), QString(), &missing);
    const QString generational =
        ctx.takeOption(QStringLiteral("--generational"), QString(), &missing);
    const QString birth = ctx.takeOption(QStringLiteral("--birth"), QString(), &missing);
    if (missing)
        return ctx.usageError(QStringLiteral("an option is missing its value"));
    if (ctx.args.size() != 1)
        return ctx.usageError(QStringLiteral("expected one SURNAME"));

    jm::BabyInfo info = jm::ReadBabyInfo(jm::BabyInfo::startDefaults());
    info.nameLength = std::min(info.nameLength, 1);
    info.surname = jm::CleanSurname(ctx.args.at(0));
    if (!jm::IsValidSurname(info.surname))
        return ctx.usageError(
            QStringLiteral("请设置宝宝信息: the surname must be one or two Chinese characters"));
    QString bad = jm::cli::applySex(sex, info);
    if (bad.isEmpty())
        bad = jm::cli::applyLength(length, {QStringLiteral("二字"), QStringLiteral("三字")}, info);
    if (!bad.isEmpty())
        return ctx.usageError(bad);
    if (!birth.isEmpty()) {
        static const QRegularExpression re(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
        const auto m = re.match(birth.trimmed());
        const int y = m.captured(1).toInt(), mo = m.captured(2).toInt(), d = m.captured(3).toInt();
        if (!m.hasMatch() || y < jm::BabyInfo::kFirstYear || y > jm::BabyInfo::kLastYear ||
            !QDate::isValid(y, mo, d))
            return ctx.usageError(
                QStringLiteral("--birth must be a real date YEAR-MONTH-DAY with a year in %1-%2")
                    .arg(jm::BabyInfo::kFirstYear)
                    .arg(jm::BabyInfo::kLastYear));
        info.yearIndex = y - jm::BabyInfo::kFirstYear;
        info.monthIndex = mo - 1;
        info.dayIndex = d - 1;
    }

    jm::HighScoreWorker::Setup setup;
    setup.generational = jm::Generational::fromSettings();
    if (!generational.isEmpty()) {
        static const QRegularExpression re(QStringLiteral("^(0|[23]:(.))$"));
        const auto m = re.match(generational.trimmed());
        if (!m.hasMatch() || (!m.captured(2).isEmpty() && !jm::IsNameText(m.captured(2))))
            return ctx.usageError(QStringLiteral("--generational must be 2:字, 3:字 or 0 (none)"));
        setup.generational = {
            m.captured(1) == QLatin1String("0") ? 0 : m.captured(1).left(1).toInt(), m.captured(2)};
    } else if (setup.generational.active() && !jm::IsNameText(setup.generational.character)) {
        return ctx.usageError(
            QStringLiteral("the stored generational character is not a Chinese character"));
    }
    setup.surname = info.surname;
    setup.sex = info.sex;
    setup.length = info.nameLength;
    setup.storePath = jm::WorkDir() + jm::HighScoreStoreFileName(info);

    QList<QStringList> rows;
    QString problem;
    jm::HighScoreWorker worker(setup);
    // The rows are taken on the worker's thread while this one waits.
    QObject::connect(
        &worker, &jm::BatchWorker::rowsReady, &worker,
        [&rows](const QList<QStringList> &batch) { rows.append(batch); }, Qt::DirectConnection);
    QObject::connect(
        &worker, &jm::HighScoreWorker::storeProblem, &worker,
        [&problem](const QString &message) { problem = message; }, Qt::DirectConnection);
    // Another run for the same baby holds the store: say why nothing seems to happen.
    QObject::connect(
        &worker, &jm::HighScoreWorker::statusChanged, &worker,
        [](int panel, const QString &text) {
            if (panel == 1 && !text.isEmpty())
                std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        },
        Qt::DirectConnection);
    worker.start();
    worker.wait();
    // A save that failed is no success, whatever was listed.
    const bool saveFailed = worker.saveFailed();
    if (!problem.isEmpty() && !saveFailed)
        std::fprintf(stderr, "%s\n", problem.toUtf8().constData());
    // Best first, as the window shows the list when a run ends.
    jm::SortRows(rows, 8, 7, false, false, jm::SortInteger);
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i][0] = QString::number(i + 1);

    if (ctx.json) {
        QJsonArray out;
        const QStringList keys{"number",        "name",     "simplifiedStrokes",
                               "kangxiStrokes", "elements", "grids",
                               "sanCai",        "score"};
        for (const QStringList &r : rows) {
            QJsonObject o;
            for (int i = 0; i < keys.size() && i < r.size(); ++i)
                o.insert(keys[i], r[i]);
            out.append(o);
        }
        ctx.printJson(out);
    } else {
        for (const QStringList &r : rows)
            ctx.out(r.join(QLatin1Char('\t')));
    }
    if (saveFailed)
        return ctx.failure(problem.isEmpty() ? worker.storeMessage() : problem);
    return 0;
}

} // namespace

JM_CLI_COMMAND("highscore", "search the pool for names whose grids and score are all auspicious",
               "usage: jiaming-cli highscore SURNAME [--sex 男|女] [--length 二字|三字]\n"
               "                             [--generational 2:字|3:字|0] [--birth YEAR-MONTH-DAY] [--json]\n"
               "Prints the listed names, one tab-separated row each: number, name, simplified and\n"
               "Kangxi strokes, elements, grids (天,人,地,总,外), three talents, score. Three-character\n"
               "names without a generational character are the high-score search (90 points and up)\n"
               "and are kept in the same per-baby store as the desktop program's, so a later run\n"
               "lists them at once; two-character names and a generational character list every name.\n"
               "The rows come highest score first. Defaults come from the desktop program's saved baby\n"
               "information and generational setting.\n",
               runHighScore);
