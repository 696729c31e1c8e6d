#include "service/pages.h"

#include "core/gbk.h"
#include "core/resources.h"
#include "core/text.h"

#include <QRegularExpression>

namespace jm {

namespace {

struct EnglishName {
    QString name;  // as written, "Emma"
    QString lower; // "emma"
    QString leaning;
    int rank = 0;
    int decade = 0;
    QString reading;
    QString origin;
    QString basis; // "通行", or the table the reading was spelt by ("西班牙语译音表")
};

// The built-in list (data/service/english_names.txt), in the order of popularity.
const QList<EnglishName> &englishNames()
{
    static const QList<EnglishName> names = [] {
        QList<EnglishName> out;
        const QString text = readResourceText(QStringLiteral(":/service/english_names.txt"));
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList f = line.split(QLatin1Char('|'));
            if (f.size() != 8 || f[0].isEmpty() || f[5].isEmpty())
                continue;
            out.append({f[0], f[0].toLower(), f[1], f[3].toInt(), f[4].toInt(), f[5], f[6], f[7]});
        }
        return out;
    }();
    return names;
}

constexpr int kMaxRows = 200;

// A query key: empty, or one to three small letters ("a", "ch", "sch").
bool isKey(const QString &key)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-z]{0,3}$"));
    return pattern.match(key).hasMatch();
}

ServiceReply textReply(const QString &text)
{
    ServiceReply r;
    r.contentType = "text/plain; charset=gb2312";
    r.body = toGbk(text);
    return r;
}

QString helpPage()
{
    QString title;
    const QString body =
        tutorialHtml(readResourceText(QStringLiteral(":/service/english_help.txt")), &title);
    return sitePage(title, body);
}

} // namespace

QString EnglishNameSearchReply(const QString &key1, const QString &key2, const QString &leaning,
                               int maxRows)
{
    QString reply;
    int count = 0;
    for (const EnglishName &n : englishNames()) {
        if (n.leaning != leaning)
            continue;
        const bool any = key1.isEmpty() && key2.isEmpty();
        if (!any && !(!key1.isEmpty() && n.lower.startsWith(key1)) &&
            !(!key2.isEmpty() && n.lower.startsWith(key2)))
            continue;
        // name/reading/leaning/origin/famous bearer/extra information; a reading that is no
        // customary form says which table spelt it.
        QString extra = QStringLiteral("人气排名第%1位，流行于%2年代").arg(n.rank).arg(n.decade);
        if (n.basis != QStringLiteral("通行"))
            extra += QStringLiteral("；中文读音按%1拼写").arg(n.basis);
        reply += n.name + QLatin1Char('/') + n.reading + QLatin1Char('/') + n.leaning +
                 QLatin1Char('/') + n.origin + QLatin1Char('/') + QLatin1Char('/') + extra +
                 QStringLiteral("\r\n");
        if (++count >= maxRows)
            break;
    }
    return reply;
}

void registerEnglishNamePages(ContentService &service)
{
    // Names starting with key1 or key2 (both empty: all names) of one leaning, most given first.
    service.addRoute(QStringLiteral("/ename/search123.asp"), [](const ServiceRequest &request) {
        const QString key1 = request.value(QStringLiteral("key1")).trimmed().toLower();
        const QString key2 = request.value(QStringLiteral("key2")).trimmed().toLower();
        const QString xb = request.value(QStringLiteral("xb")).trimmed();
        if (!isKey(key1) || !isKey(key2))
            return ServiceReply::badRequest(
                QStringLiteral("查询的首字母有误：key1 和 key2 只能是一到三个英文字母 a—z。"));
        QString leaning;
        if (xb == QStringLiteral("男"))
            leaning = QStringLiteral("男性化");
        else if (xb == QStringLiteral("女"))
            leaning = QStringLiteral("女性化");
        else if (xb == QStringLiteral("中性"))
            leaning = QStringLiteral("中性化");
        else
            return ServiceReply::badRequest(QStringLiteral("性别倾向 xb 只能是“男”“女”或“中性”。"));
        return textReply(EnglishNameSearchReply(key1, key2, leaning, kMaxRows));
    });
    // The help page the English-name window opens with.
    service.addRoute(QStringLiteral("/how2get3.htm"),
                     [](const ServiceRequest &) { return ServiceReply::html(helpPage()); });
}

} // namespace jm
