#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace jm {

// One poem of the corpus: its id, poet, title and verse lines (simplified characters). A poem that
// reads otherwise in another source (the larger collection against 唐诗三百首, the collection
// against the school text) keeps those readings in others, each a list of verse lines.
struct Poem {
    int id = 0;
    QString poet;
    QString title;
    QStringList verses;
    QList<QStringList> others;
};

// The lines the poem page shows under a poem for its other readings, one "又作：…" a reading: the
// verse lines that differ from the shown text when the two line up verse by verse, else the
// sentences that differ, else the clauses holding the differing words ("……" for those left out);
// the whole reading when it only lacks words. Compared without punctuation. Empty when the poem
// has no other reading.
QStringList PoemOtherLines(const Poem &poem);

// The classical poems the data service hands out: Tang poems, Song ci, the Book of Songs, the Songs
// of Chu, Yuan qu and a few smaller collections (see data/poetry/SOURCE.txt). The corpus is
// compiled into the program compressed and unpacked on first use, never at start-up.
class PoemCorpus {
public:
    // The program's corpus, loaded on the first call (from any thread; later calls wait for it).
    static const PoemCorpus &instance();
    // Whether instance() has loaded it already.
    static bool isLoaded();

    // A corpus from its packed form (4-byte length + zlib stream of "id\tpoet\ttitle\tv1|v2" lines,
    // each other reading of a poem in a further "\tv1|v2" field); lines that do not parse are
    // skipped.
    static PoemCorpus fromPacked(const QByteArray &packed);
    // A fresh copy of the program's corpus, unpacked now (what instance() does once).
    static PoemCorpus loadBuiltIn();
    static PoemCorpus fromText(const QString &text);

    qsizetype size() const { return static_cast<qsizetype>(poems_.size()); }
    std::optional<Poem> poem(int id) const;
    // "poet: title /id" of a poem (see PoemListLine); empty for an unknown id.
    QString listLine(int id) const;
    // The ids of a poet's poems in id order; empty for a poet the corpus does not know.
    QList<int> poemsOf(const QString &poet) const;
    // Milliseconds the built-in corpus took to unpack (0 for other corpora).
    qint64 loadMilliseconds() const { return loadMs_; }

private:
    // Every field is a slice of text_: no string of its own per poem, so that the load is one
    // pass over the unpacked text.
    struct Entry {
        int id;
        int poet; // index into poets_
        qsizetype titleStart;
        qsizetype titleLength;
        qsizetype versesStart; // lines joined by '|'
        qsizetype versesLength;
        qsizetype othersStart; // other readings: "\tv1|v2" fields, othersLength 0 when none
        qsizetype othersLength;
    };
    QString text_;
    std::vector<Entry> poems_;
    QStringList poets_;
    QHash<int, qsizetype> byId_;
    QHash<QString, QList<int>> byPoet_;
    qint64 loadMs_ = 0;
};

// The built-in poet list (4,852 names, the most read poets first) and the built-in poem list of the
// default poet 李白 ("李白: 静夜思 /105" a line).
const QStringList &PoetList();
const QStringList &DefaultPoemList();

// The poets of list whose name contains keyword, letter case ignored; all of them for an empty one.
QStringList FilterPoets(const QStringList &list, const QString &keyword);

// A line of a poem list: poet + ": " + title + " /" + id.
QString PoemListLine(const Poem &poem);
// The data service's poem list of a poet: its lines joined by CR LF; empty for an unknown poet.
QString PoemListReply(const PoemCorpus &corpus, const QString &poet);
// The data service's page of a poem: the title "poet: title" in <title>, the verses in <body>
// separated by "<br>", then the other readings (PoemOtherLines) in a block that opens with
// kPoemOtherReadingsMark, so that the character grid, which takes the body up to that mark, is made
// of the shown text alone. Nothing for an unknown id.
std::optional<QString> PoemPageHtml(const PoemCorpus &corpus, int id);
inline constexpr char16_t kPoemOtherReadingsMark[] = u"<div class=\"yizuo\">";

} // namespace jm
