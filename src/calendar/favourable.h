#pragma once

// The favourable element (喜用神) of a birth chart by the strength of the day master: the season
// of the birth month, the roots of the day master in the hidden stems of the branches and the
// stems that support or oppose it decide whether it is strong or weak; a weak day master wants the
// element that gives birth to it, a strong one the strongest of the elements that drain, bind or
// control it.

#include "calendar/bazi.h"

#include <QString>

namespace jm {

// The setting that holds the favourable element the user chose (one of 金木水火土); empty: as the
// chart gives it.
inline constexpr char16_t kFavourableSettingKey[] = u"喜用神";

struct FavourableElement {
    QString dayMaster;  // the day stem and its element, "丁火"
    bool strong = false;
    bool threePillars = false; // the hour is unknown: reckoned from year, month and day
    double support = 0; // weighted strength of the day master's own and its mother element
    double oppose = 0;  // of the other three
    QString element;    // 用神: one of 金木水火土
    QString second;     // 喜神
    QString computed;   // the 用神 the chart gives, kept when an override replaces element
    bool overridden = false;
    QString reasoning;  // plain Chinese, a few sentences
};

// The favourable element of a chart; empty element for a chart without pillars.
FavourableElement ComputeFavourableElement(const BaziChart &chart);

// The user's choice in the settings (one of 金木水火土; anything else leaves the result as it is).
// element becomes the choice, second is cleared, computed keeps the chart's answer.
void OverrideFavourableElement(FavourableElement &f, const QString &choice);

// The lines shown under the chart: "喜用神：木（次喜火）", then the reasoning.
QString FavourableText(const FavourableElement &f);

// The favourable element followed by the second one ("木火", or the user's choice alone) of the
// baby information in the settings; empty when its birth date gives no chart.
QString FavouredElementsOfStoredBaby();

// The element that gives birth to e (木 for 火) and the one e controls (金 for 木).
QChar ElementMother(QChar e);
QChar ElementControlled(QChar e);

} // namespace jm
