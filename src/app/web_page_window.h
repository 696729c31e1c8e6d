#pragma once

#include <QWidget>

class QComboBox;
class QFrame;
class QPushButton;
class QToolBar;

namespace jm {

class BrowserWidget;
class MainWindow;

// "网页信息": the general page viewer. It shows the main window's current web page, with a small
// toolbar, and — when opened by "历史今天" — a month/day chooser for the history of another day.
// Its parent is the window that opened it (owner when none is given), so that a modal dialog below
// that window never blocks it.
class WebPageWindow : public QWidget {
    Q_OBJECT
public:
    explicit WebPageWindow(MainWindow *owner, QWidget *parent = nullptr);

    // Shows the owner's current web page; the chooser only when fromHistoryButton.
    void open(bool fromHistoryButton);

    bool openedFromHistory() const { return fromHistory_; }
    BrowserWidget *browser() const { return browser_; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void onToolbar(const QString &text);
    void showChosenDay();
    // The browser has gone to url (a link followed, back, forward): a day of the history shown
    // there becomes the caption and the chooser's day.
    void followShownDay(const QUrl &url);

    MainWindow *owner_;
    QToolBar *toolbar_;
    BrowserWidget *browser_;
    QFrame *chooser_;
    QComboBox *month_;
    QComboBox *day_;
    QPushButton *show_;
    bool fromHistory_ = false;
};

} // namespace jm
