#include "calendar/favourable.h"

#include "calendar/chart_picture.h"
#include "calendar/solar_time.h"
#include "core/baby_info.h"
#include "core/settings.h"

#include <QStringList>

#include <cmath>

namespace jm {

namespace {

// Each element gives birth to the next and overcomes the one after that.
const QString kElements = QStringLiteral("木火土金水");
const QString kStems = QStringLiteral("甲乙丙丁戊己庚辛壬癸");
const QString kBranches = QStringLiteral("子丑寅卯辰巳午未申酉戌亥");

// The element (index into kElements) of each branch's hidden stems, main qi first, and of each
// branch's own main qi.
constexpr int kHiddenCount[12] = {1, 3, 3, 1, 3, 3, 2, 3, 3, 1, 3, 2};
constexpr int kHiddenElement[12][3] = {
    {4, 0, 0}, {2, 4, 3}, {0, 1, 2}, {0, 0, 0}, {2, 0, 4}, {1, 3, 2},
    {1, 2, 0}, {2, 1, 0}, {3, 4, 2}, {3, 0, 0}, {2, 3, 1}, {4, 0, 0},
};
// The share of a branch's points that each hidden stem carries: main, middle, residual qi.
constexpr double kShare[4][3] = {{0, 0, 0}, {1.0, 0, 0}, {0.8, 0.2, 0}, {0.7, 0.2, 0.1}};
const char16_t *const kQiName[3] = {u"本气", u"中气", u"余气"};
const char16_t *const kPillarName[4] = {u"年支", u"月支", u"日支", u"时支"};

constexpr double kStemPoints = 1.0;
constexpr double kMonthPoints = 3.0;
constexpr double kBranchPoints = 1.0;
// Two elements that each hold this share of the points and stand one against the other are
// locked in conflict.
constexpr double kConflictShare = 0.3;

// The directional and triple combinations of branches (indices into kBranches) and their element.
struct Combination {
    int branches[3];
    int element;
    const char16_t *name;
};
constexpr Combination kCombinations[8] = {
    {{2, 3, 4}, 0, u"东方木"},  {{5, 6, 7}, 1, u"南方火"}, {{8, 9, 10}, 3, u"西方金"},
    {{11, 0, 1}, 4, u"北方水"}, {{8, 0, 4}, 4, u"水局"},   {{11, 3, 7}, 0, u"木局"},
    {{2, 6, 10}, 1, u"火局"},   {{5, 9, 1}, 3, u"金局"},
};

// How an element stands to the day master: 0 比劫, 1 食伤, 2 财星, 3 官杀, 4 印星.
int relation(int dayElement, int element)
{
    return ((element - dayElement) % 5 + 5) % 5;
}

const char16_t *const kRelationName[5] = {u"比劫", u"食伤", u"财星", u"官杀", u"印星"};

QString relationName(int dayElement, int element)
{
    return QString::fromUtf16(kRelationName[relation(dayElement, element)]);
}

QString el(int element)
{
    return QString(kElements[element]);
}

QString pts(double v)
{
    return QString::number(std::round(v * 10) / 10, 'f', 1);
}

// "水金" as "水、金".
QString listed(const QString &elements)
{
    QString out;
    for (QChar e : elements) {
        if (!out.isEmpty())
            out += u'、';
        out += e;
    }
    return out;
}

// What the day master's strength allows: the elements that support a weak one, or that drain,
// spend or control a strong one.
bool allowed(bool strong, int dayElement, int element)
{
    const int r = relation(dayElement, element);
    return strong ? (r >= 1 && r <= 3) : (r == 0 || r == 4);
}

} // namespace

QChar ElementMother(QChar e)
{
    const qsizetype i = kElements.indexOf(e);
    return i < 0 ? QChar() : kElements[(i + 4) % 5];
}

QChar ElementControlled(QChar e)
{
    const qsizetype i = kElements.indexOf(e);
    return i < 0 ? QChar() : kElements[(i + 2) % 5];
}

FavourableElement ComputeFavourableElement(const BaziChart &chart)
{
    FavourableElement f;
    const bool hour = chart.hourKnown && chart.hourPillar.size() == 2;
    const QString *pillars[4] = {&chart.yearPillar, &chart.monthPillar, &chart.dayPillar,
                                 &chart.hourPillar};
    const int count = hour ? 4 : 3;
    int stem[4] = {}, branch[4] = {};
    for (int i = 0; i < count; ++i) {
        const QString &p = *pillars[i];
        if (p.size() != 2)
            return f;
        const qsizetype s = kStems.indexOf(p[0]);
        const qsizetype b = kBranches.indexOf(p[1]);
        if (s < 0 || b < 0)
            return f;
        stem[i] = int(s);
        branch[i] = int(b);
    }
    f.threePillars = !hour;
    const int d = stem[2] / 2;
    const int mother = (d + 4) % 5;
    const QString de = el(d);
    f.dayMaster = QString(kStems[stem[2]]) + de;
    auto supports = [&](int e) { return e == d || e == mother; };

    // Complete combinations: each of their branches (the month's first) counts for the element.
    int combined[4] = {-1, -1, -1, -1};
    QStringList combinationNotes;
    for (const Combination &c : kCombinations) {
        int at[3] = {-1, -1, -1};
        for (int k = 0; k < 3; ++k) {
            for (int i = 0; i < count && at[k] < 0; ++i)
                if (branch[i] == c.branches[k] && (i == 1 || branch[1] != c.branches[k]))
                    at[k] = i;
            if (at[k] < 0)
                for (int i = 0; i < count && at[k] < 0; ++i)
                    if (branch[i] == c.branches[k])
                        at[k] = i;
        }
        if (at[0] < 0 || at[1] < 0 || at[2] < 0)
            continue;
        for (int k = 0; k < 3; ++k)
            if (combined[at[k]] < 0)
                combined[at[k]] = c.element;
        combinationNotes.append(
            QStringLiteral("地支%1%2%3会成%4，三支都按%5计")
                .arg(QString(kBranches[c.branches[0]]), QString(kBranches[c.branches[1]]),
                     QString(kBranches[c.branches[2]]), QString::fromUtf16(c.name), el(c.element)));
    }

    // Points of each element, and the day master's roots.
    std::array<double, 5> power{};
    QStringList roots, supportStems, opposeStems;
    for (int i = 0; i < count; ++i) {
        const double weight = i == 1 ? kMonthPoints : kBranchPoints;
        double *sup = i == 1 ? &f.monthSupport : &f.branchSupport;
        double *opp = i == 1 ? &f.monthOppose : &f.branchOppose;
        if (combined[i] >= 0) {
            power[size_t(combined[i])] += weight;
            (supports(combined[i]) ? *sup : *opp) += weight;
        } else {
            const int b = branch[i];
            const int n = kHiddenCount[b];
            for (int k = 0; k < n; ++k) {
                const int e = kHiddenElement[b][k];
                const double v = weight * kShare[n][k];
                power[size_t(e)] += v;
                (supports(e) ? *sup : *opp) += v;
                if (e == d)
                    roots.append(QStringLiteral("%1%2（%3）")
                                     .arg(QString::fromUtf16(kPillarName[i]), QString(kBranches[b]),
                                          QString::fromUtf16(kQiName[k])));
            }
        }
        if (i == 2)
            continue;
        const int e = stem[i] / 2;
        power[size_t(e)] += kStemPoints;
        const QString shown =
            QStringLiteral("%1%2（%3）").arg(QString(kStems[stem[i]]), el(e), relationName(d, e));
        if (supports(e)) {
            f.stemSupport += kStemPoints;
            supportStems.append(shown);
        } else {
            f.stemOppose += kStemPoints;
            opposeStems.append(shown);
        }
    }
    f.points = power;
    f.support = f.monthSupport + f.branchSupport + f.stemSupport;
    f.oppose = f.monthOppose + f.branchOppose + f.stemOppose;
    const double total = f.support + f.oppose;
    const double share = total > 0 ? f.support / total : 0;
    f.strong = share >= 0.5;
    auto has = [&](int e) {
        for (int i = 0; i < count; ++i)
            if ((i != 2 && stem[i] / 2 == e) || kHiddenElement[branch[i]][0] == e)
                return true;
        return false;
    };

    QStringList s;
    if (f.threePillars)
        s.append(QStringLiteral("时辰未知，只按年、月、日三柱推算，时柱补上后结论可能改变。"));

    // 1. 得令: the month branch.
    const int monthBranch = branch[1];
    QString monthText;
    if (combined[1] >= 0) {
        monthText = QStringLiteral("月支%1入%2之局，按%2计")
                        .arg(QString(kBranches[monthBranch]), el(combined[1]));
    } else {
        QStringList hidden;
        for (int k = 0; k < kHiddenCount[monthBranch]; ++k) {
            const int e = kHiddenElement[monthBranch][k];
            hidden.append(QStringLiteral("%1（%2，%3）")
                              .arg(el(e), QString::fromUtf16(kQiName[k]), relationName(d, e)));
        }
        monthText =
            QStringLiteral("月支%1藏%2").arg(QString(kBranches[monthBranch]), hidden.join(u'、'));
    }
    s.append(
        QStringLiteral(
            "一、得令：日主%1生于%2月。%3；月令计%4分，其中生扶日主%5分，克泄耗日主%6分，日主%7。")
            .arg(f.dayMaster, QString(kBranches[monthBranch]), monthText, pts(kMonthPoints),
                 pts(f.monthSupport), pts(f.monthOppose),
                 f.monthSupport >= f.monthOppose ? QStringLiteral("得令")
                                                 : QStringLiteral("失令")));

    // 2. 得地: the roots in the other branches.
    QString rootText = roots.isEmpty() ? QStringLiteral("地支藏干里没有%1，日主无根").arg(de)
                                       : QStringLiteral("日主之根在%1").arg(roots.join(u'、'));
    s.append(QStringLiteral("二、得地：%1；月支以外的地支生扶日主%2分，克泄耗%3分。")
                 .arg(rootText, pts(f.branchSupport), pts(f.branchOppose)));
    for (const QString &note : combinationNotes)
        s.append(QStringLiteral("　　%1。").arg(note));

    // 3. 得势: the stems shown.
    QStringList stemParts;
    if (!supportStems.isEmpty())
        stemParts.append(QStringLiteral("%1帮扶日主").arg(supportStems.join(u'、')));
    if (!opposeStems.isEmpty())
        stemParts.append(QStringLiteral("%1克泄耗日主").arg(opposeStems.join(u'、')));
    s.append(QStringLiteral("三、得势：天干%1；计生扶%2分，克泄耗%3分。")
                 .arg(stemParts.join(u'，'), pts(f.stemSupport), pts(f.stemOppose)));

    // 4. Strength.
    s.append(
        QStringLiteral("四、强弱：生扶日主的%1、%2共%3分，克、泄、耗日主的三行共%4分，日主%5。")
            .arg(de, el(mother), pts(f.support), pts(f.oppose),
                 f.strong ? QStringLiteral("偏强") : QStringLiteral("偏弱")));
    if (share < 0.15 || share > 0.85)
        s.append(QStringLiteral("　　日主%1，有的书会按从格另取用神；这里仍按扶抑取用，仅供参考。")
                     .arg(share < 0.15 ? QStringLiteral("极弱") : QStringLiteral("极旺")));

    // 5. The choice of 用神.
    int use = -1;
    QString why;
    const int season = (monthBranch >= 5 && monthBranch <= 7)    ? 4
                       : (monthBranch == 11 || monthBranch <= 1) ? 1
                                                                 : -1;
    if (season >= 0 && season != d && !has(season)) {
        use = season;
        f.rule = QStringLiteral("调候");
        why = season == 4 ? QStringLiteral("生于夏月（巳午未），天气炎热，八字里水既不透干，地支也"
                                           "没有以水为本气的子、亥，"
                                           "先取水调候，用神为水。")
                          : QStringLiteral("生于冬月（亥子丑），天寒地冻，八字里火既不透干，地支也"
                                           "没有以火为本气的巳、午，"
                                           "先取火调候，用神为火。");
    }
    if (use < 0) {
        int first = 0, next = -1;
        for (int e = 1; e < 5; ++e)
            if (power[size_t(e)] > power[size_t(first)])
                first = e;
        for (int e = 0; e < 5; ++e)
            if (e != first && (next < 0 || power[size_t(e)] > power[size_t(next)]))
                next = e;
        for (auto [a, v] : {std::pair{first, next}, std::pair{next, first}}) {
            const int between = (a + 1) % 5;
            if ((v - a + 5) % 5 == 2 && power[size_t(a)] >= kConflictShare * total &&
                power[size_t(v)] >= kConflictShare * total &&
                (allowed(f.strong, d, between) || (share >= 0.45 && share <= 0.55))) {
                use = between;
                f.rule = QStringLiteral("通关");
                why = QStringLiteral("%1（%2分）与%3（%4分）两强对峙，%1克%3；取两者之间的%5通关："
                                     "%1生%5，%5生%3，用神为%5。")
                          .arg(el(a), pts(power[size_t(a)]), el(v), pts(power[size_t(v)]),
                               el(between));
                break;
            }
        }
    }
    if (use < 0) {
        f.rule = QStringLiteral("扶抑");
        auto g = [&](int r) { return power[size_t((d + r) % 5)]; };
        if (f.strong) {
            const int official = (d + 3) % 5;
            bool officialShown = false, officialRooted = false;
            for (int i = 0; i < count; ++i) {
                if (i != 2 && stem[i] / 2 == official)
                    officialShown = true;
                for (int k = 0; k < 2 && k < kHiddenCount[branch[i]]; ++k)
                    if (kHiddenElement[branch[i]][k] == official)
                        officialRooted = true;
            }
            // The month's own main qi, even when a combination takes the branch (财旺提纲).
            const int monthRelation = relation(d, kHiddenElement[monthBranch][0]);
            if (g(4) > g(0)) {
                use = (d + 2) % 5;
                why = QStringLiteral("身强，而印星%1（%2分）比比劫%3（%"
                                     "4分）更重：印旺宜用财，取财星%5制印，用神为%5。")
                          .arg(el(mother), pts(g(4)), de, pts(g(0)), el(use));
            } else if (officialShown && officialRooted) {
                use = official;
                why = QStringLiteral("身强，比劫当权；官杀%1透干又有根，取%1制伏比劫，用神为%1。")
                          .arg(el(use));
            } else if (monthRelation >= 1 && monthRelation <= 3) {
                use = (d + monthRelation) % 5;
                why = QStringLiteral("身强，比劫当权；月令本气是%1（%2），提纲有力，取%2为用神。")
                          .arg(relationName(d, use), el(use));
            } else if (g(1) > 0) {
                use = (d + 1) % 5;
                why = QStringLiteral(
                          "身强，比劫当权，局中没有得力的官杀；取食伤%1泄其旺气，用神为%1。")
                          .arg(el(use));
            } else {
                use = (d + 2) % 5;
                why = QStringLiteral("身强，局中官杀、食伤都不得力；取财星%1耗其旺气，用神为%1。")
                          .arg(el(use));
            }
        } else {
            int heaviest = 1;
            for (int r = 2; r <= 3; ++r)
                if (g(r) > g(heaviest))
                    heaviest = r;
            if (heaviest == 2) {
                use = d;
                why = QStringLiteral("身弱，克泄耗之中财星%1最重（%2分），财多身弱：取比劫%"
                                     "3帮身分财，用神为%3。")
                          .arg(el((d + 2) % 5), pts(g(2)), de);
            } else if (heaviest == 3) {
                use = mother;
                why = QStringLiteral("身弱，官杀%1最重（%2分）：取印星%3化杀生身，%1生%3、%"
                                     "3生日主，兼有通关之功，用神为%3。")
                          .arg(el((d + 3) % 5), pts(g(3)), el(mother));
            } else {
                use = mother;
                why = QStringLiteral(
                          "身弱，食伤%1泄气最重（%2分）：取印星%3制食伤、生日主，用神为%3。")
                          .arg(el((d + 1) % 5), pts(g(1)), el(mother));
            }
        }
    }
    s.append(QStringLiteral("五、取用（%1）：%2").arg(f.rule, why));

    // 6. 喜神 and 忌神.
    const int source = (use + 4) % 5; // gives birth to 用神
    const int guard = (use + 1) % 5;  // born of 用神; overcomes what overcomes 用神
    int second;
    QString secondWhy;
    if (allowed(f.strong, d, source)) {
        second = source;
        secondWhy = QStringLiteral("%1生%2，能助用神").arg(el(second), el(use));
    } else if (allowed(f.strong, d, guard)) {
        second = guard;
        secondWhy = QStringLiteral("生%1的%2于%3的日主是%4，不宜再多；取%5，%5克%6，能护住用神")
                        .arg(el(use), el(source),
                             f.strong ? QStringLiteral("身强") : QStringLiteral("身弱"),
                             f.strong ? QStringLiteral("帮身之神") : QStringLiteral("克泄之神"),
                             el(second), el((use + 3) % 5));
    } else {
        second = source;
        secondWhy = QStringLiteral("%1生%2，能助用神；按强弱本不宜多见%1，但用神更要紧")
                        .arg(el(second), el(use));
    }
    const int enemyOfUse = (use + 3) % 5;
    const int enemyOfSecond = (second + 3) % 5;
    f.element = el(use);
    f.second = el(second);
    f.avoid = el(enemyOfUse);
    if (enemyOfSecond != enemyOfUse && enemyOfSecond != use && enemyOfSecond != second)
        f.avoid += el(enemyOfSecond);
    QString avoidWhy = QStringLiteral("%1克用神").arg(el(enemyOfUse));
    if (f.avoid.size() > 1)
        avoidWhy += QStringLiteral("，%1克喜神").arg(el(enemyOfSecond));
    s.append(QStringLiteral("六、喜忌：喜神为%1：%2；忌神为%3，%4。")
                 .arg(f.second, secondWhy, listed(f.avoid), avoidWhy));
    f.computed = f.element;
    f.reasoning = s.join(QStringLiteral("\r\n"));
    return f;
}

QString FavouredElementsOfStoredBaby()
{
    const BabyInfo b = ReadBabyInfo(BabyInfo::startDefaults());
    const auto chart = ComputeBaziChart(b.yearText(), b.monthText(), b.dayText(), b.hourText(),
                                        nullptr, StoredSolarTimeOptions());
    if (!chart)
        return {};
    FavourableElement f = ComputeFavourableElement(*chart);
    OverrideFavourableElement(f, ReadSetting(QString::fromUtf16(kFavourableSettingKey)));
    return f.element + f.second;
}

void OverrideFavourableElement(FavourableElement &f, const QString &choice)
{
    if (choice.size() != 1 || kElements.indexOf(choice[0]) < 0)
        return;
    f.element = choice;
    f.second.clear();
    f.avoid.clear();
    f.overridden = true;
}

QString FavourableText(const FavourableElement &f)
{
    if (f.computed.isEmpty())
        return {};
    QString head;
    if (f.overridden) {
        head = QStringLiteral("喜用神：%1（在设置中指定；按八字推算，用神为%2）")
                   .arg(f.element, f.computed);
    } else {
        head = QStringLiteral("喜用神：用神%1，喜神%2；忌神%3")
                   .arg(f.element, f.second, listed(f.avoid));
    }
    return head + QStringLiteral("\r\n") + f.reasoning;
}

} // namespace jm
