#include "calendar/bazi.h"
#include "calendar/calendar.h"
#include "calendar/favourable.h"
#include "calendar/solar_time.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Whole hours spread over 1930-2030, as a birth chart asks for them.
std::vector<jm::SolarDateTime> sampleMoments()
{
    std::vector<jm::SolarDateTime> moments;
    unsigned state = 12345;
    auto next = [&state](unsigned n) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % n;
    };
    for (int i = 0; i < 4096; ++i) {
        const int year = 1930 + int(next(101));
        const int month = 1 + int(next(12));
        const int day = 1 + int(next(28));
        moments.push_back({{year, month, day}, int(next(24)), 0, 0});
    }
    return moments;
}

} // namespace

static void BM_Pillars(benchmark::State &state)
{
    const auto moments = sampleMoments();
    jm::calendar::pillars(moments[0]); // load the tables outside the timing
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(jm::calendar::pillars(moments[i]));
        i = (i + 1) & (moments.size() - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Pillars);

static void BM_ToLunar(benchmark::State &state)
{
    const auto moments = sampleMoments();
    jm::calendar::toLunar(moments[0].date);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(jm::calendar::toLunar(moments[i].date));
        i = (i + 1) & (moments.size() - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ToLunar);

static void BM_ComputeBaziChart(benchmark::State &state)
{
    const auto moments = sampleMoments();
    size_t i = 0;
    for (auto _ : state) {
        const jm::SolarDateTime &m = moments[i];
        benchmark::DoNotOptimize(
            jm::ComputeBaziChart(QString::number(m.date.year), QString::number(m.date.month),
                                 QString::number(m.date.day), QString::number(m.hour)));
        i = (i + 1) & (moments.size() - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComputeBaziChart);

// The favourable element of a chart, reasoning text included (target: 50 µs a chart). The
// charts are made beforehand, so that only the reckoning is timed.
static void BM_FavourableElement(benchmark::State &state)
{
    const auto moments = sampleMoments();
    std::vector<jm::BaziChart> charts;
    for (size_t k = 0; k < 256; ++k) {
        const jm::SolarDateTime &m = moments[k];
        charts.push_back(
            *jm::ComputeBaziChart(QString::number(m.date.year), QString::number(m.date.month),
                                  QString::number(m.date.day), QString::number(m.hour)));
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(jm::ComputeFavourableElement(charts[i]));
        i = (i + 1) & (charts.size() - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FavourableElement);

// The chart by the true solar time of a birthplace.
static void BM_ComputeBaziChartSolarTime(benchmark::State &state)
{
    const auto moments = sampleMoments();
    jm::SolarTimeOptions options;
    options.enabled = true;
    options.place = jm::FindBirthPlaces(QStringLiteral("乌鲁木齐市")).value(0);
    size_t i = 0;
    for (auto _ : state) {
        const jm::SolarDateTime &m = moments[i];
        benchmark::DoNotOptimize(jm::ComputeBaziChart(
            QString::number(m.date.year), QString::number(m.date.month),
            QString::number(m.date.day), QString::number(m.hour), nullptr, options));
        i = (i + 1) & (moments.size() - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComputeBaziChartSolarTime);

BENCHMARK_MAIN();
