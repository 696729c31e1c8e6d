// The site's dictionary: an index by pinyin (/html2/), one by radical (/html/) and a page per
// character (/html3/).
#include "service/dictionary_data.h"
#include "service/pages.h"

#include "core/text.h"
#include "engine/dictionary.h"

#include <QMap>

namespace jm {

namespace {

const QString kFolder = QStringLiteral("/Y20120128");

QString charLink(const DictionaryEntry &e)
{
    return QStringLiteral("<a class=\"ch\" href=\"%1/html3/%2\">%3</a>")
        .arg(kFolder, e.page, htmlEscape(e.ch));
}

QString navigation()
{
    return QStringLiteral("<p class=\"muted\"><a href=\"%1/html2/\">按拼音查字</a> · "
                          "<a href=\"%1/html/\">按部首查字</a></p>")
        .arg(kFolder);
}

QString levelText(int level)
{
    switch (level) {
    case 1: return QStringLiteral("一级字（常用字）");
    case 2: return QStringLiteral("二级字");
    case 3: return QStringLiteral("三级字");
    default: return QStringLiteral("未收录");
    }
}

const QString kCharStyle = QStringLiteral(
    "<style>.ch{display:inline-block;width:2em;text-align:center;font-size:20px;margin:2px;"
    "text-decoration:none}.big{font-size:72px;line-height:1.2;color:#2f5d62;float:left;"
    "margin:0 24px 8px 0;border:1px solid #e2d9c8;padding:0 16px;background:#fbf7ef}"
    "table.info td:first-child{color:#2f5d62;white-space:nowrap}</style>");

ServiceReply charPage(const ServiceRequest &req)
{
    const QString page = req.path.section(QLatin1Char('/'), -1);
    const DictionaryEntry *e = DictionaryData::instance().byPage(page);
    if (!e)
        return ServiceReply::notFound();

    QString rows;
    auto row = [&rows](const QString &label, const QString &value) {
        if (!value.isEmpty())
            rows += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(label, value);
    };
    QStringList readingLinks;
    for (const QString &r : e->readings)
        readingLinks << QStringLiteral("<a href=\"%1/html2/%2.htm\">%3</a>")
                            .arg(kFolder, tonelessSyllable(r), htmlEscape(r));
    row(QStringLiteral("拼音"), readingLinks.join(QStringLiteral("，")));
    row(QStringLiteral("部首"), e->radical.isEmpty() ? QString()
                                                   : QStringLiteral("<a href=\"%1/html/%2.htm\">%3</a>（第 %2 部），部外 %4 画")
                                                         .arg(kFolder).arg(e->radicalNumber).arg(htmlEscape(e->radical)).arg(e->residualStrokes));
    row(QStringLiteral("总笔画"), e->totalStrokes > 0 ? QString::number(e->totalStrokes) : QString());
    const int simplified = SimplifiedStrokes(e->ch);
    if (simplified > 0)
        row(QStringLiteral("简体笔画"), QString::number(simplified));
    const int kangxi = KangxiStrokes(e->ch);
    if (kangxi > 0)
        row(QStringLiteral("康熙笔画"), QStringLiteral("%1（姓名学笔画）").arg(kangxi));
    const QString element = CharElement(e->ch);
    if (element != QStringLiteral("未"))
        row(QStringLiteral("五行"), element);
    QString traditional = e->traditional;
    if (traditional.isEmpty()) {
        const QString t = TraditionalForm(e->ch);
        if (t != e->ch)
            traditional = t;
    }
    row(QStringLiteral("繁体"), htmlEscape(traditional));
    row(QStringLiteral("简体"), htmlEscape(e->simplified));
    row(QStringLiteral("规范字级别"), levelText(e->level));
    QStringList words;
    for (const auto &[word, gloss] : e->words)
        words << QStringLiteral("<b>%1</b>：%2").arg(htmlEscape(word), htmlEscape(gloss));
    row(QStringLiteral("常用词语"), words.join(QStringLiteral("<br>")));
    row(QStringLiteral("英文释义"), htmlEscape(e->definition));

    const QString body = kCharStyle + navigation() +
                         QStringLiteral("<div class=\"big\">%1</div><h1>“%1”字的解释</h1>"
                                        "<table class=\"info\">%2</table><div style=\"clear:both\"></div>")
                             .arg(htmlEscape(e->ch), rows);
    return ServiceReply::html(sitePage(QStringLiteral("“%1”字的解释").arg(e->ch), body));
}

ServiceReply pinyinIndex()
{
    QMap<QChar, QStringList> byLetter;
    for (const QString &s : DictionaryData::instance().syllables()) {
        if (!s.isEmpty() && s.at(0).isLetter())
            byLetter[s.at(0).toUpper()].append(s);
    }
    QString body = kCharStyle + navigation() + QStringLiteral("<h1>按拼音查字</h1>");
    for (auto it = byLetter.cbegin(); it != byLetter.cend(); ++it) {
        QStringList links;
        for (const QString &s : it.value())
            links << QStringLiteral("<a href=\"%1/html2/%2.htm\">%3</a>")
                         .arg(kFolder, s, QString(s).replace(QLatin1Char('v'), QStringLiteral("ü")));
        body += QStringLiteral("<h2>%1</h2><p>%2</p>").arg(it.key()).arg(links.join(QStringLiteral(" ")));
    }
    return ServiceReply::html(sitePage(QStringLiteral("按拼音查字"), body));
}

ServiceReply syllablePage(const QString &syllable)
{
    const DictionaryData &d = DictionaryData::instance();
    const QList<int> *list = d.bySyllable(syllable);
    if (!list)
        return ServiceReply::notFound();
    // Level-1 characters first, then by strokes.
    QList<int> order = *list;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const auto &x = d.entries()[a], &y = d.entries()[b];
        const int lx = x.level ? x.level : 9, ly = y.level ? y.level : 9;
        return lx != ly ? lx < ly : x.totalStrokes < y.totalStrokes;
    });
    QString links;
    for (int i : order)
        links += charLink(d.entries()[i]);
    const QString shown = QString(syllable).replace(QLatin1Char('v'), QStringLiteral("ü"));
    const QString body = kCharStyle + navigation() +
                         QStringLiteral("<h1>读音 %1 的字（%2 个）</h1><p>%3</p>").arg(shown).arg(order.size()).arg(links);
    return ServiceReply::html(sitePage(QStringLiteral("读音 %1 的字").arg(shown), body));
}

