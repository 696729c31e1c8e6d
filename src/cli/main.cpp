#include "cli/cli.h"

#include "core/paths.h"
#include "generate/fallback_data.h"
#include "core/version.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace jm::cli {

namespace {
QList<Command> &registry()
{
    static QList<Command> list;
    return list;
}

void writeRaw(FILE *stream, const QByteArray &bytes)
{
    fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

// A message as the terminal may show it: control characters (escape sequences among them), the
// C1 controls and the direction overrides that could reorder the line are written as \xNN or
// \uNNNN instead of being sent as they are.
QString printable(const QString &message)
{
    QString out;
    out.reserve(message.size());
    for (QChar c : message) {
        const char16_t u = c.unicode();
        const bool control = u < 0x20 || (u >= 0x7F && u <= 0x9F);
        const bool direction = (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) ||
                               u == 0x200E || u == 0x200F || u == 0x061C;
        if (control)
            out += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else if (direction)
            out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}
} // namespace

Registrar::Registrar(const char *name, const char *summary, const char *usage, Handler handler)
{
    registry().append(Command{name, summary, usage, handler});
}

const QList<Command> &commands()
{
    return registry();
}

void Context::out(const QString &line) const
{
    writeRaw(stdout, line.toUtf8() + '\n');
}

void Context::write(const QString &text) const
{
    writeRaw(stdout, text.toUtf8());
}

void Context::writeBytes(const QByteArray &bytes) const
{
    writeRaw(stdout, bytes);
}

void Context::printJson(const QJsonValue &value) const
{
    QByteArray bytes;
    if (value.isObject())
        bytes = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    else if (value.isArray())
        bytes = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    else
        bytes = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    writeRaw(stdout, bytes + '\n');
}

int Context::usageError(const QString &message) const
{
    writeRaw(stderr,
             printable(QStringLiteral("jiaming-cli %1: ").arg(command) + message).toUtf8() + '\n');
    return 2;
}

int Context::failure(const QString &message) const
{
    writeRaw(stderr, printable(message).toUtf8() + '\n');
    return 1;
}

bool Context::takeFlag(const QString &flag)
{
    return args.removeAll(flag) > 0;
}

QString Context::takeOption(const QString &name, const QString &def, bool *missingValue)
{
    const qsizetype at = args.indexOf(name);
    if (at < 0)
        return def;
    if (at + 1 >= args.size()) {
        args.removeAt(at);
        if (missingValue)
            *missingValue = true;
        return def;
    }
    const QString value = args.at(at + 1);
    args.remove(at, 2);
    return value;
}

} // namespace jm::cli

using namespace jm::cli;

static void printOverview()
{
    QString text = QStringLiteral("usage: jiaming-cli COMMAND [ARGS] [--json] [--help]\n"
                                  "       jiaming-cli --version\n\ncommands:\n");
    QList<Command> sorted = commands();
    std::sort(sorted.begin(), sorted.end(),
              [](const Command &a, const Command &b) { return qstrcmp(a.name, b.name) < 0; });
    for (const Command &c : sorted)
        text += QStringLiteral("  %1%2\n")
                    .arg(QString::fromUtf8(c.name).leftJustified(12), QString::fromUtf8(c.summary));
    fputs(text.toUtf8().constData(), stdout);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("jiaming-cli"));
    QStringList args = app.arguments().mid(1);

    if (args.isEmpty()) {
        fprintf(stderr, "jiaming-cli: no command given (see jiaming-cli --help)\n");
        return 2;
    }
    if (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h") ||
        args.first() == QLatin1String("help")) {
        printOverview();
        return 0;
    }
    if (args.first() == QLatin1String("--version")) {
        fprintf(stdout, "jiaming-cli %s\n", jm::programVersion().toUtf8().constData());
        return 0;
    }

    const QString name = args.takeFirst();
    const auto &list = commands();
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&](const Command &c) { return name == QLatin1String(c.name); });
    Context ctx;
    ctx.command = name;
    if (it == list.end()) {
        fprintf(stderr, "jiaming-cli: unknown command '%s' (see jiaming-cli --help)\n",
                printable(name).toUtf8().constData());
        return 2;
    }
    // Options end at "--": what follows is taken as it stands, so a value may be "--help".
    QStringList words = args;
    QStringList literal;
    if (const qsizetype end = args.indexOf(QStringLiteral("--")); end >= 0) {
        words = args.first(end);
        literal = args.sliced(end + 1);
    }
    if (words.contains(QLatin1String("--help")) || words.contains(QLatin1String("-h"))) {
        fputs(it->usage, stdout);
        if (!QByteArray(it->usage).endsWith('\n'))
            fputc('\n', stdout);
        return 0;
    }
    ctx.json = words.removeAll(QStringLiteral("--json")) > 0;
    ctx.args = words + literal;
    jm::initPaths();
    // Where the data goes when the data folder cannot be written, once a run; and, when it can be
    // written again, that what was kept meanwhile is waiting to come back.
    if (const QString notice = jm::FallbackNotice(); !notice.isEmpty()) {
        fprintf(stderr, "%s\n",
                printable(QStringLiteral("jiaming-cli: ") + notice).toUtf8().constData());
    } else if (name != QLatin1String("paths")) {
        const jm::FallbackLeftovers left = jm::PendingFallbackData();
        if (!left.isEmpty())
            fprintf(
                stderr, "%s\n",
                printable(QStringLiteral(
                              "jiaming-cli: 数据文件夹又可以写入了；它无法写入期间暂存的%1还在 %2，"
                              "运行 jiaming-cli paths --bring-back 把它们移回。")
                              .arg(jm::DescribeFallbackData(left),
                                   left.workDir.isEmpty() ? left.settingsFile : left.workDir))
                    .toUtf8()
                    .constData());
    }
    const int rc = it->handler(ctx);
    fflush(stdout);
    return rc;
}
