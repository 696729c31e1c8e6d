#include "app/analysis.h"

#include "core/gbk.h"
#include "core/resources.h"

#include <QFileInfo>

namespace jm {

namespace {

QString fileNameSafe(QString text)
{
    for (QChar &c : text) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 ||
            c.unicode() == 0x7F)
            c = QLatin1Char('_');
    }
    return text;
}

} // namespace

QString analysisResultPath(const QString &tempDir, const QString &surname, const QString &given,
                           const QString &caption)
{
    return tempDir + fileNameSafe(surname + given + QLatin1Char('_') + caption) +
           QStringLiteral(".htm");
}

QByteArray fiveGridPageBytes()
{
    return toGbk(readResourceText(QStringLiteral(":/app/pf.htm")));
}

QString writeFiveGridPage(const QString &tempDir)
{
    const QString path = tempDir + QStringLiteral("pf.htm");
    return writeFileAtomically(path, fiveGridPageBytes()) ? path : QString();
}

AnalysisDisplay resolveAnalysisDisplay(const QString &resultPath, const QString &caption,
                                       const QString &tempDir)
{
    if (QFileInfo(resultPath).isFile())
        return {true, resultPath};
    if (caption == QString::fromUtf16(kScoreCaption)) {
        const QString page = writeFiveGridPage(tempDir);
        if (!page.isEmpty())
            return {true, page};
    }
    return {};
}

} // namespace jm
