#include "calendar/calendar.h"

#include "core/resources.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace jm {

namespace {

constexpr char16_t kStems[] = u"甲乙丙丁戊己庚辛壬癸";
constexpr char16_t kBranches[] = u"子丑寅卯辰巳午未申酉戌亥";
constexpr char16_t kZodiac[] = u"鼠牛虎兔龙蛇马羊猴鸡狗猪";
constexpr const char16_t *kTermNames[24] = {u"小寒", u"大寒", u"立春", u"雨水", u"惊蛰", u"春分",
                                            u"清明", u"谷雨", u"立夏", u"小满", u"芒种", u"夏至",
                                            u"小暑", u"大暑", u"立秋", u"处暑", u"白露", u"秋分",
                                            u"寒露", u"霜降", u"立冬", u"小雪", u"大雪", u"冬至"};
constexpr const char16_t *kMonthNames[12] = {u"正月", u"二月", u"三月", u"四月", u"五月", u"六月",
                                             u"七月", u"八月", u"九月", u"十月", u"冬月", u"腊月"};
constexpr char16_t kDigits[] = u"一二三四五六七八九十";

constexpr int kFirstTermYear = 1899;
constexpr int kLastTermYear = 2101;
constexpr int kTermCount = (kLastTermYear - kFirstTermYear + 1) * 24;
constexpr qint64 kDaySeconds = 86400;

int floorMod(int a, int n)
{
    const int r = a % n;
    return r < 0 ? r + n : r;
}

// The tables of data/calendar, read once and checked before use.
struct Tables {
    bool ok = false;
    // Seconds from 1970-01-01 00:00 Beijing time; index (year - 1899) * 24 + term.
    std::vector<qint64> terms;
    // Lunar months in order: first day (days from 1970-01-01), lunar year, number, leap mark.
    std::vector<int> monthStart;
    std::vector<int> monthYear;
    std::vector<int> monthNumber;
    std::vector<bool> monthLeap;
    // Index into the month arrays of month 1 of lunar year 1900 + i, i = 0 .. 201 (2101 closes
    // 2100).
    std::vector<int> newYearIndex;
};

bool parseInt(QStringView s, int &out)
{
    bool ok = false;
    out = s.toInt(&ok);
    return ok;
}

// "YYYY-MM-DD" -> days from 1970-01-01; false when malformed or not a real date.
bool parseDate(QStringView s, int &days, SolarDate *date = nullptr)
{
    if (s.size() != 10 || s[4] != u'-' || s[7] != u'-')
        return false;
    SolarDate d;
    if (!parseInt(s.mid(0, 4), d.year) || !parseInt(s.mid(5, 2), d.month) ||
        !parseInt(s.mid(8, 2), d.day) || !d.isValid())
        return false;
    days = calendar::daysFromCivil(d.year, d.month, d.day);
    if (date)
        *date = d;
    return true;
}

bool loadTerms(Tables &t)
{
    const QString text = readResourceText(QStringLiteral(":/calendar/solar_terms.txt"));
    t.terms.reserve(kTermCount);
    for (QStringView line : QStringView(text).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u'#'))
            continue;
        // "YYYY-MM-DD hh:mm:ss 名称"
        const int i = int(t.terms.size());
        const int year = kFirstTermYear + i / 24;
        const int term = i % 24;
        if (i >= kTermCount || line.size() < 21 || line[10] != u' ' || line[13] != u':' ||
            line[16] != u':' || line[19] != u' ' || line.mid(20) != QStringView(kTermNames[term]))
            return false;
        int days = 0, h = 0, m = 0, s = 0;
        SolarDate date;
        if (!parseDate(line.mid(0, 10), days, &date) || !parseInt(line.mid(11, 2), h) ||
            !parseInt(line.mid(14, 2), m) || !parseInt(line.mid(17, 2), s) || h > 23 || m > 59 ||
            s > 59)
            return false;
        // Each term lies in its own month of its own year: term k in month k / 2 + 1. The pillar
        // arithmetic relies on it.
        if (date.year != year || date.month != term / 2 + 1)
            return false;
        const qint64 at = days * kDaySeconds + h * 3600 + m * 60 + s;
        if (!t.terms.empty() && at <= t.terms.back())
            return false;
        t.terms.push_back(at);
    }
    return int(t.terms.size()) == kTermCount;
}

