// The windows that show pages, with the web engine running: what a page's links and windows lead
// to, the history window following the day it shows, the share window above a modal list, and
// printing a report.

#include "app/addresses.h"
#include "app/browser_widget.h"
#include "app/generate/attribute_viewer_window.h"
#include "app/generate/result_list_view.h"
#include "app/main_window.h"
#include "app/report_window.h"
#include "app/shared_widgets.h"
#include "app/web_page_window.h"
#include "core/gbk.h"
#include "core/paths.h"
#include "core/settings.h"
#include "engine/report.h"
#include "generate/result_list.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

#include <memory>

using namespace jm;

namespace {

// With JM_SCREENSHOT_DIR set, keeps a picture as the test sees it: of the whole screen under a real
// display (the windows above one another), of the window alone offscreen.
void keepScreenshot(QWidget *window, const QString &name)
{
    const QString dir = qEnvironmentVariable("JM_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QTest::qWait(300);
    QPixmap shot = QGuiApplication::platformName() == QLatin1String("xcb")
                       ? window->screen()->grabWindow(0)
                       : window->grab();
    shot.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG");
}

QWebEngineView *engineView(BrowserWidget *browser)
{
    return browser->findChild<QWebEngineView *>();
}

bool pageShown(BrowserWidget *browser)
{
    return browser->hasView() && !browser->isLoading();
}

// Runs script in the page of browser and returns its result.
QVariant runScript(BrowserWidget *browser, const QString &script)
{
    QVariant result;
    bool done = false;
    engineView(browser)->page()->runJavaScript(script, [&](const QVariant &v) {
        result = v;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 10000))
        qWarning("script did not finish: %s", qPrintable(script));
    return result;
}

// A real click (through the widget the engine renders into) on the element the selector finds.
bool clickElement(BrowserWidget *browser, const QString &selector)
{
    const QVariantList box =
        runScript(browser, QStringLiteral("(function(){var r=document."
                                          "querySelector('%1')."
                                          "getBoundingClientRect();"
                                          "return [r.x+r.width/2,r.y+r.height/2];})()")
                               .arg(selector))
            .toList();
    if (box.size() != 2)
        return false;
    const QPoint at(qRound(box[0].toDouble()), qRound(box[1].toDouble()));
    QTest::mouseClick(engineView(browser)->focusProxy(), Qt::LeftButton, {}, at);
    return true;
}

// The text a PDF file holds, as poppler reads it; nullopt when poppler's tool is not installed.
std::optional<QString> pdfText(const QString &file)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return std::nullopt;
    QProcess p;
    p.start(tool, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestBrowser : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> home_;
    QList<QUrl> opened_; // what went to the system's browser
    QStringList messages_;

public slots:
    void openInSystemBrowser(const QUrl &url) { opened_ << url; }

private slots:
    void initTestCase()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "openInSystemBrowser");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openInSystemBrowser");
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        setPromptHooks({});
    }

    void init()
    {
        home_ = std::make_unique<QTemporaryDir>();
        qputenv("NORVEX_HOME", home_->path().toUtf8());
        qputenv("TMPDIR", (home_->path() + QStringLiteral("/tmp")).toUtf8());
        QDir().mkpath(home_->path() + QStringLiteral("/tmp"));
        resetPathsForTesting();
        opened_.clear();
        messages_.clear();
        setPromptHooks(
            {[this](QMessageBox::Icon, const QString &, const QString &text) { messages_ << text; },
             {},
             {}});
    }

