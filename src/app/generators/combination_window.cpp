#include "app/generators/combination_window.h"

#include "app/generate/result_list_view.h"
#include "app/generators/generator_icons.h"
#include "app/main_window.h"
#include "app/shared_widgets.h"
#include "app/skin.h"
#include "core/baby_info.h"
#include "core/paths.h"
#include "core/text_encoding.h"
#include "generate/result_list.h"
#include "generators/combination.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace jm {

namespace {
const QString kInputCaption = QStringLiteral("输入自定义汉字");
const QString kTip = QStringLiteral("『组合起名』输入自定义的汉字,软件将自动组合生成名字");

QString withoutSpaces(QString text)
{
    text.remove(QLatin1Char(' '));
    text.remove(QChar(0x3000));
    return text;
}

QComboBox *numberCombo(const QString &name, int first, int last, const QStringList &extra = {})
{
    auto *combo = new QComboBox;
    combo->setObjectName(name);
    for (int n = first; n <= last; ++n)
        combo->addItem(QString::number(n));
    combo->addItems(extra);
    return combo;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// The input dialog

CombinationInputDialog::CombinationInputDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("组合模式"));
    setWindowTitle(QStringLiteral("组合模式 (将您自行输入的字进行组合产生名字)"));
    skin::styleWindow(this);
    resize(520, 300);
    auto *label = new QLabel(QStringLiteral("请输入要用于取名的汉字。格式随意，软件会智能提取汉字。"));
    edit_ = new QPlainTextEdit;
    edit_->setObjectName(QStringLiteral("编辑框1"));
    edit_->setPlainText(CombinationDefaultInput());
    const QString kept = ReadCombinationArchive();
    if (!kept.isEmpty())
        edit_->setPlainText(kept);
    auto *ok = new QPushButton(QStringLiteral("确定(&O)"));
    ok->setObjectName(QStringLiteral("确定(&O)"));
    ok->setProperty("accent", true);
    auto *cancel = new QPushButton(QStringLiteral("取消(&E)"));
    cancel->setObjectName(QStringLiteral("取消(&E)"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *v = new QVBoxLayout(this);
    v->addWidget(label);
    v->addWidget(edit_, 1);
    v->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &CombinationInputDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    edit_->setFocus();
}

void CombinationInputDialog::confirm()
{
    characters_ = ExtractCombinationCharacters(edit_->toPlainText());
    // The list is kept and shown even when it is too long, so that it can be shortened.
    WriteCombinationArchive(characters_);
    edit_->setPlainText(characters_.join(QString()));
    if (characters_.size() > kCombinationMaxChars) {
        showMessage(this, QMessageBox::Information, QStringLiteral("提示"),
                    CombinationTooManyText(int(characters_.size())));
        return;
    }
    accept();
}

// ---------------------------------------------------------------------------------------------
// The window

CombinationWindow::CombinationWindow(MainWindow *owner) : QWidget(owner, Qt::Window), owner_(owner)
{
    setObjectName(QStringLiteral("组合起名"));
    setWindowTitle(QStringLiteral("组合起名 （输入自定义的汉字,软件将自动组合生成名字）"));
    setAttribute(Qt::WA_DeleteOnClose);
    skin::styleWindow(this);
    resize(960, 640);

    surname_ = new QLineEdit;
    surname_->setObjectName(QStringLiteral("姓式编辑框"));
    surname_->setFixedWidth(70);
    sex_ = new QComboBox;
    sex_->setObjectName(QStringLiteral("男女组合框"));
    sex_->addItems({QStringLiteral("男"), QStringLiteral("女")});
    length_ = new QComboBox;
    length_->setObjectName(QStringLiteral("组合框个数"));
    length_->addItems({QStringLiteral("二字"), QStringLiteral("三字")});
    year_ = numberCombo(QStringLiteral("组合框_年"), BabyInfo::kFirstYear, BabyInfo::kLastYear);
    month_ = numberCombo(QStringLiteral("组合框_月"), 1, 12);
    day_ = numberCombo(QStringLiteral("组合框_日"), 1, 31);
    hour_ = numberCombo(QStringLiteral("组合框_时"), 0, 23, {QStringLiteral("未知")});
    generate_ = new QPushButton(kInputCaption);
    generate_->setObjectName(QStringLiteral("生成按钮zh"));
    generate_->setProperty("accent", true);
    export_ = new QPushButton(QStringLiteral("导出名字"));
    export_->setObjectName(QStringLiteral("导出按钮zh"));
    export_->hide();

    auto *top = new QHBoxLayout;
    auto label = [](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text);
        l->setBuddy(buddy);
        return l;
    };
    top->addWidget(label(QStringLiteral("姓"), surname_));
    top->addWidget(surname_);
    top->addWidget(label(QStringLiteral("性别"), sex_));
    top->addWidget(sex_);
    top->addWidget(label(QStringLiteral("名字"), length_));
    top->addWidget(length_);
    top->addSpacing(12);
    top->addWidget(label(QStringLiteral("生日"), year_));
    top->addWidget(year_);
    top->addWidget(new QLabel(QStringLiteral("年")));
    top->addWidget(month_);
    top->addWidget(new QLabel(QStringLiteral("月")));
    top->addWidget(day_);
    top->addWidget(new QLabel(QStringLiteral("日")));
    top->addWidget(hour_);
    top->addWidget(new QLabel(QStringLiteral("时")));
    top->addStretch(1);
    top->addWidget(generate_);
    top->addWidget(export_);

    tip_ = new QLabel(kTip);
    tip_->setObjectName(QStringLiteral("透明标签48"));
    tip_->setProperty("role", QStringLiteral("hint"));

    model_ = new ResultListModel(NameCandidateColumns(), this);
    model_->setRowDecoration(listRowImage());
    view_ = new ResultListView(this);
    view_->setObjectName(QStringLiteral("超级列表框2"));
    view_->setResultModel(model_);
    view_->enableQualityColumn(1);
    top->insertWidget(top->indexOf(export_) + 1, view_->warningFilterBox());
    top->insertWidget(top->indexOf(export_) + 2, view_->favourableBox(1, 4));

    status_ = new QStatusBar;
    status_->setObjectName(QStringLiteral("状态条1"));
    status_->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        panels_[i] = new QLabel;
        panels_[i]->setObjectName(QStringLiteral("状态条1_%1").arg(i + 1));
        status_->addPermanentWidget(panels_[i], i == 1 ? 1 : 0);
    }
    panels_[0]->setText(QStringLiteral("组合起名"));
    panels_[2]->setMinimumWidth(110);

