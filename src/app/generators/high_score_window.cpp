#include "app/generators/high_score_window.h"

#include "app/app_info.h"
#include "app/generate/form_helpers.h"
#include "app/generate/result_list_view.h"
#include "app/generators/generational_dialog.h"
#include "app/generators/list_filter_dialog.h"
#include "app/main_window.h"
#include "app/shared_widgets.h"
#include "app/skin.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/text_encoding.h"
#include "engine/dictionary.h"
#include "generate/classic.h"
#include "generate/list_filter.h"
#include "generate/result_list.h"
#include "generators/high_score.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace jm {

namespace {

const QString kTitle = QStringLiteral("高分起名 （根据五格剖象法生成五格、三才等数理全吉祥的高分名字）");
const QString kRunningTitle = QStringLiteral("高分起名 - 程序运行中,稍等!");
const QString kPausedTitle = QStringLiteral("高分起名 - 程序已被用户暂停,请点'继续'以恢复运行!");
const QString kStart = QStringLiteral("生成");
const QString kPause = QStringLiteral("暂停");
const QString kResumeCaption = QStringLiteral("继续");
const QString kTipResult = QStringLiteral("『提示』双击名字可查看详细评价 / 生成结束后可进行筛选");

using form::named;

QComboBox *numbers(const QString &name, int first, int last)
{
    return form::numberCombo(name, first, last, first);
}

} // namespace

HighScoreWindow::HighScoreWindow(MainWindow *owner) : QWidget(owner, Qt::Window), owner_(owner)
{
    setObjectName(QStringLiteral("高分起名"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kTitle);
    skin::styleWindow(this);
    resize(900, 620);

    surname_ = named(new QLineEdit, QStringLiteral("姓式编辑框"));
    surname_->setFixedWidth(80);
    sex_ = named(new QComboBox, QStringLiteral("男女组合框"));
    sex_->addItems({QStringLiteral("男"), QStringLiteral("女")});
    length_ = named(new QComboBox, QStringLiteral("组合框个数"));
    length_->addItems({QStringLiteral("二字"), QStringLiteral("三字")});
    year_ = numbers(QStringLiteral("组合框_年"), BabyInfo::kFirstYear, BabyInfo::kLastYear);
    month_ = numbers(QStringLiteral("组合框_月"), 1, 12);
    day_ = numbers(QStringLiteral("组合框_日"), 1, 31);
    hour_ = numbers(QStringLiteral("组合框_时"), 0, 23);
    hour_->addItem(QStringLiteral("未知"));

    generate_ = named(new QPushButton(kStart), QStringLiteral("生成按钮"));
    generate_->setProperty("accent", true);
    generate_->setMinimumWidth(90);
    filter_ = named(new QPushButton(QStringLiteral("从结果里筛选")), QStringLiteral("筛选按钮"));
    export_ = named(new QPushButton(QStringLiteral("导出名字")), QStringLiteral("导出按钮"));
    filter_->hide();
    export_->hide();
    generationalLabel_ = named(new ClickLabel(QStringLiteral("设置辈份字"), nullptr, ClickLabel::Look::Link),
                               QStringLiteral("透明标签68"));

    auto *top = new QHBoxLayout;
    top->setSpacing(6);
    auto label = [](const QString &text) { return new QLabel(text); };
    for (QWidget *w : std::initializer_list<QWidget *>{
             label(QStringLiteral("姓氏")), surname_, label(QStringLiteral("性别")), sex_,
             label(QStringLiteral("名字")), length_, label(QStringLiteral("生日")), year_,
             label(QStringLiteral("年")), month_, label(QStringLiteral("月")), day_,
             label(QStringLiteral("日")), hour_, label(QStringLiteral("时"))})
        top->addWidget(w);
    top->addSpacing(12);
    top->addWidget(generate_);
    top->addWidget(filter_);
    top->addWidget(export_);
    top->addStretch(1);
    top->addWidget(generationalLabel_);

    tip_ = named(new QLabel, QStringLiteral("透明标签48"));
    tip_->setProperty("role", QStringLiteral("hint"));

    model_ = new ResultListModel(NameCandidateColumns(), this);
    model_->setRowDecoration(skin::introPicture(QSize(14, 14)));
    view_ = named(new ResultListView, QStringLiteral("超级列表框1"));
    view_->setResultModel(model_);
    view_->enableQualityColumn(1);
    top->insertWidget(top->indexOf(export_) + 1, view_->warningFilterBox());
    top->insertWidget(top->indexOf(export_) + 2, view_->favourableBox(1, 4));

    progress_ = named(new QProgressBar, QStringLiteral("进度条2"));
    progress_->setRange(0, 100);
    progress_->setFixedWidth(220);
    progress_->hide();
    status_ = named(new QStatusBar, QStringLiteral("状态条1"));
    status_->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        panels_[i] = new QLabel;
        panels_[i]->setObjectName(QStringLiteral("状态条1_%1").arg(i + 1));
        panels_[i]->setMinimumWidth(i == 0 ? 320 : 240);
        status_->addWidget(panels_[i], i == 0 ? 2 : 1);
    }
    status_->addPermanentWidget(progress_);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(10, 8, 10, 0);
    v->addLayout(top);
    v->addWidget(tip_);
    v->addWidget(view_, 1);
    v->addWidget(status_);

    balloon_ = new BalloonTip(this);
    balloon_->setObjectName(QStringLiteral("气球提示框1"));
    hintTimer_ = new QTimer(this);
    hintTimer_->setObjectName(QStringLiteral("辈份字设置提示时钟"));
    hintTimer_->setSingleShot(true);
    connect(hintTimer_, &QTimer::timeout, this, &HighScoreWindow::showGenerationalHint);

    connect(generate_, &QPushButton::clicked, this, &HighScoreWindow::generate);
    connect(filter_, &QPushButton::clicked, this, &HighScoreWindow::openFilter);
    connect(export_, &QPushButton::clicked, this, [this] { exportList(); });
    connect(generationalLabel_, &ClickLabel::clicked, this, &HighScoreWindow::openGenerational);
    connect(view_, &ResultListView::rowActivated, this, &HighScoreWindow::rowActivated);

    loadBabyInfo();
    // A length chosen here is stored as chosen (connected before the saving below).
    connect(length_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!loading_)
            storedLength_ = index;
    });
    for (QComboBox *c : {sex_, length_, year_, month_, day_, hour_}) {
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            if (loading_)
                return;
            saveBabyInfo();
            updateTip();
        });
    }
    updateTip();
    updateGenerationalLabel();
    hintTimer_->start(1000);
}