    // A page's links: one to the wider web goes to the system's browser and the page stays; a
    // window the page opens on one of the program's own pages shows in the same browser.
    void linksOfAPage()
    {
        const QString dir = home_->path();
        QFile second(dir + QStringLiteral("/second.htm"));
        QVERIFY(second.open(QIODevice::WriteOnly));
        second.write("<html><head><title>second</title></head><body>second</body></html>");
        second.close();
        QFile first(dir + QStringLiteral("/first.htm"));
        QVERIFY(first.open(QIODevice::WriteOnly));
        first.write("<html><head><title>first</title></head><body>"
                    "<a id=\"out\" href=\"https://example.org/elsewhere?q=1\">out</a> "
                    "<a id=\"own\" href=\"second.htm\" target=\"_blank\">own</a></body></html>");
        first.close();

        BrowserWidget browser;
        browser.resize(600, 400);
        browser.show();
        QSignalSpy urls(&browser, &BrowserWidget::urlChanged);
        const QUrl start = QUrl::fromLocalFile(first.fileName());
        browser.setUrl(start);
        QTRY_VERIFY_WITH_TIMEOUT(pageShown(&browser), 30000);

        runScript(&browser, QStringLiteral("document.getElementById('out').click()"));
        QTRY_COMPARE(opened_.size(), 1);
        QCOMPARE(opened_[0], QUrl(QStringLiteral("https://example.org/elsewhere?q=1")));
        QTest::qWait(200);
        QCOMPARE(engineView(&browser)->url(), start);

        QVERIFY(clickElement(&browser, QStringLiteral("#own")));
        QTRY_COMPARE(engineView(&browser)->url(), QUrl::fromLocalFile(second.fileName()));
        QCOMPARE(urls.last().first().toUrl(), QUrl::fromLocalFile(second.fileName()));
        QCOMPARE(opened_.size(), 1);
    }

    // 分享到微博 from a report opened in the attribute viewer, a modal dialog: the share window is
    // clicked through the window system like any window, and its red button reaches the system's
    // browser with the sharing service's address.
    void shareWindowAboveTheModalViewer()
    {
        MainWindow w;
        w.show();
        auto *viewer = new AttributeViewerWindow(
            &w, QStringLiteral("林"), {QStringLiteral("林梓涵"), QStringLiteral("林一诺")});
        viewer->start();
        QTRY_VERIFY(!viewer->isFilling() && viewer->model()->rowCount() == 2);
        QVERIFY(viewer->isVisible() && viewer->windowModality() != Qt::NonModal);
        emit viewer->view()->rowActivated(0);
        ReportWindow *report = w.reportWindow();
        QVERIFY(report);
        QTRY_VERIFY(report->reportBuilt());
        report->findChild<QPushButton *>(QStringLiteral("分享到微博"))->click();

        WebPageWindow *share = w.webPageWindow();
        QVERIFY(share && share->isVisible());
        QCOMPARE(share->windowTitle(), QStringLiteral("分享到微博"));
        QTRY_VERIFY_WITH_TIMEOUT(pageShown(share->browser()), 30000);
        QTRY_VERIFY(runScript(share->browser(),
                              QStringLiteral("document.getElementById('share').href.length"))
                        .toInt() > 0);
        if (qEnvironmentVariableIsSet("JM_SCREENSHOT_DIR")) {
            // Smaller than the screen, stepped, so that the picture shows the windows below.
            viewer->showNormal();
            viewer->setGeometry(0, 0, 900, 560);
            report->showNormal();
            report->setGeometry(200, 130, 760, 560);
            QTRY_VERIFY_WITH_TIMEOUT(pageShown(report->browser(0)), 30000);
            share->showNormal();
            share->setGeometry(560, 250, 640, 520);
            share->raise();
            keepScreenshot(share, QStringLiteral("share-window"));
        }

        QVERIFY(clickElement(share->browser(), QStringLiteral("#share")));
        QTRY_COMPARE_WITH_TIMEOUT(opened_.size(), 1, 10000);
        const QUrl sent = opened_[0];
        QVERIFY2(sent.toString().startsWith(ShareServiceAddress()), qPrintable(sent.toString()));
        QVERIFY(QUrlQuery(sent)
                    .queryItemValue(QStringLiteral("title"), QUrl::FullyDecoded)
                    .startsWith(QStringLiteral("林梓涵 ")));

        // "关闭" by a click that goes the way of the user's: through the window system, which drops
        // clicks on a window a modal dialog blocks.
        auto *toolbar = share->findChild<QToolBar *>(QStringLiteral("工具条1"));
        QWidget *closeButton = nullptr;
        for (QAction *a : toolbar->actions())
            if (a->text() == QStringLiteral("关闭"))
                closeButton = toolbar->widgetForAction(a);
        QVERIFY(closeButton);
        QTest::mouseClick(share->windowHandle(), Qt::LeftButton, {},
                          closeButton->mapTo(share, closeButton->rect().center()));
        QTRY_VERIFY(!share->isVisible());
        viewer->close();
    }

