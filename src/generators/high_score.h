#pragma once

#include "core/baby_info.h"
#include "engine/numerology.h"
#include "generate/batch_worker.h"
#include "generate/result_list.h"
#include "generate/store_file.h"

#include <QString>
#include <QStringList>

#include <array>
#include <bitset>
#include <memory>
#include <optional>
#include <vector>

namespace jm {

// The 26 three-talents triples a high-score name may have, in the order of the triple table.
inline const QString kAuspiciousSanCai = QStringLiteral(
    "土火木,土火土,土土火,土土土,土土金,土金土,土金金,金土土,金土金,金金土,金水金,水木木,水木土,"
    "木木木,"
    "木木火,木木土,木火木,木火土,木水木,火木木,火木火,火木土,火火木,火土火,火土土,水金土,");

// What a run lets through: the numbers allowed for 人格, 地格 and 总格 (one set for all three),
// the allowed triples, and the lowest score.
struct HighScoreCriteria {
    std::bitset<82> numbers;  // bit n: grid number n allowed (1 … 81)
    std::bitset<125> triples; // by SanCai::index()
    double threshold = 90;
    bool allNames = false;

    // High-score mode: the lucky numbers of the naming configuration, the 26 triples, 90 points.
    static HighScoreCriteria highScore();
    // All-names mode: every number 1 … 81, every triple, any score.
    static HighScoreCriteria allNamesMode();
};

// The generational character in force: position 0 (none), 2 or 3 and the character. A position
// whose character is empty counts as none.
struct Generational {
    int position = 0;
    QString character;

    bool active() const { return (position == 2 || position == 3) && !character.isEmpty(); }
    // From the settings "辈份字位置", "辈份限定字2" and "辈份限定字3".
    static Generational fromSettings();
};

// The character pool of a sex (0 男, 1 女) from the naming configuration.
QStringList HighScorePool(int sex);

// Kangxi strokes by UTF-16 unit for the characters of a run, built once per run.
class StrokeArray {
public:
    StrokeArray();
    void add(QStringView ch);
    int operator()(QChar ch) const { return strokes_[ch.unicode()]; }

private:
    std::unique_ptr<std::uint8_t[]> strokes_;
};

// One candidate: the full name's row when it passes the criteria, else nothing. Characters are
// single UTF-16 units (the pool's and a checked surname's are).
std::optional<NameCandidate> EvaluateCandidate(const QString &surname, const QString &given,
                                               const StrokeArray &strokes,
                                               const HighScoreCriteria &criteria);

// The pairs of a pool after a surname, evaluated as fast as the search needs: strokes as plain
// numbers per pool index, the grids and the list tests on integers, and the full row (with the
// dictionary's strokes and elements) only for a pair that passes them.
class PairSearch {
public:
    PairSearch(const QString &surname, const QStringList &pool, const StrokeArray &strokes,
               const HighScoreCriteria &criteria);
    std::optional<NameCandidate> evaluate(qsizetype first, qsizetype second) const;
    qsizetype size() const { return pool_.size(); }

private:
    QString surname_;
    QStringList pool_;
    std::vector<int> poolStrokes_;
    std::vector<int> poolSimplified_;
    QString poolElements_;
    int surnameStrokes_[2] = {0, 0};
    int surnameSimplified_ = 0;
    int surnameKangxi_ = 0;
    QString surnameElements_;
    int surnameLength_ = 1;
    const StrokeArray &strokes_;
    HighScoreCriteria criteria_;
};

// The store file's name: surname, month, sex index, year, length index, day, ".dat" (the hour is
// not part of it). Empty when the surname could not stand in a file name.
QString HighScoreStoreFileName(const BabyInfo &info);

// The per-baby store of a high-score run: its rows (GfNameCom) and the first characters whose pairs
// are all done (WordHs). An SQLite file, owner-only, opened on the thread that uses it.
class HighScoreStore {
public:
    using OpenResult = StoreOpenResult;

