#include "generate/list_filter.h"

#include "engine/dictionary.h"

namespace jm {

namespace {

QString charAt(const QString &text, int index)
{
    return index >= 0 && index < text.size() ? QString(text.at(index)) : QString();
}

} // namespace

bool PassesListFilter(const QStringList &row, int surnameLength, const ListFilterCriteria &c,
                      const KangxiLookup &kangxi)
{
    using Tab = ListFilterCriteria::Tab;
    const QString name = row.value(1);
    const int s = surnameLength == 2 ? 2 : 1;
    switch (c.tab) {
    case Tab::Elements: {
        const QString elements = row.value(4);
        const QString e2 = charAt(elements, s);
        const QString e3 = charAt(elements, s + 1);
        if (!c.second.isEmpty() && !c.second.contains(e2))
            return false;
        if (!c.third.isEmpty() && !c.third.contains(e3))
            return false;
        for (const QString &e : c.mustHave)
            if (!elements.contains(e))
                return false;
        for (const QString &e : c.mustNot)
            if (elements.contains(e))
                return false;
        return true;
    }
    case Tab::Strokes: {
        auto strokes = [&](int index) {
            if (index < 0 || index >= name.size())
                return 0;
            if (c.kangxi)
                return kangxi ? kangxi(name.at(index)) : KangxiStrokes(QStringView(name).mid(index, 1));
            return std::max(0, SimplifiedStrokes(QStringView(name).mid(index, 1)));
        };
        int surname = 0;
        for (int i = 0; i < s; ++i)
            surname += strokes(i);
        const int g1 = strokes(s);
        const int g2 = strokes(s + 1);
        if (g1 < c.g1Low || g1 > c.g1High || g2 < c.g2Low || g2 > c.g2High)
            return false;
        const int total = surname + g1 + g2;
        return total >= c.totalLow && total <= c.totalHigh;
    }
    case Tab::Pinyin: {
        const QString p1 = FirstPinyin(QStringView(name).mid(s, 1));
        const QString p2 = s + 1 < name.size() ? FirstPinyin(QStringView(name).mid(s + 1, 1)) : QString();
        if (!c.pinyin2.isEmpty() && c.pinyin2.compare(p1, Qt::CaseInsensitive) != 0)
            return false;
        if (!c.pinyin3.isEmpty() && c.pinyin3.compare(p2, Qt::CaseInsensitive) != 0)
            return false;
        if (!c.pinyinAny.isEmpty() &&
            !(QLatin1Char('|') + p1 + QLatin1Char('|') + p2 + QLatin1Char('|'))
                 .contains(QLatin1Char('|') + c.pinyinAny + QLatin1Char('|'), Qt::CaseInsensitive))
            return false;
        return true;
    }
    case Tab::Text:
        return name.contains(c.text, Qt::CaseInsensitive);
    case Tab::Restore:
        return true;
    }
    return true;
}

ListFilterWorker::ListFilterWorker(const QList<QStringList> &rows, int surnameLength,
                                   const ListFilterCriteria &criteria, QObject *parent)
    : BatchWorker(parent), rows_(rows), surnameLength_(surnameLength), criteria_(criteria)
{
}

void ListFilterWorker::work()
{
    const qsizetype n = rows_.size();
    QList<bool> keep(n, true);
    // From the last row to the first, as rows are deleted.
    for (qsizetype k = 1; k <= n; ++k) {
        if (!checkpoint())
            return;
        const qsizetype i = n - k;
        keep[i] = PassesListFilter(rows_.at(i), surnameLength_, criteria_, {});
        setProgress(int(k * 100 / n));
    }
    int number = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (!keep.at(i))
            continue;
        QStringList row = rows_.at(i);
        if (!row.isEmpty())
            row[0] = QString::number(++number);
        kept_.append(row);
    }
}

} // namespace jm
