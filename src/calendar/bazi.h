#pragma once

// The birth chart (生辰八字): the four pillars of a birth date and hour, their five-element
// reading, the lunar date and the zodiac animal, as text and as the page "生辰八字.htm".

#include "calendar/solar_time.h"

#include <QString>

#include <array>
#include <optional>

namespace jm {

struct BaziChart {
    // The four inputs as the combo boxes show them ("2008", "9", "10", "15"; the hour may be
    // "未知").
    QString yearText, monthText, dayText, hourText;
    // False for the hour "未知": the chart then has three pillars (year, month, day), reckoned at
    // noon of the day; the hour pillar, its nayin and hourBranchText are empty.
    bool hourKnown = true;
    QString starSign;       // 处女座
    QString zodiac;         // 鼠 (of the pillar year)
    QString lunarText;      // 戊子年八月十一日申时
    QString lunarYearText;  // 戊子年
    QString lunarMonthText; // 八月
    QString lunarDayText;   // 十一日
    QString hourBranchText; // 申时
    QString gregorianText;  // 公历：2008年9月10日15时
    QString pillarsText;    // 戊子 辛酉 癸丑 庚申
    QString yearPillar, monthPillar, dayPillar, hourPillar;

    // Derived values shown in the chart text.
    QString weekday;               // 星期三
    QString springFestival;        // 2月7日
    std::array<QString, 4> nayins; // 霹雳火 石榴木 桑柘木 石榴木
    QString nayinElement;          // element of the year pillar's nayin (天运五行): 火
    QString elementsText;          // 土水 金金 水土 金金
    QString missingElements;       // 木火 (empty when all five occur)

    // With the true solar time asked for and a known hour: the line the chart shows after the
    // Gregorian date ("真太阳时 14:07（北京时间 14:30，东经116.40°，北京市海淀区）"), and whether
    // the pillars follow it (false when no birthplace is known: the line then says so).
    QString solarTimeText;
    bool solarTimeApplied = false;

    // The whole chart as "八字编辑框" shows it, lines ending in CR LF.
    QString chartText;
};

// What an impossible date gives.
inline const QString kNoSuchTime = QStringLiteral("所选时间不存在");

// The hour combo's entry for a birth hour nobody knows yet (an expected baby).
inline const QString kUnknownHourText = QStringLiteral("未知");

// The first line of a chart without an hour.
inline const QString kUnknownHourNote = QStringLiteral("时辰未知，按年、月、日三柱排盘");

// The branch of an hour 0-23 (子 for 23 and 0, 丑 for 1-2, ...); "未知" for any other value.
QString HourBranch(int hour);

// The Western star sign of a Gregorian month and day.
QString StarSign(int month, int day);

// The nayin (three characters) of a stem-branch pair; empty when the verse does not contain it.
QString Nayin(const QString &pillar);

// The element (金木水火土) of a stem or branch character; empty for any other character.
QString ElementOf(QChar stemOrBranch);

// The chart of the four combo texts. No result when the date or hour does not exist (30 February,
// hour 24, a text that is not a number): *error is then kNoSuchTime. Years outside the calendar's
// range (1900-2100) give no result either, with a message that says so.
//
// The hour "未知" gives the chart of the three known pillars: its text opens with kUnknownHourNote,
// leaves the hour out of the dates, lists three pillars, nayins and element pairs (the missing
// elements counted from six characters), and when a 节 begins that day (so that a birth before it
// has another month pillar, or at 立春 another year) ends with a line naming the moment and both
// readings. A known hour gives the text exactly as before.
//
// With options.enabled and a known hour the chart follows the true solar time of options.place:
// the year and month pillars (and the lunar date) the moment in Beijing standard time (summer time
// of 1986-1991 taken off), since the solar terms are moments in Beijing time; the day and hour
// pillars the local true solar time. The line solarTimeText stands after the Gregorian date. The
// clock minute is options.minute (the combos give whole hours). Without a place the chart is the
// clock's, with a line that says why.
std::optional<BaziChart> ComputeBaziChart(const QString &yearText, const QString &monthText,
                                          const QString &dayText, const QString &hourText,
                                          QString *error = nullptr,
                                          const SolarTimeOptions &options = {});

// The HTML page of a chart: the picture of the chart (chartPictureHtml) above the chart text, which
// stands in the page template with CR LF as "<br>".
QString chartPageHtml(const BaziChart &chart);

// The page's file name, "生辰八字.htm".
QString chartPageFileName();

// Writes the page, GBK-encoded, to folder + "生辰八字.htm" (folder ends with "/"), replacing the
// old file. False when it cannot be written.
bool writeChartPage(const BaziChart &chart, const QString &folder);

} // namespace jm
