/*
 * Feeds a table of argument lists to the command-line parser and compares the return value, the
 * parsed options and the start of the error text, then checks the shape of the usage text. A
 * refusal must explain itself and leave the caller's frame limit as it was; a success must leave
 * the error empty and set the limit, to 0 when none was given.
 */
#include "platform/ShellOptions.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using Weft::ShellOptions;

namespace
{

TEST(ShellOptions, FramesTakesAWholeNumberOfAtLeastOneAndEveryOtherArgumentIsRefused)
{
    // The rows include both sides of the uint64_t limit: 18446744073709551615 is accepted, and the
    // next number is refused instead of wrapping round to 0.
    struct Case
    {
        std::vector<const char*> arguments; // after the program name
        bool parses;
        // Compared only in rows that parse; a refused row is checked against the preset value
        // instead.
        uint64_t maxFrames;
        bool showHelp;
        const char* errorStart;
    } const cases[] = {
        {{}, true, 0, false, ""},
        {{"--frames", "5"}, true, 5, false, ""},
        {{"--frames", "18446744073709551615"}, true, 18446744073709551615ull, false, ""},
        {{"--frames", "3", "--frames", "7"}, true, 7, false, ""},
        {{"--frames"}, false, 0, false, "--frames takes"},
        {{"--frames", "0"}, false, 0, false, "--frames takes"},
        {{"--frames", "-1"}, false, 0, false, "--frames takes"},
        {{"--frames", "+4"}, false, 0, false, "--frames takes"},
        {{"--frames", "5x"}, false, 0, false, "--frames takes"},
        {{"--frames", ""}, false, 0, false, "--frames takes"},
        {{"--frames", "18446744073709551616"}, false, 0, false, "--frames takes"},
        {{"--frames=5"}, false, 0, false, "Unknown option '--frames=5'"},
        {{"-psn_0_1", "--frames", "3"}, false, 0, false, "Unknown option '-psn_0_1'"},
        {{"--frames", "3", "--fullscreen"}, false, 0, false, "Unknown option '--fullscreen'"},
        {{"level.xml"}, false, 0, false, "Unexpected argument 'level.xml'"},
        {{""}, false, 0, false, "Unexpected argument ''"},
        {{"--help"}, true, 0, true, ""},
        {{"-h"}, true, 0, true, ""},
        {{"--frames", "4", "--help"}, true, 4, true, ""},
        // What follows a help request is not read.
        {{"--help", "--bogus"}, true, 0, true, ""},
        {{"--bogus", "--help"}, false, 0, false, "Unknown option '--bogus'"},
    };
    for (const Case& c : cases)
    {
        // No null pointer follows the last argument here, so parse() has only the count to tell it
        // where to stop.
        std::vector<const char*> argv = {"gravelkeep"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        ShellOptions options;
        // A value no row asks for: it must survive a refusal, and a successful parse without
        // --frames must replace it with 0.
        options.maxFrames = 99;
        std::string error;
        const bool parsed = ShellOptions::parse(static_cast<int>(argv.size()), argv.data(), options, error);
        std::string shown;
        for (const char* argument : c.arguments)
            shown += std::string(" ") + argument;
        EXPECT_EQ(c.parses, parsed) << shown;
        EXPECT_EQ(c.parses ? c.maxFrames : 99u, options.maxFrames) << shown;
        EXPECT_EQ(c.parses && c.showHelp, options.showHelp) << shown;
        // A find() result of 0 means the error begins with errorStart. An empty errorStart matches
        // any error, so the next check is the one that demands silence on success.
        EXPECT_EQ(0u, error.find(c.errorStart)) << shown << ": " << error;
        EXPECT_EQ(c.parses, error.empty()) << shown;
    }
}

TEST(ShellOptions, UsageFitsOneScreenAndNamesTheOptionsAndOverrides)
{
    const std::string usage = ShellOptions::usage();
    std::istringstream lines(usage);
    std::string line;
    int count = 0;
    while (std::getline(lines, line))
    {
        ++count;
        EXPECT_LE(line.size(), 80u) << line;
    }
    // getline() yields no extra line after the final newline, so 24 counts real lines of text.
    EXPECT_LE(count, 24);
    EXPECT_EQ('\n', usage.back());
    for (const char* named :
         {"--frames N", "--help", "WEFT_RESOURCE_DIR", "WEFT_USER_DATA_DIR", "SDL_VIDEODRIVER"})
        EXPECT_NE(std::string::npos, usage.find(named)) << named;
}

} // namespace
