#include "engine/name_quality.h"

#include "core/resources.h"
#include "engine/dictionary.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace jm {

namespace {

constexpr int kStrokeLimit = 40; // a given name above this many Kangxi strokes is hard to write
constexpr int kCommonCharUses = 5; // a character used by this many pool names is a common one

// One character as the checks see it. Readings are codes syl * 8 + tone (tone 1-5), syl > 0.
struct CharRec {
    uint16_t reading = 0; // the usual reading; 0 when the character has none
    uint8_t level = 0;    // 1-3 in the list of standard characters, 0 outside
    uint8_t confusable = 0; // 1 + index of its group of look-alikes, 0 for none
    uint16_t polyphone = 0; // 1 + index into Tables::polyphones, 0 for none
    uint16_t nameUses = 0;  // names of the pools that use it
    uint8_t kangxi = 0;
};

struct Polyphone {
    QList<uint16_t> readings; // the usual one first
};

struct DenyWord {
    QString word;
    QString category;
};

struct Tables {
    std::vector<CharRec> chars = std::vector<CharRec>(0x10000);
    QStringList syllables{QString()}; // toneless syllable by id; id 0 unused
    QHash<QString, int> syllableId;
    std::vector<QString> marked; // marked reading by code
    std::vector<Polyphone> polyphones;
    QStringList confusables;
    std::vector<DenyWord> deny;
    QHash<uint64_t, int> tonedDeny, tonelessDeny; // key -> index into deny
    QHash<QString, int> poolNames;
    QSet<QString> words;
    QSet<QString> compoundSurnames;
    int indexed = 0;

