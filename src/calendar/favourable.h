#pragma once

// The favourable element (喜用神) of a birth chart, reckoned the way the 子平 books and the naming
// books that follow them do it:
//
//  1. Strength of the day master in points. The month branch counts three (得令), every other
//  branch
//     one (得地), every stem shown beside the day stem one (得势). A branch's points are shared
//     among its hidden stems by main, middle and residual qi (0.7 / 0.2 / 0.1; 0.8 / 0.2 for two;
//     all of it for one); a complete directional or triple combination (寅卯辰, 申子辰 ...) gives
//     its three branches wholly to its element. The day master's own element and the one that gives
//     birth to it support it; the other three oppose it. It is strong when the support is at least
//     half.
//  2. The choice, in this order:
//     调候: born in 巳午未 without water, or in 亥子丑 without fire (no stem of it and no branch
//           whose main qi it is), the chart first needs that element (unless it is the day master's
//           own);
//     通关: when the two strongest elements, each at least 30 % of the points, stand one against
//     the
//           other, the element between them reconciles them, if the strength allows it;
//     扶抑: strong → with 印 heavier than 比劫 the wealth element (印旺用财); else 官杀 shown and
//           rooted, else the month's own element when it drains or controls (e.g. 财旺提纲), else
//           食伤, else 财; weak → 比劫 when 财 opposes most (财多身弱), else 印.
//  3. 喜神 is the element that gives birth to 用神 when the strength allows it, else the one 用神
//     gives birth to (it holds back what would overcome 用神); never one that overcomes 用神.
//     忌神 are the elements that overcome 用神 and 喜神.

#include "calendar/bazi.h"

#include <QString>

#include <array>

namespace jm {

// The setting that holds the favourable element the user chose (one of 金木水火土); empty: as the
// chart gives it.
inline constexpr char16_t kFavourableSettingKey[] = u"喜用神";

struct FavourableElement {
    QString dayMaster; // the day stem and its element, "丁火"
    bool strong = false;
    bool threePillars = false; // the hour is unknown: reckoned from year, month and day
    double support = 0;        // points of the day master's own and its mother element
    double oppose = 0;         // points of the other three
    // The support and opposition within the month branch (得令), the other branches (得地) and the
    // stems (得势).
    double monthSupport = 0, monthOppose = 0;
    double branchSupport = 0, branchOppose = 0;
    double stemSupport = 0, stemOppose = 0;
    std::array<double, 5> points{}; // each element's points, in the order 木火土金水
    QString rule;                   // what chose 用神: 调候, 通关 or 扶抑
    QString element;                // 用神: one of 金木水火土
    QString second;                 // 喜神
    QString avoid;    // 忌神: the elements that overcome 用神 and 喜神, "水金"
    QString computed; // the 用神 the chart gives, kept when an override replaces element
    bool overridden = false;
    QString reasoning; // plain Chinese, one step a line (CR LF between lines)
};

// The favourable element of a chart; empty element for a chart without pillars.
FavourableElement ComputeFavourableElement(const BaziChart &chart);

// The user's choice in the settings (one of 金木水火土; anything else leaves the result as it is).
// element becomes the choice, second and avoid are cleared, computed keeps the chart's answer.
void OverrideFavourableElement(FavourableElement &f, const QString &choice);

// The lines shown under the chart: "喜用神：用神火，喜神木；忌神水、金", then the reasoning.
QString FavourableText(const FavourableElement &f);

// The favourable element followed by the second one ("木火", or the user's choice alone) of the
// baby information in the settings (with the true solar time when the settings ask for it); empty
// when its birth date gives no chart.
QString FavouredElementsOfStoredBaby();

// The element that gives birth to e (木 for 火) and the one e controls (土 for 木).
QChar ElementMother(QChar e);
QChar ElementControlled(QChar e);

} // namespace jm
