// The site's lucky-code pages: a birthday page for each of the 366 days ("srmm/9-10.htm"), a page
// for each star sign ("xzmm/处女座.htm") and for each zodiac animal ("sxmm/鼠.htm").
//
// A birthday page is put together from what is particular to its day: the star sign and its decan
// (data/service/lucky_decans.txt), the day of the month (lucky_days.txt), the solar term and its
// pentad in a recent year (lucky_pentads.txt, dates from the calendar tables) and the digit sum of
// month and day (lucky_roots.txt). Each sentence joins two of these, so no two days read alike.
#include "service/pages.h"

#include "calendar/bazi.h"
#include "calendar/calendar.h"
#include "core/resources.h"
#include "core/text.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>

namespace jm {

namespace {

// The year whose solar-term dates the birthday pages quote (a leap year, so 2月29日 has one too).
constexpr int kTermYear = 2024;

const QString kForFun = QStringLiteral("生日密码、星座和属相的说法都是民间流行的趣谈，仅供娱乐。");

// "a|b|c" lines of a data file (comments and blank lines skipped), keyed by their first fields.
QHash<QString, QStringList> readTable(const QString &resource, int keyFields)
{
    QHash<QString, QStringList> map;
    const QString text = readResourceText(resource);
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.trimmed().split(QLatin1Char('|'));
        if (f.size() <= keyFields)
            continue;
        map.insert(f.mid(0, keyFields).join(QLatin1Char('|')), f.mid(keyFields));
    }
    return map;
}

// "## 名称|…" blocks: the header fields and the paragraphs below them.
struct Block {
    QStringList header;
    QStringList paragraphs;
};
QHash<QString, Block> readBlocks(const QString &resource)
{
    QHash<QString, Block> map;
    QString current;
    for (const QString &raw : readResourceText(resource).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || (line.startsWith(QLatin1Char('#')) && !line.startsWith(QLatin1String("## "))))
            continue;
        if (line.startsWith(QLatin1String("## "))) {
            const QStringList f = line.mid(3).split(QLatin1Char('|'));
            current = f.first();
            map[current].header = f;
        } else if (!current.isEmpty()) {
            map[current].paragraphs << line;
        }
    }
    return map;
}
// The written pieces, read once.
struct Tables {
    QHash<QString, QStringList> decans, days, roots, pentads;
    QHash<QString, Block> signs, zodiacs;
};
const Tables &tables()
{
    static const Tables t{readTable(QStringLiteral(":/service/lucky_decans.txt"), 2),
                          readTable(QStringLiteral(":/service/lucky_days.txt"), 1),
                          readTable(QStringLiteral(":/service/lucky_roots.txt"), 1),
                          readTable(QStringLiteral(":/service/lucky_pentads.txt"), 2),
                          readBlocks(QStringLiteral(":/service/lucky_signs.txt")),
                          readBlocks(QStringLiteral(":/service/lucky_zodiacs.txt"))};
    return t;
}

QString dateText(const QDate &d)
{
    return QStringLiteral("%1月%2日").arg(d.month()).arg(d.day());
}

// The first and last day of the star sign's run of days around date (a leap year's calendar).
std::pair<QDate, QDate> signRun(const QDate &date)
{
    const QString sign = StarSign(date.month(), date.day());
    auto same = [&](const QDate &d) { return StarSign(d.month(), d.day()) == sign; };
    QDate first = date, last = date;
    while (same(first.addDays(-1)))
        first = first.addDays(-1);
    while (same(last.addDays(1)))
        last = last.addDays(1);
    return {first, last};
}

// The solar term (0 = 小寒 … 23 = 冬至) in force on date of kTermYear and the days since it began.
std::pair<int, int> termOn(const QDate &date)
{
    const int today = calendar::daysFromCivil(date.year(), date.month(), date.day());
    for (int term = 23; term >= -1; --term) {
        const int year = term < 0 ? date.year() - 1 : date.year();
        const int index = term < 0 ? 23 : term;
        const auto moment = calendar::solarTerm(year, index);
        if (!moment)
            return {-1, 0};
        const int start =
            calendar::daysFromCivil(moment->date.year, moment->date.month, moment->date.day);
        if (start <= today)
            return {index, today - start};
    }
    return {-1, 0};
}

int digitRoot(int month, int day)
{
    int n = 0;
    for (const QChar c : QString::number(month) + QString::number(day))
        n += c.digitValue();
    while (n > 9)
        n = n / 10 + n % 10;
    return n;
}

QString missingPage(const QString &what)
{
    return sitePage(QStringLiteral("没有找到这个页面"),
                    QStringLiteral("<h1>没有找到这个页面</h1><p>%1</p><p class=\"muted\">%2</p>")
                        .arg(htmlEscape(what), htmlEscape(kForFun)));
}

ServiceReply notFound(const QString &what)
{
    ServiceReply r = ServiceReply::html(missingPage(what));
    r.status = 404;
    return r;
}

} // namespace

