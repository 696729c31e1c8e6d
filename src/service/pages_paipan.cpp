// The online chart (/paipan/pp.asp): a form and the full four-pillar reading of a birth hour.
#include "service/pages.h"

#include "calendar/bazi.h"
#include "calendar/calendar.h"
#include "calendar/chart_picture.h"
#include "core/text.h"

#include <QDate>
#include <QMap>

namespace jm {

namespace {

const QString kStems = QStringLiteral("甲乙丙丁戊己庚辛壬癸");
const QString kBranches = QStringLiteral("子丑寅卯辰巳午未申酉戌亥");
const QString kElements = QStringLiteral("木火土金水"); // generating order

int stemElement(int stem) { return stem / 2; }

// The ten-god name of a stem seen from the day stem.
QString tenGod(int dayStem, int stem)
{
    const int me = stemElement(dayStem), other = stemElement(stem);
    const bool samePolarity = (dayStem % 2) == (stem % 2);
    const int relation = (other - me + 5) % 5; // 0 same, 1 I generate, 2 I overcome, 3 overcomes me, 4 generates me
    static const char16_t *names[5][2] = {{u"劫财", u"比肩"}, {u"伤官", u"食神"}, {u"正财", u"偏财"},
                                          {u"正官", u"七杀"}, {u"正印", u"偏印"}};
    return QString::fromUtf16(names[relation][samePolarity ? 1 : 0]);
}

int intValue(const ServiceRequest &r, const QString &key, int def)
{
    bool ok = false;
    const int v = r.value(key).toInt(&ok);
    return ok ? v : def;
}

QString options(int from, int to, int selected, const QString &suffix)
{
    QString out;
    for (int v = from; v <= to; ++v)
        out += QStringLiteral("<option value=\"%1\"%2>%1%3</option>")
                   .arg(v).arg(v == selected ? QStringLiteral(" selected") : QString(), suffix);
    return out;
}

ServiceReply paipan(const ServiceRequest &req)
{
    const QDate today = QDate::currentDate();
    const bool asked = !req.value(QStringLiteral("y")).isEmpty();
    const int year = intValue(req, QStringLiteral("y"), today.year());
    const int month = intValue(req, QStringLiteral("m"), today.month());
    const int day = intValue(req, QStringLiteral("d"), today.day());
    const int hour = intValue(req, QStringLiteral("h"), 12);
    const bool female = req.value(QStringLiteral("sex")) == QLatin1String("1");

    QString body = QStringLiteral(
                       "<style>.pp{width:100%;max-width:560px;table-layout:fixed}.pp td,.pp th{text-align:center}"
                       ".pp th:first-child{width:3.2em}.big{font-size:22px;font-weight:bold;line-height:1.3}"
                       ".el{font-size:12px;margin-left:1px}.hid{display:block;white-space:nowrap}</style>"
                       "<h1>在线排盘</h1><form method=\"post\" action=\"/paipan/pp.asp\">公历 "
                       "<select name=\"y\">%1</select> <select name=\"m\">%2</select> <select name=\"d\">%3</select> "
                       "<select name=\"h\">%4</select> <select name=\"sex\"><option value=\"0\"%5>男</option>"
                       "<option value=\"1\"%6>女</option></select> <input type=\"submit\" value=\"排盘\"></form>")
                       .arg(options(calendar::kFirstYear + 1, calendar::kLastYear, year, QStringLiteral("年")),
                            options(1, 12, month, QStringLiteral("月")), options(1, 31, day, QStringLiteral("日")),
                            options(0, 23, hour, QStringLiteral("时")),
                            female ? QString() : QStringLiteral(" selected"),
                            female ? QStringLiteral(" selected") : QString());
    if (!asked)
        return ServiceReply::html(sitePage(QStringLiteral("在线排盘"), body + QStringLiteral("<p>选择出生的公历日期与时辰，点“排盘”查看四柱八字。</p>")));

    QString error;
    const auto chart = ComputeBaziChart(QString::number(year), QString::number(month), QString::number(day),
                                        QString::number(hour), &error);
    if (!chart) {
        body += QStringLiteral("<p>%1</p>").arg(htmlEscape(error.isEmpty() ? kNoSuchTime : error));
        return ServiceReply::html(sitePage(QStringLiteral("在线排盘"), body));
    }

    const QStringList pillars = {chart->yearPillar, chart->monthPillar, chart->dayPillar, chart->hourPillar};
    const int dayStem = int(kStems.indexOf(chart->dayPillar.at(0)));
    QString stemsRow, branchesRow, godsRow, hiddenRow, nayinRow, elementsRow;
    QMap<QString, int> counts;
    for (QChar e : kElements)
        counts[QString(e)] = 0;
    for (int i = 0; i < 4; ++i) {
        const QChar stem = pillars[i].at(0), branch = pillars[i].at(1);
        const int s = int(kStems.indexOf(stem));
        stemsRow += QStringLiteral("<td style=\"color:%1\"><span class=\"big\">%2</span>"
                                   "<span class=\"el\">%3</span></td>")
                        .arg(elementColor(ElementOf(stem).at(0)), QString(stem), ElementOf(stem));
        branchesRow += QStringLiteral("<td style=\"color:%1\"><span class=\"big\">%2</span>"
                                      "<span class=\"el\">%3</span></td>")
                           .arg(elementColor(ElementOf(branch).at(0)), QString(branch), ElementOf(branch));
        godsRow += QStringLiteral("<td>%1</td>").arg(i == 2 ? QStringLiteral("日主") : tenGod(dayStem, s));
        QStringList hidden;
        for (QChar h : HiddenStems(branch))
            hidden << QStringLiteral("<span class=\"hid\"><span style=\"color:%1\">%2</span>"
                                     "<span class=\"muted\">%3</span></span>")
                          .arg(elementColor(ElementOf(h).at(0)), QString(h),
                               tenGod(dayStem, int(kStems.indexOf(h))));
        hiddenRow += QStringLiteral("<td>%1</td>").arg(hidden.join(QString()));
        nayinRow += QStringLiteral("<td style=\"color:%1\">%2</td>")
                        .arg(elementColor(chart->nayins[i].right(1).at(0)), chart->nayins[i]);
        const QString se = ElementOf(stem), be = ElementOf(branch);
        elementsRow += QStringLiteral("<td>%1%2</td>").arg(se, be);
        counts[se]++;
        counts[be]++;
    }
    QStringList countText;
    for (QChar e : kElements)
        countText << QStringLiteral("%1 %2").arg(e).arg(counts[QString(e)]);

    body += QStringLiteral("<h2>%1 · %2</h2><p>%3<br>农历：%4<br>生肖：%5　星座：%6</p>")
                .arg(female ? QStringLiteral("坤造") : QStringLiteral("乾造"), htmlEscape(chart->pillarsText),
                     htmlEscape(chart->gregorianText + QStringLiteral("(") + chart->weekday + QStringLiteral(")")),
                     htmlEscape(chart->lunarText), chart->zodiac, chart->starSign);
    body += QStringLiteral("<table class=\"pp\"><tr><th></th><th>年柱</th><th>月柱</th><th>日柱</th><th>时柱</th></tr>"
                           "<tr><th>十神</th>%1</tr><tr><th>天干</th>%2</tr><tr><th>地支</th>%3</tr>"
                           "<tr><th>藏干</th>%4</tr><tr><th>纳音</th>%5</tr><tr><th>五行</th>%6</tr></table>")
                .arg(godsRow, stemsRow, branchesRow, hiddenRow, nayinRow, elementsRow);
    body += QStringLiteral("<h2>五行统计</h2><p>八字天干地支共八字：%1。%2</p><p>日主 %3，属%4。</p>")
                .arg(countText.join(QStringLiteral("，")),
                     chart->missingElements.isEmpty() ? QStringLiteral("五行俱全。")
                                                       : QStringLiteral("五行缺%1。").arg(chart->missingElements),
                     chart->dayPillar.left(1), ElementOf(chart->dayPillar.at(0)));
    body += QStringLiteral("<p class=\"muted\">年柱以立春、月柱以各“节”的交节时刻为界，23 点后按次日排日柱。"
                           "命理之说属传统民俗，仅供参考。</p>");
    return ServiceReply::html(sitePage(QStringLiteral("在线排盘"), body));
}

} // namespace

void registerChartPages(ContentService &service)
{
    service.addRoute(QStringLiteral("/paipan/pp.asp"), paipan);
}

} // namespace jm
