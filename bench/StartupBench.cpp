// Start-up of the real executable: `gravelkeep --frames N` without a display, from the fork to the
// moment it reports its first frame of the game stage (the front end, after the preloader) on
// its standard error stream, and the peak resident memory of the process. The game is asked to
// quit with SIGTERM as soon as that line arrives; N only bounds a run that never gets there.
#include "BenchTable.h"
#include "HeadlessRun.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#ifdef WEFT_BENCH_GAME_EXECUTABLE
namespace
{

// The line the game writes once the stage has drawn its first frame.
const char* const kFirstStageFrame = "Game stage: first frame drawn";
const double kStartupGoalMs = 1000.0;
const double kMemoryGoalMB = 150.0;

struct StartupRun
{
    bool reached = false;
    double seconds = 0.0; // to the first stage frame
    double peakMB = 0.0;  // resident, the whole run
    std::string error;
};

StartupRun runOnce()
{
    const WeftBench::HeadlessRun child =
        WeftBench::runHeadless(WEFT_BENCH_GAME_EXECUTABLE, {"--frames", "900"}, kFirstStageFrame);
    StartupRun run;
    run.reached = child.reached;
    run.seconds = child.seconds;
    run.peakMB = child.peakMB;
    if (!child.error.empty())
        run.error = child.error;
    else if (!run.reached)
        run.error = "the game ended without drawing a frame of its stage (exit status " +
                    std::to_string(child.exitStatus) + ")";
    return run;
}

void BM_StartupToFrontEnd(benchmark::State& state)
{
    double totalMs = 0.0;
    double peakMB = 0.0;
    for (auto _ : state)
    {
        const StartupRun run = runOnce();
        if (!run.reached)
        {
            state.SkipWithError(run.error.c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
        totalMs += run.seconds * 1e3;
        peakMB = std::max(peakMB, run.peakMB);
    }
    state.counters["startup_ms"] = totalMs / double(state.iterations());
    state.counters["peak_mb"] = peakMB;
}
BENCHMARK(BM_StartupToFrontEnd)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

using WeftBench::BenchTable;
const std::string kName = "BM_StartupToFrontEnd/iterations:3/manual_time";
const bool s_rows =
    BenchTable::addCounter(kName, "startup_ms",
                           "start-up of gravelkeep to its first front-end frame, ms (goal: under 1000)",
                           kStartupGoalMs) &&
    BenchTable::addCounter(kName, "peak_mb", "peak resident memory of gravelkeep, MB (goal: under 150)",
                           kMemoryGoalMB);

} // namespace
#endif
