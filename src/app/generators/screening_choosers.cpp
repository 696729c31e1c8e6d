#include "app/generators/screening_choosers.h"

#include "app/generate/result_list_view.h"
#include "app/shared_widgets.h"
#include "app/skin.h"
#include "generate/result_list.h"
#include "generators/screening_database.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace jm {

namespace {
bool inList(const QString &list, const QString &value)
{
    return (QLatin1Char(',') + list + QLatin1Char(',')).contains(QLatin1Char(',') + value + QLatin1Char(','));
}
} // namespace

ScreeningChooser::ScreeningChooser(QWidget *parent, Kind kind, const QString &list, bool viewOnly)
    : QDialog(parent), kind_(kind)
{
    const bool numbers = kind == Numbers;
    setObjectName(numbers ? QStringLiteral("灵动数选择") : QStringLiteral("三才选择"));
    setWindowTitle(numbers ? QStringLiteral("天、人、地、外、总五格对应的81灵动数选择（建议选择大吉和吉）")
                           : QStringLiteral("三才筛选 （建议选择吉、平）"));
    skin::styleWindow(this);
    resize(numbers ? 960 : 420, 640);

    model_ = new ResultListModel(
        numbers ? QList<ListColumn>{{QStringLiteral("灵动数"), 60},
                                    {QStringLiteral("凶吉"), 50},
                                    {QStringLiteral("概论"), 330},
                                    {QStringLiteral("暗示"), 160},
                                    {QStringLiteral("详解 (双击查看)"), 300}}
                : QList<ListColumn>{{QStringLiteral("三才"), 90}, {QStringLiteral("凶吉"), 60}},
        this);
    model_->setCheckable(true);
    view_ = new ResultListView(this);
    view_->setObjectName(QStringLiteral("超级列表框1"));
    view_->setResultModel(model_);

    auto *grades = new QHBoxLayout;
    const QStringList gradeNames =
        numbers ? QStringList{QStringLiteral("大吉"), QStringLiteral("吉"), QStringLiteral("半吉"),
                              QStringLiteral("凶"), QStringLiteral("大凶")}
                : QStringList{QStringLiteral("吉"), QStringLiteral("凶"), QStringLiteral("平")};
    for (const QString &g : gradeNames) {
        auto *box = new QCheckBox(g);
        box->setObjectName(g);
        gradeBoxes_ << box;
        grades->addWidget(box);
        connect(box, &QCheckBox::clicked, this, [this, g](bool on) { tickGrade(g, on); });
    }
    grades->addStretch(1);
    auto *note = new QLabel(QStringLiteral("注意：天格只与姓氏有关,是天生的,所以凶吉是无法改的"));
    note->setObjectName(QStringLiteral("天格注意"));
    note->setStyleSheet(QStringLiteral("color:#b5392c;"));
    ok_ = new QPushButton(QStringLiteral("确定"));
    ok_->setObjectName(QStringLiteral("确定"));
    ok_->setProperty("accent", true);
    grades->addWidget(note);
    grades->addWidget(ok_);

    auto *v = new QVBoxLayout(this);
    v->addWidget(view_, 1);
    v->addLayout(grades);

    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    note->setVisible(numbers && viewOnly);
    ok_->setEnabled(!(numbers && viewOnly));

    // The database is made when it is missing and made again when it is damaged.
    const ScreeningDatabase db = OpenScreeningDatabase();
    if (!db.setAside.isEmpty())
        showMessage(this, QMessageBox::Information, QStringLiteral("提示"),
                    ScreeningDatabaseRecreatedText(db.setAside));
    if (!db.ok) {
        showMessage(this, QMessageBox::Warning, QStringLiteral("提示"), db.error);
        ok_->setEnabled(false);
        return;
    }
    ready_ = true;
    QList<QStringList> rows;
    QList<bool> ticked;
    if (numbers) {
        for (const N81Row &r : db.numbers) {
            rows.append({r.num, r.grade, r.summary, r.hint, r.detail});
            details_.append({r.summary, r.hint, r.detail});
            ticked << inList(list, r.num);
        }
        connect(view_, &ResultListView::rowActivated, this, &ScreeningChooser::showDetails);
    } else {
        for (const SanCaiRow &r : db.triples) {
            rows.append({r.title, r.grade});
            ticked << inList(list, r.title);
        }
    }
    model_->appendRows(rows);
    for (int i = 0; i < ticked.size(); ++i)
        model_->setChecked(i, ticked.at(i));
}

QCheckBox *ScreeningChooser::gradeBox(const QString &grade) const
{
    for (QCheckBox *b : gradeBoxes_)
        if (b->text() == grade)
            return b;
    return nullptr;
}

void ScreeningChooser::tickGrade(const QString &grade, bool on)
{
    for (int i = 0; i < model_->rowCount(); ++i)
        if (model_->cell(i, 1) == grade)
            model_->setChecked(i, on);
}

QString ScreeningChooser::result() const
{
    QString out;
    for (int i = 0; i < model_->rowCount(); ++i)
        if (model_->isChecked(i))
            out += model_->cell(i, 0) + QLatin1Char(',');
    return out;
}

void ScreeningChooser::showDetails(int row)
{
    if (kind_ != Numbers || row < 0 || row >= details_.size())
        return;
    static const QRegularExpression br(QStringLiteral("<br>"),
                                       QRegularExpression::CaseInsensitiveOption);
    auto part = [](const QString &head, QString text) {
        text.replace(br, QStringLiteral("\r\n"));
        return head + text + QStringLiteral("\r\n\r\n");
    };
    const QString number = model_->cell(row, 0);
    const QStringList &d = details_.at(row);
    const QString text = part(QStringLiteral("【灵动数】"), number) +
                         part(QStringLiteral("【凶吉】"), model_->cell(row, 1)) +
                         part(QStringLiteral("【概论】"), d.value(0)) +
                         part(QStringLiteral("【暗示】"), d.value(1)) +
                         part(QStringLiteral("【详解】"), d.value(2));
    showMessage(this, QMessageBox::Information,
                QStringLiteral("灵动数") + number + QStringLiteral("的详细信息"), text);
}

} // namespace jm
