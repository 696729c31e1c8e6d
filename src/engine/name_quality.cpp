#include "engine/name_quality.h"

#include "core/resources.h"
#include "engine/dictionary.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace jm {

namespace {

constexpr int kStrokeLimit = 40;   // a given name above this many Kangxi strokes is hard to write
constexpr int kCommonCharUses = 5; // a character used by this many pool names is a common one
constexpr int kNameCharUses = 3;   // ... and by this many, one that names use often enough to know

// One character as the checks see it. Readings are codes syl * 8 + tone (tone 1-5), syl > 0.
struct CharRec {
    uint16_t reading = 0;     // the usual reading; 0 when the character has none
    uint16_t nameReading = 0; // the reading in a given name, from the reviewed table; 0: none
    uint16_t polyphone = 0;   // 1 + index into Tables::polyphones, 0 for none
    uint16_t nameUses = 0;    // names of the pools that use it
    uint16_t readingNote = 0; // 1 + index into Tables::readingNotes, 0 for none
    uint8_t level = 0;        // 1-3 in the list of standard characters, 0 outside
    uint8_t confusable = 0;   // 1 + index of its group of look-alikes, 0 for none
    uint8_t kangxi = 0;
    uint8_t frequency = 0;  // frequency class 1-5 of the frequency list, 0 when not listed
    bool published = false; // named by a published list of name characters or names
    bool doubtful = false;  // names read it more than one way: tell the parents which
};

struct Polyphone {
    QList<uint16_t> readings; // the usual one first
};

// A given name of two characters whose reading the reviewed table fixes as a whole (重阳).
struct WordReading {
    uint16_t codes[2] = {};
    bool doubtful = false;
    QString reason;
};

struct LexiconEntry {
    QString word;
    QString category;
    bool strong = false;         // heard even when the tones differ
    bool villain = false;        // a person's name: only the full name counts
    std::vector<uint16_t> codes; // its reading
};

// The published lists a given name or a full name stands in.
struct Evidence {
    QStringList labels;
    bool newborn = false; // a list of newborn names, not of the whole population
};

struct Tables {
    std::vector<CharRec> chars = std::vector<CharRec>(0x10000);
    QStringList syllables{QString()}; // toneless syllable by id; id 0 unused
    QHash<QString, int> syllableId;
    std::vector<QString> marked;  // marked reading by code
    std::vector<uint16_t> nearOf; // syllable id -> the id of its merged form (see nearForm)
    std::vector<Polyphone> polyphones;
    QStringList readingNotes;
    QHash<QString, WordReading> wordReadings;
    QStringList confusables;
    std::vector<LexiconEntry> lexicon;
    // key -> index into lexicon: the word as written, its toned, toneless and merged readings.
    QHash<uint64_t, int> written, toned, toneless, merged;
    QHash<QString, int> poolNames;
    QHash<QString, Evidence> givenEvidence, fullEvidence;
    QSet<QString> words;
    QSet<QString> compoundSurnames;
    int indexed = 0;

    int syllable(const QString &syl)
    {
        int id = syllableId.value(syl, 0);
        if (!id) {
            id = int(syllables.size());
            syllables.append(syl);
            syllableId.insert(syl, id);
        }
        return id;
    }

