#pragma once

// The Chinese calendar of 1900-2100: lunar dates, the 24 solar terms and the four pillars.
//
// All times are Beijing time, a fixed UTC+8 (no time-zone database, no summer time). The lunar
// months and the solar-term moments come from tables compiled into the program (data/calendar,
// made by tools/calendar); the pillars are arithmetic on top of them:
//   * the pillar year changes at the moment of 立春;
//   * the month branch changes at the moment of each 节 (小寒 丑, 立春 寅, ... 大雪 子), the month
//     stem follows from the pillar year's stem (甲/己 years start 寅 with 丙, ...);
//   * the day is the sixty-day cycle with 1901-01-01 = 己卯; from 23:00 on, the next day applies;
//   * the hour branch is 子 for 23:00-00:59, 丑 for 01:00-02:59, ...; its stem follows from the
//     (possibly advanced) day stem (甲/己 days start 子 with 甲, ...).
// A moment is compared with a term to the second; a moment exactly at the term's second is after
// it.

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace jm {

// A Gregorian date.
struct SolarDate {
    int year = 0;
    int month = 0;
    int day = 0;

    bool isValid() const; // a real date (any year)
    bool operator==(const SolarDate &) const = default;
};

// A Gregorian date and a time of day in Beijing time.
struct SolarDateTime {
    SolarDate date;
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool isValid() const;
};

// A date of the Chinese calendar. `year` is the lunar year (it changes at the lunar new year).
struct LunarDate {
    int year = 0;
    int month = 0; // 1-12
    bool leap = false;
    int day = 0; // 1-30

    bool operator==(const LunarDate &) const = default;
};

// One place of the sixty-cycle: 0 = 甲子, 1 = 乙丑, ... 59 = 癸亥.
struct GanZhi {
    int index = 0;

    static GanZhi fromStemBranch(int stem, int branch); // stem 0-9, branch 0-11 of equal parity
    int stem() const { return index % 10; }
    int branch() const { return index % 12; }
    QString name() const;
    bool operator==(const GanZhi &) const = default;
};

struct Pillars {
    GanZhi year, month, day, hour;
};

namespace calendar {

inline constexpr int kFirstYear = 1900;
inline constexpr int kLastYear = 2100;

// 甲乙丙丁戊己庚辛壬癸 / 子丑寅卯辰巳午未申酉戌亥 / 鼠牛虎兔龙蛇马羊猴鸡狗猪.
QChar stemChar(int stem);
QChar branchChar(int branch);
QChar zodiacChar(int branch);

// "正月" ... "十月", "冬月", "腊月", with "闰" in front for a leap month.
QString lunarMonthName(int month, bool leap);
// "初一" ... "初十", "十一" ... "十九", "二十", "廿一" ... "廿九", "三十".
QString lunarDayName(int day);

// Names of the 24 solar terms, 0 = 小寒 ... 23 = 冬至 (the order within a Gregorian year).
QString solarTermName(int term);

// True when the tables compiled into the program were read and passed their checks. Every
// operation below gives no result when they did not.
bool tablesLoaded();

// True when `year` lies in the range the tables cover (kFirstYear..kLastYear).
inline bool yearSupported(int year)
{
    return year >= kFirstYear && year <= kLastYear;
}

// The moment of solar term `term` (0 = 小寒 ... 23 = 冬至) of a Gregorian year (1899-2101), to the
// second: the first whole second not before the astronomical moment.
std::optional<SolarDateTime> solarTerm(int year, int term);

// The lunar date of a Gregorian date of 1900-2100.
std::optional<LunarDate> toLunar(const SolarDate &date);

// The Gregorian date of a lunar date of lunar years 1900-2100. No result for a month that the year
// does not have (a leap month that is not there) or a day past the end of the month.
std::optional<SolarDate> toSolar(const LunarDate &date);

// Length (29 or 30) of a lunar month; 0 when the year does not have it.
int lunarMonthLength(int lunarYear, int month, bool leap);
// The leap month of a lunar year (1-12), or 0 when it has none.
int leapMonth(int lunarYear);

// The four pillars of a moment of 1900-2100 (Gregorian years).
std::optional<Pillars> pillars(const SolarDateTime &moment);

// The Gregorian year whose 立春 began the pillar year of the moment.
std::optional<int> pillarYear(const SolarDateTime &moment);

// The format with "%Y" replaced by the stem-branch of the pillar year, "%S" by its zodiac animal,
// "%M" by the lunar month name and "%D" by the lunar day name; other text stays as it is. No result
// outside 1900-2100.
std::optional<QString> formatLunar(const SolarDateTime &moment, QStringView format);

// Days from 1970-01-01 to a Gregorian date (negative before), and back.
int daysFromCivil(int year, int month, int day);
SolarDate civilFromDays(int days);

} // namespace calendar
} // namespace jm
