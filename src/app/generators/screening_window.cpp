#include "app/generators/screening_window.h"

#include "app/generate/result_list_view.h"
#include "app/generators/generator_icons.h"
#include "app/generators/screening_choosers.h"
#include "app/main_window.h"
#include "app/shared_widgets.h"
#include "app/skin.h"
#include "core/baby_info.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/text_encoding.h"
#include "fortune/http_client.h"
#include "generate/result_list.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace jm {

namespace {
const QString kStart = QStringLiteral("生成");
const QString kPause = QStringLiteral("暂停");
const QString kResume = QStringLiteral("继续");
const QString kDone = QStringLiteral("完成");
const QString kElements[5] = {QStringLiteral("金"), QStringLiteral("木"), QStringLiteral("水"),
                              QStringLiteral("火"), QStringLiteral("土")};
const int kRowSwitchNumbers[4] = {4, 5, 19, 25};
const int kFirstElementBox[4] = {8, 13, 20, 26};
const char16_t *const kGridNames[6] = {u"天格", u"人格", u"地格", u"外格", u"总格", u"三才"};
} // namespace

ScreeningWindow::ScreeningWindow(MainWindow *owner) : QWidget(owner, Qt::Window), owner_(owner)
{
    setObjectName(QStringLiteral("超吉筛选"));
    baseTitle_ = QStringLiteral("五行、五格、三才超吉筛选");
    setWindowTitle(baseTitle_);
    setAttribute(Qt::WA_DeleteOnClose);
    skin::styleWindow(this);
    resize(1000, 680);

    // Surname, sex and the element rows.
    surname_ = new QLineEdit;
    surname_->setObjectName(QStringLiteral("姓式编辑框"));
    surname_->setFixedWidth(70);
    sex_ = new QComboBox;
    sex_->setObjectName(QStringLiteral("组合框1"));
    sex_->addItems({QStringLiteral("男"), QStringLiteral("女")});
    note_ = new QLabel(QStringLiteral("提示:五行平衡是取名时最基本,也是最重要的原则"));
    note_->setObjectName(QStringLiteral("透明标签2"));
    note_->setProperty("role", QStringLiteral("hint"));

    auto *elementsBox = new QGroupBox(QStringLiteral("姓和名字的五行属性设定"));
    auto *eg = new QGridLayout(elementsBox);
    auto *who = new QHBoxLayout;
    who->addWidget(new QLabel(QStringLiteral("姓")));
    who->addWidget(surname_);
    who->addSpacing(12);
    who->addWidget(new QLabel(QStringLiteral("性别")));
    who->addWidget(sex_);
    who->addSpacing(12);
    who->addWidget(note_, 1);
    eg->addLayout(who, 0, 0, 1, 6);
    const QString rowTexts[4] = {QStringLiteral("第二个字五行限定"),
                                 QStringLiteral("第三个字五行限定"),
                                 QStringLiteral("所有的字必须带五行(含姓)"),
                                 QStringLiteral("所有的字不能带五行(含姓)")};
    for (int r = 0; r < 4; ++r) {
        rowSwitch_[r] = new QCheckBox(rowTexts[r]);
        rowSwitch_[r]->setObjectName(QStringLiteral("选择框%1").arg(kRowSwitchNumbers[r]));
        eg->addWidget(rowSwitch_[r], r + 1, 0);
        for (int e = 0; e < 5; ++e) {
            auto *box = new QCheckBox(kElements[e]);
            box->setObjectName(QStringLiteral("选择框%1").arg(kFirstElementBox[r] + e));
            box->setEnabled(false);
            elementBox_[r][e] = box;
            eg->addWidget(box, r + 1, e + 1);
        }
        connect(rowSwitch_[r], &QCheckBox::clicked, this, [this, r] {
            if (r >= 2) {
                // The surname's own element is fixed in the two "all characters" rows.
                applySurnameRule();
            } else {
                setRowEnabled(r);
            }
        });
    }

    // The lists.
    auto *listsBox = new QGroupBox(QStringLiteral("五格、三才设定 （建议使用默认设置，不要改动）"));
    auto *lg = new QGridLayout(listsBox);
    const QString defaults[6] = {DefaultTianList(), DefaultGridList(), DefaultGridList(),
                                 DefaultGridList(), DefaultGridList(), DefaultSanCaiList()};
    for (int i = 0; i < 6; ++i) {
        lists_[i] = new QLineEdit(defaults[i]);
        lists_[i]->setObjectName(QStringLiteral("编辑框%1").arg(i + 2));
        lists_[i]->setCursorPosition(0);
        chooserButtons_[i] = new QPushButton(QStringLiteral("..."));
        chooserButtons_[i]->setObjectName(QStringLiteral("按钮%1").arg(i + 2));
        chooserButtons_[i]->setFixedWidth(34);
        lg->addWidget(new QLabel(QString::fromUtf16(kGridNames[i])), i, 0);
        lg->addWidget(lists_[i], i, 1);
        lg->addWidget(chooserButtons_[i], i, 2);
        connect(chooserButtons_[i], &QPushButton::clicked, this, [this, i] { openChooser(i); });
        if (i > 0)
            connect(lists_[i], &QLineEdit::textChanged, this, &ScreeningWindow::publishLists);
    }

    auto *principle = new QGroupBox(QStringLiteral("超“吉”筛选原理"));
    auto *pl = new QVBoxLayout(principle);
    auto *explain = new QLabel(QStringLiteral(
        "姓名学把姓和名的笔画算成天格、人格、地格、外格、总格五个数，每个数在八十一数理中各有吉凶。"
        "天格只由姓氏决定，其余四格都随名字的用字而变。三才是天格、人格、地格的五行组合，"
        "看的是三者相生还是相克。本窗口把字库中的字两两组成名字，只留下人格、地格、外格、总格"
        "都落在所选吉数之中、三才也在所选组合之中的名字，故称超“吉”筛选。"));
    explain->setWordWrap(true);
    pl->addWidget(explain);

    start_ = new QPushButton(kStart);
    start_->setObjectName(QStringLiteral("按钮1"));
    start_->setProperty("accent", true);
    start_->setMinimumWidth(90);
    progress_ = new QPushButton(QStringLiteral("已运算/总计"));
    progress_->setObjectName(QStringLiteral("按钮9"));
    progress_->setFocusPolicy(Qt::NoFocus);
    progress_->setMinimumWidth(150);
    auto *progressNote = new QLabel(QStringLiteral("(以上显示软件运算进度)"));
    progressNote->setProperty("role", QStringLiteral("hint"));
    auto *notes = new QLabel(QStringLiteral(
        "（1）由于名字数量非常非常多，所以计算很耗时间，请耐心等待。\n"
        "（2）运算中可以点“暂停”歇一歇，再点“继续”接着算；在结果上点右键可以导出名字。\n"
        "（3）双击结果中的名字，可以查看这个名字的详细评分和解释。"));
    notes->setProperty("role", QStringLiteral("hint"));

    model_ = new ResultListModel(ScreeningColumns(), this);
    model_->setCheckable(true);
    model_->setRowDecoration(listRowImage());
    view_ = new ResultListView(this);
    view_->setObjectName(QStringLiteral("超级列表框1"));
    view_->setResultModel(model_);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    menu_ = new QMenu(QStringLiteral("我的菜单"), this);
    menu_->setObjectName(QStringLiteral("我的菜单"));
    QAction *exportTicked = menu_->addAction(QStringLiteral("导出已勾选的名字"));
    menu_->addSeparator();
    QAction *exportAll = menu_->addAction(QStringLiteral("导出所有名字"));
    connect(exportTicked, &QAction::triggered, this, [this] { exportNames(true); });
    connect(exportAll, &QAction::triggered, this, [this] { exportNames(false); });
    connect(view_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { menu_->popup(view_->viewport()->mapToGlobal(pos)); });
    // The report of a name: the last two characters are the given name; no birth date. It stays
    // above this window (the main window is minimised while this one is open).
    connect(view_, &ResultListView::rowActivated, this, [this](int row) {
        const QString name = model_->cell(row, 1);
        if (name.size() < 3)
            return;
        owner_->openReport(name.left(name.size() - 2), name.right(2), 0, 0, 0, this);
    });

    auto *left = new QVBoxLayout;
    left->addWidget(elementsBox);
    left->addWidget(listsBox);
    left->addWidget(principle);
    auto *runRow = new QHBoxLayout;
    runRow->addWidget(start_);
    runRow->addWidget(progress_);
    runRow->addWidget(progressNote);
    view_->enableQualityColumn(1);
    runRow->addWidget(view_->warningFilterBox());
    runRow->addWidget(view_->favourableBox(1, 2));
    runRow->addStretch(1);
    left->addLayout(runRow);
    left->addWidget(notes);
    left->addStretch(1);
    auto *h = new QHBoxLayout(this);
    h->addLayout(left, 0);
    h->addWidget(view_, 1);

    connect(start_, &QPushButton::clicked, this, &ScreeningWindow::startPauseResume);
    connect(sex_, &QComboBox::currentIndexChanged, this, [this] { surname_->setFocus(); });

    // The surname and sex last used here; before the window was ever used, the baby's.
    const BabyInfo baby = ReadBabyInfo(BabyInfo::startDefaults());
    const QString usedSurname = ReadSetting(QStringLiteral("zy_set1"));
    surname_->setText(usedSurname.trimmed().isEmpty() ? baby.surname : usedSurname);
    selectIndexOrFirst(sex_, ReadIndex(QStringLiteral("zy_set3"), baby.sex));
    publishLists();
    surname_->setFocus();

    // The element table comes in the background the first time; the surname's element is fixed
    // again when it arrives, for rows ticked while it was on its way.
    if (!screening::cachedElementDocument().contains(QStringLiteral("男"))) {
        HttpCall *call = startHttpGet(screening::elementDocumentUrl(), this);
        connect(call, &HttpCall::finished, this, [this](const QByteArray &body) {
            screening::storeElementDocument(body);
            if (rowSwitch_[2]->isChecked() || rowSwitch_[3]->isChecked())
                applySurnameRule();
        });
    }
}