    uint16_t code(const QString &numbered)
    {
        if (numbered.size() < 2 || !numbered.back().isDigit())
            return 0;
        const int tone = numbered.back().digitValue();
        if (tone < 1 || tone > 5)
            return 0;
        const uint16_t c = uint16_t(syllable(numbered.chopped(1)) * 8 + tone);
        if (marked.size() <= c)
            marked.resize(c + 64);
        if (marked[c].isEmpty())
            marked[c] = ToneMarked(numbered);
        return c;
    }
};

QStringList dataLines(const char *file)
{
    QStringList out;
    const QString text = readResourceText(QStringLiteral(":/names/") + QLatin1String(file));
    for (const QString &line : text.split(u'\n')) {
        const QString l = line.trimmed();
        if (!l.isEmpty() && !l.startsWith(u'#'))
            out.append(l);
    }
    return out;
}

// "zēng" -> "zeng1", "a" -> "a5".
QString numberedOf(const QString &marked)
{
    static const QString withMarks = QStringLiteral("āáǎàōóǒòēéěèīíǐìūúǔùǖǘǚǜü");
    static const QString bases = QStringLiteral("aaaaooooeeeeiiiiuuuuvvvvv");
    QString out;
    int tone = 5;
    for (QChar c : marked) {
        const qsizetype i = withMarks.indexOf(c);
        if (i < 0) {
            out.append(c);
            continue;
        }
        out.append(bases[i]);
        if (i < 24)
            tone = int(i % 4) + 1;
    }
    return out + QString::number(tone);
}

// The sounds that a large dialect group does not tell apart, merged: n -> l, zh -> z, ch -> c,
// sh -> s, f -> h, -eng -> -en, -ing -> -in.
QString nearForm(const QString &syl)
{
    QString initial, final = syl;
    for (const char *i : {"zh", "ch", "sh", "n", "f"}) {
        const QLatin1String p(i);
        if (syl.startsWith(p) && syl != QLatin1String("ng")) {
            initial = p;
            final = syl.mid(p.size());
            break;
        }
    }
    static const QHash<QString, QString> merge{
        {"n", "l"}, {"zh", "z"}, {"ch", "c"}, {"sh", "s"}, {"f", "h"}};
    if (final.endsWith(QLatin1String("eng")) || final.endsWith(QLatin1String("ing")))
        final.chop(1);
    return (initial.isEmpty() ? QString() : merge.value(initial)) + final;
}

// What sets two syllables apart when their merged forms agree: "n、l 不分", "平翘舌不分" …
QStringList mergeKinds(const QString &a, const QString &b)
{
    QStringList out;
    auto initialOf = [](const QString &s) {
        for (const char *i : {"zh", "ch", "sh", "n", "l", "z", "c", "s", "f", "h"})
            if (s.startsWith(QLatin1String(i)))
                return QString::fromLatin1(i);
        return QString();
    };
    const QString ia = initialOf(a), ib = initialOf(b);
    if (ia != ib) {
        const QString pair = ia < ib ? ia + u'/' + ib : ib + u'/' + ia;
        if (pair == QLatin1String("l/n"))
            out.append(QStringLiteral("n、l 不分"));
        else if (pair == QLatin1String("f/h"))
            out.append(QStringLiteral("f、h 不分"));
        else
            out.append(QStringLiteral("平舌翘舌不分"));
    }
    if (a.endsWith(u'g') != b.endsWith(u'g'))
        out.append(QStringLiteral("前后鼻音不分"));
    return out;
}

uint64_t keyOf(const uint16_t *codes, int n, bool toned)
{
    uint64_t key = 0;
    for (int i = 0; i < n; ++i)
        key = (key << 16) | (toned ? codes[i] : uint16_t(codes[i] & ~7u));
    return key;
}

uint64_t mergedKeyOf(const Tables &t, const uint16_t *codes, int n)
{
    uint64_t key = 0;
    for (int i = 0; i < n; ++i) {
        const uint16_t syl = uint16_t(codes[i] >> 3);
        const uint16_t m = syl < t.nearOf.size() ? t.nearOf[syl] : syl;
        key = (key << 16) | uint16_t(m * 8 + (codes[i] & 7));
    }
    return key;
}

uint64_t writtenKeyOf(QStringView text)
{
    uint64_t key = 0;
    for (QChar c : text)
        key = (key << 16) | c.unicode();
    return key;
}

void loadLexicon(Tables &t)
{
    struct Pending {
        int entry;
        std::vector<uint16_t> codes;
    };
    std::vector<Pending> pending;
    QString category;
    for (const QString &line : dataLines("homophones.txt")) {
        if (line.startsWith(u'【') && line.endsWith(u'】')) {
            category = line.mid(1, line.size() - 2);
            continue;
        }
        QString body = line;
        const bool strong = body.endsWith(QLatin1String(" *"));
        if (strong)
            body.chop(2);
        const QString word = body.section(u'=', 0, 0).trimmed();
        const QStringList given = body.section(u'=', 1).split(u' ', Qt::SkipEmptyParts);
        if (word.size() < 2 || word.size() > 4)
            continue;
        std::vector<uint16_t> codes;
        for (qsizetype i = 0; i < word.size(); ++i)
            codes.push_back(i < given.size() ? t.code(given[i])
                                             : t.chars[word[i].unicode()].reading);
        if (std::find(codes.begin(), codes.end(), 0) != codes.end())
            continue;
        const int index = int(t.lexicon.size());
        t.lexicon.push_back(
            {word, category, strong, category == QStringLiteral("恶名昭彰的人"), codes});
        t.written.insert(writtenKeyOf(word), index);
        pending.push_back({index, codes});
    }
    // The merged form of every syllable, once all are known.
    t.nearOf.assign(size_t(t.syllables.size()), 0);
    for (qsizetype id = 1; id < t.syllables.size(); ++id) {
        const int m = t.syllable(nearForm(t.syllables[id]));
        if (size_t(m) >= t.nearOf.size())
            t.nearOf.resize(size_t(m) + 1, 0);
        t.nearOf[size_t(id)] = uint16_t(m);
    }
    for (size_t id = 1; id < t.nearOf.size(); ++id)
        if (!t.nearOf[id])
            t.nearOf[id] = uint16_t(id);
    // A stronger word wins a key that two words share.
    auto put = [&t](QHash<uint64_t, int> &table, uint64_t key, int index) {
        auto it = table.find(key);
        if (it == table.end())
            table.insert(key, index);
        else if (t.lexicon[size_t(index)].strong && !t.lexicon[size_t(*it)].strong)
            *it = index;
    };
    for (const Pending &p : pending) {
        const int n = int(p.codes.size());
        put(t.toneless, keyOf(p.codes.data(), n, false), p.entry);
        // A neutral syllable matches a name's character in any tone (肚子疼, 杜子腾).
        std::vector<uint16_t> c = p.codes;
        std::vector<int> neutral;
        for (int i = 0; i < n; ++i)
            if ((c[size_t(i)] & 7) == 5)
                neutral.push_back(i);
        int variants = 1;
        for (size_t k = 0; k < neutral.size(); ++k)
            variants *= 5;
        for (int v = 0; v < variants; ++v) {
            int rest = v;
            for (int i : neutral) {
                c[size_t(i)] = uint16_t((c[size_t(i)] & ~7u) | uint16_t(rest % 5 + 1));
                rest /= 5;
            }
            put(t.toned, keyOf(c.data(), n, true), p.entry);
            put(t.merged, mergedKeyOf(t, c.data(), n), p.entry);
        }
    }
}

void loadNameReadings(Tables &t)
{
    for (const QString &line : dataLines("name_readings.txt")) {
        const QStringList parts = line.split(u' ', Qt::SkipEmptyParts);
        if (parts.isEmpty())
            continue;
        const QString word = parts[0];
        const qsizetype n = word.size();
        if (n < 1 || n > 2 || parts.size() < n + 2)
            continue;
        const bool doubtful = parts[n + 1] == QStringLiteral("疑");
        const QString reason = parts.mid(n + 2).join(u' ');
        if (n == 1) {
            CharRec &r = t.chars[word[0].unicode()];
            r.nameReading = t.code(parts[1]);
            r.doubtful = doubtful;
            t.readingNotes.append(reason);
            r.readingNote = uint16_t(t.readingNotes.size());
        } else {
            WordReading w;
            w.codes[0] = t.code(parts[1]);
            w.codes[1] = t.code(parts[2]);
            w.doubtful = doubtful;
            w.reason = reason;
            if (w.codes[0] && w.codes[1])
                t.wordReadings.insert(word, w);
        }
    }
}

void loadPublished(Tables &t)
{
    for (const QString &line : dataLines("popular_names.txt")) {
        const QStringList parts = line.split(u'|');
        if (parts.size() != 3)
            continue;
        const QString &kind = parts[0];
        const QStringList items = parts[2].split(u' ', Qt::SkipEmptyParts);
        for (const QString &item : items) {
            if (kind == QStringLiteral("用字")) {
                for (QChar c : item)
                    t.chars[c.unicode()].published = true;
                continue;
            }
            QHash<QString, Evidence> &table =
                kind == QStringLiteral("全名") ? t.fullEvidence : t.givenEvidence;
            Evidence &e = table[item];
            e.labels.append(parts[1]);
            e.newborn = e.newborn || kind == QStringLiteral("新生儿名");
            const QString given = kind == QStringLiteral("全名") ? item.mid(1) : item;
            for (QChar c : given)
                t.chars[c.unicode()].published = true;
        }
    }
}

Tables load()
{
    Tables t;
    // Readings and strokes of every character the dictionary knows, read once.
    auto indexChar = [&t](char16_t u) {
        const QChar c(u);
        const QString reading = FirstReading(QStringView(&c, 1));
        if (reading.isEmpty())
            return;
        CharRec &r = t.chars[u];
        r.reading = t.code(reading);
        r.kangxi = uint8_t(qBound(0, KangxiStrokes(QStringView(&c, 1)), 255));
        ++t.indexed;
    };
    for (char32_t u = 0x3400; u <= 0x9FFF; ++u)
        indexChar(char16_t(u));
    for (char32_t u = 0xF900; u <= 0xFAFF; ++u)
        indexChar(char16_t(u));

    for (const QString &line : dataLines("char_levels.txt")) {
        const int level = line.left(1).toInt();
        for (QChar c : line.mid(2))
            t.chars[c.unicode()].level = uint8_t(level);
    }
    for (const QString &line : dataLines("char_frequency.txt")) {
        const int cls = line.left(1).toInt();
        for (QChar c : line.mid(2))
            t.chars[c.unicode()].frequency = uint8_t(cls);
    }
    for (const QString &line : dataLines("polyphones.txt")) {
        const QStringList parts = line.split(u' ', Qt::SkipEmptyParts);
        if (parts.size() < 3 || parts[0].size() != 1)
            continue;
        Polyphone p;
        for (qsizetype i = 1; i < parts.size(); ++i)
            p.readings.append(t.code(parts[i]));
        t.polyphones.push_back(p);
        t.chars[parts[0][0].unicode()].polyphone = uint16_t(t.polyphones.size());
    }
    loadNameReadings(t);
    t.confusables = dataLines("confusables.txt");
    for (qsizetype g = 0; g < t.confusables.size(); ++g)
        for (QChar c : t.confusables[g])
            t.chars[c.unicode()].confusable = uint8_t(g + 1);
    for (const QString &line :
         readResourceText(QStringLiteral(":/engine/surname_readings.txt")).split(u'\n')) {
        const QStringList parts = line.split(u' ', Qt::SkipEmptyParts);
        if (parts.isEmpty())
            continue;
        if (parts[0].size() == 2)
            t.compoundSurnames.insert(parts[0]);
        for (qsizetype i = 1; i < parts.size(); ++i)
            t.code(parts[i]); // so that a surname's own reading (那 nā) has its marked form
    }
    loadLexicon(t);

    for (const QString &line : dataLines("name_frequency.txt")) {
        const QStringList parts = line.split(u' ');
        if (parts.size() != 3)
            continue;
        if (parts[0] == QStringLiteral("名"))
            t.poolNames.insert(parts[1], parts[2].toInt());
        else if (parts[1].size() == 1)
            t.chars[parts[1][0].unicode()].nameUses = uint16_t(qMin(parts[2].toInt(), 65535));
    }
    loadPublished(t);
    for (const QString &line : dataLines("common_words.txt"))
        for (const QString &w : line.split(u' ', Qt::SkipEmptyParts))
            t.words.insert(w);
    return t;
}

const Tables &tables()
{
    static const Tables t = load();
    return t;
}

QString quoted(const QString &text)
{
    return u'「' + text + u'」';
}

// The likely readings of a surname, cached for the thread's last surname.
const std::vector<uint16_t> &surnameCodes(const Tables &t, const QString &surname)
{
    struct Cache {
        QString surname;
        std::vector<uint16_t> codes;
        bool valid = false;
    };
    thread_local Cache cache;
    if (cache.valid && cache.surname == surname)
        return cache.codes;
    cache.codes.clear();
    const QStringList readings = SurnameReadings(surname);
    for (qsizetype i = 0; i < surname.size(); ++i) {
        uint16_t c = 0;
        if (i < readings.size() && !readings[i].isEmpty()) {
            const QString n = numberedOf(readings[i]);
            const uint16_t syl = uint16_t(t.syllableId.value(n.chopped(1), 0));
            if (syl)
                c = uint16_t(syl * 8 + n.back().digitValue());
        }
        if (!c)
            c = t.chars[surname[i].unicode()].reading;
        cache.codes.push_back(c);
    }
    cache.surname = surname;
    cache.valid = true;
    return cache.codes;
}

QString markedReading(const Tables &t, const uint16_t *codes, int n)
{
    QString out;
    for (int i = 0; i < n; ++i) {
        if (i)
            out += u' ';
        if (codes[i] && codes[i] < t.marked.size() && !t.marked[codes[i]].isEmpty())
            out += t.marked[codes[i]];
        else if (codes[i] && (codes[i] >> 3) < t.syllables.size())
            out += ToneMarked(t.syllables[codes[i] >> 3] + QString::number(codes[i] & 7));
        else
            out += QStringLiteral("？");
    }
    return out;
}

const char16_t *toneWord(int tone)
{
    switch (tone) {
    case 1:
        return u"第一声";
    case 2:
        return u"第二声";
    case 3:
        return u"第三声";
    case 4:
        return u"第四声";
    default:
        return u"轻声";
    }
}

// Whether names use a character often enough that most people know it.
bool knownInNames(const CharRec &r)
{
    return r.published || r.nameUses >= kNameCharUses;
}

} // namespace

