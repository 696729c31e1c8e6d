#include "calendar/solar_time.h"

#include "core/resources.h"
#include "core/settings.h"

#include <QStringList>

#include <cmath>

namespace jm {

namespace {

constexpr double kPi = 3.14159265358979323846;

long long secondsOf(const SolarDateTime &t)
{
    return (long long)calendar::daysFromCivil(t.date.year, t.date.month, t.date.day) * 86400 +
           t.hour * 3600 + t.minute * 60 + t.second;
}

SolarDateTime fromSeconds(long long s)
{
    long long days = s / 86400;
    long long rest = s % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    return SolarDateTime{calendar::civilFromDays(int(days)), int(rest / 3600), int(rest / 60 % 60),
                         int(rest % 60)};
}

// The summer time of each year: first and last day (month, day); it began and ended at 2:00.
struct SummerTime {
    int year, startMonth, startDay, endMonth, endDay;
};
constexpr SummerTime kSummerTimes[] = {
    {1986, 5, 4, 9, 14},  {1987, 4, 12, 9, 13}, {1988, 4, 17, 9, 11},
    {1989, 4, 16, 9, 17}, {1990, 4, 15, 9, 16}, {1991, 4, 14, 9, 15},
};

// The suffixes a place name drops in its short form, longest first.
const QStringList &suffixes()
{
    static const QStringList list = {
        QStringLiteral("自治县"), QStringLiteral("自治旗"), QStringLiteral("自治州"),
        QStringLiteral("地区"),   QStringLiteral("林区"),   QStringLiteral("新区"),
        QStringLiteral("省"),     QStringLiteral("市"),     QStringLiteral("县"),
        QStringLiteral("区"),     QStringLiteral("旗"),     QStringLiteral("盟")};
    return list;
}

QString shortName(const QString &name)
{
    for (const QString &s : suffixes())
        if (name.endsWith(s) && name.size() - s.size() >= 2)
            return name.left(name.size() - s.size());
    return name;
}

} // namespace

QString BirthPlace::fullName() const
{
    QString text = province == prefecture ? prefecture : province + prefecture;
    return text + county;
}

const QList<BirthPlace> &BirthPlaces()
{
    static const QList<BirthPlace> places = [] {
        QList<BirthPlace> out;
        const QString text = readResourceText(QStringLiteral(":/calendar/places.txt"));
        for (QStringView line : QStringView(text).split(u'\n', Qt::SkipEmptyParts)) {
            if (line.startsWith(u'#'))
                continue;
            const auto cells = line.trimmed().split(u' ', Qt::SkipEmptyParts);
            if (cells.size() != 6 || cells[5].size() != 1)
                continue;
            bool okLongitude = false, okLatitude = false;
            BirthPlace p;
            p.province = cells[0].toString();
            p.prefecture = cells[1].toString();
            p.county = cells[2] == u"-" ? QString() : cells[2].toString();
            p.longitude = cells[3].toDouble(&okLongitude);
            p.latitude = cells[4].toDouble(&okLatitude);
            p.source = char(cells[5][0].unicode());
            if (okLongitude && okLatitude && p.longitude > 70 && p.longitude < 140)
                out.append(p);
        }
        return out;
    }();
    return places;
}

QList<BirthPlace> FindBirthPlaces(const QString &input)
{
    QString text = input;
    text.remove(u' ');
    text.remove(u'\u3000');
    if (text.isEmpty())
        return {};
    QList<BirthPlace> exact, named, prefixed;
    for (const BirthPlace &p : BirthPlaces()) {
        const QString name = p.name();
        if (text == p.fullName() || text == p.province + p.fullName()) {
            exact.append(p);
        } else if (text == name || text == shortName(name)) {
            named.append(p);
        } else if (!p.county.isEmpty() &&
                   (text.endsWith(p.county) || text.endsWith(shortName(p.county)))) {
            // "石家庄长安区", "河北长安区", "石家庄市长安": the rest names the prefecture or
            // province.
            const QString own = text.endsWith(p.county) ? p.county : shortName(p.county);
            const QString rest = text.left(text.size() - own.size());
            for (const QString &outer : {p.prefecture, p.province})
                if (rest == outer || rest == shortName(outer)) {
                    prefixed.append(p);
                    break;
                }
        }
    }
    if (!exact.isEmpty())
        return exact;
    if (!named.isEmpty()) {
        // A prefecture before the county of the same name (吉林市, not 吉林省…).
        QList<BirthPlace> prefectures;
        for (const BirthPlace &p : named)
            if (p.county.isEmpty())
                prefectures.append(p);
        return prefectures.isEmpty() ? named : prefectures;
    }
    return prefixed;
}

SolarTimeOptions StoredSolarTimeOptions()
{
    SolarTimeOptions o;
    o.enabled = ReadSetting(QString::fromUtf16(kSolarTimeSettingKey)) == QLatin1String("1");
    const QString name = ReadSetting(QString::fromUtf16(kBirthPlaceSettingKey));
    const QList<BirthPlace> found = FindBirthPlaces(name);
    if (found.size() == 1)
        o.place = found.front();
    return o;
}

bool IsChinaSummerTime(const SolarDateTime &clock)
{
    for (const SummerTime &s : kSummerTimes) {
        if (s.year != clock.date.year)
            continue;
        const long long t = secondsOf(clock);
        const long long start =
            secondsOf(SolarDateTime{{s.year, s.startMonth, s.startDay}, 2, 0, 0});
        const long long end = secondsOf(SolarDateTime{{s.year, s.endMonth, s.endDay}, 2, 0, 0});
        return t >= start && t < end;
    }
    return false;
}

double EquationOfTimeMinutes(const SolarDateTime &beijing)
{
    // Julian centuries from J2000.0 (the few seconds between UT and TT do not matter here).
    const double jd = 2440587.5 + double(secondsOf(beijing) - 8 * 3600) / 86400.0;
    const double t = (jd - 2451545.0) / 36525.0;
    const double rad = kPi / 180.0;
    // The sun's mean longitude and mean anomaly, the orbit's eccentricity, and the obliquity of
    // the ecliptic with the main term of the nutation (Meeus, Astronomical Algorithms, ch. 22, 25
    // and 28).
    const double l0 = std::fmod(280.46646 + t * (36000.76983 + t * 0.0003032), 360.0) * rad;
    const double m = std::fmod(357.52911 + t * (35999.05029 - t * 0.0001537), 360.0) * rad;
    const double e = 0.016708634 - t * (0.000042037 + t * 0.0000001267);
    const double omega = (125.04 - 1934.136 * t) * rad;
    const double epsilon =
        (23.0 + (26.0 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60.0) / 60.0 +
         0.00256 * std::cos(omega)) *
        rad;
    const double y = std::pow(std::tan(epsilon / 2), 2);
    const double eq = y * std::sin(2 * l0) - 2 * e * std::sin(m) +
                      4 * e * y * std::sin(m) * std::cos(2 * l0) - 0.5 * y * y * std::sin(4 * l0) -
                      1.25 * e * e * std::sin(2 * m);
    return eq / rad * 4.0; // four minutes of time a degree
}

TrueSolarTime ToTrueSolarTime(const SolarDateTime &clock, double longitude)
{
    TrueSolarTime r;
    r.clock = clock;
    r.summerTime = IsChinaSummerTime(clock);
    r.beijing = r.summerTime ? fromSeconds(secondsOf(clock) - 3600) : clock;
    r.longitudeMinutes = (longitude - 120.0) * 4.0;
    r.equationMinutes = EquationOfTimeMinutes(r.beijing);
    const double shift = (r.longitudeMinutes + r.equationMinutes) * 60.0;
    r.solar = fromSeconds(secondsOf(r.beijing) + (long long)std::llround(shift));
    return r;
}

QString minutesText(double minutes)
{
    const long long seconds = std::llround(std::fabs(minutes) * 60.0);
    const QChar sign = minutes < 0 ? u'-' : u'+';
    if (seconds >= 3600)
        return QStringLiteral("%1%2时%3分%4秒")
            .arg(sign)
            .arg(seconds / 3600)
            .arg(seconds / 60 % 60, 2, 10, QChar(u'0'))
            .arg(seconds % 60, 2, 10, QChar(u'0'));
    return QStringLiteral("%1%2分%3秒")
        .arg(sign)
        .arg(seconds / 60)
        .arg(seconds % 60, 2, 10, QChar(u'0'));
}

} // namespace jm
