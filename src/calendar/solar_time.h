#pragma once

// True solar time (真太阳时) of a birth: the clock time in Beijing time corrected for China's
// summer time of 1986-1991, for the longitude of the birthplace (four minutes a degree from 120°
// east) and for the equation of time (the sun's apparent time minus its mean time). The birthplaces
// are every prefecture-level city and county of mainland China (data/calendar/places.txt, made by
// tools/places).

#include "calendar/calendar.h"

#include <QList>
#include <QString>

#include <optional>

namespace jm {

// Settings: "1" turns the true solar time on (anything else: the clock hour, as always); the
// birthplace's full name.
inline constexpr char16_t kSolarTimeSettingKey[] = u"真太阳时";
inline constexpr char16_t kBirthPlaceSettingKey[] = u"出生地";

struct BirthPlace {
    QString province;   // 河北省
    QString prefecture; // 石家庄市 (the province's name for counties the province governs itself)
    QString county;     // 长安区; empty for the prefecture itself
    double longitude = 0; // degrees east
    double latitude = 0;  // degrees north
    // Where the coordinates come from: 'g' the place's own, 'p' its prefecture's seat, 'm' the
    // middle of its prefecture (the gazetteer lacks the seat).
    char source = 'g';

    QString name() const { return county.isEmpty() ? prefecture : county; }
    // "河北省石家庄市长安区", "北京市海淀区", "北京市".
    QString fullName() const;
    bool operator==(const BirthPlace &) const = default;
};

// All places, prefectures before their counties, in the order of the divisions' codes. Empty when
// the table compiled into the program cannot be read.
const QList<BirthPlace> &BirthPlaces();

// The places a text names: its full name, its own name ("海淀区"), that name without its suffix
// ("海淀"), or its prefecture's or province's name followed by its own ("石家庄长安区"). A
// prefecture is preferred to a county of the same name. Several results mean the text is
// ambiguous.
QList<BirthPlace> FindBirthPlaces(const QString &text);

struct SolarTimeOptions {
    bool enabled = false;
    int minute = 0;                  // the clock minute (0-59): the hour combos give whole hours
    std::optional<BirthPlace> place; // none: the settings name no place, or one not in the table
};

// The options the settings hold (真太阳时, 出生地).
SolarTimeOptions StoredSolarTimeOptions();

// True when a clock time in China was summer time: from 2:00 on the first day to 2:00 (summer
// time) on the last, 1986-05-04 to 09-14, 1987-04-12 to 09-13, 1988-04-17 to 09-11, 1989-04-16 to
// 09-17, 1990-04-15 to 09-16, 1991-04-14 to 09-15. The hour the clocks went back is read as summer
// time; the hour they skipped as well.
bool IsChinaSummerTime(const SolarDateTime &clock);

// The equation of time in minutes (apparent minus mean solar time) at a moment in Beijing time:
// about -14 in mid-February, +16 in early November. Within a few seconds of the almanacs.
double EquationOfTimeMinutes(const SolarDateTime &beijing);

struct TrueSolarTime {
    SolarDateTime clock;         // as entered
    bool summerTime = false;     // the clock was an hour ahead
    SolarDateTime beijing;       // Beijing standard time (UTC+8)
    double longitudeMinutes = 0; // (longitude - 120) * 4
    double equationMinutes = 0;
    SolarDateTime solar; // the true solar time, to the second
};

// The true solar time of a clock time at a longitude.
TrueSolarTime ToTrueSolarTime(const SolarDateTime &clock, double longitude);

// "+3分45秒", "-14分08秒", "-2时09分36秒".
QString minutesText(double minutes);

} // namespace jm
