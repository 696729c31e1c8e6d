#include "service/dictionary_data.h"

#include "core/resources.h"

#include <algorithm>

namespace jm {

QString tonelessSyllable(const QString &toned)
{
    static const QString marked = QStringLiteral("āáǎàōóǒòēéěèīíǐìūúǔùǖǘǚǜüńňǹḿ");
    static const QString plain = QStringLiteral("aaaaooooeeeeiiiiuuuuvvvvvnnnm");
    QString out;
    out.reserve(toned.size());
    for (QChar c : toned) {
        const qsizetype at = marked.indexOf(c);
        out += at >= 0 ? plain.at(at) : c.toLower();
    }
    return out;
}

DictionaryData::DictionaryData()
{
    const QString text = readResourceText(QStringLiteral(":/service/dictionary.txt"));
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const auto f = line.split(QLatin1Char('|'));
        if (f.size() < 11)
            continue;
        DictionaryEntry e;
        e.ch = f[0].toString();
        e.page = f[1].toString();
        e.readings = f[2].toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
        e.radical = f[3].toString();
        e.radicalNumber = f[4].toInt();
        e.residualStrokes = f[5].toInt();
        e.totalStrokes = f[6].toInt();
        e.level = f[7].toInt();
        e.traditional = f[8].toString();
        e.simplified = f[9].toString();
        e.definition = f[10].toString();
        const int index = int(entries_.size());
        if (byChar_.contains(e.ch))
            continue;
        byChar_.insert(e.ch, index);
        byPage_.insert(e.page, index);
        QStringList done;
        for (const QString &r : e.readings) {
            const QString s = tonelessSyllable(r);
            if (!done.contains(s)) {
                bySyllable_[s].append(index);
                done.append(s);
            }
        }
        byRadical_[e.radicalNumber].append(index);
        entries_.append(std::move(e));
    }
    // Lines "char|word：explanation|…".
    const QString words = readResourceText(QStringLiteral(":/service/char_words.txt"));
    for (QStringView line : QStringView(words).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const auto f = line.split(QLatin1Char('|'));
        const auto it = byChar_.constFind(f[0].toString());
        if (it == byChar_.constEnd() || !entries_[*it].words.isEmpty())
            continue;
        for (qsizetype i = 1; i < f.size(); ++i) {
            const qsizetype colon = f[i].indexOf(u'：');
            if (colon > 0)
                entries_[*it].words.append({f[i].left(colon).toString(), f[i].mid(colon + 1).toString()});
        }
    }
}

const DictionaryData &DictionaryData::instance()
{
    static const DictionaryData data;
    return data;
}

const DictionaryEntry *DictionaryData::byChar(const QString &ch) const
{
    const auto it = byChar_.constFind(ch);
    return it == byChar_.constEnd() ? nullptr : &entries_[*it];
}

const DictionaryEntry *DictionaryData::byPage(const QString &page) const
{
    const auto it = byPage_.constFind(page);
    return it == byPage_.constEnd() ? nullptr : &entries_[*it];
}

const QList<int> *DictionaryData::bySyllable(const QString &syllable) const
{
    const auto it = bySyllable_.constFind(syllable);
    return it == bySyllable_.constEnd() ? nullptr : &*it;
}

QStringList DictionaryData::syllables() const
{
    QStringList list = bySyllable_.keys();
    std::sort(list.begin(), list.end());
    return list;
}

const QList<int> *DictionaryData::byRadical(int radicalNumber) const
{
    const auto it = byRadical_.constFind(radicalNumber);
    return it == byRadical_.constEnd() ? nullptr : &*it;
}

} // namespace jm
