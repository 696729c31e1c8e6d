#pragma once

#include <QString>
#include <QUrl>

namespace jm {

// Base addresses of the pages the windows browse, without a trailing "/": the settings "SiteBase",
// "ForecastServiceBase", "AnalysisServiceBase" and "DataServiceBase", or, when a setting is empty,
// the program's own content service (started on first use).
QString siteBase();
QString forecastServiceBase();
QString analysisServiceBase();
QString dataServiceBase();

// base + path, where path may carry Chinese text: it is sent as GBK bytes (percent-escaped, which is
// how they travel on the wire), as the site's pages expect.
QUrl gbkUrl(const QString &base, const QString &pathAndQuery);

} // namespace jm