ScreeningWindow::~ScreeningWindow() { stopWorker(); }

bool ScreeningWindow::isRunning() const { return worker_ && worker_->isRunning(); }

void ScreeningWindow::setRowEnabled(int row)
{
    const bool on = rowSwitch_[row]->isChecked() && rowSwitch_[row]->isEnabled();
    for (int e = 0; e < 5; ++e)
        elementBox_[row][e]->setEnabled(on && !fixed_[row][e]);
}

void ScreeningWindow::applySurnameRule()
{
    const QString surname = surname_->text().trimmed();
    const QString element = ElementTable(screening::cachedElementDocument()).elementOf(surname);
    for (int r = 0; r < 4; ++r)
        for (int e = 0; e < 5; ++e)
            fixed_[r][e] = false;
    for (int e = 0; e < 5; ++e) {
        if (kElements[e] != element)
            continue;
        elementBox_[2][e]->setChecked(true);
        elementBox_[3][e]->setChecked(false);
        fixed_[2][e] = fixed_[3][e] = true;
        note_->setText(SurnameElementNote(surname, element));
    }
    setRowEnabled(2);
    setRowEnabled(3);
}

ScreeningCriteria ScreeningWindow::criteria() const
{
    ScreeningCriteria c;
    ElementRule *rules[4] = {&c.second, &c.third, &c.mustHave, &c.mustNot};
    for (int r = 0; r < 4; ++r) {
        rules[r]->on = rowSwitch_[r]->isChecked();
        for (int e = 0; e < 5; ++e)
            if (elementBox_[r][e]->isChecked())
                rules[r]->elements << kElements[e];
    }
    return c;
}

