#pragma once

#include <QString>

namespace jm {

// Base addresses of the outside services the program talks to, without a trailing "/". The four
// content bases come from their settings ("SiteBase", "DataServiceBase", "ForecastServiceBase",
// "AnalysisServiceBase"); when a setting is empty (the default) the embedded content service is
// started on first use and its address is returned.
QString SiteBase();
QString DataServiceBase();
QString ForecastServiceBase();
QString AnalysisServiceBase();
// The forum ("ForumBase"; by default the help page the content service serves, the program having
// no forum of its own) and the search engine ("SearchEngineBase", a public site).
QString ForumBase();
QString SearchEngineBase();

// The fixed folder of the site below which most of its pages live: SiteBase() + "/Y20120128".
QString SiteFolder();

// Starts the embedded service on 127.0.0.1 and a free port, in a thread of its own (once per run);
// returns its base address ("http://127.0.0.1:PORT"), or an empty text when it could not listen.
QString EmbeddedServiceBase();

// Stops the embedded service (at exit; later calls of the functions above start it again).
void StopEmbeddedService();

} // namespace jm
