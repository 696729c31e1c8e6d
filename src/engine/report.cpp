#include "engine/report.h"

#include "core/gbk.h"
#include "core/paths.h"
#include "core/resources.h"
#include "core/settings.h"
#include "core/text.h"
#include "engine/builtin_tables.h"
#include "engine/dictionary.h"
#include "engine/name_quality.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QUrl>


namespace jm {

namespace {

const QString &reportTemplate()
{
    static const QString t = readResourceText(QStringLiteral(":/report/name_report.htm"));
    return t;
}

const QString &textTemplate()
{
    static const QString t = readResourceText(QStringLiteral(":/report/name_report.txt"));
    return t;
}

const QString &shareTemplate()
{
    static const QString t = readResourceText(QStringLiteral(":/report/name_share.htm"));
    return t;
}

// Placeholders are written "{/key}"; keys are matched without regard to the case of Latin letters.
// Values are inserted in one pass over the template, so a value is never searched for placeholders
// itself.
using Values = QHash<QString, QString>;

QString fill(const QString &tpl, const Values &values)
{
    QString out;
    out.reserve(tpl.size() + tpl.size() / 2);
    qsizetype from = 0;
    while (true) {
        const qsizetype open = tpl.indexOf(QLatin1String("{/"), from);
        if (open < 0)
            break;
        const qsizetype close = tpl.indexOf(QLatin1Char('}'), open + 2);
        if (close < 0)
            break;
        const auto it = values.constFind(tpl.mid(open, close - open + 1).toLower());
        if (it == values.constEnd()) {
            out.append(QStringView(tpl).mid(from, open + 2 - from));
            from = open + 2;
            continue;
        }
        out.append(QStringView(tpl).mid(from, open - from));
        out.append(*it);
        from = close + 1;
    }
    out.append(QStringView(tpl).mid(from));
    return out;
}

QString key(const QString &name)
{
    return QStringLiteral("{/") + name.toLower() + QLatin1Char('}');
}

// The values of one report, each marked by how it enters the HTML page.
class ReportValues {
public:
    enum Kind { UserText, TableText, LuckWord };

