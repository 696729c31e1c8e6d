#pragma once

#include <QColor>
#include <QLabel>
#include <QMessageBox>
#include <QPainterPath>
#include <QPushButton>
#include <QUrl>

#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QTimer;

namespace jm {

// A label that acts as a button: a click, or Space/Enter when it has the keyboard focus, emits
// clicked(). Used for the areas over the window's title band. It keeps the presses it gets to
// itself, so that the window under it never takes a press on it for the start of a window move.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    enum class Look { Tab, Glyph, Minimise, Close, Link };
    explicit ClickLabel(const QString &text, QWidget *parent = nullptr, Look look = Look::Tab);

    // The text colour of a link in place of its own (an invalid colour gives the link colours
    // back).
    void setTextColour(const QColor &colour);
    QColor textColour() const { return colour_; }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Look look_;
    bool hover_ = false;
    QColor colour_;
};

// A button of the navigation column. It plays its hover clip (if any) when the pointer enters.
class NavButton : public QPushButton {
    Q_OBJECT
public:
    explicit NavButton(const QString &text, QWidget *parent = nullptr);

    void setHoverSound(const QUrl &clip) { hoverSound_ = clip; }
    QUrl hoverSound() const { return hoverSound_; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QUrl hoverSound_;
};

// A balloon tip with simple rich text, pointing at a spot on the screen. A click closes it; it also
// closes by itself after a while.
class BalloonTip : public QWidget {
    Q_OBJECT
public:
    explicit BalloonTip(QWidget *owner);

    void showAt(const QPoint &globalPos, const QString &richText);
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPainterPath shape() const;

    QLabel *label_;
    QTimer *autoHide_;
};

// Stores value under key (the settings file is only rewritten when the value changed).
void storeSetting(const QString &key, const QString &value);
void storeIndex(const QString &key, int index);

// Fills a combo with the numbers first … last and selects the index stored under key (mode 1), or
// stores the combo's index under key (mode 2). A stored value that is not a number, or that lies
// outside the list, selects the first item.
void RangeCombo(int mode, QComboBox *combo, int first, int last, const QString &key);

// Selects index in combo when it exists, else the first item.
void selectIndexOrFirst(QComboBox *combo, int index);

// Message boxes and input boxes of every window go through these two functions, so that tests can
// answer them without a modal loop.
void showMessage(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                 const QString &text);
// The answer, or nullopt when the box was cancelled.
std::optional<QString> askText(QWidget *parent, const QString &title, const QString &prompt,
                               const QString &text);

// The surname typed in box, its spaces removed and written back, when it is one the program can
// name with: one or two Chinese characters, the one check of a surname that every window makes.
// Otherwise nullopt, after a message ("提示") — emptyMessage for an empty box, or what a surname
// has to be — with the focus in the box.
std::optional<QString> checkedSurname(QWidget *parent, QLineEdit *box, const QString &emptyMessage);
// What that message says of a surname that is not one or two Chinese characters.
QString surnameRule();

// A yes/no question ("询问"); true unless the answer was no.
bool askYesNo(QWidget *parent, const QString &title, const QString &text);

// The width a window needs for its caption to show whole in a title bar.
int captionWidth(const QString &caption);
// Widens a message box to captionWidth of its caption (showMessage does this to every box).
void fitCaption(QMessageBox *box);

struct PromptHooks {
    std::function<void(QMessageBox::Icon, const QString &title, const QString &text)> message;
    std::function<std::optional<QString>(const QString &title, const QString &prompt,
                                         const QString &text)>
        askText;
    std::function<bool(const QString &title, const QString &text)> askYesNo;
};
// Replaces the boxes (empty functions restore the real ones).
void setPromptHooks(PromptHooks hooks);

} // namespace jm
