#include "generators/screening.h"

#include "engine/builtin_tables.h"
#include "engine/dictionary.h"
#include "fortune/http_client.h"
#include "generate/classic.h"
#include "generate/pool_documents.h"
#include "service/service_bases.h"

#include <QElapsedTimer>
#include <QMutexLocker>
#include <QRegularExpression>

namespace jm {

QList<ListColumn> ScreeningColumns()
{
    return {{QStringLiteral("编号"), 55}, {QStringLiteral("名字"), 100},
            {QStringLiteral("五行"), 70}, {QStringLiteral("天格"), 45},
            {QStringLiteral("人格"), 45}, {QStringLiteral("地格"), 45},
            {QStringLiteral("外格"), 45}, {QStringLiteral("总格"), 45},
            {QStringLiteral("三才"), 60}};
}

QString DefaultTianList()
{
    QStringList numbers;
    for (int n = 1; n <= 81; ++n)
        numbers << QString::number(n);
    return numbers.join(QLatin1Char(','));
}

QString DefaultGridList()
{
    QString out;
    for (int n = 1; n <= 81; ++n) {
        const QString luck = NumberLuck(n);
        if (luck == u"大吉" || luck == u"吉" || luck == u"半吉")
            out += QString::number(n) + QLatin1Char(',');
    }
    return out;
}

const QStringList &ScreeningSanCaiOrder()
{
    static const QStringList order = QStringLiteral(
        "金金火,火水木,火水火,火水土,火水金,火水水,土木木,土木火,土木土,土木金,土木水,土火木,土火火,"
        "土火土,土火金,土火水,土土木,土土火,土土土,土土金,土土水,土金木,土金火,土金土,土金金,土金水,"
        "土水木,土水火,土水土,土水金,土水水,金木木,金木火,金木土,金木金,金木水,金火木,金火火,金火土,"
        "金火金,金火水,金土木,金土火,金土土,金土金,金土水,金金木,金金土,金金金,金金水,金水木,金水火,"
        "金水土,金水金,金水水,水木木,水木火,水木土,水木金,水木水,水火木,水火火,水火土,水火金,木木木,"
        "木木火,木木土,木木金,木木水,木火木,木火火,木火土,木火金,木火水,木土木,木土火,木土土,木土金,"
        "木土水,木金木,木金火,木金土,木金金,木金水,木水木,木水火,木水土,木水金,木水水,火木木,火木火,"
        "火木土,火木金,火木水,火火木,火火火,火火土,火火金,火火水,火土木,火土火,火土土,火土金,火土水,"
        "火金木,火金火,火金土,火金金,火金水,水火水,水土木,水土火,水土土,水土金,水土水,水金木,水金火,"
        "水金土,水金金,水金水,水水木,水水火,水水土,水水金,水水水")
                                        .split(QLatin1Char(','));
    return order;
}

QString DefaultSanCaiList()
{
    QString out;
    for (const QString &triple : ScreeningSanCaiOrder()) {
        const Luck luck = SanCaiLucks(triple).sanCai;
        if (luck == Luck::Good || luck == Luck::Fair)
            out += triple + QLatin1Char(',');
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Lists

NumberList::NumberList(const QString &text)
{
    // An item matches a number only when it is the number's decimal text exactly ("05" and " 5"
    // match nothing), which is what the comma search does.
    constexpr int kLargest = 10000;
    for (QStringView item : QStringView(text).split(QLatin1Char(','))) {
        if (item.isEmpty() || item.size() > 5 || (item.size() > 1 && item.front() == u'0'))
            continue;
        bool ok = false;
        const int n = item.toInt(&ok);
        if (!ok || n < 0 || n > kLargest || !item.front().isDigit() || !item.back().isDigit())
            continue;
        if (size_t(n) >= in_.size())
            in_.resize(size_t(n) + 1, false);
        in_[size_t(n)] = true;
    }
}

TripleList::TripleList(const QString &text)
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        for (int t = 0; t < 125; ++t) {
            SanCai s{Element(t / 25), Element(t / 5 % 5), Element(t % 5)};
            h.insert(s.text(), s.index());
        }
        return h;
    }();
    for (QStringView item : QStringView(text).split(QLatin1Char(','))) {
        const auto it = index.constFind(item.toString());
        if (it != index.cend())
            in_[size_t(*it)] = true;
    }
}

void LiveScreeningLists::set(const ScreeningLists &lists)
{
    QMutexLocker lock(&mutex_);
    lists_ = lists;
    ++version_;
}

quint64 LiveScreeningLists::refresh(quint64 version, NumberList *ren, NumberList *di,
                                    NumberList *wai, NumberList *zong, TripleList *sanCai) const
{
    const quint64 now = version_.load();
    if (now == version)
        return version;
    QMutexLocker lock(&mutex_);
    *ren = NumberList(lists_.ren);
    *di = NumberList(lists_.di);
    *wai = NumberList(lists_.wai);
    *zong = NumberList(lists_.zong);
    *sanCai = TripleList(lists_.sanCai);
    return version_.load();
}

// ---------------------------------------------------------------------------------------------
// The element table

namespace {

constexpr char16_t kElementChars[] = u"金木水火土";

bool isElementChar(char16_t c)
{
    for (int i = 0; i < 5; ++i)
        if (kElementChars[i] == c)
            return true;
    return false;
}

// Bit of an element text for the element tests; 0 for "未" and anything else.
unsigned elementBit(QStringView element)
{
    if (element.size() != 1)
        return 0;
    for (int i = 0; i < 5; ++i)
        if (kElementChars[i] == element.front().unicode())
            return 1u << i;
    return 0;
}

unsigned elementMask(const QStringList &elements)
{
    unsigned mask = 0;
    for (const QString &e : elements)
        mask |= elementBit(e);
    return mask;
}

} // namespace

ElementTable::ElementTable(const QString &documentText)
{
    static const QRegularExpression section(
        QStringLiteral("汉字五行属性_1\\[(.*?)\\]汉字五行属性_2"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = section.match(documentText);
    if (!m.hasMatch())
        return;
    body_ = m.captured(1);
    // One pass gives every character its answer: the last element character before its first
    // occurrence.
    char16_t last = 0;
    for (QChar qc : std::as_const(body_)) {
        const char16_t c = qc.unicode();
        if (!single_.contains(c))
            single_.insert(c, isElementChar(c) ? c : last);
        if (isElementChar(c))
            last = c;
    }
}

QString ElementTable::elementOf(const QString &text) const
{
    static const QString unknown = QStringLiteral("未");
    if (text.isEmpty())
        return unknown;
    if (text.size() == 1) {
        const char16_t c = text.front().unicode();
        if (isElementChar(c))
            return text;
        const char16_t e = single_.value(c, 0);
        return e ? QString(QChar(e)) : unknown;
    }
    const qsizetype at = body_.indexOf(text);
    for (qsizetype i = at - 1; i >= 0; --i)
        if (isElementChar(body_.at(i).unicode()))
            return QString(body_.at(i));
    return unknown;
}

QString SurnameElementNote(const QString &surname, const QString &element)
{
    return QStringLiteral("姓氏") + surname + QStringLiteral("的属性为") + element +
           QStringLiteral(",因此为固定选项");
}

// ---------------------------------------------------------------------------------------------
// Documents

namespace screening {

namespace {
KeptDocument &pools()
{
    static KeptDocument d;
    return d;
}
KeptDocument &elements()
{
    static KeptDocument d;
    return d;
}
} // namespace

QString poolDocumentUrl() { return SiteFolder() + QStringLiteral("/name2.htm"); }
QString elementDocumentUrl() { return SiteBase() + QStringLiteral("/vipdata/baobaofile.txt"); }
QString cachedPoolDocument() { return pools().cached(); }
QString cachedElementDocument() { return elements().cached(); }
QString storePoolDocument(const QByteArray &bytes) { return pools().store(bytes); }
QString storeElementDocument(const QByteArray &bytes) { return elements().store(bytes); }
QString poolDocument() { return pools().fetch(poolDocumentUrl()); }

QString elementDocument()
{
    const QString text = cachedElementDocument();
    if (text.contains(QStringLiteral("男")))
        return text;
    return storeElementDocument(HttpGet(elementDocumentUrl()));
}

void resetForTesting()
{
    pools().reset();
    elements().reset();
}

} // namespace screening

QStringList ScreeningPool(const QString &document, int sex)
{
    const QString section = PoolSection(document, sex == 1 ? QStringLiteral("女") : QStringLiteral("男"));
    QStringList pool;
    for (const QString &entry : section.split(QLatin1Char('/'))) {
        const QString e = entry.trimmed();
        if (e.size() == 1 && IsNameCharacter(e.front()))
            pool << e;
    }
    return pool;
}

// ---------------------------------------------------------------------------------------------
// The search

namespace {

struct PoolEntry {
    QString ch;
    QString element;
    unsigned bit = 0;
    int strokes = 0;
};

// Runs the search; tryPair is called before every pair (false stops the run), found for every name
// that passes. refreshLists is called before every pair to pick up edited lists.
template <typename Refresh, typename Before, typename Found>
void screen(const ScreeningRun &run, Refresh refreshLists, Before tryPair, Found found)
{
    const QString es = run.table.elementOf(run.surname);
    const unsigned esBit = elementBit(es);
    int surnameStrokes[2] = {0, 0};
    const QList<QStringView> surnameChars = splitCharacters(run.surname);
    for (int i = 0; i < surnameChars.size() && i < 2; ++i)
        surnameStrokes[i] = KangxiStrokes(surnameChars.at(i));
    const int surnameLength = int(surnameChars.size());

    QList<PoolEntry> pool;
    pool.reserve(run.pool.size());
    for (const QString &c : run.pool) {
        PoolEntry e;
        e.ch = c;
        e.element = run.table.elementOf(c);
        e.bit = elementBit(e.element);
        e.strokes = KangxiStrokes(c);
        pool.append(e);
    }

    const ScreeningCriteria &cr = run.criteria;
    const unsigned secondMask = elementMask(cr.second.elements);
    const unsigned thirdMask = elementMask(cr.third.elements);
    const unsigned haveMask = elementMask(cr.mustHave.elements);
    const unsigned notMask = elementMask(cr.mustNot.elements);

    NumberList ren, di, wai, zong;
    TripleList sanCai;
    for (const PoolEntry &a : pool) {
        if (cr.second.on && !(a.bit & secondMask)) {
            // Every pair with this first character fails; they still count as tried.
            for (qsizetype j = 0; j < pool.size(); ++j)
                if (!tryPair())
                    return;
            continue;
        }
        for (const PoolEntry &b : pool) {
            if (!tryPair())
                return;
            if (cr.third.on && !(b.bit & thirdMask))
                continue;
            const unsigned present = esBit | a.bit | b.bit;
            if (cr.mustHave.on && (present & haveMask) != haveMask)
                continue;
            if (cr.mustNot.on && (present & notMask))
                continue;
            const int given[2] = {a.strokes, b.strokes};
            const FiveGrids g = GridsFromStrokes(surnameStrokes, surnameLength, given, 2);
            refreshLists(&ren, &di, &wai, &zong, &sanCai);
            if (!ren.contains(g.ren) || !di.contains(g.di) || !wai.contains(g.wai) ||
                !zong.contains(g.zong))
                continue;
            const SanCai s = SanCaiOf(g);
            if (!sanCai.contains(s))
                continue;
            found(QStringList{QString(), run.surname + a.ch + b.ch, es + a.element + b.element,
                              QString::number(g.tian), QString::number(g.ren),
                              QString::number(g.di), QString::number(g.wai),
                              QString::number(g.zong), s.text()});
        }
    }
}

} // namespace

QList<QStringList> ScreenNames(const ScreeningRun &run, const ScreeningLists &lists)
{
    const NumberList ren(lists.ren), di(lists.di), wai(lists.wai), zong(lists.zong);
    const TripleList sanCai(lists.sanCai);
    QList<QStringList> rows;
    screen(
        run,
        [&](NumberList *r, NumberList *d, NumberList *w, NumberList *z, TripleList *s) {
            *r = ren, *d = di, *w = wai, *z = zong, *s = sanCai;
        },
        [] { return true; },
        [&](QStringList &&row) {
            row[0] = QString::number(rows.size() + 1);
            rows.append(std::move(row));
        });
    return rows;
}

ScreeningWorker::ScreeningWorker(const ScreeningRun &run, int sex, const LiveScreeningLists *lists,
                                 QObject *parent)
    : BatchWorker(parent), run_(run), sex_(sex), lists_(lists)
{
}

void ScreeningWorker::work()
{
    // The documents first: the element table must be there (it holds "男"), then the pool.
    if (run_.table.isEmpty()) {
        const QString doc = screening::elementDocument();
        if (!doc.contains(QStringLiteral("男"))) {
            emit failed(QStringLiteral("ErrorCode3"), kScreeningNetworkFailure);
            return;
        }
        run_.table = ElementTable(doc);
    }
    if (run_.pool.isEmpty())
        run_.pool = ScreeningPool(screening::poolDocument(), sex_);
    if (run_.pool.isEmpty()) {
        emit failed(QStringLiteral("提示"), kScreeningNetworkFailure);
        return;
    }

    const qint64 total = qint64(run_.pool.size()) * run_.pool.size();
    qint64 evaluated = 0;
    qint64 passed = 0;
    quint64 version = 0;
    QElapsedTimer sinceReport;
    sinceReport.start();
    emit progressed(0, 0, total);
    screen(
        run_,
        [&](NumberList *r, NumberList *d, NumberList *w, NumberList *z, TripleList *s) {
            version = lists_->refresh(version, r, d, w, z, s);
        },
        [&] {
            if (!checkpoint())
                return false;
            ++evaluated;
            if ((evaluated & 1023) == 0 && sinceReport.elapsed() >= 100) {
                sinceReport.restart();
                emit progressed(evaluated, passed, total);
            }
            return true;
        },
        [&](QStringList &&row) {
            row[0] = QString::number(++passed);
            addRow(row);
        });
    if (!isCancelled())
        emit progressed(evaluated, passed, total);
}

} // namespace jm
