#include "cli/baby_options.h"
#include "cli/cli.h"

#include "core/baby_info.h"
#include "core/paths.h"
#include "core/random.h"
#include "generate/classic.h"
#include "generate/pool_documents.h"

#include <QDate>
#include <QJsonArray>
#include <QRegularExpression>

namespace {

// "2008-9-10-15" or "2008-9-10-未知" into the baby's year, month, day and hour indexes.
QString applyBirth(const QString &text, jm::BabyInfo &info)
{
    static const QRegularExpression re(
        QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})-(\\d{1,2}|未知)$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return QStringLiteral("--birth must be YEAR-MONTH-DAY-HOUR, for example 2008-9-10-15 or "
                              "2008-9-10-未知");
    const int year = m.captured(1).toInt();
    const int month = m.captured(2).toInt();
    const int day = m.captured(3).toInt();
    if (year < jm::BabyInfo::kFirstYear || year > jm::BabyInfo::kLastYear)
        return QStringLiteral("the year must lie in %1-%2")
            .arg(jm::BabyInfo::kFirstYear)
            .arg(jm::BabyInfo::kLastYear);
    if (!QDate::isValid(year, month, day))
        return QStringLiteral("no such date: %1").arg(text);
    int hour = jm::BabyInfo::kUnknownHour;
    if (m.captured(4) != QStringLiteral("未知")) {
        hour = m.captured(4).toInt();
        if (hour > 23)
            return QStringLiteral("the hour must lie in 0-23 or be 未知");
    }
    info.yearIndex = year - jm::BabyInfo::kFirstYear;
    info.monthIndex = month - 1;
    info.dayIndex = day - 1;
    info.hourIndex = hour;
    return {};
}

int runClassic(jm::cli::Context &ctx)
{
    bool missing = false;
    const QString sex = ctx.takeOption(QStringLiteral("--sex"), QString(), &missing);
    const QString length = ctx.takeOption(QStringLiteral("--length"), QString(), &missing);
    const QString birth = ctx.takeOption(QStringLiteral("--birth"), QString(), &missing);
    if (missing)
        return ctx.usageError(QStringLiteral("an option is missing its value"));
    if (ctx.args.size() != 1)
        return ctx.usageError(QStringLiteral("expected one SURNAME"));

    // The window's baby information is the starting point, so that the same baby shares the cache.
    jm::BabyInfo info = jm::ReadBabyInfo(jm::BabyInfo::startDefaults());
    info.surname = jm::CleanSurname(ctx.args.at(0));
    if (!jm::IsValidSurname(info.surname))
        return ctx.usageError(
            QStringLiteral("请输入姓氏: the surname must be one or two Chinese characters"));
    QString problem = jm::cli::applySex(sex, info);
    if (problem.isEmpty())
        problem = jm::cli::applyLength(
            length, {QStringLiteral("二字"), QStringLiteral("三字"), QStringLiteral("四字")}, info);
    if (!problem.isEmpty())
        return ctx.usageError(problem);
    if (!birth.isEmpty()) {
        const QString problem = applyBirth(birth, info);
        if (!problem.isEmpty())
            return ctx.usageError(problem);
    }

    const int sexCode = info.sex + 1;
    const int n = info.givenNameLength();
    const QString cachePath = jm::WorkDir() + jm::ClassicCacheFileName(info);
    QString raw = jm::ReadClassicCacheText(cachePath, info.surname, n);
    const bool cached = !raw.isEmpty();
    if (!cached) {
        raw = jm::AssembleClassic(info.surname, sexCode, n, jm::pools::nameDocument(),
                                  jm::pools::charDocument(), jm::RandomSource::threadLocal());
    }
    const jm::FormattedResult result = jm::FormatResult(raw, 550);
    if (!cached && !jm::WriteClassicCache(cachePath, result.normalized))
        return ctx.failure(QStringLiteral("could not write %1").arg(cachePath));

    jm::cli::printNames(ctx, result.names);
    return 0;
}

} // namespace

JM_CLI_COMMAND(
    "classic", "propose names the classic way (curated pools and random characters)",
    "usage: jiaming-cli classic SURNAME [--sex 男|女] [--length 二字|三字|四字]\n"
    "                           [--birth YEAR-MONTH-DAY-HOUR] [--json]\n"
    "Prints the names of a classic run, one per line. The baby information the desktop\n"
    "program saved is the default for every option; HOUR is 0-23 or 未知. The run is\n"
    "kept in the same cache file as the desktop program's, so the same baby gets the same\n"
    "list again. --json prints an array of names.\n",
    runClassic);