HighScoreWindow::~HighScoreWindow() { stopWorkers(); }

// ---------------------------------------------------------------------------------------------
// Baby information

void HighScoreWindow::loadBabyInfo()
{
    loading_ = true;
    const BabyInfo b = ReadBabyInfo(BabyInfo::startDefaults());
    surname_->setText(b.surname);
    selectIndexOrFirst(sex_, b.sex);
    // This window offers 二字 and 三字; a stored 四字 shows as 三字.
    length_->setCurrentIndex(b.nameLength >= 1 ? 1 : 0);
    storedLength_ = b.nameLength;
    selectIndexOrFirst(year_, b.yearIndex);
    selectIndexOrFirst(month_, b.monthIndex);
    selectIndexOrFirst(day_, b.dayIndex);
    selectIndexOrFirst(hour_, b.hourIndex);
    loading_ = false;
}

BabyInfo HighScoreWindow::babyInfo() const
{
    BabyInfo b;
    b.surname = surname_->text();
    b.sex = sex_->currentIndex();
    b.nameLength = length_->currentIndex();
    b.yearIndex = year_->currentIndex();
    b.monthIndex = month_->currentIndex();
    b.dayIndex = day_->currentIndex();
    b.hourIndex = hour_->currentIndex();
    return b;
}

void HighScoreWindow::saveBabyInfo()
{
    BabyInfo b = babyInfo();
    b.nameLength = storedLength_;
    WriteBabyInfo(b);
}

QString HighScoreWindow::snapshot() const
{
    const BabyInfo b = babyInfo();
    return CleanSurname(b.surname) + QString::number(b.sex) + QString::number(b.nameLength) +
           QString::number(b.yearIndex) + QString::number(b.monthIndex) +
           QString::number(b.dayIndex) + QString::number(b.hourIndex);
}

