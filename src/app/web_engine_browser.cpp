// The web-engine module: QWebEngineView behind the BrowserView interface.

#include "app/browser_engine.h"

#include <QColor>
#include <QCoreApplication>
#include <QPrinter>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

// One in-memory profile for every browser of the run: no cookies or caches written to disk.
QWebEngineProfile *sharedProfile()
{
    static QWebEngineProfile *profile = [] {
        auto *p = new QWebEngineProfile(QCoreApplication::instance());
        p->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        p->settings()->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        return p;
    }();
    return profile;
}

class WebEngineBrowser final : public jm::BrowserView {
public:
    explicit WebEngineBrowser(QWidget *parent)
        : view_(new QWebEngineView(parent)), page_(new QWebEnginePage(sharedProfile(), view_))
    {
        // The program's paper colour until the page paints its own, never black or white.
        page_->setBackgroundColor(QColor(0xff, 0xfd, 0xf8));
        view_->setPage(page_);
        view_->setContextMenuPolicy(Qt::NoContextMenu);
        QObject::connect(view_, &QWebEngineView::loadFinished, view_, [this](bool ok) {
            if (callbacks_.loadFinished)
                callbacks_.loadFinished(ok);
        });
        QObject::connect(view_, &QWebEngineView::titleChanged, view_, [this](const QString &t) {
            if (callbacks_.titleChanged)
                callbacks_.titleChanged(t);
        });
    }

    ~WebEngineBrowser() override { delete view_; }

    QWidget *widget() override { return view_; }
    void setCallbacks(Callbacks callbacks) override { callbacks_ = std::move(callbacks); }
    void load(const QUrl &url) override { view_->load(url); }
    QUrl url() const override { return view_->url(); }
    QString title() const override { return view_->title(); }
    void back() override { view_->back(); }
    void forward() override { view_->forward(); }
    void reload() override { view_->reload(); }

    void print(QPrinter *printer, std::function<void(bool)> done) override
    {
        auto *connection = new QMetaObject::Connection;
        *connection = QObject::connect(view_, &QWebEngineView::printFinished, view_,
                                       [connection, done](bool ok) {
                                           QObject::disconnect(*connection);
                                           delete connection;
                                           if (done)
                                               done(ok);
                                       });
        view_->print(printer);
    }

private:
    QWebEngineView *view_;
    QWebEnginePage *page_;
    Callbacks callbacks_;
};

} // namespace

extern "C" Q_DECL_EXPORT void jm_warm_browser_engine()
{
    // A blank page of the shared profile, kept for the run: the engine and its browser process
    // stay up from now on.
    static QWebEnginePage *blank = nullptr;
    if (blank)
        return;
    blank = new QWebEnginePage(sharedProfile());
    blank->load(QUrl(QStringLiteral("about:blank")));
    // Gone before the profile it belongs to.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] {
        delete blank;
        blank = nullptr;
    });
}

extern "C" Q_DECL_EXPORT jm::BrowserView *jm_create_browser_view(QWidget *parent)
{
    return new WebEngineBrowser(parent);
}