ServiceReply radicalIndex()
{
    const DictionaryData &d = DictionaryData::instance();
    // Radicals grouped by their own stroke count (the total strokes of the radical character).
    QMap<int, QString> groups;
    for (int n = 1; n <= 214; ++n) {
        const QList<int> *list = d.byRadical(n);
        if (!list || list->isEmpty())
            continue;
        const DictionaryEntry &first = d.entries()[list->first()];
        const DictionaryEntry *radical = d.byChar(first.radical);
        const int strokes = radical && radical->totalStrokes > 0 ? radical->totalStrokes : 0;
        groups[strokes] += QStringLiteral("<a class=\"ch\" href=\"%1/html/%2.htm\" title=\"第%2部\">%3</a>")
                               .arg(kFolder).arg(n).arg(htmlEscape(first.radical));
    }
    QString body = kCharStyle + navigation() + QStringLiteral("<h1>按部首查字</h1>");
    for (auto it = groups.cbegin(); it != groups.cend(); ++it)
        body += QStringLiteral("<h2>%1画</h2><p>%2</p>").arg(it.key()).arg(it.value());
    return ServiceReply::html(sitePage(QStringLiteral("按部首查字"), body));
}

ServiceReply radicalPage(int number)
{
    const DictionaryData &d = DictionaryData::instance();
    const QList<int> *list = d.byRadical(number);
    if (!list || list->isEmpty())
        return ServiceReply::notFound();
    QMap<int, QString> byResidual;
    for (int i : *list)
        byResidual[d.entries()[i].residualStrokes] += charLink(d.entries()[i]);
    const QString radical = d.entries()[list->first()].radical;
    QString body = kCharStyle + navigation() +
                   QStringLiteral("<h1>部首“%1”（第 %2 部）</h1>").arg(htmlEscape(radical)).arg(number);
    for (auto it = byResidual.cbegin(); it != byResidual.cend(); ++it)
        body += QStringLiteral("<h2>部外 %1 画</h2><p>%2</p>").arg(it.key()).arg(it.value());
    return ServiceReply::html(sitePage(QStringLiteral("部首“%1”").arg(radical), body));
}

// "/Y20120128/html2/zhong.htm" → "zhong"; empty for the folder itself.
QString leafName(const QString &path, const QString &folder)
{
    QString leaf = path.mid(folder.size());
    if (leaf.isEmpty() || leaf == QLatin1String("index.htm") || leaf == QLatin1String("index.html"))
        return {};
    if (leaf.endsWith(QLatin1String(".htm")))
        leaf.chop(4);
    else if (leaf.endsWith(QLatin1String(".html")))
        leaf.chop(5);
    return leaf;
}

} // namespace

void registerDictionaryPages(ContentService &service)
{
    const QString html3 = kFolder + QStringLiteral("/html3/");
    service.addRoute(html3, charPage, true);

    const QString html2 = kFolder + QStringLiteral("/html2/");
    service.addRoute(html2, [html2](const ServiceRequest &r) {
        const QString leaf = leafName(r.path, html2);
        return leaf.isEmpty() ? pinyinIndex() : syllablePage(leaf);
    }, true);
    service.addRoute(kFolder + QStringLiteral("/html2"), [](const ServiceRequest &) { return pinyinIndex(); });

    const QString html = kFolder + QStringLiteral("/html/");
    service.addRoute(html, [html](const ServiceRequest &r) {
        const QString leaf = leafName(r.path, html);
        if (leaf.isEmpty())
            return radicalIndex();
        bool ok = false;
        const int n = leaf.toInt(&ok);
        return ok ? radicalPage(n) : ServiceReply::notFound();
    }, true);
    service.addRoute(kFolder + QStringLiteral("/html"), [](const ServiceRequest &) { return radicalIndex(); });
}

} // namespace jm
