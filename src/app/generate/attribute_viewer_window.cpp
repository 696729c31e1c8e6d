#include "app/generate/attribute_viewer_window.h"

#include "app/generate/result_list_view.h"
#include "app/main_window.h"
#include "app/shared_widgets.h"
#include "app/skin.h"
#include "core/paths.h"
#include "core/text_encoding.h"
#include "generate/attributes.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace jm {

AttributeViewerWindow::AttributeViewerWindow(MainWindow *owner, const QString &surname,
                                             const QStringList &names)
    : QDialog(owner), owner_(owner), surname_(surname), names_(names)
{
    setObjectName(QStringLiteral("查看各名字属性"));
    setWindowTitle(QStringLiteral("查看各名字属性"));
    setAttribute(Qt::WA_DeleteOnClose);
    skin::styleWindow(this);
    resize(900, 600);

    model_ = new ResultListModel(AttributeColumns(), this);
    model_->setCheckable(true);
    view_ = new ResultListView(this);
    view_->setObjectName(QStringLiteral("超级列表框1"));
    view_->setResultModel(model_);

    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("进度条1"));
    progress_->setRange(0, 100);
    progress_->setFixedWidth(200);
    busy_ = new QLabel(QStringLiteral("查询中请稍等..."));
    busy_->setObjectName(QStringLiteral("透明标签1"));
    deleteButton_ = new QPushButton(QStringLiteral("删除未勾选项目"));
    deleteButton_->setObjectName(QStringLiteral("按钮2"));
    exportButton_ = new QPushButton(QStringLiteral("导出文本"));
    exportButton_->setObjectName(QStringLiteral("按钮3"));
    closeButton_ = new QPushButton(QStringLiteral("关闭"));
    closeButton_->setObjectName(QStringLiteral("按钮1"));
    deleteButton_->hide();
    exportButton_->hide();
    closeButton_->setEnabled(false);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(progress_);
    bottom->addWidget(busy_);
    view_->enableQualityColumn(0);
    bottom->addWidget(view_->warningFilterBox());
    bottom->addStretch(1);
    bottom->addWidget(deleteButton_);
    bottom->addWidget(exportButton_);
    bottom->addWidget(closeButton_);
    auto *v = new QVBoxLayout(this);
    v->addWidget(view_, 1);
    v->addLayout(bottom);

    connect(deleteButton_, &QPushButton::clicked, this, &AttributeViewerWindow::deleteUnticked);
    connect(exportButton_, &QPushButton::clicked, this, [this] { showTextFile(this, exportText()); });
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
    // A double click shows the name's full report, for the baby's birth date.
    connect(view_, &ResultListView::rowActivated, this, [this](int row) {
        const BabyInfo baby = owner_->babyInfo();
        openReportForName(owner_, this, model_->cell(row, 0), surname_, baby.yearText().toInt(),
                          baby.monthText().toInt(), baby.dayText().toInt());
    });
}

AttributeViewerWindow::~AttributeViewerWindow() { stopWorker(); }

void AttributeViewerWindow::start()
{
    setWindowState(windowState() | Qt::WindowMaximized);
    open();
    auto *worker = new AttributeWorker(surname_, names_, this);
    worker_ = worker;
    connect(worker, &BatchWorker::rowsReady, model_, &ResultListModel::appendRows);
    connect(worker, &BatchWorker::progressChanged, progress_, &QProgressBar::setValue);
    connect(worker, &QThread::finished, this, &AttributeViewerWindow::fillFinished);
    progress_->setValue(0);
    worker->start();
}

bool AttributeViewerWindow::isFilling() const { return worker_ && worker_->isRunning(); }

void AttributeViewerWindow::fillFinished()
{
    if (!worker_ || worker_->isCancelled())
        return;
    progress_->setValue(100);
    progress_->hide();
    busy_->hide();
    closeButton_->setEnabled(true);
    deleteButton_->show();
    exportButton_->show();
    emit filled();
}

void AttributeViewerWindow::deleteUnticked()
{
    bool anyTicked = false;
    for (int r = 0; r < model_->rowCount() && !anyTicked; ++r)
        anyTicked = model_->isChecked(r);
    // Nothing ticked would empty the whole list: a slip more often than a wish.
    if (!anyTicked && model_->rowCount() > 0 &&
        !askYesNo(this, QStringLiteral("询问"), QStringLiteral("没有勾选任何名字，确定全部删除?")))
        return;
    model_->removeUnchecked();
}

QString AttributeViewerWindow::exportText()
{
    const QString path = DataDir() + QStringLiteral("名字导出文本.txt");
    WriteExportFile(path, AttributeExportText(model_->rows()));
    return path;
}

void AttributeViewerWindow::stopWorker()
{
    if (worker_) {
        worker_->disconnect(this);
        worker_->stop();
    }
}

void AttributeViewerWindow::closeEvent(QCloseEvent *event)
{
    stopWorker();
    QDialog::closeEvent(event);
}

void AttributeViewerWindow::done(int result)
{
    stopWorker();
    QDialog::done(result);
}

} // namespace jm
