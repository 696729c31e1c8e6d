#pragma once

// What a good score does not tell: whether a name is hard to read, easy to misread or miswrite,
// sounds like something embarrassing, or is already worn by many children. Each finding has a
// level and one plain sentence; a name without findings is clean.

#include <QList>
#include <QString>

namespace jm {

enum class FindingLevel { Hint = 1, Caution = 2, Warning = 3 };

// 提示, 注意, 警告.
QString FindingLevelName(FindingLevel level);

enum class FindingKind {
    RareChar,   // 生僻字
    Polyphone,  // 多音字
    Tone,       // 声调与平仄
    Homophone,  // 谐音
    CommonWord, // 全名成词
    Strokes,    // 笔画
    Confusable, // 易混字形
};

// 生僻字, 多音字, 声调, 谐音, 成词, 笔画, 易混字形.
QString FindingKindName(FindingKind kind);

struct NameFinding {
    FindingKind kind;
    FindingLevel level;
    QString text; // one sentence, ending in "。"
};

// How many children may carry the same given name.
enum class NameCommonness { Common, Fewer, Rare };

// 常见, 较少, 罕见.
QString CommonnessName(NameCommonness c);

struct NameQuality {
    QString surname, given;
    QString readings;    // the full name's likely reading, "zhāng zǐ hán"
    QString tonePattern; // 平仄平 (轻 for a neutral reading, ？ for a character without one)
    NameCommonness commonness = NameCommonness::Rare;
    QString commonnessText; // one sentence on the commonness
    QList<NameFinding> findings;

    bool clean() const { return findings.isEmpty(); }
    bool hasWarning() const;
    // The highest level of the findings; 0 when clean.
    int worstLevel() const;
    // A short line for a list column: "警告：谐音；提示：多音字", empty when clean.
    QString summary() const;
};

// The findings of surname + given name (one or two characters each; a longer given name is
// checked as written). Tables are read at the first call; may be called from any thread.
NameQuality CheckName(const QString &surname, const QString &given);

// The findings as plain text lines (readings, tones, commonness, then one line per finding).
QString NameQualityText(const NameQuality &q);

// How many leading characters of a full name are the surname: 2 when the name has three or more
// characters and begins with a compound surname (欧阳, 司马), else 1.
int SurnameLength(const QString &fullName);

// Reads the tables now. Returns the number of characters indexed.
int LoadNameQualityTables();

// The level of a character in the list of standard characters (1, 2, 3), 0 when it is not there.
int StandardCharLevel(QChar ch);

} // namespace jm
