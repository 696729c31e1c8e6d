#include "generate/result_list.h"

#include "core/gbk.h"
#include "core/resources.h"
#include "engine/dictionary.h"
#include "engine/name_quality.h"
#include "engine/numerology.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

namespace jm {

QStringList NameCandidate::cells() const
{
    return {number, name, simplified, kangxi, elements, grids, sancai, score};
}

NameCandidate NameCandidate::fromCells(const QStringList &cells)
{
    NameCandidate c;
    QString *fields[] = {&c.number,   &c.name,  &c.simplified, &c.kangxi,
                         &c.elements, &c.grids, &c.sancai,     &c.score};
    for (int i = 0; i < 8 && i < cells.size(); ++i)
        *fields[i] = cells.at(i);
    return c;
}

QList<ListColumn> NameCandidateColumns()
{
    return {{QStringLiteral("编号"), 55},     {QStringLiteral("姓名"), 80},
            {QStringLiteral("简体笔画"), 80}, {QStringLiteral("康熙笔画"), 80},
            {QStringLiteral("五行"), 75},     {QStringLiteral("五格"), 100},
            {QStringLiteral("三才"), 75},     {QStringLiteral("评分(双击查看)"), 120}};
}

QString ScoreText(double score)
{
    return scoreText(score);
}

NameCandidate MakeNameCandidate(const QString &surname, const QString &given)
{
    NameCandidate c;
    c.name = surname + given;
    int simplified = 0;
    int kangxi = 0;
    for (QStringView ch : splitCharacters(c.name)) {
        simplified += SimplifiedStrokes(ch);
        kangxi += KangxiStrokes(ch);
        c.elements += CharElement(ch);
    }
    c.simplified = QString::number(simplified);
    c.kangxi = QString::number(kangxi);
    const NameScore score = ScoreGrids(ComputeFiveGrids(surname, given));
    c.grids = score.grids.text();
    c.sancai = score.sanCai.text();
    c.score = ScoreText(score.total);
    return c;
}

// ---------------------------------------------------------------------------------------------
// Sorting

namespace {

// The number at the start of a text (spaces skipped, as a lenient conversion reads it); 0 when
// there is none.
double leadingNumber(const QString &text)
{
    const QByteArray latin = text.trimmed().toLatin1();
    const char *begin = latin.constData();
    char *end = nullptr;
    const double v = std::strtod(begin, &end);
    if (end == begin || !std::isfinite(v))
        return 0;
    return v;
}

QDateTime dateTimeOf(const QString &text)
{
    const QString t = text.trimmed();
    for (const char *format : {"yyyy-M-d H:m:s", "yyyy-M-d H:m", "yyyy-M-d", "yyyy/M/d H:m:s",
                               "yyyy/M/d H:m", "yyyy/M/d", "yyyy年M月d日 H:m:s", "yyyy年M月d日"}) {
        const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(format));
        if (dt.isValid())
            return dt;
    }
    QDateTime iso = QDateTime::fromString(t, Qt::ISODate);
    return iso;
}

} // namespace

QList<int> SortOrder(const QList<QStringList> &rows, int column, bool ascending, bool caseSensitive,
                     int keyType)
{
    const int n = int(rows.size());
    // Walking the rows from the last makes a stable sort put equal keys in reverse order.
    QList<int> order(n);
    for (int i = 0; i < n; ++i)
        order[i] = n - 1 - i;
    auto key = [&](int row) {
        const QStringList &r = rows.at(row);
        return column < r.size() ? r.at(column) : QString();
    };
    if (keyType == SortInteger || keyType == SortDouble) {
        QList<double> keys(n);
        for (int i = 0; i < n; ++i)
            keys[i] = leadingNumber(key(i));
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const double d = keys[a] - keys[b];
            if (std::fabs(d) <= 0.0000001)
                return false;
            return ascending ? d < 0 : d > 0;
        });
    } else if (keyType == SortDateTime) {
        QList<qint64> keys(n);
        for (int i = 0; i < n; ++i) {
            const QDateTime dt = dateTimeOf(key(i));
            keys[i] = dt.isValid() ? dt.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
        }
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return ascending ? keys[a] < keys[b] : keys[a] > keys[b];
        });
    } else {
        QList<QByteArray> keys(n);
        for (int i = 0; i < n; ++i)
            keys[i] = toGbk(caseSensitive ? key(i) : key(i).toUpper());
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            // QByteArray compares bytes as unsigned values.
            return ascending ? keys[a] < keys[b] : keys[b] < keys[a];
        });
    }
    return order;
}

