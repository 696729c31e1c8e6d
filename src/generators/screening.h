#pragma once

#include "engine/numerology.h"
#include "generate/batch_worker.h"
#include "generate/result_list.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <vector>

namespace jm {

// Numerology screening: every two-character given name of a pool whose element, grid numbers and
// three talents pass the chosen lists. No score; the names keep the order they were found in.

// The columns of the screening list: 编号, 名字, 五行, 天格, 人格, 地格, 外格, 总格, 三才.
QList<ListColumn> ScreeningColumns();

// The form's initial lists: 天格 every number 1 … 81 (no trailing comma); 人格, 地格, 外格, 总格
// the numbers graded 大吉, 吉 or 半吉, each followed by ","; 三才 the triples graded 吉 or 平 in
// the order of the chooser, each followed by ",".
QString DefaultTianList();
QString DefaultGridList();
QString DefaultSanCaiList();

// The 125 triples in the order the three-talents chooser lists them.
const QStringList &ScreeningSanCaiOrder();

// A list text such as "1,3,5," read the way the lists are tested: a value is in the list when
// "," + value + "," occurs in "," + list + ",".
class NumberList {
public:
    NumberList() = default;
    explicit NumberList(const QString &text);
    bool contains(int n) const { return n >= 0 && size_t(n) < in_.size() && in_[size_t(n)]; }

private:
    std::vector<bool> in_;
};

class TripleList {
public:
    TripleList() = default;
    explicit TripleList(const QString &text);
    bool contains(SanCai s) const { return in_[size_t(s.index())]; }

private:
    std::array<bool, 125> in_{};
};

// The lists a run tests against: 人格, 地格, 外格, 总格 and 三才 (天格 is never tested).
struct ScreeningLists {
    QString ren;
    QString di;
    QString wai;
    QString zong;
    QString sanCai;
};

// The lists as the window's edit boxes hold them. The window sets them whenever a box changes; a
// running search reads them anew for every pair, so an edit applies to the pairs that follow.
class LiveScreeningLists {
public:
    void set(const ScreeningLists &lists);
    // Parses the lists again when they changed since the version given; returns the new version.
    quint64 refresh(quint64 version, NumberList *ren, NumberList *di, NumberList *wai,
                    NumberList *zong, TripleList *sanCai) const;
    quint64 version() const { return version_.load(); }

private:
    mutable QMutex mutex_;
    ScreeningLists lists_;
    std::atomic<quint64> version_{1};
};

// The five element restrictions of a run: the element texts ticked in each row and whether the
// row's switch is ticked.
struct ElementRule {
    bool on = false;
    QStringList elements; // "金", "木", "水", "火", "土"
};
struct ScreeningCriteria {
    ElementRule second;  // 第二个字五行限定
    ElementRule third;   // 第三个字五行限定
    ElementRule mustHave; // 所有的字必须带五行(含姓)
    ElementRule mustNot;  // 所有的字不能带五行(含姓)
};

// The character-to-element table of the element document: the body of its section "汉字五行属性"
// ("{stroke count}" groups and lines such as “土”：一乙). Lookups follow the rule of the built-in
// table: an element character is itself; any other text takes the element character that stands
// last before its first occurrence; "未" when it does not occur or no element precedes it.
class ElementTable {
public:
    ElementTable() = default;
    explicit ElementTable(const QString &documentText);

    bool isEmpty() const { return body_.isEmpty(); }
    QString elementOf(const QString &text) const;

private:
    QString body_;
    QHash<char16_t, char16_t> single_;
};

// "姓氏" + surname + "的属性为" + element + ",因此为固定选项".
QString SurnameElementNote(const QString &surname, const QString &element);

// The documents of a run, fetched from the site: the pools ("Y20120128/name2.htm") and the element
// table ("vipdata/baobaofile.txt"). Each is kept for the rest of the program's run once a fetch
// returned it. Safe from any thread.
namespace screening {
QString poolDocumentUrl();
QString elementDocumentUrl();
QString cachedPoolDocument();
QString cachedElementDocument();
QString storePoolDocument(const QByteArray &bytes);
QString storeElementDocument(const QByteArray &bytes);
// The kept text, or a blocking fetch now (worker threads and the command line).
QString poolDocument();
// The kept element document when it holds "男", else a blocking fetch now.
QString elementDocument();
void resetForTesting();
} // namespace screening

// The pool of a sex (0 男, 1 女): the entries between the braces of the first "男{…}" or "女{…}" of the
// document, split at "/". Entries are trimmed, and only those of one Chinese character are kept.
QStringList ScreeningPool(const QString &document, int sex);

// The message of a run that cannot get its documents.
inline const QString kScreeningNetworkFailure = QStringLiteral("网络故障,请检查防火墙设置");

// Everything a run is made of, apart from the lists.
struct ScreeningRun {
    QString surname;
    ScreeningCriteria criteria;
    QStringList pool;
    ElementTable table;
};

// The rows a run lists, in the order found (a outermost, b inner, doubled characters included);
// for the command line and the tests. evaluated, when given, counts the pairs tried.
QList<QStringList> ScreenNames(const ScreeningRun &run, const ScreeningLists &lists);

// The search on a thread of its own: fetches the documents when they are not held, then tries every
// pair. Rows go out in batches; progressed() reports a few times a second and at the end.
class ScreeningWorker : public BatchWorker {
    Q_OBJECT
public:
    // run.pool and run.table are filled by the worker from the documents; sex chooses the pool.
    ScreeningWorker(const ScreeningRun &run, int sex, const LiveScreeningLists *lists,
                    QObject *parent = nullptr);

signals:
    void progressed(qint64 evaluated, qint64 passed, qint64 total);
    // The run could not start: the element table (title "ErrorCode3") or the pool was missing.
    void failed(const QString &title, const QString &text);

protected:
    void work() override;

private:
    ScreeningRun run_;
    int sex_;
    const LiveScreeningLists *lists_;
};

} // namespace jm
