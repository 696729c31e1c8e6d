#include "app/report_window.h"

#include "app/addresses.h"
#include "app/browser_widget.h"
#include "app/main_window.h"
#include "app/skin.h"
#include "app/text_viewer_window.h"
#include "core/paths.h"
#include "core/text.h"

#include "engine/report.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace jm {

namespace {

enum Tab { ScoreTab, Surname1Tab, Surname2Tab, Given1Tab, Given2Tab, OriginTab, TabCount };

const QString kNoTab = QStringLiteral("-");

} // namespace

ReportWindow::ReportWindow(MainWindow *owner, const QString &surname, const QString &given,
                           int year, int month, int day)
    : QWidget(owner, Qt::Window), owner_(owner), surname_(surname), given_(given)
{
    Q_UNUSED(year);
    Q_UNUSED(month);
    Q_UNUSED(day);
    setObjectName(QStringLiteral("姓名评分"));
    setWindowTitle(tr("姓名评分"));
    setAttribute(Qt::WA_DeleteOnClose);
    skin::styleWindow(this);
    resize(900, 680);

    auto *viewText = new QPushButton(tr("查看文本(&T)"), this);
    viewText->setObjectName(QStringLiteral("查看文本"));
    auto *shareButton = new QPushButton(tr("分享到微博(&W)"), this);
    shareButton->setObjectName(QStringLiteral("分享到微博"));
    auto *printButton = new QPushButton(tr("打印(&P)"), this);
    printButton->setObjectName(QStringLiteral("打印"));
    auto *closeButton = new QPushButton(tr("关闭(&E)"), this);
    closeButton->setObjectName(QStringLiteral("关闭"));
    connect(viewText, &QPushButton::clicked, this, &ReportWindow::viewText);
    connect(shareButton, &QPushButton::clicked, this, &ReportWindow::share);
    connect(printButton, &QPushButton::clicked, this, &ReportWindow::print);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    // Tab captions: the characters of the name, "-" (hidden) where there is none.
    const ReportTabCaptions captions = ReportTabsFor(surname, given);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("选择夹1"));
    const QString titles[TabCount] = {tr("姓名评分"),  captions.surname1, captions.surname2,
                                      captions.given1, captions.given2,   tr("姓氏起源")};
    for (int i = 0; i < TabCount; ++i) {
        auto *browser = new BrowserWidget;
        browser->setObjectName(QStringLiteral("超文本浏览框%1").arg(i + 1));
        browsers_ << browser;
        tabs_->addTab(browser, titles[i]);
        if (titles[i] == kNoTab) {
            // A name shows the tabs of its own characters only (张熙悦: 张, 熙, 悦).
            tabs_->setTabEnabled(i, false);
            tabs_->setTabVisible(i, false);
        }
    }
    connect(tabs_, &QTabWidget::currentChanged, this, &ReportWindow::tabChosen);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(viewText);
    buttons->addWidget(shareButton);
    buttons->addWidget(printButton);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(8, 8, 8, 8);
    v->addLayout(buttons);
    v->addWidget(tabs_, 1);

    buildTimer_ = new QTimer(this);
    buildTimer_->setObjectName(QStringLiteral("时钟1"));
    connect(buildTimer_, &QTimer::timeout, this, &ReportWindow::buildReport);
    buildTimer_->start(200);
}

BrowserWidget *ReportWindow::browser(int tab) const
{
    return browsers_.value(tab);
}

void ReportWindow::buildReport()
{
    buildTimer_->stop();
    QString page = BuildNameReport(surname_, given_);
    const QString unknown =
        UnknownStrokeCharacter(CleanReportName(surname_), CleanReportName(given_));
    if (page.isEmpty() && !unknown.isEmpty()) {
        // Opened with a name the stroke tables cannot score: say so instead of a blank page.
        page = QStringLiteral("<html><head><meta charset=\"gb2312\"><title>名字评分</title></head>"
                              "<body><p style=\"margin:2em;font-size:16px\">%1</p></body></html>")
                   .arg(htmlEscape(UnknownStrokeMessage(unknown)));
    }
    WriteReportPage(page);
    browsers_[ScoreTab]->setUrl(
        QUrl::fromLocalFile(WorkDir() + QString::fromUtf16(kReportPageFile)));
    built_ = true;
    emit reportReady();
}

void ReportWindow::tabChosen(int index)
{
    if (index < 0)
        return;
    if (tabs_->tabText(index) == kNoTab) {
        const QSignalBlocker block(tabs_);
        tabs_->setCurrentIndex(previousTab_);
        return;
    }
    previousTab_ = index;
    BrowserWidget *browser = browsers_[index];
    if (browser->hasAddress() || index == ScoreTab)
        return;
    // The surname-origin tab follows the surname box of the main window, not the report's name.
    const QString address = index == OriginTab
                                ? SurnamePageAddress(siteBase(), owner_->babyInfo().surname)
                                : CharPageAddress(siteBase(), tabs_->tabText(index));
    browser->setUrl(QUrl(address));
}

void ReportWindow::viewText()
{
    auto *viewer = new TextViewerWindow(this, WorkDir() + QString::fromUtf16(kReportTextFile));
    viewer->show();
}

void ReportWindow::share()
{
    WriteSharePage();
    owner_->openWebPageWindow(tr("分享到微博"),
                              QUrl::fromLocalFile(WorkDir() + QString::fromUtf16(kReportShareFile)),
                              false, this);
}

void ReportWindow::print()
{
    const int index = tabs_->currentIndex();
    BrowserWidget *browser = browsers_[index];
    const QString printCopy = WorkDir() + QString::fromUtf16(kReportPrintFile);
    if (index != ScoreTab || !QFileInfo(printCopy).isFile()) {
        browser->print(this);
        return;
    }
    // The print copy first: load it, give it a moment to settle, then print (once, however often
    // the button was pressed meanwhile).
    if (printPending_)
        return;
    printPending_ = true;
    auto *connection = new QMetaObject::Connection;
    *connection = connect(browser, &BrowserWidget::loadFinished, this, [this, browser, connection] {
        disconnect(*connection);
        delete connection;
        QTimer::singleShot(300, this, [this, browser] {
            printPending_ = false;
            browser->print(this);
        });
    });
    browser->setUrl(QUrl::fromLocalFile(printCopy));
}

} // namespace jm