void HighScoreWindow::updateTip()
{
    const bool filterShown = !filter_->isHidden();
    if (length_->currentIndex() == 1)
        tip_->setText(filterShown ? kTipResult
                                  : QStringLiteral("『高分起名』模式只显示评分高的名字,分数低的自动过滤不显示 / "
                                                   "支持生成二字名和三字名"));
    else
        tip_->setText(filterShown ? kTipResult
                                  : QStringLiteral("『提示』二字名或三字名限定一个字,可能会得不到高分,"
                                                   "所以软件将显示所有名字"));
    surname_->setFocus();
}

// ---------------------------------------------------------------------------------------------
// The generational character

void HighScoreWindow::updateGenerationalLabel()
{
    const bool set = ReadSetting(QStringLiteral("辈份字位置"), QStringLiteral("0")) != QLatin1String("0");
    // Orange (255, 128, 0) while a character is in force, light grey otherwise.
    generationalLabel_->setTextColour(set ? QColor(255, 128, 0) : QColor(192, 192, 192));
}

void HighScoreWindow::showGenerationalHint()
{
    const bool set = ReadSetting(QStringLiteral("辈份字位置"), QStringLiteral("0")) != QLatin1String("0");
    updateGenerationalLabel();
    // Below the label, which sits at the window's top edge, so that the balloon leaves it visible.
    const QPoint at = generationalLabel_->mapToGlobal(
        QPoint(generationalLabel_->width() / 2, generationalLabel_->height() + 5));
    balloon_->showAt(at, set ? QStringLiteral("点击此按钮可以<b>取消</b>辈份字")
                             : QStringLiteral("点击此按钮可以<b>设置辈份字</b>"));
}

void HighScoreWindow::openGenerational()
{
    balloon_->hide();
    if (!generational_)
        generational_ = new GenerationalDialog(this);
    generational_->show();
    generational_->raise();
}

GenerationalDialog *HighScoreWindow::generationalDialog() const { return generational_; }
ListFilterDialog *HighScoreWindow::filterDialog() const { return filterDialog_; }

// ---------------------------------------------------------------------------------------------
// The run

QString HighScoreWindow::buttonCaption() const { return generate_->text(); }
int HighScoreWindow::nameLength() const { return length_->currentIndex(); }
QString HighScoreWindow::surnameText() const { return surname_->text(); }

bool HighScoreWindow::isRunning() const { return worker_ && worker_->isRunning(); }

QString HighScoreWindow::statusText(int panel) const
{
    return panel >= 1 && panel <= 3 ? panels_[panel - 1]->text() : QString();
}

void HighScoreWindow::setStatus(int panel, const QString &text)
{
    if (panel >= 1 && panel <= 3)
        panels_[panel - 1]->setText(text);
}

void HighScoreWindow::generate()
{
    if (!checkedSurname(this, surname_, QStringLiteral("请设置宝宝信息")))
        return;
    tip_->setText(kTipResult);
    progress_->show();
    const QString caption = generate_->text();
    if (caption == kStart)
        start();
    else if (caption == kPause)
        pause();
    else if (caption == kResumeCaption)
        resume();
}

