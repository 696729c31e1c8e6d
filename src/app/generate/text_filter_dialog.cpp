#include "app/generate/text_filter_dialog.h"

#include "app/addresses.h"
#include "app/generate/classic_naming.h"
#include "app/generate/form_helpers.h"
#include "app/main_window.h"
#include "app/shared_widgets.h"
#include "app/skin.h"
#include "engine/numerology.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace jm {

namespace {

using form::kElements;
using form::line;
using form::named;
using form::numberCombo;
const QString kTitle = QStringLiteral("设置筛选条件");

} // namespace

TextFilterDialog::TextFilterDialog(MainWindow *owner, ClassicNaming *naming,
                                   const QString &surname, int givenLength)
    : QDialog(owner), owner_(owner), naming_(naming), surname_(surname)
{
    setObjectName(QStringLiteral("设置筛选条件"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kTitle);
    skin::styleWindow(this);
    const QList<QStringView> surnameChars = splitCharacters(surname_);
    nameChars_ = int(surnameChars.size()) + givenLength;
    surnameElements_ = SurnameElements(surname_);

    tabs_ = named(new QTabWidget, QStringLiteral("选择夹1"));
    tabs_->setUsesScrollButtons(false);
    tabs_->setElideMode(Qt::ElideNone);
    tabs_->addTab(buildElementTab(), QStringLiteral("根据五行筛选"));
    tabs_->addTab(buildStrokeTab(), QStringLiteral("根据笔画数筛选"));
    tabs_->addTab(buildPinyinTab(), QStringLiteral("根据拼音筛选"));
    tabs_->addTab(buildGenerationTab(), QStringLiteral("按辈份取名"));

    // The position demonstration: one label per character of the full name.
    positionCaption_ = named(new QLabel(QStringLiteral("位置演示")), QStringLiteral("位置演示"));
    auto *template1 = named(new QLabel, QStringLiteral("标签1"));
    template1->hide();
    auto *positions = new QHBoxLayout;
    positions->setSpacing(0);
    positions->addWidget(positionCaption_);
    positions->addSpacing(8);
    positions->addWidget(template1);
    for (int i = 0; i < nameChars_; ++i) {
        auto *label = named(new QLabel, QStringLiteral("标签1_%1").arg(i + 1));
        label->setText(i < surnameChars.size() ? surnameChars[i].toString() : QString::number(i + 1));
        label->setAlignment(Qt::AlignCenter);
        label->setFixedSize(22, 22);
        label->setAutoFillBackground(true);
        label->hide();
        positions_.append(label);
        positions->addWidget(label);
    }
    positions->addStretch(1);
    positionCaption_->hide();

    progress_ = named(new QProgressBar, QStringLiteral("进度条1"));
    progress_->setRange(0, 100);
    progress_->hide();
    ok_ = named(new QPushButton(QStringLiteral("确定")), QStringLiteral("按钮1"));
    ok_->setProperty("accent", true);
    ok_->setDefault(true);
    auto *cancel = named(new QPushButton(QStringLiteral("取消")), QStringLiteral("按钮2"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(progress_, 1);
    buttons->addStretch(0);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);

    auto *v = new QVBoxLayout(this);
    v->addWidget(tabs_);
    v->addLayout(positions);
    v->addLayout(buttons);

    connect(ok_, &QPushButton::clicked, this, &TextFilterDialog::apply);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(tabs_, &QTabWidget::currentChanged, this, &TextFilterDialog::updatePositions);

    setMinimumWidth(560);
    fixSurnameElements();
    // The title names the surname's elements when they are all known.
    if (!surnameElements_.isEmpty() && !surnameElements_.contains(QStringLiteral("未")))
        setWindowTitle(QStringLiteral("设置筛选条件(姓氏") + surname_ + QStringLiteral("的属性为") +
                       surnameElements_ + QStringLiteral(",因此为固定选项)"));
    updatePositions();
}

QWidget *TextFilterDialog::buildElementTab()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    mustHaveOn_ = named(new QCheckBox(QStringLiteral("所有的字必须带五行(含姓)")),
                        QStringLiteral("选择框19"));
    mustNotOn_ = named(new QCheckBox(QStringLiteral("所有的字不能带五行(含姓)")),
                       QStringLiteral("选择框25"));
    auto group = [&](QCheckBox *master, QList<QCheckBox *> &boxes, int firstNumber) {
        auto *h = new QHBoxLayout;
        h->addSpacing(22);
        for (int i = 0; i < 5; ++i) {
            auto *box = named(new QCheckBox(kElements[i]),
                              QStringLiteral("选择框%1").arg(firstNumber + i));
            box->setEnabled(false);
            boxes.append(box);
            h->addWidget(box);
        }
        h->addStretch(1);
        v->addWidget(master);
        v->addLayout(h);
        connect(master, &QCheckBox::toggled, this, [this, &boxes](bool on) {
            for (QCheckBox *b : boxes)
                b->setEnabled(on);
            fixSurnameElements();
        });
    };
    group(mustHaveOn_, mustHave_, 20);
    v->addSpacing(8);
    group(mustNotOn_, mustNot_, 26);
    v->addStretch(1);
    return page;
}

QWidget *TextFilterDialog::buildStrokeTab()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    simplified_ = named(new QRadioButton(QStringLiteral("简体笔画")), QStringLiteral("单选框1"));
    kangxi_ = named(new QRadioButton(QStringLiteral("康熙笔画")), QStringLiteral("单选框2"));
    kangxi_->setChecked(true); // naming practice counts Kangxi strokes
    auto *kind = new QButtonGroup(page);
    kind->addButton(simplified_);
    kind->addButton(kangxi_);
    v->addLayout(line({simplified_, kangxi_}));

    totalOn_ = named(new QCheckBox(QStringLiteral("名字总笔画数范围(含姓)")),
                     QStringLiteral("选择框1"));
    totalLow_ = numberCombo(QStringLiteral("组合框2"), 1, 60, 10);
    totalHigh_ = numberCombo(QStringLiteral("组合框1"), 1, 60, 25);
    totalLow_->setEnabled(false);
    totalHigh_->setEnabled(false);
    v->addLayout(line({totalOn_, totalLow_, new QLabel(QStringLiteral("到")), totalHigh_}));

    positionOn_ = named(new QCheckBox(QStringLiteral("第")), QStringLiteral("选择框3"));
    position_ = numberCombo(QStringLiteral("组合框4"), 1, nameChars_, 2);
    positionLow_ = numberCombo(QStringLiteral("组合框5"), 1, 60, 10);
    positionHigh_ = numberCombo(QStringLiteral("组合框6"), 1, 60, 25);
    for (QComboBox *c : {position_, positionLow_, positionHigh_})
        c->setEnabled(false);
    v->addLayout(line({positionOn_, position_, new QLabel(QStringLiteral("个字笔画数范围")),
                       positionLow_, new QLabel(QStringLiteral("到")), positionHigh_}));
    v->addStretch(1);

    connect(totalOn_, &QCheckBox::toggled, this, [this](bool on) {
        totalLow_->setEnabled(on);
        totalHigh_->setEnabled(on);
        totalLow_->setFocus();
    });
    connect(positionOn_, &QCheckBox::toggled, this, [this](bool on) {
        for (QComboBox *c : {position_, positionLow_, positionHigh_})
            c->setEnabled(on);
        updatePositions();
        positionLow_->setFocus();
    });
    connect(position_, &QComboBox::currentIndexChanged, this, &TextFilterDialog::updatePositions);
    return page;
}

