#pragma once

#include "generate/list_filter.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace jm {

class HighScoreWindow;

// "设置筛选条件" for the high-score list: five tabs; "确定" filters the list by the shown tab on
// a worker and closes; the last tab restores the list from the store.
class ListFilterDialog : public QDialog {
    Q_OBJECT
public:
    explicit ListFilterDialog(HighScoreWindow *owner);

    ListFilterCriteria criteria() const;
    void apply();
    void restore();
    QTabWidget *tabs() const { return tabs_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildElementTab();
    QWidget *buildStrokeTab();
    QWidget *buildPinyinTab();
    QWidget *buildTextTab();
    QWidget *buildRestoreTab();
    void fixSurnameElements();
    void updateTitle();
    void elementBoxClicked(QCheckBox *box);

    HighScoreWindow *owner_;
    QString surnameElements_;
    QString fixedTitle_;

    QTabWidget *tabs_;
    QList<QCheckBox *> masters_;            // 选择框4, 5, 19, 25
    QList<QList<QCheckBox *>> groups_;      // their five boxes each
    QRadioButton *simplified_;
    QRadioButton *kangxi_;
    QCheckBox *g1On_;
    QComboBox *g1Low_;
    QComboBox *g1High_;
    QCheckBox *g2On_;
    QComboBox *g2Low_;
    QComboBox *g2High_;
    QCheckBox *totalOn_;
    QComboBox *totalLow_;
    QComboBox *totalHigh_;
    QCheckBox *pinyin2On_;
    QLineEdit *pinyin2_;
    QCheckBox *pinyin3On_;
    QLineEdit *pinyin3_;
    QCheckBox *pinyinAnyOn_;
    QLineEdit *pinyinAny_;
    QList<QLabel *> pinyinHints_;
    QLineEdit *text_;
    QPushButton *restore_;
};

} // namespace jm
