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
class WebPageWindow : public QWidget {
    Q_OBJECT
public:
    explicit WebPageWindow(MainWindow *owner);

    // Shows the owner's current web page; the chooser only when fromHistoryButton.
    void open(bool fromHistoryButton);

    bool openedFromHistory() const { return fromHistory_; }
    BrowserWidget *browser() const { return browser_; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void onToolbar(const QString &text);
    void showChosenDay();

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
