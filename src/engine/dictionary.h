#pragma once

#include <QFlags>
#include <QString>
#include <QStringView>

#include <array>

namespace jm {

// One character's record.
struct CharInfo {
    QString ch;                 // the character
    int simplifiedStrokes = -1; // strokes of the simplified form; -1 outside the GB2312 hanzi
    int kangxiStrokes = 0;      // Kangxi strokes; 0 when no table knows the character
    QString pinyin;             // first reading, small letters, no tone ("zhang", "lv")
    QString element;            // 金, 木, 水, 火, 土, or 未 when unknown
    QString traditional;        // traditional form

    bool operator==(const CharInfo &) const = default;
};

// The fields LookupCharInfo computes.
enum class CharField : unsigned {
    SimplifiedStrokes = 0x01,
    KangxiStrokes = 0x02,
    Pinyin = 0x04,
    Element = 0x08,
    Traditional = 0x10,
};
Q_DECLARE_FLAGS(CharFields, CharField)
Q_DECLARE_OPERATORS_FOR_FLAGS(CharFields)
inline constexpr CharFields kAllCharFields = CharFields(0x1f);

// All lookups take one character (one code point). Empty text, several characters and anything the
// tables do not list give the neutral values: -1, 0, "未", the empty text. The tables are read and
// indexed once, at the first lookup; after that every lookup is a constant-time array access and
// may be called from any thread.

// Strokes of the simplified form, from the GB2312 stroke array (0 for the five unassigned code
// points 0xD7FA-0xD7FE); -1 for a character outside rows 0xB0-0xF7 / columns 0xA1-0xFE.
int SimplifiedStrokes(QStringView ch);

// Kangxi strokes, from the first table that lists the character: the name stroke table, the
// traditional stroke table, the fixed stroke table, the stroke groups. 0 when none does.
int KangxiStrokes(QStringView ch);

// KangxiStrokes through the run's Kangxi cache. An empty ch clears the cache and gives 0.
int CachedKangxiStrokes(QStringView ch);
// The cache as text: "[张]11/[伟]11/", entries in lookup order.
QString KangxiCacheText();

// 金, 木, 水, 火 or 土 from the element table (the five element characters are themselves); 未 when
// the table does not list the character.
QString CharElement(QStringView ch);

// The traditional form of text, character by character: 钟 gives 鍾, the override table decides the
// characters it lists (surnames such as 于 余 范 后 keep their form), OpenCC's s2t mapping the rest.
// Characters without a traditional form stay as they are.
QString TraditionalForm(QStringView text);

// First reading in small letters without tone ("a", "zhang", "lv"); empty for a character without
// one (not a Chinese character).
QString FirstPinyin(QStringView ch);

// The first reading numbered with its tone ("zeng1" for 曾 as a word, "lv3" for 旅); empty for a
// character without one.
QString FirstReading(QStringView ch);

// Every reading of the character with tone marks, comma-separated: the common (first) reading first,
// then the others in the order of the pinyin table ("céng,zēng" for 曾, "ā,a,ē" for 阿); the first
// reading without tone when the table does not list it; empty for an empty ch.
QString TonedPinyin(QStringView ch);

// The reading of each character of a surname as a surname, with tone marks: 曾 {"zēng"}, 单
// {"shàn"}, 尉迟 {"yù", "chí"}. A surname the surname table does not list is read character by
// character (a character the table lacks takes its common reading; an unknown one the empty text).
QStringList SurnameReadings(const QString &surname);

// A numbered syllable written with its tone mark: "lve4" -> "lüè", "a5" -> "a", "m2" stays "m2".
QString ToneMarked(QStringView syllable);

// The record of ch. When an entry of the surname cache has the same (non-empty) ch, all fields are
// that entry's. Otherwise ch is set and each wanted field is computed (Kangxi strokes uncached,
// pinyin the first reading); the other fields of info keep their values.
void LookupCharInfo(QStringView ch, CharFields wanted, CharInfo &info);
CharInfo LookupCharInfo(QStringView ch, CharFields wanted = kAllCharFields);

// The surname cache: the surname's first and, for a two-character surname, second character,
// filled by a generator before a run. Entries with an empty ch never match.
void SetSurnameCache(const CharInfo &first, const CharInfo &second = {});
void ClearSurnameCache();
std::array<CharInfo, 2> SurnameCache();

// The 6763 GB2312 hanzi in code order (rows 0xB0-0xF7).
QStringList Gb2312Hanzi();

// Reads and indexes the tables now (they are otherwise read at the first lookup).
void LoadDictionary();
// Reads and indexes the tables into a fresh index that is then thrown away; returns the number of
// characters indexed. For measuring the load time.
int IndexDictionaryTables();

} // namespace jm
