#pragma once

#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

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

// The site's page of what happened on a day ("历史上的今天"), for a month and day given as the
// combos and the chart write them ("9", "10"), and the caption a window shows over it.
QUrl historyPageUrl(const QString &month, const QString &day);
QString historyPageTitle(const QString &month, const QString &day);
// The month and day a page of that kind shows, whichever way its key was sent (GBK as the program
// sends it, UTF-8 as a browser may); nullopt for any other address or a day that does not exist.
std::optional<std::pair<int, int>> historyPageDay(const QUrl &url);

// Whether an address belongs to the program: its own files (file:, data:, about:) and the pages of
// the four content bases. Anything else is the wider web, which opens in the system's browser.
bool isProgramAddress(const QUrl &url);

} // namespace jm
