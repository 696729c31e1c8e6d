#include "calendar/chart_picture.h"

#include <QStringList>

namespace jm {

namespace {

const QString kStems = QStringLiteral("甲乙丙丁戊己庚辛壬癸");
const QString kBranches = QStringLiteral("子丑寅卯辰巳午未申酉戌亥");

// Hidden stems of 子 ... 亥, main qi first.
const char16_t *const kHidden[12] = {u"癸",   u"己癸辛", u"甲丙戊", u"乙",   u"戊乙癸", u"丙庚戊",
                                     u"丁己", u"己丁乙", u"庚壬戊", u"辛",   u"戊辛丁", u"壬甲"};

const QString kMuted = QStringLiteral("#7a705f");
const QString kLine = QStringLiteral("#e3d9c4");

QChar firstOf(const QString &text)
{
    return text.isEmpty() ? QChar() : text.front();
}

QString colored(QChar c, const QString &style = QString())
{
    return QStringLiteral("<span style=\"color:%1;%2\">%3</span>")
        .arg(elementColor(firstOf(ElementOf(c))), style, QString(c));
}

} // namespace

QString elementColor(QChar element)
{
    switch (element.unicode()) {
    case u'金': return QStringLiteral("#b07d12");
    case u'木': return QStringLiteral("#2f8a4c");
    case u'水': return QStringLiteral("#2368b0");
    case u'火': return QStringLiteral("#cc3b2c");
    case u'土': return QStringLiteral("#8a5a2e");
    default: return QStringLiteral("#8c8577");
    }
}

QString elementTint(QChar element)
{
    switch (element.unicode()) {
    case u'金': return QStringLiteral("#f7ecd0");
    case u'木': return QStringLiteral("#dff0e2");
    case u'水': return QStringLiteral("#dde9f6");
    case u'火': return QStringLiteral("#f8e0dc");
    case u'土': return QStringLiteral("#efe3d3");
    default: return QStringLiteral("#eeebe4");
    }
}

QString HiddenStems(QChar branch)
{
    const qsizetype at = kBranches.indexOf(branch);
    return at < 0 ? QString() : QString::fromUtf16(kHidden[at]);
}

std::array<int, 5> ElementCounts(const BaziChart &chart)
{
    std::array<int, 5> counts{};
    for (QChar c : chart.elementsText) {
        const qsizetype at = kFiveElements.indexOf(c);
        if (at >= 0)
            ++counts[size_t(at)];
    }
    return counts;
}

QString chartPictureHtml(const BaziChart &chart)
{
    const QString pillars[4] = {chart.yearPillar, chart.monthPillar, chart.dayPillar,
                                chart.hourPillar};
    const QString cell = QStringLiteral("padding:3px 9px;border-bottom:1px solid %1;").arg(kLine);
    const QString head =
        QStringLiteral("color:%1;font-size:12px;font-weight:normal;padding:3px 6px;"
                       "border-bottom:1px solid %2;text-align:right;")
            .arg(kMuted, kLine);

    QString rowHead = QStringLiteral("<tr><th style=\"%1\"></th>").arg(head);
    QString stems = QStringLiteral("<tr><th style=\"%1\">天干</th>").arg(head);
    QString branches = QStringLiteral("<tr><th style=\"%1\">地支</th>").arg(head);
    QString hidden = QStringLiteral("<tr><th style=\"%1\">藏干</th>").arg(head);
    QString nayins = QStringLiteral("<tr><th style=\"%1\">纳音</th>").arg(head);
    const char16_t *names[4] = {u"年柱", u"月柱", u"日柱", u"时柱"};
    const QString big = QStringLiteral("font-size:24px;font-weight:bold;");
    const QString small = QStringLiteral("font-size:11px;margin-left:1px;");
    for (int i = 0; i < 4; ++i) {
        rowHead += QStringLiteral("<th style=\"%1color:%2;font-size:12px;font-weight:normal\">"
                                  "%3</th>")
                       .arg(cell, kMuted, QString::fromUtf16(names[i]));
        const QString &p = pillars[i];
        if (p.size() != 2) {
            const QString unknown = QStringLiteral("<td style=\"%1color:%2;%3\">?</td>")
                                        .arg(cell, elementColor(QChar()), big);
            stems += unknown;
            branches += unknown;
            hidden += QStringLiteral("<td style=\"%1\"></td>").arg(cell);
            nayins += QStringLiteral("<td style=\"%1color:%2;font-size:12px\">时辰未知</td>")
                          .arg(cell, kMuted);
            continue;
        }
        for (int k = 0; k < 2; ++k) {
            const QChar c = p[k];
            const QString element = ElementOf(c);
            (k == 0 ? stems : branches) +=
                QStringLiteral("<td style=\"%1\">%2<span style=\"color:%3;%4\">%5</span></td>")
                    .arg(cell, colored(c, big), elementColor(firstOf(element)), small, element);
        }
        QString h;
        for (QChar s : HiddenStems(p[1]))
            h += colored(s);
        hidden += QStringLiteral("<td style=\"%1font-size:13px;letter-spacing:2px\">%2</td>")
                      .arg(cell, h);
        const QString nayin = chart.nayins[size_t(i)];
        nayins += QStringLiteral("<td style=\"%1font-size:13px;color:%2\">%3</td>")
                      .arg(cell, elementColor(firstOf(nayin.right(1))), nayin);
    }
    const QString table =
        QStringLiteral("<table style=\"border-collapse:collapse;text-align:center;"
                       "margin:0 0 6px 0\">%1</tr>%2</tr>%3</tr>%4</tr>%5</tr></table>")
            .arg(rowHead, stems, branches, hidden, nayins);

    // The bars: one row per element, 20 px a character.
    const std::array<int, 5> counts = ElementCounts(chart);
    QString bars = QStringLiteral("<table style=\"border-collapse:collapse;font-size:13px\">"
                                  "<tr><th colspan=\"3\" style=\"color:%1;font-size:12px;"
                                  "font-weight:normal;text-align:left;padding:3px 0\">"
                                  "五行个数（%2字）</th></tr>")
                       .arg(kMuted)
                       .arg(chart.hourKnown ? 8 : 6);
    for (int i = 0; i < 5; ++i) {
        const QChar e = kFiveElements[i];
        const int n = counts[size_t(i)];
        const QString bar =
            n > 0 ? QStringLiteral("<span style=\"display:inline-block;width:%1px;height:12px;"
                                   "background:%2;border-radius:2px;vertical-align:middle\">"
                                   "</span> %3")
                        .arg(20 * n)
                        .arg(elementColor(e))
                        .arg(n)
                  : QStringLiteral("<span style=\"color:#cc3b2c;border:1px solid #cc3b2c;"
                                   "border-radius:3px;padding:0 4px;font-size:12px\">缺</span>");
        bars += QStringLiteral("<tr><td style=\"padding:2px 8px 2px 0;font-weight:bold;"
                               "color:%1\">%2</td><td style=\"padding:2px 0;text-align:left;"
                               "white-space:nowrap\">%3</td></tr>")
                    .arg(elementColor(e), QString(e), bar);
    }
    bars += QStringLiteral("</table>");

    return QStringLiteral("<div style=\"display:flex;flex-wrap:wrap;align-items:flex-start;"
                          "gap:8px 24px;margin:6px 0\">%1%2</div>")
        .arg(table, bars);
}

} // namespace jm
