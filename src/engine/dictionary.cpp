#include "engine/dictionary.h"

#include "core/resources.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

#include <opencc/Config.hpp>
#include <opencc/Converter.hpp>

#include <algorithm>
#include <vector>

namespace jm {

namespace {

// Index 0 is "unknown".
constexpr char16_t kElementChars[] = u"未金木水火土";

int elementIndex(char16_t c)
{
    for (int i = 1; i <= 5; ++i) {
        if (kElementChars[i] == c)
            return i;
    }
    return 0;
}

// What the tables say about one BMP code point.
struct Record {
    qint8 simplified = -1;
    quint8 kangxi = 0;
    quint8 element = 0;   // index into kElementChars
    quint16 first = 0;    // index into Tables::syllables (0: none)
    quint16 readings = 0; // index into Tables::readingLists (0: not in the pinyin table)
};

struct Tables {
    std::vector<Record> records = std::vector<Record>(0x10000);
    std::vector<QString> syllables{QString()};
    std::vector<QStringList> readingLists{QStringList()};
    QString gb2312; // the 6763 GB2312 hanzi in code order
    QHash<char32_t, QString> traditionalOverrides;
    QHash<QString, QStringList> surnameReadings; // surname → numbered reading of each character
};

bool isHan(QChar c)
{
    return c.script() == QChar::Script_Han;
}

// The single code point of ch, or false when ch is empty or holds more than one.
bool singleCodePoint(QStringView ch, char32_t &cp)
{
    if (ch.size() == 1 && !ch.at(0).isSurrogate()) {
        cp = ch.at(0).unicode();
        return true;
    }
    if (ch.size() == 2 && ch.at(0).isHighSurrogate() && ch.at(1).isLowSurrogate()) {
        cp = QChar::surrogateToUcs4(ch.at(0), ch.at(1));
        return true;
    }
    return false;
}

QString table(const char *file)
{
    return readResourceText(QStringLiteral(":/engine/") + QLatin1String(file));
}

// "√" + ch + "|" + [traditional + "|"] + strokes + "|", run together; the first entry of a
// character counts.
void readStrokeEntries(Tables &t, const QString &text, bool withTraditional)
{
    const QChar tick(u'√');
    const QChar bar(u'|');
    qsizetype i = text.indexOf(tick);
    while (i >= 0 && i + 2 < text.size()) {
        const QChar c = text.at(i + 1);
        if (text.at(i + 2) == bar && isHan(c)) {
            qsizetype from = i + 3;
            if (withTraditional)
                from = text.indexOf(bar, from) + 1;
            const qsizetype end = from > 0 ? text.indexOf(bar, from) : -1;
            if (end > from) {
                Record &r = t.records[c.unicode()];
                if (r.kangxi == 0)
                    r.kangxi = quint8(text.mid(from, end - from).toInt());
            }
        }
        i = text.indexOf(tick, i + 1);
    }
}

// Character, two-character count (" 8", "8 " or "16"), space; the first occurrence counts.
void readFixedStrokes(Tables &t, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!isHan(c))
            continue;
        Record &r = t.records[c.unicode()];
        if (r.kangxi == 0)
            r.kangxi = quint8(text.mid(i + 1, 2).trimmed().toInt());
    }
}

// Lines "{n}" followed by lines of characters; a character counts under the last "{n}" before its
// first occurrence.
void readStrokeGroups(Tables &t, const QString &text)
{
    int group = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'{') {
            const qsizetype end = text.indexOf(u'}', i);
            if (end < 0)
                break;
            group = text.mid(i + 1, end - i - 1).toInt();
            i = end;
            continue;
        }
        if (!isHan(c) || group <= 0)
            continue;
        Record &r = t.records[c.unicode()];
        if (r.kangxi == 0)
            r.kangxi = quint8(group);
    }
}