QString FindingLevelName(FindingLevel level)
{
    switch (level) {
    case FindingLevel::Hint:
        return QStringLiteral("提示");
    case FindingLevel::Caution:
        return QStringLiteral("注意");
    case FindingLevel::Warning:
        return QStringLiteral("警告");
    }
    return {};
}

QString FindingKindName(FindingKind kind)
{
    switch (kind) {
    case FindingKind::RareChar:
        return QStringLiteral("生僻字");
    case FindingKind::Polyphone:
        return QStringLiteral("多音字");
    case FindingKind::Tone:
        return QStringLiteral("声调");
    case FindingKind::Homophone:
        return QStringLiteral("谐音");
    case FindingKind::CommonWord:
        return QStringLiteral("成词");
    case FindingKind::Strokes:
        return QStringLiteral("笔画");
    case FindingKind::Confusable:
        return QStringLiteral("易混字形");
    }
    return {};
}

QString CommonnessName(NameCommonness c)
{
    switch (c) {
    case NameCommonness::Common:
        return QStringLiteral("常见");
    case NameCommonness::Fewer:
        return QStringLiteral("较少");
    case NameCommonness::Rare:
        return QStringLiteral("罕见");
    }
    return {};
}

bool NameQuality::hasWarning() const
{
    for (const NameFinding &f : findings)
        if (f.level == FindingLevel::Warning)
            return true;
    return false;
}

