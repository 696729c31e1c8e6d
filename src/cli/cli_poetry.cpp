#include "cli/cli.h"

#include "core/paths.h"
#include "core/text_encoding.h"
#include "generate/classic.h"
#include "generate/result_list.h"
#include "poetry/corpus.h"
#include "poetry/favourites.h"
#include "poetry/poetry_names.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cstdio>

namespace {

using jm::cli::Context;

QJsonObject poemJson(const jm::Poem &p)
{
    QJsonArray others;
    for (const QStringList &o : p.others)
        others.append(QJsonArray::fromStringList(o));
    return {{QStringLiteral("id"), p.id},
            {QStringLiteral("poet"), p.poet},
            {QStringLiteral("title"), p.title},
            {QStringLiteral("verses"), QJsonArray::fromStringList(p.verses)},
            {QStringLiteral("others"), others}};
}

std::optional<jm::Poem> findPoem(Context &ctx, const QString &idText, int *code)
{
    bool ok = false;
    const int id = idText.toInt(&ok);
    if (!ok || id <= 0) {
        *code = ctx.usageError(QStringLiteral("ID must be a poem number (see poetry poems POET)"));
        return std::nullopt;
    }
    std::optional<jm::Poem> p = jm::PoemCorpus::instance().poem(id);
    if (!p)
        *code = ctx.failure(QStringLiteral("没有编号为 %1 的诗词").arg(id));
    return p;
}

// The cleaned text of a poem as the window builds it from the poem's page.
QString poemText(const jm::Poem &p)
{
    return jm::CleanPoemText(jm::PoemPageBody(*jm::PoemPageHtml(jm::PoemCorpus::instance(), p.id)));
}

int runPoetry(Context &ctx)
{
    const QString chars = ctx.takeOption(QStringLiteral("--chars"), QString());
    const QString sub = ctx.args.value(0);
    const QStringList rest = ctx.args.mid(1);
    if (sub == QLatin1String("poets")) {
        if (rest.size() > 1)
            return ctx.usageError(QStringLiteral("expected at most one FILTER"));
        const QStringList poets = jm::FilterPoets(jm::PoetList(), rest.value(0).trimmed());
        if (ctx.json) {
            ctx.printJson(QJsonArray::fromStringList(poets));
        } else {
            for (int i = 0; i < poets.size(); ++i)
                ctx.out(QStringLiteral("%1\t%2").arg(i + 1).arg(poets[i]));
        }
        return 0;
    }
    if (sub == QLatin1String("poems")) {
        if (rest.size() != 1)
            return ctx.usageError(QStringLiteral("expected one POET"));
        const jm::PoemCorpus &corpus = jm::PoemCorpus::instance();
        const QList<int> ids = corpus.poemsOf(rest[0].trimmed());
        if (ids.isEmpty())
            return ctx.failure(QStringLiteral("诗库中没有诗人「%1」的作品").arg(rest[0].trimmed()));
        QJsonArray list;
        for (int id : ids) {
            const jm::Poem p = *corpus.poem(id);
            if (ctx.json)
                list.append(
                    QJsonObject{{QStringLiteral("id"), p.id}, {QStringLiteral("title"), p.title}});
            else
                ctx.out(QStringLiteral("%1\t%2").arg(p.id).arg(p.title));
        }
        if (ctx.json)
            ctx.printJson(list);
        return 0;
    }
    if (sub == QLatin1String("show")) {
        if (rest.size() != 1)
            return ctx.usageError(QStringLiteral("expected one ID"));
        int code = 0;
        const std::optional<jm::Poem> p = findPoem(ctx, rest[0], &code);
        if (!p)
            return code;
        if (ctx.json) {
            ctx.printJson(poemJson(*p));
        } else {
            ctx.out(p->poet + QStringLiteral("《") + p->title + QStringLiteral("》"));
            for (const QString &v : p->verses)
                ctx.out(v);
            for (const QString &line : jm::PoemOtherLines(*p))
                ctx.out(line);
        }
        return 0;
    }
    if (sub == QLatin1String("names")) {
        if (rest.size() != 2)
            return ctx.usageError(QStringLiteral("expected SURNAME and ID"));
        const QString surname = jm::CleanSurname(rest[0]);
        if (!jm::IsValidSurname(surname))
            return ctx.usageError(
                QStringLiteral("the surname must be one or two Chinese characters"));
        int code = 0;
        const std::optional<jm::Poem> p = findPoem(ctx, rest[1], &code);
        if (!p)
            return code;
        QStringList grid;
        for (const QStringList &row : jm::CharGridRows(poemText(*p)))
            grid << row;
        QStringList ticked;
        if (chars.isEmpty()) {
            // The characters the window ticks in advance.
            for (const QString &c : grid)
                if (jm::IsNameChar(c))
                    ticked << c;
        } else {
            for (QChar c : chars) {
                if (!grid.contains(QString(c)))
                    return ctx.failure(QStringLiteral("「%1」不在这首诗的可选文字中").arg(c));
                ticked << QString(c);
            }
        }
        const QStringList collected = jm::CollectCharacters(ticked);
        if (collected.isEmpty())
            return ctx.failure(QStringLiteral("请在左边诗词中勾选允许用于取名的字"));
        jm::ResultListModel model(jm::PoetryResultColumns());
        model.appendRows(jm::GeneratePoetryNames(surname, collected));
        jm::SortPoetryResults(&model);
        if (ctx.json) {
            QJsonArray rows;
            for (const QStringList &r : model.rows())
                rows.append(QJsonObject{{QStringLiteral("number"), r[0].toInt()},
                                        {QStringLiteral("name"), r[1]},
                                        {QStringLiteral("elements"), r[2]},
                                        {QStringLiteral("grids"), r[3]},
                                        {QStringLiteral("sancai"), r[4]},
                                        {QStringLiteral("score"), r[5].toInt()}});
            ctx.printJson(
                QJsonObject{{QStringLiteral("poem"),
                             jm::PoemTitleText(p->poet + QStringLiteral(": ") + p->title)},
                            {QStringLiteral("chars"), collected.join(QString())},
                            {QStringLiteral("names"), rows}});
        } else {
            for (const QStringList &r : model.rows())
                ctx.out(r.join(QLatin1Char('\t')));
        }
        return 0;
    }
    return ctx.usageError(QStringLiteral("expected poets, poems, show or names"));
}

QJsonObject favouriteJson(const jm::FavouriteRecord &r)
{
    return {{QStringLiteral("id"), r.id},          {QStringLiteral("surname"), r.surname},
            {QStringLiteral("name"), r.name},      {QStringLiteral("score"), r.score},
            {QStringLiteral("source"), r.source},  {QStringLiteral("excerpt"), r.excerpt},
            {QStringLiteral("example"), r.example}};
}

int runFavourites(Context &ctx)
{
    bool missing = false;
    const QString poemId = ctx.takeOption(QStringLiteral("--poem"), QString(), &missing);
    if (missing)
        return ctx.usageError(QStringLiteral("--poem needs an ID"));
    const bool details = ctx.takeFlag(QStringLiteral("--details"));
    const bool gbk = ctx.takeFlag(QStringLiteral("--gbk"));
    const QString sub = ctx.args.value(0);
    const QStringList rest = ctx.args.mid(1);
    if (sub != QLatin1String("list") && sub != QLatin1String("add") &&
        sub != QLatin1String("remove") && sub != QLatin1String("export"))
        return ctx.usageError(QStringLiteral("expected list, add, remove or export"));
    if ((details || gbk) && sub != QLatin1String("export"))
        return ctx.usageError(QStringLiteral("--details and --gbk belong to export"));

    jm::FavouritesStore store;
    const jm::FavouritesStore::OpenResult opened = store.open(jm::FavouritesFilePath());
    const QString message = jm::FavouritesStoreMessage(opened, store.keptAside());
    if (opened == jm::FavouritesStore::OpenResult::Busy ||
        opened == jm::FavouritesStore::OpenResult::Failed ||
        opened == jm::FavouritesStore::OpenResult::NotAFile)
        return ctx.failure(message);
    if (!message.isEmpty())
        fprintf(stderr, "%s\n", message.toUtf8().constData());

    if (sub == QLatin1String("list")) {
        if (!rest.isEmpty())
            return ctx.usageError(QStringLiteral("list takes no arguments"));
        const QList<jm::FavouriteRecord> all = store.all();
        if (ctx.json) {
            QJsonArray list;
            for (const jm::FavouriteRecord &r : all)
                list.append(favouriteJson(r));
            ctx.printJson(list);
        } else {
            for (const jm::FavouriteRecord &r : all)
                ctx.out(
                    QStringList{QString::number(r.id), r.name, r.score, r.source, r.excerpt}.join(
                        QLatin1Char('\t')));
        }
        return 0;
    }

    if (sub == QLatin1String("export")) {
        if (rest.size() != 1 || !jm::IsValidSurname(rest[0].trimmed()))
            return ctx.usageError(QStringLiteral("expected one SURNAME"));
        if (!poemId.isEmpty())
            return ctx.usageError(QStringLiteral("--poem belongs to add"));
        // The list as the poetry window shows it for that surname, written where it writes it.
        const QList<QStringList> rows =
            jm::FavouriteListRows(store.examples(), store.ofSurname(rest[0].trimmed()));
        const QString path = jm::DataDir() + QStringLiteral("temp.txt");
        const jm::TextEncoding encoding = gbk ? jm::TextEncoding::Gbk : jm::ExportEncoding();
        if (!jm::writeTextFile(path, jm::FavouritesExportText(rows, details), encoding))
            return ctx.failure(QStringLiteral("无法写入导出文件 %1").arg(path));
        if (ctx.json)
            ctx.printJson(QJsonObject{{QStringLiteral("file"), path},
                                      {QStringLiteral("encoding"), jm::encodingName(encoding)},
                                      {QStringLiteral("rows"), int(rows.size())}});
        else
            ctx.out(path);
        return 0;
    }

    if (rest.size() != 1)
        return ctx.usageError(QStringLiteral("expected one NAME"));
    const QString name = rest[0].trimmed();
    if (name.size() < 3 || name.size() > 4 || !jm::IsNameText(name))
        return ctx.usageError(QStringLiteral("NAME must be a surname and two given characters"));

    if (sub == QLatin1String("remove")) {
        if (!poemId.isEmpty())
            return ctx.usageError(QStringLiteral("--poem belongs to add"));
        const std::optional<jm::FavouriteRecord> r = store.byName(name);
        if (!r)
            return ctx.failure(QStringLiteral("收藏列表中没有 [%1]").arg(name));
        if (!store.remove(r->id))
            return ctx.failure(QStringLiteral("收藏列表文件无法写入: %1").arg(store.lastError()));
        if (ctx.json)
            ctx.printJson(favouriteJson(*r));
        else
            ctx.out(QStringLiteral("已删除 [%1]").arg(name));
        return 0;
    }

    jm::FavouriteRecord r;
    r.name = name;
    r.surname = name.left(name.size() - 2);
    const auto [c1, c2] = jm::GivenCharacters(name);
    r.score = jm::PoetryScoreText(jm::MakeNameCandidate(r.surname, c1 + c2).score);
    if (!poemId.isEmpty()) {
        int code = 0;
        const std::optional<jm::Poem> p = findPoem(ctx, poemId, &code);
        if (!p)
            return code;
        r.source = jm::PoemTitleText(p->poet + QStringLiteral(": ") + p->title);
        r.fullText = poemText(*p);
        r.excerpt = jm::FavouriteExcerpt(r.fullText, c1, c2);
    }
    switch (store.add(r)) {
    case jm::FavouritesStore::AddResult::Added:
        if (ctx.json)
            ctx.printJson(favouriteJson(*store.byName(name)));
        else if (const QString note = jm::FallbackSaveNote(); !note.isEmpty())
            ctx.out(QStringLiteral("已加入自选列表 [%1]，但%2。").arg(name, note));
        else
            ctx.out(QStringLiteral("成功加入自选列表 [%1]").arg(name));
        return 0;
    case jm::FavouritesStore::AddResult::Exists:
        return ctx.failure(QStringLiteral("自选列表中已经存在此名 [%1]").arg(name));
    case jm::FavouritesStore::AddResult::Failed:
        break;
    }
    return ctx.failure(QStringLiteral("收藏列表文件无法写入: %1").arg(store.lastError()));
}

} // namespace

