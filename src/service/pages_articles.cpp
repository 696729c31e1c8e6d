// The parenting reader's articles: one page per article below its category's folder
// (/Y20120128/page4/a1_3.htm), with links to the neighbours in its category.
#include "service/articles.h"
#include "service/pages.h"

#include "core/text.h"

#include <QSet>

namespace jm {

namespace {

QString folderPath(const QString &folder)
{
    return QStringLiteral("/Y20120128/") + folder + QLatin1Char('/');
}

QString link(const ArticleCategory &c, int index, const QString &label)
{
    const ArticleEntry &a = c.articles[index];
    return QStringLiteral("<a href=\"%1%2\">%3%4</a>").arg(folderPath(c.folder), a.file, label, htmlEscape(a.title));
}

ServiceReply articlePage(const ArticleCategory &c, int index)
{
    const ArticleEntry &a = c.articles[index];
    QString body = QStringLiteral("<p class=\"muted\">%1 · 第 %2 篇，共 %3 篇</p><h1>%4</h1>")
                       .arg(htmlEscape(c.name)).arg(index + 1).arg(c.articles.size()).arg(htmlEscape(a.title));
    for (const QString &p : a.paragraphs)
        body += QStringLiteral("<p>%1</p>").arg(htmlEscape(p));
    body += QStringLiteral("<p class=\"muted\">%1</p>").arg(htmlEscape(ArticleDoctorLine()));
    QStringList around;
    if (index > 0)
        around << link(c, index - 1, QStringLiteral("上一篇："));
    if (index + 1 < c.articles.size())
        around << link(c, index + 1, QStringLiteral("下一篇："));
    if (!around.isEmpty())
        body += QStringLiteral("<p class=\"muted\">%1</p>").arg(around.join(QStringLiteral("<br>")));
    return ServiceReply::html(sitePage(a.title, body));
}

ServiceReply folderPage(const QString &folder, const ServiceRequest &req)
{
    const QString leaf = req.path.mid(folderPath(folder).size());
    const QList<ArticleCategory> &all = ArticleCategories();
    for (const ArticleCategory &c : all) {
        if (c.folder != folder)
            continue;
        for (int i = 0; i < c.articles.size(); ++i) {
            if (c.articles[i].file == leaf)
                return articlePage(c, i);
        }
    }
    return ServiceReply::notFound();
}

} // namespace

void registerArticlePages(ContentService &service)
{
    QSet<QString> folders;
    for (const ArticleCategory &c : ArticleCategories()) {
        if (folders.contains(c.folder))
            continue;
        folders.insert(c.folder);
        const QString folder = c.folder;
        service.addRoute(folderPath(folder),
                         [folder](const ServiceRequest &req) { return folderPage(folder, req); }, true);
    }
}

} // namespace jm
