#pragma once

#include "service/content_service.h"

#include <QString>
#include <QStringList>

namespace jm {

// The frame every page of the site shares: GBK charset, title, our stylesheet, a top bar.
QString sitePage(const QString &title, const QString &bodyHtml);

// Each group of pages registers its routes.
void registerSitePages(ContentService &service);
void registerDictionaryPages(ContentService &service);
void registerHistoryPages(ContentService &service);
void registerSurnamePages(ContentService &service);
void registerCalendarPages(ContentService &service);
void registerChartPages(ContentService &service);
void registerPoetryPages(ContentService &service);
void registerArticlePages(ContentService &service);
void registerForecastPages(ContentService &service);
void registerLuckyCodePages(ContentService &service);

// The lines of the birthday lucky-code page of month-day: title, facts, the two readings and the
// entertainment line; empty when there is no such day.
QStringList birthdayCodeText(int month, int day);

// The officer of the twelve (0 = 建 … 11 = 闭) that rules a date; -1 outside the calendar.
int dayOfficer(int year, int month, int day);

} // namespace jm
