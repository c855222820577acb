/*
 * Feeds ShellOptions::parse a table of argument lists and checks three results for each: the
 * return value, the frame limit and whether an error text was left. Accepted numbers run from 1 to
 * the largest 64-bit unsigned value, a repeated --frames takes the last one, and no arguments give
 * 0.
 */
#include "platform/ShellOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Weft::ShellOptions;

namespace
{

TEST(ShellOptions, FramesTakesAWholeNumberOfAtLeastOne)
{
    struct Case
    {
        std::vector<const char*> arguments; // after the program name
        bool parses;
        uint64_t maxFrames;
    } const cases[] = {
        {{}, true, 0},
        {{"--frames", "5"}, true, 5},
        {{"-psn_0_1", "--frames", "18446744073709551615"}, true, 18446744073709551615ull},
        {{"--frames", "3", "--frames", "7"}, true, 7},
        {{"--frames"}, false, 0},
        {{"--frames", "0"}, false, 0},
        {{"--frames", "-1"}, false, 0},
        {{"--frames", "+4"}, false, 0},
        {{"--frames", "5x"}, false, 0},
        {{"--frames", ""}, false, 0},
        {{"--frames", "18446744073709551616"}, false, 0},
    };
    for (const Case& c : cases)
    {
        std::vector<const char*> argv = {"gravelkeep"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        ShellOptions options;
        // A value no successful row expects: a failed parse must leave 99 in place, while a parse
        // without --frames must replace it with 0.
        options.maxFrames = 99;
        std::string error;
        const bool parsed = ShellOptions::parse(static_cast<int>(argv.size()), argv.data(), options, error);
        const std::string shown = c.arguments.size() > 1 ? c.arguments.back() : "";
        EXPECT_EQ(c.parses, parsed) << shown;
        EXPECT_EQ(c.parses ? c.maxFrames : 99u, options.maxFrames) << shown;
        EXPECT_EQ(c.parses, error.empty()) << shown;
    }
}

} // namespace