    HighScoreStore();
    HighScoreStore(const HighScoreStore &) = delete;
    HighScoreStore &operator=(const HighScoreStore &) = delete;

    // Waits for another run of the same store through wait (see StoreFile::LockWait).
    OpenResult open(const QString &path, const StoreFile::LockWait &wait = {})
    {
        return file_.open(path, wait);
    }
    bool isOpen() const { return file_.isOpen(); }
    void close() { file_.close(); }
    // Where a damaged file was put aside by open().
    QString keptAside() const { return file_.keptAside(); }
    // Why the last open or write failed, in plain words.
    QString lastError() const { return file_.lastError(); }

    QList<NameCandidate> rows() const;
    QString history() const;
    // The rows of one first character and that character's mark, in one transaction.
    bool commitCharacter(const QString &character, const QList<NameCandidate> &rows);

private:
    StoreFile file_;
};

// The message for a store that could not be used (empty for Opened); why is the store's
// lastError().
QString HighScoreStoreMessage(HighScoreStore::OpenResult result, const QString &keptAside,
                              const QString &why = {});
// The message for a run whose results could not all be saved; kept rows are in the store.
QString HighScoreSaveFailedMessage(const QString &why, int kept);

// The search, on a worker thread. Rows go out in batches through rowsReady (stored rows first, as
// rows numbered from 1); status texts through statusChanged.
class HighScoreWorker : public BatchWorker {
    Q_OBJECT
public:
    struct Setup {
        QString surname;
        int sex = 0;    // 0 男, 1 女
        int length = 1; // 0 二字, 1 三字
        Generational generational;
        QString storePath; // empty: no store
    };

    explicit HighScoreWorker(const Setup &setup, QObject *parent = nullptr);

    // Set once the run ends: how many candidates were evaluated (skipped first characters count
    // as done) of how many.
    qint64 done() const { return done_; }
    qint64 total() const { return total_; }
    bool allNames() const { return criteria_.allNames; }
    HighScoreStore::OpenResult storeResult() const { return storeResult_; }
    QString keptAside() const { return keptAside_; }
    // The run wanted its results kept and could not keep them all (the store could not be opened
    // or a write failed); storeMessage() says why.
    bool saveFailed() const
    {
        return saveFailed_ || (!criteria_.allNames && !setup_.storePath.isEmpty() &&
                               storeResult_ != HighScoreStore::OpenResult::Opened &&
                               storeResult_ != HighScoreStore::OpenResult::Replaced);
    }
    QString storeMessage() const { return storeMessage_; }

    // The mode a setup runs in.
    static bool isAllNamesMode(const Setup &setup);

signals:
    // panel 1 … 3 of the status bar.
    void statusChanged(int panel, const QString &text);
    // The stored rows are all out (before any new candidate is tried).
    void historyLoaded(int rows);
    // The store could not be used as it was (the message to show); the run goes on.
    void storeProblem(const QString &message);

protected:
    void work() override;

private:
    void evaluate(const QString &given);
    void listRow(NameCandidate row);
    void reportProgress(bool force = false);

    Setup setup_;
    HighScoreCriteria criteria_;
    StrokeArray strokes_;
    qint64 done_ = 0;
    qint64 total_ = 0;
    int count_ = 0;
    QList<NameCandidate> pendingStore_;
    HighScoreStore::OpenResult storeResult_ = HighScoreStore::OpenResult::Failed;
    QString keptAside_;
    QString storeMessage_;
    bool saveFailed_ = false;
    qint64 stored_ = 0; // rows found in the store
    qint64 saved_ = 0;  // rows added to it by this run
    QElapsedTimer sinceStatus_;
};

// Loads the stored rows of a store file (for the list filter's restore), numbered from 1.
QList<QStringList> LoadHighScoreRows(const QString &storePath);

} // namespace jm
