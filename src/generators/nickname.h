#pragma once

#include "generate/batch_worker.h"
#include "generate/result_list.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace jm {

// A nickname is judged by one number: the Kangxi strokes of its characters and of the surname,
// read in the 81-number table.

// The reading of a nickname for a surname.
struct NicknameReading {
    int number = 0;      // the stroke sum
    QString summary;     // the cleaned summary of the number
    QString luck;        // 大吉 … 大凶; empty when the number has no record
    int grade = 0;       // 6 大吉, 5 吉, 4 半吉, 3 平, 2 凶, 1 大凶, 0 anything else
};

// The stroke sum: every character of the nickname and of the surname (each surname character
// counts, so a two-character surname weighs in fully).
int NicknameNumber(const QString &surname, const QString &nickname);

// The reading of a number: the summary without "女性不宜此数。", "此数为最大好运数。" and every "。",
// and the luck. A number outside 1 … 81 has no record; its summary says so and its grade is 0.
NicknameReading NicknameNumberReading(int number);

// The grade index of a luck word (6 大吉 … 1 大凶, 0 anything else).
int NicknameGrade(const QString &luck);

// The nickname test: nullopt when the nickname (spaces removed) is empty or has a character
// without a reading or without strokes (not a Chinese character the dictionary knows).
std::optional<NicknameReading> TestNickname(const QString &surname, const QString &nickname);

// The message of the test: text "summary （luck）" and title "『surname』- nickname".
QString NicknameTestText(const NicknameReading &reading);
QString NicknameTestTitle(const QString &surname, const QString &nickname);

// The columns of the nickname list: 编号, 小名, 读音, 五行, 康熙笔画, 评价 (双击复制), 吉凶, 数值.
QList<ListColumn> NicknameColumns();

// One row of the nickname list (编号 empty), or nullopt when a character has no reading or
// strokes.
std::optional<QStringList> NicknameRow(const QString &surname, const QString &nickname);

enum class NicknamePattern { Doubled, Small, Er }; // 【AA】型, 【小A】型, 【A儿】型

// The built-in list: one nickname a line (repeats included), then two empty lines.
QString BuiltInNicknameList();
// The exclusion text: a candidate that occurs anywhere in it is never proposed.
QString NicknameExclusionText();

// The given name the nickname window works from: the existing name with every occurrence of the
// surname and every space removed.
QString ExistingGivenName(const QString &existingName, const QString &surname);

// The candidates of a generation, in the order they are judged: the built-in list followed by the
// two nicknames made from the first and last character of the existing given name, each once,
// kept when they fit the pattern and do not occur in the exclusion text.
QStringList NicknameCandidates(const QString &list, const QString &givenName,
                               NicknamePattern pattern);

// The rows of a generation for the candidates, sorted best grade first (within a grade the later
// candidate first) and numbered 1 … n.
QList<QStringList> NicknameRows(const QString &surname, const QStringList &candidates);

// The message shown when a generation has ended.
QString NicknameDoneText(const QString &surname);

// Generates on a thread of its own: rows in batches (unsorted, in candidate order), progress in
// percent of the candidates.
class NicknameWorker : public BatchWorker {
    Q_OBJECT
public:
    NicknameWorker(const QString &surname, const QStringList &candidates,
                   QObject *parent = nullptr);

protected:
    void work() override;

private:
    QString surname_;
    QStringList candidates_;
};

} // namespace jm
