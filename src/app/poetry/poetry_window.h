#pragma once

#include "app/generators/list_filter_dialog.h"

#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTextBrowser;
class QTimer;

namespace jm {

class ClickLabel;
class FavouritesStore;
class HttpCall;
class MainWindow;
class PoetryNameWorker;
class ResultListModel;
class ResultListView;

// "自选诗词取名": choose a poet and a poem, tick the characters that may stand in a name, generate
// every two-character name of them after the surname, scored, and keep the good ones in the
// poetry favourites list.
class PoetryWindow : public QWidget, private ListFilterHost {
    Q_OBJECT
public:
    PoetryWindow(MainWindow *owner, const QString &babyDescription);
    ~PoetryWindow() override;

    // Where addresses meant for the user's browser go (the desktop's browser by default; tests
    // catch them).
    static void setExternalOpener(std::function<void(const QUrl &)> opener);

    // The steps, as the buttons run them.
    void searchPoets();
    void choosePoet(int row);
    void choosePoem(int row);
    void usePoem();
    void generate();
    void addFavourite();
    void searchWeb();
    QString exportResults();
    void deleteFavourite();
    void clearFavourites();
    QString exportFavourites();
    void showFavouriteSource(int row);
    // "筛选": the list filter's dialog over the favourites.
    void openFavouritesFilter();
    ListFilterDialog *favouritesFilter() const { return favouritesFilter_; }

    bool isLoaded() const { return loaded_; }
    bool isBusy() const { return busy_; }
    bool isGenerating() const;
    QString surname() const { return surname_; }
    QString poemTitle() const { return poemTitle_; }
    QString poemText() const { return poemText_; }
    QString statusText() const;
    QList<QCheckBox *> charGrid() const { return boxes_; }
    ResultListModel *poetModel() const { return poets_; }
    ResultListModel *poemModel() const { return poems_; }
    ResultListModel *resultModel() const { return results_; }
    ResultListModel *favouriteModel() const { return favourites_; }
    ResultListView *resultView() const { return resultView_; }
    ResultListView *favouriteView() const { return favouriteView_; }
    // The page last written for "超文本浏览框1" (word_temp.htm), or the help page.
    QString shownPage() const;

signals:
    void loaded();
    void poemListLoaded();
    void poemShown();
    void generationFinished();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The favourites as the list filter sees them: each name scored as a row of a scored list;
    // the kept ones stay in the list, the restore reloads it from the store.
    QString surnameText() const override;
    int nameLength() const override { return 1; }
    QString buttonCaption() const override { return QString(); }
    void startFilter(const ListFilterCriteria &criteria) override;
    bool restoreRefused() const override { return false; }
    void startRestore() override;

    void buildChooseTab(QWidget *tab);
    void buildNamingTab(QWidget *tab);
    void buildFavouritesTab(QWidget *tab);
    void buildHelpTab(QWidget *tab);
    void finishLoading();
    void fillPoets(const QString &keyword);
    void fillPoems(const QStringList &lines);
    void buildCharGrid(const QString &body);
    void clearCharGrid();
    void resultSelected();
    void loadFavourites();
    void favouriteSelected();
    void setBusy(QLabel *box, bool on);
    void setStatus(const QString &text);
    void openExternal(const QUrl &url);
    void openFavouritesStore();
    QString selectedResultName() const;

    QPointer<MainWindow> owner_;
    QString surname_;
    QString description_;
    bool loaded_ = false;
    bool busy_ = false;

    QTabWidget *tabs_ = nullptr;
    QStatusBar *status_ = nullptr;
    QLabel *statusLabel_ = nullptr;
    QTimer *loadTimer_ = nullptr;

    // 选取诗词
    QLineEdit *poetSearch_ = nullptr;
    QPushButton *searchButton_ = nullptr;
    ResultListModel *poets_ = nullptr;
    ResultListView *poetView_ = nullptr;
    ResultListModel *poems_ = nullptr;
    ResultListView *poemView_ = nullptr;
    QTextBrowser *browser_ = nullptr;
    QPushButton *useButton_ = nullptr;
    QLabel *busyChoose_ = nullptr;
    QPointer<HttpCall> listCall_;
    QPointer<HttpCall> poemCall_;
    QString poemPage_;
    QString shownPath_;

    // 诗词取名
    QWidget *gridArea_ = nullptr;
    QCheckBox *templateBox_ = nullptr;
    QFrame *templateFrame_ = nullptr;
    QList<QCheckBox *> boxes_;
    QList<QFrame *> frames_;
    QPushButton *generateButton_ = nullptr;
    ResultListModel *results_ = nullptr;
    ResultListView *resultView_ = nullptr;
    QPushButton *favouriteButton_ = nullptr;
    QPushButton *webButton_ = nullptr;
    QPushButton *exportButton_ = nullptr;
    ClickLabel *hint_ = nullptr;
    QLabel *busyNaming_ = nullptr;
    QString poemTitle_;
    QString poemText_;
    QString runTitle_;
    QString runText_;
    std::unique_ptr<PoetryNameWorker> worker_;
    QPointer<ListFilterDialog> favouritesFilter_;

    // ⊿收藏列表
    std::unique_ptr<FavouritesStore> store_;
    ResultListModel *favourites_ = nullptr;
    ResultListView *favouriteView_ = nullptr;
    QPushButton *favExport_ = nullptr;
    QPushButton *favClear_ = nullptr;
    QPushButton *favDelete_ = nullptr;
    QPushButton *favReview_ = nullptr;
};

} // namespace jm
