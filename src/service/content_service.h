#pragma once

#include "service/http_front.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

namespace jm {

inline constexpr qsizetype kMaxRequestBody = 64 * 1024;
inline constexpr char kHtmlGbk[] = "text/html; charset=gb2312";

// A request as the pages see it: the path and the query and form values already decoded (GBK or
// UTF-8 percent-encoding both accepted).
struct ServiceRequest {
    QByteArray method; // "GET", "POST", …
    QString path;      // decoded, always starting with "/"
    QHash<QString, QString> query;
    QHash<QString, QString> form; // from an application/x-www-form-urlencoded body
    QByteArray body;

    QString value(const QString &key) const; // form first, then query
};

struct ServiceReply {
    int status = 200;
    QByteArray contentType = kHtmlGbk;
    QByteArray body;

    static ServiceReply html(const QString &page); // GBK, charset gb2312
    static ServiceReply notFound();
    static ServiceReply badRequest(const QString &why);
};

// Decodes %XX sequences to bytes ('+' stays '+' unless plusIsSpace); nullopt when a '%' is not
// followed by two hex digits.
std::optional<QByteArray> percentDecode(QByteArrayView text, bool plusIsSpace = false);
// Bytes of a query or form value as text: UTF-8 when they are valid UTF-8, otherwise GBK.
QString decodeQueryText(const QByteArray &bytes);
// key=value&… pairs; nullopt on malformed percent-encoding.
std::optional<QHash<QString, QString>> parseUrlEncoded(QByteArrayView text, bool plusIsSpace);

// The program's content service: the site, the data service and the fortune services, all under
// one root. Bound to loopback unless told otherwise. Requests come through HttpFront, which keeps
// every connection within its byte and time budgets.
class ContentService : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<ServiceReply(const ServiceRequest &)>;

    explicit ContentService(QObject *parent = nullptr);

    // An exact path ("/j2010.htm") or, when prefix is set, every path below it ("/html3/").
    void addRoute(const QString &path, Handler handler, bool prefix = false);

    // Listens; returns the bound port or 0.
    quint16 start(const QHostAddress &address = QHostAddress::LocalHost, quint16 port = 0,
                  const HttpLimits &limits = {});
    // The listening servers (one after start()).
    QList<QTcpServer *> servers() const;

    // Answers a request without a socket (the routes and their checks; used by tests too).
    ServiceReply dispatch(const ServiceRequest &request) const;

    // Builds a request from raw parts (method, the encoded target "/path?query", body), or a 400
    // reply when they are malformed.
    static std::variant<ServiceRequest, ServiceReply> parse(const QByteArray &method,
                                                            const QByteArray &target,
                                                            const QByteArray &contentType,
                                                            const QByteArray &body);

    // The answer to one request off the wire: parsed, checked, routed.
    HttpResponse respond(const HttpRequest &request) const;

private:
    struct Route {
        QString path;
        bool prefix;
        Handler handler;
    };
    QList<Route> routes_;
};

// Registers every page of the program's web site and services on service.
void registerAllPages(ContentService &service);

} // namespace jm