QWidget *TextFilterDialog::buildPinyinTab()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    pinyin_ = named(new QLineEdit, QStringLiteral("编辑框4"));
    pinyin_->setMaximumWidth(120);
    pinyin_->setPlaceholderText(QStringLiteral("如：hao"));
    auto *label = new QLabel(QStringLiteral("所有的字含拼音(含姓)"));
    label->setBuddy(pinyin_);
    v->addLayout(line({label, pinyin_}));
    auto *hint = new QLabel(QStringLiteral("输入不带声调的拼音，例如 hao、xin；名字里任何一个字（含姓）读这个音就保留。"));
    hint->setWordWrap(true);
    hint->setProperty("role", QStringLiteral("hint"));
    v->addWidget(hint);
    v->addStretch(1);
    return page;
}

QWidget *TextFilterDialog::buildGenerationTab()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    generationPosition_ = numberCombo(QStringLiteral("组合框3"), 1, nameChars_, 2);
    generationText_ = named(new QLineEdit, QStringLiteral("编辑框5"));
    generationText_->setMaximumWidth(60);
    v->addLayout(line({new QLabel(QStringLiteral("第")), generationPosition_,
                       new QLabel(QStringLiteral("个字辈份限定")), generationText_}));
    auto *hint = new QLabel(QStringLiteral("把每个名字在这个位置上的字换成辈份字；换完相同的名字只留一个。"));
    hint->setWordWrap(true);
    hint->setProperty("role", QStringLiteral("hint"));
    v->addWidget(hint);
    auto *help = named(new ClickLabel(QStringLiteral("按辈份取名的知识"), nullptr,
                                      ClickLabel::Look::Link),
                       QStringLiteral("按辈份取名的知识"));
    v->addLayout(line({help}));
    v->addStretch(1);
    connect(generationPosition_, &QComboBox::currentIndexChanged, this, [this] {
        updatePositions();
        generationText_->setFocus();
    });
    connect(help, &ClickLabel::clicked, this, [this] {
        owner_->openWebPageWindow(QStringLiteral("按辈份取名的知识"),
                                  gbkUrl(siteBase(), QStringLiteral("/Y20120128/gzzs/bfqm.htm")),
                                  false, this);
    });
    return page;
}