void HighScoreWindow::start()
{
    HighScoreWorker::Setup setup;
    setup.generational = Generational::fromSettings();
    if (setup.generational.active() && !IsNameText(setup.generational.character)) {
        showMessage(this, QMessageBox::Information, QStringLiteral("提示"),
                    QStringLiteral("辈份字「%1」不是一个汉字,请点“设置辈份字”重新设置")
                        .arg(setup.generational.character));
        progress_->hide();
        return;
    }
    saveBabyInfo();
    runSnapshot_ = snapshot();
    generate_->setEnabled(false);
    setStatus(1, QString());

    const BabyInfo baby = babyInfo();
    setup.surname = CleanSurname(baby.surname);
    setup.sex = baby.sex;
    setup.length = baby.nameLength;
    storePath_ = WorkDir() + HighScoreStoreFileName(baby);
    setup.storePath = storePath_;

    if (setup.length == 0)
        showMessage(this, QMessageBox::Question, QStringLiteral("提示信息"),
                    QStringLiteral("提示:二字名可能得不到高分,所以软件自动切换了模式,将显示所有名字"));
    else if (setup.generational.active())
        showMessage(this, QMessageBox::Question, QStringLiteral("提示信息"),
                    QStringLiteral("提示:三字名限定一个字,可能得不到高分,所以软件自动切换了模式,将显示所有名字"));

    progress_->setValue(0);
    progress_->show();
    model_->clear();
    setStatus(3, QStringLiteral("结果数 0"));
    generate_->setText(kPause);
    setWindowTitle(kRunningTitle);
    filter_->hide();
    export_->hide();
    setStatus(1, QString());
    filter_->setEnabled(true);
    surname_->setFocus();

    auto *worker = new HighScoreWorker(setup, this);
    worker_ = worker;
    connect(worker, &BatchWorker::rowsReady, model_, &ResultListModel::appendRows);
    // 结果数 counts the rows of this run as they arrive.
    connect(worker, &BatchWorker::rowsReady, this,
            [this] { setStatus(3, QStringLiteral("结果数 %1").arg(model_->rowCount())); });
    connect(worker, &BatchWorker::progressChanged, progress_, &QProgressBar::setValue);
    connect(worker, &HighScoreWorker::statusChanged, this, &HighScoreWindow::setStatus);
    connect(worker, &HighScoreWorker::storeProblem, this, [this](const QString &message) {
        showMessage(this, QMessageBox::Information, QStringLiteral("错误"), message);
    });
    connect(worker, &HighScoreWorker::historyLoaded, this, [this] { generate_->setEnabled(true); });
    connect(worker, &QThread::finished, this, &HighScoreWindow::runFinished_);
    worker->start();
}

void HighScoreWindow::pause()
{
    if (!worker_)
        return;
    worker_->pause();
    generate_->setText(kResumeCaption);
    setWindowTitle(kPausedTitle);
    filter_->show();
    export_->show();
    surname_->setFocus();
}

void HighScoreWindow::resume()
{
    if (!worker_)
        return;
    if (snapshot() != runSnapshot_) {
        abandonRun();
        showMessage(this, QMessageBox::Information, QStringLiteral("提示"),
                    QStringLiteral("在『高分模式』运行过程中,您修改了宝宝信息设置!\r\n\r\n"
                                   "为了保证高分模式正常运行,线程已经自动中止,请您重新运行『高分模式』"));
        return;
    }
    worker_->resume();
    generate_->setText(kPause);
    setWindowTitle(kRunningTitle);
    filter_->hide();
    export_->hide();
    surname_->setFocus();
}

void HighScoreWindow::abandonRun()
{
    if (worker_) {
        worker_->disconnect(this);
        worker_->disconnect(model_);
        worker_->stop();
        worker_->deleteLater();
    }
    generate_->setText(kStart);
    generate_->setEnabled(true);
    model_->clear();
    filter_->hide();
    export_->hide();
    progress_->hide();
    setWindowTitle(kTitle);
}

void HighScoreWindow::runFinished_()
{
    HighScoreWorker *worker = worker_;
    if (!worker || worker->isCancelled())
        return;
    progress_->hide();
    generate_->setText(kStart);
    // Every run ends best first: the stored rows of an earlier run and the new ones together.
    generate_->setEnabled(false);
    view_->setEnabled(false);
    setStatus(1, QStringLiteral("正在按分数排列,稍等..."));
    if (model_->rowCount() > 0)
        model_->sortList(7, false, false, SortInteger);
    model_->renumber();
    setStatus(1, QString());
    view_->setEnabled(true);
    generate_->setEnabled(true);
    setStatus(1, QStringLiteral("计算完成!"));
    filter_->show();
    export_->show();
    setWindowTitle(mainCaption());
    surname_->setFocus();
    worker->deleteLater();
    emit runFinished();
}

// ---------------------------------------------------------------------------------------------
// Filter, restore, export, double click

void HighScoreWindow::openFilter()
{
    if (!filterDialog_)
        filterDialog_ = new ListFilterDialog(this, this);
    filterDialog_->show();
    filterDialog_->raise();
}

bool HighScoreWindow::restoreRefused() const
{
    return length_->currentIndex() == 0 || Generational::fromSettings().active();
}