// The element of a character is the element character last seen before its first occurrence (the
// label “金” of its group).
void readElements(Tables &t, const QString &text)
{
    std::vector<bool> seen(0x10000);
    int current = 0;
    for (const QChar c : text) {
        const int e = elementIndex(c.unicode());
        if (e)
            current = e;
        if (!isHan(c) || seen[c.unicode()])
            continue;
        seen[c.unicode()] = true;
        if (current)
            t.records[c.unicode()].element = quint8(current);
    }
}

// Lines "syllable characters"; a character gets the syllable of every non-empty line holding it,
// in table order (a line without a space has the empty syllable).
void readPinyinTable(Tables &t, const QString &text)
{
    QHash<char16_t, QStringList> lists;
    QList<char16_t> order;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.isEmpty())
            continue;
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        const QString syllable = space < 0 ? QString() : line.left(space);
        QList<char16_t> done;
        for (const QChar c : line) {
            if (!isHan(c) || done.contains(c.unicode()))
                continue;
            done.append(c.unicode());
            auto it = lists.find(c.unicode());
            if (it == lists.end()) {
                it = lists.insert(c.unicode(), {});
                order.append(c.unicode());
            }
            it->append(syllable);
        }
    }
    for (const char16_t c : order) {
        t.readingLists.push_back(lists.value(c));
        t.records[c].readings = quint16(t.readingLists.size() - 1);
    }
}

// Lines "reading characters" (readings numbered: "zeng1"): the first reading of each character.
void readFirstReadings(Tables &t, const QString &text)
{
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        if (space <= 0)
            continue;
        t.syllables.push_back(line.left(space));
        const auto index = quint16(t.syllables.size() - 1);
        for (qsizetype i = space + 1; i < line.size(); ++i) {
            const QChar c = line.at(i);
            if (isHan(c) && t.records[c.unicode()].first == 0)
                t.records[c.unicode()].first = index;
        }
    }
}

// 6768 numbers, one per GB2312 code point of rows 0xB0-0xF7, columns 0xA1-0xFE.
void readSimplifiedStrokes(Tables &t, const QString &text)
{
    const QStringList values = text.split(QRegularExpression(QStringLiteral("\\s+")),
                                          Qt::SkipEmptyParts);
    QStringDecoder gbk("GBK", QStringConverter::Flag::Stateless);
    if (!gbk.isValid())
        return;
    int k = 0;
    for (int b1 = 0xB0; b1 <= 0xF7; ++b1) {
        for (int b2 = 0xA1; b2 <= 0xFE; ++b2, ++k) {
            const char bytes[2] = {char(b1), char(b2)};
            const QString c = gbk.decode(QByteArrayView(bytes, 2));
            if (c.size() != 1 || c.at(0) == QChar::ReplacementCharacter || k >= values.size())
                continue;
            t.records[c.at(0).unicode()].simplified = qint8(values.at(k).toInt());
            if (isHan(c.at(0)))
                t.gb2312.append(c.at(0));
        }
    }
}

// Lines "字|简体笔画|康熙笔画|五行" for the GBK characters outside the GB2312 tables; they fill in
// what the tables above left unknown.
void readGbkChars(Tables &t, const QString &text)
{
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const auto f = line.split(QLatin1Char('|'));
        if (f.size() != 4 || f[0].size() != 1 || !isHan(f[0].at(0)) || f[3].size() != 1)
            continue;
        Record &r = t.records[f[0].at(0).unicode()];
        if (r.simplified < 0)
            r.simplified = qint8(f[1].toInt());
        if (r.kangxi == 0)
            r.kangxi = quint8(f[2].toInt());
        if (r.element == 0)
            r.element = quint8(elementIndex(f[3].at(0).unicode()));
    }
}

// Lines "surname reading…": 曾 zeng1, 尉迟 yu4 chi2.
void readSurnameReadings(Tables &t, const QString &text)
{
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (f.size() < 2)
            continue;
        const QString surname = f.takeFirst();
        if (f.size() == surname.size() && !t.surnameReadings.contains(surname))
            t.surnameReadings.insert(surname, f);
    }
}