    void add(const QString &name, const QString &value, Kind kind)
    {
        const QString k = key(name);
        text_.insert(k, value);
        switch (kind) {
        case UserText:
            html_.insert(k, htmlEscape(value));
            break;
        case TableText:
            html_.insert(k, value);
            break;
        case LuckWord:
            html_.insert(k, QStringLiteral("<font color=red>") + value + QStringLiteral("</font>"));
            break;
        }
    }
    // A value with its own HTML form (already escaped) and its own text form.
    void addBoth(const QString &name, const QString &html, const QString &text)
    {
        html_.insert(key(name), html);
        text_.insert(key(name), text);
    }
    const Values &html() const { return html_; }
    const Values &text() const { return text_; }

private:
    Values html_;
    Values text_;
};

// The findings of the name checks as the report's list.
QString qualityHtml(const NameQuality &q)
{
    QString out = QStringLiteral("<p>读音：%1（%2）</p>\n  <p>重名：<b>%3</b>。%4</p>\n")
                      .arg(htmlEscape(q.readings), htmlEscape(q.tonePattern),
                           CommonnessName(q.commonness), htmlEscape(q.commonnessText));
    if (q.findings.isEmpty())
        return out + QStringLiteral("  <p>没有发现读音、字形、字义上的问题。</p>");
    out += QStringLiteral("  <ul class=\"quality\">\n");
    for (const NameFinding &f : q.findings)
        out += QStringLiteral("    <li><span class=\"lv lv%1\">%2</span>%3：%4</li>\n")
                   .arg(int(f.level))
                   .arg(FindingLevelName(f.level), FindingKindName(f.kind), htmlEscape(f.text));
    return out + QStringLiteral("  </ul>");
}

// What a grid number above 81 reads in the report: the 81 numbers end at 81 and the score leaves
// such a grid out.
NumberRecordData recordForReport(int n)
{
    NumberRecordData r = NumberRecord(n);
    if (r.found)
        return r;
    if (n < 1) {
        r.summary = QStringLiteral("（无从推算）姓名中有查不到康熙笔画的字，此格无法推算。");
        r.luck = QStringLiteral("不计");
        r.category = QStringLiteral("笔画不明，评分不计此格");
        r.detail = QStringLiteral("请检查姓名是否为常用汉字。本软件评分时对此格不作扣分。");
        return r;
    }
    r.summary = QStringLiteral("（数逾八十一）此数超出八十一数理的范围，不论吉凶。");
    r.luck = QStringLiteral("不计");
    r.category = QStringLiteral("超出八十一数，评分不计此格");
    r.detail =
        QStringLiteral("八十一数理只论一至八十一。笔划繁多的姓名，总格或外格偶有超出此数者。<BR>"
                       "本软件评分时对此格不作扣分，请以其余各格与三才配置的解析为参考。");
    return r;
}

struct Character {
    QString ch;
    QString traditional;
    QString pinyin;
    QString strokes;
    QString element;
};

Character describe(const QString &ch, const CharFacts &facts, const QString &surnameReading = {})
{
    if (ch.isEmpty())
        return {};
    return {ch, facts.traditional(ch), surnameReading.isEmpty() ? facts.pinyin(ch) : surnameReading,
            QString::number(facts.kangxiStrokes(ch)), facts.element(ch)};
}

QString firstCharacter(const QString &text, int index)
{
    const QList<QStringView> chars = splitCharacters(text);
    return index < chars.size() ? chars.at(index).toString() : QString();
}

QMutex &shareMutex()
{
    static QMutex m;
    return m;
}

QString &preparedShare()
{
    static QString s;
    return s;
}

// Writes the GBK text through a temporary file of its own and one rename over the target, so a
// reader sees the old page or the new one, never a gap, and two writers never share a temporary
// file. Not flushed to disk: the pages are rebuilt at every opening.
bool writeWorkFile(const QString &name, const QString &text)
{
    return writeFileAtomically(WorkDir() + name, toGbk(text), Durability::Cached);
}

QString lineTable(const QString &resource)
{
    QString t = readResourceText(resource);
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return t;
}

const QString &charPageTable()
{
    static const QString t =
        QLatin1Char('\n') + lineTable(QStringLiteral(":/engine/char_pages.txt"));
    return t;
}

const QString &surnamePageTable()
{
    static const QString t = lineTable(QStringLiteral(":/engine/surname_pages.txt"));
    return t;
}

QString tail(const QString &table, const QString &key)
{
    const qsizetype at = table.indexOf(key);
    if (at < 0)
        return {};
    const qsizetype from = at + key.size();
    qsizetype end = table.indexOf(QLatin1Char('\n'), from);
    if (end < 0)
        end = table.size();
    return table.mid(from, end - from).trimmed();
}

} // namespace

QString CleanReportName(const QString &name)
{
    static const QLatin1String removed("0123456789abcdefghijklmnopqrstuvwxyz?!.()[]{};:,<>|\\/-+=");
    QString kept;
    for (QChar c : name) {
        if (c.isSpace())
            continue;
        if (c.unicode() < 0x80 && removed.contains(QChar(c.toLatin1() | (c.isUpper() ? 0x20 : 0))))
            continue;
        kept.append(c);
    }
    QString out;
    qsizetype bytes = 0;
    for (QStringView ch : splitCharacters(kept)) {
        bytes += gbkCharLength(ch, 0);
        if (bytes > 4)
            break;
        out.append(ch);
    }
    return out;
}

QString ShareServiceAddress()
{
    // The outside sharing service: configuration, with the public service as the default. Only a
    // web address is taken; anything else (a "javascript:" or "file:" address) gives the default.
    static const QString fallback = QStringLiteral("https://service.weibo.com/share/share.php");
    const QString stored = ReadSetting(QStringLiteral("ShareServiceBase")).trimmed();
    const QUrl url(stored, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty())
        return fallback;
    return stored;
}

QString UnknownStrokeCharacter(const QString &surname, const QString &given)
{
    for (const QString &part : {surname, given}) {
        for (const QStringView ch : splitCharacters(part)) {
            if (KangxiStrokes(ch) == 0)
                return ch.toString();
        }
    }
    return {};
}

QString UnknownStrokeMessage(const QString &ch)
{
    return QStringLiteral("“%1”不是笔画表收录的汉字，无法按康熙笔画评分。请检查姓名是否输入有误。").arg(ch);
}

CharFacts dictionaryCharFacts()
{
    CharFacts f;
    f.kangxiStrokes = [](QStringView ch) { return KangxiStrokes(ch); };
    f.traditional = [](QStringView ch) { return TraditionalForm(ch); };
    f.pinyin = [](QStringView ch) { return TonedPinyin(ch); };
    f.element = [](QStringView ch) { return CharElement(ch); };
    f.surnameReadings = [](const QString &surname) { return SurnameReadings(surname); };
    return f;
}

ReportPages ComposeNameReport(const QString &surname, const QString &given)
{
    return ComposeNameReport(surname, given, dictionaryCharFacts());
}

QString BuildNameReport(const QString &surname, const QString &given, bool *written)
{
    return BuildNameReport(surname, given, dictionaryCharFacts(), written);
}

ReportPages ComposeNameReport(const QString &surname, const QString &given, const CharFacts &facts)
{
    ReportPages pages;
    pages.surname = CleanReportName(surname);
    pages.given = CleanReportName(given);
    const QString s1 = firstCharacter(pages.surname, 0);
    const QString g1 = firstCharacter(pages.given, 0);
    if (s1.isEmpty() || g1.isEmpty())
        return pages;
    const QString s2 = firstCharacter(pages.surname, 1);
    const QString g2 = firstCharacter(pages.given, 1);
    for (const QString &ch : {s1, s2, g1, g2}) {
        if (!ch.isEmpty() && facts.kangxiStrokes(ch) <= 0) {
            pages.unknownCharacter = ch;
            return pages;
        }
    }
    const QStringList surnameReadings =
        facts.surnameReadings ? facts.surnameReadings(pages.surname) : QStringList();
    const Character chars[4] = {describe(s1, facts, surnameReadings.value(0)),
                                describe(s2, facts, surnameReadings.value(1)), describe(g1, facts),
                                describe(g2, facts)};

    const FiveGrids grids = ComputeFiveGrids(pages.surname, pages.given, facts.kangxiStrokes);
    pages.score = ScoreGrids(grids);
    const NameScore &score = pages.score;

    ReportValues v;
    static const char *const suffix[4] = {"1", "1B", "2", "3"};
    for (int i = 0; i < 4; ++i) {
        const QString sfx = QLatin1String(suffix[i]);
        v.add(QStringLiteral("name") + sfx, chars[i].ch, ReportValues::UserText);
        v.add(QStringLiteral("fanti") + sfx, chars[i].traditional, ReportValues::UserText);
        v.add(QStringLiteral("py") + sfx, chars[i].pinyin, ReportValues::UserText);
        v.add(QStringLiteral("bihua") + sfx, chars[i].strokes, ReportValues::UserText);
        v.add(QStringLiteral("wuxing") + sfx, chars[i].element, ReportValues::UserText);
    }

    const std::pair<const char16_t *, int> gridValues[5] = {{u"天格", grids.tian},
                                                            {u"人格", grids.ren},
                                                            {u"地格", grids.di},
                                                            {u"总格", grids.zong},
                                                            {u"外格", grids.wai}};
    for (const auto &[nameChars, n] : gridValues) {
        const QString name = QString::fromUtf16(nameChars);
        const NumberRecordData r = recordForReport(n);
        v.add(name, QString::number(n), ReportValues::TableText);
        v.add(name + QLatin1Char('w'), NumberElement(n), ReportValues::TableText);
        v.add(name + QStringLiteral("评价1"), r.summary, ReportValues::TableText);
        v.add(name + QStringLiteral("凶吉"), r.luck, ReportValues::LuckWord);
        v.add(name + QStringLiteral("暗示"), r.category, ReportValues::TableText);
        v.add(name + QStringLiteral("评价2"), r.detail, ReportValues::TableText);
    }

    const SanCaiTexts sc = SanCaiText(score.sanCai.text());
    v.add(QStringLiteral("三才评价1"), sc.verdict, ReportValues::TableText);
    v.add(QStringLiteral("三才凶吉"), sc.luck, ReportValues::TableText);
    v.add(QStringLiteral("三才评价2"), sc.details, ReportValues::TableText);
    v.add(QStringLiteral("基础运"), sc.base, ReportValues::TableText);
    v.add(QStringLiteral("基础运凶吉"), sc.baseLuck, ReportValues::TableText);
    v.add(QStringLiteral("成功运"), sc.success, ReportValues::TableText);
    v.add(QStringLiteral("成功运凶吉"), sc.successLuck, ReportValues::TableText);

    const SocialText social = SocialRelation(grids.ren, grids.wai);
    v.add(QStringLiteral("人际关系"), social.text, ReportValues::TableText);
    v.add(QStringLiteral("人际关系凶吉"), social.luck, ReportValues::TableText);
    v.add(QStringLiteral("性格"), TraitText(grids.ren), ReportValues::TableText);
    v.add(QStringLiteral("评分"), scoreText(score.total), ReportValues::TableText);
    v.add(QStringLiteral("好不好"), ScoreVerdict(score.total), ReportValues::TableText);

    const NameQuality quality = CheckName(pages.surname, pages.given);
    v.addBoth(QStringLiteral("名字提示"), qualityHtml(quality), NameQualityText(quality));

    static const QString marker = QStringLiteral("<!--{/bmf}-->");
    QString html = fill(reportTemplate(), v.html());
    pages.print = html;
    pages.print.remove(marker);
    html.remove(marker);
    pages.html = html;

    QString text = fill(textTemplate(), v.text());
    for (const char *tag : {"<br>", "<br />", "</br>", "<p>", "</p>", "&nbsp;"})
        text.replace(QLatin1String(tag), QLatin1String(" "), Qt::CaseInsensitive);
    // The saved text names the program alone: it has no web address a reader could visit.
    text.replace(QStringLiteral("{/软件名}"), QString::fromUtf16(kProductTitle));
    pages.text = text;

    // The share page: the present characters only.
    QStringList readings;
    QString elements;
    for (const Character &c : chars) {
        if (c.ch.isEmpty())
            continue;
        readings.append(c.pinyin);
        elements += c.element;
    }
    Values share;
    const auto put = [&share](const char16_t *name, const QString &value) {
        share.insert(key(QString::fromUtf16(name)), htmlEscape(value));
    };
    put(u"姓名", pages.surname + pages.given);
    put(u"拼音", readings.join(QLatin1Char(' ')));
    put(u"得分", scoreText(score.total));
    put(u"软件名", QString::fromUtf16(kProductTitle));
    put(u"五行", elements);
    put(u"天格", QString::number(grids.tian));
    put(u"地格", QString::number(grids.di));
    put(u"人格", QString::number(grids.ren));
    put(u"外格", QString::number(grids.wai));
    put(u"总格", QString::number(grids.zong));
    put(u"三才", score.sanCai.text());
    // The page the share button names: the program itself (the share page lives in a temporary
    // file of this computer, which no reader elsewhere could open).
    put(u"网址", QString::fromUtf16(kProductTitle));
    put(u"分享服务", ShareServiceAddress());
    pages.share = fill(shareTemplate(), share);
    return pages;
}

QString BuildNameReport(const QString &surname, const QString &given, const CharFacts &facts,
                        bool *written)
{
    const ReportPages pages = ComposeNameReport(surname, given, facts);
    if (written)
        *written = true;
    if (pages.isEmpty())
        return {};
    const bool print = writeWorkFile(QString::fromUtf16(kReportPrintFile), pages.print);
    const bool text = writeWorkFile(QString::fromUtf16(kReportTextFile), pages.text);
    if (written)
        *written = print && text;
    QMutexLocker lock(&shareMutex());
    preparedShare() = pages.share;
    return pages.html;
}

QString WriteReportFiles(const ReportPages &pages)
{
    const std::pair<const char16_t *, const QString *> files[] = {
        {kReportPageFile, &pages.html},
        {kReportPrintFile, &pages.print},
        {kReportTextFile, &pages.text},
        {kReportShareFile, &pages.share}};
    for (const auto &[name, text] : files) {
        if (!writeWorkFile(QString::fromUtf16(name), *text))
            return QString::fromUtf16(name);
    }
    return {};
}

bool WriteReportPage(const QString &html)
{
    return writeWorkFile(QString::fromUtf16(kReportPageFile), html);
}

QString PreparedSharePage()
{
    QMutexLocker lock(&shareMutex());
    return preparedShare();
}

bool WriteSharePage()
{
    return writeWorkFile(QString::fromUtf16(kReportShareFile), PreparedSharePage());
}

ReportTabCaptions ReportTabsFor(const QString &surname, const QString &given)
{
    const auto pair = [](const QString &text) {
        const QList<QStringView> chars = splitCharacters(text);
        if (chars.size() == 1)
            return std::pair<QString, QString>(chars.at(0).toString(), QStringLiteral("-"));
        return std::pair<QString, QString>(chars.value(0).toString(), chars.value(1).toString());
    };
    const auto [s1, s2] = pair(surname);
    const auto [g1, g2] = pair(given);
    return {s1, s2, g1, g2};
}

QString CharPageFile(const QString &ch)
{
    if (ch.isEmpty())
        return {};
    return tail(charPageTable(), QLatin1Char('\n') + ch + QLatin1Char('|'));
}

QString SurnamePageFile(const QString &surname)
{
    if (surname.isEmpty())
        return {};
    return tail(surnamePageTable(), QLatin1Char('|') + surname + QLatin1Char('|'));
}

QString CharPageAddress(const QString &siteBase, const QString &caption)
{
    const QString file = CharPageFile(caption);
    return file.isEmpty() ? siteBase + QStringLiteral("/Y20120128/html2/")
                          : siteBase + QStringLiteral("/Y20120128/html3/") + file;
}

QString SurnamePageAddress(const QString &siteBase, const QString &surname)
{
    const QString file = SurnamePageFile(surname);
    return siteBase + QStringLiteral("/Y20120128/page3/") +
           (file.isEmpty() ? QStringLiteral("index.htm") : file);
}

} // namespace jm
