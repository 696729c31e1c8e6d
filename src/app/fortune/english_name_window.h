#pragma once

#include "fortune/english_names.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QThread;

namespace jm {

class BrowserWidget;

// "取英文名": English names whose sound suits the baby's Chinese given name, looked up on the data
// service (on a worker thread) and shown as a page.
class EnglishNameWindow : public QWidget {
    Q_OBJECT
public:
    // surname and boy come from the main window.
    EnglishNameWindow(QWidget *owner, const QString &surname, bool boy);
    ~EnglishNameWindow() override;

    BrowserWidget *browser() const { return browser_; }
    bool isLooking() const { return looking_; }

    // "生成 = >".
    void generate();

signals:
    // A lookup has ended: the page is shown, or the failure message was.
    void lookupFinished();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void lookupDone(const QByteArray &reply, const QString &given, int minLength, int maxLength);
    void saveSettings();

    QLineEdit *surname_;
    QLineEdit *given_;
    QRadioButton *boy_;
    QRadioButton *girl_;
    QRadioButton *neutral_;
    QComboBox *minLength_;
    QComboBox *maxLength_;
    QCheckBox *bySound_;
    QPushButton *generate_;
    BrowserWidget *browser_;
    QPointer<QThread> worker_;
    bool looking_ = false;
    bool saved_ = false;
};

} // namespace jm