void readTraditionalOverrides(Tables &t, const QString &text)
{
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.section(QLatin1Char('#'), 0, 0).trimmed();
        const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        char32_t cp = 0;
        if (f.size() == 2 && singleCodePoint(f.at(0), cp))
            t.traditionalOverrides.insert(cp, f.at(1));
    }
}

Tables load()
{
    Tables t;
    readSimplifiedStrokes(t, table("simplified_strokes.txt"));
    // The Kangxi tables in the order of lookup: a character keeps the count of the first table that
    // lists it.
    readStrokeEntries(t, table("name_strokes.txt"), false);
    readStrokeEntries(t, table("traditional_strokes.txt"), true);
    readFixedStrokes(t, table("fixed_strokes.txt"));
    readStrokeGroups(t, table("stroke_groups.txt"));
    readElements(t, table("element_table.txt"));
    // Every other GBK character.
    readGbkChars(t, table("gbk_chars.txt"));
    readPinyinTable(t, table("pinyin_table.txt") + QLatin1Char('\n') + table("pinyin_table_gbk.txt"));
    readFirstReadings(t, table("char_readings.txt"));
    readTraditionalOverrides(t, table("traditional_overrides.txt"));
    readSurnameReadings(t, table("surname_readings.txt"));
    return t;
}

const Tables &tables()
{
    static const Tables t = load();
    return t;
}

const Record *recordOf(QStringView ch)
{
    char32_t cp = 0;
    if (!singleCodePoint(ch, cp) || cp > 0xFFFF)
        return nullptr;
    return &tables().records[cp];
}

// OpenCC's simplified-to-traditional mapping (the s2t configuration), one character at a time.
//
// s2t.json looks text up in its phrase dictionary first and in its character dictionary
// (STCharacters) second. A single character never matches a phrase (the phrase dictionary has no
// one-character keys), so converting character by character needs only the character dictionary,
// which opens in a few milliseconds where the whole configuration takes over a hundred. The GB2312
// hanzi are converted together at first use; other characters when they are asked for, then kept.
class Converter
{
public:
    Converter()
    {
        static const char *kDataDir = "/usr/share/opencc";
        try {
            m_converter = opencc::Config().NewFromString(
                R"({"name": "s2t, characters", "segmentation": {"type": "mmseg",
                    "dict": {"type": "ocd2", "file": "STCharacters.ocd2"}},
                    "conversion_chain": [{"dict": {"type": "ocd2", "file": "STCharacters.ocd2"}}]})",
                kDataDir);
        } catch (...) {
            try {
                m_converter = opencc::Config().NewFromFile(std::string(kDataDir) + "/s2t.json");
            } catch (...) {
                m_converter.reset();
            }
        }
        if (!m_converter)
            return;
        const QString &gb = tables().gb2312;
        const QStringList lines = Gb2312Hanzi();
        const QStringList out = convert(lines.join(QLatin1Char('\n'))).split(QLatin1Char('\n'));
        if (out.size() == gb.size()) {
            for (qsizetype i = 0; i < gb.size(); ++i)
                m_kept.insert(gb.at(i).unicode(), out.at(i));
        }
    }

    QString traditionalOf(char32_t cp)
    {
        QMutexLocker lock(&m_mutex);
        const auto it = m_kept.constFind(cp);
        if (it != m_kept.constEnd())
            return *it;
        const QString c = QString::fromUcs4(&cp, 1);
        QString t = convert(c);
        if (t.isEmpty())
            t = c;
        m_kept.insert(cp, t);
        return t;
    }

private:
    QString convert(const QString &text) const
    {
        if (!m_converter)
            return text;
        try {
            return QString::fromStdString(m_converter->Convert(text.toStdString()));
        } catch (...) {
            return text;
        }
    }

    opencc::ConverterPtr m_converter;
    QMutex m_mutex;
    QHash<char32_t, QString> m_kept;
};

