#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>

class QLabel;
class QProgressBar;
class QPushButton;

namespace jm {

class AttributeWorker;
class MainWindow;
class ResultListModel;
class ResultListView;

// "查看各名字属性": every name of the classic result with the pinyin, strokes, traditional form and
// element of each of its characters. The rows are filled by a worker; closing the window stops it.
class AttributeViewerWindow : public QDialog {
    Q_OBJECT
public:
    AttributeViewerWindow(MainWindow *owner, const QString &surname, const QStringList &names);
    ~AttributeViewerWindow() override;

    // Opens the window (modal, maximised) and starts the fill.
    void start();

    ResultListModel *model() const { return model_; }
    ResultListView *view() const { return view_; }
    bool isFilling() const;

    // "删除未勾选项目" and "导出文本".
    void deleteUnticked();
    QString exportText();

signals:
    void filled();

protected:
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    void fillFinished();
    void stopWorker();

    MainWindow *owner_;
    QString surname_;
    QStringList names_;
    ResultListModel *model_;
    ResultListView *view_;
    QProgressBar *progress_;
    QLabel *busy_;
    QPushButton *deleteButton_;
    QPushButton *exportButton_;
    QPushButton *closeButton_;
    QPointer<AttributeWorker> worker_;
};

} // namespace jm
