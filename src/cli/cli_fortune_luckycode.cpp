// `fortune luckycode M D`, `--sign 处女座`, `--zodiac 鼠`: the text of the site's lucky-code pages.
#include "cli/fortune_kinds.h"
#include "cli/local_service.h"

#include "core/gbk.h"
#include "core/text.h"
#include "fortune/folk_forecast.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>

namespace {

using jm::cli::Context;

// The lines a reader sees on a page of the site: headings and paragraphs of its main block.
QStringList pageLines(const QString &html)
{
    QString main = jm::TextAfter(html, QStringLiteral("<div class=\"main\">"));
    for (const char *end : {"</h1>", "</p>", "<br>"})
        main.replace(QLatin1String(end), QStringLiteral("\n"));
    main = jm::StripTags(main);
    main.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&#39;"), QStringLiteral("'"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    QStringList lines;
    for (const QString &line : main.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines;
}

int runLuckyCode(Context &ctx)
{
    bool missing = false;
    const QString sign = ctx.takeOption(QStringLiteral("--sign"), QString(), &missing);
    const QString zodiac = ctx.takeOption(QStringLiteral("--zodiac"), QString(), &missing);
    if (missing)
        return ctx.usageError(QStringLiteral("--sign and --zodiac need a value"));
    QString path;
    if (!sign.isEmpty() && zodiac.isEmpty() && ctx.args.isEmpty()) {
        path = jm::starSignCodePath(sign);
    } else if (!zodiac.isEmpty() && sign.isEmpty() && ctx.args.isEmpty()) {
        path = jm::zodiacCodePath(zodiac);
    } else if (sign.isEmpty() && zodiac.isEmpty() && ctx.args.size() == 2) {
        path = jm::birthdayCodePath(ctx.args[0], ctx.args[1]);
    } else {
        return ctx.usageError(
            QStringLiteral("usage: fortune luckycode M D | --sign 处女座 | --zodiac 鼠"));
    }
    const QByteArray target =
        QUrl(path).toEncoded(QUrl::FullyEncoded); // UTF-8 percent-encoding, as a browser sends it
    const jm::ServiceReply reply = jm::cli::askContentService("GET", target);
    const QStringList lines = pageLines(jm::fromGbk(reply.body));
    // No page for the day or sign asked: the input is at fault, as with every fortune kind.
    if (reply.status == 404)
        return ctx.usageError(lines.size() > 1 ? lines[1] : QStringLiteral("no such page: ") + path);
    if (reply.status != 200)
        return ctx.failure(lines.size() > 1 ? lines[1] : QStringLiteral("no such page: ") + path);
    if (ctx.json) {
        ctx.printJson(QJsonObject{{QStringLiteral("page"), path},
                                  {QStringLiteral("title"), lines.value(0)},
                                  {QStringLiteral("lines"), QJsonArray::fromStringList(lines.mid(1))}});
    } else {
        for (const QString &line : lines)
            ctx.out(line);
    }
    return 0;
}

} // namespace

JM_FORTUNE_KIND("luckycode", "fortune luckycode M D | --sign 处女座 | --zodiac 鼠", runLuckyCode);
