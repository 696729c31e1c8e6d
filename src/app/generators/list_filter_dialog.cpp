#include "app/generators/list_filter_dialog.h"

#include "app/generate/form_helpers.h"
#include "app/generators/high_score_window.h"
#include "app/shared_widgets.h"
#include "app/skin.h"
#include "core/settings.h"
#include "generate/text_filter.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace jm {

namespace {

using form::kElements;
using form::line;
using form::named;
const QString kTitle = QStringLiteral("设置筛选条件");

// A range combo of the strokes tab: 1 … last, disabled until its box is ticked.
QComboBox *numberCombo(const QString &name, int last, int shown)
{
    auto *combo = form::numberCombo(name, 1, last, shown);
    combo->setEnabled(false);
    return combo;
}

} // namespace

ListFilterDialog::ListFilterDialog(QWidget *parent, ListFilterHost *owner)
    : QDialog(parent), owner_(owner)
{
    setObjectName(QStringLiteral("设置筛选条件"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kTitle);
    skin::styleWindow(this);
    setMinimumWidth(600);
    surnameElements_ = SurnameElements(owner_->surnameText().trimmed());

    tabs_ = named(new QTabWidget, QStringLiteral("选择夹1"));
    tabs_->setUsesScrollButtons(false);
    tabs_->addTab(buildElementTab(), QStringLiteral("根据五行筛选"));
    tabs_->addTab(buildStrokeTab(), QStringLiteral("根据笔画数筛选"));
    tabs_->addTab(buildPinyinTab(), QStringLiteral("根据拼音筛选"));
    tabs_->addTab(buildTextTab(), QStringLiteral("根据文字筛选"));
    tabs_->addTab(buildRestoreTab(), QStringLiteral("还原"));

    auto *ok = named(new QPushButton(QStringLiteral("确定")), QStringLiteral("按钮1"));
    ok->setProperty("accent", true);
    auto *cancel = named(new QPushButton(QStringLiteral("取消")), QStringLiteral("按钮2"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *v = new QVBoxLayout(this);
    v->addWidget(tabs_);
    v->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &ListFilterDialog::apply);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(tabs_, &QTabWidget::currentChanged, this, &ListFilterDialog::updateTitle);

    if (!surnameElements_.isEmpty() && !surnameElements_.contains(QStringLiteral("未")))
        fixedTitle_ = QStringLiteral("设置筛选条件(姓氏") + owner_->surnameText().trimmed() +
                      QStringLiteral("的属性为") + surnameElements_ + QStringLiteral(",因此为固定选项)");
    fixSurnameElements();
    // Two-character names have no third character.
    if (owner_->nameLength() == 0)
        for (QWidget *w : std::initializer_list<QWidget *>{g2On_, masters_[1], pinyin3On_, pinyinAnyOn_})
            w->setEnabled(false);
    updateTitle();
}

QWidget *ListFilterDialog::buildElementTab()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    const struct {
        const char16_t *caption;
        int master;
        int first;
    } groups[] = {{u"第二个字五行限定", 4, 8},
                  {u"第三个字五行限定", 5, 13},
                  {u"所有的字必须带五行(含姓)", 19, 20},
                  {u"所有的字不能带五行(含姓)", 25, 26}};
    for (const auto &g : groups) {
        auto *master = named(new QCheckBox(QString::fromUtf16(g.caption)),
                             QStringLiteral("选择框%1").arg(g.master));
        QList<QCheckBox *> boxes;
        auto *h = new QHBoxLayout;
        h->addSpacing(22);
        for (int i = 0; i < 5; ++i) {
            auto *box = named(new QCheckBox(kElements[i]), QStringLiteral("选择框%1").arg(g.first + i));
            box->setEnabled(false);
            boxes.append(box);
            h->addWidget(box);
            connect(box, &QCheckBox::clicked, this, [this, box] { elementBoxClicked(box); });
        }
        h->addStretch(1);
        v->addWidget(master);
        v->addLayout(h);
        const int index = int(masters_.size());
        masters_.append(master);
        groups_.append(boxes);
        connect(master, &QCheckBox::toggled, this, [this, index](bool on) {
            for (QCheckBox *b : groups_[index])
                b->setEnabled(on);
            fixSurnameElements();
        });
    }
    v->addStretch(1);
    return page;
}

void ListFilterDialog::elementBoxClicked(QCheckBox *box)
{
    // At most three elements a name must contain.
    if (!groups_[2].contains(box) || !box->isChecked())
        return;
    int ticked = 0;
    for (QCheckBox *b : groups_[2])
        ticked += b->isChecked() ? 1 : 0;
    if (ticked > 3) {
        showMessage(this, QMessageBox::Warning, QStringLiteral("错误"),
                    QStringLiteral("选择的五行属性总数不能超过3个"));
        box->setChecked(false);
    }
}

QWidget *ListFilterDialog::buildStrokeTab()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    simplified_ = named(new QRadioButton(QStringLiteral("简体笔画")), QStringLiteral("单选框1"));
    kangxi_ = named(new QRadioButton(QStringLiteral("康熙笔画")), QStringLiteral("单选框2"));
    auto *kind = new QButtonGroup(page);
    kind->addButton(simplified_);
    kind->addButton(kangxi_);
    const bool useSimplified = ReadSetting(QStringLiteral("简体选择"), QStringLiteral("真")) == QStringLiteral("真");
    (useSimplified ? simplified_ : kangxi_)->setChecked(true);
    connect(simplified_, &QRadioButton::toggled, this, [](bool on) {
        WriteSetting(QStringLiteral("简体选择"), on ? QStringLiteral("真") : QStringLiteral("假"));
    });
    v->addLayout(line({simplified_, kangxi_}));

    g1On_ = named(new QCheckBox(QStringLiteral("第二个字笔画数范围")), QStringLiteral("选择框2"));
    g1Low_ = numberCombo(QStringLiteral("组合框4"), 30, 5);
    g1High_ = numberCombo(QStringLiteral("组合框3"), 30, 25);
    g2On_ = named(new QCheckBox(QStringLiteral("第三个字笔画数范围")), QStringLiteral("选择框3"));
    g2Low_ = numberCombo(QStringLiteral("组合框6"), 30, 5);
    g2High_ = numberCombo(QStringLiteral("组合框5"), 30, 25);
    totalOn_ = named(new QCheckBox(QStringLiteral("名字总笔画数范围(含姓)")), QStringLiteral("选择框1"));
    totalLow_ = numberCombo(QStringLiteral("组合框2"), 60, 10);
    totalHigh_ = numberCombo(QStringLiteral("组合框1"), 60, 45);
    const struct {
        QCheckBox *on;
        QComboBox *low;
        QComboBox *high;
    } rows[] = {{g1On_, g1Low_, g1High_}, {g2On_, g2Low_, g2High_}, {totalOn_, totalLow_, totalHigh_}};
    for (const auto &r : rows) {
        v->addLayout(line({r.on, r.low, new QLabel(QStringLiteral("到")), r.high}));
        connect(r.on, &QCheckBox::toggled, this, [r](bool on) {
            r.low->setEnabled(on);
            r.high->setEnabled(on);
            r.low->setFocus();
        });
    }
    v->addStretch(1);
    return page;
}

