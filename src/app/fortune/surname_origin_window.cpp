#include "app/fortune/surname_origin_window.h"

#include "app/addresses.h"
#include "app/browser_widget.h"
#include "app/shared_widgets.h"
#include "app/skin.h"
#include "engine/report.h"

#include <QAction>
#include <QToolBar>
#include <QVBoxLayout>

namespace jm {

ReferenceWindow::ReferenceWindow(QWidget *owner, const QString &name, const QString &title,
                                 const QStringList &ownTools)
    : QWidget(owner, Qt::Window)
{
    setObjectName(name);
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
    skin::styleWindow(this);
    resize(800, 600);

    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("工具条1"));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const QStringList common{QStringLiteral("关闭"), QStringLiteral("后退"), QStringLiteral("前进"),
                             QStringLiteral("刷新"), QStringLiteral("打印")};
    for (const QString &text : common + ownTools) {
        QAction *action = toolbar_->addAction(text);
        connect(action, &QAction::triggered, this, [this, text] {
            if (text == QStringLiteral("关闭"))
                close();
            else if (text == QStringLiteral("后退"))
                browser_->back();
            else if (text == QStringLiteral("前进"))
                browser_->forward();
            else if (text == QStringLiteral("刷新"))
                browser_->reload();
            else if (text == QStringLiteral("打印"))
                browser_->print(this);
            else
                onTool(text);
        });
    }
    browser_ = new BrowserWidget(this);
    browser_->setObjectName(QStringLiteral("超文本浏览框1"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(toolbar_);
    v->addWidget(browser_, 1);
}

void ReferenceWindow::showSitePage(const QString &path)
{
    browser_->setUrl(gbkUrl(siteBase(), QStringLiteral("/Y20120128") + path));
}

// ---------------------------------------------------------------------------------------------

SurnameOriginWindow::SurnameOriginWindow(QWidget *owner, const QString &surname)
    : ReferenceWindow(owner, QStringLiteral("姓氏起源"), QStringLiteral("姓氏起源"),
                      {QStringLiteral("所有姓氏"), QStringLiteral("查找姓氏")})
{
    const QString file = SurnamePageFile(surname);
    showSitePage(QStringLiteral("/page3/") + (file.isEmpty() ? QStringLiteral("index.htm") : file));
}

bool SurnameOriginWindow::findSurname(const QString &surname)
{
    const QString file = SurnamePageFile(surname);
    if (file.isEmpty()) {
        showMessage(this, QMessageBox::Information, QStringLiteral("提示"),
                    QStringLiteral("对不起,未找到此姓氏"));
        return false;
    }
    showSitePage(QStringLiteral("/page3/") + file);
    return true;
}

void SurnameOriginWindow::onTool(const QString &text)
{
    if (text == QStringLiteral("所有姓氏")) {
        showSitePage(QStringLiteral("/page3/index.htm"));
    } else if (text == QStringLiteral("查找姓氏")) {
        const auto answer = askText(this, QStringLiteral("查找姓氏"),
                                    QStringLiteral("请输入要查找的姓氏"), QString());
        if (answer && !answer->trimmed().isEmpty())
            findSurname(answer->trimmed());
    }
}

// ---------------------------------------------------------------------------------------------

DictionaryWindow::DictionaryWindow(QWidget *owner)
    : ReferenceWindow(owner, QStringLiteral("新华字典"),
                      QStringLiteral("新华字典(收录20998个汉字,已包含全部常用字)"),
                      {QStringLiteral("按拼音查字"), QStringLiteral("按部首查字"),
                       QStringLiteral("汉字检索")})
{
    showSitePage(QStringLiteral("/html2/"));
}

bool DictionaryWindow::findCharacter(const QString &ch)
{
    const QString file = CharPageFile(ch);
    if (file.isEmpty()) {
        showMessage(this, QMessageBox::Information, QStringLiteral("提示"),
                    QStringLiteral("对不起,未找到此字"));
        return false;
    }
    showSitePage(QStringLiteral("/html3/") + file);
    return true;
}

void DictionaryWindow::onTool(const QString &text)
{
    if (text == QStringLiteral("按拼音查字")) {
        showSitePage(QStringLiteral("/html2/"));
    } else if (text == QStringLiteral("按部首查字")) {
        showSitePage(QStringLiteral("/html/"));
    } else if (text == QStringLiteral("汉字检索")) {
        const auto answer = askText(this, QStringLiteral("汉字检索"),
                                    QStringLiteral("请输入要查找的汉字"), QString());
        if (answer && !answer->trimmed().isEmpty())
            findCharacter(answer->trimmed());
    }
}

} // namespace jm
