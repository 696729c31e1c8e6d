#pragma once

#include "calendar/bazi.h"

#include <QString>

namespace jm {

struct ChartOutcome {
    bool ok = false;
    QString text;    // the chart text, or "所选时间不存在"
    BaziChart chart; // valid when ok
};

// Computes the chart for the four combo texts and, when the date exists, writes "生辰八字.htm"
// into DataDir().
ChartOutcome computeAndWriteChart(const QString &year, const QString &month, const QString &day,
                                  const QString &hour);

} // namespace jm