    auto *v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(tip_);
    v->addWidget(view_, 1);
    v->addWidget(status_);

    startTimer_ = new QTimer(this);
    startTimer_->setObjectName(QStringLiteral("组合模式开始时钟"));
    startTimer_->setSingleShot(true);
    connect(startTimer_, &QTimer::timeout, this, &CombinationWindow::startRun);

    loadBabyInfo();
    // A length chosen here is stored as chosen (connected before the saving below).
    connect(length_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!loading_)
            storedLength_ = index;
    });
    for (QComboBox *combo : {sex_, length_, year_, month_, day_, hour_}) {
        connect(combo, &QComboBox::currentIndexChanged, this, [this] {
            if (loading_)
                return;
            saveBabyInfo();
            tip_->setText(kTip);
            surname_->setFocus();
        });
    }
    connect(generate_, &QPushButton::clicked, this, &CombinationWindow::openInput);
    connect(export_, &QPushButton::clicked, this, &CombinationWindow::exportNames);
    // The report of a listed name, for this window's birth date; also while a run goes on.
    connect(view_, &ResultListView::rowActivated, this, [this](int row) {
        openReportForName(owner_, this, model_->cell(row, 1), surname_->text(),
                          year_->currentText().toInt(), month_->currentText().toInt(),
                          day_->currentText().toInt());
    });
    surname_->setFocus();
}

CombinationWindow::~CombinationWindow() { stopWorker(); }

void CombinationWindow::loadBabyInfo()
{
    loading_ = true;
    BabyInfo current;
    current.surname = surname_->text();
    current.sex = sex_->currentIndex();
    current.nameLength = length_->currentIndex();
    current.yearIndex = year_->currentIndex();
    current.monthIndex = month_->currentIndex();
    current.dayIndex = day_->currentIndex();
    current.hourIndex = hour_->currentIndex();
    const BabyInfo b = ReadBabyInfo(current);
    surname_->setText(b.surname);
    selectIndexOrFirst(sex_, b.sex);
    selectIndexOrFirst(length_, b.nameLength);
    storedLength_ = b.nameLength;
    selectIndexOrFirst(year_, b.yearIndex);
    selectIndexOrFirst(month_, b.monthIndex);
    selectIndexOrFirst(day_, b.dayIndex);
    selectIndexOrFirst(hour_, b.hourIndex);
    loading_ = false;
}

