#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <functional>

namespace jm {

// Kangxi strokes of one character (a single code point, possibly a surrogate pair).
using StrokeLookup = std::function<int(QStringView ch)>;

// The five grids of a name. The numbers are neither reduced nor capped: names with many strokes can
// give 总格 or 外格 above 81.
struct FiveGrids {
    int tian = 0; // 天格
    int ren = 0;  // 人格 (主运)
    int di = 0;   // 地格 (前运)
    int zong = 0; // 总格 (后运)
    int wai = 0;  // 外格 (变格)

    // "16,22,18,33,12": 天格, 人格, 地格, 总格, 外格.
    QString text() const;
    bool operator==(const FiveGrids &) const = default;
};

enum class GridKind : std::uint8_t { Tian, Ren, Di, Zong, Wai };

// The five elements in the order of the number rule: 1, 2 木; 3, 4 火; 5, 6 土; 7, 8 金; 9, 0 水.
enum class Element : std::uint8_t { Wood, Fire, Earth, Metal, Water };

// 木, 火, 土, 金, 水.
QString elementText(Element e);

// The element of a grid number by its last decimal digit.
constexpr Element numberElementOf(int n)
{
    constexpr Element byDigit[10] = {Element::Water, Element::Wood,  Element::Wood,  Element::Fire,
                                     Element::Fire,  Element::Earth, Element::Earth, Element::Metal,
                                     Element::Metal, Element::Water};
    const int d = n % 10;
    return byDigit[d < 0 ? d + 10 : d];
}

// The three talents: the elements of 天格, 人格 and 地格.
struct SanCai {
    Element tian = Element::Wood;
    Element ren = Element::Wood;
    Element di = Element::Wood;

    // "土木金".
    QString text() const;
    // 0 … 124, the position of the triple among all 125 (木木木 = 0, 水水水 = 124).
    int index() const { return int(tian) * 25 + int(ren) * 5 + int(di); }
    bool operator==(const SanCai &) const = default;
};

// Lucks of grid numbers (大吉 … 大凶), and of the three talents and the social relations (吉, 平,
// 凶).
enum class Luck : std::uint8_t {
    None,      // a number without luck (outside 1 … 81) or a key the tables lack
    Excellent, // 大吉
    Good,      // 吉
    Mixed,     // 半吉
    Poor,      // 凶
    Dire,      // 大凶
    Fair,      // 平
};

QString luckText(Luck luck); // empty for Luck::None
Luck luckFromText(QStringView word);

// The three lucks read from the three-talents table for one triple.
struct SanCaiLuck {
    Luck sanCai = Luck::None;  // 三才
    Luck base = Luck::None;    // 基础运
    Luck success = Luck::None; // 成功运
};

// A record of the 81-number table: summary, luck word, category (hint) and details (HTML with
// <BR>).
struct NumberRecordData {
    bool found = false;
    QString summary;
    QString luck;
    QString category;
    QString detail;
};

// The score: nine deductions and the total, with what they were computed from.
struct NameScore {
    double dTian = 0;
    double dRen = 0;
    double dDi = 0;
    double dZong = 0;
    double dWai = 0;
    double dSanCai = 0;
    double dBase = 0;
    double dSuccess = 0;
    double dSocial = 0;
    double total = 100; // 100 − the nine deductions, in steps of 0.5 between 47 and 100

    FiveGrids grids;
    SanCai sanCai;
    SanCaiLuck sanCaiLucks;
    Luck social = Luck::None;

    // "16,22,18,33,12" (天格, 人格, 地格, 总格, 外格).
    QString gridsText() const { return grids.text(); }
    // "凶,凶,凶,平" (三才, 基础运, 成功运, 人际关系).
    QString lucksText() const;
};

// The grids of a name from the Kangxi strokes of its characters: a surname of one or two
// characters and a given name of one, two or three. A part of any other length contributes nothing.
FiveGrids GridsFromStrokes(const int *surname, int surnameLength, const int *given,
                           int givenLength);

// The grids of surname and given name, with strokes from the Kangxi cache (or from strokes). Each
// thread remembers the strokes it has had from the cache, so a character reaches the cache once per
// thread.
FiveGrids ComputeFiveGrids(const QString &surname, const QString &given);
FiveGrids ComputeFiveGrids(const QString &surname, const QString &given,
                           const StrokeLookup &strokes);

// "木", "火", "土", "金" or "水".
QString NumberElement(int n);
SanCai SanCaiOf(const FiveGrids &grids);

// The luck word of 1 … 81 from the luck table; empty for any other number.
QString GridLuck(int n);
Luck gridLuckOf(int n);
// The deduction for grid number n standing as the given grid (0 outside 1 … 81).
double GridDeduction(int n, GridKind grid);
// The three lucks of a triple such as "土木金" (Luck::None each when the table has no such key).
SanCaiLuck SanCaiLucks(const QString &triple);
SanCaiLuck sanCaiLucksOf(SanCai sanCai);
// The relation luck keyed by the last digits of 人格 and 外格.
QString SocialLuck(int ren, int wai);
Luck socialLuckOf(int ren, int wai);
// The four fields of the 81-number record of n (found = false outside 1 … 81).
NumberRecordData NumberRecord(int n);

// The score of a name; ScoreGrids is the same from grids already computed.
NameScore ScoreName(const QString &surname, const QString &given);
NameScore ScoreName(const QString &surname, const QString &given, const StrokeLookup &strokes);
NameScore ScoreGrids(const FiveGrids &grids);

// The verdict sentence of a total (bands below 60, 60–70, 70–80, 80–90, 90 and above; a total no
// more than 1e-7 below a boundary counts as reaching it).
QString ScoreVerdict(double total);

// A total as the report writes it: one decimal at most, no trailing zeros ("73.5", "100").
QString scoreText(double total);

// Texts of the three-talents table for one triple: the verdict, its luck, the twelve topics, the
// 基础运 text and luck, the 成功运 text and luck (empty fields when the triple is unknown).
struct SanCaiTexts {
    QString verdict;
    QString luck;
    QString details;
    QString base;
    QString baseLuck;
    QString success;
    QString successLuck;
};
SanCaiTexts SanCaiText(const QString &triple);

// Text and luck of the relation record for the last digits of 人格 and 外格.
struct SocialText {
    QString text;
    QString luck;
};
SocialText SocialRelation(int ren, int wai);

// The personality text for the last digit of 人格 (up to the line end).
QString TraitText(int ren);

// Splits text into characters (code points; a surrogate pair stays one character).
QList<QStringView> splitCharacters(QStringView text);

} // namespace jm
