#include "app/generate/result_list_view.h"

#include "app/main_window.h"
#include "app/text_viewer_window.h"
#include "calendar/favourable.h"
#include "generate/name_quality_worker.h"
#include "generate/result_list.h"

#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QHeaderView>
#include <QTimer>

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
    connect(header(), &QHeaderView::sectionClicked, this, &ResultListView::sortByHeader);
}

ResultListView::~ResultListView()
{
    if (qualityWorker_)
        qualityWorker_->stop();
}

void ResultListView::setResultModel(ResultListModel *model)
{
    model_ = model;
    setModel(model);
    const auto &columns = model->columns();
    for (int i = 0; i < columns.size(); ++i)
        header()->resizeSection(i, columns.at(i).width);
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        sortColumn_ = -1;
        fitNumberColumn();
    });
    connect(model, &QAbstractItemModel::rowsInserted, this, &ResultListView::fitNumberColumn);
}

void ResultListView::sortByHeader(int column)
{
    if (!model_ || model_->rowCount() == 0)
        return;
    // The direction comes from the last click on this list, not from the header's indicator: the
    // header has already turned its arrow by the time the click arrives.
    const bool again = column == sortColumn_;
    if (column == model_->qualityColumn()) {
        // The first click puts the most severe findings on top.
        const bool severeFirst = again ? !sortAscending_ : true;
        model_->sortByQuality(severeFirst);
        sortAscending_ = severeFirst; // "ascending" here means: read from the worst
    } else {
        bool numeric = true;
        for (int r = 0; r < model_->rowCount() && r < 200 && numeric; ++r) {
            const QString cell = model_->cell(r, column);
            bool ok = cell.isEmpty();
            cell.toDouble(&ok);
            numeric = ok || cell.isEmpty();
        }
        const bool ascending = again ? !sortAscending_ : true;
        model_->sortList(column, ascending, false, numeric ? SortDouble : SortText);
        sortAscending_ = ascending;
    }
    sortColumn_ = column;
    header()->setSortIndicatorShown(true);
    const bool arrowUp = column == model_->qualityColumn() ? !sortAscending_ : sortAscending_;
    header()->setSortIndicator(column, arrowUp ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void ResultListView::fitNumberColumn()
{
    if (!model_ || model_->columns().isEmpty() || model_->rowCount() == 0)
        return;
    // Column 0 holds the check box, the row picture and the row number: wide enough for the last
    // row's number (the largest), never narrower than the column's own width.
    const QModelIndex last = model_->index(model_->rowCount() - 1, 0);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const int needed = itemDelegateForIndex(last)->sizeHint(option, last).width() + 6;
    const int width = std::max(model_->columns().first().width, needed);
    if (header()->sectionSize(0) < width)
        header()->resizeSection(0, width);
}

void ResultListView::enableQualityColumn(int nameColumn)
{
    if (!model_ || model_->qualityColumn() >= 0)
        return;
    model_->enableQualityColumn(nameColumn);
    header()->resizeSection(model_->qualityColumn(), 200);
    qualityTimer_ = new QTimer(this);
    qualityTimer_->setSingleShot(true);
    qualityTimer_->setInterval(200);
    connect(qualityTimer_, &QTimer::timeout, this, &ResultListView::startQuality);
    connect(model_, &QAbstractItemModel::rowsInserted, this, &ResultListView::scheduleQuality);
    connect(model_, &QAbstractItemModel::modelReset, this, &ResultListView::scheduleQuality);
    connect(model_, &QAbstractItemModel::rowsInserted, this, &ResultListView::applyWarningFilter);
    connect(model_, &QAbstractItemModel::modelReset, this, &ResultListView::applyWarningFilter);
    connect(model_, &QAbstractItemModel::layoutChanged, this, &ResultListView::applyWarningFilter);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &ResultListView::applyWarningFilter);
    scheduleQuality();
}

QCheckBox *ResultListView::warningFilterBox()
{
    if (!warningBox_) {
        // The box says which level it hides: 提示 and 注意 stay in the list.
        warningBox_ = new QCheckBox(tr("隐藏有「警告」的名字"));
        warningBox_->setObjectName(QStringLiteral("只看无警告的名字"));
        warningBox_->setToolTip(tr("勾选后，“提示”一列里标着「警告」（如谐音不雅）的名字不再显示；"
                                   "只有「注意」或「提示」的名字照常列出"));
        connect(warningBox_, &QCheckBox::toggled, this, &ResultListView::setWarningFilter);
    }
    return warningBox_;
}

QCheckBox *ResultListView::favourableBox(int nameColumn, int elementsColumn)
{
    if (!favourableBox_) {
        favourableBox_ = new QCheckBox(tr("优先喜用神"));
        favourableBox_->setObjectName(QStringLiteral("优先喜用神"));
        favourableBox_->setToolTip(tr("名字用字的五行合乎宝宝喜用神的排在前面"));
        connect(favourableBox_, &QCheckBox::toggled, this,
                [this, nameColumn, elementsColumn](bool on) {
                    if (!on || !model_)
                        return;
                    const QString favoured = FavouredElementsOfStoredBaby();
                    QStringList elements;
                    for (QChar e : favoured)
                        elements.append(QString(e));
                    favourableBox_->setToolTip(favoured.isEmpty()
                                                   ? tr("出生日期不完整，推算不出喜用神")
                                                   : tr("喜用神：%1").arg(elements.join(u'、')));
                    model_->preferElements(favoured, nameColumn, elementsColumn);
                });
    }
    return favourableBox_;
}

void ResultListView::setWarningFilter(bool on)
{
    warningFilter_ = on;
    if (warningBox_ && warningBox_->isChecked() != on)
        warningBox_->setChecked(on);
    applyWarningFilter();
}

bool ResultListView::checkingQuality() const
{
    return (qualityWorker_ && qualityWorker_->isRunning()) ||
           (qualityTimer_ && qualityTimer_->isActive());
}

void ResultListView::scheduleQuality()
{
    if (qualityTimer_ && !qualityTimer_->isActive())
        qualityTimer_->start();
}

void ResultListView::startQuality()
{
    if (!model_ || qualityWorker_)
        return; // the running worker looks again when it ends
    const QStringList names = model_->uncheckedNames();
    if (names.isEmpty()) {
        emit qualityChecked();
        return;
    }
    auto *worker = new NameQualityWorker(names, this);
    qualityWorker_ = worker;
    connect(worker, &BatchWorker::rowsReady, this, [this](const QList<QStringList> &rows) {
        if (model_)
            model_->applyQuality(rows);
        applyWarningFilter();
    });
    connect(worker, &QThread::finished, this, [this, worker] {
        worker->deleteLater();
        qualityWorker_ = nullptr;
        startQuality(); // rows that came while it ran
    });
    worker->start(QThread::LowPriority);
}

void ResultListView::applyWarningFilter()
{
    if (!model_)
        return;
    const int rows = model_->rowCount();
    setUpdatesEnabled(false);
    for (int r = 0; r < rows; ++r) {
        const bool hide = warningFilter_ && model_->qualityLevel(r) == 3;
        if (isRowHidden(r, {}) != hide)
            setRowHidden(r, {}, hide);
    }
    setUpdatesEnabled(true);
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
    auto *viewer = new TextViewerWindow(owner, path, TextViewerWindow::Kind::Export);
    viewer->show();
}

} // namespace jm
