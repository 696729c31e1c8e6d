#pragma once

#include <QString>

namespace jm {

inline constexpr char16_t kScoreCaption[] = u"名字评分";

// Where a personal analysis of page "评" is kept: tempDir + surname + given name + "_" + caption +
// ".htm". Characters that cannot stand in a file name ("/", "\", control characters) become "_".
QString analysisResultPath(const QString &tempDir, const QString &surname, const QString &given,
                           const QString &caption);

// The explanation page of the five-grid method, as the GBK bytes written to "pf.htm".
QByteArray fiveGridPageBytes();

// Writes tempDir + "pf.htm"; returns its path, or an empty text when it could not be written.
QString writeFiveGridPage(const QString &tempDir);

// What the analysis page shows for a selected service: an earlier result when one is stored,
// otherwise the five-grid explanation for "名字评分" (written now), otherwise nothing until the
// service is asked.
struct AnalysisDisplay {
    bool visible = false;
    QString file; // the page to show when visible
};
AnalysisDisplay resolveAnalysisDisplay(const QString &resultPath, const QString &caption,
                                       const QString &tempDir);

} // namespace jm
