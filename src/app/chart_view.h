#pragma once

#include <QString>

namespace jm {

// What the main window keeps of the birth chart: the inputs as texts and the fields that the
// navigation and the fortune pages read.
struct ChartFields {
    QString yearText, monthText, dayText, hourText;
    QString starSign;
    QString zodiac;
};

struct ChartOutcome {
    bool ok = false;
    QString text;       // the chart text, or "所选时间不存在"
    ChartFields fields; // valid when ok
};

// Computes the chart for the four combo texts and, when the date exists, writes "生辰八字.htm"
// into DataDir().
ChartOutcome computeAndWriteChart(const QString &year, const QString &month, const QString &day,
                                  const QString &hour);

} // namespace jm
