#include "generate/text_filter.h"

#include "engine/dictionary.h"
#include "engine/numerology.h"

namespace jm {

bool PassesTextFilter(const QString &name, const TextFilterCriteria &c)
{
    using Tab = TextFilterCriteria::Tab;
    const QList<QStringView> chars = splitCharacters(name);
    switch (c.tab) {
    case Tab::Elements: {
        QString elements;
        for (QStringView ch : chars)
            elements += CharElement(ch);
        if (c.mustHaveOn)
            for (const QString &e : c.mustHave)
                if (!elements.contains(e))
                    return false;
        if (c.mustNotOn)
            for (const QString &e : c.mustNot)
                if (elements.contains(e))
                    return false;
        return true;
    }
    case Tab::Strokes: {
        int sum = 0;
        int atPosition = 0;
        for (qsizetype i = 0; i < chars.size(); ++i) {
            const int n = c.kangxi ? KangxiStrokes(chars[i]) : SimplifiedStrokes(chars[i]);
            sum += n;
            if (i + 1 == c.position)
                atPosition = n;
        }
        if (c.totalOn && (sum < c.totalLow || sum > c.totalHigh))
            return false;
        if (c.positionOn && (atPosition < c.positionLow || atPosition > c.positionHigh))
            return false;
        return true;
    }
    case Tab::Pinyin: {
        QString readings = QStringLiteral("/");
        for (QStringView ch : chars)
            readings += FirstPinyin(ch) + QLatin1Char('/');
        return readings.contains(QLatin1Char('/') + c.pinyin.toLower() + QLatin1Char('/'),
                                 Qt::CaseInsensitive);
    }
    case Tab::Generation:
        return true;
    }
    return true;
}

QString WithGenerationalCharacter(const QString &name, int position, const QString &text)
{
    const QList<QStringView> chars = splitCharacters(name);
    if (position < 1 || position > chars.size())
        return name;
    QString out;
    for (qsizetype i = 0; i < chars.size(); ++i)
        out += (i + 1 == position) ? text : chars[i].toString();
    return out;
}

QString ApplyTextFilter(const QStringList &names, const TextFilterCriteria &criteria,
                        const ProgressFn &progress)
{
    QString kept;
    const qsizetype n = names.size();
    int shown = -1;
    for (qsizetype i = 0; i < n; ++i) {
        const int value = int((i + 1) * 100 / n);
        if (progress && value != shown)
            progress(shown = value);
        const QString &name = names.at(i);
        if (!PassesTextFilter(name, criteria))
            continue;
        kept += criteria.tab == TextFilterCriteria::Tab::Generation
                    ? WithGenerationalCharacter(name, criteria.generationPosition,
                                                criteria.generationText)
                    : name;
        kept += QLatin1Char(' ');
    }
    return kept;
}

QString SurnameElements(const QString &surname)
{
    QString out;
    for (QStringView ch : splitCharacters(surname)) {
        out += CharElement(ch);
    }
    return out;
}

} // namespace jm
