#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class QPrinter;

class QLabel;
class QStackedLayout;
class QTimer;

namespace jm {

class BrowserView;

// An embedded browser that costs nothing until it is needed: it keeps the address it was given and
// creates the web engine (loading its module) only when it is shown with an address, or is given
// one while shown. The objectName is the control's name ("超文本浏览框1").
// Links of a page that lead away from the program (isProgramAddress), and every window a page asks
// to open on such an address, go to the system's browser; a new window on one of the program's
// own pages shows in this browser.
class BrowserWidget : public QWidget {
    Q_OBJECT
public:
    explicit BrowserWidget(QWidget *parent = nullptr);
    ~BrowserWidget() override;

    // Points the browser at url: at once when the engine is up or the widget is visible,
    // otherwise when it is first shown.
    void setUrl(const QUrl &url);
    // The address last given with setUrl (not the pages followed from it).
    QUrl url() const { return url_; }
    bool hasAddress() const { return !url_.isEmpty(); }

    void back();
    void forward();
    void reload();
    // Asks for a printer with the print dialog and prints the shown page.
    void print(QWidget *dialogParent);
    // Prints the shown page on printer (a PDF file gets the page's text); done(ok) runs when it is
    // written, also at once with false when there is no page. The printer must live until then.
    void print(QPrinter *printer, std::function<void(bool)> done);
    // Reloads when the address is the same file (its content may have changed).
    void reloadFrom(const QUrl &url);

    bool hasView() const { return view_ != nullptr; }
    bool isLoading() const { return loading_; }

    // Whether any browser of this run has created the web engine.
    static bool engineStarted();
    // Starts the web engine without showing anything (the program calls it once its main window
    // has painted), so that the first browser opened later shows its page at once.
    static void warmUp();
    // The module the engine lives in, as found on this system (empty when missing).
    static QString modulePath();

signals:
    void loadFinished(bool ok);
    void titleChanged(const QString &title);
    // The address of the page shown changed (the page's own links, back and forward included).
    void urlChanged(const QUrl &url);

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool ensureView();
    void loadNow();
    void showLoading();
    bool pageWantsToGo(const QUrl &url);

    static constexpr int kRevealDelayMs = 120;

    std::unique_ptr<BrowserView> view_;
    QStackedLayout *stack_ = nullptr;
    QLabel *placeholder_ = nullptr;
    QUrl url_;
    bool pending_ = false;
    bool loading_ = false;
    bool painted_ = false; // the view has shown a page
    QTimer *revealTimer_ = nullptr;
};

} // namespace jm
