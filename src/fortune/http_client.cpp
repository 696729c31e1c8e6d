#include "fortune/http_client.h"

#include "core/gbk.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace jm {

QUrl gbkUrl(const QString &url)
{
    QByteArray encoded;
    encoded.reserve(url.size() * 2);
    static const char hex[] = "0123456789ABCDEF";
    for (qsizetype i = 0; i < url.size(); ++i) {
        const QChar c = url.at(i);
        if (c.unicode() < 0x80 && c.unicode() > 0x20) {
            encoded.append(char(c.unicode()));
            continue;
        }
        const qsizetype n = (c.isHighSurrogate() && i + 1 < url.size()) ? 2 : 1;
        for (char b : toGbk(QStringView(url).mid(i, n))) {
            const auto u = static_cast<unsigned char>(b);
            encoded.append('%');
            encoded.append(hex[u >> 4]);
            encoded.append(hex[u & 0x0F]);
        }
        i += n - 1;
    }
    return QUrl::fromEncoded(encoded, QUrl::TolerantMode);
}

HttpCall::HttpCall(QObject *parent) : QObject(parent) {}

HttpCall::~HttpCall()
{
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
    }
}

void HttpCall::abort()
{
    if (reply_ && !done_) {
        aborted_ = true;
        reply_->abort();
    }
}

void HttpCall::complete()
{
    if (done_)
        return;
    done_ = true;
    timer_->stop();
    // A reply counts when it arrived whole: no error at all, or an HTTP error status with its page.
    // A connection that broke off mid-body (a network-level error) yields nothing.
    const QNetworkReply::NetworkError error = reply_->error();
    const bool httpError = error >= QNetworkReply::ContentAccessDenied &&
                           reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    const bool reached = !aborted_ && (error == QNetworkReply::NoError || httpError);
    body_ = reached ? reply_->readAll() : QByteArray();
    reply_->deleteLater();
    reply_ = nullptr;
    emit finished(body_);
}

HttpCall *startHttp(const QByteArray &method, const QString &url, const QString &referer,
                    const QByteArray &body, int timeoutMs, QObject *parent)
{
    auto *call = new HttpCall(parent);
    call->manager_ = new QNetworkAccessManager(call);
    call->timer_ = new QTimer(call);
    call->timer_->setSingleShot(true);

    QNetworkRequest request(gbkUrl(url));
    request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
    if (method == "GET")
        request.setRawHeader("Connection", "close");
    if (!referer.isEmpty())
        request.setRawHeader("Referer", gbkUrl(referer).toEncoded());
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);

    call->reply_ = method == "GET" ? call->manager_->get(request)
                                   : call->manager_->post(request, body);
    QObject::connect(call->reply_, &QNetworkReply::finished, call, &HttpCall::complete);
    QObject::connect(call->timer_, &QTimer::timeout, call, &HttpCall::abort);
    if (!parent)
        QObject::connect(call, &HttpCall::finished, call, &QObject::deleteLater, Qt::QueuedConnection);
    call->timer_->start(timeoutMs);
    return call;
}

HttpCall *startHttpGet(const QString &url, QObject *parent)
{
    return startHttp("GET", url, QString(), QByteArray(), kHttpTimeoutMs, parent);
}

HttpCall *startHttpPost(const QString &url, const QString &referer, const QString &body,
                        int clientKind, QObject *parent)
{
    Q_UNUSED(clientKind);
    return startHttp("POST", url, referer, toGbk(body), kHttpTimeoutMs, parent);
}

static QByteArray runBlocking(const QByteArray &method, const QString &url, const QString &referer,
                              const QByteArray &body, int timeoutMs)
{
    QEventLoop loop;
    HttpCall *call = startHttp(method, url, referer, body, timeoutMs, &loop);
    QObject::connect(call, &HttpCall::finished, &loop, &QEventLoop::quit);
    if (!call->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return call->body();
}

QByteArray HttpGet(const QString &url, int timeoutMs)
{
    return runBlocking("GET", url, QString(), QByteArray(), timeoutMs);
}

QByteArray HttpPost(const QString &url, const QString &referer, const QString &body, int clientKind,
                    int timeoutMs)
{
    Q_UNUSED(clientKind);
    return runBlocking("POST", url, referer, toGbk(body), timeoutMs);
}

} // namespace jm
