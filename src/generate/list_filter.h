#pragma once

#include "generate/batch_worker.h"

#include <QStringList>

#include <functional>

namespace jm {

// What the list filter of a scored list asks, by tab.
struct ListFilterCriteria {
    enum class Tab { Elements, Strokes, Pinyin, Text, Restore };
    Tab tab = Tab::Elements;

    // 根据五行筛选: the ticked boxes of each group (a group's master box only enables its boxes).
    QStringList second; // allowed elements of the first given-name character
    QStringList third;  // allowed elements of the second given-name character
    QStringList mustHave;
    QStringList mustNot;

    // 根据笔画数筛选: unticked ranges are 0 … 999.
    bool kangxi = false;
    int g1Low = 0, g1High = 999;
    int g2Low = 0, g2High = 999;
    int totalLow = 0, totalHigh = 999;

    // 根据拼音筛选: lower case, empty when not ticked.
    QString pinyin2;
    QString pinyin3;
    QString pinyinAny;

    // 根据文字筛选.
    QString text;
};

// Kangxi strokes of a character of the list (the search's stroke table); 0 when unknown.
using KangxiLookup = std::function<int(QChar)>;

// Whether a row (cells of a NameCandidate) passes the tab's test. surnameLength: 1 or 2.
bool PassesListFilter(const QStringList &row, int surnameLength, const ListFilterCriteria &c,
                      const KangxiLookup &kangxi);

// Filters rows on a worker thread: the kept rows renumbered 1, 2, 3, … come out in one batch.
class ListFilterWorker : public BatchWorker {
    Q_OBJECT
public:
    ListFilterWorker(const QList<QStringList> &rows, int surnameLength,
                     const ListFilterCriteria &criteria, QObject *parent = nullptr);
    const QList<QStringList> &kept() const { return kept_; }

protected:
    void work() override;

private:
    QList<QStringList> rows_;
    int surnameLength_;
    ListFilterCriteria criteria_;
    QList<QStringList> kept_;
};

} // namespace jm