Converter &converter()
{
    static Converter c;
    return c;
}

struct KangxiCacheState {
    QMutex mutex;
    QHash<QString, int> counts;
    QString text;
};

KangxiCacheState &kangxiCache()
{
    static KangxiCacheState s;
    return s;
}

struct SurnameCacheState {
    QMutex mutex;
    std::array<CharInfo, 2> entries;
};

SurnameCacheState &surnameCache()
{
    static SurnameCacheState s;
    return s;
}

constexpr const char16_t *kToneMarks[] = {u"āáǎà", u"ōóǒò", u"ēéěè", u"īíǐì", u"ūúǔù", u"ǖǘǚǜ"};

QChar marked(QChar letter, int tone)
{
    static constexpr char16_t plain[] = u"aoeiuü";
    for (int i = 0; i < 6; ++i) {
        if (plain[i] == letter.unicode())
            return QChar(kToneMarks[i][tone - 1]);
    }
    return letter;
}

} // namespace

QStringList Gb2312Hanzi()
{
    QStringList out;
    const QString &gb = tables().gb2312;
    out.reserve(gb.size());
    for (const QChar c : gb)
        out.append(QString(c));
    return out;
}

void LoadDictionary()
{
    (void)tables();
}

int IndexDictionaryTables()
{
    const Tables t = load();
    return int(std::count_if(t.records.cbegin(), t.records.cend(),
                             [](const Record &r) { return r.kangxi > 0 || r.first > 0; }));
}

int SimplifiedStrokes(QStringView ch)
{
    const Record *r = recordOf(ch);
    return r ? r->simplified : -1;
}

int KangxiStrokes(QStringView ch)
{
    const Record *r = recordOf(ch);
    return r ? r->kangxi : 0;
}

int CachedKangxiStrokes(QStringView ch)
{
    KangxiCacheState &cache = kangxiCache();
    QMutexLocker lock(&cache.mutex);
    if (ch.isEmpty()) {
        cache.counts.clear();
        cache.text.clear();
        return 0;
    }
    const QString key = ch.toString();
    const auto it = cache.counts.constFind(key);
    if (it != cache.counts.constEnd())
        return *it;
    const int n = KangxiStrokes(ch);
    cache.counts.insert(key, n);
    cache.text += QLatin1Char('[') + key + QLatin1Char(']') + QString::number(n) + QLatin1Char('/');
    return n;
}

QString KangxiCacheText()
{
    KangxiCacheState &cache = kangxiCache();
    QMutexLocker lock(&cache.mutex);
    return cache.text;
}

QString CharElement(QStringView ch)
{
    char32_t cp = 0;
    if (singleCodePoint(ch, cp) && cp <= 0xFFFF && elementIndex(char16_t(cp)))
        return ch.toString();
    const Record *r = recordOf(ch);
    return QString(QChar(kElementChars[r ? r->element : 0]));
}

QString TraditionalForm(QStringView text)
{
    const Tables &t = tables();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t cp = text.at(i).unicode();
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        if (cp == U'钟') {
            out += QChar(u'鍾');
            continue;
        }
        const auto it = t.traditionalOverrides.constFind(cp);
        if (it != t.traditionalOverrides.constEnd()) {
            out += *it;
            continue;
        }
        if (cp < 0x80) {
            out += QChar(char16_t(cp));
            continue;
        }
        out += converter().traditionalOf(cp);
    }
    return out;
}

QString FirstPinyin(QStringView ch)
{
    QString s = FirstReading(ch);
    if (!s.isEmpty() && s.back().isDigit())
        s.chop(1);
    return s;
}

QString FirstReading(QStringView ch)
{
    const Record *r = recordOf(ch);
    return r ? tables().syllables[r->first] : QString();
}

