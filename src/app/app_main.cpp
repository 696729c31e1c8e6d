#include "app/app_main.h"

#include "core/paths.h"
#include "core/version.h"
#include "service/service_bases.h"

#include "app/app_info.h"
#include "app/browser_widget.h"
#include "app/main_window.h"
#include "app/report_window.h"
#include "app/shared_widgets.h"
#include "app/single_instance.h"
#include "app/text_viewer_window.h"
#include "app/web_page_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <ctime>

#include <sys/resource.h>

namespace jm {

namespace {

// How long after the main window's first paint the web engine is started.
constexpr int kWarmUpDelayMs = 300;

qint64 realtimeMs()
{
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Runs once after the first paint of a widget.
class PaintWatcher : public QObject {
public:
    PaintWatcher(QWidget *widget, std::function<void()> then)
        : QObject(widget), then_(std::move(then))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && then_) {
            auto then = std::move(then_);
            then_ = nullptr;
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, then);
        }
        return false;
    }

private:
    std::function<void()> then_;
};

void clickControl(MainWindow &window, const QString &name)
{
    // The window in front first: a secondary window has controls named like the main window's.
    QWidget *control = nullptr;
    if (QWidget *front = QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                           : QApplication::activeWindow();
        front && front != &window)
        control = front->findChild<QWidget *>(name);
    if (!control)
        control = window.findChild<QWidget *>(name);
    if (!control) {
        std::fprintf(stderr, "no control named %s\n", qPrintable(name));
        return;
    }
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->click();
    else if (auto *label = qobject_cast<ClickLabel *>(control))
        emit label->clicked();
}

bool anyBrowserLoading(QWidget *root)
{
    for (BrowserWidget *b : root->findChildren<BrowserWidget *>()) {
        if (b->isVisible() && (b->isLoading() || (b->hasAddress() && !b->hasView())))
            return true;
    }
    return false;
}

void writeScreenshot(QWidget *target, const QString &file)
{
    QPixmap shot;
    QScreen *screen = target->screen();
    if (QGuiApplication::platformName() == QLatin1String("xcb") && screen) {
        const QRect r = target->frameGeometry();
        shot = screen->grabWindow(0, r.x(), r.y(), r.width(), r.height());
    } else {
        shot = target->grab();
    }
    if (!shot.save(file, "PNG"))
        std::fprintf(stderr, "could not write %s\n", qPrintable(file));
}

} // namespace

