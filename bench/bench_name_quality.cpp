// Name checks: loading the tables, and all findings of one name (the target is 5 µs a name, so
// that a list of 100,000 names is checked in half a second).

#include "engine/name_quality.h"

#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

void BM_LoadTables(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(jm::LoadNameQualityTables());
}
BENCHMARK(BM_LoadTables)->Iterations(1)->Unit(benchmark::kMillisecond);

// A mix of clean names and names with findings of every kind, one surname as in a generator run.
void BM_CheckName(benchmark::State &state)
{
    jm::LoadNameQualityTables();
    const QStringList given{"子涵", "子腾", "乐翀", "志远", "清风", "鑫耀", "沐", "浩宇",
                            "梓萱", "彧",   "一诺", "伟明", "雨桐", "明",   "翀犇", "嘉懿"};
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(jm::CheckName(QStringLiteral("杜"), given[i]));
        i = (i + 1) % given.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CheckName)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