bool loadMonths(Tables &t)
{
    const QString text = readResourceText(QStringLiteral(":/calendar/lunar_months.txt"));
    for (QStringView line : QStringView(text).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u'#'))
            continue;
        // "YYYY-MM-DD 农历年 月" with "闰" before the month number of a leap month.
        const auto parts = line.split(u' ');
        if (parts.size() != 3)
            return false;
        int start = 0, year = 0, number = 0;
        QStringView month = parts[2];
        const bool leap = month.startsWith(u'闰');
        if (leap)
            month = month.mid(1);
        if (!parseDate(parts[0], start) || !parseInt(parts[1], year) || !parseInt(month, number) ||
            number < 1 || number > 12)
            return false;
        if (!t.monthStart.empty()) {
            const int length = start - t.monthStart.back();
            const int prevNumber = t.monthNumber.back();
            const bool newYear = number == 1 && !leap;
            // Months follow each other: 29 or 30 days, a leap month repeats the number before it,
            // the year changes exactly at month 1.
            const bool numberOk =
                leap ? number == prevNumber && !t.monthLeap.back() : number == prevNumber % 12 + 1;
            const bool yearOk =
                newYear ? year == t.monthYear.back() + 1 : year == t.monthYear.back();
            if ((length != 29 && length != 30) || !numberOk || !yearOk)
                return false;
        }
        if (number == 1 && !leap) {
            if (year != calendar::kFirstYear + int(t.newYearIndex.size()))
                return false;
            t.newYearIndex.push_back(int(t.monthStart.size()));
        }
        t.monthStart.push_back(start);
        t.monthYear.push_back(year);
        t.monthNumber.push_back(number);
        t.monthLeap.push_back(leap);
    }
    // The first month must contain 1900-01-01 and the table must reach past 2100-12-31 (the month 1
    // of 2101 closes the last year).
    return !t.monthStart.empty() &&
           t.monthStart.front() <= calendar::daysFromCivil(calendar::kFirstYear, 1, 1) &&
           t.monthStart.back() > calendar::daysFromCivil(calendar::kLastYear, 12, 31) &&
           int(t.newYearIndex.size()) == calendar::kLastYear - calendar::kFirstYear + 2;
}

const Tables &tables()
{
    static const Tables loaded = [] {
        Tables t;
        t.ok = loadTerms(t) && loadMonths(t);
        if (!t.ok)
            t = Tables{};
        return t;
    }();
    return loaded;
}

bool inRange(const SolarDate &d)
{
    return d.isValid() && calendar::yearSupported(d.year);
}

qint64 secondsOf(const SolarDateTime &m)
{
    return calendar::daysFromCivil(m.date.year, m.date.month, m.date.day) * kDaySeconds +
           m.hour * 3600 + m.minute * 60 + m.second;
}

// Index of the lunar month that contains the day.
int monthIndexOf(const Tables &t, int days)
{
    const auto it = std::upper_bound(t.monthStart.begin(), t.monthStart.end(), days);
    return int(it - t.monthStart.begin()) - 1;
}

} // namespace

bool SolarDate::isValid() const
{
    if (month < 1 || month > 12 || day < 1)
        return false;
    static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leapYear = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int length = month == 2 && leapYear ? 29 : kLengths[month - 1];
    return day <= length;
}

bool SolarDateTime::isValid() const
{
    return date.isValid() && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 &&
           second < 60;
}

GanZhi GanZhi::fromStemBranch(int stem, int branch)
{
    return GanZhi{floorMod(6 * stem - 5 * branch, 60)};
}

QString GanZhi::name() const
{
    const QChar chars[2] = {calendar::stemChar(stem()), calendar::branchChar(branch())};
    return QString(chars, 2);
}