int runDesktop(int argc, char **argv)
{
    const qint64 started = realtimeMs();
    // No shared GL context: creating one at start loads Mesa and LLVM (some 300 ms and 90 MB) for
    // nothing; the web engine renders in software without it.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("jiaming"));
    QApplication::setApplicationVersion(programVersion());
    QApplication::setDesktopFileName(QStringLiteral("jiaming"));
    QApplication::setWindowIcon(programIcon());
    // No display name: the toolkit would add it to every window's caption ("提示 — 嘉名起名软件
    // v15.0"), and a message box's title bar would then show only a cut-off piece of it.
    QApplication::setStyle(QStringLiteral("Fusion"));
    installToolkitTranslations();
    QFont font(QString::fromUtf16(kUiFontFamily));
    font.setPixelSize(13);
    QApplication::setFont(font);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "嘉名: the desktop program that helps parents choose a Chinese name for a "
        "newborn. A second start brings the running program's window to the front."));
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption pageOption(QStringLiteral("page"), QStringLiteral("Show page N."),
                                  QStringLiteral("N"));
    QCommandLineOption clickOption(QStringLiteral("click"), QStringLiteral("Click a control."),
                                   QStringLiteral("NAME"));
    QCommandLineOption reportOption(QStringLiteral("report"),
                                    QStringLiteral("Open the report of SURNAME GIVEN."),
                                    QStringLiteral("SURNAME"));
    QCommandLineOption webOption(QStringLiteral("web-page"),
                                 QStringLiteral("Open the web-page window."));
    QCommandLineOption textOption(QStringLiteral("text"),
                                  QStringLiteral("Open a text file in the text viewer."),
                                  QStringLiteral("FILE"));
    QCommandLineOption shotOption(QStringLiteral("screenshot"),
                                  QStringLiteral("Write a PNG of the front window and quit."),
                                  QStringLiteral("FILE"));
    QCommandLineOption probeOption(
        QStringLiteral("startup-probe"),
        QStringLiteral("Print the start-up time and memory, then quit."));
    QCommandLineOption framesOption(
        QStringLiteral("frames"),
        QStringLiteral("With --screenshot: N pictures of the whole screen, 50 ms apart from the "
                       "start, as FILE-000.png ..., then quit."),
        QStringLiteral("N"));
    parser.addOptions({pageOption, clickOption, reportOption, webOption, textOption, shotOption,
                       probeOption, framesOption});
    parser.process(app);

    // One program per user and data folder: a second start hands over to the first and ends.
    SingleInstance instance(SingleInstance::socketPath(WorkDir()));
    switch (instance.start()) {
    case SingleInstance::Start::HandedOver:
        std::fprintf(stderr, "jiaming: already running; its window was brought to the front\n");
        return 0;
    case SingleInstance::Start::Alone:
        std::fprintf(stderr,
                     "jiaming: cannot open %s; running without the check for a second start\n",
                     qPrintable(instance.path()));
        break;
    case SingleInstance::Start::First:
        break;
    }

    MainWindow window;
    window.show();
    auto *frontWindow = new FrontWindow(&window);
    QObject::connect(&instance, &SingleInstance::activationRequested, frontWindow,
                     &FrontWindow::raise);

    // Once the window has painted, the web engine starts in the background, so that the first
    // page the user opens appears without its start-up wait.
    if (!parser.isSet(probeOption)) {
        new PaintWatcher(&window, [] {
            QTimer::singleShot(kWarmUpDelayMs, qApp, [] { BrowserWidget::warmUp(); });
        });
    }

    if (parser.isSet(probeOption)) {
        new PaintWatcher(&window, [started, &app] {
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            const long long cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000LL +
                                    (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
            std::printf("painted_at_ms=%lld painted_ms=%lld cpu_ms=%lld rss_kb=%lld engine=%d\n",
                        static_cast<long long>(realtimeMs()),
                        static_cast<long long>(realtimeMs() - started), cpuMs,
                        static_cast<long long>(residentKb()),
                        BrowserWidget::engineStarted() ? 1 : 0);
            std::fflush(stdout);
            app.quit();
        });
    }

    QPointer<QWidget> front = &window;
    if (parser.isSet(pageOption))
        window.showPage(parser.value(pageOption).toInt());
    // Clicks one second apart, so that what a click starts has settled before the next.
    const QStringList clicks = parser.values(clickOption);
    for (qsizetype i = 0; i < clicks.size(); ++i) {
        if (i == 0)
            clickControl(window, clicks.at(i));
        else
            QTimer::singleShot(int(i) * 1000, &window,
                               [&window, name = clicks.at(i)] { clickControl(window, name); });
    }
    const qint64 settleMs = 1500 + 1000 * std::max<qsizetype>(0, clicks.size() - 1);
    if (parser.isSet(reportOption)) {
        const QStringList rest = parser.positionalArguments();
        front = window.openReport(parser.value(reportOption), rest.value(0));
    }
    if (parser.isSet(webOption)) {
        clickControl(window, QStringLiteral("超级按钮30"));
        front = window.webPageWindow();
    }

    if (parser.isSet(textOption)) {
        auto *viewer = new TextViewerWindow(&window, parser.value(textOption));
        viewer->show();
        front = viewer;
    }

    if (parser.isSet(shotOption) && parser.isSet(framesOption)) {
        // Frame by frame, to see what the user sees while windows and pages come up.
        QString base = parser.value(shotOption);
        if (base.endsWith(QLatin1String(".png")))
            base.chop(4);
        const int frames = std::clamp(parser.value(framesOption).toInt(), 1, 400);
        auto *tick = new QTimer(&app);
        auto *shots = new QList<QImage>;
        QObject::connect(tick, &QTimer::timeout, &app, [=, &app, &window] {
            // Kept in memory until the end: encoding on the way would hold up the event loop.
            if (QScreen *screen = window.screen())
                shots->append(screen->grabWindow(0).toImage());
            if (shots->size() >= frames) {
                tick->stop();
                for (qsizetype i = 0; i < shots->size(); ++i)
                    shots->at(i).save(
                        QStringLiteral("%1-%2.png").arg(base).arg(i, 3, 10, QChar(u'0')), "PNG");
                delete shots;
                app.quit();
            }
        });
        tick->start(50);
    } else if (parser.isSet(shotOption)) {
        const QString file = parser.value(shotOption);
        auto *poll = new QTimer(&app);
        auto *elapsed = new QElapsedTimer;
        elapsed->start();
        QObject::connect(poll, &QTimer::timeout, &app, [=, &app, &window] {
            QWidget *target = front ? front.data() : &window;
            // A window or dialog a click opened is what the user sees.
            if (QWidget *modal = QApplication::activeModalWidget())
                target = modal;
            else if (QWidget *active = QApplication::activeWindow(); active && active != &window && !clicks.isEmpty())
                target = active;
            else if (!clicks.isEmpty()) {
                // Without a window manager a new window may never become the active one: take the
                // visible window a click opened.
                for (QWidget *w : QApplication::topLevelWidgets()) {
                    if (w != &window && w->isVisible() && w->isWindow() && !w->isMinimized() &&
                        w->parentWidget() == &window)
                        target = w;
                }
            }
            if (target != &window && target->windowState() & Qt::WindowMaximized &&
                target->screen() && target->size() != target->screen()->availableGeometry().size())
                target->setGeometry(target->screen()->availableGeometry()); // no window manager
            const bool settled = elapsed->elapsed() > settleMs && !anyBrowserLoading(target);
            if (!settled && elapsed->elapsed() < 15000)
                return;
            poll->stop();
            QTimer::singleShot(600, &app, [=, &app] {
                writeScreenshot(target, file);
                delete elapsed;
                app.quit();
            });
        });
        poll->start(100);
    }
    const int rc = app.exec();
    StopEmbeddedService();
    return rc;
}

} // namespace jm
