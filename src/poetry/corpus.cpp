#include "poetry/corpus.h"

#include "core/resources.h"
#include "core/text.h"

#include <QElapsedTimer>

#include <atomic>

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

} // namespace

QStringList PoemOtherLines(const Poem &poem)
{
    QStringList lines;
    for (const QStringList &other : poem.others) {
        QStringList differing;
        const bool alike = other.size() == poem.verses.size();
        for (qsizetype i = 0; i < other.size(); ++i) {
            if (!alike || wordsOf(other[i]) != wordsOf(poem.verses[i]))
                differing << other[i];
        }
        if (!differing.isEmpty())
            lines << QStringLiteral("又作：") + differing.join(QString());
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
