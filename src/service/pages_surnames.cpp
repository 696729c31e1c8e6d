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

// The reading of the surname as a surname (曾 zēng, 尉迟 yù chí), from the engine's surname table.
QString surnameReading(const QString &surname)
{
    return SurnameReadings(surname).join(QLatin1Char(' '));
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
        // No story is better than an invented one.
        originHtml = QStringLiteral("<p>来源待考。“%1”姓的源流，本站还没有找到可以核实的记载，"
                                    "查证之前不作介绍。</p>")
                         .arg(htmlEscape(s.name));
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
