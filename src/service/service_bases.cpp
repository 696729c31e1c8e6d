#include "service/service_bases.h"

#include "core/settings.h"
#include "service/content_service.h"

#include <QMutex>
#include <QSemaphore>
#include <QThread>

namespace jm {

namespace {

struct Embedded {
    QMutex mutex;
    QThread *thread = nullptr;
    ContentService *service = nullptr;
    QString base;
};

Embedded &embedded()
{
    static Embedded e;
    return e;
}

QString trimmedBase(QString base)
{
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QString configured(const char *key)
{
    const QString value = ReadSetting(QString::fromLatin1(key)).trimmed();
    return value.isEmpty() ? EmbeddedServiceBase() : trimmedBase(value);
}

} // namespace

QString EmbeddedServiceBase()
{
    Embedded &e = embedded();
    QMutexLocker lock(&e.mutex);
    if (e.thread)
        return e.base;

    e.thread = new QThread;
    e.thread->setObjectName(QStringLiteral("content-service"));
    e.service = new ContentService;
    registerAllPages(*e.service);
    e.service->moveToThread(e.thread);
    e.thread->start();

    quint16 port = 0;
    QSemaphore ready;
    QMetaObject::invokeMethod(e.service, [&] {
        port = e.service->start(QHostAddress::LocalHost, 0);
        ready.release();
    });
    ready.acquire();
    e.base = port ? QStringLiteral("http://127.0.0.1:%1").arg(port) : QString();
    return e.base;
}

void StopEmbeddedService()
{
    Embedded &e = embedded();
    QMutexLocker lock(&e.mutex);
    if (!e.thread)
        return;
    // Deleted in its own thread as that thread finishes.
    e.service->deleteLater();
    e.thread->quit();
    e.thread->wait();
    delete e.thread;
    e.thread = nullptr;
    e.service = nullptr;
    e.base.clear();
}

QString SiteBase() { return configured("SiteBase"); }
QString DataServiceBase() { return configured("DataServiceBase"); }
QString ForecastServiceBase() { return configured("ForecastServiceBase"); }
QString AnalysisServiceBase() { return configured("AnalysisServiceBase"); }

QString ForumBase()
{
    // The program has no forum of its own: by default the help page of the content service.
    const QString value = ReadSetting(QStringLiteral("ForumBase")).trimmed();
    return value.isEmpty() ? SiteBase() + QStringLiteral("/softqq.htm") : trimmedBase(value);
}

QString SearchEngineBase()
{
    return trimmedBase(ReadSetting(QStringLiteral("SearchEngineBase"), QStringLiteral("https://www.baidu.com")));
}

QString SiteFolder()
{
    return SiteBase() + QStringLiteral("/Y20120128");
}

} // namespace jm
