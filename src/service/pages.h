#pragma once

#include "service/content_service.h"

#include <QString>
#include <QStringList>

namespace jm {

// The frame every page of the site shares: GBK charset, title, our stylesheet, a top bar.
QString sitePage(const QString &title, const QString &bodyHtml);

// A written page as HTML: its text is "# " title, "## " headings and one paragraph a line; the title
// is stored in *title and heads the page.
QString tutorialHtml(const QString &text, QString *title);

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

void registerEnglishNamePages(ContentService &service);

// The English-name service's reply: one "name/reading/leaning/origin/famous bearer/extra" line
// (CR LF) per name of the leaning ("男性化" …) whose spelling starts with key1 or key2 (small
// letters; both empty: every name), most given first, at most maxRows lines.
QString EnglishNameSearchReply(const QString &key1, const QString &key2, const QString &leaning,
                               int maxRows);

// The officer of the twelve (0 = 建 … 11 = 闭) that rules a date; -1 outside the calendar.
int dayOfficer(int year, int month, int day);

} // namespace jm
