#include "app/chart_view.h"

#include "core/paths.h"

namespace jm {

ChartOutcome computeAndWriteChart(const QString &year, const QString &month, const QString &day,
                                  const QString &hour)
{
    ChartOutcome out;
    QString error;
    const std::optional<BaziChart> chart = ComputeBaziChart(year, month, day, hour, &error);
    if (!chart) {
        out.text = error.isEmpty() ? kNoSuchTime : error;
        return out;
    }
    out.ok = true;
    out.text = chart->chartText;
    out.chart = *chart;
    writeChartPage(out.chart, DataDir());
    return out;
}

} // namespace jm
