#include "app/generators/generational_dialog.h"

#include "app/generate/form_helpers.h"

#include "app/generators/high_score_window.h"
#include "app/shared_widgets.h"
#include "app/skin.h"
#include "core/settings.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace jm {

using form::named;

GenerationalDialog::GenerationalDialog(HighScoreWindow *owner) : QDialog(owner), owner_(owner)
{
    setObjectName(QStringLiteral("设置辈份字"));
    setWindowTitle(QStringLiteral("设置辈份字"));
    setAttribute(Qt::WA_DeleteOnClose);
    skin::styleWindow(this);

    none_ = named(new QRadioButton(QStringLiteral("不设置辈份字")), QStringLiteral("单选框1"));
    second_ = named(new QRadioButton(QStringLiteral("第")), QStringLiteral("单选框2"));
    third_ = named(new QRadioButton(QStringLiteral("第")), QStringLiteral("单选框3"));
    secondChar_ = named(new QLineEdit(QStringLiteral("玉")), QStringLiteral("限定编辑框2"));
    thirdChar_ = named(new QLineEdit(QStringLiteral("松")), QStringLiteral("限定编辑框3"));
    for (QLineEdit *e : {secondChar_, thirdChar_}) {
        e->setFixedWidth(44);
        e->setMaxLength(2);
        e->setEnabled(false);
    }
    none_->setChecked(true);

    // The numbers and captions beside a radio select it too.
    auto clickable = [this](const QString &text, const QString &name, QRadioButton *radio) {
        auto *label = named(new ClickLabel(text, nullptr, ClickLabel::Look::Link), name);
        label->setStyleSheet(QStringLiteral("color:#3d3a33; text-decoration:none;"));
        connect(label, &ClickLabel::clicked, radio, [radio] { radio->setChecked(true); });
        return label;
    };
    auto *grid = new QGridLayout;
    grid->addWidget(none_, 0, 0, 1, 4);
    grid->addWidget(second_, 1, 0);
    grid->addWidget(clickable(QStringLiteral("2"), QStringLiteral("透明标签2"), second_), 1, 1);
    grid->addWidget(clickable(QStringLiteral("字限定为"), QStringLiteral("透明标签83"), second_), 1, 2);
    grid->addWidget(secondChar_, 1, 3);
    grid->addWidget(named(new QLabel(QStringLiteral("限制第二个字,比如张'玉'松的'玉'字")),
                          QStringLiteral("透明标签4")),
                    1, 4);
    grid->addWidget(third_, 2, 0);
    grid->addWidget(clickable(QStringLiteral("3"), QStringLiteral("透明标签3"), third_), 2, 1);
    grid->addWidget(clickable(QStringLiteral("字限定为"), QStringLiteral("透明标签1"), third_), 2, 2);
    grid->addWidget(thirdChar_, 2, 3);
    grid->addWidget(named(new QLabel(QStringLiteral("限制第三个字,比如张玉'松'的'松'字")),
                          QStringLiteral("透明标签5")),
                    2, 4);
    grid->setColumnStretch(4, 1);

    auto *warning = named(new QLabel(QStringLiteral("高分模式下不建议设置辈份字,设置后很难取到高分名字")),
                          QStringLiteral("透明标签20"));
    warning->setStyleSheet(QStringLiteral("color:#b03a2e;"));
    auto *ok = named(new QPushButton(QStringLiteral("确定(&O)")), QStringLiteral("按钮1"));
    ok->setProperty("accent", true);
    auto *cancel = named(new QPushButton(QStringLiteral("取消(&E)")), QStringLiteral("按钮2"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *v = new QVBoxLayout(this);
    v->addLayout(grid);
    v->addWidget(warning);
    v->addLayout(buttons);

    for (QRadioButton *r : {none_, second_, third_})
        connect(r, &QRadioButton::toggled, this, &GenerationalDialog::updateEdits);
    connect(ok, &QPushButton::clicked, this, &GenerationalDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    load();
}

void GenerationalDialog::load()
{
    secondChar_->setText(ReadSetting(QStringLiteral("辈份限定字2"), secondChar_->text()));
    thirdChar_->setText(ReadSetting(QStringLiteral("辈份限定字3"), thirdChar_->text()));
    const QString position = ReadSetting(QStringLiteral("辈份字位置"), QStringLiteral("0"));
    if (position == QLatin1String("0"))
        none_->setChecked(true);
    else if (position == QLatin1String("2"))
        second_->setChecked(true);
    else if (position == QLatin1String("3"))
        third_->setChecked(true);
    updateEdits();
}

void GenerationalDialog::updateEdits()
{
    secondChar_->setEnabled(second_->isChecked());
    thirdChar_->setEnabled(third_->isChecked());
}

void GenerationalDialog::confirm()
{
    const int position = second_->isChecked() ? 2 : third_->isChecked() ? 3 : 0;
    WriteSettings({{QStringLiteral("辈份限定字2"), secondChar_->text().trimmed()},
                   {QStringLiteral("辈份限定字3"), thirdChar_->text().trimmed()},
                   {QStringLiteral("辈份字位置"), QString::number(position)}});
    if (owner_)
        owner_->updateGenerationalLabel();
    accept();
}

} // namespace jm
