#include "app/chart_view.h"

#if JM_HAVE_JM_CALENDAR
#include "calendar/bazi.h"
#endif

namespace jm {

ChartOutcome computeAndWriteChart(const QString &year, const QString &month, const QString &day,
                                  const QString &hour)
{
    ChartOutcome out;
#if JM_HAVE_JM_CALENDAR
#error "wire the calendar here"
#else
    Q_UNUSED(year);
    Q_UNUSED(month);
    Q_UNUSED(day);
    Q_UNUSED(hour);
    out.text = QStringLiteral("生辰八字的计算组件尚未安装。");
#endif
    return out;
}

} // namespace jm
