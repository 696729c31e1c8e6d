#include "app/fortune/knowledge_window.h"

#include "app/addresses.h"
#include "app/browser_widget.h"
#include "app/skin.h"
#include "core/settings.h"

#include <QComboBox>
#include <QHeaderView>
#include <QSplitter>
#include <QStyle>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace jm {

KnowledgeWindow::KnowledgeWindow(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("通用知识查看"));
    setWindowTitle(QStringLiteral("通用知识查看"));
    setAttribute(Qt::WA_DeleteOnClose);
    skin::styleWindow(this);
    resize(900, 640);

    categories_ = new QComboBox(this);
    categories_->setObjectName(QStringLiteral("组合框1"));
    // The names only: the articles themselves are read off the interface thread.
    categories_->addItems(ArticleCategoryNames());

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("超级列表框1"));
    list_->setHeaderLabels({QStringLiteral("标题"), QStringLiteral("文件")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setColumnHidden(1, true);
    // One visible column that fits the list: long titles end in "…" instead of scrolling sideways.
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list_->setTextElideMode(Qt::ElideRight);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    browser_ = new BrowserWidget(this);
    browser_->setObjectName(QStringLiteral("超文本浏览框1"));

    auto *left = new QWidget(this);
    auto *lv = new QVBoxLayout(left);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->addWidget(categories_);
    lv->addWidget(list_, 1);
    auto *split = new QSplitter(this);
    split->addWidget(left);
    split->addWidget(browser_);
    split->setStretchFactor(1, 1);
    split->setSizes({400, 880});
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    v->addWidget(split);

    connect(categories_, &QComboBox::currentIndexChanged, this, &KnowledgeWindow::chooseCategory);
    connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item && !filling())
            chooseArticle(list_->indexOfTopLevelItem(item));
    });
    chooseCategory(0);
}

KnowledgeWindow::~KnowledgeWindow()
{
    if (worker_)
        worker_->wait();
}

void KnowledgeWindow::chooseCategory(int index)
{
    if (worker_) {
        // The list being read is shown first; the latest choice follows it.
        pending_ = index;
        return;
    }
    category_ = index;
    setWindowTitle(categories_->itemText(index));
    categories_->setEnabled(false);
    list_->setEnabled(false);
    list_->clear();
    // The articles are read and parsed once, on first use; that happens off the interface thread.
    auto *articles = new QList<ArticleEntry>;
    worker_ = QThread::create([index, articles] {
        const QList<ArticleCategory> &all = ArticleCategories();
        if (index >= 0 && index < all.size())
            *articles = all[index].articles;
    });
    connect(worker_, &QThread::finished, this, [this, articles] {
        worker_->deleteLater();
        worker_ = nullptr;
        fillList(*articles);
        delete articles;
        if (pending_ >= 0 && pending_ != category_) {
            const int next = pending_;
            pending_ = -1;
            chooseCategory(next);
        }
        pending_ = -1;
    });
    worker_->start();
}

void KnowledgeWindow::fillList(const QList<ArticleEntry> &articles)
{
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    QList<QTreeWidgetItem *> rows;
    rows.reserve(articles.size());
    for (const ArticleEntry &a : articles) {
        auto *row = new QTreeWidgetItem({a.title, a.file});
        row->setIcon(0, icon);
        rows << row;
    }
    list_->addTopLevelItems(rows);
    list_->setEnabled(true);
    categories_->setEnabled(true);
    if (!rows.isEmpty()) {
        // The article read last time in this category, or the first one.
        bool ok = false;
        int row = ReadSetting(categories_->itemText(category_)).toInt(&ok);
        if (!ok || row < 0 || row >= rows.size())
            row = 0;
        list_->setCurrentItem(rows[row]);
        list_->scrollToItem(rows[row], QAbstractItemView::PositionAtCenter);
        chooseArticle(row);
    }
    emit listFilled();
}

void KnowledgeWindow::chooseArticle(int row)
{
    const QList<ArticleCategory> &all = ArticleCategories();
    if (category_ < 0 || category_ >= all.size() || row < 0 || row >= all[category_].articles.size())
        return;
    const ArticleCategory &c = all[category_];
    browser_->setUrl(gbkUrl(siteBase(), QStringLiteral("/Y20120128/") + c.folder + QLatin1Char('/') +
                                            c.articles[row].file));
    WriteSetting(c.name, QString::number(row));
}

} // namespace jm