static QString checkSort(int columnCount, int column, int keyType)
{
    if (column < 0 || column > columnCount - 1)
        return kSortBadColumn;
    if (keyType != SortInteger && keyType != SortDouble && keyType != SortDateTime &&
        keyType != SortText)
        return kSortBadType;
    return {};
}

QString SortRows(QList<QStringList> &rows, int columnCount, int column, bool ascending,
                 bool caseSensitive, int keyType)
{
    const QString problem = checkSort(columnCount, column, keyType);
    if (!problem.isEmpty())
        return problem;
    const QList<int> order = SortOrder(rows, column, ascending, caseSensitive, keyType);
    QList<QStringList> sorted;
    sorted.reserve(rows.size());
    for (int i : order)
        sorted.append(std::move(rows[i]));
    rows = std::move(sorted);
    return kSortDone;
}

// ---------------------------------------------------------------------------------------------
// The model

ResultListModel::ResultListModel(const QList<ListColumn> &columns, QObject *parent)
    : QAbstractTableModel(parent), columns_(columns)
{
}

int ResultListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int ResultListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columns_.size()) + (qualityName_ >= 0 ? 1 : 0);
}

QVariant ResultListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    if (index.column() == qualityColumn()) {
        if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
            return {};
        const auto it = quality_.constFind(rows_.at(index.row()).value(qualityName_));
        return it == quality_.cend() ? QVariant() : QVariant(it->second);
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return cell(index.row(), index.column());
    case Qt::CheckStateRole:
        if (checkable_ && index.column() == 0)
            return checked_.at(index.row()) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::DecorationRole:
        return index.column() == 0 ? decoration_ : QVariant();
    default:
        return {};
    }
}

bool ResultListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !checkable_ || !index.isValid() || index.column() != 0)
        return false;
    checked_[index.row()] = value.toInt() == Qt::Checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

QVariant ResultListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section == qualityColumn() && role == Qt::DisplayRole)
        return QStringLiteral("提示");
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return {};
    if (role == Qt::DisplayRole)
        return columns_.at(section).header;
    return {};
}

Qt::ItemFlags ResultListModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (checkable_ && index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

void ResultListModel::enableQualityColumn(int nameColumn)
{
    if (qualityName_ >= 0 || nameColumn < 0 || nameColumn >= columns_.size())
        return;
    beginInsertColumns({}, int(columns_.size()), int(columns_.size()));
    qualityName_ = nameColumn;
    endInsertColumns();
}

void ResultListModel::applyQuality(const QList<QStringList> &results)
{
    if (qualityName_ < 0 || results.isEmpty())
        return;
    for (const QStringList &r : results)
        if (r.size() == 3)
            quality_.insert(r[0], {r[1].toInt(), r[2]});
    if (!rows_.isEmpty())
        emit dataChanged(index(0, qualityColumn()), index(int(rows_.size()) - 1, qualityColumn()));
}

int ResultListModel::qualityLevel(int row) const
{
    if (qualityName_ < 0 || row < 0 || row >= rows_.size())
        return -1;
    const auto it = quality_.constFind(rows_.at(row).value(qualityName_));
    return it == quality_.cend() ? -1 : it->first;
}

QStringList ResultListModel::uncheckedNames() const
{
    QStringList out;
    if (qualityName_ < 0)
        return out;
    QSet<QString> seen;
    for (const QStringList &row : rows_) {
        const QString name = row.value(qualityName_);
        if (!name.isEmpty() && !quality_.contains(name) && !seen.contains(name)) {
            seen.insert(name);
            out.append(name);
        }
    }
    return out;
}

void ResultListModel::sortByQuality(bool severeFirst)
{
    if (qualityName_ < 0 || rows_.isEmpty())
        return;
    QList<int> level(rows_.size());
    for (qsizetype r = 0; r < rows_.size(); ++r)
        level[r] = std::max(qualityLevel(int(r)), 0);
    QList<int> order(rows_.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&level, severeFirst](int a, int b) {
        return severeFirst ? level[a] > level[b] : level[a] < level[b];
    });
    reorder(order);
}

void ResultListModel::preferElements(const QString &favoured, int nameColumn, int elementsColumn)
{
    if (favoured.isEmpty() || rows_.isEmpty())
        return;
    QList<int> hits(rows_.size());
    for (qsizetype r = 0; r < rows_.size(); ++r) {
        const QString name = rows_[r].value(nameColumn);
        const QString elements = rows_[r].value(elementsColumn);
        int n = 0;
        for (qsizetype i = SurnameLength(name); i < elements.size(); ++i)
            n += favoured.contains(elements[i]) ? 1 : 0;
        hits[r] = n;
    }
    QList<int> order(rows_.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&hits](int a, int b) { return hits[a] > hits[b]; });
    reorder(order);
}

