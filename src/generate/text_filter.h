#pragma once

#include "generate/classic.h"

#include <QString>
#include <QStringList>

namespace jm {

// What the text filter's tabs ask of every name of a classic result.
struct TextFilterCriteria {
    enum class Tab { Elements, Strokes, Pinyin, Generation };
    Tab tab = Tab::Elements;

    // 根据五行筛选: each group counts only when its master box is ticked.
    bool mustHaveOn = false;
    QStringList mustHave; // elements every kept name contains (surname included)
    bool mustNotOn = false;
    QStringList mustNot; // elements no kept name contains

    // 根据笔画数筛选.
    bool kangxi = false; // else simplified strokes
    bool totalOn = false;
    int totalLow = 10;
    int totalHigh = 25;
    bool positionOn = false;
    int position = 2; // 1 = the first character of the full name
    int positionLow = 10;
    int positionHigh = 25;

    // 根据拼音筛选: a reading one of the name's characters has (first reading, any letter case);
    // empty drops every name.
    QString pinyin;

    // 按辈份取名: the character put at generationPosition (1-based, counted from the surname).
    int generationPosition = 2;
    QString generationText;
};

// Whether the name passes the selected tab's test (the generation tab keeps every name).
bool PassesTextFilter(const QString &name, const TextFilterCriteria &criteria);

// The name with the generational character put at the position; a position beyond the name leaves
// it unchanged, an empty text removes the character.
QString WithGenerationalCharacter(const QString &name, int position, const QString &text);

// Applies the filter to names: the kept names, modified by the generation tab, each followed by one
// space (the text the format step takes). Progress i × 100 / n.
QString ApplyTextFilter(const QStringList &names, const TextFilterCriteria &criteria,
                        const ProgressFn &progress = {});

// The element of each of the surname's characters, in order ("木" for 林, "未" for a character the
// element table lacks).
QString SurnameElements(const QString &surname);

} // namespace jm
