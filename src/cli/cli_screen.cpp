#include "cli/cli.h"

#include "generate/classic.h"
#include "generators/screening.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

namespace {

QString readDocument(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(path);
        return {};
    }
    return jm::DecodePoolDocument(f.read(4 * 1024 * 1024)); // UTF-8 or GBK
}

int runScreen(jm::cli::Context &ctx)
{
    bool missing = false;
    const QString sex = ctx.takeOption(QStringLiteral("--sex"), QStringLiteral("男"), &missing);
    const QString poolFile = ctx.takeOption(QStringLiteral("--pool"), QString(), &missing);
    const QString tian = ctx.takeOption(QStringLiteral("--tian"), jm::DefaultTianList(), &missing);
    jm::ScreeningLists lists;
    lists.ren = ctx.takeOption(QStringLiteral("--ren"), jm::DefaultGridList(), &missing);
    lists.di = ctx.takeOption(QStringLiteral("--di"), jm::DefaultGridList(), &missing);
    lists.wai = ctx.takeOption(QStringLiteral("--wai"), jm::DefaultGridList(), &missing);
    lists.zong = ctx.takeOption(QStringLiteral("--zong"), jm::DefaultGridList(), &missing);
    lists.sanCai = ctx.takeOption(QStringLiteral("--sancai"), jm::DefaultSanCaiList(), &missing);
    if (missing)
        return ctx.usageError(QStringLiteral("an option is missing its value"));
    Q_UNUSED(tian); // 天格 depends on the surname alone; the list is shown, never tested
    if (sex != QStringLiteral("男") && sex != QStringLiteral("女"))
        return ctx.usageError(QStringLiteral("--sex must be 男 or 女"));
    if (ctx.args.size() != 1)
        return ctx.usageError(QStringLiteral("expected one SURNAME"));
    jm::ScreeningRun run;
    run.surname = ctx.args.at(0).trimmed();
    if (run.surname.isEmpty())
        return ctx.usageError(QStringLiteral("姓式不可为空"));
    if (!jm::IsValidSurname(run.surname))
        return ctx.usageError(QStringLiteral("姓氏须为一到两个汉字：“%1”").arg(run.surname));

    const QString elementDoc = jm::screening::elementDocument();
    if (!elementDoc.contains(QStringLiteral("男")))
        return ctx.failure(jm::kScreeningNetworkFailure);
    run.table = jm::ElementTable(elementDoc);
    QString poolDoc;
    if (poolFile.isEmpty()) {
        poolDoc = jm::screening::poolDocument();
    } else {
        QString error;
        poolDoc = readDocument(poolFile, &error);
        if (!error.isEmpty())
            return ctx.failure(error);
    }
    run.pool = jm::ScreeningPool(poolDoc, sex == QStringLiteral("女") ? 1 : 0);
    if (run.pool.isEmpty())
        return ctx.failure(poolFile.isEmpty() ? jm::kScreeningNetworkFailure
                                              : QStringLiteral("the pool is empty: no %1{…} "
                                                               "section with one character "
                                                               "an entry")
                                                    .arg(sex));

    const QList<QStringList> rows = jm::ScreenNames(run, lists);
    if (ctx.json) {
        QJsonArray out;
        for (const QStringList &r : rows)
            out.append(QJsonObject{{QStringLiteral("number"), r.value(0).toInt()},
                                   {QStringLiteral("name"), r.value(1)},
                                   {QStringLiteral("elements"), r.value(2)},
                                   {QStringLiteral("tian"), r.value(3).toInt()},
                                   {QStringLiteral("ren"), r.value(4).toInt()},
                                   {QStringLiteral("di"), r.value(5).toInt()},
                                   {QStringLiteral("wai"), r.value(6).toInt()},
                                   {QStringLiteral("zong"), r.value(7).toInt()},
                                   {QStringLiteral("sanCai"), r.value(8)}});
        ctx.printJson(
            QJsonObject{{QStringLiteral("pairs"), qint64(run.pool.size()) * run.pool.size()},
                        {QStringLiteral("names"), out}});
    } else {
        for (const QStringList &r : rows)
            ctx.out(r.join(QLatin1Char('\t')));
    }
    return 0;
}

} // namespace

JM_CLI_COMMAND(
    "screen", "two-character given names whose grids and three talents pass the lists",
    "usage: jiaming-cli screen SURNAME [--sex 男|女] [--pool FILE] [--tian LIST]\n"
    "                          [--ren LIST] [--di LIST] [--wai LIST] [--zong LIST]\n"
    "                          [--sancai LIST] [--json]\n"
    "Tries every pair of characters of the pool (the site's screening pool, or the\n"
    "document FILE written as 男{a/b/…}女{…}) and lists the names whose 人格, 地格,\n"
    "外格 and 总格 are in their lists and whose three talents are in the 三才 list,\n"
    "in the order found. LIST is comma-separated, as in the window; the defaults are\n"
    "the window's (the numbers graded 大吉, 吉 or 半吉 and the triples graded 吉 or 平).\n"
    "天格 depends on the surname alone and is never tested. Each line holds 编号, 名字,\n"
    "五行, 天格, 人格, 地格, 外格, 总格 and 三才, separated by tabs.\n",
    runScreen);
