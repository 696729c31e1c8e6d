#include "engine/numerology.h"

#include "core/resources.h"
#include "engine/builtin_tables.h"
#include "engine/dictionary.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <memory>

namespace jm {

namespace {

constexpr int kNumbers = 81;
constexpr char16_t kElementChars[] = u"木火土金水";

// The tables of the numerology, read once from the compiled-in texts. Everything the score needs
// is looked up here in advance, so that scoring a name is a handful of array reads.
struct Tables {
    std::array<Luck, kNumbers + 1> gridLuck{};
    // Deductions in half points: [grid kind][number].
    std::array<std::array<std::int8_t, kNumbers + 1>, 5> gridHalf{};
    std::array<SanCaiLuck, 125> sanCaiLuck{};
    // Half points of 三才, 基础运 and 成功运, and their sum.
    std::array<std::array<std::int8_t, 4>, 125> sanCaiHalf{};
    std::array<Luck, 100> social{};
    std::array<std::int8_t, 100> socialHalf{};

    std::array<NumberRecordData, kNumbers + 1> records;
    std::array<SanCaiTexts, 125> sanCaiTexts;
    std::array<SocialText, 100> socialTexts;
    std::array<QString, 10> traits;
};

// The fields that follow the first occurrence of key, each ending at the next "|". Empty when the
// key does not occur.
QStringList fieldsAfter(const QString &table, const QString &key, int count)
{
    QStringList fields;
    const qsizetype at = table.indexOf(key);
    if (at < 0)
        return fields;
    qsizetype from = at + key.size();
    for (int i = 0; i < count; ++i) {
        const qsizetype bar = table.indexOf(QLatin1Char('|'), from);
        if (bar < 0)
            break;
        fields.append(table.mid(from, bar - from));
        from = bar + 1;
    }
    return fields;
}

// A field without the line breaks around it (the multi-line tables start their fields on a new
// line).
QString trimLines(QString s)
{
    qsizetype b = 0;
    while (b < s.size() && (s.at(b) == u'\r' || s.at(b) == u'\n'))
        ++b;
    qsizetype e = s.size();
    while (e > b && (s.at(e - 1) == u'\r' || s.at(e - 1) == u'\n'))
        --e;
    return s.mid(b, e - b);
}

QString bar(const QString &key)
{
    return QLatin1Char('|') + key + QLatin1Char('|');
}

struct Weights {
    int w1 = 1, w2 = 2, w5 = 5;
};

// Items 2, 3 and 5 of the weights field ("|\1\2\3\5\格") of the naming configuration. The weights
// are fixed facts of the score: a configuration that cannot be read leaves them at 1, 2 and 5.
Weights readWeights()
{
    Weights w;
    const QStringList &items = BuiltInNamingConfig().weights;
    bool ok1 = false, ok2 = false, ok5 = false;
    const int w1 = items.value(1).toInt(&ok1);
    const int w2 = items.value(2).toInt(&ok2);
    const int w5 = items.value(4).toInt(&ok5);
    if (ok1 && ok2 && ok5)
        w = {w1, w2, w5};
    return w;
}

// Half points deducted for a grid luck, by grid kind: (吉 or better, 半吉, 凶 or worse).
constexpr std::int8_t kGridHalf[5][3] = {
    {0, 0, 2},   // 天格: 0, 0, 1
    {0, 10, 30}, // 人格: 0, 5, 15
    {0, 2, 20},  // 地格: 0, 1, 10
    {0, 10, 30}, // 总格: 0, 5, 15
    {0, 2, 4},   // 外格: 0, 1, 2
};

std::int8_t gridHalfFor(Luck luck, int kind)
{
    switch (luck) {
    case Luck::Mixed:
        return kGridHalf[kind][1];
    case Luck::Poor:
    case Luck::Dire:
        return kGridHalf[kind][2];
    default:
        return 0;
    }
}

// Half points for a 吉/平/凶 luck: (平, 凶).
std::int8_t threeWayHalf(Luck luck, int fair, int poor)
{
    if (luck == Luck::Fair)
        return std::int8_t(fair);
    if (luck == Luck::Poor)
        return std::int8_t(poor);
    return 0;
}

QString tripleText(int index)
{
    return QString(QChar(kElementChars[index / 25])) + QChar(kElementChars[index / 5 % 5]) +
           QChar(kElementChars[index % 5]);
}

Tables loadTables()
{
    Tables t;
    const Weights w = readWeights();

    const QString luckTable = readResourceText(QStringLiteral(":/engine/luck_table.txt"));
    for (int n = 1; n <= kNumbers; ++n) {
        const QStringList f = fieldsAfter(luckTable, bar(QString::number(n)), 1);
        t.gridLuck[n] = f.isEmpty() ? Luck::None : luckFromText(f.at(0));
        for (int kind = 0; kind < 5; ++kind)
            t.gridHalf[kind][n] = gridHalfFor(t.gridLuck[n], kind);
    }

    const QString sanCaiLuck = readResourceText(QStringLiteral(":/engine/sancai_luck.txt"));
    const QString sanCaiText = readResourceText(QStringLiteral(":/engine/sancai_text.txt"));
    for (int i = 0; i < 125; ++i) {
        const QString key = bar(tripleText(i));
        const QStringList f = fieldsAfter(sanCaiLuck, key, 3);
        SanCaiLuck &l = t.sanCaiLuck[i];
        if (f.size() == 3)
            l = {luckFromText(f.at(0)), luckFromText(f.at(1)), luckFromText(f.at(2))};
        auto &h = t.sanCaiHalf[i];
        h[0] = threeWayHalf(l.sanCai, 2 * w.w1, 2 * w.w5);
        h[1] = threeWayHalf(l.base, 1, 2 * w.w2);
        h[2] = threeWayHalf(l.success, 1, 2 * w.w2);
        h[3] = std::int8_t(h[0] + h[1] + h[2]);
        const QStringList x = fieldsAfter(sanCaiText, key, 7);
        if (x.size() == 7) {
            t.sanCaiTexts[i] = {trimLines(x.at(0)), trimLines(x.at(1)), trimLines(x.at(2)),
                                trimLines(x.at(3)), trimLines(x.at(4)), trimLines(x.at(5)),
                                trimLines(x.at(6))};
        }
    }

    const QString socialTable = readResourceText(QStringLiteral(":/engine/social_table.txt"));
    for (int r = 0; r < 10; ++r) {
        for (int wd = 0; wd < 10; ++wd) {
            const QString key = bar(QString::number(r) + QLatin1Char('|') + QString::number(wd));
            const QStringList f = fieldsAfter(socialTable, key, 2);
            const int i = r * 10 + wd;
            if (f.size() == 2) {
                t.socialTexts[i] = {trimLines(f.at(0)), trimLines(f.at(1))};
                t.social[i] = luckFromText(t.socialTexts[i].luck);
            }
            t.socialHalf[i] = threeWayHalf(t.social[i], 1, 2 * w.w1);
        }
    }

    const QString numberTable = readResourceText(QStringLiteral(":/engine/number_table.txt"));
    for (int n = 1; n <= kNumbers; ++n) {
        const QStringList f = fieldsAfter(numberTable, bar(QString::number(n)), 4);
        if (f.size() == 4)
            t.records[n] = {true, trimLines(f.at(0)), trimLines(f.at(1)), trimLines(f.at(2)),
                            trimLines(f.at(3))};
    }

    const QString traitTable = readResourceText(QStringLiteral(":/engine/trait_table.txt"));
    for (int d = 0; d < 10; ++d) {
        const QString key = bar(QString::number(d));
        const qsizetype at = traitTable.indexOf(key);
        if (at < 0)
            continue;
        const qsizetype from = at + key.size();
        qsizetype end = traitTable.indexOf(QLatin1Char('\n'), from);
        if (end < 0)
            end = traitTable.size();
        t.traits[d] = trimLines(traitTable.mid(from, end - from));
    }
    return t;
}

const Tables &tables()
{
    static const Tables t = loadTables();
    return t;
}

inline int lastDigit(int n)
{
    const int d = n % 10;
    return d < 0 ? d + 10 : d;
}

inline int gridHalf(const Tables &t, GridKind kind, int n)
{
    return unsigned(n) <= unsigned(kNumbers) ? t.gridHalf[int(kind)][n] : 0;
}

} // namespace

QString FiveGrids::text() const
{
    // Written by hand: the searches write this text for every name they list.
    char buffer[64];
    char *p = buffer;
    for (int n : {tian, ren, di, zong, wai}) {
        if (p != buffer)
            *p++ = ',';
        unsigned v = n < 0 ? 0u - unsigned(n) : unsigned(n);
        char digits[12];
        int k = 0;
        do {
            digits[k++] = char('0' + v % 10);
            v /= 10;
        } while (v);
        if (n < 0)
            *p++ = '-';
        while (k)
            *p++ = digits[--k];
    }
    return QString::fromLatin1(buffer, p - buffer);
}

QString elementText(Element e)
{
    return QString(QChar(kElementChars[int(e)]));
}

QString SanCai::text() const
{
    return QString(QChar(kElementChars[int(tian)])) + QChar(kElementChars[int(ren)]) +
           QChar(kElementChars[int(di)]);
}

QString luckText(Luck luck)
{
    switch (luck) {
    case Luck::Excellent:
        return QStringLiteral("大吉");
    case Luck::Good:
        return QStringLiteral("吉");
    case Luck::Mixed:
        return QStringLiteral("半吉");
    case Luck::Poor:
        return QStringLiteral("凶");
    case Luck::Dire:
        return QStringLiteral("大凶");
    case Luck::Fair:
        return QStringLiteral("平");
    case Luck::None:
        break;
    }
    return {};
}

Luck luckFromText(QStringView word)
{
    word = word.trimmed();
    if (word == u"大吉")
        return Luck::Excellent;
    if (word == u"吉")
        return Luck::Good;
    if (word == u"半吉")
        return Luck::Mixed;
    if (word == u"凶")
        return Luck::Poor;
    if (word == u"大凶")
        return Luck::Dire;
    if (word == u"平")
        return Luck::Fair;
    return Luck::None;
}

QString NameScore::lucksText() const
{
    return luckText(sanCaiLucks.sanCai) + QLatin1Char(',') + luckText(sanCaiLucks.base) +
           QLatin1Char(',') + luckText(sanCaiLucks.success) + QLatin1Char(',') + luckText(social);
}

FiveGrids GridsFromStrokes(const int *surname, int surnameLength, const int *given, int givenLength)
{
    int surnameSum = 0, last = 0, tian = 0, extra = 0;
    if (surnameLength == 1) {
        surnameSum = last = surname[0];
        tian = surname[0] + 1;
        extra += 1;
    } else if (surnameLength == 2) {
        surnameSum = tian = surname[0] + surname[1];
        last = surname[1];
    }
    int givenSum = 0, first = 0, di = 0;
    if (givenLength >= 1 && givenLength <= 3) {
        for (int i = 0; i < givenLength; ++i)
            givenSum += given[i];
        first = given[0];
        di = givenSum;
        if (givenLength == 1) {
            di += 1;
            extra += 1;
        }
    }
    FiveGrids g;
    g.tian = tian;
    g.ren = last + first;
    g.di = di;
    g.zong = surnameSum + givenSum;
    g.wai = g.zong - g.ren + extra;
    return g;
}

QList<QStringView> splitCharacters(QStringView text)
{
    QList<QStringView> out;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype n =
            (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ? 2
                : 1;
        out.append(text.mid(i, n));
        i += n;
    }
    return out;
}

namespace {

// Strokes of up to four characters of text into out; returns the number of characters (which may
// exceed four: only the count is then of use).
template <typename Lookup>
int strokesOf(QStringView text, const Lookup &strokes, int *out, int capacity)
{
    int count = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype n =
            (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ? 2
                : 1;
        if (count < capacity)
            out[count] = strokes(text.mid(i, n));
        ++count;
        i += n;
    }
    return count;
}

template <typename Lookup>
FiveGrids gridsWith(QStringView surname, QStringView given, const Lookup &strokes)
{
    int s[4] = {}, g[4] = {};
    const int ns = strokesOf(surname, strokes, s, 4);
    const int ng = strokesOf(given, strokes, g, 4);
    return GridsFromStrokes(s, ns, g, ng);
}

} // namespace

FiveGrids ComputeFiveGrids(const QString &surname, const QString &given,
                           const StrokeLookup &strokes)
{
    return gridsWith(surname, given, strokes);
}

namespace {

// Strokes through the Kangxi cache, with a per-thread memo in front of it: the first lookup of a
// character in a thread reaches the cache (and through it the tables), later ones are one array
// read. Stroke counts never change during a run, so the memo cannot go stale.
int cachedStrokes(QStringView ch)
{
    if (ch.size() != 1)
        return CachedKangxiStrokes(ch);
    thread_local std::unique_ptr<std::int16_t[]> memo;
    if (!memo) {
        memo.reset(new std::int16_t[0x10000]);
        std::fill_n(memo.get(), 0x10000, std::int16_t(-1));
    }
    std::int16_t &slot = memo[ch.at(0).unicode()];
    if (slot < 0)
        slot = std::int16_t(CachedKangxiStrokes(ch));
    return slot;
}

} // namespace

FiveGrids ComputeFiveGrids(const QString &surname, const QString &given)
{
    return gridsWith(surname, given, cachedStrokes);
}

NameScore ScoreName(const QString &surname, const QString &given)
{
    return ScoreGrids(ComputeFiveGrids(surname, given));
}

QString NumberElement(int n)
{
    return elementText(numberElementOf(n));
}

SanCai SanCaiOf(const FiveGrids &grids)
{
    return {numberElementOf(grids.tian), numberElementOf(grids.ren), numberElementOf(grids.di)};
}

Luck gridLuckOf(int n)
{
    return unsigned(n) <= unsigned(kNumbers) ? tables().gridLuck[n] : Luck::None;
}

QString GridLuck(int n)
{
    return luckText(gridLuckOf(n));
}

double GridDeduction(int n, GridKind grid)
{
    return gridHalf(tables(), grid, n) / 2.0;
}

SanCaiLuck sanCaiLucksOf(SanCai sanCai)
{
    return tables().sanCaiLuck[sanCai.index()];
}

namespace {

int tripleIndex(const QString &triple)
{
    if (triple.size() != 3)
        return -1;
    int index = 0;
    for (QChar c : triple) {
        const QStringView elements(kElementChars);
        const qsizetype e = elements.indexOf(c);
        if (e < 0)
            return -1;
        index = index * 5 + int(e);
    }
    return index;
}

} // namespace

SanCaiLuck SanCaiLucks(const QString &triple)
{
    const int i = tripleIndex(triple);
    return i < 0 ? SanCaiLuck{} : tables().sanCaiLuck[i];
}

Luck socialLuckOf(int ren, int wai)
{
    return tables().social[lastDigit(ren) * 10 + lastDigit(wai)];
}

QString SocialLuck(int ren, int wai)
{
    return luckText(socialLuckOf(ren, wai));
}

NumberRecordData NumberRecord(int n)
{
    return unsigned(n) <= unsigned(kNumbers) ? tables().records[n] : NumberRecordData{};
}

NameScore ScoreGrids(const FiveGrids &grids)
{
    const Tables &t = tables();
    NameScore s;
    s.grids = grids;
    s.sanCai = SanCaiOf(grids);
    const int triple = s.sanCai.index();
    s.sanCaiLucks = t.sanCaiLuck[triple];
    const int socialKey = lastDigit(grids.ren) * 10 + lastDigit(grids.wai);
    s.social = t.social[socialKey];

    const int hTian = gridHalf(t, GridKind::Tian, grids.tian);
    const int hRen = gridHalf(t, GridKind::Ren, grids.ren);
    const int hDi = gridHalf(t, GridKind::Di, grids.di);
    const int hZong = gridHalf(t, GridKind::Zong, grids.zong);
    const int hWai = gridHalf(t, GridKind::Wai, grids.wai);
    const auto &h = t.sanCaiHalf[triple];
    const int hSocial = t.socialHalf[socialKey];
    s.dTian = hTian * 0.5;
    s.dRen = hRen * 0.5;
    s.dDi = hDi * 0.5;
    s.dZong = hZong * 0.5;
    s.dWai = hWai * 0.5;
    s.dSanCai = h[0] * 0.5;
    s.dBase = h[1] * 0.5;
    s.dSuccess = h[2] * 0.5;
    s.dSocial = hSocial * 0.5;
    // Half points add up exactly, so the total needs no rounding.
    s.total = 100.0 - (hTian + hRen + hDi + hZong + hWai + h[3] + hSocial) * 0.5;
    return s;
}

NameScore ScoreName(const QString &surname, const QString &given, const StrokeLookup &strokes)
{
    return ScoreGrids(ComputeFiveGrids(surname, given, strokes));
}

QString ScoreVerdict(double total)
{
    constexpr double eps = 1e-7;
    if (total >= 90 - eps)
        return QStringLiteral(
            "你的名字取得非常棒，成功与惊喜将会伴随你的一生。但千万注意不要失去上进心。");
    if (total >= 80 - eps)
        return QStringLiteral(
            "你的名字取得不错，如果与命理搭配得当，相信它会助你一生顺利的，祝你好运！");
    if (total >= 70 - eps)
        return QStringLiteral("你的名字可能不太理想，要想赢得成功，必须比别人付出更多的艰辛和汗水。"
                              "如果有条件，改个名字也未尝不可。");
    if (total >= 60 - eps)
        return QStringLiteral(
            "你的名字可能不太好，如果可能的话，不妨尝试改变一下，也许会有事半功倍之效。");
    return QStringLiteral("你的名字可能不是很好。强烈建议你换个名字试试，也许人生会因此而改变的。");
}

QString scoreText(double total)
{
    QString s = QString::number(std::round(total * 10.0) / 10.0, 'f', 1);
    if (s.endsWith(QLatin1String(".0")))
        s.chop(2);
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

SanCaiTexts SanCaiText(const QString &triple)
{
    const int i = tripleIndex(triple);
    return i < 0 ? SanCaiTexts{} : tables().sanCaiTexts[i];
}

SocialText SocialRelation(int ren, int wai)
{
    return tables().socialTexts[lastDigit(ren) * 10 + lastDigit(wai)];
}

QString TraitText(int ren)
{
    return tables().traits[lastDigit(ren)];
}

} // namespace jm
