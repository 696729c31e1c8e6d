#include "core/paths.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerResponse>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("jiaming-service"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("嘉名 content service"));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("host"), QStringLiteral("Address to bind (default 127.0.0.1)."),
                      QStringLiteral("host"), QStringLiteral("127.0.0.1")});
    parser.addOption({QStringLiteral("port"), QStringLiteral("Port; 0 picks a free one."),
                      QStringLiteral("port"), QStringLiteral("0")});
    parser.process(app);

    QHostAddress host;
    if (!host.setAddress(parser.value(QStringLiteral("host")))) {
        fprintf(stderr, "jiaming-service: bad host address\n");
        return 2;
    }
    bool ok = false;
    const uint port = parser.value(QStringLiteral("port")).toUInt(&ok);
    if (!ok || port > 65535) {
        fprintf(stderr, "jiaming-service: bad port\n");
        return 2;
    }
    jm::initPaths();

    QHttpServer server;
    server.route(QStringLiteral("/"), [] {
        return QHttpServerResponse(QByteArray("text/html; charset=gb2312"), QByteArray("<html></html>"));
    });
    const quint16 bound = server.listen(host, quint16(port));
    if (bound == 0) {
        fprintf(stderr, "jiaming-service: cannot listen on %s:%u\n",
                host.toString().toUtf8().constData(), port);
        return 1;
    }
    printf("%u\n", unsigned(bound));
    fflush(stdout);
    return app.exec();
}
