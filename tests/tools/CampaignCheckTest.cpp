// The machine check of the campaign: the checker runs every castle through the game's own world
// and this test holds it to its verdict (each castle stands ten seconds without a shot, its first
// shot kills from a window of release frames a person can hit, it is won, and its gold limit is
// one the search reached); the noisy player runs for a few castles.
#include "tools/campaign/CampaignTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>

namespace
{

// Every core: the castles are independent, and the check is the suite's longest test.
std::string checkCommand(const std::string& arguments)
{
#ifdef GRAVELKEEP_CAMPAIGN_CHECK
    return "'" GRAVELKEEP_CAMPAIGN_CHECK "' --jobs " +
           std::to_string(std::max(1u, std::thread::hardware_concurrency())) + " " + arguments + " 2>&1";
#else
    return arguments;
#endif
}

} // namespace

TEST(CampaignCheck, EveryCastleStandsAndIsWonWithinItsLimitsThroughTheRealWorld)
{
#ifndef GRAVELKEEP_CAMPAIGN_CHECK
    GTEST_SKIP() << "the campaign checker is not built in this configuration";
#else
    const std::string command = checkCommand("");
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    const int status = pclose(pipe);

    size_t castleLines = 0;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
    {
        if (line.find(" / ") == std::string::npos)
            continue; // the summary, the physics library's banner
        ++castleLines;
        EXPECT_NE(line.find(": stands "), std::string::npos) << line;
        EXPECT_NE(line.find("; first shot kills on "), std::string::npos) << line;
        EXPECT_EQ(line.find("WINDOW TOO NARROW"), std::string::npos) << line;
        EXPECT_NE(line.find("; won in "), std::string::npos) << line;
        EXPECT_EQ(line.find("gold below"), std::string::npos) << line;
    }
    EXPECT_EQ(castleLines, Campaign::castles().size()) << output;
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
#endif
}

TEST(CampaignCheck, ANoisyPlayerReachesBronzeOnTheFirstCastleOfEachContinent)
{
#ifndef GRAVELKEEP_CAMPAIGN_CHECK
    GTEST_SKIP() << "the campaign checker is not built in this configuration";
#else
    std::string names;
    for (const Campaign::ContinentRow& continent : Campaign::continents())
        names += " \"" + std::string(Campaign::castlesOf(*Campaign::areasOf(continent).front()).front()->name) + "\"";
    FILE* pipe = popen(checkCommand("--people --trials 30" + names).c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    const int status = pclose(pipe);
    size_t castleLines = 0;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
        if (line.find(" / ") != std::string::npos)
        {
            ++castleLines;
            EXPECT_NE(line.find("; noisy player (30 trials): median "), std::string::npos) << line;
            EXPECT_EQ(line.find("below the noisy player's"), std::string::npos) << line;
        }
    EXPECT_EQ(castleLines, Campaign::continents().size()) << output;
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
#endif
}