void ScreeningWindow::publishLists()
{
    live_.set({lists_[1]->text(), lists_[2]->text(), lists_[3]->text(), lists_[4]->text(),
               lists_[5]->text()});
}

void ScreeningWindow::openChooser(int n)
{
    if (n < 0 || n > 5 || isRunning() || chooser_)
        return;
    const bool viewOnly = n == 0;
    auto *chooser = new ScreeningChooser(this, n == 5 ? ScreeningChooser::Triples
                                                      : ScreeningChooser::Numbers,
                                         lists_[n]->text(), viewOnly);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser_ = chooser;
    connect(chooser, &QDialog::accepted, this, [this, n, chooser, viewOnly] {
        if (!viewOnly && chooser->isReady()) {
            lists_[n]->setText(chooser->result());
            lists_[n]->setCursorPosition(0);
        }
    });
    chooser->setWindowState(chooser->windowState() | Qt::WindowMaximized);
    chooser->open();
}

void ScreeningWindow::startPauseResume()
{
    if (!checkedSurname(this, surname_, QStringLiteral("姓式不可为空")))
        return;
    surname_->setFocus();
    if (start_->text() == kPause) {
        if (worker_)
            worker_->pause();
        start_->setText(kResume);
        return;
    }
    if (start_->text() == kResume) {
        if (worker_)
            worker_->resume();
        start_->setText(kPause);
        return;
    }
    if (start_->text() != kStart || worker_)
        return;
    start_->setText(kPause);
    for (QPushButton *b : chooserButtons_)
        b->setEnabled(false);
    surname_->setEnabled(false);
    sex_->setEnabled(false);
    for (QCheckBox *box : rowSwitch_)
        box->setEnabled(false);
    for (int r = 0; r < 4; ++r)
        setRowEnabled(r);

    ScreeningRun run;
    run.surname = surname_->text().trimmed();
    run.criteria = criteria();
    publishLists();
    auto *worker = new ScreeningWorker(run, sex_->currentIndex(), &live_, this);
    worker_ = worker;
    connect(worker, &BatchWorker::rowsReady, model_, &ResultListModel::appendRows);
    connect(worker, &ScreeningWorker::progressed, this, &ScreeningWindow::progressed);
    connect(worker, &ScreeningWorker::failed, this,
            [this](const QString &title, const QString &text) {
                failed_ = true;
                showMessage(this, QMessageBox::Information, title, text);
            });
    connect(worker, &QThread::finished, this, &ScreeningWindow::runEnded);
    worker->start();
}

