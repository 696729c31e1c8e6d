#include "cli/cli.h"

#include "service/articles.h"

#include <QJsonArray>
#include <QJsonObject>

// A number counted from 0 and below limit, or -1.
static int indexArgument(const QString &text, qsizetype limit)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value >= 0 && value < limit ? value : -1;
}

static int runArticle(jm::cli::Context &ctx)
{
    const QList<jm::ArticleCategory> &all = jm::ArticleCategories();
    if (ctx.args.isEmpty() || ctx.args.size() > 2)
        return ctx.usageError(QStringLiteral("give a category (0-%1) and, for one article, its index").arg(all.size() - 1));
    const int category = indexArgument(ctx.args[0], all.size());
    if (category < 0)
        return ctx.usageError(QStringLiteral("no category \"%1\": the categories are 0-%2").arg(ctx.args[0]).arg(all.size() - 1));
    const jm::ArticleCategory &c = all[category];

    if (ctx.args.size() == 1) {
        if (ctx.json) {
            QJsonArray titles;
            for (const jm::ArticleEntry &a : c.articles)
                titles.append(a.title);
            ctx.printJson(QJsonObject{{QStringLiteral("category"), c.name}, {QStringLiteral("titles"), titles}});
        } else {
            for (const jm::ArticleEntry &a : c.articles)
                ctx.out(a.title);
        }
        return 0;
    }
    const int index = indexArgument(ctx.args[1], c.articles.size());
    if (index < 0 && c.articles.isEmpty())
        return ctx.failure(QStringLiteral("%1 has no articles").arg(c.name));
    if (index < 0)
        return ctx.failure(QStringLiteral("%1 has %2 articles (0-%3); there is no article \"%4\"")
                               .arg(c.name).arg(c.articles.size()).arg(c.articles.size() - 1).arg(ctx.args[1]));
    const jm::ArticleEntry &a = c.articles[index];
    if (ctx.json) {
        ctx.printJson(QJsonObject{{QStringLiteral("category"), c.name},
                                  {QStringLiteral("title"), a.title},
                                  {QStringLiteral("paragraphs"), QJsonArray::fromStringList(a.paragraphs)},
                                  {QStringLiteral("note"), jm::ArticleDoctorLine()}});
    } else {
        ctx.out(a.title);
        for (const QString &p : a.paragraphs)
            ctx.out(QString()), ctx.out(p);
        ctx.out(QString());
        ctx.out(jm::ArticleDoctorLine());
    }
    return 0;
}

JM_CLI_COMMAND("article", "the parenting reader's articles: a category's titles, or one article",
               "article CATEGORY [INDEX] [--json]   (CATEGORY 0-14 and INDEX count from 0)", runArticle);
