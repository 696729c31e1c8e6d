#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace jm {

class ResultListModel;
class ResultListView;

// The two chooser windows of the screening: the 81 numbers for one grid list and the 125 triples
// for the three-talents list, read from the screening database. A row is ticked when its value is
// in the list given; "确定" gives the ticked values back, each followed by ",".
class ScreeningChooser : public QDialog {
    Q_OBJECT
public:
    enum Kind { Numbers, Triples };
    // viewOnly (numbers only): "确定" is disabled and a note says why.
    ScreeningChooser(QWidget *parent, Kind kind, const QString &list, bool viewOnly = false);

    // False when the database could not be had (the window then shows nothing and says why).
    bool isReady() const { return ready_; }
    ResultListModel *model() const { return model_; }
    ResultListView *view() const { return view_; }
    QCheckBox *gradeBox(const QString &grade) const;
    QPushButton *okButton() const { return ok_; }

    // The ticked values in list order, each followed by ",".
    QString result() const;
    // The double click on a number: its texts in a message.
    void showDetails(int row);

private:
    void tickGrade(const QString &grade, bool on);

    Kind kind_;
    bool ready_ = false;
    ResultListModel *model_;
    ResultListView *view_;
    QList<QCheckBox *> gradeBoxes_;
    QPushButton *ok_;
    QList<QStringList> details_; // per number row: summary, hint, detail
};

} // namespace jm
