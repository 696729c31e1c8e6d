#pragma once

#include "calendar/bazi.h"
#include "calendar/favourable.h"

#include <QString>
#include <QWidget>

class QPlainTextEdit;

namespace jm {

struct ChartOutcome {
    bool ok = false;
    QString text;                 // the chart text, or "所选时间不存在"
    BaziChart chart;              // valid when ok
    FavourableElement favourable; // with the user's choice of the settings applied
};

// Computes the chart for the four combo texts (by the true solar time when the settings ask for
// it) and, when the date exists, its favourable element (the setting 喜用神 overriding it) and
// writes "生辰八字.htm" into DataDir(); the text is the chart text followed by the favourable
// element and its reasoning.
ChartOutcome computeAndWriteChart(const QString &year, const QString &month, const QString &day,
                                  const QString &hour);

// Shows a chart text in the box of page "八": the text as it is, the empty lines between its
// entries drawn at half height so that the whole chart fits the box without a scroll bar.
void showChartText(QPlainTextEdit *box, const QString &text);

// The birth chart as a picture, beside its text on page "八": the four pillars as a table (stem and
// branch in the colour of their element, the hidden stems, the nayin) and the count of each
// element as a bar, the missing ones marked "缺". Without a chart it shows nothing.
class ChartPicture : public QWidget {
    Q_OBJECT
public:
    explicit ChartPicture(QWidget *parent = nullptr);

    void setChart(const BaziChart &chart);
    void clear();
    bool hasChart() const { return has_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BaziChart chart_;
    bool has_ = false;
};

} // namespace jm
