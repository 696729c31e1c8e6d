#include "generate/name_quality_worker.h"

#include "engine/name_quality.h"

namespace jm {

NameQualityWorker::NameQualityWorker(const QStringList &fullNames, QObject *parent)
    : BatchWorker(parent), names_(fullNames)
{
}

QStringList NameQualityWorker::resultRow(const QString &fullName)
{
    const int s = SurnameLength(fullName);
    const NameQuality q = CheckName(fullName.left(s), fullName.mid(s));
    return {fullName, QString::number(q.worstLevel()), q.summary()};
}

void NameQualityWorker::work()
{
    LoadNameQualityTables();
    for (qsizetype i = 0; i < names_.size(); ++i) {
        if ((i & 255) == 0 && !checkpoint())
            return;
        addRow(resultRow(names_[i]));
    }
    flush();
}

} // namespace jm
