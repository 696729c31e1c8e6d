#pragma once

#include <QString>

namespace jm {

// The character queries of pages 五 and 康: every Chinese character of the input followed by its
// Kangxi strokes (strokes) or its element in brackets, every space kept; anything else (Latin
// letters, digits, punctuation and symbols, characters outside the double-byte area) passed over.
QString CharQueryText(const QString &input, bool strokes);

// What the queries refuse: empty input, or 200 GBK bytes or more. Empty when the input is fine.
QString CharQueryProblem(const QString &input);

} // namespace jm
