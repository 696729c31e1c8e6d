// Poetry naming: the poet filter over the whole list (with the list model refilled, as the window
// does it), a poem page and a poem list from the data service once the corpus is loaded, and the
// first load of the corpus itself.
#include "generate/result_list.h"
#include "poetry/corpus.h"
#include "poetry/poetry_names.h"
#include "service/content_service.h"
#include "service/pages.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace jm;

namespace {

ServiceReply get(const ContentService &service, const QByteArray &target)
{
    const auto parsed = ContentService::parse("GET", target, {}, {});
    return service.dispatch(std::get<ServiceRequest>(parsed));
}

void BM_PoetFilter(benchmark::State &state)
{
    const QString keyword = state.range(0) == 0 ? QString() : QStringLiteral("白");
    ResultListModel model({{QStringLiteral("编号"), 50}, {QStringLiteral("诗人"), 110}});
    for (auto _ : state) {
        const QStringList found = FilterPoets(PoetList(), keyword);
        QList<QStringList> rows;
        rows.reserve(found.size());
        int n = 0;
        for (const QString &poet : found)
            rows << QStringList{QString::number(++n), poet};
        model.clear();
        model.appendRows(rows);
        state.counters["rows"] = double(model.rowCount());
    }
}
BENCHMARK(BM_PoetFilter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CorpusLoad(benchmark::State &state)
{
    for (auto _ : state) {
        const PoemCorpus c = PoemCorpus::loadBuiltIn();
        state.counters["poems"] = double(c.size());
        benchmark::DoNotOptimize(c.size());
    }
}
BENCHMARK(BM_CorpusLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ServicePoemPage(benchmark::State &state)
{
    ContentService service;
    registerAllPages(service);
    get(service, "/sword.asp?id=105&v=15.0&k=1"); // the first request loads the corpus
    for (auto _ : state) {
        const ServiceReply r = get(service, "/sword.asp?id=105&v=15.0&k=1");
        benchmark::DoNotOptimize(r.body.size());
    }
}
BENCHMARK(BM_ServicePoemPage)->Unit(benchmark::kMicrosecond);

void BM_ServicePoemListOfLiBai(benchmark::State &state)
{
    ContentService service;
    registerAllPages(service);
    get(service, "/stitlelist2.asp?sname=%C0%EE%B0%D7");
    for (auto _ : state) {
        const ServiceReply r = get(service, "/stitlelist2.asp?sname=%C0%EE%B0%D7");
        state.counters["bytes"] = double(r.body.size());
    }
}
BENCHMARK(BM_ServicePoemListOfLiBai)->Unit(benchmark::kMicrosecond);

// A run over the full grid: 180 characters, 32,220 names scored.
void BM_GenerateFullGrid(benchmark::State &state)
{
    QStringList chars;
    for (QChar c : NameCharList())
        if (!chars.contains(QString(c)) && chars.size() < 180)
            chars << QString(c);
    for (auto _ : state) {
        const QList<QStringList> rows = GeneratePoetryNames(QStringLiteral("赵"), chars);
        state.counters["names"] = double(rows.size());
    }
}
BENCHMARK(BM_GenerateFullGrid)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
