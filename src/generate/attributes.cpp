#include "generate/attributes.h"

#include "engine/dictionary.h"
#include "engine/numerology.h"

namespace jm {

QList<ListColumn> AttributeColumns()
{
    return {{QStringLiteral("名字"), 100},
            {QStringLiteral("拼音"), 200},
            {QStringLiteral("简体笔画"), 170},
            {QStringLiteral("繁体笔画"), 170},
            {QStringLiteral("五行"), 200}};
}

QStringList AttributeRow(const QString &name)
{
    QString pinyin, simplified, kangxi, element;
    for (QStringView ch : splitCharacters(name)) {
        const CharInfo info = LookupCharInfo(ch);
        const QString c = ch.toString();
        pinyin += c + QLatin1Char('(') + info.pinyin + QLatin1Char(')');
        simplified += c + QLatin1Char('(') + QString::number(info.simplifiedStrokes) + QLatin1Char(')');
        kangxi += c + QLatin1Char('(') + QString::number(info.kangxiStrokes) + QLatin1Char(')');
        element += (info.traditional.isEmpty() ? c : info.traditional) + QLatin1Char('(') +
                   info.element + QLatin1Char(')');
    }
    return {name, pinyin, simplified, kangxi, element};
}

AttributeWorker::AttributeWorker(const QString &surname, const QStringList &names, QObject *parent)
    : BatchWorker(parent), surname_(surname), names_(names)
{
}

void AttributeWorker::work()
{
    // The first lookup loads the dictionary's tables; do it before the first row.
    for (QStringView ch : splitCharacters(surname_))
        LookupCharInfo(ch);
    const qsizetype n = names_.size();
    setProgress(0);
    for (qsizetype j = 0; j < n; ++j) {
        if (!checkpoint())
            return;
        setProgress(int((j + 1) * 100 / n));
        addRow(AttributeRow(names_.at(j)));
    }
}

} // namespace jm
