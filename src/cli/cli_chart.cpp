// `chart` and `lunar`: the birth chart, the four pillars of many hours at once, and lunar dates.
#include "cli/cli.h"

#include "calendar/bazi.h"
#include "calendar/calendar.h"
#include "calendar/favourable.h"
#include "calendar/solar_time.h"
#include "core/paths.h"
#include "core/settings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

using jm::cli::Context;

namespace {

// ASCII digits with an optional leading '-'.
bool isNumeral(const QString &text)
{
    if (text.isEmpty() || text == QStringLiteral("-"))
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (!(c >= u'0' && c <= u'9') && !(i == 0 && c == u'-'))
            return false;
    }
    return true;
}

// The value of a numeral, clamped to ±999,999,999 so that huge numbers stay huge.
int numeralValue(const QString &text)
{
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    if (!ok)
        return text.startsWith(u'-') ? -999999999 : 999999999;
    return int(qBound(-999999999LL, v, 999999999LL));
}

QString rangeMessage(const QString &year)
{
    return QStringLiteral("年份 %1 超出历法范围：只支持 %2—%3 年")
        .arg(year)
        .arg(jm::calendar::kFirstYear)
        .arg(jm::calendar::kLastYear);
}

// Checks YEAR MONTH DAY (and HOUR when given) for numbers and the year range; returns 0 when they
// pass, else the exit code after printing the message. Month, day and hour are one or two digits
// with no sign ("-0" or "0000015" are not hours); the hour may also be 未知.
int checkNumbers(Context &ctx, const QStringList &words, const QStringList &labels)
{
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (i == 3 && words[i] == QStringLiteral("未知"))
            continue;
        if (!isNumeral(words[i]))
            return ctx.usageError(QStringLiteral("%1须为数字：“%2”").arg(labels[i], words[i]));
        if (i > 0 && (words[i].startsWith(u'-') || words[i].size() > 2))
            return ctx.usageError(
                QStringLiteral("%1须为一到两位数字：“%2”").arg(labels[i], words[i]));
        if (i == 3 && numeralValue(words[i]) > 23)
            return ctx.usageError(QStringLiteral("时须在 0—23 之间或为“未知”：“%1”").arg(words[i]));
    }
    if (!jm::calendar::yearSupported(numeralValue(words[0])))
        return ctx.usageError(rangeMessage(words[0]));
    return 0;
}

QJsonObject chartJson(const jm::BaziChart &c, const QString &page)
{
    QJsonArray nayins;
    for (const QString &n : c.nayins)
        nayins.append(n);
    return QJsonObject{
        {"yearText", c.yearText},
        {"monthText", c.monthText},
        {"dayText", c.dayText},
        {"hourText", c.hourText},
        {"starSign", c.starSign},
        {"zodiac", c.zodiac},
        {"lunarText", c.lunarText},
        {"lunarYearText", c.lunarYearText},
        {"lunarMonthText", c.lunarMonthText},
        {"lunarDayText", c.lunarDayText},
        {"hourBranchText", c.hourBranchText},
        {"gregorianText", c.gregorianText},
        {"pillarsText", c.pillarsText},
        {"yearPillar", c.yearPillar},
        {"monthPillar", c.monthPillar},
        {"dayPillar", c.dayPillar},
        {"hourPillar", c.hourPillar},
        {"weekday", c.weekday},
        {"springFestival", c.springFestival},
        {"nayins", nayins},
        {"nayinElement", c.nayinElement},
        {"elementsText", c.elementsText},
        {"missingElements", c.missingElements},
        {"solarTime", c.solarTimeText},
        {"solarTimeApplied", c.solarTimeApplied},
        {"chartText", c.chartText},
        {"page", page},
    };
}

// ---- chart --batch --------------------------------------------------------------------------

// Parses a non-negative decimal field of at most maxDigits digits; false for anything else. The
// year takes any number of digits (a value past 999,999,999 stays there), so that a year out of
// the calendar's range is reported as such.
bool parseField(const char *&p, const char *end, int &value, int maxDigits)
{
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    const char *start = p;
    long long v = 0;
    while (p < end && *p >= '0' && *p <= '9') {
        v = std::min(v * 10 + (*p++ - '0'), 999999999LL);
    }
    value = int(v);
    return p > start && p - start <= maxDigits && (p == end || *p == ' ' || *p == '\t');
}

