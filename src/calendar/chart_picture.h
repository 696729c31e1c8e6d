#pragma once

// What the birth chart looks like as a picture: the colour of each of the five elements, the stems
// hidden in each branch, the count of each element, and the picture as HTML. The chart page of the
// main window paints the same picture from these values.

#include "calendar/bazi.h"

#include <QString>

#include <array>

namespace jm {

// The five elements in the order the chart text names the missing ones.
inline const QString kFiveElements = QStringLiteral("金木水火土");

// The program's colour of an element ("#rrggbb"): 金 gold, 木 green, 水 blue, 火 red, 土 brown;
// a neutral grey for any other character. Dark enough to read on white.
QString elementColor(QChar element);
// A pale tint of the same colour for backgrounds.
QString elementTint(QChar element);

// The stems hidden in a branch, main qi first (子 癸, 丑 己癸辛, 寅 甲丙戊 ...); empty for any other
// character.
QString HiddenStems(QChar branch);

// How many of the chart's stems and branches (eight, or six without an hour) belong to each
// element, in the order of kFiveElements.
std::array<int, 5> ElementCounts(const BaziChart &chart);

// The chart as an HTML block with inline styles: the pillars as a table (stem and branch coloured
// by element, hidden stems, nayin) and the count of each element as a bar, the missing ones marked.
// It fits a width of 320 pixels and grows to 560.
QString chartPictureHtml(const BaziChart &chart);

} // namespace jm
