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
#include <vector>

namespace
{

#ifdef GRAVELKEEP_CAMPAIGN_CHECK
struct CheckRun
{
    std::string output;
    std::vector<std::string> castleLines; // the lines " / " marks (not the summary or banners)
    int status = -1;
};

// Runs the checker on every core (the castles are independent, and the check is the suite's
// longest test).
CheckRun runCheck(const std::string& arguments)
{
    const std::string command = "'" GRAVELKEEP_CAMPAIGN_CHECK "' --jobs " +
                                std::to_string(std::max(1u, std::thread::hardware_concurrency())) + " " +
                                arguments + " 2>&1";
    CheckRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, n);
    run.status = pclose(pipe);
    std::istringstream lines(run.output);
    std::string line;
    while (std::getline(lines, line))
        if (line.find(" / ") != std::string::npos)
            run.castleLines.push_back(line);
    return run;
}
#endif

} // namespace

TEST(CampaignCheck, EveryCastleStandsAndIsWonWithinItsLimitsThroughTheRealWorld)
{
#ifndef GRAVELKEEP_CAMPAIGN_CHECK
    GTEST_SKIP() << "the campaign checker is not built in this configuration";
#else
    const CheckRun run = runCheck("");
    for (const std::string& line : run.castleLines)
    {
        EXPECT_NE(line.find(": stands "), std::string::npos) << line;
        EXPECT_NE(line.find("; first shot kills on "), std::string::npos) << line;
        EXPECT_EQ(line.find("WINDOW TOO NARROW"), std::string::npos) << line;
        EXPECT_NE(line.find("; won in "), std::string::npos) << line;
        EXPECT_EQ(line.find("gold below"), std::string::npos) << line;
    }
    EXPECT_EQ(run.castleLines.size(), Campaign::castles().size()) << run.output;
    ASSERT_TRUE(WIFEXITED(run.status)) << run.output;
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.output;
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
    const CheckRun run = runCheck("--people --trials 30" + names);
    for (const std::string& line : run.castleLines)
    {
        EXPECT_NE(line.find("; noisy player (30 trials): median "), std::string::npos) << line;
        EXPECT_EQ(line.find("below the noisy player's"), std::string::npos) << line;
    }
    EXPECT_EQ(run.castleLines.size(), Campaign::continents().size()) << run.output;
    ASSERT_TRUE(WIFEXITED(run.status)) << run.output;
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.output;
#endif
}
