#include "app/generators/nickname_window.h"

#include "app/generate/result_list_view.h"
#include "app/generators/generator_icons.h"
#include "app/main_window.h"
#include "app/shared_widgets.h"
#include "app/skin.h"
#include "core/settings.h"
#include "generate/classic.h"
#include "generators/nickname.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace jm {

namespace {
const QString kExistingName = QStringLiteral("已有大名");
const QString kExistingNameSet = QStringLiteral("已有大名设置");
const QString kGenerateCaption = QStringLiteral("生成");

QString withoutSpaces(QString text)
{
    text.remove(QLatin1Char(' '));
    text.remove(QChar(0x3000));
    return text;
}
} // namespace

NicknameListModel::NicknameListModel(QObject *parent)
    : ResultListModel(NicknameColumns(), parent)
{
}

QVariant NicknameListModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DecorationRole && index.isValid() && index.column() == 0)
        return cell(index.row(), 7).toInt() < 3 ? listWarningImage() : listRowImage();
    return ResultListModel::data(index, role);
}

// ---------------------------------------------------------------------------------------------
// Page "号"

NicknameTestPage::NicknameTestPage(MainWindow *owner, QLineEdit *nickname, QPushButton *test,
                           QPushButton *generate)
    : QObject(owner), owner_(owner), nickname_(nickname), test_(test)
{
    connect(test, &QPushButton::clicked, this, &NicknameTestPage::test);
    connect(nickname, &QLineEdit::returnPressed, this, &NicknameTestPage::test);
    connect(generate, &QPushButton::clicked, this, &NicknameTestPage::openWindow);
}

void NicknameTestPage::test()
{
    const QString typed = withoutSpaces(nickname_->text());
    if (typed.isEmpty()) {
        nickname_->setFocus();
        return;
    }
    const QString surname = withoutSpaces(owner_->babyInfo().surname);
    if (!IsValidSurname(surname)) {
        // The page can be reached by its tab with no surname, or one the program cannot read.
        showMessage(owner_, QMessageBox::Information, QStringLiteral("提示"),
                    surname.isEmpty() ? QStringLiteral("请先设置宝宝姓氏") : surnameRule());
        return;
    }
    test_->setEnabled(false);
    // A nickname with a character that has no reading (not a Chinese character) gets no answer.
    if (const std::optional<NicknameReading> reading = TestNickname(surname, typed))
        showMessage(owner_, QMessageBox::Question, NicknameTestTitle(surname, typed),
                    NicknameTestText(*reading));
    test_->setEnabled(true);
}

void NicknameTestPage::openWindow()
{
    auto *window = new NicknameWindow(owner_, owner_->babyInfo().surname);
    window->showMaximized();
}

// ---------------------------------------------------------------------------------------------
// The window

