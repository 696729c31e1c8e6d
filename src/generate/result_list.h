#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace jm {

// One row of a scored result list. Every field is text, as the list shows it.
struct NameCandidate {
    QString number;     // 编号
    QString name;       // 姓名
    QString simplified; // 简体笔画 (sum)
    QString kangxi;     // 康熙笔画 (sum)
    QString elements;   // 五行, one element per character
    QString grids;      // 五格: 天格,人格,地格,总格,外格
    QString sancai;     // 三才
    QString score;      // 评分, one decimal at most ("99.5", "100")

    QStringList cells() const;
    static NameCandidate fromCells(const QStringList &cells);
};

// The columns of a scored list: header text and width in pixels.
struct ListColumn {
    QString header;
    int width;
};
QList<ListColumn> NameCandidateColumns();

// A score as the lists write it: rounded to one decimal, no trailing zeros.
QString ScoreText(double score);

// A NameCandidate for a full name (surname + given name), computed by the engine; number empty.
NameCandidate MakeNameCandidate(const QString &surname, const QString &given);

// Key types of the list sort.
enum SortKeyType { SortInteger = 3, SortDouble = 6, SortDateTime = 8, SortText = 10 };

inline const QString kSortDone = QStringLiteral("排序完成");
inline const QString kSortNotReport = QStringLiteral("该超级列表框不是报表类型");
inline const QString kSortBadColumn = QStringLiteral("错误的列索引");
inline const QString kSortBadType = QStringLiteral("排序类型不对");

// The order rows take when sorted by column: a permutation of 0 … rows.size()-1. Equal keys come
// out in the reverse of their order before the sort (the later row first), in either direction.
// Numbers compare as numbers with a tolerance of 1e-7; text compares the GBK bytes, upper-cased
// unless caseSensitive; date-times as points in time.
QList<int> SortOrder(const QList<QStringList> &rows, int column, bool ascending, bool caseSensitive,
                     int keyType);

// Sorts rows in place and returns the status text ("排序完成" or the reason nothing was done).
QString SortRows(QList<QStringList> &rows, int columnCount, int column, bool ascending = true,
                 bool caseSensitive = false, int keyType = SortText);

// The list model every generator shows its names in: rows of texts, an optional check box per row,
// an optional decoration in column 0.
class ResultListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ResultListModel(const QList<ListColumn> &columns, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    const QList<ListColumn> &columns() const { return columns_; }
    void setCheckable(bool on) { checkable_ = on; }
    bool checkable() const { return checkable_; }
    void setRowDecoration(const QVariant &decoration) { decoration_ = decoration; }

    void appendRows(const QList<QStringList> &rows);
    void clear();
    void removeRowAt(int row);
    // Removes every row whose check box is not ticked; returns how many went.
    int removeUnchecked();
    void setChecked(int row, bool checked);
    bool isChecked(int row) const;

    QString cell(int row, int column) const;
    const QList<QStringList> &rows() const { return rows_; }

    // Column 0 becomes 1, 2, 3, … in the current order.
    void renumber();

    // Sort list on this model (see SortRows); the check boxes move with their rows.
    QString sortList(int column, bool ascending = true, bool caseSensitive = false,
                     int keyType = SortText);

    // The 提示 column after the last one: what the name checks find in the full name of
    // nameColumn. Its texts arrive through applyQuality (they are computed off the GUI thread,
    // see NameQualityWorker); rows and exports are not touched by it.
    void enableQualityColumn(int nameColumn);
    int qualityNameColumn() const { return qualityName_; }
    int qualityColumn() const { return qualityName_ < 0 ? -1 : int(columns_.size()); }
    // Results as the worker sends them: {full name, worst level 0-3, summary}.
    void applyQuality(const QList<QStringList> &results);
    // -1 while the row's name has not been checked, else its worst level (0 clean, 3 警告).
    int qualityLevel(int row) const;
    // The full names not checked yet, each once.
    QStringList uncheckedNames() const;

    // Orders the rows by the worst finding of the name checks (rows not checked yet count as
    // clean), the most severe first or last; equal rows keep their order.
    void sortByQuality(bool severeFirst);

    // 优先喜用神: moves the names whose given-name characters have the most elements of favoured
    // (for example "木火") to the top, keeping the order among equals. The elements column holds
    // one element per character of the full name. Check boxes move with their rows.
    void preferElements(const QString &favoured, int nameColumn, int elementsColumn);

private:
    // Puts the rows in the given order (order[i] = old position of the new row i).
    void reorder(const QList<int> &order);

    QList<ListColumn> columns_;
    QList<QStringList> rows_;
    QList<bool> checked_;
    bool checkable_ = false;
    QVariant decoration_;
    int qualityName_ = -1;
    QHash<QString, std::pair<int, QString>> quality_; // by full name
};

// The export of a scored list: five "name(score)" a line, the score part padded to six bytes.
QString ScoredListExportText(const QList<QStringList> &rows, int nameColumn = 1,
                             int scoreColumn = 7);

// The attribute viewer's export: column 0, three spaces, columns 1 to 3 padded to 25 bytes,
// column 4, each line ended by CR LF.
QString AttributeExportText(const QList<QStringList> &rows);

// Text padded on the right with spaces to width GBK bytes (longer text stays as it is).
QString PadGbk(const QString &text, int width);

// The given name to open the report for, when a row's full name is double-clicked: nullopt when the
// name does not begin with the surname (one or two characters), else the name without that leading
// surname (林麟林 under 林 gives 麟林).
std::optional<QString> GivenNameForReport(const QString &fullName, const QString &surname);

} // namespace jm