int runBatch(Context &ctx)
{
    // The sixty pillar names and the zodiac animals as UTF-8, made once.
    std::string names[60];
    for (int i = 0; i < 60; ++i)
        names[i] = jm::GanZhi{i}.name().toStdString();
    std::string animals[12];
    for (int b = 0; b < 12; ++b)
        animals[b] = QString(jm::calendar::zodiacChar(b)).toStdString();
    const std::string noSuchTime = jm::kNoSuchTime.toStdString();
    const std::string outOfRange = QStringLiteral("年份超出历法范围（%1—%2年）")
                                       .arg(jm::calendar::kFirstYear)
                                       .arg(jm::calendar::kLastYear)
                                       .toStdString();
    if (!jm::calendar::tablesLoaded())
        return ctx.failure(QStringLiteral("历法数据不可用"));

    std::string out;
    out.reserve(1 << 20);
    auto flush = [&out] {
        fwrite(out.data(), 1, out.size(), stdout);
        out.clear();
    };
    auto jsonError = [&](const std::string &message) {
        out += "{\"error\":\"" + message + "\"}\n";
    };

    std::string pending; // a line cut by the end of a read buffer
    char buffer[1 << 16];
    auto handleLine = [&](const char *p, const char *end) {
        if (end > p && end[-1] == '\r')
            --end;
        int year = 0, month = 0, day = 0, hour = 0;
        const bool numbers = parseField(p, end, year, INT_MAX) && parseField(p, end, month, 2) &&
                             parseField(p, end, day, 2) && parseField(p, end, hour, 2);
        while (p < end && (*p == ' ' || *p == '\t'))
            ++p;
        const jm::SolarDateTime moment{{year, month, day}, hour, 0, 0};
        if (!numbers || p != end || !moment.isValid()) {
            ctx.json ? jsonError(noSuchTime) : void(out += noSuchTime + '\n');
            return;
        }
        const auto pillars = jm::calendar::pillars(moment);
        if (!pillars) {
            ctx.json ? jsonError(outOfRange) : void(out += outOfRange + '\n');
            return;
        }
        const jm::GanZhi four[4] = {pillars->year, pillars->month, pillars->day, pillars->hour};
        if (ctx.json) {
            out += "{\"pillars\":[";
            for (int i = 0; i < 4; ++i)
                out += (i ? ",\"" : "\"") + names[four[i].index] + '"';
            out += "],\"zodiac\":\"" + animals[pillars->year.branch()] + "\"}\n";
        } else {
            for (int i = 0; i < 4; ++i) {
                out += names[four[i].index];
                out += ' ';
            }
            out += animals[pillars->year.branch()];
            out += '\n';
        }
        if (out.size() > (1 << 20) - 256)
            flush();
    };

    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, stdin)) > 0) {
        const char *p = buffer;
        const char *end = buffer + got;
        while (p < end) {
            const char *nl = static_cast<const char *>(memchr(p, '\n', size_t(end - p)));
            if (!nl) {
                pending.append(p, end);
                break;
            }
            if (!pending.empty()) {
                pending.append(p, nl);
                handleLine(pending.data(), pending.data() + pending.size());
                pending.clear();
            } else {
                handleLine(p, nl);
            }
            p = nl + 1;
        }
    }
    if (!pending.empty())
        handleLine(pending.data(), pending.data() + pending.size());
    flush();
    return 0;
}

