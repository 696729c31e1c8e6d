#include "app/web_page_window.h"

#include "app/addresses.h"
#include "app/browser_widget.h"
#include "app/main_window.h"
#include "app/skin.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace jm {

namespace {
const QString kDesignedCaption = QStringLiteral("网页信息");
}

WebPageWindow::WebPageWindow(MainWindow *owner, QWidget *parent)
    : QWidget(parent ? parent : owner, Qt::Window), owner_(owner)
{
    setObjectName(QStringLiteral("网页信息"));
    setWindowTitle(kDesignedCaption);
    resize(636, 558);
    skin::styleWindow(this);

    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("工具条1"));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const struct {
        const char16_t *text;
        QKeySequence key;
    } tools[] = {
        {u"关闭", QKeySequence(Qt::Key_Escape)},
        {u"后退", QKeySequence(Qt::ALT | Qt::Key_Left)},
        {u"前进", QKeySequence(Qt::ALT | Qt::Key_Right)},
        {u"刷新", QKeySequence(Qt::Key_F5)},
        {u"打印本页", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {u"返回首页", QKeySequence(Qt::ALT | Qt::Key_Home)},
    };
    for (const auto &t : tools) {
        const QString text = QString::fromUtf16(t.text);
        QAction *action = toolbar_->addAction(text);
        action->setShortcut(t.key);
        action->setToolTip(text + QStringLiteral(" (") + t.key.toString(QKeySequence::NativeText) +
                           QLatin1Char(')'));
        connect(action, &QAction::triggered, this, [this, text] { onToolbar(text); });
    }

    chooser_ = new QFrame(this);
    chooser_->setObjectName(QStringLiteral("外形框1"));
    month_ = new QComboBox(chooser_);
    month_->setObjectName(QStringLiteral("组合框1"));
    day_ = new QComboBox(chooser_);
    day_->setObjectName(QStringLiteral("组合框2"));
    for (int m = 1; m <= 12; ++m)
        month_->addItem(QString::number(m));
    for (int d = 1; d <= 31; ++d)
        day_->addItem(QString::number(d));
    month_->setMinimumContentsLength(2);
    day_->setMinimumContentsLength(2);
    show_ = new QPushButton(tr("查看"), chooser_);
    show_->setObjectName(QStringLiteral("按钮1"));
    show_->setProperty("accent", true);
    auto *ch = new QHBoxLayout(chooser_);
    ch->setContentsMargins(10, 6, 10, 6);
    ch->addWidget(new QLabel(tr("换一天看看：")));
    ch->addWidget(month_);
    ch->addWidget(new QLabel(tr("月")));
    ch->addWidget(day_);
    ch->addWidget(new QLabel(tr("日")));
    ch->addWidget(show_);
    ch->addStretch(1);
    chooser_->hide();
    connect(show_, &QPushButton::clicked, this, &WebPageWindow::showChosenDay);

    browser_ = new BrowserWidget(this);
    browser_->setObjectName(QStringLiteral("超文本浏览框1"));
    connect(browser_, &BrowserWidget::urlChanged, this, &WebPageWindow::followShownDay);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(toolbar_);
    v->addWidget(chooser_);
    v->addWidget(browser_, 1);
}

void WebPageWindow::open(bool fromHistoryButton)
{
    fromHistory_ = fromHistoryButton;
    const WebPageRef page = owner_->currentWebPage();
    setWindowTitle(page.title.isEmpty() ? kDesignedCaption : page.title);
    if (fromHistory_) {
        const auto [month, day] = owner_->historyDate();
        month_->setCurrentIndex(std::max(0, month.toInt() - 1));
        day_->setCurrentIndex(std::max(0, day.toInt() - 1));
        chooser_->show();
    } else {
        chooser_->hide();
    }
    browser_->setUrl(page.url);
    showMaximized();
    raise();
    activateWindow();
}

void WebPageWindow::onToolbar(const QString &text)
{
    if (text == QStringLiteral("关闭"))
        close();
    else if (text == QStringLiteral("后退"))
        browser_->back();
    else if (text == QStringLiteral("前进"))
        browser_->forward();
    else if (text == QStringLiteral("刷新"))
        browser_->reload();
    else if (text == QStringLiteral("打印本页"))
        browser_->print(this);
    else if (text == QStringLiteral("返回首页"))
        browser_->setUrl(owner_->currentWebPage().url);
}

void WebPageWindow::showChosenDay()
{
    show_->setEnabled(false);
    const QString month = month_->currentText();
    const QString day = day_->currentText();
    const QString title = historyPageTitle(month, day);
    const QUrl url = historyPageUrl(month, day);
    owner_->setCurrentWebPage({title, url});
    setWindowTitle(title);
    browser_->setUrl(url);
    show_->setEnabled(true);
}

void WebPageWindow::followShownDay(const QUrl &url)
{
    if (!fromHistory_)
        return;
    const std::optional<std::pair<int, int>> shown = historyPageDay(url);
    if (!shown)
        return;
    const auto [month, day] = *shown;
    month_->setCurrentIndex(month - 1);
    day_->setCurrentIndex(day - 1);
    setWindowTitle(historyPageTitle(QString::number(month), QString::number(day)));
}

void WebPageWindow::closeEvent(QCloseEvent *event)
{
    fromHistory_ = false;
    QWidget::closeEvent(event);
}

} // namespace jm
