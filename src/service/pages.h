#pragma once

#include "service/content_service.h"

#include <QString>

namespace jm {

// The frame every page of the site shares: GBK charset, title, our stylesheet, a top bar.
QString sitePage(const QString &title, const QString &bodyHtml);

// Each group of pages registers its routes.
void registerSitePages(ContentService &service);

} // namespace jm