int runChart(Context &ctx)
{
    if (ctx.takeFlag(QStringLiteral("--batch"))) {
        if (!ctx.args.isEmpty())
            return ctx.usageError(QStringLiteral(
                "--batch reads its lines from standard input and takes no other words"));
        return runBatch(ctx);
    }
    const bool raw = ctx.takeFlag(QStringLiteral("--raw"));
    const bool favourable = ctx.takeFlag(QStringLiteral("--favourable"));
    const bool solarFlag = ctx.takeFlag(QStringLiteral("--solar-time"));
    bool placeMissing = false;
    const QString placeText = ctx.takeOption(QStringLiteral("--place"), QString(), &placeMissing);
    if (placeMissing)
        return ctx.usageError(QStringLiteral("--place 后面要写出生地，例如 --place 北京市海淀区"));
    if (ctx.args.size() != 4)
        return ctx.usageError(QStringLiteral("usage: chart YEAR MONTH DAY HOUR[:MINUTE] "
                                             "[--solar-time] [--place 城市] [--favourable] "
                                             "[--raw] [--json]"));

    // The true solar time: asked for here or in the settings; the place from --place or the
    // settings.
    jm::SolarTimeOptions solar = jm::StoredSolarTimeOptions();
    solar.enabled = solar.enabled || solarFlag;
    if (!placeText.isEmpty()) {
        const QList<jm::BirthPlace> found = jm::FindBirthPlaces(placeText);
        if (found.isEmpty())
            return ctx.failure(
                QStringLiteral(
                    "找不到出生地“%1”：请写地级市或县、区的名字，例如 北京市海淀区、石家庄、长安区")
                    .arg(placeText));
        if (found.size() > 1) {
            QStringList names;
            for (const jm::BirthPlace &p : found)
                names.append(p.fullName());
            return ctx.failure(QStringLiteral("出生地“%1”不止一处：%2；请写上所属的市或省")
                                   .arg(placeText, names.join(u'、')));
        }
        solar.place = found.front();
    }
    QStringList words = ctx.args;
    if (const qsizetype colon = words[3].indexOf(u':'); colon >= 0) {
        const QString minute = words[3].mid(colon + 1);
        words[3] = words[3].left(colon);
        if (!solar.enabled)
            return ctx.usageError(
                QStringLiteral("分钟只在按真太阳时排盘（--solar-time）时有用：“%1”")
                    .arg(ctx.args[3]));
        if (minute.size() != 2 || !isNumeral(minute) || minute.startsWith(u'-') ||
            numeralValue(minute) > 59)
            return ctx.usageError(QStringLiteral("分钟须为两位数字 00—59：“%1”").arg(ctx.args[3]));
        solar.minute = numeralValue(minute);
    }
    if (const int rc = checkNumbers(ctx, words,
                                    {QStringLiteral("年"), QStringLiteral("月"),
                                     QStringLiteral("日"), QStringLiteral("时")}))
        return rc;
    if (solar.enabled && !solar.place && words[3] != jm::kUnknownHourText)
        return ctx.failure(QStringLiteral("按真太阳时排盘要知道出生地：请加 --place 城市"));

    QString error;
    const auto chart = jm::ComputeBaziChart(words[0], words[1], words[2], words[3], &error, solar);
    if (!chart)
        return ctx.failure(error);
    const QString page = jm::DataDir() + jm::chartPageFileName();
    if (!jm::writeChartPage(*chart, jm::DataDir()))
        return ctx.failure(QStringLiteral("无法写入 %1").arg(page));
    jm::FavourableElement fav;
    if (favourable) {
        fav = jm::ComputeFavourableElement(*chart);
        jm::OverrideFavourableElement(
            fav, jm::ReadSetting(QString::fromUtf16(jm::kFavourableSettingKey)));
    }
    if (ctx.json) {
        QJsonObject o = chartJson(*chart, page);
        if (favourable)
            o.insert("favourable", QJsonObject{{"element", fav.element},
                                               {"second", fav.second},
                                               {"computed", fav.computed},
                                               {"overridden", fav.overridden},
                                               {"dayMaster", fav.dayMaster},
                                               {"strong", fav.strong},
                                               {"threePillars", fav.threePillars},
                                               {"avoid", fav.avoid},
                                               {"rule", fav.rule},
                                               {"support", fav.support},
                                               {"oppose", fav.oppose},
                                               {"reasoning", fav.reasoning}});
        ctx.printJson(o);
        return 0;
    }
    QString text = chart->chartText;
    if (favourable)
        text += QStringLiteral("\r\n") + jm::FavourableText(fav) + QStringLiteral("\r\n");
    if (raw)
        ctx.write(text);
    else
        ctx.write(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    return 0;
}

// ---- lunar ----------------------------------------------------------------------------------

int runLunar(Context &ctx)
{
    const bool toSolar = ctx.takeFlag(QStringLiteral("--to-solar"));
    const bool leap = ctx.takeFlag(QStringLiteral("--leap"));
    if (ctx.args.size() != 3)
        return ctx.usageError(QStringLiteral(
            "usage: lunar YEAR MONTH DAY | lunar --to-solar YEAR MONTH DAY [--leap]"));
    if (leap && !toSolar)
        return ctx.usageError(QStringLiteral("--leap goes with --to-solar"));
    if (const int rc = checkNumbers(
            ctx, ctx.args, {QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("日")}))
        return rc;
    const int year = numeralValue(ctx.args[0]);
    const int month = numeralValue(ctx.args[1]);
    const int day = numeralValue(ctx.args[2]);

    if (toSolar) {
        const jm::LunarDate lunar{year, month, leap, day};
        const auto solar = jm::calendar::toSolar(lunar);
        if (!solar) {
            const QString name = QStringLiteral("农历%1年%2")
                                     .arg(year)
                                     .arg(jm::calendar::lunarMonthName(month, leap));
            if (month < 1 || month > 12)
                return ctx.failure(QStringLiteral("农历没有%1月").arg(month));
            if (day < 1 || day > 30)
                return ctx.failure(QStringLiteral("农历的月没有%1日").arg(day));
            const int length = jm::calendar::lunarMonthLength(year, month, leap);
            if (length == 0)
                return ctx.failure(QStringLiteral("%1不存在").arg(name));
            return ctx.failure(QStringLiteral("%1只有%2天").arg(name).arg(length));
        }
        const QString iso = QStringLiteral("%1-%2-%3")
                                .arg(solar->year, 4, 10, QChar(u'0'))
                                .arg(solar->month, 2, 10, QChar(u'0'))
                                .arg(solar->day, 2, 10, QChar(u'0'));
        if (ctx.json)
            ctx.printJson(QJsonObject{{"year", solar->year},
                                      {"month", solar->month},
                                      {"day", solar->day},
                                      {"date", iso}});
        else
            ctx.out(iso);
        return 0;
    }

    const jm::SolarDate date{year, month, day};
    if (!date.isValid())
        return ctx.failure(
            QStringLiteral("日期不存在：%1年%2月%3日").arg(year).arg(month).arg(day));
    const auto lunar = jm::calendar::toLunar(date);
    if (!lunar)
        return ctx.failure(QStringLiteral("历法数据不可用"));
    // The stem-branch of the lunar year (it changes at the lunar new year).
    const jm::GanZhi yearName{((lunar->year - 1901 + 37) % 60 + 60) % 60};
    const QString monthName = jm::calendar::lunarMonthName(lunar->month, lunar->leap);
    const QString dayName = jm::calendar::lunarDayName(lunar->day);
    const QString text = yearName.name() + u'年' + monthName + dayName;
    if (ctx.json) {
        ctx.printJson(QJsonObject{{"lunarYear", lunar->year},
                                  {"month", lunar->month},
                                  {"leap", lunar->leap},
                                  {"day", lunar->day},
                                  {"yearGanZhi", yearName.name()},
                                  {"zodiac", QString(jm::calendar::zodiacChar(yearName.branch()))},
                                  {"monthName", monthName},
                                  {"dayName", dayName},
                                  {"text", text}});
    } else {
        ctx.out(text);
    }
    return 0;
}

} // namespace

