#pragma once

#include "engine/numerology.h"

#include <QString>

#include <functional>

namespace jm {

// What the report shows of each character. The default comes from the character dictionary;
// tests may pass their own.
struct CharFacts {
    std::function<int(QStringView)> kangxiStrokes;
    std::function<QString(QStringView)> traditional; // traditional form
    std::function<QString(QStringView)> pinyin;  // all readings with tone marks, comma-separated
    std::function<QString(QStringView)> element; // 金, 木, 水, 火, 土 or 未
    // The reading of each surname character as a surname ("曾" → {"zēng"}); when unset, or when it
    // gives nothing for a character, the surname shows pinyin() like the given name.
    std::function<QStringList(const QString &)> surnameReadings;
};
CharFacts dictionaryCharFacts();

// The file names the report writes into WorkDir().
inline constexpr char16_t kReportPageFile[] = u"NamePf.htm";
inline constexpr char16_t kReportPrintFile[] = u"NamePf2011.htm";
inline constexpr char16_t kReportTextFile[] = u"NamePf.txt";
inline constexpr char16_t kReportShareFile[] = u"WeiBoShare.htm";

// A name as the report takes it: whitespace removed, then every digit, Latin letter and each of
// ?!.()[]{};:,<>|\/-+= removed, then cut to its first four GBK bytes (two Chinese characters).
QString CleanReportName(const QString &name);

// The first character of the name (surname and given name as the report cleans them) that the
// stroke tables do not know; empty when every character has a Kangxi stroke count.
QString UnknownStrokeCharacter(const QString &surname, const QString &given);
// What the program says when it refuses such a name.
QString UnknownStrokeMessage(const QString &ch);
// The address of the outside sharing service: the setting "ShareServiceBase" when it holds an http or
// https address, else the public service.
QString ShareServiceAddress();

// The four texts of one report. All empty when the surname or the given name cleans to nothing,
// or when one of the name's characters has no Kangxi stroke count (unknownCharacter tells which):
// a report is never computed with 0 strokes.
struct ReportPages {
    QString surname; // cleaned
    QString given;   // cleaned
    QString unknownCharacter; // the first character without a stroke count, when there is one
    QString html;    // the page shown (NamePf.htm)
    QString print;   // the print copy (NamePf2011.htm): the same page
    QString text;    // the plain-text version (NamePf.txt)
    QString share;   // the share page (WeiBoShare.htm)
    NameScore score;
    bool isEmpty() const { return html.isEmpty(); }
};

// Fills the three templates for a name; no files are touched.
ReportPages ComposeNameReport(const QString &surname, const QString &given);
ReportPages ComposeNameReport(const QString &surname, const QString &given, const CharFacts &facts);

// Builds the report of a name: writes the print copy and the text version into WorkDir (GBK),
// keeps the share page for WriteSharePage and returns the HTML page. A name that cleans to nothing,
// or holds a character without a stroke count, gives the empty text and leaves the files and the
// kept share page as they were.
// *written (when given) tells whether the print copy and the text version could be written.
QString BuildNameReport(const QString &surname, const QString &given, bool *written = nullptr);
QString BuildNameReport(const QString &surname, const QString &given, const CharFacts &facts,
                        bool *written = nullptr);

// Writes the four files of a composed report (GBK) into WorkDir; returns the name of the first
// that could not be written, or the empty text.
QString WriteReportFiles(const ReportPages &pages);

// Writes html (GBK) to WorkDir + "NamePf.htm"; an empty html writes an empty page.
bool WriteReportPage(const QString &html);
// The share page kept by the last BuildNameReport of this run (empty before the first one).
QString PreparedSharePage();
// Writes the kept share page to WorkDir + "WeiBoShare.htm".
bool WriteSharePage();

// Captions of the report window's four character tabs: 姓1, 姓2, 名1, 名2. A one-character surname
// or given name leaves "-" on its second tab; of a longer given name only two characters count.
struct ReportTabCaptions {
    QString surname1, surname2, given1, given2;
};
ReportTabCaptions ReportTabsFor(const QString &surname, const QString &given);

// The page of a character ("1604.html") and of a surname ("2009_05_27_1.htm") on the program's
// web site; empty when the site has none.
QString CharPageFile(const QString &ch);
QString SurnamePageFile(const QString &surname);
// Addresses of those pages under siteBase (no trailing "/"): the character page or the site's
// page for characters it lacks; the surname page or the index of surname pages.
QString CharPageAddress(const QString &siteBase, const QString &caption);
QString SurnamePageAddress(const QString &siteBase, const QString &surname);

} // namespace jm
