// Peak resident memory of the real executable without a display: `gravelkeep --frames 300` (boot,
// preloader, then the main menu to the 300th frame) beside the same program run for a single
// frame (its libraries, GL and sound devices and start-up files, the first loading slice), the
// floor that the menu's own art and sounds come on top of.
#include "BenchTable.h"
#include "HeadlessRun.h"

#include <benchmark/benchmark.h>

#include <string>

#ifdef WEFT_BENCH_GAME_EXECUTABLE
namespace
{

const double kMenuPeakGoalMB = 130.0;

// The peak resident memory in MB of one run to its last frame; 0 with error set when it failed.
double peakOfRun(const char* frames, std::string& error)
{
    // As the game runs: the benchmarks' single-threaded rasteriser is not passed on.
    const WeftBench::HeadlessRun run =
        WeftBench::runHeadless(WEFT_BENCH_GAME_EXECUTABLE, {"--frames", frames}, nullptr, {"LP_NUM_THREADS="});
    if (!run.error.empty())
    {
        error = run.error;
        return 0.0;
    }
    if (run.exitStatus != 0)
    {
        error = std::string("gravelkeep --frames ") + frames + " did not exit with status 0";
        return 0.0;
    }
    return run.peakMB;
}

void BM_MenuPeakMemory(benchmark::State& state)
{
    double menu = 0.0;
    double floor = 0.0;
    for (auto _ : state)
    {
        std::string error;
        menu = peakOfRun("300", error);
        floor = error.empty() ? peakOfRun("1", error) : 0.0;
        if (!error.empty())
        {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.counters["menu_peak_mb"] = menu;
    state.counters["one_frame_peak_mb"] = floor;
    state.counters["menu_above_one_frame_mb"] = menu - floor;
}
BENCHMARK(BM_MenuPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

using WeftBench::BenchTable;
const std::string kName = "BM_MenuPeakMemory/iterations:1";
const bool s_rows =
    BenchTable::addCounter(kName, "menu_peak_mb",
                           "peak resident memory over the first 300 frames of the menu (offscreen), MB "
                           "(goal: at most 130)",
                           kMenuPeakGoalMB) &&
    BenchTable::addCounter(kName, "one_frame_peak_mb",
                           "reference: peak resident memory of a run of one frame, MB") &&
    BenchTable::addCounter(kName, "menu_above_one_frame_mb", "the menu's 300 frames above that, MB");

} // namespace
#endif
