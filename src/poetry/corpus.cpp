#include "poetry/corpus.h"

#include "core/resources.h"
#include "core/text.h"

#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>

extern "C" const char jm_poems_begin[];
extern "C" const char jm_poems_end[];

namespace jm {

namespace {

std::atomic<bool> g_loaded{false};

QStringList resourceLines(const QString &path)
{
    QStringList lines;
    for (const QString &line : readResourceText(path).split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (!t.isEmpty())
            lines << t;
    }
    return lines;
}

} // namespace

PoemCorpus PoemCorpus::fromText(const QString &text)
{
    PoemCorpus corpus;
    corpus.text_ = text;
    const QStringView all(corpus.text_);
    corpus.poems_.reserve(static_cast<size_t>(all.count(QLatin1Char('\n')) + 1));
    QHash<QStringView, int> poetIndex;
    qsizetype pos = 0;
    while (pos < all.size()) {
        qsizetype end = all.indexOf(QLatin1Char('\n'), pos);
        if (end < 0)
            end = all.size();
        const qsizetype start = pos;
        const QStringView line = all.mid(start, end - start);
        pos = end + 1;
        const qsizetype t1 = line.indexOf(QLatin1Char('\t'));
        const qsizetype t2 = t1 < 0 ? -1 : line.indexOf(QLatin1Char('\t'), t1 + 1);
        const qsizetype t3 = t2 < 0 ? -1 : line.indexOf(QLatin1Char('\t'), t2 + 1);
        if (t3 < 0)
            continue;
        // The verses end at the first other reading, if any.
        qsizetype t4 = line.indexOf(QLatin1Char('\t'), t3 + 1);
        if (t4 < 0)
            t4 = line.size();
        bool ok = false;
        const int id = line.left(t1).toInt(&ok);
        const QStringView poet = line.mid(t1 + 1, t2 - t1 - 1);
        if (!ok || id <= 0 || corpus.byId_.contains(id) || poet.isEmpty() || t3 == t2 + 1 ||
            t4 == t3 + 1)
            continue;
        auto it = poetIndex.constFind(poet);
        if (it == poetIndex.constEnd()) {
            it = poetIndex.insert(poet, static_cast<int>(corpus.poets_.size()));
            corpus.poets_ << poet.toString();
        }
        corpus.byId_.insert(id, static_cast<qsizetype>(corpus.poems_.size()));
        corpus.byPoet_[corpus.poets_[*it]].append(id);
        corpus.poems_.push_back(Entry{id, *it, start + t2 + 1, t3 - t2 - 1, start + t3 + 1,
                                      t4 - t3 - 1, start + t4, line.size() - t4});
    }
    for (QList<int> &ids : corpus.byPoet_)
        std::sort(ids.begin(), ids.end());
    return corpus;
}

PoemCorpus PoemCorpus::fromPacked(const QByteArray &packed)
{
    const QByteArray text = qUncompress(packed);
    return fromText(QString::fromUtf8(text));
}

PoemCorpus PoemCorpus::loadBuiltIn()
{
    QElapsedTimer timer;
    timer.start();
    const QByteArray packed = QByteArray::fromRawData(
        jm_poems_begin, static_cast<qsizetype>(jm_poems_end - jm_poems_begin));
    PoemCorpus c = fromPacked(packed);
    c.loadMs_ = std::max<qint64>(1, timer.elapsed());
    return c;
}

const PoemCorpus &PoemCorpus::instance()
{
    static const PoemCorpus corpus = [] {
        PoemCorpus c = loadBuiltIn();
        g_loaded = true;
        return c;
    }();
    return corpus;
}

bool PoemCorpus::isLoaded()
{
    return g_loaded.load();
}

std::optional<Poem> PoemCorpus::poem(int id) const
{
    const auto it = byId_.constFind(id);
    if (it == byId_.constEnd())
        return std::nullopt;
    const Entry &e = poems_[static_cast<size_t>(*it)];
    Poem p{e.id,
           poets_[e.poet],
           text_.mid(e.titleStart, e.titleLength),
           text_.mid(e.versesStart, e.versesLength).split(QLatin1Char('|'), Qt::SkipEmptyParts),
           {}};
    for (const QString &field :
         text_.mid(e.othersStart, e.othersLength).split(QLatin1Char('\t'), Qt::SkipEmptyParts)) {
        const QStringList verses = field.split(QLatin1Char('|'), Qt::SkipEmptyParts);
        if (!verses.isEmpty())
            p.others.append(verses);
    }
    return p;
}

QString PoemCorpus::listLine(int id) const
{
    const auto it = byId_.constFind(id);
    if (it == byId_.constEnd())
        return {};
    const Entry &e = poems_[static_cast<size_t>(*it)];
    return poets_[e.poet] + QStringLiteral(": ") + text_.mid(e.titleStart, e.titleLength) +
           QStringLiteral(" /") + QString::number(e.id);
}

QList<int> PoemCorpus::poemsOf(const QString &poet) const
{
    return byPoet_.value(poet);
}

const QStringList &PoetList()
{
    static const QStringList list = resourceLines(QStringLiteral(":/poetry/poets.txt"));
    return list;
}

const QStringList &DefaultPoemList()
{
    static const QStringList list = resourceLines(QStringLiteral(":/poetry/default_poems.txt"));
    return list;
}

QStringList FilterPoets(const QStringList &list, const QString &keyword)
{
    if (keyword.isEmpty())
        return list;
    QStringList out;
    for (const QString &poet : list) {
        if (poet.contains(keyword, Qt::CaseInsensitive))
            out << poet;
    }
    return out;
}

QString PoemListLine(const Poem &poem)
{
    return poem.poet + QStringLiteral(": ") + poem.title + QStringLiteral(" /") +
           QString::number(poem.id);
}

QString PoemListReply(const PoemCorpus &corpus, const QString &poet)
{
    QStringList lines;
    for (int id : corpus.poemsOf(poet))
        lines << corpus.listLine(id);
    return lines.join(QStringLiteral("\r\n"));
}

namespace {

// The characters of a verse without its punctuation and spaces.
QString wordsOf(const QString &verse)
{
    QString out;
    for (const QChar c : verse) {
        if (c.isLetterOrNumber())
            out += c;
    }
    return out;
}

// The text cut after every mark in ends, each piece keeping its mark.
QStringList cutAfter(const QStringList &verses, QStringView ends)
{
    QStringList pieces;
    QString piece;
    for (const QChar c : verses.join(QString())) {
        piece += c;
        if (ends.contains(c)) {
            pieces << piece;
            piece.clear();
        }
    }
    if (!wordsOf(piece).isEmpty())
        pieces << piece;
    return pieces;
}

// The pieces of other whose words differ from the piece at the same place of shown; nothing when
// the two are not cut into as many pieces.
std::optional<QStringList> differingPieces(const QStringList &shown, const QStringList &other)
{
    if (shown.size() != other.size())
        return std::nullopt;
    QStringList out;
    for (qsizetype i = 0; i < other.size(); ++i) {
        if (wordsOf(other[i]) != wordsOf(shown[i]))
            out << other[i];
    }
    return out;
}

// The clauses of other that hold a character the shown text does not have at that place (by the
// longest common subsequence of the two), "……" where clauses in between are left out.
QString differingClauses(const QStringList &shown, const QStringList &other)
{
    const QString a = wordsOf(shown.join(QString()));
    const QStringList clauses = cutAfter(other, u"，。！？；：、");
    QString b;
    QList<int> clauseOf; // for each character of b, its clause
    for (int k = 0; k < clauses.size(); ++k) {
        const QString w = wordsOf(clauses[k]);
        b += w;
        clauseOf.append(QList<int>(w.size(), k));
    }
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    std::vector<std::vector<uint16_t>> lcs(static_cast<size_t>(n + 1),
                                           std::vector<uint16_t>(static_cast<size_t>(m + 1), 0));
    for (qsizetype i = n - 1; i >= 0; --i) {
        for (qsizetype j = m - 1; j >= 0; --j) {
            lcs[i][j] =
                a[i] == b[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
        }
    }
    QList<bool> marked(clauses.size(), false);
    qsizetype i = 0;
    for (qsizetype j = 0; j < m;) {
        if (i < n && a[i] == b[j]) {
            ++i;
            ++j;
        } else if (i < n && lcs[i + 1][j] >= lcs[i][j + 1]) {
            ++i;
        } else {
            marked[clauseOf[j]] = true;
            ++j;
        }
    }
    QString out;
    int last = -2;
    for (int k = 0; k < clauses.size(); ++k) {
        if (!marked[k])
            continue;
        if (last >= 0 && k != last + 1)
            out += QStringLiteral("……");
        out += clauses[k];
        last = k;
    }
    return out;
}

} // namespace

QStringList PoemOtherLines(const Poem &poem)
{
    QStringList lines;
    for (const QStringList &other : poem.others) {
        if (wordsOf(other.join(QString())) == wordsOf(poem.verses.join(QString())))
            continue;
        // Verse by verse when the readings line up, else sentence by sentence, else the clauses
        // that differ; the whole reading when it only lacks words of the shown text.
        const QString ends = QStringLiteral("。！？；");
        std::optional<QStringList> pieces = differingPieces(poem.verses, other);
        if (!pieces)
            pieces = differingPieces(cutAfter(poem.verses, ends), cutAfter(other, ends));
        QString text = pieces ? pieces->join(QString()) : differingClauses(poem.verses, other);
        if (text.isEmpty())
            text = other.join(QString());
        lines << QStringLiteral("又作：") + text;
    }
    return lines;
}

std::optional<QString> PoemPageHtml(const PoemCorpus &corpus, int id)
{
    const std::optional<Poem> p = corpus.poem(id);
    if (!p)
        return std::nullopt;
    QString body;
    for (const QString &verse : p->verses)
        body += htmlEscape(verse) + QStringLiteral("<br>\r\n");
    const QStringList others = PoemOtherLines(*p);
    if (!others.isEmpty()) {
        body += QString::fromUtf16(kPoemOtherReadingsMark) + QStringLiteral("<br>\r\n");
        for (const QString &line : others)
            body +=
                QStringLiteral("<small>") + htmlEscape(line) + QStringLiteral("</small><br>\r\n");
        body += QStringLiteral("</div>\r\n");
    }
    return QStringLiteral(
               "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; "
               "charset=gb2312\">\r\n<title>") +
           htmlEscape(p->poet + QStringLiteral(": ") + p->title) +
           QStringLiteral("</title>\r\n</head>\r\n<body>") + body +
           QStringLiteral("</body>\r\n</html>\r\n");
}

} // namespace jm