void TextFilterDialog::fixSurnameElements()
{
    for (int i = 0; i < 5; ++i) {
        if (!surnameElements_.contains(kElements[i]))
            continue;
        mustHave_[i]->setChecked(true);
        mustHave_[i]->setEnabled(false);
        mustNot_[i]->setChecked(false);
        mustNot_[i]->setEnabled(false);
    }
}

void TextFilterDialog::updatePositions()
{
    const int tab = tabs_->currentIndex();
    const bool show = (tab == 1 && positionOn_->isChecked()) || tab == 3;
    const int selected = tab == 3 ? generationPosition_->currentIndex() : position_->currentIndex();
    positionCaption_->setVisible(show);
    for (int i = 0; i < positions_.size(); ++i) {
        QLabel *label = positions_[i];
        label->setVisible(show);
        label->setStyleSheet(i == selected
                                 ? QStringLiteral("background:#ffff00; border:1px solid #b8a000;")
                                 : QStringLiteral("background:transparent; border:1px solid #c8c0b0;"));
    }
}

TextFilterCriteria TextFilterDialog::criteria() const
{
    using Tab = TextFilterCriteria::Tab;
    TextFilterCriteria c;
    c.tab = static_cast<Tab>(qBound(0, tabs_->currentIndex(), 3));
    c.mustHaveOn = mustHaveOn_->isChecked();
    c.mustNotOn = mustNotOn_->isChecked();
    for (int i = 0; i < 5; ++i) {
        if (mustHave_[i]->isChecked())
            c.mustHave.append(kElements[i]);
        if (mustNot_[i]->isChecked())
            c.mustNot.append(kElements[i]);
    }
    c.kangxi = !simplified_->isChecked();
    c.totalOn = totalOn_->isChecked();
    c.totalLow = totalLow_->currentText().toInt();
    c.totalHigh = totalHigh_->currentText().toInt();
    c.positionOn = positionOn_->isChecked();
    c.position = position_->currentText().toInt();
    c.positionLow = positionLow_->currentText().toInt();
    c.positionHigh = positionHigh_->currentText().toInt();
    c.pinyin = pinyin_->text().trimmed().toLower();
    c.generationPosition = generationPosition_->currentText().toInt();
    c.generationText = generationText_->text().trimmed();
    return c;
}

void TextFilterDialog::apply()
{
    ok_->setEnabled(false);
    const QStringList names = naming_->resultNames();
    progress_->setValue(0);
    progress_->show();
    const QString kept = ApplyTextFilter(names, criteria(),
                                         [this](int value) { progress_->setValue(value); });
    progress_->hide();
    naming_->formatResult(kept);
    QApplication::processEvents();
    accept();
}

} // namespace jm
