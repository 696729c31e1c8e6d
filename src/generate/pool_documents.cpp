#include "generate/pool_documents.h"

#include "core/settings.h"
#include "engine/builtin_tables.h"
#include "fortune/http_client.h"
#include "generate/classic.h"
#include "service/service_bases.h"

#include <QMutex>
#include <QRegularExpression>

namespace jm::pools {

namespace {

struct Cache {
    QMutex mutex;
    QString names;
    QString chars;
};

Cache &cache()
{
    static Cache c;
    return c;
}

QString store(QString Cache::*field, const QByteArray &bytes)
{
    const QString text = DecodePoolDocument(bytes);
    if (!text.isEmpty()) {
        QMutexLocker lock(&cache().mutex);
        cache().*field = text;
    }
    return text;
}

QString cached(QString Cache::*field)
{
    QMutexLocker lock(&cache().mutex);
    return cache().*field;
}

} // namespace

QString nameDocumentUrl()
{
    const QString fallback = SymbolItem(13).isEmpty() ? QStringLiteral("name.htm") : SymbolItem(13);
    QString file = ReadSetting(kNamePoolSetting, fallback).trimmed();
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_\\-][A-Za-z0-9_.\\-]{0,63}$"));
    if (!plain.match(file).hasMatch() || file.contains(QLatin1String("..")))
        file = fallback;
    return SiteFolder() + QLatin1Char('/') + file;
}

QString charDocumentUrl() { return SiteFolder() + QStringLiteral("/name3.htm"); }

QString cachedNameDocument() { return cached(&Cache::names); }
QString cachedCharDocument() { return cached(&Cache::chars); }
QString storeNameDocument(const QByteArray &bytes) { return store(&Cache::names, bytes); }
QString storeCharDocument(const QByteArray &bytes) { return store(&Cache::chars, bytes); }

QString nameDocument()
{
    const QString kept = cachedNameDocument();
    return kept.isEmpty() ? storeNameDocument(HttpGet(nameDocumentUrl())) : kept;
}

QString charDocument()
{
    const QString kept = cachedCharDocument();
    return kept.isEmpty() ? storeCharDocument(HttpGet(charDocumentUrl())) : kept;
}

void resetForTesting()
{
    QMutexLocker lock(&cache().mutex);
    cache().names.clear();
    cache().chars.clear();
}

} // namespace jm::pools
