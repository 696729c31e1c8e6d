#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace jm {

inline constexpr int kHttpTimeoutMs = 20000;

// One request in flight. Emits finished() exactly once with the raw body (whatever the HTTP status)
// or empty bytes when the host could not be reached, the request failed or the time-out passed.
class HttpCall : public QObject {
    Q_OBJECT
public:
    ~HttpCall() override;

    // Stops the request; finished() then delivers empty bytes.
    void abort();
    bool isFinished() const { return done_; }
    QByteArray body() const { return body_; }

signals:
    void finished(const QByteArray &body);

private:
    friend HttpCall *startHttp(const QByteArray &, const QString &, const QString &,
                               const QByteArray &, int, QObject *);
    explicit HttpCall(QObject *parent);
    void complete();

    QNetworkAccessManager *manager_ = nullptr;
    QNetworkReply *reply_ = nullptr;
    QTimer *timer_ = nullptr;
    QByteArray body_;
    bool done_ = false;
    bool aborted_ = false;
};

// The address as sent on the wire: characters outside ASCII are percent-encoded as GBK bytes, the way
// the program's pages expect query texts.
QUrl gbkUrl(const QString &url);

// Asynchronous forms, for the GUI thread: the call lives until it finishes, then deletes itself
// (connect to finished() before returning to the event loop).
HttpCall *startHttp(const QByteArray &method, const QString &url, const QString &referer,
                    const QByteArray &body, int timeoutMs, QObject *parent);
HttpCall *startHttpGet(const QString &url, QObject *parent = nullptr);
// The body text is sent as GBK bytes; clientKind is accepted for every value and changes nothing.
HttpCall *startHttpPost(const QString &url, const QString &referer, const QString &body,
                        int clientKind, QObject *parent = nullptr);

// Blocking forms, for worker threads (they run a local event loop until the reply is complete).
QByteArray HttpGet(const QString &url, int timeoutMs = kHttpTimeoutMs);
QByteArray HttpPost(const QString &url, const QString &referer, const QString &body,
                    int clientKind = 4, int timeoutMs = kHttpTimeoutMs);

} // namespace jm
