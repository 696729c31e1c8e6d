#pragma once

#include "generate/text_filter.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace jm {

class ClassicNaming;
class MainWindow;

// "设置筛选条件" for the classic result: four tabs, of which "确定" applies the one shown.
class TextFilterDialog : public QDialog {
    Q_OBJECT
public:
    // nameLength: the characters of the given name (the main window's length choice + 1).
    TextFilterDialog(MainWindow *owner, ClassicNaming *naming, const QString &surname,
                     int givenLength);

    // The criteria the controls hold now.
    TextFilterCriteria criteria() const;
    // "确定": filters the main window's result by the shown tab and closes.
    void apply();

    QTabWidget *tabs() const { return tabs_; }
    QList<QLabel *> positionLabels() const { return positions_; }

private:
    QWidget *buildElementTab();
    QWidget *buildStrokeTab();
    QWidget *buildPinyinTab();
    QWidget *buildGenerationTab();
    void fixSurnameElements();
    void updatePositions();

    MainWindow *owner_;
    ClassicNaming *naming_;
    QString surname_;
    QString surnameElements_;
    int nameChars_;

    QTabWidget *tabs_;
    QCheckBox *mustHaveOn_;
    QList<QCheckBox *> mustHave_;
    QCheckBox *mustNotOn_;
    QList<QCheckBox *> mustNot_;
    QRadioButton *simplified_;
    QRadioButton *kangxi_;
    QCheckBox *totalOn_;
    QComboBox *totalLow_;
    QComboBox *totalHigh_;
    QCheckBox *positionOn_;
    QComboBox *position_;
    QComboBox *positionLow_;
    QComboBox *positionHigh_;
    QLineEdit *pinyin_;
    QComboBox *generationPosition_;
    QLineEdit *generationText_;
    QLabel *positionCaption_;
    QList<QLabel *> positions_;
    QProgressBar *progress_;
    QPushButton *ok_;
};

} // namespace jm
