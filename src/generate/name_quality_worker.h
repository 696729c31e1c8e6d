#pragma once

#include "generate/batch_worker.h"

#include <QStringList>

namespace jm {

// Checks full names off the GUI thread: for each name a row {full name, worst level 0-3, summary}
// (see NameQuality), sent in batches through rowsReady. The surname is told apart from the given
// name by SurnameLength.
class NameQualityWorker : public BatchWorker {
    Q_OBJECT
public:
    explicit NameQualityWorker(const QStringList &fullNames, QObject *parent = nullptr);

    // The row of one full name, as the worker makes it.
    static QStringList resultRow(const QString &fullName);

protected:
    void work() override;

private:
    QStringList names_;
};

} // namespace jm
