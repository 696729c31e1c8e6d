#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringList>

namespace jm::cli {

// What a subcommand gets: its words (without the subcommand, --json and --help) and output helpers.
struct Context {
    QString command;
    QStringList args;
    bool json = false;

    // One line to standard output (UTF-8, LF).
    void out(const QString &line) const;
    // Text to standard output as it stands.
    void write(const QString &text) const;
    void writeBytes(const QByteArray &bytes) const;
    // A JSON document on one line.
    void printJson(const QJsonValue &value) const;

    // One line on standard error; return their result from the handler.
    int usageError(const QString &message) const; // exit code 2
    int failure(const QString &message) const;    // exit code 1

    // Removes a flag (e.g. "--raw") from args; true when it was there.
    bool takeFlag(const QString &flag);
    // Removes "--name VALUE" from args; returns VALUE or def. A missing VALUE sets missingValue.
    QString takeOption(const QString &name, const QString &def, bool *missingValue = nullptr);
};

using Handler = int (*)(Context &);

struct Command {
    const char *name;
    const char *summary;
    const char *usage;
    Handler handler;
};

struct Registrar {
    Registrar(const char *name, const char *summary, const char *usage, Handler handler);
};

const QList<Command> &commands();

} // namespace jm::cli

#define JM_CLI_CONCAT2(a, b) a##b
#define JM_CLI_CONCAT(a, b) JM_CLI_CONCAT2(a, b)
#define JM_CLI_COMMAND(name, summary, usage, handler)                                              \
    static const ::jm::cli::Registrar JM_CLI_CONCAT(jmCliRegistrar_, __LINE__)(name, summary,      \
                                                                              usage, handler)
