// Start-up of the real executable against a bare SDL2 and OpenGL ES 2 program that presents one
// frame (bench/bare), both without a display, run by turns in the same benchmark: from the fork
// to the line each writes on its standard error stream once its first frame is drawn (for the
// game, the first frame of the game stage, after the preloader). Each is asked to quit with
// SIGTERM as soon as its line arrives.
#include "BenchTable.h"
#include "HeadlessRun.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#if defined(WEFT_BENCH_GAME_EXECUTABLE) && defined(WEFT_BENCH_BARE_EXECUTABLE)
namespace
{

const double kGoalRatio = 3.0;

// Seconds from the fork to the line marker on the child's standard error; negative, with the
// reason in error, when the child ends without writing it.
double secondsToLine(const char* executable, const std::vector<std::string>& arguments, const char* marker,
                     std::string& error)
{
    const WeftBench::HeadlessRun run = WeftBench::runHeadless(executable, arguments, marker);
    if (run.reached)
        return run.seconds;
    error = !run.error.empty() ? run.error
                               : std::string(executable) + " ended without drawing its first frame (exit status " +
                                     std::to_string(run.exitStatus) + ")";
    return -1.0;
}

void BM_StartupAgainstBareProgram(benchmark::State& state)
{
    double gameSeconds = 0.0;
    double bareSeconds = 0.0;
    for (auto _ : state)
    {
        std::string error;
        const double bare =
            secondsToLine(WEFT_BENCH_BARE_EXECUTABLE, {}, "Bare program: first frame drawn", error);
        const double game = bare < 0.0 ? -1.0
                                       : secondsToLine(WEFT_BENCH_GAME_EXECUTABLE, {"--frames", "900"},
                                                       "Game stage: first frame drawn", error);
        if (game < 0.0)
        {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(game);
        gameSeconds += game;
        bareSeconds += bare;
    }
    const double runs = double(state.iterations());
    state.counters["game_first_frame_ms"] = gameSeconds * 1e3 / runs;
    state.counters["bare_first_frame_ms"] = bareSeconds * 1e3 / runs;
    state.counters["game_over_bare"] = bareSeconds > 0.0 ? gameSeconds / bareSeconds : 0.0;
}
BENCHMARK(BM_StartupAgainstBareProgram)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

using WeftBench::BenchTable;
const std::string kName = "BM_StartupAgainstBareProgram/iterations:5/manual_time";
const bool s_rows =
    BenchTable::addCounter(kName, "game_first_frame_ms", "start-up: gravelkeep to its first front-end frame, ms") &&
    BenchTable::addCounter(kName, "bare_first_frame_ms",
                           "start-up: bare SDL2 and OpenGL ES 2 program to its first presented frame, ms") &&
    BenchTable::addCounter(kName, "game_over_bare",
                           "start-up: gravelkeep's first front-end frame against the bare program's first frame "
                           "(goal: at most 3 times)",
                           kGoalRatio);

} // namespace
#endif
