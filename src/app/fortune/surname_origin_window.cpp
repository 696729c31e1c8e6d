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

namespace {
const QString kFolder = QStringLiteral("/Y20120128/page3/");
}

SurnameOriginWindow::SurnameOriginWindow(QWidget *owner, const QString &surname)
    : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("姓氏起源"));
    setWindowTitle(QStringLiteral("姓氏起源"));
    setAttribute(Qt::WA_DeleteOnClose);
    skin::styleWindow(this);
    resize(800, 600);

    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("工具条1"));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const char16_t *t : {u"关闭", u"后退", u"前进", u"刷新", u"打印", u"所有姓氏", u"查找姓氏"}) {
        const QString text = QString::fromUtf16(t);
        QAction *action = toolbar_->addAction(text);
        connect(action, &QAction::triggered, this, [this, text] { onToolbar(text); });
    }
    browser_ = new BrowserWidget(this);
    browser_->setObjectName(QStringLiteral("超文本浏览框1"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(toolbar_);
    v->addWidget(browser_, 1);

    pageFile_ = SurnamePageFile(surname);
    browser_->setUrl(gbkUrl(siteBase(), kFolder + (pageFile_.isEmpty() ? QStringLiteral("index.htm")
                                                                        : pageFile_)));
}

bool SurnameOriginWindow::findSurname(const QString &surname)
{
    const QString file = SurnamePageFile(surname);
    if (file.isEmpty()) {
        showMessage(this, QMessageBox::Information, QStringLiteral("提示"),
                    QStringLiteral("对不起,未找到此姓氏"));
        return false;
    }
    browser_->setUrl(gbkUrl(siteBase(), kFolder + file));
    return true;
}

void SurnameOriginWindow::onToolbar(const QString &text)
{
    if (text == QStringLiteral("关闭")) {
        close();
    } else if (text == QStringLiteral("后退")) {
        browser_->back();
    } else if (text == QStringLiteral("前进")) {
        browser_->forward();
    } else if (text == QStringLiteral("刷新")) {
        browser_->reload();
    } else if (text == QStringLiteral("打印")) {
        browser_->print(this);
    } else if (text == QStringLiteral("所有姓氏")) {
        browser_->setUrl(gbkUrl(siteBase(), kFolder + QStringLiteral("index.htm")));
    } else if (text == QStringLiteral("查找姓氏")) {
        const auto answer = askText(this, QStringLiteral("查找姓氏"),
                                    QStringLiteral("请输入要查找的姓氏"), QString());
        if (answer && !answer->trimmed().isEmpty())
            findSurname(answer->trimmed());
    }
}

} // namespace jm
