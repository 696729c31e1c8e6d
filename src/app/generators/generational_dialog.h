#pragma once

#include <QDialog>

class QLineEdit;
class QRadioButton;

namespace jm {

class HighScoreWindow;

// "设置辈份字": the generational character of the high-score search and its position, kept in the
// settings until changed.
class GenerationalDialog : public QDialog {
    Q_OBJECT
public:
    explicit GenerationalDialog(HighScoreWindow *owner);

    // "确定(&O)": stores both characters and the position, recolours the owner's label, closes.
    void confirm();

private:
    void load();
    void updateEdits();

    HighScoreWindow *owner_;
    QRadioButton *none_;
    QRadioButton *second_;
    QRadioButton *third_;
    QLineEdit *secondChar_;
    QLineEdit *thirdChar_;
};

} // namespace jm
