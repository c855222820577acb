// Start-up of the real executable against a bare SDL2 and OpenGL ES 2 program that presents one
// frame (bench/bare), both without a display, run by turns in the same benchmark: from the fork
// to the line each writes on its standard error stream once its first frame is drawn (for the
// game, the first frame of the game stage, after the preloader). Each is asked to quit with
// SIGTERM as soon as its line arrives.
#include "BenchTable.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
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
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
    {
        error = std::string("pipe: ") + std::strerror(errno);
        return -1.0;
    }
    // The child only calls what is safe between fork and exec: its argument and environment
    // lists are made here.
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "SDL_VIDEODRIVER=", 16) != 0)
            environment.push_back(*entry);
    environment.push_back("SDL_VIDEODRIVER=offscreen");
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(&entry[0]);
    envp.push_back(nullptr);
    std::string path = executable;
    std::vector<std::string> words = arguments;
    std::vector<char*> argv{&path[0]};
    for (std::string& word : words)
        argv.push_back(&word[0]);
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0)
    {
        error = std::string("fork: ") + std::strerror(errno);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return -1.0;
    }
    if (child == 0)
    {
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0)
            dup2(null, STDOUT_FILENO);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    double seconds = -1.0;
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
        if (seconds < 0.0 && output.find(marker) != std::string::npos)
        {
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            kill(child, SIGTERM);
        }
    }
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {}
    if (seconds < 0.0)
        error = std::string(executable) + " ended without drawing its first frame (exit status " +
                std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
    return seconds;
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
