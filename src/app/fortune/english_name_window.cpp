#include "app/fortune/english_name_window.h"

#include "app/addresses.h"
#include "app/browser_widget.h"
#include "app/shared_widgets.h"
#include "app/skin.h"
#include "core/file_io.h"
#include "core/gbk.h"
#include "core/paths.h"
#include "core/resources.h"
#include "core/settings.h"
#include "fortune/http_client.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QVBoxLayout>

#include <memory>

namespace jm {

namespace {
const QString kMinKey = QStringLiteral("ename_z1");
const QString kMaxKey = QStringLiteral("ename_z2");
const QString kGivenKey = QStringLiteral("ename_b2");
constexpr int kDefaultMinIndex = 0; // 3 letters
constexpr int kDefaultMaxIndex = 7; // 10 letters

QComboBox *lengthCombo(const QString &name, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    for (int n = kEnglishNameMinLength; n <= kEnglishNameMaxLength; ++n)
        combo->addItem(QString::number(n));
    return combo;
}
} // namespace

EnglishNameWindow::EnglishNameWindow(QWidget *owner, const QString &surname, bool boy)
    : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("取英文名"));
    setWindowTitle(QStringLiteral("取英文名"));
    setAttribute(Qt::WA_DeleteOnClose);
    skin::styleWindow(this);
    resize(900, 620);

    surname_ = new QLineEdit(surname, this);
    surname_->setObjectName(QStringLiteral("编辑框1"));
    given_ = new QLineEdit(this);
    given_->setObjectName(QStringLiteral("编辑框2"));
    given_->setPlaceholderText(QStringLiteral("宝宝的中文名"));

    boy_ = new QRadioButton(QStringLiteral("男性化"), this);
    boy_->setObjectName(QStringLiteral("单选框1"));
    girl_ = new QRadioButton(QStringLiteral("女性化"), this);
    girl_->setObjectName(QStringLiteral("单选框2"));
    neutral_ = new QRadioButton(QStringLiteral("中性化"), this);
    neutral_->setObjectName(QStringLiteral("单选框3"));
    auto *sexGroup = new QButtonGroup(this);
    for (QRadioButton *b : {boy_, girl_, neutral_})
        sexGroup->addButton(b);
    (boy ? boy_ : girl_)->setChecked(true);

    minLength_ = lengthCombo(QStringLiteral("组合框1"), this);
    maxLength_ = lengthCombo(QStringLiteral("组合框2"), this);
    selectIndexOrFirst(minLength_, kDefaultMinIndex);
    selectIndexOrFirst(maxLength_, kDefaultMaxIndex);
    selectIndexOrFirst(minLength_, ReadIndex(kMinKey, kDefaultMinIndex));
    selectIndexOrFirst(maxLength_, ReadIndex(kMaxKey, kDefaultMaxIndex));

    bySound_ = new QCheckBox(QStringLiteral("与中文名的“名”读音关联"), this);
    bySound_->setObjectName(QStringLiteral("选择框2"));
    bySound_->setChecked(true);
    generate_ = new QPushButton(QStringLiteral("生成 = >"), this);
    generate_->setObjectName(QStringLiteral("按钮1"));
    generate_->setDefault(true);

    browser_ = new BrowserWidget(this);
    browser_->setObjectName(QStringLiteral("超文本浏览框1"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("姓："), surname_);
    form->addRow(QStringLiteral("名："), given_);
    auto *sexBox = new QGroupBox(QStringLiteral("英文名的性别倾向"), this);
    auto *sexLayout = new QVBoxLayout(sexBox);
    for (QRadioButton *b : {boy_, girl_, neutral_})
        sexLayout->addWidget(b);
    auto *range = new QHBoxLayout;
    range->addWidget(minLength_);
    range->addWidget(new QLabel(QStringLiteral("→"), this));
    range->addWidget(maxLength_);
    range->addWidget(new QLabel(QStringLiteral("个字母"), this));
    range->addStretch(1);
    auto *left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(sexBox);
    left->addWidget(new QLabel(QStringLiteral("英文名长度："), this));
    left->addLayout(range);
    left->addWidget(bySound_);
    left->addWidget(generate_);
    left->addStretch(1);
    auto *panel = new QWidget(this);
    panel->setLayout(left);
    panel->setFixedWidth(230);
    auto *h = new QHBoxLayout(this);
    h->addWidget(panel);
    h->addWidget(browser_, 1);

    given_->setText(ReadSetting(kGivenKey));
    given_->setFocus();
    connect(generate_, &QPushButton::clicked, this, &EnglishNameWindow::generate);
    connect(given_, &QLineEdit::returnPressed, this, &EnglishNameWindow::generate);

    // The result page takes its background from the work folder.
    writeFileAtomically(WorkDir() + QString::fromUtf16(kEnglishNameBackground),
                        readResourceBytes(QStringLiteral(":/app/backpic2.gif")));
    browser_->setUrl(gbkUrl(forecastServiceBase(), QStringLiteral("/how2get3.htm")));
}