    // "历史今天": the page's 后一天 link moves the caption and the chooser to the next day;
    // 返回首页 goes back to the birthday and they follow.
    void historyFollowsTheDayShown()
    {
        QVERIFY(WriteSetting(keys::year, QStringLiteral("38"))); // 2008
        QVERIFY(WriteSetting(keys::month, QStringLiteral("8"))); // 9月
        QVERIFY(WriteSetting(keys::day, QStringLiteral("9")));   // 10日
        QVERIFY(WriteSetting(keys::hour, QStringLiteral("15")));
        MainWindow w;
        w.show();
        QCOMPARE(w.historyDate(), std::pair(QStringLiteral("9"), QStringLiteral("10")));
        w.findChild<QPushButton *>(QStringLiteral("超级按钮30"))->click();
        WebPageWindow *web = w.webPageWindow();
        QVERIFY(web && web->isVisible());
        auto *month = web->findChild<QComboBox *>(QStringLiteral("组合框1"));
        auto *day = web->findChild<QComboBox *>(QStringLiteral("组合框2"));
        QCOMPARE(web->windowTitle(), QStringLiteral("历史上的今天9月10日 (日期来源:生辰八字部分)"));
        QTRY_VERIFY_WITH_TIMEOUT(pageShown(web->browser()), 30000);
        QVERIFY(engineView(web->browser())->title().contains(QStringLiteral("9月10日")));

        runScript(web->browser(), QStringLiteral("Array.from(document.querySelectorAll('a'))"
                                                 ".find(a => a.textContent.includes('后一天'))"
                                                 ".click()"));
        QTRY_VERIFY(engineView(web->browser())->title().contains(QStringLiteral("9月11日")));
        QCOMPARE(web->windowTitle(), QStringLiteral("历史上的今天9月11日 (日期来源:生辰八字部分)"));
        QCOMPARE(month->currentText(), QStringLiteral("9"));
        QCOMPARE(day->currentText(), QStringLiteral("11"));
        QVERIFY(opened_.isEmpty()); // the site's own page, shown here

        for (QAction *a : web->findChild<QToolBar *>(QStringLiteral("工具条1"))->actions())
            if (a->text() == QStringLiteral("返回首页"))
                a->trigger();
        QTRY_COMPARE(web->windowTitle(),
                     QStringLiteral("历史上的今天9月10日 (日期来源:生辰八字部分)"));
        QCOMPARE(day->currentText(), QStringLiteral("10"));
        web->close();
    }

    // The report printed to a PDF file is the page's text, laid out for paper: a small file with
    // the name and its grids in it, not a picture of each sheet.
    void reportPrintsAsText()
    {
        MainWindow w;
        w.show();
        ReportWindow *report = w.openReport(QStringLiteral("刘"), QStringLiteral("江海"));
        QTRY_VERIFY(report->reportBuilt());
        BrowserWidget *page = report->browser(0);
        QTRY_VERIFY_WITH_TIMEOUT(pageShown(page), 30000);

        const QString file = home_->path() + QStringLiteral("/report.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        bool done = false, ok = false;
        QElapsedTimer clock;
        clock.start();
        page->print(&printer, [&](bool result) {
            done = true;
            ok = result;
        });
        QTRY_VERIFY_WITH_TIMEOUT(done, 120000);
        QVERIFY(ok);
        const qint64 size = QFileInfo(file).size();
        qInfo("report printed to PDF in %lld ms, %lld bytes", clock.elapsed(), size);
        if (const QString keep = qEnvironmentVariable("JM_SCREENSHOT_DIR"); !keep.isEmpty())
            QFile::copy(file, keep + QStringLiteral("/report.pdf"));

        QFile pdf(file);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        if (const std::optional<QString> text = pdfText(file)) {
            QVERIFY2(text->contains(QStringLiteral("天格")) && text->contains(QStringLiteral("江")),
                     qPrintable(text->left(200)));
        } else {
            QVERIFY(bytes.contains("/FontFile")); // fonts embedded: there is text to draw
        }
        report->close();
    }
};

int main(int argc, char **argv)
{
    QTemporaryDir xdg;
    for (const char *var : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
        const QString dir = xdg.path() + QLatin1Char('/') + QLatin1String(var);
        QDir().mkpath(dir);
        qputenv(var, dir.toUtf8());
    }
    QApplication app(argc, argv);
    TestBrowser test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_browser.moc"
