#pragma once

#include <QWidget>

class QTabWidget;
class QTimer;

namespace jm {

class BrowserWidget;
class MainWindow;

// "姓名评分": the full report of one name in an embedded browser, with a tab per character of the
// name and one on the surname's origin. The report is built 200 ms after the window opens; the
// other tabs load their pages the first time they are chosen.
class ReportWindow : public QWidget {
    Q_OBJECT
public:
    ReportWindow(MainWindow *owner, const QString &surname, const QString &given, int year = 0,
                 int month = 0, int day = 0);

    QString surname() const { return surname_; }
    QString given() const { return given_; }
    QTabWidget *tabs() const { return tabs_; }
    BrowserWidget *browser(int tab) const;
    bool reportBuilt() const { return built_; }

signals:
    void reportReady();

private:
    void buildReport();
    void tabChosen(int index);
    void viewText();
    void share();
    void print();

    MainWindow *owner_;
    QString surname_;
    QString given_;
    QTabWidget *tabs_;
    QList<BrowserWidget *> browsers_;
    QTimer *buildTimer_;
    int previousTab_ = 0;
    bool built_ = false;
    bool printPending_ = false;
};

} // namespace jm
