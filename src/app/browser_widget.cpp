#include "app/browser_widget.h"

#include "app/addresses.h"
#include "app/browser_engine.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QOpenGLContext>
#include <QPrintDialog>
#include <QPrinter>
#include <QStackedLayout>
#include <QTimer>

// Qt's global share context, which the web engine renders through. Qt creates it at start when
// Qt::AA_ShareOpenGLContexts is set, which would load the GL drivers (some 300 ms and 60 MB) into
// every run; the program creates it here instead, just before the first browser needs it.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
Q_GUI_EXPORT QOpenGLContext *qt_gl_global_share_context();
QT_END_NAMESPACE

namespace jm {

namespace {

bool g_engineStarted = false;

void ensureGlobalShareContext()
{
    if (qt_gl_global_share_context())
        return;
    auto *context = new QOpenGLContext(QCoreApplication::instance());
    if (!context->create())
        qWarning("web engine: no OpenGL context; pages may not render");
    qt_gl_set_global_share_context(context);
}

struct EngineModule {
    JmCreateBrowserView create = nullptr;
    JmWarmBrowserEngine warm = nullptr;
};

const EngineModule &engineModule()
{
    static EngineModule module = [] {
        EngineModule m;
        const QString path = BrowserWidget::modulePath();
        if (path.isEmpty())
            return m;
        ensureGlobalShareContext();
        QLibrary library(path);
        if (!library.load()) {
            qWarning("web engine module: %s", qPrintable(library.errorString()));
            return m;
        }
        m.create = reinterpret_cast<JmCreateBrowserView>(library.resolve(kCreateBrowserViewSymbol));
        m.warm = reinterpret_cast<JmWarmBrowserEngine>(library.resolve(kWarmBrowserEngineSymbol));
        return m;
    }();
    return module;
}

JmCreateBrowserView resolveFactory()
{
    return engineModule().create;
}

} // namespace

QString BrowserWidget::modulePath()
{
    const QString name = QStringLiteral("libjiaming_browser.so");
    QStringList candidates;
    const QString fromEnv = qEnvironmentVariable("JIAMING_BROWSER_MODULE");
    if (!fromEnv.isEmpty())
        candidates << fromEnv;
    const QString appDir = QCoreApplication::applicationDirPath();
    candidates << appDir + QLatin1Char('/') + name
               << appDir + QStringLiteral("/../lib/jiaming/") + name;
#ifdef JM_BROWSER_MODULE_BUILD_PATH
    candidates << QStringLiteral(JM_BROWSER_MODULE_BUILD_PATH);
#endif
    for (const QString &c : candidates) {
        if (QFileInfo(c).isFile())
            return QFileInfo(c).absoluteFilePath();
    }
    return {};
}

bool BrowserWidget::engineStarted()
{
    return g_engineStarted;
}

void BrowserWidget::warmUp()
{
    const EngineModule &module = engineModule();
    if (!module.warm)
        return;
    g_engineStarted = true;
    module.warm();
}

BrowserWidget::BrowserWidget(QWidget *parent) : QWidget(parent)
{
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    // Everything in the stack is shown at once: the placeholder lies over the view and covers it
    // until the page has painted, so the engine's empty surface is never seen.
    stack_->setStackingMode(QStackedLayout::StackAll);
    placeholder_ = new QLabel(this);
    placeholder_->setAlignment(Qt::AlignCenter);
    placeholder_->setWordWrap(true);
    placeholder_->setAutoFillBackground(true);
    placeholder_->setStyleSheet(QStringLiteral("background:#fffdf8; color:#8a8170;"));
    stack_->addWidget(placeholder_);
    revealTimer_ = new QTimer(this);
    revealTimer_->setSingleShot(true);
    connect(revealTimer_, &QTimer::timeout, this, [this] {
        if (!loading_ && view_) {
            painted_ = true;
            placeholder_->hide();
        }
    });
}

BrowserWidget::~BrowserWidget() = default;

bool BrowserWidget::ensureView()
{
    if (view_)
        return true;
    const JmCreateBrowserView create = resolveFactory();
    if (!create) {
        placeholder_->setText(
            tr("网页组件未能载入，无法显示此页：\n%1").arg(url_.toDisplayString()));
        return false;
    }
    view_.reset(create(this));
    g_engineStarted = true;
    view_->setCallbacks({
        [this](bool ok) {
            loading_ = false;
            // The first frame follows the end of the load by a frame or two.
            revealTimer_->start(kRevealDelayMs);
            emit loadFinished(ok);
        },
        [this](const QString &t) { emit titleChanged(t); },
        [this](const QUrl &u) { emit urlChanged(u); },
        [this](const QUrl &u, bool) { return pageWantsToGo(u); },
    });
    stack_->addWidget(view_->widget());
    stack_->setCurrentWidget(placeholder_);
    placeholder_->raise();
    return true;
}

void BrowserWidget::loadNow()
{
    pending_ = false;
    if (!ensureView())
        return;
    loading_ = true;
    showLoading();
    view_->load(url_);
}

void BrowserWidget::showLoading()
{
    revealTimer_->stop();
    // Only the first page of a view needs the cover: later loads replace a painted page.
    if (painted_)
        return;
    placeholder_->setText(tr("正在载入网页……"));
    placeholder_->show();
    placeholder_->raise();
}

void BrowserWidget::setUrl(const QUrl &url)
{
    url_ = url;
    if (view_ || isVisible())
        loadNow();
    else
        pending_ = true;
}

void BrowserWidget::reloadFrom(const QUrl &url)
{
    if (view_ && url_ == url) {
        loading_ = true;
        showLoading();
        view_->reload();
        return;
    }
    setUrl(url);
}

void BrowserWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (pending_)
        loadNow();
}

void BrowserWidget::back()
{
    if (view_)
        view_->back();
}

void BrowserWidget::forward()
{
    if (view_)
        view_->forward();
}

void BrowserWidget::reload()
{
    if (view_)
        view_->reload();
    else if (hasAddress())
        loadNow();
}

bool BrowserWidget::pageWantsToGo(const QUrl &url)
{
    if (isProgramAddress(url))
        return true;
    QDesktopServices::openUrl(url);
    return false;
}

void BrowserWidget::print(QWidget *dialogParent)
{
    if (!view_)
        return;
    auto *printer = new QPrinter(QPrinter::HighResolution);
    QPrintDialog dialog(printer, dialogParent ? dialogParent : this);
    dialog.setWindowTitle(tr("打印"));
    if (dialog.exec() != QDialog::Accepted) {
        delete printer;
        return;
    }
    print(printer, [printer](bool) { delete printer; });
}

void BrowserWidget::print(QPrinter *printer, std::function<void(bool)> done)
{
    if (!view_) {
        if (done)
            done(false);
        return;
    }
    view_->print(printer, std::move(done));
}

} // namespace jm
