// The high-score search: the whole girls' pool (602 × 602 candidates) through the engine on one
// thread, and the list filter over 100,000 rows.
#include "engine/dictionary.h"
#include "generate/list_filter.h"
#include "generators/high_score.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace jm;

namespace {

// Every candidate of the girls' pool for 张, as the worker evaluates them (no store).
void BM_HighScoreGirlPool(benchmark::State &state)
{
    LoadDictionary();
    const QStringList pool = HighScorePool(1);
    StrokeArray strokes;
    strokes.add(u"张");
    for (const QString &c : pool)
        strokes.add(c);
    const HighScoreCriteria criteria = HighScoreCriteria::highScore();
    const PairSearch pairs(QStringLiteral("张"), pool, strokes, criteria);
    for (auto _ : state) {
        int listed = 0;
        for (qsizetype i = 0; i < pairs.size(); ++i)
            for (qsizetype j = 0; j < pairs.size(); ++j)
                if (pairs.evaluate(i, j))
                    ++listed;
        benchmark::DoNotOptimize(listed);
        state.counters["listed"] = listed;
    }
    state.counters["candidates"] = double(pool.size()) * double(pool.size());
}
BENCHMARK(BM_HighScoreGirlPool)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(false);

// The list filter's element tab over 100,000 rows.
void BM_ListFilter100k(benchmark::State &state)
{
    QList<QStringList> rows;
    const QStringList elements{"火火木", "火土金", "火金水", "火水木", "火木火"};
    for (int i = 0; i < 100000; ++i)
        rows.append({QString::number(i + 1), QStringLiteral("张诗涵"), "28", "36", elements[i % 5],
                     "12,21,19,30,10", "木木水", "92"});
    ListFilterCriteria c;
    c.second = {QStringLiteral("土"), QStringLiteral("金")};
    c.mustNot = {QStringLiteral("水")};
    for (auto _ : state) {
        ListFilterWorker worker(rows, 1, c);
        worker.start();
        worker.wait();
        benchmark::DoNotOptimize(worker.kept().size());
    }
}
BENCHMARK(BM_ListFilter100k)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
