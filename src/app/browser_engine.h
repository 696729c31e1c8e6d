#pragma once

// The interface between the program and its web-engine module (libjiaming_browser.so). The module
// is loaded on demand, the first time a browser is shown, so that the program starts without the
// web engine in memory.

#include <QString>
#include <QUrl>

#include <functional>

class QPrinter;
class QWidget;

namespace jm {

class BrowserView {
public:
    struct Callbacks {
        std::function<void(bool ok)> loadFinished;
        std::function<void(const QString &title)> titleChanged;
        // The page's address changed (a link followed, back, forward, a redirect).
        std::function<void(const QUrl &url)> urlChanged;
        // The page asks to go to url: a link or form of the page (newWindow false), or a new window
        // or tab it wants opened (newWindow true; the view has no windows of its own). True lets
        // the view show url itself, in place of the page; false leaves it to the caller.
        std::function<bool(const QUrl &url, bool newWindow)> navigationRequested;
    };

    virtual ~BrowserView() = default;

    // The widget that renders the page; owned by the parent given at creation.
    virtual QWidget *widget() = 0;
    virtual void setCallbacks(Callbacks callbacks) = 0;

    virtual void load(const QUrl &url) = 0;
    virtual QUrl url() const = 0;
    virtual QString title() const = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual void reload() = 0;

    // Prints the page; done(ok) runs once printing has finished. The printer must live until then.
    // A printer that writes a PDF file gets the page as the engine lays it out for print, with its
    // text; a printer device gets the pages as pictures.
    virtual void print(QPrinter *printer, std::function<void(bool)> done) = 0;
};

} // namespace jm

// Exported by the module: a view created as a child of parent.
extern "C" {
using JmCreateBrowserView = jm::BrowserView *(*)(QWidget *parent);
}
inline constexpr char kCreateBrowserViewSymbol[] = "jm_create_browser_view";

// Also exported: starts the engine ahead of need (its profile and a blank page, which brings up
// the browser processes), so that the first view of the run shows its page without that wait.
extern "C" {
using JmWarmBrowserEngine = void (*)();
}
inline constexpr char kWarmBrowserEngineSymbol[] = "jm_warm_browser_engine";
