// `fortune blood MAN WOMAN`: the blood-type pairing of page 配.
#include "cli/fortune_kinds.h"

#include "fortune/local_tables.h"

#include <QJsonObject>

namespace {

using jm::cli::Context;

int runBlood(Context &ctx)
{
    const QStringList types = {QStringLiteral("O"), QStringLiteral("A"), QStringLiteral("B"),
                               QStringLiteral("AB")};
    if (ctx.args.size() != 2)
        return ctx.usageError(QStringLiteral("usage: fortune blood MAN WOMAN (each O, A, B or AB)"));
    const QString man = ctx.args[0].toUpper(), woman = ctx.args[1].toUpper();
    for (const QString &t : {man, woman})
        if (!types.contains(t))
            return ctx.usageError(QStringLiteral("blood type \"%1\": one of O, A, B, AB").arg(t));
    const QString text = jm::bloodTypePairing(man, woman);
    if (ctx.json)
        ctx.printJson(QJsonObject{{QStringLiteral("man"), man},
                                  {QStringLiteral("woman"), woman},
                                  {QStringLiteral("text"), text}});
    else
        ctx.write(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) +
                  QLatin1Char('\n'));
    return 0;
}

} // namespace

JM_FORTUNE_KIND("blood", "fortune blood O|A|B|AB O|A|B|AB", runBlood);
