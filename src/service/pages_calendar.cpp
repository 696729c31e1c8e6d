// Calendar pages of the site: the perpetual calendar (/wnl2/index.html) and the lucky days of the
// year by the twelve officers (/j2010.htm).
#include "service/pages.h"

#include "calendar/calendar.h"
#include "core/resources.h"
#include "core/text.h"

#include <QDate>
#include <QHash>

namespace jm {

// The officer (0 = 建 … 11 = 闭) of a date: the day branch of the date against the month branch in
// force at its end (the day a 节 begins already belongs to the new month, which repeats the officer
// of the day before). -1 outside the calendar's range.
int dayOfficer(int year, int month, int day)
{
    const auto noon = calendar::pillars(SolarDateTime{SolarDate{year, month, day}, 12, 0, 0});
    const auto end = calendar::pillars(SolarDateTime{SolarDate{year, month, day}, 23, 59, 59});
    if (!noon || !end)
        return -1;
    return ((noon->day.branch() - end->month.branch()) % 12 + 12) % 12;
}

namespace {

namespace cal = calendar;

const QStringList kWeekdays = {QStringLiteral("日"), QStringLiteral("一"), QStringLiteral("二"),
                               QStringLiteral("三"), QStringLiteral("四"), QStringLiteral("五"),
                               QStringLiteral("六")};

// Festivals fixed on a Gregorian date.
QString solarFestival(int month, int day)
{
    static const QHash<int, QString> fixed = {
        {101, QStringLiteral("元旦")},    {214, QStringLiteral("情人节")},  {308, QStringLiteral("妇女节")},
        {312, QStringLiteral("植树节")},  {401, QStringLiteral("愚人节")},  {501, QStringLiteral("劳动节")},
        {504, QStringLiteral("青年节")},  {601, QStringLiteral("儿童节")},  {701, QStringLiteral("建党节")},
        {801, QStringLiteral("建军节")},  {910, QStringLiteral("教师节")},  {1001, QStringLiteral("国庆节")},
        {1224, QStringLiteral("平安夜")}, {1225, QStringLiteral("圣诞节")},
    };
    return fixed.value(month * 100 + day);
}

// Festivals that fall on a weekday of a month (Mother's Day, Father's Day).
QString weekdayFestival(const QDate &d)
{
    const int nth = (d.day() - 1) / 7 + 1;
    if (d.month() == 5 && d.dayOfWeek() == 7 && nth == 2)
        return QStringLiteral("母亲节");
    if (d.month() == 6 && d.dayOfWeek() == 7 && nth == 3)
        return QStringLiteral("父亲节");
    return {};
}

QString lunarFestival(const LunarDate &l)
{
    if (l.leap)
        return {};
    static const QHash<int, QString> fixed = {
        {101, QStringLiteral("春节")},  {115, QStringLiteral("元宵节")}, {202, QStringLiteral("龙抬头")},
        {505, QStringLiteral("端午节")}, {707, QStringLiteral("七夕")},   {715, QStringLiteral("中元节")},
        {815, QStringLiteral("中秋节")}, {909, QStringLiteral("重阳节")}, {1208, QStringLiteral("腊八节")},
        {1223, QStringLiteral("小年")},
    };
    const QString f = fixed.value(l.month * 100 + l.day);
    if (!f.isEmpty())
        return f;
    if (l.month == 12 && l.day == cal::lunarMonthLength(l.year, 12, false))
        return QStringLiteral("除夕");
    return {};
}

// The solar term that begins on a date (or empty).
QString termOn(int year, int month, int day)
{
    for (int t = (month - 1) * 2; t <= (month - 1) * 2 + 1; ++t) {
        const auto m = cal::solarTerm(year, t);
        if (m && m->date.month == month && m->date.day == day)
            return cal::solarTermName(t);
    }
    return {};
}

int queryInt(const ServiceRequest &r, const QString &key, int def)
{
    bool ok = false;
    const int v = r.value(key).toInt(&ok);
    return ok ? v : def;
}

ServiceReply perpetualCalendar(const ServiceRequest &req)
{
    const QDate today = QDate::currentDate();
    int year = queryInt(req, QStringLiteral("y"), today.year());
    int month = queryInt(req, QStringLiteral("m"), today.month());
    if (month < 1 || month > 12)
        month = today.month();
    year = std::clamp(year, cal::kFirstYear + 1, cal::kLastYear);

    const QDate first(year, month, 1);
    const QDate prev = first.addMonths(-1), next = first.addMonths(1);
    auto monthLink = [](const QDate &d, const QString &label) {
        if (d.year() <= cal::kFirstYear || d.year() > cal::kLastYear)
            return QStringLiteral("<span class=\"muted\">%1</span>").arg(label);
        return QStringLiteral("<a href=\"/wnl2/index.html?y=%1&amp;m=%2\">%3</a>").arg(d.year()).arg(d.month()).arg(label);
    };

    QString yearOptions, monthOptions;
    for (int y = cal::kFirstYear + 1; y <= cal::kLastYear; ++y)
        yearOptions += QStringLiteral("<option value=\"%1\"%2>%1年</option>").arg(y).arg(y == year ? QStringLiteral(" selected") : QString());
    for (int m = 1; m <= 12; ++m)
        monthOptions += QStringLiteral("<option value=\"%1\"%2>%1月</option>").arg(m).arg(m == month ? QStringLiteral(" selected") : QString());

    const auto mid = cal::formatLunar(SolarDateTime{SolarDate{year, month, 15}, 12, 0, 0}, u"%Y年（%S年）");
    QString body = QStringLiteral(
                       "<style>.cal{width:100%;table-layout:fixed}.cal td{height:64px;vertical-align:top}"
                       ".cal .d{font-size:20px;font-weight:bold}.cal .l{font-size:12px;color:#666}"
                       ".cal .f{font-size:12px;color:#b22222}.cal .t{font-size:12px;color:#2e6b2e}"
                       ".cal .we .d{color:#b22222}.cal .today{background:#fff2cc}.cal .out{background:#fafafa}"
                       "</style><form method=\"get\" action=\"/wnl2/index.html\">%1 "
                       "<select name=\"y\">%2</select> <select name=\"m\">%3</select> "
                       "<input type=\"submit\" value=\"查看\"> %4</form>"
                       "<h1>%5年%6月 <span class=\"muted\">%7</span></h1>")
                       .arg(monthLink(prev, QStringLiteral("← 上月")), yearOptions, monthOptions,
                            monthLink(next, QStringLiteral("下月 →")))
                       .arg(year)
                       .arg(month)
                       .arg(htmlEscape(mid.value_or(QString())));
    body += QStringLiteral("<table class=\"cal\"><tr>");
    for (const QString &w : kWeekdays)
        body += QStringLiteral("<th>%1</th>").arg(w);
    body += QStringLiteral("</tr><tr>");
    const int lead = first.dayOfWeek() % 7; // Sunday first
    for (int i = 0; i < lead; ++i)
        body += QStringLiteral("<td class=\"out\"></td>");
    for (int day = 1; day <= first.daysInMonth(); ++day) {
        const QDate d(year, month, day);
        const auto lunar = cal::toLunar(SolarDate{year, month, day});
        QString lunarText, festival = solarFestival(month, day);
        if (festival.isEmpty())
            festival = weekdayFestival(d);
        if (lunar) {
            lunarText = lunar->day == 1 ? cal::lunarMonthName(lunar->month, lunar->leap) : cal::lunarDayName(lunar->day);
            const QString lf = lunarFestival(*lunar);
            if (!lf.isEmpty())
                festival = festival.isEmpty() ? lf : lf + QStringLiteral(" ") + festival;
        }
        const QString term = termOn(year, month, day);
        QStringList classes;
        if (d.dayOfWeek() >= 6)
            classes << QStringLiteral("we");
        if (d == today)
            classes << QStringLiteral("today");
        body += QStringLiteral("<td class=\"%1\"><div class=\"d\">%2</div><div class=\"l\">%3</div>%4%5</td>")
                    .arg(classes.join(QLatin1Char(' ')))
                    .arg(day)
                    .arg(lunarText,
                         term.isEmpty() ? QString() : QStringLiteral("<div class=\"t\">%1</div>").arg(term),
                         festival.isEmpty() ? QString() : QStringLiteral("<div class=\"f\">%1</div>").arg(festival));
        if ((lead + day) % 7 == 0 && day != first.daysInMonth())
            body += QStringLiteral("</tr><tr>");
    }
    const int tail = (7 - (lead + first.daysInMonth()) % 7) % 7;
    for (int i = 0; i < tail; ++i)
        body += QStringLiteral("<td class=\"out\"></td>");
    body += QStringLiteral("</tr></table><p class=\"muted\">农历依国家标准《农历的编算和颁行》推算，节气时刻为北京时间。</p>");
    return ServiceReply::html(sitePage(QStringLiteral("万年历"), body));
}

struct Officer {
    QString name;
    QString grade;
    QString text;
};

// The twelve officers in order (建 … 闭) with their grade and note, from data/service/jianchu.txt.
const QList<Officer> &officers()
{
    static const QList<Officer> list = [] {
        QList<Officer> out;
        const QString text = readResourceText(QStringLiteral(":/service/jianchu.txt"));
        for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
            const auto f = line.trimmed().split(QLatin1Char('|'));
            if (f.size() == 3 && f[0].size() == 1)
                out.append(Officer{f[0].toString(), f[1].toString(), f[2].toString()});
        }
        return out.size() == 12 ? out : QList<Officer>();
    }();
    return list;
}

// The explanation of jianchu.txt before its table of officers, as HTML.
QString officerExplanation()
{
    const QString text = readResourceText(QStringLiteral(":/service/jianchu.txt"));
    QString html;
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line == QStringLiteral("## 十二值"))
            break;
        if (line.startsWith(QLatin1String("## ")))
            html += QStringLiteral("<h2>%1</h2>").arg(htmlEscape(line.mid(3)));
        else if (!line.isEmpty())
            html += QStringLiteral("<p>%1</p>").arg(htmlEscape(line));
    }
    return html;
}