QWidget *ListFilterDialog::buildPinyinTab()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    pinyin2On_ = named(new QCheckBox(QStringLiteral("第二个字拼音限定")), QStringLiteral("选择框6"));
    pinyin2_ = named(new QLineEdit, QStringLiteral("编辑框2"));
    pinyin3On_ = named(new QCheckBox(QStringLiteral("第三个字拼音限定")), QStringLiteral("选择框7"));
    pinyin3_ = named(new QLineEdit, QStringLiteral("编辑框3"));
    pinyinAnyOn_ = named(new QCheckBox(QStringLiteral("所有的字含拼音(不含姓)")), QStringLiteral("选择框18"));
    pinyinAny_ = named(new QLineEdit, QStringLiteral("编辑框4"));
    for (auto [on, edit] : {std::pair{pinyin2On_, pinyin2_}, std::pair{pinyin3On_, pinyin3_},
                            std::pair{pinyinAnyOn_, pinyinAny_}}) {
        edit->setMaximumWidth(110);
        edit->hide();
        auto *hint = new QLabel(QStringLiteral("请输入拼音"));
        hint->setProperty("role", QStringLiteral("hint"));
        hint->hide();
        pinyinHints_.append(hint);
        v->addLayout(line({on, hint, edit}));
        connect(on, &QCheckBox::toggled, this, [edit, hint](bool checked) {
            edit->setVisible(checked);
            hint->setVisible(checked);
            edit->setFocus();
        });
    }
    v->addStretch(1);
    return page;
}

