#include "cli/cli.h"

#include "core/gbk.h"
#include "core/settings.h"

#include <cstdio>

#include <QJsonObject>

static int runSettings(jm::cli::Context &ctx)
{
    const QStringList &a = ctx.args;
    if (a.isEmpty())
        return ctx.usageError(QStringLiteral("expected 'get KEY [DEFAULT]' or 'set KEY VALUE'"));
    const QString verb = a.first();
    if (verb == QLatin1String("get")) {
        if (a.size() < 2 || a.size() > 3)
            return ctx.usageError(QStringLiteral("usage: settings get KEY [DEFAULT]"));
        const QString key = a.at(1);
        const QString def = a.size() == 3 ? a.at(2) : jm::SettingDefault(key);
        const QString value = jm::ReadSetting(key, def);
        // The program reads at most so many bytes of a value: say so rather than cut in silence.
        if (const QString whole = jm::ReadSettingUncut(key, def); whole.size() != value.size())
            std::fprintf(
                stderr, "%s\n",
                QStringLiteral("jiaming-cli settings: the value of %1 is %2 bytes long; the "
                               "program reads only its first %3 bytes, printed here")
                    .arg(key)
                    .arg(jm::gbkLength(whole))
                    .arg(jm::kMaxSettingBytes)
                    .toUtf8()
                    .constData());
        if (ctx.json)
            ctx.printJson(
                QJsonObject{{QStringLiteral("key"), key}, {QStringLiteral("value"), value}});
        else
            ctx.out(value);
        return 0;
    }
    if (verb == QLatin1String("set")) {
        if (a.size() != 3)
            return ctx.usageError(QStringLiteral("usage: settings set KEY VALUE"));
        const QString key = a.at(1);
        if (!jm::isValidSettingKey(key))
            return ctx.usageError(
                QStringLiteral("a key must be non-empty, hold no '=' or control "
                               "character, and not start with ';', '[' or a space"));
        if (jm::gbkLength(a.at(2)) > jm::kMaxSettingBytes)
            return ctx.usageError(QStringLiteral("the value is %1 bytes long; the program reads at "
                                                 "most %2 bytes of a value")
                                      .arg(jm::gbkLength(a.at(2)))
                                      .arg(jm::kMaxSettingBytes));
        if (!jm::WriteSetting(key, a.at(2)))
            return ctx.failure(QStringLiteral("cannot write the settings file"));
        if (ctx.json)
            ctx.printJson(
                QJsonObject{{QStringLiteral("key"), key}, {QStringLiteral("value"), a.at(2)}});
        return 0;
    }
    return ctx.usageError(QStringLiteral("unknown action '%1' (get or set)").arg(verb));
}

JM_CLI_COMMAND(
    "settings", "read or write a value of the settings file",
    "usage: jiaming-cli settings get KEY [DEFAULT] [--json]\n"
    "       jiaming-cli settings set KEY VALUE [--json]\n"
    "get prints the stored value, else DEFAULT, else the first-start default of a known key.\n",
    runSettings);
