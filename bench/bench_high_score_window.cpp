// From the click on "生成" to the completed list in the high-score window, for the whole girls'
// pool after 张 (a fresh store each time), offscreen.
#include "app/generators/high_score_window.h"
#include "app/main_window.h"
#include "core/baby_info.h"
#include "core/paths.h"
#include "core/settings.h"
#include "generate/result_list.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace jm;

namespace {

void BM_ClickToList(benchmark::State &state)
{
    QTemporaryDir home;
    qputenv("NORVEX_HOME", home.path().toUtf8());
    resetPathsForTesting();
    initPaths();
    WriteSettings({{keys::surname, QStringLiteral("张")}, {keys::sex, QStringLiteral("1")},
                   {keys::nameLength, QStringLiteral("1")}});
    MainWindow main;
    HighScoreWindow *window = main.openHighScore();
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const QString &f : QDir(WorkDir()).entryList({QStringLiteral("*.dat")}))
            QFile::remove(WorkDir() + f);
        QEventLoop loop;
        QObject::connect(window, &HighScoreWindow::runFinished, &loop, &QEventLoop::quit);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        window->generate();
        loop.exec();
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        rows = window->model()->rowCount();
    }
    state.counters["rows"] = rows;
    window->close();
}
BENCHMARK(BM_ClickToList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
