#include "service/pages.h"

#include "core/resources.h"
#include "core/text.h"
#include "engine/builtin_tables.h"

#include <QRegularExpression>

namespace jm {

// Turns our plain-text articles ("## " headings, blank-line paragraphs) into HTML.
static QString articleHtml(const QString &text)
{
    QString html;
    QString para;
    auto flush = [&] {
        if (!para.isEmpty())
            html += QStringLiteral("<p>%1</p>\n").arg(para);
        para.clear();
    };
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1String("# ")) && !line.startsWith(QLatin1String("## "))) {
            flush();
            html += QStringLiteral("<h1>%1</h1>\n").arg(htmlEscape(line.mid(2)));
        } else if (line.startsWith(QLatin1String("## "))) {
            flush();
            html += QStringLiteral("<h2>%1</h2>\n").arg(htmlEscape(line.mid(3)));
        } else if (line.isEmpty()) {
            flush();
        } else {
            if (!para.isEmpty())
                para += QStringLiteral("<br>");
            para += htmlEscape(line);
        }
    }
    flush();
    return html;
}

static ServiceReply articlePage(const QString &title, const QString &resource)
{
    const QString text = readResourceText(resource);
    if (text.isEmpty())
        return ServiceReply::notFound();
    return ServiceReply::html(sitePage(title, articleHtml(text)));
}

// A pool document of the classic run, served as GBK text the way the client reads it.
static ServiceReply poolDocument(const QString &resource)
{
    const QString text = readResourceText(resource);
    if (text.isEmpty())
        return ServiceReply::notFound();
    return ServiceReply::html(text);
}

// The screening pools: the characters of the classic run's pools, one entry each, "男{a/b/…}女{…}".
static ServiceReply screeningPoolDocument()
{
    const QString pools = readResourceText(QStringLiteral(":/service/char_pools.txt"));
    static const QRegularExpression section(QStringLiteral("(男|女)\\{([^}]*)\\}"));
    QString out;
    for (auto it = section.globalMatch(pools); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QStringList entries;
        for (QChar c : m.captured(2))
            if (!c.isSpace())
                entries << QString(c);
        out += m.captured(1) + QLatin1Char('{') + entries.join(QLatin1Char('/')) +
               QStringLiteral("}\r\n");
    }
    if (out.isEmpty())
        return ServiceReply::notFound();
    return ServiceReply::html(out);
}

// The character-to-element table the screening reads, in the section format of the built-in text.
static ServiceReply elementDocument()
{
    const QString body = ReadSection(QStringLiteral("汉字五行属性"));
    if (body.isEmpty())
        return ServiceReply::notFound();
    return ServiceReply::html(QStringLiteral("汉字五行属性_1[") + body +
                              QStringLiteral("]汉字五行属性_2\r\n"));
}

void registerSitePages(ContentService &service)
{
    service.addRoute(QStringLiteral("/Y20120128/name2.htm"),
                     [](const ServiceRequest &) { return screeningPoolDocument(); });
    service.addRoute(QStringLiteral("/vipdata/baobaofile.txt"),
                     [](const ServiceRequest &) { return elementDocument(); });
    service.addRoute(QStringLiteral("/Y20120128/name.htm"), [](const ServiceRequest &) {
        return poolDocument(QStringLiteral(":/service/name_pools.txt"));
    });
    service.addRoute(QStringLiteral("/Y20120128/name3.htm"), [](const ServiceRequest &) {
        return poolDocument(QStringLiteral(":/service/char_pools.txt"));
    });
    service.addRoute(QStringLiteral("/softqq.htm"), [](const ServiceRequest &) {
        return articlePage(QStringLiteral("客服中心"), QStringLiteral(":/service/support.txt"));
    });
    service.addRoute(QStringLiteral("/Y20120128/gzzs/bfqm.htm"), [](const ServiceRequest &) {
        return articlePage(QStringLiteral("按辈份取名的知识"), QStringLiteral(":/service/bfqm.txt"));
    });
}

} // namespace jm
