#include "app/browser_widget.h"

#include "app/browser_engine.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QOpenGLContext>
#include <QPrintDialog>
#include <QPrinter>
#include <QStackedLayout>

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

JmCreateBrowserView resolveFactory()
{
    static JmCreateBrowserView factory = [] {
        const QString path = BrowserWidget::modulePath();
        if (path.isEmpty())
            return JmCreateBrowserView(nullptr);
        ensureGlobalShareContext();
        QLibrary library(path);
        if (!library.load()) {
            qWarning("web engine module: %s", qPrintable(library.errorString()));
            return JmCreateBrowserView(nullptr);
        }
        return reinterpret_cast<JmCreateBrowserView>(library.resolve(kCreateBrowserViewSymbol));
    }();
    return factory;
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

BrowserWidget::BrowserWidget(QWidget *parent) : QWidget(parent)
{
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    placeholder_ = new QLabel(this);
    placeholder_->setAlignment(Qt::AlignCenter);
    placeholder_->setWordWrap(true);
    placeholder_->setStyleSheet(QStringLiteral("background:#fffdf8; color:#8a8170;"));
    stack_->addWidget(placeholder_);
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
            emit loadFinished(ok);
        },
        [this](const QString &t) { emit titleChanged(t); },
    });
    stack_->addWidget(view_->widget());
    stack_->setCurrentWidget(view_->widget());
    return true;
}

void BrowserWidget::loadNow()
{
    pending_ = false;
    if (!ensureView())
        return;
    loading_ = true;
    view_->load(url_);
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
    view_->print(printer, [printer](bool) { delete printer; });
}

} // namespace jm
