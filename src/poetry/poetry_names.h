#pragma once

#include "generate/batch_worker.h"
#include "generate/result_list.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace jm {

// The characters that suit a name (1,617 entries, 1,376 distinct); a character of the poem found
// here is ticked in advance.
const QString &NameCharList();
bool IsNameChar(QStringView ch);

// The title of a poem page: the text between the first "<title>" and the following "</title>".
QString PoemPageTitle(const QString &page);
// The body of a poem page: the text between the first "<body>" and the following "</body>", up to
// the block of other readings (kPoemOtherReadingsMark) when the page has one.
QString PoemPageBody(const QString &page);
// The title of the poem in use: every ":" of the page title replaced by "《", and "》" after it
// ("李白: 静夜思" gives "李白《 静夜思》").
QString PoemTitleText(const QString &pageTitle);
// The verses of a page body, cleaned for the character grid: line ends kept only as CR LF pairs,
// full-width forms to half-width, "<br>" removed, punctuation turned into line breaks, spaces and
// brackets and the numbers 1 … 10 removed. Verse lines are separated by CR LF.
QString CleanPoemText(const QString &body);

inline constexpr int kGridColumns = 9;
inline constexpr int kGridRows = 20;
// The rows of the character grid: one row for every line longer than two characters (four GBK
// bytes), its first nine characters; twenty rows at most.
QList<QStringList> CharGridRows(const QString &poemText);

// The ticked characters in grid order, each once.
QStringList CollectCharacters(const QStringList &ticked);

// The score of the poetry list, as the name's report shows it: one decimal, no trailing zero
// (99.5 → "99.5", 87.04 → "87").
QString PoetryScoreText(const QString &scoreText);

// The columns of the poetry result list.
QList<ListColumn> PoetryResultColumns();
// One row of the poetry list for surname + c1 + c2: number (empty), name, elements, grids, three
// talents, score.
QStringList PoetryResultRow(const QString &surname, const QString &c1, const QString &c2);

// Every ordered pair of two different collected characters after the surname, a name already listed
// skipped: row() receives each new row (unnumbered, in generation order), progress(counter, total)
// is called for every pair (total = n × n), and keepGoing() false between pairs ends the run
// early (the result is then false).
bool RunPoetryNames(const QString &surname, const QStringList &chars,
                    const std::function<void(const QStringList &)> &row,
                    const std::function<void(int, int)> &progress = {},
                    const std::function<bool()> &keepGoing = {});
QList<QStringList> GeneratePoetryNames(const QString &surname, const QStringList &chars,
                                       const std::function<void(int, int)> &progress = {});
// The list after a run: sorted by score (column 5) as numbers, highest first, numbered 1, 2, 3 ….
void SortPoetryResults(ResultListModel *model);

// The export of the poetry list: a header line, then per row the name, elements, grids, three
// talents and score padded to 10, 10, 20, 10 and 10 GBK bytes; CR LF after every line.
QString PoetryExportText(const QList<QStringList> &rows);

// The generation on a worker thread: rows go out in batches, the counter through counted().
class PoetryNameWorker : public BatchWorker {
    Q_OBJECT
public:
    PoetryNameWorker(const QString &surname, const QStringList &chars, QObject *parent = nullptr);

signals:
    // The counter of the caption (a few times a second, and always the last pair).
    void counted(int counter, int total);

protected:
    void work() override;

private:
    QString surname_;
    QStringList chars_;
};

// The web search for a name: base + "/s?bs=" + a fixed phrase + "&f=8&wd=" + the name.
QString PoetrySearchUrl(const QString &searchBase, const QString &name);

} // namespace jm
