#include "app/addresses.h"

#include "fortune/http_client.h"
#include "service/service_bases.h"

namespace jm {

QString siteBase() { return SiteBase(); }
QString forecastServiceBase() { return ForecastServiceBase(); }
QString analysisServiceBase() { return AnalysisServiceBase(); }
QString dataServiceBase() { return DataServiceBase(); }

QUrl gbkUrl(const QString &base, const QString &pathAndQuery)
{
    return gbkUrl(base + pathAndQuery);
}

} // namespace jm
