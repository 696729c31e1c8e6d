#include "cli/cli.h"

#include "core/paths.h"
#include "generate/fallback_data.h"

#include <QJsonObject>

static int runPaths(jm::cli::Context &ctx)
{
    const bool bringBack = ctx.takeFlag(QStringLiteral("--bring-back"));
    if (!ctx.args.isEmpty())
        return ctx.usageError(QStringLiteral("unexpected argument '%1'").arg(ctx.args.first()));
    if (bringBack) {
        if (jm::UsingFallbackFolder())
            return ctx.failure(QStringLiteral("数据文件夹仍然无法写入，暂存的内容留在原处。"));
        const jm::FallbackLeftovers left = jm::PendingFallbackData();
        if (left.isEmpty()) {
            ctx.out(QStringLiteral("临时文件夹里没有要移回的内容。"));
            return 0;
        }
        bool ok = false;
        const QString report = jm::BringBackFallbackData(left, &ok);
        if (!ok)
            return ctx.failure(report);
        ctx.out(report);
        return 0;
    }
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

JM_CLI_COMMAND(
    "paths", "the data folder, work folder, settings file and temporary folder",
    "usage: jiaming-cli paths [--json]\n"
    "       jiaming-cli paths --bring-back\n"
    "Prints DataDir, WorkDir, SettingsFile and tempDir as NAME<TAB>PATH lines. When the data\n"
    "folder could not be written, the program kept new data in a temporary folder; once it\n"
    "can be written again, --bring-back moves what was kept there into it.\n",
    runPaths);
