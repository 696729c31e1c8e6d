#pragma once

#include "service/content_service.h"

#include <QString>

#include <functional>

namespace jm {

// The frame every page of the site shares: GBK charset, title, our stylesheet, a top bar.
QString sitePage(const QString &title, const QString &bodyHtml);

// What the dictionary pages take from the character engine (left empty, the pages show Unihan's
// data alone).
struct DictionaryExtras {
    std::function<int(const QString &)> simplifiedStrokes;
    std::function<int(const QString &)> kangxiStrokes;
    std::function<QString(const QString &)> element;
    std::function<QString(const QString &)> traditionalForm;
};

// Each group of pages registers its routes.
void registerSitePages(ContentService &service);
void registerDictionaryPages(ContentService &service, const DictionaryExtras &extras);
void registerHistoryPages(ContentService &service);
void registerSurnamePages(ContentService &service, const DictionaryExtras &extras);

} // namespace jm
