#pragma once

#include "generate/batch_worker.h"
#include "generate/result_list.h"

namespace jm {

// The columns of the attribute viewer: 名字, 拼音, 简体笔画, 繁体笔画, 五行.
QList<ListColumn> AttributeColumns();

// One row of the viewer for a name: the name, then for every character "字(reading)",
// "字(simplified strokes)", "字(Kangxi strokes)" and "traditional form(element)".
QStringList AttributeRow(const QString &name);

// Fills the viewer's rows on a thread of its own.
class AttributeWorker : public BatchWorker {
    Q_OBJECT
public:
    AttributeWorker(const QString &surname, const QStringList &names, QObject *parent = nullptr);

protected:
    void work() override;

private:
    QString surname_;
    QStringList names_;
};

} // namespace jm
