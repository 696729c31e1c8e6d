// The classic run (3000 random names, the curated pools, dedupe and formatting), sorting a large
// result list and filling the attribute viewer's rows.
#include "core/random.h"
#include "core/resources.h"
#include "engine/dictionary.h"
#include "generate/attributes.h"
#include "generate/classic.h"
#include "generate/result_list.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace jm;

namespace {

QString document(const QString &resource, const QString &fallback)
{
    const QString text = readResourceText(resource);
    return text.isEmpty() ? fallback : text;
}

const QString &nameDocument()
{
    static const QString doc = document(QStringLiteral(":/service/name_pools.txt"),
                                        QStringLiteral("女3_1{梓涵/一诺/雨桐}女3_2{婉清/静姝}男"));
    return doc;
}

const QString &charDocument()
{
    static const QString doc = document(QStringLiteral(":/service/char_pools.txt"),
                                        QStringLiteral("男{宇轩浩博文}女{涵怡清雨桐诺婉静姝欣}"));
    return doc;
}

// A whole fresh run for 张, girl, 三字: assembling, dedupe and the 550-pixel format.
void BM_ClassicRun(benchmark::State &state)
{
    RandomSource random(42);
    for (auto _ : state) {
        const QString raw = AssembleClassic(QStringLiteral("张"), 2, 2, nameDocument(),
                                            charDocument(), random);
        const FormattedResult r = FormatResult(raw, 550);
        benchmark::DoNotOptimize(r.display.size());
    }
}
BENCHMARK(BM_ClassicRun)->Unit(benchmark::kMillisecond);

// Sorting 100,000 scored rows by score, highest first.
void BM_Sort100k(benchmark::State &state)
{
    RandomSource random(7);
    QList<QStringList> rows;
    for (int i = 0; i < 100000; ++i)
        rows.append({QString::number(i + 1), QStringLiteral("张三丰"), "20", "30", "火木土",
                     "12,23,34,45,56", "木火土", ScoreText(60 + random.between(0, 80) * 0.5)});
    for (auto _ : state) {
        ResultListModel model(NameCandidateColumns());
        model.appendRows(rows);
        benchmark::DoNotOptimize(model.sortList(7, false, false, SortInteger).size());
    }
}
BENCHMARK(BM_Sort100k)->Unit(benchmark::kMillisecond);

// The 3000 rows of the attribute viewer.
void BM_AttributeRows3000(benchmark::State &state)
{
    RandomSource random(9);
    const QStringList names =
        ReadResultNames(AssembleClassic(QStringLiteral("张"), 1, 2, nameDocument(), charDocument(), random));
    LoadDictionary();
    for (auto _ : state) {
        int chars = 0;
        for (int i = 0; i < 3000 && i < names.size(); ++i)
            chars += int(AttributeRow(names.at(i)).at(1).size());
        benchmark::DoNotOptimize(chars);
    }
}
BENCHMARK(BM_AttributeRows3000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