namespace calendar {

QChar stemChar(int stem)
{
    return QChar(kStems[floorMod(stem, 10)]);
}

QChar branchChar(int branch)
{
    return QChar(kBranches[floorMod(branch, 12)]);
}

QChar zodiacChar(int branch)
{
    return QChar(kZodiac[floorMod(branch, 12)]);
}

QString lunarMonthName(int month, bool leap)
{
    if (month < 1 || month > 12)
        return {};
    const QString name = QString::fromUtf16(kMonthNames[month - 1]);
    return leap ? QStringLiteral("闰") + name : name;
}

QString lunarDayName(int day)
{
    if (day < 1 || day > 30)
        return {};
    if (day <= 10)
        return QStringLiteral("初") + QChar(kDigits[day - 1]);
    if (day == 20)
        return QStringLiteral("二十");
    if (day == 30)
        return QStringLiteral("三十");
    const QChar tens = day < 20 ? QChar(u'十') : QChar(u'廿');
    const QChar chars[2] = {tens, QChar(kDigits[day % 10 - 1])};
    return QString(chars, 2);
}

QString solarTermName(int term)
{
    return term >= 0 && term < 24 ? QString::fromUtf16(kTermNames[term]) : QString();
}

bool tablesLoaded()
{
    return tables().ok;
}

int daysFromCivil(int year, int month, int day)
{
    // Howard Hinnant's days_from_civil.
    year -= month <= 2;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yoe = year - era * 400;
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

SolarDate civilFromDays(int days)
{
    days += 719468;
    const int era = (days >= 0 ? days : days - 146096) / 146097;
    const int doe = days - era * 146097;
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    const int day = doy - (153 * mp + 2) / 5 + 1;
    const int month = mp < 10 ? mp + 3 : mp - 9;
    return SolarDate{yoe + era * 400 + (month <= 2), month, day};
}

std::optional<SolarDateTime> solarTerm(int year, int term)
{
    const Tables &t = tables();
    if (!t.ok || year < kFirstTermYear || year > kLastTermYear || term < 0 || term > 23)
        return std::nullopt;
    const qint64 at = t.terms[size_t((year - kFirstTermYear) * 24 + term)];
    qint64 days = at / kDaySeconds; // moments before 1970 are negative: round the day down
    if (at % kDaySeconds < 0)
        --days;
    const int secs = int(at - days * kDaySeconds);
    return SolarDateTime{civilFromDays(int(days)), secs / 3600, secs / 60 % 60, secs % 60};
}

std::optional<LunarDate> toLunar(const SolarDate &date)
{
    const Tables &t = tables();
    if (!t.ok || !inRange(date))
        return std::nullopt;
    const int days = daysFromCivil(date.year, date.month, date.day);
    const int i = monthIndexOf(t, days);
    if (i < 0)
        return std::nullopt;
    return LunarDate{t.monthYear[size_t(i)], t.monthNumber[size_t(i)], t.monthLeap[size_t(i)],
                     days - t.monthStart[size_t(i)] + 1};
}

namespace {
// Index of a lunar month in the tables, or -1.
int findMonth(const Tables &t, int lunarYear, int month, bool leap)
{
    if (!t.ok || !yearSupported(lunarYear))
        return -1;
    const int first = t.newYearIndex[size_t(lunarYear - kFirstYear)];
    const int end = t.newYearIndex[size_t(lunarYear - kFirstYear + 1)];
    for (int i = first; i < end; ++i) {
        if (t.monthNumber[size_t(i)] == month && t.monthLeap[size_t(i)] == leap)
            return i;
    }
    return -1;
}
} // namespace

int lunarMonthLength(int lunarYear, int month, bool leap)
{
    const Tables &t = tables();
    const int i = findMonth(t, lunarYear, month, leap);
    if (i < 0 || size_t(i) + 1 >= t.monthStart.size())
        return 0;
    return t.monthStart[size_t(i) + 1] - t.monthStart[size_t(i)];
}

int leapMonth(int lunarYear)
{
    const Tables &t = tables();
    if (!t.ok || !yearSupported(lunarYear))
        return 0;
    const int first = t.newYearIndex[size_t(lunarYear - kFirstYear)];
    const int end = t.newYearIndex[size_t(lunarYear - kFirstYear + 1)];
    for (int i = first; i < end; ++i) {
        if (t.monthLeap[size_t(i)])
            return t.monthNumber[size_t(i)];
    }
    return 0;
}

std::optional<SolarDate> toSolar(const LunarDate &date)
{
    const int length = lunarMonthLength(date.year, date.month, date.leap);
    if (length == 0 || date.day < 1 || date.day > length)
        return std::nullopt;
    const Tables &t = tables();
    const int i = findMonth(t, date.year, date.month, date.leap);
    return civilFromDays(t.monthStart[size_t(i)] + date.day - 1);
}

std::optional<int> pillarYear(const SolarDateTime &moment)
{
    const Tables &t = tables();
    if (!t.ok || !moment.isValid() || !yearSupported(moment.date.year))
        return std::nullopt;
    const int year = moment.date.year;
    const qint64 lichun = t.terms[size_t((year - kFirstTermYear) * 24 + 2)];
    return secondsOf(moment) >= lichun ? year : year - 1;
}

std::optional<Pillars> pillars(const SolarDateTime &moment)
{
    const Tables &t = tables();
    if (!t.ok || !moment.isValid() || !yearSupported(moment.date.year))
        return std::nullopt;
    const int year = moment.date.year;
    const int month = moment.date.month;
    const int days = daysFromCivil(year, month, moment.date.day);
    const qint64 at = days * kDaySeconds + moment.hour * 3600 + moment.minute * 60 + moment.second;
    const size_t base = size_t((year - kFirstTermYear) * 24);

    // The 节 of Gregorian month m is term 2(m - 1): 小寒 in January ... 大雪 in December. From it
    // on the month branch is m mod 12 (小寒 丑 ... 大雪 子); before it, the branch of the month
    // before.
    const bool afterJie = at >= t.terms[base + size_t(2 * (month - 1))];
    const int monthBranch = afterJie ? month % 12 : (month + 11) % 12;
    const int pYear = at >= t.terms[base + 2] ? year : year - 1;

    Pillars p;
    p.year = GanZhi{floorMod(pYear - 1901 + 37, 60)}; // 1901 = 辛丑 = 37
    // 五虎遁: the 寅 month of a 甲/己 year is 丙寅, of 乙/庚 戊寅, of 丙/辛 庚寅, of 丁/壬 壬寅, of
    // 戊/癸 甲寅.
    const int fromYin = (monthBranch + 10) % 12;
    p.month = GanZhi::fromStemBranch((p.year.stem() % 5 * 2 + 2 + fromYin) % 10, monthBranch);
    // 1901-01-01 = 己卯 = 15; from 23:00 on the next day applies.
    const int dayCount = days - daysFromCivil(1901, 1, 1) + (moment.hour >= 23 ? 1 : 0);
    p.day = GanZhi{floorMod(dayCount + 15, 60)};
    // 五鼠遁: the 子 hour of a 甲/己 day is 甲子, of 乙/庚 丙子, of 丙/辛 戊子, of 丁/壬 庚子, of
    // 戊/癸 壬子.
    const int hourBranch = (moment.hour + 1) / 2 % 12;
    p.hour = GanZhi::fromStemBranch((p.day.stem() % 5 * 2 + hourBranch) % 10, hourBranch);
    return p;
}

std::optional<QString> formatLunar(const SolarDateTime &moment, QStringView format)
{
    const auto lunar = toLunar(moment.date);
    const auto pYear = pillarYear(moment);
    if (!lunar || !pYear)
        return std::nullopt;
    const GanZhi year{floorMod(*pYear - 1901 + 37, 60)};
    QString out;
    out.reserve(format.size() + 8);
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] == u'%' && i + 1 < format.size()) {
            const QChar code = format[i + 1];
            if (code == u'Y') {
                out += year.name();
            } else if (code == u'S') {
                out += zodiacChar(year.branch());
            } else if (code == u'M') {
                out += lunarMonthName(lunar->month, lunar->leap);
            } else if (code == u'D') {
                out += lunarDayName(lunar->day);
            } else {
                out += format[i];
                continue;
            }
            ++i;
            continue;
        }
        out += format[i];
    }
    return out;
}

} // namespace calendar
} // namespace jm
