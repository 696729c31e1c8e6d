#include "service/content_service.h"

#include "core/gbk.h"
#include "core/text.h"

#include <QStringDecoder>
#include <QTcpServer>

namespace jm {

QString ServiceRequest::value(const QString &key) const
{
    const auto f = form.constFind(key);
    if (f != form.constEnd())
        return *f;
    return query.value(key);
}

ServiceReply ServiceReply::html(const QString &page)
{
    // Characters that GBK lacks go out as numeric references so that nothing turns into '?'.
    QString safe;
    safe.reserve(page.size());
    for (qsizetype i = 0; i < page.size(); ++i) {
        const QChar c = page.at(i);
        if (c.unicode() < 0x80) {
            safe += c;
            continue;
        }
        const qsizetype n = (c.isHighSurrogate() && i + 1 < page.size()) ? 2 : 1;
        const QStringView one = QStringView(page).mid(i, n);
        const QByteArray g = toGbk(one);
        if (g == "?")
            safe += QStringLiteral("&#%1;").arg(one.toString().toUcs4().value(0));
        else
            safe += one;
        i += n - 1;
    }
    return ServiceReply{200, kHtmlGbk, toGbk(safe)};
}

ServiceReply ServiceReply::notFound()
{
    ServiceReply r = html(QStringLiteral(
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"
        "<title>页面不存在</title></head><body><p>您要找的页面不存在。</p></body></html>"));
    r.status = 404;
    return r;
}

ServiceReply ServiceReply::badRequest(const QString &why)
{
    ServiceReply r =
        html(QStringLiteral(
                 "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                 "charset=gb2312\"><title>请求有误</title></head><body><p>%1</p></body></html>")
                 .arg(htmlEscape(why)));
    r.status = 400;
    return r;
}

static int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<QByteArray> percentDecode(QByteArrayView text, bool plusIsSpace)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '%') {
            if (i + 2 >= text.size())
                return std::nullopt;
            const int hi = hexValue(text.at(i + 1));
            const int lo = hexValue(text.at(i + 2));
            if (hi < 0 || lo < 0)
                return std::nullopt;
            out.append(char(hi * 16 + lo));
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out.append(' ');
        } else {
            out.append(c);
        }
    }
    return out;
}

QString decodeQueryText(const QByteArray &bytes)
{
    // The program and the site's own pages send GBK; a browser given a typed address may send
    // UTF-8, which is taken only when the bytes are not GBK.
    QStringDecoder gbk("GBK", QStringConverter::Flag::Stateless);
    if (gbk.isValid()) {
        const QString text = gbk.decode(bytes);
        if (!gbk.hasError() && !text.contains(QChar::ReplacementCharacter))
            return text;
    }
    return QString::fromUtf8(bytes);
}

std::optional<QHash<QString, QString>> parseUrlEncoded(QByteArrayView text, bool plusIsSpace)
{
    QHash<QString, QString> values;
    for (QByteArrayView pair : QByteArray(text.toByteArray()).split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype eq = pair.indexOf('=');
        const auto key = percentDecode(eq < 0 ? pair : pair.first(eq), plusIsSpace);
        const auto value =
            percentDecode(eq < 0 ? QByteArrayView() : pair.sliced(eq + 1), plusIsSpace);
        if (!key || !value)
            return std::nullopt;
        const QString k = decodeQueryText(*key);
        if (!values.contains(k))
            values.insert(k, decodeQueryText(*value));
    }
    return values;
}

ContentService::ContentService(QObject *parent) : QObject(parent) {}

void ContentService::addRoute(const QString &path, Handler handler, bool prefix)
{
    routes_.append(Route{path, prefix, std::move(handler)});
}

quint16 ContentService::start(const QHostAddress &address, quint16 port, const HttpLimits &limits)
{
    auto *front = new HttpFront([this](const HttpRequest &r) { return respond(r); }, limits, this);
    if (!front->listen(address, port)) {
        delete front;
        return 0;
    }
    return front->serverPort();
}

QList<QTcpServer *> ContentService::servers() const
{
    QList<QTcpServer *> list;
    for (HttpFront *f : findChildren<HttpFront *>(Qt::FindDirectChildrenOnly))
        list.append(f);
    return list;
}

ServiceReply ContentService::dispatch(const ServiceRequest &request) const
{
    // Exact routes win over prefixes; among prefixes the longest wins.
    const Route *best = nullptr;
    for (const Route &r : routes_) {
        if (!r.prefix && r.path == request.path)
            return r.handler(request);
        if (r.prefix && request.path.startsWith(r.path) &&
            (!best || r.path.size() > best->path.size()))
            best = &r;
    }
    return best ? best->handler(request) : ServiceReply::notFound();
}

std::variant<ServiceRequest, ServiceReply> ContentService::parse(const QByteArray &method,
                                                                 const QByteArray &target,
                                                                 const QByteArray &contentType,
                                                                 const QByteArray &body)
{
    if (body.size() > kMaxRequestBody)
        return ServiceReply::badRequest(QStringLiteral("请求内容过长。"));
    ServiceRequest req;
    req.method = method;
    req.body = body;

    const qsizetype q = target.indexOf('?');
    const QByteArrayView rawPath = q < 0 ? QByteArrayView(target) : QByteArrayView(target).first(q);
    const auto path = percentDecode(rawPath);
    if (!path)
        return ServiceReply::badRequest(QStringLiteral("地址编码有误。"));
    req.path = decodeQueryText(*path);
    if (!req.path.startsWith(QLatin1Char('/')))
        req.path.prepend(QLatin1Char('/'));
    if (req.path.contains(QChar(0)))
        return ServiceReply::badRequest(QStringLiteral("地址有误。"));

    if (q >= 0) {
        auto query = parseUrlEncoded(QByteArrayView(target).sliced(q + 1), true);
        if (!query)
            return ServiceReply::badRequest(QStringLiteral("查询参数编码有误。"));
        req.query = std::move(*query);
    }
    if (method == "POST" && contentType.toLower().startsWith("application/x-www-form-urlencoded")) {
        auto form = parseUrlEncoded(body, true);
        if (!form)
            return ServiceReply::badRequest(QStringLiteral("表单编码有误。"));
        req.form = std::move(*form);
    }
    return req;
}

HttpResponse ContentService::respond(const HttpRequest &request) const
{
    const QByteArray &method = request.method;
    ServiceReply reply;
    if (method != "GET" && method != "POST" && method != "HEAD") {
        HttpResponse r{405, kHtmlGbk, QByteArray(), {{"Allow", "GET, HEAD, POST"}}};
        return r;
    }
    const auto parsed = parse(method, request.target, request.header("content-type"), request.body);
    if (const auto *bad = std::get_if<ServiceReply>(&parsed))
        reply = *bad;
    else
        reply = dispatch(std::get<ServiceRequest>(parsed));
    return HttpResponse{reply.status, reply.contentType, reply.body, {}};
}

} // namespace jm
