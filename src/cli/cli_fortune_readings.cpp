// `fortune analysis|boneweight|mobile|boygirl`: the readings of pages 评, 称, 机 and 生, asked of
// the content service in this process and cut as the pages cut them.
#include "cli/fortune_kinds.h"

#include "core/gbk.h"
#include "core/text.h"
#include "fortune/online_readings.h"
#include "service/fortune_pages.h"

#include <QDate>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>

using jm::cli::Context;

namespace {

// The service's reply to a form post, as bytes; empty when the request could not be formed.
QByteArray post(const QString &target, const QString &body, const QDate &today = {})
{
    jm::ContentService service;
    jm::registerAnalysisPages(service, [today] { return today.isValid() ? today : QDate::currentDate(); });
    jm::registerReadingPages(service);
    const auto parsed = jm::ContentService::parse("POST", target.toUtf8(),
                                                  "application/x-www-form-urlencoded", jm::toGbk(body));
    if (const auto *reply = std::get_if<jm::ServiceReply>(&parsed))
        return reply->body;
    return service.dispatch(std::get<jm::ServiceRequest>(parsed)).body;
}

bool isSmallNumber(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{1,4}$"));
    return digits.match(text).hasMatch();
}

int runAnalysis(Context &ctx)
{
    bool missing = false;
    const QString sex = ctx.takeOption(QStringLiteral("--sex"), QStringLiteral("男"), &missing);
    const QString birth = ctx.takeOption(QStringLiteral("--birth"), QString(), &missing);
    const QString todayText = ctx.takeOption(QStringLiteral("--today"), QString(), &missing);
    if (missing || ctx.args.size() != 3)
        return ctx.usageError(QStringLiteral("expected CAPTION SURNAME GIVEN --sex 男|女 --birth Y-M-D [--today Y-M-D]"));
    const jm::AnalysisService *service = jm::findAnalysisService(ctx.args.at(0));
    if (!service) {
        QStringList captions;
        for (const jm::AnalysisService &s : jm::analysisServices())
            captions << s.caption;
        return ctx.usageError(QStringLiteral("unknown analysis \"%1\"; one of: %2")
                                  .arg(ctx.args.at(0), captions.join(QStringLiteral(", "))));
    }
    const QStringList ymd = birth.split(QLatin1Char('-'));
    if (ymd.size() != 3 || !isSmallNumber(ymd[0]) || !isSmallNumber(ymd[1]) || !isSmallNumber(ymd[2]))
        return ctx.usageError(QStringLiteral("--birth wants Y-M-D, e.g. 2008-9-10"));
    if (const QString problem = jm::analysisInputProblem(ctx.args.at(1), ctx.args.at(2), sex, ymd[0],
                                                         ymd[1], ymd[2]);
        !problem.isEmpty())
        return ctx.usageError(problem);
    QDate today;
    if (!todayText.isEmpty()) {
        today = QDate::fromString(todayText, QStringLiteral("yyyy-M-d"));
        if (!today.isValid())
            return ctx.usageError(QStringLiteral("--today wants a real date Y-M-D"));
    }
    const QString body = jm::analysisBody(ctx.args.at(1), ctx.args.at(2), sex, ymd[0], ymd[1], ymd[2]);
    const QString reply = jm::Utf8ToGbk(post(service->path, body, today));
    if (reply.isEmpty())
        return ctx.failure(QStringLiteral("the service gave no reply"));
    const QString html = jm::analysisResultHtml(*service, reply);
    const QString text = jm::resultPageText(html);
    if (ctx.json) {
        ctx.printJson(QJsonObject{{"caption", service->caption},
                                  {"scrape", service->scrapeA ? "A" : "B"},
                                  {"reply", reply},
                                  {"html", html},
                                  {"text", text}});
        return 0;
    }
    ctx.out(text);
    return 0;
}

int runBoneWeight(Context &ctx)
{
    if (ctx.args.size() != 4)
        return ctx.usageError(QStringLiteral("expected YEAR MONTH DAY HOUR (Gregorian, hour 0-23)"));
    for (const QString &a : ctx.args) {
        if (!isSmallNumber(a))
            return ctx.usageError(QStringLiteral("\"%1\" is not a number").arg(a));
    }
    const QString problem = jm::weighBones(ctx.args[0].toInt(), ctx.args[1].toInt(),
                                           ctx.args[2].toInt(), ctx.args[3].toInt())
                                .error;
    if (!problem.isEmpty())
        return ctx.usageError(problem);
    const QString reply = jm::fromGbk(post(QStringLiteral("/sm/sm.asp?sm=4"),
                                           jm::boneWeightBody(ctx.args[0], ctx.args[1], ctx.args[2], ctx.args[3])));
    const QString text = jm::boneWeightText(reply);
    if (ctx.json) {
        const jm::BoneWeight w = jm::weighBones(ctx.args[0].toInt(), ctx.args[1].toInt(),
                                                ctx.args[2].toInt(), ctx.args[3].toInt());
        ctx.printJson(QJsonObject{{"ok", w.ok},
                                  {"lunar", w.lunarText},
                                  {"qian", QJsonObject{{"year", w.yearQian},
                                                       {"month", w.monthQian},
                                                       {"day", w.dayQian},
                                                       {"hour", w.hourQian},
                                                       {"total", w.total}}},
                                  {"reply", reply},
                                  {"text", text}});
        return 0;
    }
    ctx.write(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    return 0;
}

int runMobile(Context &ctx)
{
    if (ctx.args.size() != 1)
        return ctx.usageError(QStringLiteral("expected NUMBER"));
    const QString number = ctx.args.at(0).trimmed();
    if (const QString problem = jm::mobileNumberProblem(number); !problem.isEmpty())
        return ctx.usageError(problem);
    const QString reply = jm::Utf8ToGbk(post(QStringLiteral("/ShouJiJiXiong.html"), jm::mobileBody(number)));
    const QString text = jm::mobileText(reply);
    if (ctx.json) {
        ctx.printJson(QJsonObject{{"caption", jm::mobileCaption(number)}, {"reply", reply}, {"text", text}});
        return 0;
    }
    ctx.out(jm::mobileCaption(number));
    ctx.out(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    return 0;
}

int runBoyGirl(Context &ctx)
{
    bool missing = false;
    const QString mother = ctx.takeOption(QStringLiteral("--mother"), QStringLiteral("王芳"), &missing);
    if (missing || ctx.args.size() != 2 || !isSmallNumber(ctx.args[0]) || !isSmallNumber(ctx.args[1]))
        return ctx.usageError(QStringLiteral("expected AGE LUNAR-MONTH (numbers) [--mother NAME]"));
    if (const QString problem = jm::boyGirlProblem(ctx.args[0].toInt(), ctx.args[1].toInt());
        !problem.isEmpty())
        return ctx.usageError(problem);
    const QString surname = mother.left(1), given = mother.mid(1);
    const QString reply = jm::fromGbk(post(QStringLiteral("/yuce/snsn.asp"),
                                           jm::boyGirlBody(surname, given, ctx.args[0], ctx.args[1])));
    const QString text = jm::boyGirlText(reply);
    const QString page = jm::resultPageText(reply);
    if (ctx.json) {
        ctx.printJson(QJsonObject{{"girl", jm::boyGirlSaysGirl(reply)},
                                  {"inChart", jm::boyGirlChartSaysGirl(ctx.args[0].toInt(), ctx.args[1].toInt()).has_value()},
                                  {"reply", reply},
                                  {"page", page},
                                  {"text", text}});
        return 0;
    }
    ctx.out(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    return 0;
}

// With --batch, one reading per line of standard input (its words separated by tabs), each
// printed as it would be alone: a tool can ask for hundreds without starting hundreds of processes.
template <int (*Run)(Context &)> int batched(Context &ctx)
{
    if (!ctx.takeFlag(QStringLiteral("--batch")))
        return Run(ctx);
    QTextStream in(stdin);
    int worst = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.trimmed().isEmpty())
            continue;
        Context one = ctx;
        one.args = ctx.args + line.split(QLatin1Char('\t'));
        worst = std::max(worst, Run(one));
    }
    return worst;
}

} // namespace

JM_FORTUNE_KIND("analysis", "fortune analysis CAPTION SURNAME GIVEN --sex 男|女 --birth Y-M-D [--today Y-M-D]",
                batched<runAnalysis>);
JM_FORTUNE_KIND("boneweight", "fortune boneweight YEAR MONTH DAY HOUR", batched<runBoneWeight>);
JM_FORTUNE_KIND("mobile", "fortune mobile NUMBER", batched<runMobile>);
JM_FORTUNE_KIND("boygirl", "fortune boygirl AGE LUNAR-MONTH [--mother NAME]", batched<runBoyGirl>);
// Each kind also takes --batch: the words of one reading per line of standard input, tab-separated.
