// The web-engine module: QWebEngineView behind the BrowserView interface.

#include "app/browser_engine.h"

#include <QColor>
#include <QCoreApplication>
#include <QPageRanges>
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

// The page a new window or tab would show. The view has no windows of its own: the first address
// this page is sent to goes back to the view that asked for it, and the page goes away unseen.
class NewWindowPage final : public QWebEnginePage {
public:
    NewWindowPage(QWebEngineProfile *profile, QObject *parent,
                  std::function<void(const QUrl &)> handOver)
        : QWebEnginePage(profile, parent), handOver_(std::move(handOver))
    {
        // Some requests arrive only as the address the new page takes on.
        connect(this, &QWebEnginePage::urlChanged, this, [this](const QUrl &url) { take(url); });
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        if (isMainFrame)
            take(url);
        return false; // nothing is loaded here
    }

private:
    void take(const QUrl &url)
    {
        if (taken_ || url.isEmpty() || url == QUrl(QStringLiteral("about:blank")))
            return;
        taken_ = true;
        handOver_(url);
        deleteLater();
    }

    std::function<void(const QUrl &)> handOver_;
    bool taken_ = false;
};

// The page of a view: asks the program before it follows a link away, and hands the program the
// windows it would open.
class ProgramPage final : public QWebEnginePage {
public:
    ProgramPage(QWebEngineProfile *profile, QObject *parent,
                std::function<bool(const QUrl &, bool)> &request)
        : QWebEnginePage(profile, parent), request_(request)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        // What the program itself loads (typed), history and reloads go ahead; the page's own links
        // and forms are the program's to decide.
        const bool fromPage = type == NavigationTypeLinkClicked ||
                              type == NavigationTypeFormSubmitted || type == NavigationTypeOther;
        if (!isMainFrame || !fromPage || !request_)
            return true;
        return request_(url, false);
    }

    QWebEnginePage *createWindow(WebWindowType) override
    {
        return new NewWindowPage(profile(), this, [this](const QUrl &url) {
            if (request_ && request_(url, true))
                setUrl(url);
        });
    }

private:
    std::function<bool(const QUrl &, bool)> &request_;
};

class WebEngineBrowser final : public jm::BrowserView {
public:
    explicit WebEngineBrowser(QWidget *parent)
        : view_(new QWebEngineView(parent)),
          page_(new ProgramPage(sharedProfile(), view_, navigationRequested_))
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
        QObject::connect(view_, &QWebEngineView::urlChanged, view_, [this](const QUrl &url) {
            if (callbacks_.urlChanged)
                callbacks_.urlChanged(url);
        });
    }

    ~WebEngineBrowser() override { delete view_; }

    QWidget *widget() override { return view_; }
    void setCallbacks(Callbacks callbacks) override
    {
        callbacks_ = std::move(callbacks);
        navigationRequested_ = callbacks_.navigationRequested;
    }
    void load(const QUrl &url) override { view_->load(url); }
    QUrl url() const override { return view_->url(); }
    QString title() const override { return view_->title(); }
    void back() override { view_->back(); }
    void forward() override { view_->forward(); }
    void reload() override { view_->reload(); }

    void print(QPrinter *printer, std::function<void(bool)> done) override
    {
        if (printer->outputFormat() == QPrinter::PdfFormat &&
            !printer->outputFileName().isEmpty()) {
            // A PDF file: the engine writes it as it lays the page out for paper, text and all.
            // Drawing the page into the printer would make every sheet one large picture.
            const QString file = printer->outputFileName();
            auto *connection = new QMetaObject::Connection;
            *connection = QObject::connect(page_, &QWebEnginePage::pdfPrintingFinished, view_,
                                           [connection, done, file](const QString &path, bool ok) {
                                               if (path != file)
                                                   return;
                                               QObject::disconnect(*connection);
                                               delete connection;
                                               if (done)
                                                   done(ok);
                                           });
            page_->printToPdf(file, printer->pageLayout(), printer->pageRanges());
            return;
        }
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
    std::function<bool(const QUrl &, bool)> navigationRequested_;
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