void HighScoreWindow::startFilter(const ListFilterCriteria &criteria)
{
    if (filterWorker_)
        return;
    setStatus(1, QString());
    setStatus(2, QStringLiteral("筛选中,稍等..."));
    progress_->setValue(0);
    progress_->show();
    view_->setEnabled(false);
    const int surnameLength = CleanSurname(surname_->text()).size() == 2 ? 2 : 1;
    auto *worker = new ListFilterWorker(model_->rows(), surnameLength, criteria, this);
    filterWorker_ = worker;
    connect(worker, &BatchWorker::progressChanged, progress_, &QProgressBar::setValue);
    connect(worker, &QThread::finished, this, [this, worker] {
        if (worker->isCancelled())
            return;
        model_->clear();
        model_->appendRows(worker->kept());
        view_->setEnabled(true);
        setStatus(2, QStringLiteral("筛选完成!"));
        setStatus(3, QStringLiteral("剩余结果数 %1").arg(model_->rowCount()));
        progress_->hide();
        setStatus(1, QStringLiteral("提示:点从结果里筛选->还原->确定,可以恢复到筛选前状态"));
        worker->deleteLater();
        emit filterFinished();
    });
    worker->start();
}

namespace {

// Reloads the stored rows of a store on a thread of its own.
class RestoreWorker : public BatchWorker {
public:
    RestoreWorker(const QString &path, QObject *parent) : BatchWorker(parent), path_(path) {}

protected:
    void work() override
    {
        const QList<QStringList> rows = LoadHighScoreRows(path_);
        for (qsizetype r = 0; r < rows.size(); ++r) {
            if (!checkpoint())
                return;
            addRow(rows.at(r));
            if ((r + 1) % 50 == 0 || r + 1 == rows.size())
                setProgress(int((r + 1) * 100 / rows.size()));
        }
    }

private:
    QString path_;
};

} // namespace

void HighScoreWindow::startRestore()
{
    if (filterWorker_ || restoreWorker_ || isRunning())
        return;
    filter_->hide();
    export_->hide();
    progress_->setValue(0);
    progress_->show();
    model_->clear();
    setStatus(1, QString());
    generate_->setEnabled(false);
    auto *worker = new RestoreWorker(storePath_, this);
    restoreWorker_ = worker;
    connect(worker, &BatchWorker::rowsReady, model_, &ResultListModel::appendRows);
    connect(worker, &BatchWorker::progressChanged, progress_, &QProgressBar::setValue);
    connect(worker, &QThread::finished, this, [this, worker] {
        if (worker->isCancelled())
            return;
        generate_->setEnabled(true);
        setStatus(2, QStringLiteral("载入历史记录.. %1").arg(model_->rowCount()));
        setStatus(3, QStringLiteral("结果数 %1").arg(model_->rowCount()));
        setStatus(1, QStringLiteral("还原完成!"));
        filter_->show();
        export_->show();
        progress_->hide();
        worker->deleteLater();
        emit filterFinished();
    });
    worker->start();
}

QString HighScoreWindow::exportList()
{
    setStatus(2, QStringLiteral("导出中,稍等..."));
    for (QWidget *w : std::initializer_list<QWidget *>{generate_, filter_, export_, view_})
        w->setEnabled(false);
    const QString path = WorkDir() + QStringLiteral("名字导出.txt");
    WriteExportFile(path, ScoredListExportText(model_->rows()));
    showTextFile(this, path);
    for (QWidget *w : std::initializer_list<QWidget *>{generate_, filter_, export_, view_})
        w->setEnabled(true);
    setStatus(2, QStringLiteral("导出完成!"));
    return path;
}

void HighScoreWindow::rowActivated(int row)
{
    if (!generate_->isEnabled())
        return;
    const QString surname = surname_->text();
    const QString name = model_->cell(row, 1);
    if (!GivenNameForReport(name, surname))
        return;
    if (generate_->text() == kPause)
        surname_->setFocus();
    openReportForName(owner_, this, name, surname, year_->currentText().toInt(),
                      month_->currentText().toInt(), day_->currentText().toInt());
}

// ---------------------------------------------------------------------------------------------
// Closing

void HighScoreWindow::stopWorkers()
{
    for (BatchWorker *w : {static_cast<BatchWorker *>(worker_.data()), filterWorker_.data(),
                           restoreWorker_.data()}) {
        if (w) {
            w->disconnect(this);
            w->stop();
        }
    }
}

void HighScoreWindow::closeEvent(QCloseEvent *event)
{
    stopWorkers();
    saveBabyInfo();
    balloon_->hide();
    owner_->generatorWindowClosed();
    QWidget::closeEvent(event);
}

} // namespace jm
