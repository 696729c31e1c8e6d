// Scoring speed (the high-score search scores every pair of its pool characters) and the time of
// one full report.
#include "core/paths.h"
#include "engine/numerology.h"
#include "engine/report.h"

#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

using namespace jm;

namespace {

// A pool of name characters as the high-score search draws them.
const QString kPool = QStringLiteral("依豪雷逸若嫦曦美琳佑浩宇子涵梓萱欣怡思远明轩嘉懿博文雨泽");

std::vector<QString> givenNames()
{
    std::vector<QString> names;
    for (QChar a : kPool)
        for (QChar b : kPool)
            names.push_back(QString(a) + b);
    return names;
}

// Grids from cached strokes, then the score: the path the searches take.
void BM_ScoreName(benchmark::State &state)
{
    const std::vector<QString> names = givenNames();
    const QString surname = QStringLiteral("张");
    for (const QString &n : names) // fill the Kangxi cache
        benchmark::DoNotOptimize(ScoreName(surname, n).total);
    std::size_t i = 0;
    for (auto _ : state) {
        const NameScore s = ScoreName(surname, names[i]);
        benchmark::DoNotOptimize(s.total);
        if (++i == names.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScoreName);

// The same with the strokes already in an array: the score alone.
void BM_ScoreStrokes(benchmark::State &state)
{
    std::vector<int> strokes;
    for (int i = 0; i < 64; ++i)
        strokes.push_back(3 + (i * 7) % 25);
    std::size_t i = 0;
    const int surname[1] = {11};
    for (auto _ : state) {
        const int given[2] = {strokes[i & 63], strokes[(i >> 6) & 63]};
        const NameScore s = ScoreGrids(GridsFromStrokes(surname, 1, given, 2));
        benchmark::DoNotOptimize(s.total);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScoreStrokes);

// One report: the three templates filled and the print copy and text version written.
void BM_BuildReport(benchmark::State &state)
{
    QTemporaryDir home;
    qputenv("NORVEX_HOME", home.path().toUtf8());
    resetPathsForTesting();
    initPaths();
    BuildNameReport(QStringLiteral("刘"), QStringLiteral("江海")); // tables and templates loaded
    for (auto _ : state) {
        const QString html = BuildNameReport(QStringLiteral("欧阳"), QStringLiteral("明轩"));
        WriteReportPage(html);
        benchmark::DoNotOptimize(html.size());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BuildReport)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
