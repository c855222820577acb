// Peak resident memory of the real executable without a display: `gravelkeep --frames 300` (boot,
// preloader, then the main menu to the 300th frame) beside the same program run for a single
// frame (its libraries, GL and sound devices and start-up files, the first loading slice), the
// floor that the menu's own art and sounds come on top of.
#include "BenchTable.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#ifdef WEFT_BENCH_GAME_EXECUTABLE
namespace
{

const double kMenuPeakGoalMB = 130.0;

// The peak resident memory in MB of one run to its last frame; 0 with error set when it failed.
double peakOfRun(const char* frames, std::string& error)
{
    std::vector<std::string> environment;
    // As the game runs: the benchmarks' single-threaded rasteriser is not passed on.
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "SDL_VIDEODRIVER=", 16) != 0 && std::strncmp(*entry, "LP_NUM_THREADS=", 15) != 0)
            environment.push_back(*entry);
    environment.push_back("SDL_VIDEODRIVER=offscreen");
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(&entry[0]);
    envp.push_back(nullptr);
    std::string executable = WEFT_BENCH_GAME_EXECUTABLE;
    std::string option = "--frames";
    std::string count = frames;
    char* const argv[] = {&executable[0], &option[0], &count[0], nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, executable.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
    {
        error = std::string("posix_spawn: ") + std::strerror(spawned);
        return 0.0;
    }
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR)
    {}
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        error = "gravelkeep --frames " + count + " did not exit with status 0";
        return 0.0;
    }
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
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
