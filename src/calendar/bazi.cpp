#include "calendar/bazi.h"

#include "calendar/calendar.h"
#include "calendar/chart_picture.h"
#include "core/gbk.h"
#include "core/resources.h"

#include <QStringList>

namespace jm {

namespace {

// The hour table: one line per hour, branch then hour.
const QString kHourTable = QStringLiteral(
    "子 0\r\n丑 1\r\n丑 2\r\n寅 3\r\n寅 4\r\n卯 5\r\n卯 6\r\n辰 7\r\n辰 8\r\n巳 9\r\n巳 10\r\n"
    "午 11\r\n午 12\r\n未 13\r\n未 14\r\n申 15\r\n申 16\r\n酉 17\r\n酉 18\r\n戌 19\r\n戌 20\r\n"
    "亥 21\r\n亥 22\r\n子 23\r\n");

// The element of each stem and branch: the text after the character's first occurrence, up to the
// line end.
const QString kElementTable = QStringLiteral(
    "天干： \r\n甲木\r\n乙木\r\n丙火\r\n丁火\r\n戊土\r\n己土\r\n庚金\r\n辛金\r\n壬水\r\n癸水\r\n"
    "\r\n\r\n地支：\r\n子水\r\n丑土\r\n寅木\r\n卯木\r\n辰土\r\n巳火\r\n午火\r\n未土\r\n申金\r\n"
    "酉金\r\n戌土\r\n亥水\r\n");

// The nayin verse: thirty items of two pillars and their nayin, "，" between items, an empty line
// between the lines of the verse. The names are the traditional ones (桑柘木, 钗钏金, 大驿土,
// 白蜡金, 覆灯火), as almanacs and naming books print them.
const QString kNayinVerse = QStringLiteral(
    "甲子乙丑海中金，丙寅丁卯炉中火，戊辰己巳大林木，庚午辛未路旁土，壬申癸酉剑锋金，\r\n\r\n"
    "甲戌乙亥山头火，丙子丁丑涧下水，戊寅己卯城头土，庚辰辛巳白蜡金，壬午癸未杨柳木，\r\n\r\n"
    "甲申乙酉泉中水，丙戌丁亥屋上土，戊子己丑霹雳火，庚寅辛卯松柏木，壬辰癸巳长流水，\r\n\r\n"
    "甲午乙未沙中金，丙申丁酉山下火，戊戌己亥平地木，庚子辛丑壁上土，壬寅癸卯金箔金，\r\n\r\n"
    "甲辰乙巳覆灯火，丙午丁未天河水，戊申己酉大驿土，庚戌辛亥钗钏金，壬子癸丑桑柘木，\r\n\r\n"
    "甲寅乙卯大溪水，丙辰丁巳沙中土，戊午己未天上火，庚申辛酉石榴木，壬戌癸亥大海水");

const QString kPageTemplate = QStringLiteral(
    "<html>\r\n\r\n<head>\r\n<meta http-equiv=\"Content-Language\" content=\"zh-cn\">\r\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\r\n"
    "<title>生辰八字信息</title>\r\n</head>\r\n\r\n<body>\r\n\r\n<p>生辰八字信息</p>\r\n"
    "<p>替换</p>\r\n\r\n</body>\r\n\r\n</html>\r\n");

const QStringList &nayinItems()
{
    static const QStringList items = [] {
        QString verse = kNayinVerse;
        verse.remove(QStringLiteral("\r\n"));
        return verse.split(u'，', Qt::SkipEmptyParts);
    }();
    return items;
}

// A combo text as a number: digits only (at most 6 of them); -1 for anything else.
int numberOf(const QString &text)
{
    if (text.isEmpty() || text.size() > 6)
        return -1;
    int value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

const QString kWeekdays[7] = {QStringLiteral("星期一"), QStringLiteral("星期二"),
                              QStringLiteral("星期三"), QStringLiteral("星期四"),
                              QStringLiteral("星期五"), QStringLiteral("星期六"),
                              QStringLiteral("星期日")};

// When one of the twelve 节 begins on the date, a birth before it has the month pillar before (and
// at 立春 the year pillar and zodiac before): the sentence that names the moment and both
// readings. Empty on any other day.
QString termDayNote(const SolarDate &date)
{
    for (int term = 0; term < 24; term += 2) {
        const auto at = calendar::solarTerm(date.year, term);
        if (!at || !(at->date == date))
            continue;
        const auto before = calendar::pillars(SolarDateTime{date, 0, 0, 0});
        const auto after = calendar::pillars(SolarDateTime{date, 23, 59, 59});
        if (!before || !after || before->month == after->month)
            return {};
        const QString moment = QStringLiteral("当天%1时%2分交%3")
                                   .arg(at->hour)
                                   .arg(at->minute, 2, 10, QChar(u'0'))
                                   .arg(calendar::solarTermName(term));
        QString text;
        if (before->year == after->year) {
            text = moment + QStringLiteral("，月柱以此为界：此前出生为%1月，此后出生为%2月")
                                .arg(before->month.name(), after->month.name());
        } else {
            text = moment + QStringLiteral("，年柱、月柱以此为界：此前出生为%1年%2月，属%3；"
                                           "此后出生为%4年%5月，属%6")
                                .arg(before->year.name(), before->month.name(),
                                     QString(calendar::zodiacChar(before->year.branch())),
                                     after->year.name(), after->month.name(),
                                     QString(calendar::zodiacChar(after->year.branch())));
        }
        return text + QStringLiteral("。以上按当天正午排出。");
    }
    return {};
}

QString clockText(const SolarDateTime &t)
{
    return QStringLiteral("%1:%2")
        .arg(t.hour, 2, 10, QChar(u'0'))
        .arg(t.minute, 2, 10, QChar(u'0'));
}

// "真太阳时 14:07（北京时间 14:30，东经116.40°，北京市海淀区；经度 -14分25秒，均时差 -9分08秒）".
QString solarTimeLine(const TrueSolarTime &t, const BirthPlace &place)
{
    QString solar = clockText(t.solar);
    if (!(t.solar.date == t.clock.date))
        solar = QStringLiteral("%1月%2日 ").arg(t.solar.date.month).arg(t.solar.date.day) + solar;
    QString clock = QStringLiteral("北京时间 ") + clockText(t.clock);
    if (t.summerTime)
        clock += QStringLiteral("，当年夏令时，标准时 ") + clockText(t.beijing);
    QString where = place.fullName();
    if (place.source == 'p')
        where += QStringLiteral("，按%1治所的经度").arg(place.prefecture);
    else if (place.source == 'm')
        where += QStringLiteral("，按%1的大致中心").arg(place.prefecture);
    return QStringLiteral("真太阳时 %1（%2，东经%3°，%4；经度差 %5，均时差 %6）")
        .arg(solar, clock, QString::number(place.longitude, 'f', 2), where,
             minutesText(t.longitudeMinutes), minutesText(t.equationMinutes));
}

} // namespace

QString HourBranch(int hour)
{
    for (QStringView line :
         QStringView(kHourTable).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const qsizetype space = line.indexOf(u' ');
        bool ok = false;
        if (space > 0 && line.mid(space + 1).toInt(&ok) == hour && ok)
            return line.left(space).toString();
    }
    return QStringLiteral("未知");
}

QString StarSign(int month, int day)
{
    static const int kThresholds[12] = {20, 19, 21, 20, 21, 22, 23, 23, 24, 24, 22, 22};
    static const char16_t *kNames[12] = {u"水瓶座", u"双鱼座", u"白羊座", u"金牛座",
                                         u"双子座", u"巨蟹座", u"狮子座", u"处女座",
                                         u"天秤座", u"天蝎座", u"射手座", u"摩羯座"};
    if (month < 1 || month > 12)
        return {};
    if (day >= kThresholds[month - 1])
        return QString::fromUtf16(kNames[month - 1]);
    return QString::fromUtf16(kNames[(month + 10) % 12]); // the month before; January → 摩羯座
}

QString Nayin(const QString &pillar)
{
    if (pillar.isEmpty())
        return {};
    for (const QString &item : nayinItems()) {
        if (item.contains(pillar))
            return item.right(3);
    }
    return {};
}

QString ElementOf(QChar stemOrBranch)
{
    const qsizetype at = kElementTable.indexOf(stemOrBranch);
    if (at < 0)
        return {};
    const qsizetype end = kElementTable.indexOf(QStringLiteral("\r\n"), at + 1);
    return kElementTable.mid(at + 1, end < 0 ? -1 : end - at - 1);
}

std::optional<BaziChart> ComputeBaziChart(const QString &yearText, const QString &monthText,
                                          const QString &dayText, const QString &hourText,
                                          QString *error, const SolarTimeOptions &options)
{
    auto fail = [error](const QString &message) -> std::optional<BaziChart> {
        if (error)
            *error = message;
        return std::nullopt;
    };

    // 1. The composed text must name a real date and a whole hour, or an hour nobody knows yet.
    const bool hourKnown = hourText != kUnknownHourText;
    const QString dateText = yearText + u'年' + monthText + u'月' + dayText + u'日' +
                             (hourKnown ? hourText + u'时' : QString());
    const int year = numberOf(yearText);
    const int month = numberOf(monthText);
    const int day = numberOf(dayText);
    // Without an hour the pillars are those of noon, when the day pillar is beyond doubt.
    const int hour = hourKnown ? numberOf(hourText) : 12;
    const SolarDateTime moment{SolarDate{year, month, day}, hour, 0, 0};
    if (year < 0 || month < 0 || day < 0 || hour < 0 || !moment.isValid())
        return fail(kNoSuchTime);
    if (!calendar::yearSupported(year))
        return fail(QStringLiteral("年份超出历法范围（%1—%2年）")
                        .arg(calendar::kFirstYear)
                        .arg(calendar::kLastYear));

    // The true solar time: the year and month follow the moment in Beijing standard time, the
    // day and hour the sun at the birthplace.
    const bool solar = options.enabled && hourKnown;
    const bool solarApplied = solar && options.place.has_value();
    SolarDateTime standard = moment;
    SolarDateTime local = moment;
    QString solarText;
    if (solar && options.minute >= 0 && options.minute < 60) {
        SolarDateTime clock = moment;
        clock.minute = options.minute;
        if (solarApplied) {
            const TrueSolarTime t = ToTrueSolarTime(clock, options.place->longitude);
            standard = t.beijing;
            local = t.solar;
            solarText = solarTimeLine(t, *options.place);
        } else {
            solarText = QStringLiteral("真太阳时：没有选出生地，仍按北京时间排盘");
        }
    }
    const int pillarHour = solarApplied ? local.hour : hour;
    auto pillars = calendar::pillars(solarApplied ? standard : moment);
    const auto localPillars = calendar::pillars(local);
    const auto lunar = calendar::formatLunar(solarApplied ? standard : moment, u"%Y年|%M|%D|%S");
    const auto spring = calendar::toSolar(LunarDate{year, 1, false, 1});
    if (!pillars || !localPillars || !lunar || !spring)
        return fail(QStringLiteral("历法数据不可用"));
    if (solarApplied) {
        pillars->day = localPillars->day;
        pillars->hour = localPillars->hour;
    }

    BaziChart c;
    c.yearText = yearText;
    c.monthText = monthText;
    c.dayText = dayText;
    c.hourText = hourText;
    c.hourKnown = hourKnown;

    // 2. Weekday.
    const int days = calendar::daysFromCivil(year, month, day);
    c.weekday = kWeekdays[((days % 7) + 7 + 3) % 7]; // 1970-01-01 was a Thursday

    // 3. Lunar texts.
    const QStringList parts = lunar->split(u'|');
    c.hourBranchText = hourKnown ? HourBranch(pillarHour) + u'时' : QString();
    c.lunarYearText = parts[0];
    c.lunarMonthText = parts[1];
    c.lunarDayText = parts[2] + u'日';
    c.lunarText = parts[0] + parts[1] + parts[2] + u'日' + c.hourBranchText;
    c.zodiac = parts[3];

    // 4. Spring festival: the date's text after its first "年".
    c.springFestival = QStringLiteral("%1月%2日").arg(spring->month).arg(spring->day);

    // 5. Pillars, nayins and elements.
    const GanZhi four[4] = {pillars->year, pillars->month, pillars->day, pillars->hour};
    const int known = hourKnown ? 4 : 3;
    QStringList names, elementGroups;
    for (int i = 0; i < known; ++i) {
        const QString name = four[i].name();
        names << name;
        c.nayins[size_t(i)] = Nayin(name);
        elementGroups << ElementOf(name[0]) + ElementOf(name[1]);
    }
    c.yearPillar = names[0];
    c.monthPillar = names[1];
    c.dayPillar = names[2];
    c.hourPillar = names.value(3);
    c.pillarsText = names.join(u' ');
    c.nayinElement = c.nayins[0].right(1);

    // 6. Missing elements.
    c.elementsText = elementGroups.join(u' ');
    for (QChar e : QStringLiteral("金木水火土")) {
        if (!c.elementsText.contains(e))
            c.missingElements += e;
    }

    // 7. Star sign.
    c.starSign = StarSign(month, day);
    c.gregorianText = QStringLiteral("公历：") + dateText;
    c.solarTimeText = solarText;
    c.solarTimeApplied = solarApplied;

    // 8. The chart text.
    const QString gap = QStringLiteral("\r\n\r\n");
    QString text;
    if (!hourKnown)
        text += kUnknownHourNote + gap;
    text += c.gregorianText + u'(' + c.weekday + u')' + gap;
    if (!c.solarTimeText.isEmpty())
        text += c.solarTimeText + gap;
    text += QStringLiteral("农历：") + c.lunarText + gap;
    text += QStringLiteral("春节：") + c.springFestival + gap;
    text += QStringLiteral("天运五行：") + c.nayinElement + gap;
    text += QStringLiteral("纳音：") +
            QStringList(c.nayins.begin(), c.nayins.begin() + known).join(u' ') + gap;
    text += QStringLiteral("八字：") + c.pillarsText + gap;
    text += QStringLiteral("五行：") + c.elementsText;
    if (!c.missingElements.isEmpty())
        text += QStringLiteral(" (五行缺") + c.missingElements + u')';
    text += gap;
    text += QStringLiteral("生肖：") + c.zodiac + QStringLiteral("\r\n");
    if (!hourKnown) {
        const QString note = termDayNote(moment.date);
        if (!note.isEmpty())
            text += QStringLiteral("\r\n") + note + QStringLiteral("\r\n");
    }
    c.chartText = text;
    return c;
}

QString chartPageHtml(const BaziChart &chart)
{
    QString body = chart.chartText;
    body.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    QString page = kPageTemplate;
    // The picture of the chart above its text.
    page.replace(QStringLiteral("<p>替换</p>"),
                 chartPictureHtml(chart) + QStringLiteral("\r\n<p>替换</p>"));
    page.replace(QStringLiteral("替换"), body);
    return page;
}

QString chartPageFileName()
{
    return QStringLiteral("生辰八字.htm");
}

bool writeChartPage(const BaziChart &chart, const QString &folder)
{
    QString path = folder;
    if (!path.isEmpty() && !path.endsWith(u'/'))
        path += u'/';
    return writeFileAtomically(path + chartPageFileName(), toGbk(chartPageHtml(chart)));
}

} // namespace jm
