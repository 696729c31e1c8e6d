#include "core/paths.h"
#include "core/version.h"
#include "service/content_service.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("jiaming-service"));
    QCoreApplication::setApplicationVersion(jm::programVersion());

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The content service of 嘉名: the pages and data the program fetches."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({QStringLiteral("host"), QStringLiteral("Address to listen on (default 127.0.0.1)."),
                      QStringLiteral("host"), QStringLiteral("127.0.0.1")});
    parser.addOption({QStringLiteral("port"),
                      QStringLiteral("Port; 0 picks a free one and prints it."),
                      QStringLiteral("port"), QStringLiteral("0")});
    parser.addOption(
        {QStringLiteral("max-connections"),
         QStringLiteral("Connections served at once; more are turned away (default 64)."),
         QStringLiteral("n"), QStringLiteral("64")});
    if (!parser.parse(app.arguments())) {
        fprintf(stderr, "jiaming-service: %s\n", parser.errorText().toUtf8().constData());
        return 2;
    }
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    if (!parser.positionalArguments().isEmpty()) {
        fprintf(stderr, "jiaming-service: unexpected argument '%s'\n",
                parser.positionalArguments().first().toUtf8().constData());
        return 2;
    }

    QHostAddress host;
    if (!host.setAddress(parser.value(QStringLiteral("host")))) {
        fprintf(stderr, "jiaming-service: '%s' is not an IP address\n",
                parser.value(QStringLiteral("host")).toUtf8().constData());
        return 2;
    }
    bool ok = false;
    const uint port = parser.value(QStringLiteral("port")).toUInt(&ok);
    if (!ok || port > 65535) {
        fprintf(stderr, "jiaming-service: the port must be a number from 0 to 65535\n");
        return 2;
    }
    jm::HttpLimits limits;
    limits.maxConnections = parser.value(QStringLiteral("max-connections")).toInt(&ok);
    if (!ok || limits.maxConnections < 1 || limits.maxConnections > 100000) {
        fprintf(stderr, "jiaming-service: --max-connections must be a number from 1 to 100000\n");
        return 2;
    }
    jm::initPaths();

    jm::ContentService service;
    jm::registerAllPages(service);
    const quint16 bound = service.start(host, quint16(port), limits);
    if (bound == 0) {
        fprintf(stderr, "jiaming-service: cannot listen on %s port %u\n",
                host.toString().toUtf8().constData(), port);
        return 1;
    }
    printf("%u\n", unsigned(bound));
    fflush(stdout);
    return app.exec();
}
