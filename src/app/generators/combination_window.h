#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTimer;

namespace jm {

class CombinationWorker;
class MainWindow;
class ResultListModel;
class ResultListView;

// "组合模式": the box where the parent types or pastes the characters to combine.
class CombinationInputDialog : public QDialog {
    Q_OBJECT
public:
    explicit CombinationInputDialog(QWidget *parent);

    QPlainTextEdit *editor() const { return edit_; }
    // "确定(&O)": extracts the characters, keeps them in the archive and shows them; accepts the
    // dialog unless there are more than 100.
    void confirm();
    QStringList characters() const { return characters_; }

private:
    QPlainTextEdit *edit_;
    QStringList characters_;
};

// "组合起名": the baby information of its own, the characters the parent typed, and every name they
// make, scored and sorted best first.
class CombinationWindow : public QWidget {
    Q_OBJECT
public:
    explicit CombinationWindow(MainWindow *owner);
    ~CombinationWindow() override;

    ResultListModel *model() const { return model_; }
    ResultListView *view() const { return view_; }
    CombinationInputDialog *inputDialog() const { return input_; }
    bool isRunning() const;

    // "输入自定义汉字".
    void openInput();
    // "导出名字": writes 名字导出.txt in the work folder and shows it; returns its path.
    QString exportNames();

signals:
    void runFinished();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void loadBabyInfo();
    void saveBabyInfo();
    void startRun();
    void runDone();
    void stopWorker();
    void setStatus(int panel, const QString &text);

    MainWindow *owner_;
    QLineEdit *surname_;
    QComboBox *sex_;
    QComboBox *length_;
    QComboBox *year_;
    QComboBox *month_;
    QComboBox *day_;
    QComboBox *hour_;
    QPushButton *generate_;
    QPushButton *export_;
    QLabel *tip_;
    ResultListModel *model_;
    ResultListView *view_;
    QStatusBar *status_;
    QLabel *panels_[3];
    QTimer *startTimer_;
    QPointer<CombinationInputDialog> input_;
    QStringList characters_;
    QPointer<CombinationWorker> worker_;
    bool loading_ = false;
    // The stored name length, kept as it is while the length box shows what it can of it (this
    // window offers 二字 and 三字 only): a stored 四字 is not overwritten by merely opening it.
    int storedLength_ = 0;
};

// Opens the combination window from the main window (which is minimised meanwhile).
CombinationWindow *openCombinationWindow(MainWindow *owner);

} // namespace jm
