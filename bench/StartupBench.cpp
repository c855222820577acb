// Start-up of the real executable: `gravelkeep --frames N` without a display, from the fork to the
// moment it reports its first frame of the game stage (the front end, after the preloader) on
// its standard error stream, and the peak resident memory of the process. The game is asked to
// quit with SIGTERM as soon as that line arrives; N only bounds a run that never gets there.
#include "BenchTable.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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
    StartupRun run;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
    {
        run.error = std::string("pipe: ") + std::strerror(errno);
        return run;
    }
    // The child only calls what is safe between fork and exec: its environment is made here.
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
    {
        if (std::strncmp(*entry, "SDL_VIDEODRIVER=", 16) != 0)
            environment.push_back(*entry);
    }
    environment.push_back("SDL_VIDEODRIVER=offscreen");
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(&entry[0]);
    envp.push_back(nullptr);
    char executable[] = WEFT_BENCH_GAME_EXECUTABLE;
    char framesOption[] = "--frames";
    char frames[] = "900";
    char* const argv[] = {executable, framesOption, frames, nullptr};

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0)
    {
        run.error = std::string("fork: ") + std::strerror(errno);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return run;
    }
    if (child == 0)
    {
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0)
            dup2(null, STDOUT_FILENO);
        execve(executable, argv, envp.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string output;
    char buffer[4096];
    for (;;)
    {
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        output.append(buffer, static_cast<size_t>(got));
        if (!run.reached && output.find(kFirstStageFrame) != std::string::npos)
        {
            run.reached = true;
            run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            kill(child, SIGTERM);
        }
    }
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR)
    {}
    run.peakMB = double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    if (!run.reached)
        run.error = "the game ended without drawing a frame of its stage (exit status " +
                    std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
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
