#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace jm {

// One character of the site's dictionary (data/service/dictionary.txt).
struct DictionaryEntry {
    QString ch;
    QString page;         // page file below /html3/
    QStringList readings; // toned, most common first
    QString radical;
    int radicalNumber = 0;
    int residualStrokes = 0;
    int totalStrokes = 0;
    int level = 0; // 1–3 in the 2013 list of standard characters, 0 when not listed
    QString traditional;
    QString simplified;
    QString definition; // English (Unihan)
    // Common words with their Chinese explanations (data/service/char_words.txt), most used first.
    QList<std::pair<QString, QString>> words;
};

class DictionaryData {
public:
    static const DictionaryData &instance();

    const QList<DictionaryEntry> &entries() const { return entries_; }
    const DictionaryEntry *byChar(const QString &ch) const;
    const DictionaryEntry *byPage(const QString &page) const;
    // Toneless syllable ("zhong", ü written "v") → entries that have it as one of their readings.
    const QList<int> *bySyllable(const QString &syllable) const;
    QStringList syllables() const; // sorted
    const QList<int> *byRadical(int radicalNumber) const;

private:
    DictionaryData();
    QList<DictionaryEntry> entries_;
    QHash<QString, int> byChar_;
    QHash<QString, int> byPage_;
    QHash<QString, QList<int>> bySyllable_;
    QHash<int, QList<int>> byRadical_;
};

// "zhōng" → "zhong", "lǜ" → "lv".
QString tonelessSyllable(const QString &toned);

} // namespace jm