int NameQuality::worstLevel() const
{
    int worst = 0;
    for (const NameFinding &f : findings)
        worst = qMax(worst, int(f.level));
    return worst;
}

QString NameQuality::summary() const
{
    QString out;
    for (int level = 3; level >= 1; --level) {
        QStringList kinds;
        for (const NameFinding &f : findings)
            if (int(f.level) == level && !kinds.contains(FindingKindName(f.kind)))
                kinds.append(FindingKindName(f.kind));
        if (kinds.isEmpty())
            continue;
        if (!out.isEmpty())
            out += u'；';
        out += FindingLevelName(FindingLevel(level)) + u'：' + kinds.join(u'、');
    }
    return out;
}

int SurnameLength(const QString &fullName)
{
    return fullName.size() >= 3 && tables().compoundSurnames.contains(fullName.left(2)) ? 2 : 1;
}

int LoadNameQualityTables()
{
    return tables().indexed;
}

int StandardCharLevel(QChar ch)
{
    return tables().chars[ch.unicode()].level;
}

NameQuality CheckName(const QString &surname, const QString &given)
{
    const Tables &t = tables();
    NameQuality q;
    q.surname = surname;
    q.given = given;
    const QString full = surname + given;
    const int n = int(qMin<qsizetype>(full.size(), 8));
    if (surname.isEmpty() || given.isEmpty())
        return q;
    const int s = int(qMin<qsizetype>(surname.size(), n));
    auto add = [&q](FindingKind kind, FindingLevel level, const QString &text) {
        q.findings.append({kind, level, text});
    };

    // Readings: the surname's own, then the given name's as names read it.
    uint16_t codes[8] = {};
    const std::vector<uint16_t> &sc = surnameCodes(t, surname);
    for (int i = 0; i < n; ++i) {
        const CharRec &r = t.chars[full[i].unicode()];
        codes[i] = i < int(sc.size()) ? sc[i] : r.nameReading ? r.nameReading : r.reading;
    }
    const WordReading *word = nullptr;
    if (given.size() == 2 && s + 2 == n) {
        if (auto it = t.wordReadings.constFind(given); it != t.wordReadings.cend()) {
            word = &*it;
            codes[s] = word->codes[0];
            codes[s + 1] = word->codes[1];
        }
    }
    q.readings = markedReading(t, codes, n);
    int tones[8] = {};
    for (int i = 0; i < n; ++i) {
        tones[i] = codes[i] & 7;
        q.tonePattern += tones[i] == 1 || tones[i] == 2   ? u'平'
                         : tones[i] == 3 || tones[i] == 4 ? u'仄'
                         : tones[i] == 5                  ? u'轻'
                                                          : u'？';
    }

    // 谐音: the full name and every window of two and three characters that reaches into the
    // given name, against the lexicon: as written, in the same tones, a tone off (only words
    // heard that way, and only windows that hold the surname) and in a dialect that merges sounds.
    bool homophone = false;
    std::array<std::pair<int, int>, 16> matched{}; // windows a finding was made for
    int matchedCount = 0;
    auto checkWindow = [&](int from, int len) {
        for (int i = from; i < from + len; ++i)
            if (!codes[i])
                return;
        for (int m = 0; m < matchedCount; ++m)
            if (from >= matched[size_t(m)].first && from + len <= matched[size_t(m)].second)
                return; // inside a longer window that already matched: one finding says it
        const int findingsBefore = int(q.findings.size());
        const auto done = qScopeGuard([&] {
            if (int(q.findings.size()) > findingsBefore && matchedCount < int(matched.size()))
                matched[size_t(matchedCount++)] = {from, from + len};
        });
        const bool whole = from == 0 && len == n;
        const bool withSurname = from < s;
        const QStringView piece = QStringView(full).mid(from, len);
        // The texts are made only for a finding: most windows find nothing.
        auto label = [&] {
            return whole ? QStringLiteral("全名")
                         : QStringLiteral("名字里的") + quoted(piece.toString());
        };
        auto reading = [&] { return markedReading(t, codes + from, len); };
        auto found = [&](const QHash<uint64_t, int> &table, uint64_t key) -> const LexiconEntry * {
            const auto it = table.constFind(key);
            if (it == table.cend())
                return nullptr;
            const LexiconEntry &e = t.lexicon[size_t(*it)];
            return e.villain && !whole ? nullptr : &e;
        };
        if (len > 4)
            return;
        if (const LexiconEntry *e = found(t.written, writtenKeyOf(piece))) {
            add(FindingKind::Homophone, FindingLevel::Warning,
                e->villain ? QStringLiteral("全名与%1（%2）一字不差，人人都会想到此人。")
                                 .arg(quoted(e->word), e->category)
                           : QStringLiteral("%1直接写着%2（%3），不宜入名。")
                                 .arg(whole ? QStringLiteral("全名") : QStringLiteral("名字里"),
                                      quoted(e->word), e->category));
            homophone = true;
            return;
        }
        if (const LexiconEntry *e = found(t.toned, keyOf(codes + from, len, true))) {
            // A neutral syllable of the word heard in a toned character (杜子腾) counts as the same
            // sound, one level lower inside a name than for the whole name.
            bool neutralOnly = false;
            for (int i = 0; i < len && size_t(i) < e->codes.size(); ++i)
                neutralOnly =
                    neutralOnly || ((e->codes[size_t(i)] & 7) == 5 && (codes[from + i] & 7) != 5);
            const FindingLevel level = e->villain                  ? FindingLevel::Caution
                                       : whole                     ? FindingLevel::Warning
                                       : e->strong && !neutralOnly ? FindingLevel::Warning
                                                                   : FindingLevel::Caution;
            add(FindingKind::Homophone, level,
                QStringLiteral("%1读作 %2，和%3（%4）同音，难免被人拿来打趣。")
                    .arg(label(), reading(), quoted(e->word), e->category));
            homophone = true;
            return;
        }
        if (!withSurname && !whole)
            return;
        // A tone off, not all of them: at least one syllable keeps the word's tone.
        auto oneToneKept = [&](const LexiconEntry &entry) {
            for (int i = 0; i < len && size_t(i) < entry.codes.size(); ++i) {
                const int tone = entry.codes[size_t(i)] & 7;
                if (tone == 5 || tone == (codes[from + i] & 7))
                    return true;
            }
            return false;
        };
        const LexiconEntry *e = found(t.toneless, keyOf(codes + from, len, false));
        if (e && !e->villain && (e->strong || e->word.size() >= 3) && oneToneKept(*e)) {
            add(FindingKind::Homophone,
                whole && len >= 3 ? FindingLevel::Warning : FindingLevel::Caution,
                QStringLiteral("%1读作 %2，和%3（%4）只差声调，听起来很像。")
                    .arg(label(), reading(), quoted(e->word), e->category));
            homophone = true;
            return;
        }
        if (len < 3 && !whole)
            return;
        // Merged sounds: one syllable apart, the tones all kept.
        auto oneSyllableApart = [&](const LexiconEntry &entry) {
            int apart = 0;
            for (int i = 0; i < len && size_t(i) < entry.codes.size(); ++i)
                apart += (entry.codes[size_t(i)] >> 3) != (codes[from + i] >> 3);
            return apart == 1;
        };
        e = found(t.merged, mergedKeyOf(t, codes + from, len));
        if (e && !e->villain && (e->strong || e->word.size() >= 3) && oneSyllableApart(*e)) {
            // Which merges make the two sound alike.
            QStringList kinds;
            for (int i = 0; i < len && size_t(i) < e->codes.size(); ++i)
                for (const QString &k : mergeKinds(t.syllables[codes[from + i] >> 3],
                                                   t.syllables[e->codes[size_t(i)] >> 3]))
                    if (!kinds.contains(k))
                        kinds.append(k);
            add(FindingKind::Homophone, FindingLevel::Hint,
                QStringLiteral("%1读作 %2，在%3的口音里和%4（%5）听不出分别。")
                    .arg(label(), reading(), kinds.join(u'、'), quoted(e->word), e->category));
            homophone = true;
        }
    };
    checkWindow(0, n);
    for (int len = 3; len >= 2; --len)
        for (int i = 0; i + len <= n; ++i)
            if (i + len > s && !(i == 0 && len == n))
                checkWindow(i, len);
    if (!homophone && n <= 3 && t.words.contains(full))
        add(FindingKind::CommonWord, FindingLevel::Hint,
            QStringLiteral("姓和名连起来正是常用词%1，别人容易把名字当成这个词来读。")
                .arg(quoted(full)));

    // Characters of the given name: how rare, how read, what they look like.
    int strokes = 0;
    if (word && word->doubtful)
        add(FindingKind::Polyphone, FindingLevel::Hint,
            QStringLiteral("%1读 %2：%3。")
                .arg(quoted(given), markedReading(t, codes + s, 2), word->reason));
    for (int i = s; i < n; ++i) {
        const QChar c = full[i];
        const CharRec &r = t.chars[c.unicode()];
        strokes += r.kangxi;
        if (r.level == 2 && !knownInNames(r) && !r.frequency)
            add(FindingKind::RareChar, FindingLevel::Hint,
                QStringLiteral("%1是二级字，不在常用3500字内，名字里也少见，有人可能认不出。")
                    .arg(quoted(c)));
        else if (r.level == 3 && knownInNames(r))
            add(FindingKind::RareChar, FindingLevel::Hint,
                QStringLiteral("%1是通用规范汉字表的三级字，这一级多是人名地名用字；它在名字里常见"
                               "，一般认得。")
                    .arg(quoted(c)));
        else if (r.level == 3)
            add(FindingKind::RareChar, FindingLevel::Caution,
                QStringLiteral("%1是三级字，不在常用3500字内，名字里也少见，多数人不认得。")
                    .arg(quoted(c)));
        else if (r.level == 0)
            add(FindingKind::RareChar, FindingLevel::Caution,
                QStringLiteral("%1不在通用规范汉字表里，登记户口、办理证件时可能打不出来。")
                    .arg(quoted(c)));
        if (!word && r.readingNote && r.doubtful) {
            add(FindingKind::Polyphone, FindingLevel::Hint,
                QStringLiteral("%1在名字里读 %2：%3，最好告诉别人怎么念。")
                    .arg(quoted(c), t.marked[r.nameReading], t.readingNotes[r.readingNote - 1]));
        } else if (!word && !r.readingNote && r.polyphone) {
            const Polyphone &p = t.polyphones[r.polyphone - 1];
            QStringList all;
            for (uint16_t code : p.readings)
                all.append(t.marked[code]);
            add(FindingKind::Polyphone, FindingLevel::Hint,
                QStringLiteral("%1是多音字（%2），名字里念哪个音，要告诉别人。")
                    .arg(quoted(c), all.join(u'、')));
        }
        if (r.confusable) {
            QString others = t.confusables[r.confusable - 1];
            others.remove(c);
            QStringList list;
            for (QChar o : others)
                list.append(quoted(o));
            add(FindingKind::Confusable, FindingLevel::Hint,
                QStringLiteral("%1手写时容易和%2相混，写名字时要写清楚。")
                    .arg(quoted(c), list.join(u'、')));
        }
    }
    if (strokes > kStrokeLimit)
        add(FindingKind::Strokes, FindingLevel::Hint,
            QStringLiteral("名字共 %1 画（康熙笔画），孩子刚学写名字时会吃力。").arg(strokes));

    // Tones: three equal tones in a row, or a name all level or all oblique, or a neutral ending.
    bool toneFound = false;
    for (int i = 0; i + 3 <= n && !toneFound; ++i) {
        if (tones[i] && tones[i] < 5 && tones[i] == tones[i + 1] && tones[i] == tones[i + 2]) {
            add(FindingKind::Tone, FindingLevel::Hint,
                QStringLiteral("%1连着三个字都是%2，念起来少了起伏。")
                    .arg(quoted(full.mid(i, 3)), QString::fromUtf16(toneWord(tones[i]))));
            toneFound = true;
        }
    }
    if (!toneFound && n >= 3 && !q.tonePattern.contains(u'轻') && !q.tonePattern.contains(u'？')) {
        if (!q.tonePattern.contains(u'平'))
            add(FindingKind::Tone, FindingLevel::Hint,
                QStringLiteral("全名的平仄是%1，字字仄声，念起来急促，缺少平声来舒展。")
                    .arg(q.tonePattern));
        else if (!q.tonePattern.contains(u'仄'))
            add(FindingKind::Tone, FindingLevel::Hint,
                QStringLiteral("全名的平仄是%1，没有一个仄声字，念起来平而无力。")
                    .arg(q.tonePattern));
    }
    if (tones[n - 1] == 5)
        add(FindingKind::Tone, FindingLevel::Hint,
            QStringLiteral("名字的末字%1通常读轻声，叫起来不响亮。").arg(quoted(full.at(n - 1))));

    // How often the name is met: published lists first, then the program's own pools.
    if (auto it = t.fullEvidence.constFind(full); it != t.fullEvidence.cend()) {
        q.commonness = NameCommonness::Common;
        q.commonnessText = QStringLiteral("%1是公布的重名最多的姓名之一：%2。")
                               .arg(quoted(full), it->labels.join(u'；'));
    } else if (auto g = t.givenEvidence.constFind(given); g != t.givenEvidence.cend()) {
        q.commonness = NameCommonness::Common;
        q.commonnessText = QStringLiteral("%1%2：%3。")
                               .arg(quoted(given),
                                    g->newborn ? QStringLiteral("在近年公布的热门名字里")
                                               : QStringLiteral("在公布的常用名字里"),
                                    g->labels.join(u'；'));
    } else if (t.poolNames.contains(given)) {
        q.commonness = NameCommonness::Common;
        q.commonnessText =
            QStringLiteral("%1在本程序的名字库里常见；现实中同名的有多少，没有公布的数字可查。")
                .arg(quoted(given));
    } else {
        bool commonChars = true;
        for (QChar c : given) {
            const CharRec &r = t.chars[c.unicode()];
            commonChars = commonChars && (r.published || r.nameUses >= kCommonCharUses);
        }
        if (commonChars) {
            q.commonness = NameCommonness::Fewer;
            q.commonnessText = given.size() == 1
                                   ? QStringLiteral("%1是起名常用字，单用作名却不在公布的热门名字里"
                                                    "，也不在本程序的名字库里。")
                                         .arg(quoted(given))
                                   : QStringLiteral("%1的字都是起名常用字，这个组合却不在公布的热门"
                                                    "名字里，也不在本程序的名字库里。")
                                         .arg(quoted(given));
        } else {
            // Name the characters that names seldom use: that is the evidence.
            q.commonness = NameCommonness::Rare;
            QStringList rare;
            for (QChar c : given) {
                const CharRec &r = t.chars[c.unicode()];
                if (!r.published && r.nameUses < kCommonCharUses && !rare.contains(quoted(c)))
                    rare.append(quoted(c));
            }
            q.commonnessText =
                given.size() == 1 ? QStringLiteral("%1很少用来起名，单用作名，重名的可能很小。")
                                        .arg(quoted(given))
                : rare.size() == given.size()
                    ? QStringLiteral("%1的字都很少用来起名，重名的可能很小。").arg(quoted(given))
                    : QStringLiteral("%1里的%2很少用来起名，重名的可能很小。")
                          .arg(quoted(given), rare.join(u'、'));
        }
    }
    return q;
}

QString NameQualityText(const NameQuality &q)
{
    QStringList lines;
    lines.append(QStringLiteral("读音：%1（%2）").arg(q.readings, q.tonePattern));
    lines.append(
        QStringLiteral("重名：%1。%2").arg(CommonnessName(q.commonness), q.commonnessText));
    if (q.findings.isEmpty())
        lines.append(QStringLiteral("没有发现读音、字形、字义上的问题。"));
    for (const NameFinding &f : q.findings)
        lines.append(QStringLiteral("[%1] %2：%3")
                         .arg(FindingLevelName(f.level), FindingKindName(f.kind), f.text));
    return lines.join(u'\n');
}

} // namespace jm