ServiceReply luckyDays(const ServiceRequest &req)
{
    const int year = std::clamp(queryInt(req, QStringLiteral("y"), QDate::currentDate().year()),
                                cal::kFirstYear + 1, cal::kLastYear);
    const QList<Officer> &list = officers();
    if (list.isEmpty())
        return ServiceReply::notFound();

    QString body = QStringLiteral("<style>.lucky td{font-size:14px}.lucky td:first-child,.lucky th:first-child{white-space:nowrap}"
                                  ".lucky .day{white-space:nowrap}.g{color:#b22222;font-weight:bold}</style>"
                                  "<p class=\"muted\"><a href=\"/j2010.htm?y=%1\">← %1年</a> · "
                                  "<a href=\"/j2010.htm?y=%2\">%2年 →</a></p><h1>%3年黄道吉日表</h1>"
                                  "<p>下表按建除十二值列出每月值“吉”的日子（除、危、定、执、成、开），括号中为当日所值。</p>")
                       .arg(year - 1).arg(year + 1).arg(year);
    body += QStringLiteral("<table class=\"lucky\"><tr><th>月份</th><th>吉日</th></tr>");
    for (int month = 1; month <= 12; ++month) {
        QStringList days;
        const int n = QDate(year, month, 1).daysInMonth();
        for (int day = 1; day <= n; ++day) {
            const int officer = dayOfficer(year, month, day);
            if (officer < 0)
                continue;
            const Officer &o = list[officer];
            if (o.grade == QStringLiteral("吉"))
                days << QStringLiteral("<span class=\"day\" title=\"%1\">%2日<span class=\"g\">（%3）</span></span>")
                            .arg(htmlEscape(o.text)).arg(day).arg(o.name);
        }
        body += QStringLiteral("<tr><td>%1月</td><td>%2</td></tr>").arg(month).arg(days.join(QStringLiteral("　")));
    }
    body += QStringLiteral("</table><h2>十二值宜忌</h2><table><tr><th>值</th><th>吉凶</th><th>宜忌</th></tr>");
    for (const Officer &o : list)
        body += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>").arg(o.name, o.grade, htmlEscape(o.text));
    body += QStringLiteral("</table>") + officerExplanation();
    return ServiceReply::html(sitePage(QStringLiteral("黄道吉日表"), body));
}

} // namespace

void registerCalendarPages(ContentService &service)
{
    service.addRoute(QStringLiteral("/wnl2/index.html"), perpetualCalendar);
    service.addRoute(QStringLiteral("/wnl2/"), perpetualCalendar);
    service.addRoute(QStringLiteral("/j2010.htm"), luckyDays);
}

} // namespace jm
