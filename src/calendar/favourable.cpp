#include "calendar/favourable.h"

#include "calendar/chart_picture.h"
#include "core/baby_info.h"
#include "core/settings.h"

#include <QStringList>

#include <array>
#include <cmath>

namespace jm {

namespace {

const QString kElements = QStringLiteral("木火土金水"); // each gives birth to the next

int elementIndex(QChar e)
{
    return int(kElements.indexOf(e));
}

constexpr double kStemWeight = 1.0;
constexpr double kHiddenWeight[3] = {1.0, 0.5, 0.3};
constexpr double kMonthFactor = 2.0; // the month branch rules the season

// Seasonal factor of an element against the season's element: in season (旺), born of the season
// (相), giving birth to it (休), controlling it (囚), controlled by it (死).
double seasonFactor(int element, int season)
{
    const int d = ((element - season) % 5 + 5) % 5;
    static constexpr double factor[5] = {1.5, 1.2, 0.7, 0.8, 1.0}; // 旺 相 死 囚 休 by distance
    return factor[d];
}

QString seasonWord(int element, int season)
{
    const int d = ((element - season) % 5 + 5) % 5;
    static const char16_t *words[5] = {u"旺", u"相", u"死", u"囚", u"休"};
    return QString::fromUtf16(words[d]);
}

QString seasonText(QChar monthBranch)
{
    switch (monthBranch.unicode()) {
    case u'寅': case u'卯': return QStringLiteral("正当春季，木气当令");
    case u'巳': case u'午': return QStringLiteral("正当夏季，火气当令");
    case u'申': case u'酉': return QStringLiteral("正当秋季，金气当令");
    case u'亥': case u'子': return QStringLiteral("正当冬季，水气当令");
    }
    return QStringLiteral("是四季之末的土月，土气当令");
}

QString fmt(double v)
{
    return QString::number(v, 'f', 1);
}

} // namespace

QChar ElementMother(QChar e)
{
    const int i = elementIndex(e);
    return i < 0 ? QChar() : kElements[(i + 4) % 5];
}

QChar ElementControlled(QChar e)
{
    const int i = elementIndex(e);
    return i < 0 ? QChar() : kElements[(i + 2) % 5];
}

FavourableElement ComputeFavourableElement(const BaziChart &chart)
{
    FavourableElement f;
    QStringList pillars{chart.yearPillar, chart.monthPillar, chart.dayPillar};
    const bool hour = chart.hourKnown && chart.hourPillar.size() == 2;
    if (hour)
        pillars.append(chart.hourPillar);
    for (const QString &p : pillars)
        if (p.size() != 2 || ElementOf(p[0]).isEmpty() || ElementOf(p[1]).isEmpty())
            return f;
    f.threePillars = !hour;
    const QChar dayStem = chart.dayPillar[0];
    const QChar monthBranch = chart.monthPillar[1];
    const QString dayElement = ElementOf(dayStem);
    const int d = elementIndex(dayElement[0]);
    const int season = elementIndex(ElementOf(HiddenStems(monthBranch)[0])[0]);
    f.dayMaster = QString(dayStem) + dayElement;

    // Weighted presence of each element, then the season's factor.
    std::array<double, 5> raw{};
    QStringList helpingStems, opposingStems, roots;
    for (qsizetype i = 0; i < pillars.size(); ++i) {
        const QChar stem = pillars[i][0];
        const QChar branch = pillars[i][1];
        if (i != 2) {
            const int e = elementIndex(ElementOf(stem)[0]);
            raw[size_t(e)] += kStemWeight;
            (e == d || e == (d + 4) % 5 ? helpingStems : opposingStems).append(QString(stem));
        }
        const QString hidden = HiddenStems(branch);
        for (qsizetype k = 0; k < hidden.size(); ++k) {
            const int e = elementIndex(ElementOf(hidden[k])[0]);
            raw[size_t(e)] += kHiddenWeight[k] * (i == 1 ? kMonthFactor : 1.0);
            if (e == d && !roots.contains(QString(branch)))
                roots.append(QString(branch));
        }
    }
    std::array<double, 5> power{};
    for (int e = 0; e < 5; ++e)
        power[size_t(e)] = raw[size_t(e)] * seasonFactor(e, season);
    const int mother = (d + 4) % 5;
    f.support = power[size_t(d)] + power[size_t(mother)];
    f.oppose = 0;
    for (int e = 0; e < 5; ++e)
        if (e != d && e != mother)
            f.oppose += power[size_t(e)];
    f.support = std::round(f.support * 10) / 10;
    f.oppose = std::round(f.oppose * 10) / 10;
    f.strong = f.support >= f.oppose;

    const QChar de = kElements[d];
    if (f.strong) {
        // The strongest of what the day master gives birth to, controls, or is controlled by.
        const std::array<int, 3> drains{(d + 1) % 5, (d + 2) % 5, (d + 3) % 5};
        int best = drains[0], next = -1;
        for (int e : drains)
            if (power[size_t(e)] > power[size_t(best)])
                best = e;
        for (int e : drains)
            if (e != best && (next < 0 || power[size_t(e)] > power[size_t(next)]))
                next = e;
        f.element = kElements[best];
        f.second = kElements[next];
    } else {
        f.element = kElements[mother];
        f.second = de;
    }
    f.computed = f.element;

    // The reasoning, in the order a reader checks it.
    QStringList s;
    if (f.threePillars)
        s.append(QStringLiteral("时辰未知，只按年、月、日三柱推算，时柱补上后结论可能改变。"));
    const bool inSeason = seasonFactor(d, season) >= 1.2;
    s.append(QStringLiteral("日主%1，生于%2月，%3；%4在这个季节处于“%5”，%6。")
                 .arg(f.dayMaster, QString(monthBranch), seasonText(monthBranch), QString(de),
                      seasonWord(d, season),
                      inSeason ? QStringLiteral("得令") : QStringLiteral("不得令")));
    if (roots.isEmpty())
        s.append(QStringLiteral("地支藏干里没有%1，日主无根。").arg(de));
    else
        s.append(QStringLiteral("地支%1藏有%2，日主有根。").arg(roots.join(u'、'), QString(de)));
    if (!helpingStems.isEmpty() || !opposingStems.isEmpty()) {
        QStringList parts;
        if (!helpingStems.isEmpty())
            parts.append(QStringLiteral("%1帮扶日主").arg(helpingStems.join(u'、')));
        if (!opposingStems.isEmpty())
            parts.append(QStringLiteral("%1克泄日主").arg(opposingStems.join(u'、')));
        s.append(QStringLiteral("天干中%1。").arg(parts.join(u'，')));
    }
    s.append(QStringLiteral("按季节折算，生扶日主的%1、%2合计 %3，克、泄、耗日主的三行合计 %4，日主%5。")
                 .arg(QString(de), QString(kElements[mother]), fmt(f.support), fmt(f.oppose),
                      f.strong ? QStringLiteral("偏强") : QStringLiteral("偏弱")));
    if (f.strong)
        s.append(QStringLiteral("身强宜泄宜制：八字中%1最有力，取%1为用神，%2为喜神。")
                     .arg(f.element, f.second));
    else
        s.append(QStringLiteral("身弱宜生宜扶：取生助日主的%1为用神，同类的%2为喜神。")
                     .arg(f.element, f.second));
    f.reasoning = s.join(QString());
    return f;
}

QString FavouredElementsOfStoredBaby()
{
    const BabyInfo b = ReadBabyInfo(BabyInfo::startDefaults());
    const auto chart = ComputeBaziChart(b.yearText(), b.monthText(), b.dayText(), b.hourText());
    if (!chart)
        return {};
    FavourableElement f = ComputeFavourableElement(*chart);
    OverrideFavourableElement(f, ReadSetting(QString::fromUtf16(kFavourableSettingKey)));
    return f.element + f.second;
}

void OverrideFavourableElement(FavourableElement &f, const QString &choice)
{
    if (choice.size() != 1 || elementIndex(choice[0]) < 0)
        return;
    f.element = choice;
    f.second.clear();
    f.overridden = true;
}

QString FavourableText(const FavourableElement &f)
{
    if (f.computed.isEmpty())
        return {};
    QString head;
    if (f.overridden)
        head = QStringLiteral("喜用神：%1（在设置中指定；按八字推算为%2）").arg(f.element, f.computed);
    else
        head = QStringLiteral("喜用神：%1（次喜%2）").arg(f.element, f.second);
    return head + QStringLiteral("\r\n") + f.reasoning;
}

} // namespace jm
