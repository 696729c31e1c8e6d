#pragma once

#include <QStringList>
#include <QWidget>

class QToolBar;

namespace jm {

class BrowserWidget;

// A page of the site in a browser under a toolbar of text buttons; "关闭", "后退", "前进", "刷新" and
// "打印" work the same in every such window, the others are the window's own.
class ReferenceWindow : public QWidget {
    Q_OBJECT
public:
    ReferenceWindow(QWidget *owner, const QString &name, const QString &title,
                    const QStringList &ownTools);

    BrowserWidget *browser() const { return browser_; }
    // Points the browser at a path below the site's folder ("/html2/").
    void showSitePage(const QString &path);

protected:
    virtual void onTool(const QString &text) = 0;

private:
    QToolBar *toolbar_;
    BrowserWidget *browser_;
};

// "姓氏起源": the site's page on the origin of a surname.
class SurnameOriginWindow : public ReferenceWindow {
    Q_OBJECT
public:
    SurnameOriginWindow(QWidget *owner, const QString &surname);

    // Shows the page of surname; false (and the message) when the site has none.
    bool findSurname(const QString &surname);

protected:
    void onTool(const QString &text) override;
};

// "新华字典": the site's dictionary, by pinyin, by radical, or one character looked up.
class DictionaryWindow : public ReferenceWindow {
    Q_OBJECT
public:
    explicit DictionaryWindow(QWidget *owner);

    // Shows the page of a character; false (and the message) when the site has none.
    bool findCharacter(const QString &ch);

protected:
    void onTool(const QString &text) override;
};

} // namespace jm
