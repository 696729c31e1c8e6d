#include "cli/cli.h"

#include "core/paths.h"

#include <QJsonObject>

static int runPaths(jm::cli::Context &ctx)
{
    if (!ctx.args.isEmpty())
        return ctx.usageError(QStringLiteral("unexpected argument '%1'").arg(ctx.args.first()));
    const QList<std::pair<QString, QString>> rows = {
        {QStringLiteral("DataDir"), jm::DataDir()},
        {QStringLiteral("WorkDir"), jm::WorkDir()},
        {QStringLiteral("SettingsFile"), jm::SettingsFile()},
        {QStringLiteral("tempDir"), jm::TempDir()},
    };
    if (ctx.json) {
        QJsonObject o;
        for (const auto &[name, path] : rows)
            o.insert(name, path);
        ctx.printJson(o);
    } else {
        for (const auto &[name, path] : rows)
            ctx.out(name + QLatin1Char('\t') + path);
    }
    return 0;
}

JM_CLI_COMMAND("paths", "the data folder, work folder, settings file and temporary folder",
               "usage: jiaming-cli paths [--json]\n"
               "Prints DataDir, WorkDir, SettingsFile and tempDir as NAME<TAB>PATH lines.\n",
               runPaths);
