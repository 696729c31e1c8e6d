#pragma once

#include "core/paths.h"

#include <QString>
#include <QStringList>

namespace jm {

// What a run kept in the temporary folder while the data folder could not be written, in a few
// words for the question that offers to bring it back ("3 个文件和设置").
QString DescribeFallbackData(const FallbackLeftovers &leftovers);

// Brings it back into the data folder: favourites and high-score results row by row (a name the
// data folder already holds is not added twice, and finished first characters are joined), name
// logs line by line, other files only where the data folder has none of that name, and the settings
// written meanwhile over those of the data folder. What was brought back leaves the temporary
// folder; what could not be is left there and named in the report. Returns the report, in plain
// words; ok tells whether everything came back.
QString BringBackFallbackData(const FallbackLeftovers &leftovers, bool *ok = nullptr);

} // namespace jm
