// Starts the real game executable headless for a few frames and checks how it ends.
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Platform.h"
#include "game/flow/Preloader.h"
#include "platform/ShellOptions.h"
#include "support/TempDataDir.h"
#include "support/TempResourceDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#ifndef GRAVELKEEP_EXECUTABLE
#error "GRAVELKEEP_EXECUTABLE must name the game executable"
#endif

using ::testing::HasSubstr;
using ::testing::Not;

namespace
{

using Clock = std::chrono::steady_clock;

// The game as a child process; its standard output and error go to one pipe.
class GameProcess
{
public:
    // Starts the child with fork and execv. The parent keeps only the read end of the pipe;
    // readSome collects from it, and wait collects the exit status.
    GameProcess(const std::vector<std::string>& arguments,
                const std::vector<std::pair<std::string, std::string>>& environment)
    {
        int fds[2];
        // O_CLOEXEC closes both original pipe ends at execv, while the copies made by dup2 do not
        // carry the flag and stay open. The game therefore holds the pipe only as its standard
        // output and error.
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return;
        // Taken before the fork, so seconds() also covers the start of the process and can only be
        // longer than the run of the game itself.
        m_started = Clock::now();
        m_pid = ::fork();
        // The child never leaves this branch: execv replaces it, or _exit(127) ends it without
        // running the test program's exit handlers or flushing its copied stdio buffers. An
        // executable that cannot be started thus shows as status 127.
        if (m_pid == 0)
        {
            ::dup2(fds[1], STDOUT_FILENO);
            ::dup2(fds[1], STDERR_FILENO);
            // Runs in the child, so the test's own environment stays as it was. The last argument
            // 1 replaces inherited values.
            for (const auto& variable : environment)
                ::setenv(variable.first.c_str(), variable.second.c_str(), 1);
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(GRAVELKEEP_EXECUTABLE));
            for (const std::string& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            // execv finds the end of the arguments by this null pointer.
            argv.push_back(nullptr);
            ::execv(GRAVELKEEP_EXECUTABLE, argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        // The parent has just closed its write end. If it stayed open, read would never report the
        // end of the output and wait would sit there until its deadline.
        m_fd = fds[0];
    }

    // A child that wait has not collected is killed and then reaped, so a failed assertion leaves
    // neither a running game nor a zombie. The m_hasEnded check keeps the signal from a pid the
    // system may have given to another process since.
    ~GameProcess()
    {
        if (m_pid > 0 && !m_hasEnded)
        {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // Goes by what wait has recorded: a child that has exited but was not yet collected still
    // counts as running.
    bool isRunning() const { return m_pid > 0 && !m_hasEnded; }

    // Reads output until text has appeared or the child closed its output.
    bool waitForOutput(const std::string& text, double timeoutSeconds)
    {
        // Fixed once, so many small reads share one time budget instead of each starting a new
        // one.
        const Clock::time_point deadline = Clock::now() + toDuration(timeoutSeconds);
        // Searches everything collected so far, which finds a text split over two reads, and one
        // that had arrived earlier without reading again.
        while (m_output.find(text) == std::string::npos)
        {
            if (!readSome(deadline))
                return m_output.find(text) != std::string::npos;
        }
        return true;
    }

    // The exit status (a signal shows as 128 + signal); -1 when it did not end in time.
    int wait(double timeoutSeconds)
    {
        const Clock::time_point deadline = Clock::now() + toDuration(timeoutSeconds);
        // Drains the output to its end before asking for the status: a child writing into a full
        // pipe would block and never exit. It also makes output() complete by the time a status is
        // returned.
        while (readSome(deadline))
        {}
        while (Clock::now() < deadline)
        {
            int status = 0;
            // WNOHANG returns 0 at once while the child runs, so the loop can look at the deadline
            // every 10 ms instead of blocking.
            const pid_t ended = ::waitpid(m_pid, &status, WNOHANG);
            if (ended == m_pid)
            {
                m_hasEnded = true;
                m_seconds = std::chrono::duration<double>(Clock::now() - m_started).count();
                // A game that returns 2 gives 2; one killed by SIGKILL (9) gives 128 + 9 = 137.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            ::usleep(10000);
        }
        // The child is left as it is; a later wait may still collect it, and otherwise the
        // destructor kills it.
        return -1;
    }

    // Only for a child that wait has not collected yet, since its pid may be reused afterwards.
    void signal(int number) { ::kill(m_pid, number); }
    const std::string& output() const { return m_output; }
    // Stays 0 until wait has returned an exit status.
    double seconds() const { return m_seconds; }

private:
    static Clock::duration toDuration(double seconds)
    {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    }

    // False at the end of the output or the deadline.
    bool readSome(Clock::time_point deadline)
    {
        if (m_fd < 0)
            return false;
        // Whole milliseconds, rounded down: with less than one left the result is 0 and counts as
        // the deadline. A negative value must not reach poll, which would take it as no time
        // limit.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd poller{m_fd, POLLIN, 0};
        // Waiting here first keeps read from blocking past the deadline. A closed pipe also wakes
        // poll, and the read below then returns 0.
        if (::poll(&poller, 1, static_cast<int>(left)) <= 0)
            return false;
        char buffer[4096];
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        if (got <= 0)
        {
            ::close(m_fd);
            // Marks the output as ended, so later calls return at once and the destructor does not
            // close the descriptor a second time.
            m_fd = -1;
            return false;
        }
        m_output.append(buffer, static_cast<size_t>(got));
        return true;
    }

    // Keeps its value after the child was reaped; m_hasEnded tells the two states apart.
    pid_t m_pid = -1;
    int m_fd = -1;
    bool m_hasEnded = false;
    std::string m_output;
    Clock::time_point m_started;
    double m_seconds = 0.0;
};

// Generous: sanitizer builds start slowly.
const double kTimeoutSeconds = 120.0;

#if defined(__SANITIZE_ADDRESS__)
// Mesa's EGL driver keeps allocations in its globals and is unloaded at exit, before the leak
// check runs; only the full stack shows they are Mesa's.
const char* const kMesaLeakSuppression = "leak:libEGL_mesa.so\n";

// Adds to what the caller's environment already sets instead of replacing it: "a=1" and
// "detect_leaks=0" give "a=1:detect_leaks=0". An unset or empty variable gives the option alone,
// without a leading colon.
std::string withOption(const char* variable, const std::string& option)
{
    const char* current = std::getenv(variable);
    return current && *current ? std::string(current) + ":" + option : option;
}
#endif

// The counts of the hand-over line "Preloader: loaded N textures and M sounds in S s.".
struct PreloadReport
{
    bool found = false;
    size_t textures = 0;
    size_t sounds = 0;
    double seconds = 0.0;
};

// Reads the first such line only. "Preloader: loaded 12 textures and 3 sounds in 0.5 s." gives 12,
// 3 and 0.5; with a number missing, found stays false and the counts stay 0.
PreloadReport findPreloadReport(const std::string& log)
{
    PreloadReport report;
    const size_t at = log.find("Preloader: loaded ");
    if (at == std::string::npos)
        return report;
    unsigned long textures = 0;
    unsigned long sounds = 0;
    double seconds = 0.0;
    // sscanf returns the number of values it converted, so 3 means all were read; the text after
    // the last number does not affect the result.
    if (std::sscanf(log.c_str() + at, "Preloader: loaded %lu textures and %lu sounds in %lf s.", &textures, &sounds,
                    &seconds) == 3)
    {
        report.found = true;
        report.textures = textures;
        report.sounds = sounds;
        report.seconds = seconds;
    }
    return report;
}

// Gives each test its own user data folder, which environment() hands to the child, so runs do not
// see each other's saved data.
class GameSmokeTest : public ::testing::Test
{
protected:
    GameSmokeTest()
    {
#if defined(__SANITIZE_ADDRESS__)
        // Beside the game's own data, so it goes with the folder.
        m_suppressionsPath = m_data.getPath() + "/lsan.supp";
        if (FILE* file = std::fopen(m_suppressionsPath.c_str(), "w"))
        {
            std::fputs(kMesaLeakSuppression, file);
            std::fclose(file);
        }
#endif
    }
    // Tests append their own variables to this list. The child sets them in order, so a later
    // entry of the same name wins.
    std::vector<std::pair<std::string, std::string>> environment() const
    {
        std::vector<std::pair<std::string, std::string>> variables = {
            {"SDL_VIDEODRIVER", "offscreen"}, {"WEFT_USER_DATA_DIR", m_data.getPath()}};
#if defined(__SANITIZE_ADDRESS__)
        // No leak check at the game's exit: Mesa's half torn-down threads can crash the checker itself.
        // The fast unwinder stays on: the slow one deadlocks when llvmpipe registers the frames of a
        // shader it just compiled (the unwinder's lock is held while it allocates).
        variables.emplace_back("ASAN_OPTIONS", withOption("ASAN_OPTIONS", "detect_leaks=0"));
        variables.emplace_back("LSAN_OPTIONS",
                               withOption("LSAN_OPTIONS", "suppressions=" + m_suppressionsPath));
#endif
        return variables;
    }

    WeftTest::TempDataDir m_data;
    std::string m_suppressionsPath;
};

// Ten frames have nine gaps of 1/30 s, which is 0.3 s; with 0.02 s of tolerance the run must take
// at least 0.28 s. There is no upper limit, as start-up time is included.
TEST_F(GameSmokeTest, RunsTheRequestedFramesHeadlessAtTheDesiredRateAndEndsCleanly)
{
    GameProcess game({"--frames", "10"}, environment());
    const int status = game.wait(kTimeoutSeconds);
    // Read only after wait, which has collected the output to its end.
    const std::string& log = game.output();
    ASSERT_EQ(0, status) << log;
    EXPECT_THAT(log, HasSubstr("IOS Version: "));
    EXPECT_THAT(log, HasSubstr("Bounds: 1024x768 at 0.000000, 0.000000\n"));
    for (const char* bad : {"ERROR", "WARNING", "Renderer Creation Failed", "XML Document", "Failed to make"})
        EXPECT_THAT(log, Not(HasSubstr(bad))) << log;
    // The shipped start-up file asks for 30 frames per second: ten frames span nine periods.
    EXPECT_GE(game.seconds(), 9.0 / 30.0 - 0.02);
}

// Counts what the manifest asks for in this process, then compares it with what the child reports
// to have loaded.
TEST_F(GameSmokeTest, BootsThroughThePreloaderLoadingTheWholeManifestIntoTheGameStage)
{
    // The game's own reader gives what the bundle's manifest asks for.
    size_t textures = 0;
    size_t sounds = 0;
    new Weft::ObjectRegistry();
    {
        // The inner block ends the Preloader's life before the registry is destroyed below.
        Gravelkeep::Preloader manifest("Default.png");
        manifest.loadManifest(Weft::Platform::getResourcePath("manifest_preloader.xml"));
        textures = manifest.getTextureNames().size();
        sounds = manifest.getSoundRequests().size();
    }
    Weft::ObjectRegistry::destroyInstance();
    // With an empty manifest the comparisons below would hold for 0 and 0 and prove nothing.
    ASSERT_GT(textures, 0u);
    ASSERT_GT(sounds, 0u);

    // Three seconds at 30 frames per second: the preloader needs about one.
    GameProcess game({"--frames", "90"}, environment());
    ASSERT_EQ(0, game.wait(kTimeoutSeconds)) << game.output();
    const std::string& log = game.output();
    const PreloadReport report = findPreloadReport(log);
    ASSERT_TRUE(report.found) << log;
    EXPECT_EQ(report.textures, textures);
    EXPECT_EQ(report.sounds, sounds);
    double firstFrame = 0.0;
    const size_t at = log.find("Game stage: first frame drawn ");
    // Must stop the test here: adding npos to the start of the text below would point outside it.
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_EQ(std::sscanf(log.c_str() + at, "Game stage: first frame drawn %lf s", &firstFrame), 1);
    // The stage may not show its first frame before the preloader's time is over.
    EXPECT_GE(firstFrame, report.seconds);
    // Puts both times into GoogleTest's report, where they can be compared between runs; they are
    // not held to a limit.
    RecordProperty("preloadSeconds", std::to_string(report.seconds));
    RecordProperty("firstFrameSeconds", std::to_string(firstFrame));
    std::printf("start-up: preloaded in %.3f s, first stage frame at %.3f s\n", report.seconds, firstFrame);
    for (const char* bad : {"ERROR", "WARNING", "XML Document"})
        EXPECT_THAT(log, Not(HasSubstr(bad))) << log;
}

TEST_F(GameSmokeTest, WithoutASoundDeviceTheGameRunsSilently)
{
    std::vector<std::pair<std::string, std::string>> variables = environment();
    // OpenAL Soft knows no driver of this name, so it finds no device even on a machine that has
    // one. The preloader must still finish.
    variables.emplace_back("ALSOFT_DRIVERS", "no-such-driver");
    GameProcess game({"--frames", "90"}, variables);
    ASSERT_EQ(0, game.wait(kTimeoutSeconds)) << game.output();
    EXPECT_THAT(game.output(),
                HasSubstr("WARNING: AudioSystemOpenAL could not open a sound device. Using AudioSystemNull.\n"));
    EXPECT_TRUE(findPreloadReport(game.output()).found) << game.output();
}

TEST_F(GameSmokeTest, EndsCleanlyWhenAskedToTerminate)
{
    // Without --frames the run has no set end, so only the signal should stop it.
    GameProcess game({}, environment());
    // Waits for a line of the start-up output, so that the signal does not arrive before the game
    // is up.
    ASSERT_TRUE(game.waitForOutput("Bounds: ", kTimeoutSeconds)) << game.output();
    ::usleep(300000); // a few frames
    game.signal(SIGTERM);
    // A SIGTERM that the game did not handle would show as 128 + 15 = 143.
    EXPECT_EQ(0, game.wait(kTimeoutSeconds)) << game.output();
}

// The outputs are compared whole, so a single extra line fails a case. The second case shows that
// -h wins over a bad value that follows it.
TEST_F(GameSmokeTest, CommandLineAnswersComeBeforeAnythingElseIsPrinted)
{
    const struct
    {
        std::vector<std::string> arguments;
        int status;
        std::string output; // the whole of it
    } cases[] = {
        {{"--help"}, 0, Weft::ShellOptions::usage()},
        {{"-h", "--frames", "none"}, 0, Weft::ShellOptions::usage()},
        {{"--frames", "none"},
         2,
         "ERROR: --frames takes a whole number of frames of at least 1, not 'none'.\n"},
        {{"--fullscreen"},
         2,
         "ERROR: Unknown option '--fullscreen' (gravelkeep --help lists the options).\n"},
        {{"--frames", "3", "castle"},
         2,
         "ERROR: Unexpected argument 'castle' (gravelkeep --help lists the options).\n"},
    };
    for (const auto& c : cases)
    {
        // Not even a missing bundle is reported first.
        std::vector<std::pair<std::string, std::string>> variables = environment();
        variables.emplace_back("WEFT_RESOURCE_DIR", m_data.getPath() + "/no-bundle");
        GameProcess game(c.arguments, variables);
        EXPECT_EQ(c.status, game.wait(kTimeoutSeconds)) << c.arguments[0];
        EXPECT_EQ(c.output, game.output()) << c.arguments[0];
    }
}

TEST_F(GameSmokeTest, AResourceFolderThatCannotBeUsedEndsTheRunWithOneLineNamingIt)
{
    // Used for its outside path, under which the missing, plain and locked cases are made;
    // emptyResources is the folder with nothing in it.
    WeftTest::TempResourceDir resources;
    const std::string outside = resources.getOutsidePath();
    WeftTest::TempResourceDir emptyResources;
    std::FILE* plain = std::fopen((outside + "/plain-file").c_str(), "w");
    ASSERT_NE(plain, nullptr);
    std::fclose(plain);
    const std::string locked = outside + "/locked";
    // Mode 0 grants nothing, whatever the umask. Removing the folder at the end needs rights on
    // its parent only.
    ASSERT_EQ(::mkdir(locked.c_str(), 0), 0);
    const bool lockedIsUnreadable = ::access(locked.c_str(), R_OK) != 0; // not as root
    const struct
    {
        std::string folder;
        const char* reason;
    } cases[] = {
        {outside + "/missing", "No such file or directory"},
        {emptyResources.getPath(), "it is empty"},
        {outside + "/plain-file", "it is not a folder"},
        {locked, "Permission denied"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.folder);
        // Root can read the folder despite its mode, so the expected refusal would not come.
        if (c.folder == locked && !lockedIsUnreadable)
            continue;
        std::vector<std::pair<std::string, std::string>> variables = environment();
        variables.emplace_back("WEFT_RESOURCE_DIR", c.folder);
        GameProcess game({"--frames", "3"}, variables);
        EXPECT_EQ(1, game.wait(kTimeoutSeconds));
        EXPECT_THAT(game.output(), HasSubstr("ERROR: The resource folder '" + c.folder + "' cannot be used: " +
                                             c.reason + ".\n"));
        // The line other runs print at start-up must be absent: the folder is checked before that
        // point.
        EXPECT_THAT(game.output(), Not(HasSubstr("IOS Version: ")));
    }
    ::rmdir(locked.c_str());
}

TEST_F(GameSmokeTest, ACampaignThatCannotBeReadEndsTheRunWithItsParseErrorAndStatusOne)
{
    // 50,000 opening tags without a closing one, 150,000 characters on a single line.
    std::string deep;
    for (int i = 0; i < 50000; ++i)
        deep += "<a>";
    const struct
    {
        const char* name;
        // Only whether this is null counts: the file is filled from deep, not from this text.
        const char* universe; // null: none
        // The second line starts at the slash because the temporary folder before it differs from
        // run to run. Its column follows from the limit: 256 tags of three characters fill columns
        // 1 to 768, so the 257th starts at 769.
        std::string line;
    } cases[] = {
        {"no campaign", nullptr, "XML Document 'universe.xml' gave parse error 2 (0:0): Failed to open file\n"},
        {"a campaign nested 50,000 deep", "", "/universe.xml' gave parse error 3 (1:769): Elements nested deeper than 256.\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        WeftTest::TempResourceDir resources;
        // Keeps the folder from being refused as empty, so that the run gets as far as the
        // campaign.
        resources.writeFile("appConfig.xml", "<appConfig/>");
        if (c.universe)
            resources.writeFile("universe.xml", deep);
        std::vector<std::pair<std::string, std::string>> variables = environment();
        variables.emplace_back("WEFT_RESOURCE_DIR", resources.getPath());
        GameProcess game({"--frames", "30"}, variables);
        EXPECT_EQ(1, game.wait(kTimeoutSeconds)) << game.output();
        EXPECT_THAT(game.output(), HasSubstr(c.line));
        EXPECT_THAT(game.output(), Not(HasSubstr("Preloader: loaded")));
    }
}

TEST_F(GameSmokeTest, NoRendererWhoseContextCanBeMadeEndsTheFirstFrameWithMinusOne)
{
    WeftTest::TempResourceDir resources;
    resources.writeFile("appConfig.xml",
                        "<appConfig><rendererClass>NoSuchRenderer</rendererClass></appConfig>");
    std::vector<std::pair<std::string, std::string>> variables = environment();
    variables.emplace_back("WEFT_RESOURCE_DIR", resources.getPath());

    GameProcess game({"--frames", "3"}, variables);
    // The system passes on only the low eight bits of an exit status, so -1 arrives as 255.
    EXPECT_EQ(255, game.wait(kTimeoutSeconds));
    EXPECT_THAT(game.output(), HasSubstr("Renderer Creation Failed: Could not create renderer.\n"));
}

} // namespace
