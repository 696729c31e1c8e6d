// 历史上的今天: events of a calendar day from data/service/history_today.txt ("MM-DD|YYYY|text").
#include "service/pages.h"

#include "core/resources.h"
#include "core/text.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>

namespace jm {

namespace {

struct Event {
    int year;
    QString text;
};

const QHash<int, QList<Event>> &eventsByDay()
{
    static const QHash<int, QList<Event>> events = [] {
        QHash<int, QList<Event>> map;
        const QString text = readResourceText(QStringLiteral(":/service/history_today.txt"));
        for (QStringView line : QStringView(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.startsWith(QLatin1Char('#')))
                continue;
            const auto f = line.split(QLatin1Char('|'));
            if (f.size() < 3 || f[0].size() != 5)
                continue;
            const int month = f[0].left(2).toInt(), day = f[0].mid(3).toInt();
            bool ok = false;
            const int year = f[1].toInt(&ok);
            if (!ok || !QDate::isValid(2000, month, day))
                continue;
            map[month * 100 + day].append(Event{year, f[2].toString()});
        }
        for (auto &list : map)
            std::stable_sort(list.begin(), list.end(), [](const Event &a, const Event &b) { return a.year < b.year; });
        return map;
    }();
    return events;
}

ServiceReply historyPage(const ServiceRequest &req)
{
    // key = "9月10日" (sent as GBK by the program, UTF-8 by a browser: both decode here).
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})月(\\d{1,2})日\\s*$"));
    const QString key = req.value(QStringLiteral("key"));
    QDate date;
    const auto m = re.match(key);
    if (m.hasMatch())
        date = QDate(2000, m.captured(1).toInt(), m.captured(2).toInt()); // a leap year keeps 2月29日
    if (!date.isValid())
        date = QDate(2000, QDate::currentDate().month(), QDate::currentDate().day());

    const QString title = QStringLiteral("历史上的今天：%1月%2日").arg(date.month()).arg(date.day());
    auto link = [](QDate d, const QString &label) {
        return QStringLiteral("<a href=\"/today/index.asp?key=%1%D4%C2%2%C8%D5\">%3</a>")
            .arg(d.month()).arg(d.day()).arg(label);
    };
    QString body = QStringLiteral("<p class=\"muted\">%1 · %2</p><h1>%3</h1>")
                       .arg(link(date.addDays(-1), QStringLiteral("← 前一天")),
                            link(date.addDays(1), QStringLiteral("后一天 →")), htmlEscape(title));
    const QList<Event> events = eventsByDay().value(date.month() * 100 + date.day());
    if (events.isEmpty()) {
        body += QStringLiteral("<p>本站资料中暂无这一天的记载。我们只收录有确切日期可查的史实，宁缺毋滥。</p>");
    } else {
        body += QStringLiteral("<table><tr><th>年份</th><th>事件</th></tr>");
        for (const Event &e : events) {
            const QString year = e.year < 0 ? QStringLiteral("公元前%1年").arg(-e.year) : QStringLiteral("%1年").arg(e.year);
            body += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(year, htmlEscape(e.text));
        }
        body += QStringLiteral("</table>");
    }
    return ServiceReply::html(sitePage(title, body));
}

} // namespace

void registerHistoryPages(ContentService &service)
{
    service.addRoute(QStringLiteral("/today/index.asp"), historyPage);
    service.addRoute(QStringLiteral("/today/"), historyPage);
}

} // namespace jm