    uint16_t code(const QString &numbered)
    {
        if (numbered.size() < 2 || !numbered.back().isDigit())
            return 0;
        const int tone = numbered.back().digitValue();
        const QString syl = numbered.chopped(1);
        int id = syllableId.value(syl, 0);
        if (!id) {
            id = int(syllables.size());
            syllables.append(syl);
            syllableId.insert(syl, id);
        }
        const uint16_t c = uint16_t(id * 8 + tone);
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

uint64_t keyOf(const uint16_t *codes, int n, bool toned)
{
    uint64_t key = 0;
    for (int i = 0; i < n; ++i)
        key = (key << 16) | (toned ? codes[i] : uint16_t(codes[i] & ~7u));
    return key;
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
    t.confusables = dataLines("confusables.txt");
    for (qsizetype g = 0; g < t.confusables.size(); ++g)
        for (QChar c : t.confusables[g])
            t.chars[c.unicode()].confusable = uint8_t(g + 1);

    QString category;
    for (const QString &line : dataLines("homophones.txt")) {
        if (line.startsWith(u'【') && line.endsWith(u'】')) {
            category = line.mid(1, line.size() - 2);
            continue;
        }
        const QString word = line.section(u'=', 0, 0).trimmed();
        const QStringList given = line.section(u'=', 1).split(u' ', Qt::SkipEmptyParts);
        if (word.size() < 2 || word.size() > 4)
            continue;
        uint16_t codes[4] = {};
        bool ok = true;
        for (qsizetype i = 0; i < word.size(); ++i) {
            codes[i] = i < given.size() ? t.code(given[i]) : t.chars[word[i].unicode()].reading;
            ok = ok && codes[i];
        }
        if (!ok)
            continue;
        const int index = int(t.deny.size());
        t.deny.push_back({word, category});
        t.tonedDeny.insert(keyOf(codes, int(word.size()), true), index);
        t.tonelessDeny.insert(keyOf(codes, int(word.size()), false), index);
    }

    for (const QString &line : dataLines("name_frequency.txt")) {
        const QStringList parts = line.split(u' ');
        if (parts.size() != 3)
            continue;
        if (parts[0] == QStringLiteral("名"))
            t.poolNames.insert(parts[1], parts[2].toInt());
        else if (parts[1].size() == 1)
            t.chars[parts[1][0].unicode()].nameUses = uint16_t(qMin(parts[2].toInt(), 65535));
    }
    for (const QString &line :
         readResourceText(QStringLiteral(":/engine/surname_readings.txt")).split(u'\n')) {
        const QString surname = line.section(u' ', 0, 0);
        if (surname.size() == 2)
            t.compoundSurnames.insert(surname);
    }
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
        out += codes[i] && codes[i] < t.marked.size() ? t.marked[codes[i]] : QStringLiteral("？");
    }
    return out;
}

const char16_t *toneWord(int tone)
{
    switch (tone) {
    case 1: return u"第一声";
    case 2: return u"第二声";
    case 3: return u"第三声";
    case 4: return u"第四声";
    default: return u"轻声";
    }
}

} // namespace

QString FindingLevelName(FindingLevel level)
{
    switch (level) {
    case FindingLevel::Hint: return QStringLiteral("提示");
    case FindingLevel::Caution: return QStringLiteral("注意");
    case FindingLevel::Warning: return QStringLiteral("警告");
    }
    return {};
}

QString FindingKindName(FindingKind kind)
{
    switch (kind) {
    case FindingKind::RareChar: return QStringLiteral("生僻字");
    case FindingKind::Polyphone: return QStringLiteral("多音字");
    case FindingKind::Tone: return QStringLiteral("声调");
    case FindingKind::Homophone: return QStringLiteral("谐音");
    case FindingKind::CommonWord: return QStringLiteral("成词");
    case FindingKind::Strokes: return QStringLiteral("笔画");
    case FindingKind::Confusable: return QStringLiteral("易混字形");
    }
    return {};
}

QString CommonnessName(NameCommonness c)
{
    switch (c) {
    case NameCommonness::Common: return QStringLiteral("常见");
    case NameCommonness::Fewer: return QStringLiteral("较少");
    case NameCommonness::Rare: return QStringLiteral("罕见");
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
    uint16_t codes[8] = {};
    const std::vector<uint16_t> &sc = surnameCodes(t, surname);
    for (int i = 0; i < n; ++i)
        codes[i] = i < int(sc.size()) ? sc[i] : t.chars[full[i].unicode()].reading;
    const int s = int(surname.size());
    auto add = [&q](FindingKind kind, FindingLevel level, const QString &text) {
        q.findings.append({kind, level, text});
    };

    // Readings and tones.
    q.readings = markedReading(t, codes, n);
    int tones[8] = {};
    for (int i = 0; i < n; ++i) {
        tones[i] = codes[i] & 7;
        q.tonePattern += tones[i] == 1 || tones[i] == 2 ? u'平'
                         : tones[i] == 3 || tones[i] == 4 ? u'仄'
                         : tones[i] == 5                 ? u'轻'
                                                         : u'？';
    }

    // 谐音: the full name and every two adjacent characters against the list.
    bool homophone = false;
    auto checkPiece = [&](int from, int len) {
        if (len > 4)
            return;
        for (int i = from; i < from + len; ++i)
            if (!codes[i])
                return;
        const bool whole = from == 0 && len == n;
        const QString piece = full.mid(from, len);
        const QString label = whole ? QStringLiteral("全名") : QStringLiteral("名字里的") + quoted(piece);
        if (auto it = t.tonedDeny.constFind(keyOf(codes + from, len, true)); it != t.tonedDeny.cend()) {
            const DenyWord &w = t.deny[size_t(*it)];
            if (w.word == piece)
                return; // the name is the word itself: the word check below speaks of it
            add(FindingKind::Homophone, FindingLevel::Warning,
                QStringLiteral("%1读作 %2，和%3（%4）同音，难免被人拿来打趣。")
                    .arg(label, markedReading(t, codes + from, len), quoted(w.word), w.category));
            homophone = true;
        } else if (auto it2 = t.tonelessDeny.constFind(keyOf(codes + from, len, false));
                   it2 != t.tonelessDeny.cend()) {
            const DenyWord &w = t.deny[size_t(*it2)];
            add(FindingKind::Homophone, whole ? FindingLevel::Warning : FindingLevel::Caution,
                QStringLiteral("%1读作 %2，和%3（%4）只差声调，听起来很像。")
                    .arg(label, markedReading(t, codes + from, len), quoted(w.word), w.category));
            homophone = true;
        }
    };
    checkPiece(0, n);
    for (int i = 0; i + 2 <= n && n > 2; ++i)
        checkPiece(i, 2);
    // The name written as a word of the list, or as a common word.
    for (const DenyWord &w : t.deny) {
        if (full.contains(w.word)) {
            add(FindingKind::Homophone, FindingLevel::Warning,
                QStringLiteral("名字里直接写着%1（%2），不宜入名。").arg(quoted(w.word), w.category));
            homophone = true;
            break;
        }
    }
    if (!homophone && n <= 3 && t.words.contains(full))
        add(FindingKind::CommonWord, FindingLevel::Hint,
            QStringLiteral("姓和名连起来正是常用词%1，别人容易把名字当成这个词来读。")
                .arg(quoted(full)));

    // Characters of the given name: level, readings, look-alikes.
    int strokes = 0;
    for (int i = s; i < n; ++i) {
        const QChar c = full[i];
        const CharRec &r = t.chars[c.unicode()];
        strokes += r.kangxi;
        if (r.level == 2)
            add(FindingKind::RareChar, FindingLevel::Hint,
                QStringLiteral("%1属通用规范汉字表的二级字，不在最常用的三千五百字里，有人可能认不出。").arg(quoted(c)));
        else if (r.level == 3)
            add(FindingKind::RareChar, FindingLevel::Caution,
                QStringLiteral("%1是通用规范汉字表的三级字，多数人不认得，输入法和证件系统也未必好打。")
                    .arg(quoted(c)));
        else if (r.level == 0)
            add(FindingKind::RareChar, FindingLevel::Caution,
                QStringLiteral("%1不在通用规范汉字表里，登记户口、办理证件时可能打不出来。")
                    .arg(quoted(c)));
        if (r.polyphone) {
            const Polyphone &p = t.polyphones[r.polyphone - 1];
            QStringList all;
            for (uint16_t code : p.readings)
                all.append(t.marked[code]);
            add(FindingKind::Polyphone, FindingLevel::Hint,
                QStringLiteral("%1有 %2 几种常用读音，名字里多半读 %3，最好告诉别人怎么念。")
                    .arg(quoted(c), all.join(u'、'), t.marked[p.readings.front()]));
        }
        if (r.confusable) {
            QString others = t.confusables[r.confusable - 1];
            others.remove(c);
            QStringList list;
            for (QChar o : others)
                list.append(quoted(o));
            add(FindingKind::Confusable, FindingLevel::Hint,
                QStringLiteral("%1手写时容易和%2相混，写名字时要写清楚。").arg(quoted(c), list.join(u'、')));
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
                QStringLiteral("全名的平仄是%1，没有一个仄声字，念起来平而无力。").arg(q.tonePattern));
    }
    if (tones[n - 1] == 5)
        add(FindingKind::Tone, FindingLevel::Hint,
            QStringLiteral("名字的末字%1通常读轻声，叫起来不响亮。").arg(quoted(full.at(n - 1))));

    // How often the given name is met.
    if (t.poolNames.contains(given)) {
        q.commonness = NameCommonness::Common;
        q.commonnessText = QStringLiteral("%1是近年常用的名字，同名的孩子很多。").arg(quoted(given));
    } else {
        bool commonChars = true;
        for (QChar c : given)
            commonChars = commonChars && t.chars[c.unicode()].nameUses >= kCommonCharUses;
        if (commonChars) {
            q.commonness = NameCommonness::Fewer;
            q.commonnessText =
                given.size() == 1
                    ? QStringLiteral("%1是起名常用字，但单用作名的人较少。").arg(quoted(given))
                    : QStringLiteral("%1的字都是起名常用字，但这个组合用的人较少。").arg(quoted(given));
        } else {
            q.commonness = NameCommonness::Rare;
            q.commonnessText = given.size() == 1
                                   ? QStringLiteral("%1很少单用作名，不容易与人重名。").arg(quoted(given))
                                   : QStringLiteral("%1用字少见，很少与人重名。").arg(quoted(given));
        }
    }
    return q;
}

QString NameQualityText(const NameQuality &q)
{
    QStringList lines;
    lines.append(QStringLiteral("读音：%1（%2）").arg(q.readings, q.tonePattern));
    lines.append(QStringLiteral("重名：%1。%2").arg(CommonnessName(q.commonness), q.commonnessText));
    if (q.findings.isEmpty())
        lines.append(QStringLiteral("没有发现读音、字形、字义上的问题。"));
    for (const NameFinding &f : q.findings)
        lines.append(QStringLiteral("[%1] %2：%3")
                         .arg(FindingLevelName(f.level), FindingKindName(f.kind), f.text));
    return lines.join(u'\n');
}

} // namespace jm