JM_CLI_COMMAND(
    "chart", "birth chart (生辰八字) of a date and hour; --batch for many hours",
    "usage: jiaming-cli chart YEAR MONTH DAY HOUR[:MINUTE] [--solar-time] [--place 城市]\n"
    "                         [--favourable] [--raw] [--json]\n"
    "       jiaming-cli chart --batch [--json] < lines\n"
    "Prints the chart text (line ends shown as LF; --raw keeps CR LF) and writes the page\n"
    "生辰八字.htm into the data folder. HOUR is 0-23 or 未知. Years 1900-2100.\n"
    "--solar-time (or the setting 真太阳时=1) reads HOUR as the clock time in Beijing time\n"
    "(summer time of 1986-1991 taken off) and sets the day and hour pillars by the true solar\n"
    "time of the birthplace: --place (a prefecture, county or district: 北京市海淀区, 石家庄,\n"
    "长安区 when it is the only one) or the setting 出生地. A minute may follow the hour then.\n"
    "An unknown hour gives the chart of the year, month and day pillars, so marked.\n"
    "--favourable adds the favourable element (喜用神) with its reasoning (the setting\n"
    "喜用神 overrides it); with --json an object \"favourable\".\n"
    "An impossible date prints 所选时间不存在 and exits with 1.\n"
    "--batch reads lines \"YEAR MONTH DAY HOUR\" from standard input and prints for each\n"
    "\"年柱 月柱 日柱 时柱 生肖\", or 所选时间不存在 (with --json one JSON object per line).\n",
    runChart);

JM_CLI_COMMAND(
    "lunar", "lunar date of a Gregorian date, or back with --to-solar",
    "usage: jiaming-cli lunar YEAR MONTH DAY [--json]\n"
    "       jiaming-cli lunar --to-solar YEAR MONTH DAY [--leap] [--json]\n"
    "The first prints the lunar date (year stem-branch of the lunar year, month, day; 闰 marks\n"
    "a leap month). The second prints the Gregorian date (YYYY-MM-DD) of a lunar date;\n"
    "--leap names the leap month. Years 1900-2100.\n",
    runLunar);
