#include "app/addresses.h"

#include "fortune/http_client.h"
#include "service/content_service.h"
#include "service/service_bases.h"

#include <QDate>
#include <QRegularExpression>
#include <QUrlQuery>

namespace jm {

QString siteBase() { return SiteBase(); }
QString forecastServiceBase() { return ForecastServiceBase(); }
QString analysisServiceBase() { return AnalysisServiceBase(); }
QString dataServiceBase() { return DataServiceBase(); }

QUrl gbkUrl(const QString &base, const QString &pathAndQuery)
{
    return gbkUrl(base + pathAndQuery);
}

QUrl historyPageUrl(const QString &month, const QString &day)
{
    return gbkUrl(siteBase(), QStringLiteral("/today/index.asp?key=") + month +
                                  QStringLiteral("月") + day + QStringLiteral("日"));
}

QString historyPageTitle(const QString &month, const QString &day)
{
    return QStringLiteral("历史上的今天") + month + QStringLiteral("月") + day +
           QStringLiteral("日 (日期来源:生辰八字部分)");
}

std::optional<std::pair<int, int>> historyPageDay(const QUrl &url)
{
    if (!url.path().endsWith(QStringLiteral("/today/index.asp")))
        return std::nullopt;
    // The key's bytes as they travelled, then decoded as the site decodes them.
    const QStringList items =
        url.query(QUrl::FullyEncoded).split(QLatin1Char('&'), Qt::SkipEmptyParts);
    for (const QString &item : items) {
        if (!item.startsWith(QStringLiteral("key=")))
            continue;
        const QString key =
            decodeQueryText(QByteArray::fromPercentEncoding(item.mid(4).toLatin1()));
        static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})月(\\d{1,2})日\\s*$"));
        const QRegularExpressionMatch m = re.match(key);
        if (!m.hasMatch())
            return std::nullopt;
        const int month = m.captured(1).toInt(), day = m.captured(2).toInt();
        if (!QDate(2000, month, day).isValid()) // a leap year, so that 2月29日 is a day
            return std::nullopt;
        return std::pair{month, day};
    }
    return std::nullopt;
}

bool isProgramAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("file") || scheme == QLatin1String("data") ||
        scheme == QLatin1String("about") || scheme == QLatin1String("blob") ||
        scheme == QLatin1String("qrc"))
        return true;
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    const auto sameOrigin = [](const QUrl &a, const QUrl &b) {
        const int defaultPort = a.scheme() == QLatin1String("https") ? 443 : 80;
        return a.scheme() == b.scheme() && !a.host().isEmpty() &&
               a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
               a.port(defaultPort) == b.port(defaultPort);
    };
    for (const QString &base :
         {siteBase(), forecastServiceBase(), analysisServiceBase(), dataServiceBase()}) {
        if (sameOrigin(QUrl(base), url))
            return true;
    }
    return false;
}

} // namespace jm
