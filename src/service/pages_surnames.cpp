// Surname origins: an index (/page3/index.htm) and one page per surname of the surname page table.
#include "service/dictionary_data.h"
#include "service/pages.h"

#include "core/resources.h"
#include "core/text.h"
#include "engine/dictionary.h"

#include <QHash>

namespace jm {

namespace {

const QString kFolder = QStringLiteral("/Y20120128/page3/");

struct Surname {
    QString name;
    QString page;
};

struct SurnameData {
    QList<Surname> surnames;
    QHash<QString, int> byPage;
    QHash<QString, QString> origins; // surname → text

    SurnameData()
    {
        const QString table = readResourceText(QStringLiteral(":/engine/surname_pages.txt"));
        for (QStringView line : QStringView(table).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const auto f = line.trimmed().split(QLatin1Char('|'));
            if (f.size() < 3 || f[1].isEmpty() || f[2].isEmpty() || byPage.contains(f[2].toString()))
                continue;
            byPage.insert(f[2].toString(), int(surnames.size()));
            surnames.append(Surname{f[1].toString(), f[2].toString()});
        }
        for (const char *file : {":/service/surname_origins.txt", ":/service/compound_surnames.txt"}) {
            const QString text = readResourceText(QString::fromLatin1(file));
            QString current;
            QStringList lines;
            auto flush = [&] {
                if (!current.isEmpty() && !origins.contains(current))
                    origins.insert(current, lines.join(QLatin1Char('\n')).trimmed());
                lines.clear();
            };
            for (const QString &line : text.split(QLatin1Char('\n'))) {
                if (line.startsWith(QLatin1String("## "))) {
                    flush();
                    current = line.mid(3).trimmed();
                } else if (!current.isEmpty()) {
                    lines << line;
                }
            }
            flush();
        }
    }
};

const SurnameData &surnameData()
{
    static const SurnameData data;
    return data;
}

// Readings that a surname takes where the character's common reading differs.
QString surnameReading(const QString &surname)
{
    static const QHash<QString, QString> special = {
        {u"曾"_qs, u"zēng"_qs}, {u"单"_qs, u"shàn"_qs}, {u"解"_qs, u"xiè"_qs}, {u"查"_qs, u"zhā"_qs},
        {u"仇"_qs, u"qiú"_qs}, {u"区"_qs, u"ōu"_qs}, {u"朴"_qs, u"piáo"_qs}, {u"盖"_qs, u"gě"_qs},
        {u"覃"_qs, u"qín"_qs}, {u"乐"_qs, u"yuè"_qs}, {u"缪"_qs, u"miào"_qs}, {u"召"_qs, u"shào"_qs},
        {u"种"_qs, u"chóng"_qs}, {u"繁"_qs, u"pó"_qs}, {u"阚"_qs, u"kàn"_qs}, {u"那"_qs, u"nā"_qs},
        {u"纪"_qs, u"jǐ"_qs}, {u"宁"_qs, u"nìng"_qs}, {u"翟"_qs, u"zhái"_qs}, {u"冼"_qs, u"xiǎn"_qs},
        {u"燕"_qs, u"yān"_qs}, {u"隗"_qs, u"wěi"_qs}, {u"任"_qs, u"rén"_qs}, {u"华"_qs, u"huà"_qs},
        {u"柏"_qs, u"bǎi"_qs}, {u"薄"_qs, u"bó"_qs}, {u"秘"_qs, u"bì"_qs}, {u"员"_qs, u"yùn"_qs},
        {u"尉迟"_qs, u"yù chí"_qs}, {u"万俟"_qs, u"mò qí"_qs}, {u"单于"_qs, u"chán yú"_qs},
        {u"长孙"_qs, u"zhǎng sūn"_qs}, {u"澹台"_qs, u"tán tái"_qs}, {u"令狐"_qs, u"líng hú"_qs},
        {u"乐正"_qs, u"yuè zhèng"_qs}, {u"尉"_qs, u"wèi"_qs}, {u"句"_qs, u"gōu"_qs}, {u"能"_qs, u"nài"_qs},
        {u"都"_qs, u"dū"_qs}, {u"藏"_qs, u"zàng"_qs}, {u"过"_qs, u"guō"_qs}, {u"黑"_qs, u"hè"_qs},
    };
    const auto it = special.constFind(surname);
    if (it != special.constEnd())
        return *it;
    QStringList parts;
    for (const QChar c : surname) {
        const QString ch(c);
        const auto sp = special.constFind(ch);
        if (sp != special.constEnd()) {
            parts << *sp;
            continue;
        }
        const DictionaryEntry *e = DictionaryData::instance().byChar(ch);
        parts << (e && !e->readings.isEmpty() ? e->readings.first() : QString());
    }
    return parts.join(QLatin1Char(' '));
}

ServiceReply indexPage()
{
    const SurnameData &d = surnameData();
    QString single, compound;
    for (const Surname &s : d.surnames) {
        const QString link = QStringLiteral("<a class=\"sn\" href=\"%1%2\">%3</a>").arg(kFolder, s.page, htmlEscape(s.name));
        (s.name.size() > 1 ? compound : single) += link;
    }
    const QString body =
        QStringLiteral("<style>.sn{display:inline-block;min-width:2.6em;text-align:center;font-size:18px;"
                       "margin:3px;text-decoration:none}</style><h1>姓氏起源</h1>"
                       "<p>点选一个姓氏，查看它的读音、笔画、五行与源流。</p>"
                       "<h2>单姓</h2><p>%1</p><h2>复姓</h2><p>%2</p>")
            .arg(single, compound);
    return ServiceReply::html(sitePage(QStringLiteral("姓氏起源"), body));
}

ServiceReply surnamePage(const ServiceRequest &req)
{
    const QString leaf = req.path.mid(kFolder.size());
    if (leaf.isEmpty() || leaf == QLatin1String("index.htm") || leaf == QLatin1String("index.html"))
        return indexPage();
    const SurnameData &d = surnameData();
    const auto it = d.byPage.constFind(leaf);
    if (it == d.byPage.constEnd())
        return ServiceReply::notFound();
    const Surname &s = d.surnames[*it];

    QStringList strokes, elements, traditional;
    for (const QChar c : s.name) {
        const QString ch(c);
        strokes << QStringLiteral("%1 %2 画").arg(ch).arg(KangxiStrokes(ch));
        elements << QStringLiteral("%1 属%2").arg(ch, CharElement(ch));
        traditional << TraditionalForm(ch);
    }
    QString rows = QStringLiteral("<tr><td>读音</td><td>%1</td></tr>").arg(htmlEscape(surnameReading(s.name)));
    if (!traditional.isEmpty() && traditional.join(QString()) != s.name)
        rows += QStringLiteral("<tr><td>繁体</td><td>%1</td></tr>").arg(htmlEscape(traditional.join(QString())));
    if (!strokes.isEmpty())
        rows += QStringLiteral("<tr><td>康熙笔画</td><td>%1</td></tr>").arg(strokes.join(QStringLiteral("，")));
    if (!elements.isEmpty())
        rows += QStringLiteral("<tr><td>五行</td><td>%1</td></tr>").arg(elements.join(QStringLiteral("，")));

    const QString origin = d.origins.value(s.name);
    QString originHtml;
    if (origin.isEmpty()) {
        originHtml = QStringLiteral("<p>本站暂未收录“%1”姓的源流介绍。</p>").arg(htmlEscape(s.name));
    } else {
        for (const QString &para : origin.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            originHtml += QStringLiteral("<p>%1</p>").arg(htmlEscape(para.trimmed()));
    }
    const QString body = QStringLiteral("<p class=\"muted\"><a href=\"%1index.htm\">所有姓氏</a></p>"
                                        "<h1>%2姓</h1><table>%3</table><h2>姓氏源流</h2>%4")
                             .arg(kFolder, htmlEscape(s.name), rows, originHtml);
    return ServiceReply::html(sitePage(QStringLiteral("%1姓的起源").arg(s.name), body));
}

} // namespace

void registerSurnamePages(ContentService &service)
{
    service.addRoute(kFolder, surnamePage, true);
    service.addRoute(kFolder.chopped(1), [](const ServiceRequest &) { return indexPage(); });
}

} // namespace jm