// The text of the birthday page of month-day (empty when there is no such day): title, then one
// paragraph per line.
QStringList birthdayCodeText(int month, int day)
{
    if (!QDate::isValid(kTermYear, month, day))
        return {};
    const QDate date(kTermYear, month, day);
    const QString sign = StarSign(month, day);
    const auto [first, last] = signRun(date);
    const int decan = qMin(first.daysTo(date) / 10, 2) + 1;
    const auto [term, since] = termOn(date);
    const int pentad = qMin(since / 5, 2) + 1;
    const int root = digitRoot(month, day);

    const QStringList d = tables().decans.value(sign + QLatin1Char('|') + QString::number(decan));
    const QStringList n = tables().days.value(QString::number(day));
    const QString termName = term < 0 ? QString() : calendar::solarTermName(term);
    const QStringList p = tables().pentads.value(termName + QLatin1Char('|') + QString::number(pentad));
    const QStringList r = tables().roots.value(QString::number(root));
    if (d.size() < 2 || n.isEmpty() || p.size() < 2 || r.isEmpty())
        return {};

    static const QString ordinals[] = {QStringLiteral("初候"), QStringLiteral("二候"),
                                       QStringLiteral("三候")};
    static const QString decanNames[] = {QStringLiteral("第一旬"), QStringLiteral("第二旬"),
                                         QStringLiteral("第三旬")};
    const QString title = QStringLiteral("%1月%2日的生日密码").arg(month).arg(day);
    const QString facts =
        QStringLiteral("星座：%1%2（%1为%3至%4）　节气：%5%6“%7”　幸运数字：%8")
            .arg(sign, decanNames[decan - 1], dateText(first), dateText(last), termName,
                 ordinals[pentad - 1], p[0])
            .arg(root);
    const QString character = d[1] + QStringLiteral("；") + n[0] + QStringLiteral("。");
    const QString season = QStringLiteral("%1前后，大多年份正值%2%3“%4”，%5；%6。")
                               .arg(dateText(date), termName, ordinals[pentad - 1], p[0], p[1], r[0]);
    return {title, facts, character, season, kForFun};
}

namespace {

ServiceReply birthdayPage(const ServiceRequest &req)
{
    static const QRegularExpression re(QStringLiteral("^/Y20120128/srmm/(\\d{1,2})-(\\d{1,2})\\.htm$"));
    const auto m = re.match(req.path);
    const QStringList text =
        m.hasMatch() ? birthdayCodeText(m.captured(1).toInt(), m.captured(2).toInt()) : QStringList();
    if (text.isEmpty())
        return notFound(QStringLiteral("没有这一天的生日密码：日期要写成“月-日”，例如 9-10，并且是日历上真实存在的一天。"));
    QString body = QStringLiteral("<h1>%1</h1><p class=\"muted\">%2</p>")
                       .arg(htmlEscape(text[0]), htmlEscape(text[1]));
    for (qsizetype i = 2; i < text.size(); ++i)
        body += QStringLiteral("<p>%1</p>").arg(htmlEscape(text[i]));
    return ServiceReply::html(sitePage(text[0], body));
}

ServiceReply blockPage(const QHash<QString, Block> &blocks, const QString &name,
                       const QString &titleSuffix, const QString &factsFormat, const QString &missing)
{
    const auto it = blocks.constFind(name);
    if (name.isEmpty() || it == blocks.constEnd() || it->header.size() < 3)
        return notFound(missing);
    const QString title = name + titleSuffix;
    QString body = QStringLiteral("<h1>%1</h1><p class=\"muted\">%2</p>")
                       .arg(htmlEscape(title),
                            htmlEscape(factsFormat.arg(it->header[1], it->header[2])));
    for (const QString &p : it->paragraphs)
        body += QStringLiteral("<p>%1</p>").arg(htmlEscape(p));
    body += QStringLiteral("<p>%1</p>").arg(htmlEscape(kForFun));
    return ServiceReply::html(sitePage(title, body));
}

QString fileStem(const QString &path, const QString &folder)
{
    if (!path.startsWith(folder) || !path.endsWith(QLatin1String(".htm")))
        return {};
    return path.mid(folder.size(), path.size() - folder.size() - 4);
}

} // namespace

void registerLuckyCodePages(ContentService &service)
{
    service.addRoute(QStringLiteral("/Y20120128/srmm/"), birthdayPage, true);
    service.addRoute(
        QStringLiteral("/Y20120128/xzmm/"),
        [](const ServiceRequest &req) {
            return blockPage(tables().signs, fileStem(req.path, QStringLiteral("/Y20120128/xzmm/")),
                             QStringLiteral("的星座密码"), QStringLiteral("日期：%1　元素：%2"),
                             QStringLiteral("没有这个星座：请用十二星座的名称，例如“处女座”。"));
        },
        true);
    service.addRoute(
        QStringLiteral("/Y20120128/sxmm/"),
        [](const ServiceRequest &req) {
            return blockPage(tables().zodiacs, fileStem(req.path, QStringLiteral("/Y20120128/sxmm/")),
                             QStringLiteral("的属相密码"), QStringLiteral("地支：%1　五行：%2"),
                             QStringLiteral("没有这个属相：请用十二生肖的单字，例如“鼠”。"));
        },
        true);
}

} // namespace jm