void ResultListModel::appendRows(const QList<QStringList> &rows)
{
    if (rows.isEmpty())
        return;
    beginInsertRows({}, int(rows_.size()), int(rows_.size() + rows.size() - 1));
    rows_.append(rows);
    checked_.resize(rows_.size(), false);
    endInsertRows();
}

void ResultListModel::clear()
{
    beginResetModel();
    rows_.clear();
    checked_.clear();
    endResetModel();
}

void ResultListModel::removeRowAt(int row)
{
    if (row < 0 || row >= rows_.size())
        return;
    beginRemoveRows({}, row, row);
    rows_.removeAt(row);
    checked_.removeAt(row);
    endRemoveRows();
}

int ResultListModel::removeUnchecked()
{
    QList<QStringList> kept;
    for (qsizetype i = 0; i < rows_.size(); ++i)
        if (checked_.at(i))
            kept.append(rows_.at(i));
    const int removed = int(rows_.size() - kept.size());
    if (removed == 0)
        return 0;
    beginResetModel();
    rows_ = std::move(kept);
    checked_ = QList<bool>(rows_.size(), true);
    endResetModel();
    return removed;
}

void ResultListModel::setChecked(int row, bool checked)
{
    if (row < 0 || row >= rows_.size())
        return;
    checked_[row] = checked;
    const QModelIndex i = index(row, 0);
    emit dataChanged(i, i, {Qt::CheckStateRole});
}

bool ResultListModel::isChecked(int row) const
{
    return row >= 0 && row < checked_.size() && checked_.at(row);
}

QString ResultListModel::cell(int row, int column) const
{
    if (row < 0 || row >= rows_.size())
        return {};
    const QStringList &r = rows_.at(row);
    return column >= 0 && column < r.size() ? r.at(column) : QString();
}

void ResultListModel::renumber()
{
    for (qsizetype i = 0; i < rows_.size(); ++i) {
        if (rows_[i].isEmpty())
            rows_[i].append(QString());
        rows_[i][0] = QString::number(i + 1);
    }
    if (!rows_.isEmpty())
        emit dataChanged(index(0, 0), index(int(rows_.size() - 1), 0), {Qt::DisplayRole});
}

QString ResultListModel::sortList(int column, bool ascending, bool caseSensitive, int keyType)
{
    const QString problem = checkSort(int(columns_.size()), column, keyType);
    if (!problem.isEmpty())
        return problem;
    reorder(SortOrder(rows_, column, ascending, caseSensitive, keyType));
    return kSortDone;
}

void ResultListModel::reorder(const QList<int> &order)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QList<int> newPosition(order.size());
    for (int i = 0; i < order.size(); ++i)
        newPosition[order[i]] = i;
    QList<QStringList> rows;
    QList<bool> checked;
    rows.reserve(rows_.size());
    checked.reserve(rows_.size());
    for (int i : order) {
        rows.append(std::move(rows_[i]));
        checked.append(checked_.at(i));
    }
    rows_ = std::move(rows);
    checked_ = std::move(checked);
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &i : before)
        after.append(index(newPosition.at(i.row()), i.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// ---------------------------------------------------------------------------------------------
// Exports

QString PadGbk(const QString &text, int width)
{
    const qsizetype length = gbkLength(text);
    return length >= width ? text : text + QString(width - length, QLatin1Char(' '));
}

QString ScoredListExportText(const QList<QStringList> &rows, int nameColumn, int scoreColumn)
{
    QString out;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QStringList &r = rows.at(i);
        out += nameColumn < r.size() ? r.at(nameColumn) : QString();
        out += PadGbk(QLatin1Char('(') + (scoreColumn < r.size() ? r.at(scoreColumn) : QString()) +
                          QLatin1Char(')'),
                      6);
        out += QLatin1String("  ");
        if ((i + 1) % 5 == 0)
            out += QLatin1String("\r\n");
    }
    return out;
}

QString AttributeExportText(const QList<QStringList> &rows)
{
    QString out;
    for (const QStringList &r : rows) {
        auto at = [&](int c) { return c < r.size() ? r.at(c) : QString(); };
        out += at(0) + QLatin1String("   ") + PadGbk(at(1), 25) + PadGbk(at(2), 25) +
               PadGbk(at(3), 25) + at(4) + QLatin1String("\r\n");
    }
    return out;
}

std::optional<QString> GivenNameForReport(const QString &fullName, const QString &surname)
{
    // The surname stands once, in front: 山山思 under 山 is 山 + 山思, not 思.
    if (surname.isEmpty() || surname.size() > 2 || !fullName.startsWith(surname))
        return std::nullopt;
    return fullName.mid(surname.size());
}

} // namespace jm
