#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace jm {

class AttributeViewerWindow;
class HttpCall;
class MainWindow;
class TextFilterDialog;

// The classic run of page "名": the controls it reads and writes, and the windows it opens (the text
// filter and the attribute viewer).
class ClassicNaming : public QObject {
    Q_OBJECT
public:
    struct Controls {
        QLineEdit *surname;
        QComboBox *sex;
        QComboBox *length;
        QComboBox *year;
        QComboBox *month;
        QComboBox *day;
        QComboBox *hour;
        QPushButton *generate;
        QPushButton *filter;
        QPushButton *attributes;
        QPushButton *origin;
        QProgressBar *progress;
        QPlainTextEdit *result;
        QLabel *intro;
        QLabel *picture;
    };

    ClassicNaming(MainWindow *owner, const Controls &controls);

    // "生成名字".
    void run();
    // Takes raw names, removes repeats and wraps them into the result box (also for the filter's
    // result). A call while a format is in progress does nothing.
    void formatResult(const QString &raw);

    // The names the result box shows, as every reader takes them.
    QStringList resultNames() const;
    // Whether the result box shows anything (the filter and the viewer need a result).
    bool hasResult() const;
    bool isRunning() const { return running_; }

    // "从结果里筛选" and "查看各名字属性".
    void openFilter();
    void openAttributes();

    TextFilterDialog *filterDialog() const;
    AttributeViewerWindow *attributeViewer() const;

signals:
    // A run has shown its result (from the cache or fresh).
    void finished();

private:
    void fetchThenGenerate();
    void generateFresh();
    void finishRun();
    bool refuseWithoutResult();

    MainWindow *owner_;
    Controls c_;
    QString surname_;
    int sexCode_ = 1;
    int givenLength_ = 1;
    QString cachePath_;
    bool running_ = false;
    bool formatting_ = false;
    int pendingFetches_ = 0;
    QPointer<TextFilterDialog> filter_;
    QPointer<AttributeViewerWindow> viewer_;
};

} // namespace jm
