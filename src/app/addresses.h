#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace jm {

// Base addresses of the pages the windows browse, without a trailing "/". Each comes from its
// setting ("SiteBase", "ForecastServiceBase", "AnalysisServiceBase", "DataServiceBase"); an empty
// setting means the program's own content service, whose address is the default base below.
QString siteBase();
QString forecastServiceBase();
QString analysisServiceBase();
QString dataServiceBase();

// The address used for every base whose setting is empty ("http://127.0.0.1:0" until the content
// service runs inside the program and sets its own address here).
QString defaultServiceBase();
void setDefaultServiceBase(const QString &base);

// base + path, where path may carry Chinese text: it is sent as GBK bytes (percent-escaped, which
// is how they travel on the wire), as the site's pages expect.
QUrl gbkUrl(const QString &base, const QString &pathAndQuery);

} // namespace jm
