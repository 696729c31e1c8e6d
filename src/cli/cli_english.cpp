#include "cli/cli.h"

#include "core/gbk.h"
#include "fortune/english_names.h"
#include "fortune/http_client.h"
#include "service/service_bases.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

using jm::cli::Context;

// "3-10" → {3, 10}; false unless 3 <= low <= high <= 20.
bool parseLength(const QString &text, int *low, int *high)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2})-(\\d{1,2})$"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return false;
    *low = m.captured(1).toInt();
    *high = m.captured(2).toInt();
    return *low >= jm::kEnglishNameMinLength && *low <= *high &&
           *high <= jm::kEnglishNameMaxLength;
}

int runEnglish(Context &ctx)
{
    bool missing = false;
    const QString sexText = ctx.takeOption(QStringLiteral("--sex"), QString(), &missing);
    const QString lengthText = ctx.takeOption(QStringLiteral("--length"), QStringLiteral("3-10"),
                                              &missing);
    if (missing)
        return ctx.usageError(QStringLiteral("--sex and --length need a value"));
    jm::EnglishNameSex sex = jm::EnglishNameSex::Boy;
    if (!jm::EnglishNameSexFromCaption(sexText, &sex))
        return ctx.usageError(QStringLiteral("--sex must be 男性化, 女性化 or 中性化"));
    int low = 0, high = 0;
    if (!parseLength(lengthText, &low, &high))
        return ctx.usageError(QStringLiteral("--length must be LOW-HIGH with 3 <= LOW <= HIGH <= 20"));
    if (ctx.args.size() > 1)
        return ctx.usageError(QStringLiteral("expected one GIVEN name"));
    QString given = ctx.args.value(0);
    given.remove(QLatin1Char(' '));
    if (given.isEmpty())
        return ctx.failure(QString::fromUtf16(jm::kEnglishNameEmptyGiven));

    const QString base = jm::DataServiceBase();
    const QByteArray reply =
        base.isEmpty() ? QByteArray()
                       : jm::HttpGet(base + jm::EnglishNameQueryPath(jm::EnglishNameKeysFor(given), sex));
    if (reply.isEmpty())
        return ctx.failure(QString::fromUtf16(jm::kEnglishNameUnreachable));
    const QList<jm::EnglishNameRow> rows =
        jm::ParseEnglishNameReply(jm::fromGbk(reply), low, high);
    if (ctx.json) {
        QJsonArray list;
        for (const jm::EnglishNameRow &r : rows)
            list.append(QJsonObject{{QStringLiteral("name"), r.name},
                                    {QStringLiteral("reading"), r.reading},
                                    {QStringLiteral("extra"), r.extra.trimmed()}});
        ctx.printJson(list);
        return 0;
    }
    for (const jm::EnglishNameRow &r : rows)
        ctx.out(r.name + QLatin1Char('\t') + r.reading + QLatin1Char('\t') + r.extra.trimmed());
    return 0;
}

} // namespace

JM_CLI_COMMAND("english", "English names whose sound suits a Chinese given name",
               "english GIVEN --sex 男性化|女性化|中性化 [--length 3-10]", runEnglish);
