#pragma once

#include "service/articles.h"

#include <QWidget>

class QComboBox;
class QThread;
class QTreeWidget;

namespace jm {

class BrowserWidget;

// "通用知识查看": the parenting reader. A category is chosen in the combo, its article list is
// read off the interface thread, and the chosen article is shown from the site. The last article
// read in each category is remembered and chosen again when the category comes back.
class KnowledgeWindow : public QWidget {
    Q_OBJECT
public:
    explicit KnowledgeWindow(QWidget *owner);
    ~KnowledgeWindow() override;

    QComboBox *categoryBox() const { return categories_; }
    QTreeWidget *articleList() const { return list_; }
    BrowserWidget *browser() const { return browser_; }
    // True while a list is being read.
    bool filling() const { return worker_ != nullptr; }

signals:
    // The list of the current category is shown.
    void listFilled();

private:
    void chooseCategory(int index);
    void fillList(const QList<ArticleEntry> &articles);
    void chooseArticle(int row);

    QComboBox *categories_;
    QTreeWidget *list_;
    BrowserWidget *browser_;
    QThread *worker_ = nullptr;
    int category_ = 0;
    int pending_ = -1; // a category chosen while another list was being read
};

} // namespace jm
