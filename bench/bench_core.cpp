#include "core/gbk.h"
#include "core/settings.h"
#include "core/text.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static void BM_UrlEncode(benchmark::State &state)
{
    const QString text = QStringLiteral("刘江海 a b+c 欧阳明");
    for (auto _ : state)
        benchmark::DoNotOptimize(jm::UrlEncode(text));
}
BENCHMARK(BM_UrlEncode);

static void BM_TextAfter(benchmark::State &state)
{
    const QString table = QStringLiteral("|1|大吉|2|大凶|3|大吉|4|凶|5|大吉|6|半吉|7|吉|8|吉|9|凶|10|凶|");
    for (auto _ : state)
        benchmark::DoNotOptimize(jm::TextBefore(jm::TextAfter(table, QStringLiteral("|7|")), QStringLiteral("|")));
}
BENCHMARK(BM_TextAfter);

static void BM_ReadSetting(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("s.ini"));
    for (int i = 0; i < 40; ++i)
        jm::writeIniValue(file, QStringLiteral("嘉名起名软件"), QStringLiteral("键%1").arg(i), QStringLiteral("值"));
    for (auto _ : state)
        benchmark::DoNotOptimize(jm::readIniValue(file, QStringLiteral("嘉名起名软件"), QStringLiteral("键20"), {}));
}
BENCHMARK(BM_ReadSetting);

BENCHMARK_MAIN();
