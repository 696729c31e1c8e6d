// The combination run (100 characters, 10,000 names) and a screening run over a 1,000-character
// pool (1,000,000 pairs), the engine alone on one thread; the nickname generation.
#include "engine/builtin_tables.h"
#include "engine/dictionary.h"
#include "generators/combination.h"
#include "generators/nickname.h"
#include "generators/screening.h"

#include <benchmark/benchmark.h>

using namespace jm;

namespace {

const ElementTable &elementTable()
{
    static const ElementTable table(QStringLiteral("汉字五行属性_1[") +
                                    ReadSection(QStringLiteral("汉字五行属性")) +
                                    QStringLiteral("]汉字五行属性_2"));
    return table;
}

// The first n GB2312 characters that the element table knows (so that they count as name characters).
QStringList poolOf(int n)
{
    QStringList pool;
    for (const QString &c : Gb2312Hanzi()) {
        if (pool.size() == n)
            break;
        if (KangxiStrokes(c) > 0)
            pool << c;
    }
    return pool;
}

void BM_Combination100(benchmark::State &state)
{
    const QStringList chars = poolOf(100);
    for (auto _ : state) {
        const QList<NameCandidate> names = CombinationNames(QStringLiteral("张"), chars, 2);
        benchmark::DoNotOptimize(names.size());
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Combination100)->Unit(benchmark::kMillisecond);

void BM_CombinationSorted100(benchmark::State &state)
{
    const QStringList chars = poolOf(100);
    for (auto _ : state) {
        QList<QStringList> rows;
        for (const NameCandidate &c : CombinationNames(QStringLiteral("张"), chars, 2))
            rows.append(c.cells());
        SortCombinationRows(rows);
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(BM_CombinationSorted100)->Unit(benchmark::kMillisecond);

void BM_Screening1000(benchmark::State &state)
{
    ScreeningRun run;
    run.surname = QStringLiteral("张");
    run.table = elementTable();
    run.pool = poolOf(1000);
    const ScreeningLists lists{DefaultGridList(), DefaultGridList(), DefaultGridList(),
                               DefaultGridList(), DefaultSanCaiList()};
    qsizetype found = 0;
    for (auto _ : state) {
        const QList<QStringList> rows = ScreenNames(run, lists);
        found = rows.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["names"] = double(found);
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_Screening1000)->Unit(benchmark::kMillisecond);

void BM_NicknameGeneration(benchmark::State &state)
{
    for (auto _ : state) {
        const QList<QStringList> rows = NicknameRows(
            QStringLiteral("王"), NicknameCandidates(BuiltInNicknameList(), QStringLiteral("月明"),
                                                     NicknamePattern::Doubled));
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(BM_NicknameGeneration)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
