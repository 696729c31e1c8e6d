#include "app/generate/result_list_view.h"

#include "app/main_window.h"
#include "app/text_viewer_window.h"
#include "generate/result_list.h"

#include <QHeaderView>

namespace jm {

ResultListView::ResultListView(QWidget *parent) : QTreeView(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true); // keeps 100,000 rows fluid
    setAlternatingRowColors(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    connect(this, &QTreeView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            emit rowActivated(index.row());
    });
    // A click on a column's header sorts by it (numbers as numbers), a second click the other way.
    header()->setSectionsClickable(true);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (!model_ || model_->rowCount() == 0)
            return;
        const bool descending = header()->isSortIndicatorShown() &&
                                header()->sortIndicatorSection() == column &&
                                header()->sortIndicatorOrder() == Qt::AscendingOrder;
        bool numeric = true;
        for (int r = 0; r < model_->rowCount() && r < 200 && numeric; ++r) {
            const QString cell = model_->cell(r, column);
            bool ok = cell.isEmpty();
            cell.toDouble(&ok);
            numeric = ok || cell.isEmpty();
        }
        model_->sortList(column, !descending, false, numeric ? SortDouble : SortText);
        header()->setSortIndicatorShown(true);
        header()->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    });
}

void ResultListView::setResultModel(ResultListModel *model)
{
    model_ = model;
    setModel(model);
    const auto &columns = model->columns();
    for (int i = 0; i < columns.size(); ++i)
        header()->resizeSection(i, columns.at(i).width);
}

QString SortList(QAbstractItemView *view, int column, bool ascending, bool caseSensitive,
                 int keyType)
{
    auto *list = qobject_cast<ResultListView *>(view);
    if (!list || !list->resultModel())
        return kSortNotReport;
    return list->resultModel()->sortList(column, ascending, caseSensitive, keyType);
}

bool openReportForName(MainWindow *owner, QWidget *listWindow, const QString &fullName,
                       const QString &surname, int year, int month, int day)
{
    const std::optional<QString> given = GivenNameForReport(fullName, surname);
    if (!given)
        return false;
    owner->openReport(surname, *given, year, month, day, listWindow);
    return true;
}

void showTextFile(QWidget *owner, const QString &path)
{
    auto *viewer = new TextViewerWindow(owner, path);
    viewer->show();
}

} // namespace jm
