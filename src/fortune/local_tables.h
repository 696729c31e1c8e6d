#pragma once

#include <QString>

namespace jm {

// The two readings that need no network: the blood-type pairing and the festival list. Both are
// built-in texts (data/fortune/, compiled in) with CR LF line ends, the way the program shows them.

// The pairing table: sixteen entries, one per ordered pair (man, woman) over O, A, B, AB. Each entry
// is the key line, the "「血型配对」结果：" title line, the description and a line holding "#".
const QString &BloodTypeTable();

// The key line of a pair: "「男生」血型为「A」,「女生」血型为「AB」".
QString bloodTypeKey(const QString &man, const QString &woman);

// What the pairing box shows: key + CR LF + the entry after the key up to its "#" (the entry's own
// CR LF follows, so the box shows the key, an empty line, the title line and the description). A
// pair the table does not hold gives the key followed by nothing of the table.
QString bloodTypePairing(const QString &man, const QString &woman);

// The festival list: one text of festival lines and single-space month separators, CR LF between.
const QString &FestivalList();

// The festival list as the page shows it: every CR LF replaced by "<br>".
QString festivalPageHtml();

} // namespace jm
