#pragma once

// The online readings of pages 评, 生, 机 and 称: the form bodies the program posts, and the cuts
// that turn a service's reply into what the page shows. The window and the command line share
// them, so both show the same thing for the same reply.

#include <QByteArray>
#include <QList>
#include <QString>

namespace jm {

// A personal analysis: its caption (the caption of "按钮1"), the path on the analysis service and
// which cut its reply takes (true = the one for the first three, opening at "您用").
struct AnalysisService {
    QString caption;
    QString path;
    bool scrapeA = false;
};
const QList<AnalysisService> &analysisServices();
// The service with that caption, or nullptr.
const AnalysisService *findAnalysisService(const QString &caption);

// txtMFirstName=…&txtMLastName=…&sex1=…&year1=…&month1=…&day1=… (texts as typed, not encoded).
QString analysisBody(const QString &surname, const QString &given, const QString &sex,
                     const QString &year, const QString &month, const QString &day);

// The line appended to every analysis we show.
QString analysisCreditLine();

// The cut of a reply (already passed through Utf8ToGbk) for the first three analyses, and for
// the other four; both end with the credit line.
QString scrapeAnalysisA(const QString &reply);
QString scrapeAnalysisB(const QString &reply);
// The page written to the result file: "<title>分析结果</title>" + the first cut, or the second.
QString analysisResultHtml(const AnalysisService &service, const QString &reply);

// The text a browser shows of a result page: no styles, titles or comments, one line per paragraph,
// heading, line break or table row, the cells of a row joined by a space.
QString resultPageText(const QString &html);

// Bone weight: the fixed body with the birth year, month, day and hour put in.
QString boneWeightBody(const QString &year, const QString &month, const QString &day,
                       const QString &hour);
// What "编辑框6" shows for a reply: 骨重, 称骨歌 and 命书解释, each on its own line.
QString boneWeightText(const QString &reply);

// Mobile number: "mobile=" + the number.
QString mobileBody(const QString &number);
// The message text for a reply; empty when the reply is not a whole page (no "</html>").
QString mobileText(const QString &reply);
// The caption of its message box.
QString mobileCaption(const QString &number);

// Boy or girl: the fixed body with the mother's names, age and month put in.
QString boyGirlBody(const QString &surname, const QString &given, const QString &age,
                    const QString &month);
// The message for a reply: the girl's text when the reply says "小公主", else the boy's.
QString boyGirlText(const QString &reply);
bool boyGirlSaysGirl(const QString &reply);

} // namespace jm
