// `fortune forecast KIND [SIDE] PERIOD`: the body-sign forecasts of page 民, posted to the forecast
// service's form and cut the way the page cuts them.
#include "cli/fortune_kinds.h"
#include "cli/local_service.h"

#include "core/gbk.h"
#include "fortune/folk_forecast.h"

#include <QJsonObject>

namespace {

using jm::cli::Context;

int runForecast(Context &ctx)
{
    const QStringList kinds = {QStringLiteral("耳鸣"), QStringLiteral("眼跳"),
                               QStringLiteral("心惊"), QStringLiteral("面热")};
    if (ctx.args.isEmpty())
        return ctx.usageError(QStringLiteral("which sign? one of: ") + kinds.join(QLatin1Char(' ')));
    const QString kind = ctx.args.takeFirst();
    const jm::ForecastForm *form = jm::forecastForm(kind);
    if (!form)
        return ctx.usageError(QStringLiteral("unknown sign \"%1\"; one of: %2")
                                  .arg(kind, kinds.join(QLatin1Char(' '))));
    const bool sided = !form->sideWord.isEmpty();
    if (ctx.args.size() != (sided ? 2 : 1))
        return ctx.usageError(sided ? QStringLiteral("usage: fortune forecast %1 左|右 PERIOD").arg(kind)
                                    : QStringLiteral("usage: fortune forecast %1 PERIOD").arg(kind));
    const QString side = sided ? ctx.args.takeFirst() : QString();
    if (sided && side != QStringLiteral("左") && side != QStringLiteral("右"))
        return ctx.usageError(QStringLiteral("the side is 左 or 右, not \"%1\"").arg(side));
    bool ok = false;
    const int period = ctx.args.first().toInt(&ok);
    const QStringList periods = jm::forecastPeriods();
    if (!ok || period < 1 || period > periods.size())
        return ctx.usageError(QStringLiteral("PERIOD is 1 … 11 (1 = %1 … 11 = %2), not \"%3\"")
                                  .arg(periods.first(), periods.last(), ctx.args.first()));

    const QString body = jm::forecastBody(*form, side, period);
    const jm::ServiceReply reply =
        jm::cli::askContentService("POST", form->path.toLatin1(), body.toLatin1());
    const QString result = jm::forecastResult(jm::fromGbk(reply.body));
    if (result.isEmpty())
        return ctx.failure(QStringLiteral("the forecast service gave no reading"));
    if (ctx.json) {
        QJsonObject o{{QStringLiteral("kind"), kind},
                      {QStringLiteral("period"), period},
                      {QStringLiteral("periodText"), periods[period - 1]},
                      {QStringLiteral("body"), body},
                      {QStringLiteral("result"), result}};
        if (sided)
            o.insert(QStringLiteral("side"), side);
        ctx.printJson(o);
    } else {
        ctx.write(QString(result).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) +
                  QLatin1Char('\n'));
    }
    return 0;
}

} // namespace

JM_FORTUNE_KIND("forecast", "fortune forecast 耳鸣|眼跳 左|右 PERIOD | fortune forecast 心惊|面热 PERIOD",
                runForecast);
