#pragma once

#include "generate/result_list.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace jm {

class MainWindow;
class NicknameWorker;
class ResultListView;

// The nickname list: a row's picture follows its grade (a warning below 平).
class NicknameListModel : public ResultListModel {
    Q_OBJECT
public:
    explicit NicknameListModel(QObject *parent = nullptr);
    QVariant data(const QModelIndex &index, int role) const override;
};

// Page "号" of the main window: the nickname test ("测算") and the button that opens the nickname
// window ("起小名").
class NicknameTestPage : public QObject {
    Q_OBJECT
public:
    NicknameTestPage(MainWindow *owner, QLineEdit *nickname, QPushButton *test, QPushButton *generate);

    // "测算": the reading of the typed nickname for the baby's surname, in a message.
    void test();
    // "起小名".
    void openWindow();

private:
    MainWindow *owner_;
    QLineEdit *nickname_;
    QPushButton *test_;
};

// "宝宝起小名": nicknames of one pattern from the built-in list and the baby's existing name, judged
// for the surname and listed best first.
class NicknameWindow : public QDialog {
    Q_OBJECT
public:
    NicknameWindow(MainWindow *owner, const QString &surname);
    ~NicknameWindow() override;

    QString surname() const { return surname_; }
    NicknameListModel *model() const { return model_; }
    ResultListView *view() const { return view_; }
    bool isGenerating() const;

    // "生成(&C)".
    void generate();
    // The double click on a row: nickname, a space and its reading to the clipboard.
    void copyRow(int row);

signals:
    void generated();

protected:
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    void rowsArrived(const QList<QStringList> &rows);
    void finished();
    void saveSettings();
    void stopWorker();

    MainWindow *owner_;
    QString surname_;
    QRadioButton *doubled_;
    QRadioButton *small_;
    QRadioButton *er_;
    QCheckBox *hasName_;
    QLineEdit *name_;
    NicknameListModel *model_;
    ResultListView *view_;
    QPushButton *generate_;
    QPushButton *close_;
    QPointer<NicknameWorker> worker_;
    bool saved_ = false;
};

} // namespace jm