EnglishNameWindow::~EnglishNameWindow()
{
    saveSettings();
}

void EnglishNameWindow::closeEvent(QCloseEvent *event)
{
    saveSettings();
    QWidget::closeEvent(event);
}

void EnglishNameWindow::saveSettings()
{
    if (saved_)
        return;
    saved_ = true;
    WriteSettings({{kMinKey, QString::number(minLength_->currentIndex())},
                   {kMaxKey, QString::number(maxLength_->currentIndex())},
                   {kGivenKey, given_->text()}});
}

void EnglishNameWindow::generate()
{
    if (looking_)
        return;
    generate_->setEnabled(false);
    QString given = given_->text();
    given.remove(QLatin1Char(' '));
    if (given.isEmpty()) {
        showMessage(this, QMessageBox::Question, QStringLiteral("提示"),
                    QString::fromUtf16(kEnglishNameEmptyGiven));
        generate_->setEnabled(true);
        given_->setFocus();
        return;
    }
    const EnglishNameSex sex = boy_->isChecked()    ? EnglishNameSex::Boy
                               : girl_->isChecked() ? EnglishNameSex::Girl
                                                    : EnglishNameSex::Neutral;
    const QString url = dataServiceBase() + EnglishNameQueryPath(EnglishNameKeysFor(given), sex);
    const int minLength = minLength_->currentText().toInt();
    const int maxLength = maxLength_->currentText().toInt();
    looking_ = true;
    // The worker fetches only; it holds no pointer to this window, which may close meanwhile.
    auto reply = std::make_shared<QByteArray>();
    QThread *worker = QThread::create([url, reply] { *reply = HttpGet(url); });
    worker_ = worker;
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    connect(worker, &QThread::finished, this,
            [this, reply, given = given_->text(), minLength, maxLength] {
                lookupDone(*reply, given, minLength, maxLength);
            });
    worker->start();
}

void EnglishNameWindow::lookupDone(const QByteArray &reply, const QString &given, int minLength,
                                   int maxLength)
{
    looking_ = false;
    if (reply.isEmpty()) {
        showMessage(this, QMessageBox::Information, QStringLiteral("提示"),
                    QString::fromUtf16(kEnglishNameUnreachable));
        generate_->setEnabled(true);
        emit lookupFinished();
        return;
    }
    const QString page = EnglishNamePage(ParseEnglishNameReply(fromGbk(reply), minLength, maxLength));
    const QString path = WorkDir() + QString::fromUtf16(kEnglishNamePageFile);
    writeFileAtomically(path, toGbk(page));
    browser_->reloadFrom(QUrl::fromLocalFile(path));
    if (!given.isEmpty())
        setWindowTitle(QStringLiteral("与『") + given + QStringLiteral("』相关的英文名，请选用一个您最满意的。"));
    generate_->setEnabled(true);
    emit lookupFinished();
}

} // namespace jm
