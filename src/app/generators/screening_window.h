#pragma once

#include "app/generators/screening_choosers.h"
#include "generators/screening.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace jm {

class MainWindow;
class ResultListModel;
class ResultListView;

// "五行、五格、三才超吉筛选": every two-character given name of the site's pool whose elements,
// grid numbers and three talents pass the chosen lists.
class ScreeningWindow : public QWidget {
    Q_OBJECT
public:
    explicit ScreeningWindow(MainWindow *owner);
    ~ScreeningWindow() override;

    ResultListModel *model() const { return model_; }
    ResultListView *view() const { return view_; }
    bool isRunning() const;
    // The chooser open at the moment (a button of "..." opened it), or null.
    ScreeningChooser *chooser() const { return chooser_; }

    // "生成" / "暂停" / "继续".
    void startPauseResume();
    // "..." beside list n (0 天格, 1 人格, 2 地格, 3 外格, 4 总格, 5 三才).
    void openChooser(int n);
    // "导出已勾选的名字" / "导出所有名字": the path written.
    QString exportNames(bool tickedOnly);

signals:
    void runFinished();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void applySurnameRule();
    void setRowEnabled(int row);
    ScreeningCriteria criteria() const;
    void publishLists();
    void runEnded();
    void progressed(qint64 evaluated, qint64 passed, qint64 total);
    void stopWorker();

    MainWindow *owner_;
    QString baseTitle_;
    QLineEdit *surname_;
    QComboBox *sex_;
    QLabel *note_;
    QCheckBox *rowSwitch_[4];     // 选择框4, 5, 19, 25
    QCheckBox *elementBox_[4][5]; // 8-12, 13-17, 20-24, 26-30
    bool fixed_[4][5] = {};
    QLineEdit *lists_[6];         // 编辑框2 … 编辑框7
    QPushButton *chooserButtons_[6];
    QPushButton *start_;
    QPushButton *progress_;
    ResultListModel *model_;
    ResultListView *view_;
    QMenu *menu_;
    LiveScreeningLists live_;
    QPointer<ScreeningWorker> worker_;
    QPointer<ScreeningChooser> chooser_;
    bool failed_ = false;
};

// Opens the screening window from the main window (which is minimised meanwhile).
ScreeningWindow *openScreeningWindow(MainWindow *owner);

} // namespace jm
