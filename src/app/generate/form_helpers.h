#pragma once

#include <QComboBox>
#include <QHBoxLayout>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <initializer_list>

namespace jm::form {

// The five elements in the order the filter dialogs show their boxes.
inline const QStringList kElements = {QStringLiteral("金"), QStringLiteral("木"), QStringLiteral("水"),
                                      QStringLiteral("火"), QStringLiteral("土")};

// The widget with its control name as objectName.
template <typename W> W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

// A combo of the numbers first … last showing shown.
inline QComboBox *numberCombo(const QString &name, int first, int last, int shown)
{
    auto *combo = named(new QComboBox, name);
    for (int n = first; n <= last; ++n)
        combo->addItem(QString::number(n));
    combo->setCurrentIndex(qBound(0, shown - first, combo->count() - 1));
    combo->setMaxVisibleItems(12);
    return combo;
}

// The widgets side by side, the rest of the line left empty.
inline QHBoxLayout *line(std::initializer_list<QWidget *> widgets)
{
    auto *h = new QHBoxLayout;
    h->setSpacing(6);
    for (QWidget *w : widgets)
        h->addWidget(w);
    h->addStretch(1);
    return h;
}

} // namespace jm::form
