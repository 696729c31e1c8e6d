#include "app/addresses.h"

#include "core/gbk.h"
#include "core/settings.h"

#include <QMutex>

namespace jm {

namespace {

QMutex &baseMutex()
{
    static QMutex m;
    return m;
}

QString &defaultBase()
{
    static QString base = QStringLiteral("http://127.0.0.1:0");
    return base;
}

QString baseFromSetting(const QString &key)
{
    QString value = ReadSetting(key).trimmed();
    if (value.isEmpty())
        value = defaultServiceBase();
    while (value.endsWith(QLatin1Char('/')))
        value.chop(1);
    return value;
}

} // namespace

QString defaultServiceBase()
{
    QMutexLocker lock(&baseMutex());
    return defaultBase();
}

void setDefaultServiceBase(const QString &base)
{
    QMutexLocker lock(&baseMutex());
    defaultBase() = base;
}

QString siteBase()
{
    return baseFromSetting(QStringLiteral("SiteBase"));
}
QString forecastServiceBase()
{
    return baseFromSetting(QStringLiteral("ForecastServiceBase"));
}
QString analysisServiceBase()
{
    return baseFromSetting(QStringLiteral("AnalysisServiceBase"));
}
QString dataServiceBase()
{
    return baseFromSetting(QStringLiteral("DataServiceBase"));
}

QUrl gbkUrl(const QString &base, const QString &pathAndQuery)
{
    QByteArray encoded = base.toUtf8();
    const QByteArray bytes = toGbk(pathAndQuery);
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80 || u <= 0x20) {
            encoded += '%';
            encoded += QByteArray::number(u, 16).toUpper().rightJustified(2, '0');
        } else {
            encoded += c;
        }
    }
    return QUrl::fromEncoded(encoded);
}

} // namespace jm
