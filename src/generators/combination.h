#pragma once

#include "generate/batch_worker.h"
#include "generate/result_list.h"

#include <QString>
#include <QStringList>

namespace jm {

// Combination naming: every given name that the typed characters can make, scored, best first.

// At most this many distinct characters make a run (a three-character run is then 10,000 names).
inline constexpr int kCombinationMaxChars = 100;

// The text the input box starts with when nothing was confirmed before.
QString CombinationDefaultInput();

// The distinct Chinese characters of a pasted text, in order of first appearance. Full-width forms
// become half-width first; letters, digits, punctuation, symbols, emoji and anything else that is
// not a Chinese character are dropped.
QStringList ExtractCombinationCharacters(const QString &text);

// The input archive "组词模式存档.txt" in the work folder: the characters of the last confirmed
// input, concatenated; written in the export encoding (UTF-8 unless set to GBK), read in either.
QString CombinationArchivePath();
QString ReadCombinationArchive();
bool WriteCombinationArchive(const QStringList &characters);

// "为保证正常运行,请不要输入超过100个汉字.当前字数:" followed by count.
QString CombinationTooManyText(int count);

// How many names a run makes: N for a two-character full name (givenLength 1), N × N for three.
qint64 CombinationTotal(qsizetype characters, int givenLength);

// The names of a run in the order they are made: for one given character c(i) for every i; for two,
// c(i) c(j) for every ordered pair, the first character outermost. 编号 is the position (1 … n).
QList<NameCandidate> CombinationNames(const QString &surname, const QStringList &characters,
                                      int givenLength);

// Sorts the rows of a finished run by score, highest first (equal scores: the later name first), and
// numbers them 1 … n.
void SortCombinationRows(QList<QStringList> &rows);

// Runs on a thread of its own; rows go out in batches and progressed() reports how many names are
// done (a few times a second, and once at the end).
class CombinationWorker : public BatchWorker {
    Q_OBJECT
public:
    CombinationWorker(const QString &surname, const QStringList &characters, int givenLength,
                      QObject *parent = nullptr);

    qint64 total() const { return total_; }

signals:
    void progressed(qint64 done, qint64 total);

protected:
    void work() override;

private:
    QString surname_;
    QStringList characters_;
    int givenLength_;
    qint64 total_;
};

} // namespace jm
