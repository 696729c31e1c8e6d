#pragma once

#include "app/generators/list_filter_dialog.h"
#include "core/baby_info.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTimer;

namespace jm {

class BalloonTip;
class BatchWorker;
class ClickLabel;
class GenerationalDialog;
class HighScoreWorker;
class ListFilterDialog;
class ListFilterWorker;
class MainWindow;
class ResultListModel;
class ResultListView;
struct ListFilterCriteria;

// "高分起名": every pair of the pool's characters after the surname, scored; only names whose
// grids, three talents and score are all auspicious are listed. Three-character runs are kept per
// baby, so that a later run continues where this one stopped.
class HighScoreWindow : public QWidget, public ListFilterHost {
    Q_OBJECT
public:
    explicit HighScoreWindow(MainWindow *owner);
    ~HighScoreWindow() override;

    // The generate button: start, pause or resume by its caption.
    void generate();
    bool isRunning() const;

    ResultListModel *model() const { return model_; }
    ResultListView *view() const { return view_; }
    QString storePath() const { return storePath_; }
    QString statusText(int panel) const;
    GenerationalDialog *generationalDialog() const;
    ListFilterDialog *filterDialog() const;

    // The list filter's tabs and its restore.
    void startFilter(const ListFilterCriteria &criteria) override;
    void startRestore() override;
    // Whether the restore is refused (二字, or a generational character in force).
    bool restoreRefused() const override;
    // The caption of the generate button (生成, 暂停, 继续).
    QString buttonCaption() const override;
    int nameLength() const override;
    QString surnameText() const override;

    // "导出名字": the list into 名字导出.txt, shown in the text viewer; returns the path.
    QString exportList();

    // The colour of 透明标签68 for the stored generational setting.
    void updateGenerationalLabel();

signals:
    void runFinished();
    void filterFinished();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void loadBabyInfo();
    void saveBabyInfo();
    BabyInfo babyInfo() const;
    QString snapshot() const;
    void updateTip();
    void start();
    void pause();
    void resume();
    void runFinished_();
    void abandonRun();
    void stopWorkers();
    void setStatus(int panel, const QString &text);
    void showGenerationalHint();
    void openGenerational();
    void openFilter();
    void rowActivated(int row);

    MainWindow *owner_;
    QLineEdit *surname_;
    QComboBox *sex_;
    QComboBox *length_;
    QComboBox *year_;
    QComboBox *month_;
    QComboBox *day_;
    QComboBox *hour_;
    ResultListModel *model_;
    ResultListView *view_;
    QPushButton *generate_;
    QPushButton *filter_;
    QPushButton *export_;
    QProgressBar *progress_;
    QStatusBar *status_;
    QLabel *panels_[3];
    QLabel *tip_;
    ClickLabel *generationalLabel_;
    BalloonTip *balloon_;
    QTimer *hintTimer_;

    QPointer<HighScoreWorker> worker_;
    QPointer<BatchWorker> filterWorker_;
    QPointer<BatchWorker> restoreWorker_;
    QPointer<GenerationalDialog> generational_;
    QPointer<ListFilterDialog> filterDialog_;
    QString runSnapshot_;
    QString storePath_;
    bool restoring_ = false;
    bool loading_ = false;
    // The stored name length, kept as it is while the length box shows what it can of it (this
    // window offers 二字 and 三字 only): a stored 四字 is not overwritten by merely opening it.
    int storedLength_ = 0;
};

} // namespace jm
