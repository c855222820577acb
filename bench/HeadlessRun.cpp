/*
 * Forks and executes a program with its standard error on a pipe, then reads that pipe until the
 * writing side is closed. A marker found in the text read so far stops the clock and sends
 * SIGTERM, but reading goes on to the end so that the child can finish its shutdown. Only then is
 * the child reaped with wait4, which gives both the exit status and the peak memory.
 */
#include "HeadlessRun.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace WeftBench
{

HeadlessRun runHeadless(const std::string& executable, const std::vector<std::string>& arguments,
                        const char* marker, const std::vector<std::string>& dropped)
{
    HeadlessRun run;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
    {
        run.error = std::string("pipe: ") + std::strerror(errno);
        return run;
    }
    // The child only calls what is safe between fork and exec: its argument and environment
    // lists are made here.
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
    {
        // An inherited driver setting is left out, so the one appended below is the only one; 16
        // is the length of the prefix with its equals sign.
        bool keep = std::strncmp(*entry, "SDL_VIDEODRIVER=", 16) != 0;
        for (const std::string& name : dropped)
            keep = keep && std::strncmp(*entry, name.c_str(), name.size()) != 0;
        if (keep)
            environment.push_back(*entry);
    }
    environment.push_back("SDL_VIDEODRIVER=offscreen");
    std::vector<char*> envp;
    // These pointers lead into the strings themselves, so environment must not change from here
    // on.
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
        execve(argv[0], argv.data(), envp.data());
        // Reached only when execve fails; the caller then sees exit status 127 and an empty error.
        _exit(127);
    }
    // While the parent held this end open, read would never report the end of the file.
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
        if (!marker)
            continue; // read only so that the child never blocks on a full pipe
        output.append(buffer, static_cast<size_t>(got));
        // Searches all the text so far, since a marker can be split between two reads.
        if (!run.reached && output.find(marker) != std::string::npos)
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
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace WeftBench