QString ToneMarked(QStringView syllable)
{
    if (syllable.isEmpty())
        return {};
    const QChar last = syllable.back();
    if (last < u'1' || last > u'5')
        return syllable.toString();
    QString s = syllable.chopped(1).toString();
    static const QString vowels = QStringLiteral("aoeiuv");
    if (std::none_of(s.cbegin(), s.cend(), [](QChar c) { return vowels.contains(c); }))
        return syllable.toString();
    const int tone = last.digitValue();
    for (qsizetype i = 0; i < s.size() && tone != 5; ++i) {
        if (!vowels.contains(s.at(i)))
            continue;
        const QChar c = s.at(i);
        const QChar next = i + 1 < s.size() ? s.at(i + 1) : QChar();
        qsizetype at = i;
        if (c == u'u' && QStringView(u"aieo").contains(next))
            at = i + 1;
        else if (c == u'i' && QStringView(u"aueo").contains(next))
            at = i + 1;
        else if (c == u'v') {
            s[i] = QChar(u'ü');
            if (next == u'e')
                at = i + 1;
        }
        s[at] = marked(s.at(at), tone);
        break;
    }
    s.replace(QLatin1Char('v'), QChar(u'ü'));
    return s;
}

QString TonedPinyin(QStringView ch)
{
    if (ch.isEmpty())
        return {};
    const Record *r = recordOf(ch);
    if (!r || r->readings == 0)
        return FirstPinyin(ch);
    // The common reading leads, the others follow in table order.
    QStringList list = tables().readingLists[r->readings];
    const QString first = tables().syllables[r->first];
    if (const qsizetype at = list.indexOf(first); at > 0)
        list.move(at, 0);
    QString out;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i)
            out += QLatin1Char(',');
        out += ToneMarked(list.at(i));
    }
    return out;
}

QStringList SurnameReadings(const QString &surname)
{
    const Tables &t = tables();
    const auto whole = t.surnameReadings.constFind(surname);
    if (whole != t.surnameReadings.constEnd()) {
        QStringList out;
        for (const QString &r : *whole)
            out << ToneMarked(r);
        return out;
    }
    QStringList out;
    for (qsizetype i = 0; i < surname.size(); ++i) {
        const QString ch = surname.mid(i, 1);
        const auto one = t.surnameReadings.constFind(ch);
        const QString numbered = one != t.surnameReadings.constEnd() ? one->first() : FirstReading(ch);
        out << (numbered.isEmpty() ? QString() : ToneMarked(numbered));
    }
    return out;
}

void LookupCharInfo(QStringView ch, CharFields wanted, CharInfo &info)
{
    {
        SurnameCacheState &cache = surnameCache();
        QMutexLocker lock(&cache.mutex);
        for (const CharInfo &entry : cache.entries) {
            if (!entry.ch.isEmpty() && entry.ch == ch) {
                info = entry;
                return;
            }
        }
    }
    info.ch = ch.toString();
    if (wanted & CharField::SimplifiedStrokes)
        info.simplifiedStrokes = SimplifiedStrokes(ch);
    if (wanted & CharField::KangxiStrokes)
        info.kangxiStrokes = KangxiStrokes(ch);
    if (wanted & CharField::Pinyin)
        info.pinyin = FirstPinyin(ch);
    if (wanted & CharField::Element)
        info.element = CharElement(ch);
    if (wanted & CharField::Traditional)
        info.traditional = TraditionalForm(ch);
}

CharInfo LookupCharInfo(QStringView ch, CharFields wanted)
{
    CharInfo info;
    LookupCharInfo(ch, wanted, info);
    return info;
}

void SetSurnameCache(const CharInfo &first, const CharInfo &second)
{
    SurnameCacheState &cache = surnameCache();
    QMutexLocker lock(&cache.mutex);
    cache.entries = {first, second};
}

void ClearSurnameCache()
{
    SetSurnameCache({}, {});
}

std::array<CharInfo, 2> SurnameCache()
{
    SurnameCacheState &cache = surnameCache();
    QMutexLocker lock(&cache.mutex);
    return cache.entries;
}

} // namespace jm
