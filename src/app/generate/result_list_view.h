#pragma once

#include <QTreeView>

namespace jm {

class ResultListModel;

// The report-style list every generator shows its names in: one row per name, the model's columns
// at their widths, check boxes when the model has them. A double click reports the row.
class ResultListView : public QTreeView {
    Q_OBJECT
public:
    explicit ResultListView(QWidget *parent = nullptr);

    void setResultModel(ResultListModel *model);
    ResultListModel *resultModel() const { return model_; }

signals:
    void rowActivated(int row);

private:
    ResultListModel *model_ = nullptr;
};

class MainWindow;

// Sort list on a list view: "排序完成", or why nothing was done (a view that is not a report list,
// a column outside the list, an unknown key type). Omitted flags: ascending, case-insensitive, text.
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
