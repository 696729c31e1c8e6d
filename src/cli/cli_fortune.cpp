#include "cli/fortune_kinds.h"

namespace jm::cli {

namespace {
QList<FortuneKind> &kindRegistry()
{
    static QList<FortuneKind> list;
    return list;
}

QString kindList()
{
    QStringList names;
    for (const FortuneKind &kind : kindRegistry())
        names << QString::fromLatin1(kind.name);
    return names.join(QStringLiteral(", "));
}

int runFortune(Context &ctx)
{
    if (ctx.args.isEmpty())
        return ctx.usageError(QStringLiteral("which reading? one of: ") + kindList());
    const QString name = ctx.args.takeFirst();
    for (const FortuneKind &kind : kindRegistry()) {
        if (name == QLatin1String(kind.name)) {
            ctx.command = QStringLiteral("fortune ") + name;
            return kind.handler(ctx);
        }
    }
    return ctx.usageError(QStringLiteral("unknown reading \"%1\"; one of: %2").arg(name, kindList()));
}
} // namespace

FortuneKindRegistrar::FortuneKindRegistrar(const char *name, const char *usage, Handler handler)
{
    kindRegistry().append(FortuneKind{name, usage, handler});
}

const QList<FortuneKind> &fortuneKinds()
{
    return kindRegistry();
}

} // namespace jm::cli

JM_CLI_COMMAND("fortune", "folk-fortune readings (analysis, forecast, boneweight, mobile, boygirl, luckycode)",
               "fortune KIND ARGS... [--json]", jm::cli::runFortune);
