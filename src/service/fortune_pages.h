#pragma once

// The fortune services' pages: the seven personal analyses and the mobile-number reading (analysis
// service, UTF-8 replies), the bone weight and the boy-or-girl chart (forecast service, GBK).

#include "service/content_service.h"

#include <QDate>

#include <functional>

namespace jm {

// The one line every fortune page carries.
QString folkTraditionNote();

// The analyses read "today" from clock (the service's own date by default; tests pass their own).
void registerAnalysisPages(ContentService &service, std::function<QDate()> clock = {});
void registerReadingPages(ContentService &service);

// The reading tables, for tests and the command line.
struct BoneWeight {
    bool ok = false;
    QString error;      // why there is no weight (a date that does not exist, a year out of range)
    QString lunarText;  // 戊子年八月十一 申时
    int yearQian = 0, monthQian = 0, dayQian = 0, hourQian = 0;
    int total = 0;      // in 钱 (ten to the 两)
    QString verse;
    QString explanation;
};
BoneWeight weighBones(int year, int month, int day, int hour);
// "四两七钱" for 47.
QString liangQianText(int qian);

// The chart of the mother's lunar age (18-45) and the lunar month of conception: true for a girl.
// No result outside the chart.
std::optional<bool> boyGirlChartSaysGirl(int age, int month);

// Why a reading cannot be given for this input, in words for the person who typed it; empty when
// it can. The pages answer with these texts and the command line refuses with them.
QString mobileNumberProblem(const QString &number);
QString analysisInputProblem(const QString &surname, const QString &given, const QString &sex,
                             const QString &year, const QString &month, const QString &day);
QString boyGirlProblem(int age, int month);

} // namespace jm
