#include "generate/pool_documents.h"

#include "core/settings.h"
#include "engine/builtin_tables.h"
#include "fortune/http_client.h"
#include "generate/classic.h"
#include "service/service_bases.h"

#include <QMutex>
#include <QRegularExpression>

namespace jm {

QString KeptDocument::cached() const
{
    QMutexLocker lock(&mutex_);
    return text_;
}

QString KeptDocument::store(const QByteArray &bytes)
{
    const QString text = DecodePoolDocument(bytes);
    if (!text.isEmpty()) {
        QMutexLocker lock(&mutex_);
        text_ = text;
    }
    return text;
}

QString KeptDocument::fetch(const QString &url)
{
    const QString kept = cached();
    return kept.isEmpty() ? store(HttpGet(url)) : kept;
}

void KeptDocument::reset()
{
    QMutexLocker lock(&mutex_);
    text_.clear();
}

} // namespace jm

namespace jm::pools {

namespace {
KeptDocument &names()
{
    static KeptDocument d;
    return d;
}
KeptDocument &chars()
{
    static KeptDocument d;
    return d;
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

QString cachedNameDocument() { return names().cached(); }
QString cachedCharDocument() { return chars().cached(); }
QString storeNameDocument(const QByteArray &bytes) { return names().store(bytes); }
QString storeCharDocument(const QByteArray &bytes) { return chars().store(bytes); }
QString nameDocument() { return names().fetch(nameDocumentUrl()); }
QString charDocument() { return chars().fetch(charDocumentUrl()); }

void resetForTesting()
{
    names().reset();
    chars().reset();
}

} // namespace jm::pools
