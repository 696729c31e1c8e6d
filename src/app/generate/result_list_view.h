#pragma once

#include <QPointer>
#include <QTreeView>

class QCheckBox;
class QTimer;

namespace jm {

class NameQualityWorker;
class ResultListModel;

// The report-style list every generator shows its names in: one row per name, the model's columns
// at their widths, check boxes when the model has them. A double click reports the row.
class ResultListView : public QTreeView {
    Q_OBJECT
public:
    explicit ResultListView(QWidget *parent = nullptr);
    // Stops the name checks first: a worker deleted with the view's children could still be
    // entering its work.
    ~ResultListView() override;

    void setResultModel(ResultListModel *model);
    ResultListModel *resultModel() const { return model_; }

    // Shows the 提示 column (the findings of the name checks for the names of nameColumn), kept
    // up to date off the GUI thread as rows arrive.
    void enableQualityColumn(int nameColumn);
    // The check box "只看无警告的名字" of this list (made at the first call, owned by the caller's
    // layout): ticked, the rows whose names have a warning are hidden.
    QCheckBox *warningFilterBox();
    void setWarningFilter(bool on);
    bool warningFilter() const { return warningFilter_; }
    // The check box "优先喜用神" of this list: ticked, the names whose given-name characters carry
    // the baby's favourable elements (elementsColumn: one element per character) come first.
    QCheckBox *favourableBox(int nameColumn, int elementsColumn);
    // True while names are being checked.
    bool checkingQuality() const;

    // The click on a column's header: sorts by the column, the other way on a second click. The
    // 提示 column sorts by the most severe finding.
    void sortByHeader(int column);

signals:
    void rowActivated(int row);
    // The checks of the names present have all arrived.
    void qualityChecked();

private:
    void fitNumberColumn();
    void scheduleQuality();
    void startQuality();
    void applyWarningFilter();

    ResultListModel *model_ = nullptr;
    QTimer *qualityTimer_ = nullptr;
    QPointer<NameQualityWorker> qualityWorker_;
    QCheckBox *warningBox_ = nullptr;
    QCheckBox *favourableBox_ = nullptr;
    bool warningFilter_ = false;
    int sortColumn_ = -1; // the column of the last header click, -1 after the list was emptied
    bool sortAscending_ = true;
};

class MainWindow;

// Sort list on a list view: "排序完成", or why nothing was done (a view that is not a report list,
// a column outside the list, an unknown key type). Omitted flags: ascending, case-insensitive,
// text.
QString SortList(QAbstractItemView *view, int column, bool ascending = true,
                 bool caseSensitive = false, int keyType = 10);

// The double click on a name of a list: the report of the name, when it begins with the surname
// (one or two characters' worth); the given name is the name without the surname. False when no
// report was opened.
bool openReportForName(MainWindow *owner, QWidget *listWindow, const QString &fullName,
                       const QString &surname, int year, int month, int day);

// Opens a file the program wrote in its text viewer, owned by owner.
void showTextFile(QWidget *owner, const QString &path);

} // namespace jm
