#pragma once

#include <QWidget>

class QToolBar;

namespace jm {

class BrowserWidget;

// "姓氏起源": the site's page on the origin of a surname, with a toolbar to go through the others.
class SurnameOriginWindow : public QWidget {
    Q_OBJECT
public:
    SurnameOriginWindow(QWidget *owner, const QString &surname);

    BrowserWidget *browser() const { return browser_; }
    // Shows the page of surname; false (and the message) when the site has none.
    bool findSurname(const QString &surname);

private:
    void onToolbar(const QString &text);

    QString pageFile_;
    QToolBar *toolbar_;
    BrowserWidget *browser_;
};

} // namespace jm
