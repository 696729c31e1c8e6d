// Name checks: loading the tables, and all findings of one name with the full homophone lexicon
// (the target is 5 µs a name, so that a list of 100,000 names is checked in half a second).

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

// A mix of clean names and names with findings of every kind (joke names, polyphones read as a
// whole, rare characters, published and pool names), under one surname as in a generator run.
void BM_CheckName(benchmark::State &state)
{
    jm::LoadNameQualityTables();
    const QStringList given{"子涵", "子腾", "乐翀", "志远", "清风", "鑫耀", "沐",   "浩宇",
                            "梓萱", "彧",   "一诺", "伟明", "雨桐", "明",   "翀犇", "嘉懿",
                            "重阳", "乐山", "珍香", "逸群", "若汐", "婉清", "诗茗", "芳",
                            "沐宸", "京兵", "琦燕", "建仁", "悦菁", "思琦"};
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(jm::CheckName(QStringLiteral("杜"), given[i]));
        i = (i + 1) % given.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CheckName)->Unit(benchmark::kMicrosecond);

// Surnames change from name to name (a list of mixed names, a compound surname among them).
void BM_CheckMixedNames(benchmark::State &state)
{
    jm::LoadNameQualityTables();
    const QStringList names{"杜子腾", "王芳",   "欧阳明轩", "李范统", "沈京兵", "张子涵", "杨伟明",
                            "司马彤", "胡丽晶", "种明",     "单于明", "陈浩宇", "刘若汐", "吴用"};
    qsizetype i = 0;
    for (auto _ : state) {
        const QString &n = names[i];
        const int s = jm::SurnameLength(n);
        benchmark::DoNotOptimize(jm::CheckName(n.left(s), n.mid(s)));
        i = (i + 1) % names.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CheckMixedNames)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