JM_CLI_COMMAND(
    "poetry", "poets, poems and names from a poem's characters",
    "usage: jiaming-cli poetry poets [FILTER] [--json]\n"
    "       jiaming-cli poetry poems POET [--json]\n"
    "       jiaming-cli poetry show ID [--json]\n"
    "       jiaming-cli poetry names SURNAME ID [--chars 星语云] [--json]\n"
    "poets lists the poets whose name contains FILTER; poems lists a poet's poems (id, title);\n"
    "show prints a poem; names pairs the characters of --chars (by default the ones the\n"
    "poetry window ticks in advance) after SURNAME and prints the scored names, best first:\n"
    "number, name, elements, grids (天,人,地,总,外), three talents, score.\n",
    runPoetry);

JM_CLI_COMMAND(
    "favourites", "the poetry favourites list",
    "usage: jiaming-cli favourites list [--json]\n"
    "       jiaming-cli favourites add NAME [--poem ID] [--json]\n"
    "       jiaming-cli favourites remove NAME [--json]\n"
    "       jiaming-cli favourites export SURNAME [--details] [--gbk] [--json]\n"
    "The list the poetry window keeps (shicizixuan.mdb in the work folder). add stores a full\n"
    "name with its score and, with --poem, the poem it comes from; a name is kept once.\n"
    "export writes the list the window shows for SURNAME to temp.txt in the data folder and\n"
    "prints its path: one name a line, or with --details the header, score, poem and excerpt.\n"
    "The file is UTF-8 unless the setting 导出编码 says GBK; --gbk writes GBK for the older\n"
    "Windows program.\n",
    runFavourites);