QWidget *ListFilterDialog::buildTextTab()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    text_ = named(new QLineEdit, QStringLiteral("编辑框1"));
    text_->setMaximumWidth(120);
    v->addLayout(line({new QLabel(QStringLiteral("名字里必须含某个字")), text_}));
    v->addStretch(1);
    return page;
}

QWidget *ListFilterDialog::buildRestoreTab()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    auto *explain = new QLabel(QStringLiteral("把列表恢复成筛选之前的全部高分名字（从本宝宝保存的结果中重新载入）。"));
    explain->setWordWrap(true);
    restore_ = named(new QPushButton(QStringLiteral("确定")), QStringLiteral("按钮3"));
    v->addWidget(explain);
    v->addLayout(line({restore_}));
    v->addStretch(1);
    connect(restore_, &QPushButton::clicked, this, &ListFilterDialog::restore);
    return page;
}

void ListFilterDialog::fixSurnameElements()
{
    for (int i = 0; i < 5; ++i) {
        if (!surnameElements_.contains(kElements[i]))
            continue;
        groups_[2][i]->setChecked(true);
        groups_[2][i]->setEnabled(false);
        groups_[3][i]->setChecked(false);
        groups_[3][i]->setEnabled(false);
    }
}

void ListFilterDialog::updateTitle()
{
    setWindowTitle(tabs_->currentIndex() == 0 && !fixedTitle_.isEmpty() ? fixedTitle_ : kTitle);
}

void ListFilterDialog::showEvent(QShowEvent *event)
{
    const QString caption = owner_->buttonCaption();
    restore_->setEnabled(caption != QStringLiteral("继续") && caption != QStringLiteral("暂停"));
    QDialog::showEvent(event);
}

ListFilterCriteria ListFilterDialog::criteria() const
{
    using Tab = ListFilterCriteria::Tab;
    ListFilterCriteria c;
    c.tab = static_cast<Tab>(qBound(0, tabs_->currentIndex(), 4));
    QStringList *lists[] = {&c.second, &c.third, &c.mustHave, &c.mustNot};
    for (int g = 0; g < 4; ++g)
        for (int i = 0; i < 5; ++i)
            if (groups_[g][i]->isChecked())
                lists[g]->append(kElements[i]);
    c.kangxi = kangxi_->isChecked();
    auto range = [](QCheckBox *on, QComboBox *low, QComboBox *high, int &lo, int &hi) {
        lo = on->isChecked() ? low->currentText().toInt() : 0;
        hi = on->isChecked() ? high->currentText().toInt() : 999;
    };
    range(g1On_, g1Low_, g1High_, c.g1Low, c.g1High);
    range(g2On_, g2Low_, g2High_, c.g2Low, c.g2High);
    range(totalOn_, totalLow_, totalHigh_, c.totalLow, c.totalHigh);
    c.pinyin2 = pinyin2On_->isChecked() ? pinyin2_->text().trimmed().toLower() : QString();
    c.pinyin3 = pinyin3On_->isChecked() ? pinyin3_->text().trimmed().toLower() : QString();
    c.pinyinAny = pinyinAnyOn_->isChecked() ? pinyinAny_->text().trimmed().toLower() : QString();
    c.text = text_->text().trimmed();
    return c;
}

void ListFilterDialog::apply()
{
    const QString caption = owner_->buttonCaption();
    if (caption == QStringLiteral("继续") || caption == QStringLiteral("暂停")) {
        showMessage(this, QMessageBox::Information, QStringLiteral("提示"),
                    QStringLiteral("请在全部运算后完再进行筛选!"));
        close();
        return;
    }
    const ListFilterCriteria c = criteria();
    if (c.tab == ListFilterCriteria::Tab::Restore)
        return;
    owner_->startFilter(c);
    QApplication::processEvents();
    close();
}

void ListFilterDialog::restore()
{
    if (owner_->restoreRefused()) {
        showMessage(this, QMessageBox::Information, QStringLiteral("提示"),
                    QStringLiteral("二字名或三字名限定一个字模式下,不可还原,请重新生成"));
        return;
    }
    if (!askYesNo(this, QStringLiteral("询问"), QStringLiteral("是否确定还原到初始状态?")))
        return;
    owner_->startRestore();
    QApplication::processEvents();
    close();
}

} // namespace jm