void ScreeningWindow::progressed(qint64 evaluated, qint64 passed, qint64 total)
{
    progress_->setText(QString::number(evaluated) + QLatin1Char('/') + QString::number(total));
    setWindowTitle(baseTitle_ + QLatin1Char(' ') + QString::number(passed) + QLatin1Char('/') +
                   QString::number(evaluated) + QLatin1Char('/') + QString::number(total));
}

void ScreeningWindow::runEnded()
{
    if (!worker_ || worker_->isCancelled())
        return;
    // A run that could not get its documents leaves the window as it is; it has to be reopened.
    if (failed_) {
        emit runFinished();
        return;
    }
    setWindowTitle(baseTitle_);
    start_->setText(kDone);
    start_->setEnabled(false);
    emit runFinished();
}

QString ScreeningWindow::exportNames(bool tickedOnly)
{
    QString text;
    for (int i = 0; i < model_->rowCount(); ++i)
        if (!tickedOnly || model_->isChecked(i))
            text += model_->cell(i, 1) + QStringLiteral(" \r\n");
    const QString path = DataDir() + QStringLiteral("名字导出文本.txt");
    WriteExportFile(path, text);
    showTextFile(this, path);
    return path;
}

void ScreeningWindow::stopWorker()
{
    if (worker_) {
        worker_->disconnect(this);
        worker_->stop();
    }
}

void ScreeningWindow::closeEvent(QCloseEvent *event)
{
    storeSetting(QStringLiteral("zy_set1"), surname_->text());
    storeIndex(QStringLiteral("zy_set3"), sex_->currentIndex());
    stopWorker();
    if (chooser_)
        chooser_->close();
    owner_->showNormal();
    QWidget::closeEvent(event);
}

ScreeningWindow *openScreeningWindow(MainWindow *owner)
{
    owner->showMinimized();
    auto *window = new ScreeningWindow(owner);
    window->showMaximized();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace jm
