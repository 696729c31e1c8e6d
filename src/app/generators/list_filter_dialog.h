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

// The list a ListFilterDialog filters: the high-score list, the poetry favourites.
class ListFilterHost {
public:
    virtual ~ListFilterHost() = default;
    virtual QString surnameText() const = 0;
    virtual int nameLength() const = 0;      // 0 二字, 1 三字
    virtual QString buttonCaption() const = 0; // "暂停" or "继续" while the list is still growing
    virtual void startFilter(const ListFilterCriteria &criteria) = 0;
    virtual bool restoreRefused() const = 0;
    virtual void startRestore() = 0;
};

// "设置筛选条件" for a scored list: five tabs; "确定" filters the list by the shown tab and
// closes; the last tab restores the list.
class ListFilterDialog : public QDialog {
    Q_OBJECT
public:
    ListFilterDialog(QWidget *parent, ListFilterHost *owner);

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

    ListFilterHost *owner_;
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
