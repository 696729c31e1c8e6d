// Character dictionary: reading and indexing the tables, and every lookup of every GB2312 hanzi.

#include "core/gbk.h"
#include "engine/dictionary.h"

#include <QElapsedTimer>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

void BM_IndexTables(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(jm::IndexDictionaryTables());
}
BENCHMARK(BM_IndexTables)->Unit(benchmark::kMillisecond);

// The first traditional form opens OpenCC and converts the GB2312 hanzi in one go; it happens once
// per run, so it is timed once.
void BM_FirstTraditionalForm(benchmark::State &state)
{
    jm::LoadDictionary();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(jm::TraditionalForm(u"张"));
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_FirstTraditionalForm)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Kangxi, simplified strokes, element, first and toned pinyin, traditional form of all 6763.
void BM_AllLookups(benchmark::State &state)
{
    const QStringList chars = jm::Gb2312Hanzi();
    jm::LoadDictionary();
    jm::TraditionalForm(u"张");
    for (auto _ : state) {
        long sum = 0;
        for (const QString &c : chars) {
            sum += jm::KangxiStrokes(c) + jm::SimplifiedStrokes(c);
            sum += jm::CharElement(c).size() + jm::FirstPinyin(c).size();
            sum += jm::TonedPinyin(c).size() + jm::TraditionalForm(c).size();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * chars.size());
}
BENCHMARK(BM_AllLookups)->Unit(benchmark::kMillisecond);

void BM_LookupCharInfo(benchmark::State &state)
{
    const QStringList chars = jm::Gb2312Hanzi();
    jm::LoadDictionary();
    jm::TraditionalForm(u"张");
    for (auto _ : state) {
        for (const QString &c : chars)
            benchmark::DoNotOptimize(jm::LookupCharInfo(c));
    }
    state.SetItemsProcessed(state.iterations() * chars.size());
}
BENCHMARK(BM_LookupCharInfo)->Unit(benchmark::kMillisecond);

void BM_CachedKangxiStrokes(benchmark::State &state)
{
    const QStringList chars = jm::Gb2312Hanzi();
    jm::CachedKangxiStrokes(QString());
    for (const QString &c : chars)
        jm::CachedKangxiStrokes(c);
    for (auto _ : state) {
        for (const QString &c : chars)
            benchmark::DoNotOptimize(jm::CachedKangxiStrokes(c));
    }
    state.SetItemsProcessed(state.iterations() * chars.size());
}
BENCHMARK(BM_CachedKangxiStrokes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
