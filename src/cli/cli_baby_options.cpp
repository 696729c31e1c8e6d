#include "cli/baby_options.h"

#include <QJsonArray>

namespace jm::cli {

QString applySex(const QString &word, BabyInfo &info)
{
    if (word.isEmpty())
        return {};
    const QStringList sexes{QStringLiteral("男"), QStringLiteral("女")};
    if (!sexes.contains(word))
        return QStringLiteral("--sex must be 男 or 女");
    info.sex = int(sexes.indexOf(word));
    return {};
}

QString applyLength(const QString &word, const QStringList &lengths, BabyInfo &info)
{
    if (word.isEmpty())
        return {};
    if (!lengths.contains(word))
        return QStringLiteral("--length must be %1").arg(lengths.join(QStringLiteral(", ")));
    info.nameLength = int(lengths.indexOf(word));
    return {};
}

void printNames(const Context &ctx, const QStringList &names)
{
    if (ctx.json) {
        ctx.printJson(QJsonArray::fromStringList(names));
        return;
    }
    for (const QString &name : names)
        ctx.out(name);
}

} // namespace jm::cli