NicknameWindow::NicknameWindow(MainWindow *owner, const QString &surname)
    : QDialog(owner), owner_(owner), surname_(withoutSpaces(surname))
{
    setObjectName(QStringLiteral("宝宝起小名"));
    setWindowTitle(QStringLiteral("宝宝起小名"));
    setAttribute(Qt::WA_DeleteOnClose);
    skin::styleWindow(this);
    resize(900, 620);

    auto *intro = new QLabel(QStringLiteral(
        "小名，又称“乳名”，主要侧重好听、易记、叫起来顺口，但是也要注重数理评价。同一小名，"
        "不同人使用，数理评价不同。"));
    intro->setObjectName(QStringLiteral("透明标签1"));
    intro->setWordWrap(true);
    auto *rule = new QProgressBar;
    rule->setObjectName(QStringLiteral("进度条1"));
    rule->setTextVisible(false);
    rule->setRange(0, 100);
    rule->setValue(0);
    rule->setFixedHeight(4);

    doubled_ = new QRadioButton(QStringLiteral("【AA】型"));
    doubled_->setObjectName(QStringLiteral("单选框1"));
    small_ = new QRadioButton(QStringLiteral("【小A】型"));
    small_->setObjectName(QStringLiteral("单选框2"));
    er_ = new QRadioButton(QStringLiteral("【A儿】型"));
    er_->setObjectName(QStringLiteral("单选框3"));
    doubled_->setChecked(true);
    hasName_ = new QCheckBox(QStringLiteral("已有大名"));
    hasName_->setObjectName(QStringLiteral("选择框1"));
    name_ = new QLineEdit;
    name_->setObjectName(QStringLiteral("编辑框1"));
    name_->setFixedWidth(120);
    name_->setPlaceholderText(QStringLiteral("宝宝的大名"));

    auto *patterns = new QHBoxLayout;
    auto sample = [](const QString &text) {
        auto *l = new QLabel(text);
        l->setProperty("role", QStringLiteral("hint"));
        return l;
    };
    patterns->addWidget(doubled_);
    patterns->addWidget(sample(QStringLiteral("(如 贝贝)")));
    patterns->addSpacing(16);
    patterns->addWidget(small_);
    patterns->addWidget(sample(QStringLiteral("(如 小雪)")));
    patterns->addSpacing(16);
    patterns->addWidget(er_);
    patterns->addWidget(sample(QStringLiteral("(如 月儿)")));
    patterns->addSpacing(24);
    patterns->addWidget(hasName_);
    patterns->addWidget(name_);
    patterns->addStretch(1);

    model_ = new NicknameListModel(this);
    view_ = new ResultListView(this);
    view_->setObjectName(QStringLiteral("超级列表框1"));
    view_->setResultModel(model_);

    generate_ = new QPushButton(QStringLiteral("生成(&C)"));
    generate_->setObjectName(QStringLiteral("按钮2"));
    generate_->setProperty("accent", true);
    close_ = new QPushButton(QStringLiteral("关闭(&E)"));
    close_->setObjectName(QStringLiteral("按钮1"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(generate_);
    buttons->addWidget(close_);

    auto *v = new QVBoxLayout(this);
    v->addWidget(intro);
    v->addWidget(rule);
    v->addLayout(patterns);
    v->addWidget(view_, 1);
    v->addLayout(buttons);

    // The existing name and whether it is used come back from the last time.
    name_->setText(ReadSetting(kExistingName, name_->text()));
    hasName_->setChecked(ReadSetting(kExistingNameSet, hasName_->isChecked()
                                                           ? QStringLiteral("真")
                                                           : QStringLiteral("假")) ==
                         QStringLiteral("真"));
    name_->setVisible(hasName_->isChecked());
    connect(hasName_, &QCheckBox::toggled, this, [this](bool on) {
        name_->setVisible(on);
        name_->setFocus();
    });
    connect(generate_, &QPushButton::clicked, this, &NicknameWindow::generate);
    connect(close_, &QPushButton::clicked, this, &QDialog::close);
    connect(view_, &ResultListView::rowActivated, this, &NicknameWindow::copyRow);
    name_->setFocus();
}

NicknameWindow::~NicknameWindow() { stopWorker(); }

bool NicknameWindow::isGenerating() const { return worker_ && worker_->isRunning(); }

void NicknameWindow::generate()
{
    if (isGenerating())
        return;
    generate_->setEnabled(false);
    // The existing name counts whether it is shown or not.
    const QString given = ExistingGivenName(name_->text(), surname_);
    const NicknamePattern pattern = small_->isChecked() ? NicknamePattern::Small
                                    : er_->isChecked()  ? NicknamePattern::Er
                                                        : NicknamePattern::Doubled;
    model_->clear();
    const QStringList candidates = NicknameCandidates(BuiltInNicknameList(), given, pattern);
    auto *worker = new NicknameWorker(surname_, candidates, this);
    worker_ = worker;
    connect(worker, &BatchWorker::rowsReady, this, &NicknameWindow::rowsArrived);
    connect(worker, &BatchWorker::progressChanged, this,
            [this](int percent) { generate_->setText(QString::number(percent) + QLatin1Char('%')); });
    connect(worker, &QThread::finished, this, &NicknameWindow::finished);
    worker->start();
}

void NicknameWindow::rowsArrived(const QList<QStringList> &rows) { model_->appendRows(rows); }

void NicknameWindow::finished()
{
    if (!worker_ || worker_->isCancelled())
        return;
    worker_->deleteLater();
    generate_->setText(QStringLiteral("排列中,稍等..."));
    if (model_->rowCount() > 0) {
        model_->sortList(7, false, false, SortText);
        model_->renumber();
    }
    generate_->setEnabled(true);
    generate_->setText(kGenerateCaption);
    showMessage(this, QMessageBox::Question, QStringLiteral("提示"), NicknameDoneText(surname_));
    emit generated();
}

void NicknameWindow::copyRow(int row)
{
    if (row < 0 || row >= model_->rowCount())
        return;
    QApplication::clipboard()->setText(model_->cell(row, 1) + QLatin1Char(' ') +
                                       model_->cell(row, 5));
}

void NicknameWindow::saveSettings()
{
    if (saved_)
        return;
    saved_ = true;
    storeSetting(kExistingName, ExistingGivenName(name_->text(), surname_));
    storeSetting(kExistingNameSet,
                 hasName_->isChecked() ? QStringLiteral("真") : QStringLiteral("假"));
}

void NicknameWindow::stopWorker()
{
    if (worker_) {
        worker_->disconnect(this);
        worker_->stop();
    }
}

void NicknameWindow::closeEvent(QCloseEvent *event)
{
    saveSettings();
    stopWorker();
    QDialog::closeEvent(event);
}

void NicknameWindow::done(int result)
{
    saveSettings();
    stopWorker();
    QDialog::done(result);
}

} // namespace jm