void CombinationWindow::saveBabyInfo()
{
    BabyInfo b;
    b.surname = surname_->text();
    b.sex = sex_->currentIndex();
    b.nameLength = storedLength_;
    b.yearIndex = year_->currentIndex();
    b.monthIndex = month_->currentIndex();
    b.dayIndex = day_->currentIndex();
    b.hourIndex = hour_->currentIndex();
    WriteBabyInfo(b);
}

bool CombinationWindow::isRunning() const { return worker_ && worker_->isRunning(); }

void CombinationWindow::setStatus(int panel, const QString &text)
{
    panels_[panel - 1]->setText(text);
}

void CombinationWindow::openInput()
{
    if (!checkedSurname(this, surname_, QStringLiteral("请设置宝宝信息")))
        return;
    if (isRunning() || input_)
        return;
    generate_->setEnabled(false);
    auto *dialog = new CombinationInputDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    input_ = dialog;
    connect(dialog, &QDialog::finished, this, [this, dialog](int result) {
        if (!isRunning())
            generate_->setEnabled(true);
        if (result == QDialog::Accepted) {
            characters_ = dialog->characters();
            // The run starts once the dialog has gone.
            generate_->setEnabled(false);
            startTimer_->start(100);
        }
    });
    dialog->open();
}

void CombinationWindow::startRun()
{
    startTimer_->stop();
    if (isRunning())
        return;
    generate_->setEnabled(false);
    model_->clear();
    const QString surname = withoutSpaces(surname_->text());
    const int givenLength = length_->currentIndex() == 1 ? 2 : 1;
    auto *worker = new CombinationWorker(surname, characters_, givenLength, this);
    worker_ = worker;
    setStatus(2, QStringLiteral("运算中,稍等...总数:") + QString::number(worker->total()));
    setStatus(3, QString());
    connect(worker, &BatchWorker::rowsReady, this, [this](const QList<QStringList> &rows) {
        model_->appendRows(rows);
        setStatus(3, QStringLiteral("结果数 ") + QString::number(model_->rowCount()));
    });
    connect(worker, &CombinationWorker::progressed, this, [this](qint64 done, qint64 total) {
        generate_->setText(QString::number(done) + QLatin1Char('/') + QString::number(total));
    });
    connect(worker, &QThread::finished, this, &CombinationWindow::runDone);
    worker->start();
}

void CombinationWindow::runDone()
{
    if (!worker_ || worker_->isCancelled())
        return;
    worker_->deleteLater();
    generate_->setText(QStringLiteral("排列中..."));
    setStatus(2, QStringLiteral("按分数排列中,稍等...."));
    if (model_->rowCount() > 0) {
        model_->sortList(7, false, false, SortInteger);
        model_->renumber();
    }
    generate_->setEnabled(true);
    export_->show();
    setStatus(2, QStringLiteral("运算完成!"));
    setStatus(3, QStringLiteral("结果数 ") + QString::number(model_->rowCount()));
    generate_->setText(kInputCaption);
    emit runFinished();
}

QString CombinationWindow::exportNames()
{
    setStatus(2, QStringLiteral("导出中,稍等..."));
    const bool generateWasEnabled = generate_->isEnabled();
    for (QWidget *w : std::initializer_list<QWidget *>{generate_, export_, view_})
        w->setEnabled(false);
    const QString path = WorkDir() + QStringLiteral("名字导出.txt");
    WriteExportFile(path, ScoredListExportText(model_->rows()));
    showTextFile(this, path);
    export_->setEnabled(true);
    view_->setEnabled(true);
    generate_->setEnabled(generateWasEnabled && !isRunning());
    setStatus(2, QStringLiteral("导出完成!"));
    return path;
}

void CombinationWindow::stopWorker()
{
    startTimer_->stop();
    if (worker_) {
        worker_->disconnect(this);
        worker_->stop();
    }
}

void CombinationWindow::closeEvent(QCloseEvent *event)
{
    saveBabyInfo();
    stopWorker();
    if (input_)
        input_->close();
    owner_->generatorWindowClosed();
    QWidget::closeEvent(event);
}

CombinationWindow *openCombinationWindow(MainWindow *owner)
{
    owner->showMinimized();
    auto *window = new CombinationWindow(owner);
    window->showMaximized();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace jm
