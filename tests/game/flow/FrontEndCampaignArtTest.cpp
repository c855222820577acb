#include "game/flow/FrontEnd.h"

#include "engine/core/Platform.h"
#include "support/ScreenFixture.h"

#include <gtest/gtest.h>

using namespace Gravelkeep;
using namespace Weft;

namespace
{

class FrontEndCampaignArtTest : public GravelkeepTest::ScreenTest
{
};

// Every picture the menus ask for while showing the shipped campaign is in the bundle.
TEST_F(FrontEndCampaignArtTest, EveryPictureOfTheShippedCampaignsScreensIsInTheBundle)
{
    const std::string path = Platform::getResourcePath("universe.xml");
    if (path.empty())
        GTEST_SKIP() << "the bundle has no campaign";
    PlayerInfo::releaseInstance();
    Universe::releaseInstance();
    Universe* shipped = new Universe("universe");
    shipped->loadFromFile(path);
    new PlayerInfo("playerInfo");
    ASSERT_EQ(3u, shipped->getContinentCount());

    FrontEnd::Ptr frontEnd = new FrontEnd("frontEnd");
    frontEnd->init();
    stage().addChild(frontEnd);
    frontEnd->setShown(true, true, true);
    frontEnd->show(true, false);
    step(15);
    // The screens not opened here are built as their first opening builds them.
    for (FrontEnd::State state : {FrontEnd::FS_GoForth, FrontEnd::FS_RegionScreen, FrontEnd::FS_AreaScreen,
                                  FrontEnd::FS_RankScreen})
        frontEnd->buildScreen(state);
    ContinentScreen& carousel = *frontEnd->m_pContinentScreen;
    for (size_t c = 0; c < shipped->getContinentCount(); ++c)
    {
        // Each continent in front, once locked and once unlocked.
        for (bool unlocked : {false, true})
        {
            carousel.rebuild();
            carousel.m_placards[c]->m_isUnlocked = unlocked;
            carousel.m_angle = static_cast<float>(c) * 120.0f;
            carousel.layoutPlacards();
        }
        frontEnd->m_pRegionScreen->setContinent(shipped->getContinent(c));
        for (size_t a = 0; a < shipped->getContinent(c)->getAreaCount(); ++a)
            frontEnd->m_pAreaScreen->setArea(shipped->getContinent(c)->getArea(a));
    }
    for (const auto& entry : renderer().loaded())
        EXPECT_NE("", Platform::getResourcePath(entry.first)) << entry.first;
}

} // namespace
