/*
 * Drives the screen that shows the castles of one area as tappable icons with an info panel above
 * them. Setting an area builds one icon per castle, named by its index, and keeps the panel's host
 * as the topmost child. A tap on an icon records the selection, fills the panel and unfolds it;
 * the close button folds it again. The panel outlives rebuilds and changes of area, while the
 * selection is an index into the current area. The tests step the stage after a tap because
 * folding takes time.
 */
#include "game/ui/AreaScreen.h"

#include "support/ScreenFixture.h"

#include <gtest/gtest.h>

using namespace Gravelkeep;
using namespace Weft;

namespace
{

class AreaScreenTest : public GravelkeepTest::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        screen = new AreaScreen("areaScreen");
        stage().addChild(screen);
    }
    void TearDown() override
    {
        // The screen is released before the base fixture takes the stage down.
        screen = nullptr;
        ScreenTest::TearDown();
    }

    DisplayObject* icon(size_t index) { return find(screen, std::to_string(index)); }
    HUDPanelContainer& host() { return *screen->m_pCastleInfoHost; }
    CastleInfoDisplay& info() { return *screen->m_pCastleInfo; }
    // Names in child order, which is drawing order: the last one lies on top.
    std::vector<std::string> childNames()
    {
        std::vector<std::string> names;
        for (int i = 0; i < screen->getNumChildren(); ++i)
            names.push_back(screen->getChildAt(i)->getName());
        return names;
    }

    AreaScreen::Ptr screen;
};

TEST_F(AreaScreenTest, StartsWithTheBackButtonAndTheHiddenPanel)
{
    EXPECT_EQ((std::vector<std::string>{"back", "castleInfoHost"}), childNames());
    EXPECT_TRUE(host().isMinimized());
    EXPECT_EQ(AreaScreen::kNoSelection, screen->m_selectedLevelIndex);
    // A rebuild before any area is set has to be harmless and leave the area null.
    screen->rebuild();
    EXPECT_EQ(nullptr, screen->m_pArea.get());
}

TEST_F(AreaScreenTest, PutsOneIconPerCastleBelowThePanel)
{
    screen->setArea(area(0, 0));
    EXPECT_EQ("userMaps_bg.jpg", textureOf(screen));
    EXPECT_EQ((std::vector<std::string>{"back", "0", "1", "2", "castleInfoHost"}), childNames());
    EXPECT_EQ(Vector2f(-300, -100), icon(0)->m_position);
    EXPECT_EQ(Vector2f(0.75f, 0.75f), icon(2)->m_scale);
    EXPECT_EQ("campaignMap_castle.png", textureOf(icon(1)));
    EXPECT_EQ(nullptr, find(icon(1), "medal"));

    // An area without castles must also clear away the icons of the area before it.
    screen->setArea(area(2, 0));
    EXPECT_EQ((std::vector<std::string>{"back", "castleInfoHost"}), childNames());
}

TEST_F(AreaScreenTest, IconsShowTheCrushAndTheMedalOfTheBestResult)
{
    // The first castle's limits: gold 1, silver 2, bronze 4.
    struct Case
    {
        int shots;
        const char* texture;
        const char* medal; // "" = no medal
    } const cases[] = {
        {1, "campaignMap_castleCrushed.png", "interface_medalGold.png"},
        {2, "campaignMap_castleCrushed.png", "interface_medalSilver.png"},
        {3, "campaignMap_castleCrushed.png", "interface_medalBronze.png"},
        {4, "campaignMap_castleCrushed.png", "interface_medalBronze.png"},
        {5, "campaignMap_castleCrushed.png", ""},
    };
    for (const Case& c : cases)
    {
        // Each case needs a castle without a record, as the icon shows the best result: the 1 shot
        // of the first case would otherwise outdo all that follow.
        player().resetProgress();
        crush(0, 0, 0, c.shots);
        // The same area is set again each time, and its icons have to pick up the new result.
        screen->setArea(area(0, 0));
        EXPECT_EQ(c.texture, textureOf(icon(0))) << c.shots;
        DisplayObject* medal = find(icon(0), "medal");
        // The limits are inclusive: 2 shots still earn silver, 3 miss it and fall to bronze, 4
        // keep bronze, and 5 leave the castle crushed but without a medal.
        EXPECT_EQ(c.medal, medal ? textureOf(medal) : std::string()) << c.shots;
        if (medal)
        {
            EXPECT_EQ(Vector2f(0, 24), medal->m_position);
            EXPECT_EQ(Vector2f(0.75f, 0.75f), medal->m_scale);
        }
    }
}

TEST_F(AreaScreenTest, ADisabledCastleIsDimmedAndIgnoresTaps)
{
    screen->setArea(area(0, 1));
    // All four channels stand at 0x55, a third of full, so the icon is both darker and more
    // transparent.
    EXPECT_EQ(0x55555555u, icon(1)->m_color.value);
    const Vector2f p = stagePointOf(icon(1));
    // The hit test passes through the dimmed icon and finds the screen behind it, so the tap below
    // has no icon to act on.
    EXPECT_EQ(screen.get(), objectAt(p));
    touches().tap(p);
    step(10);
    EXPECT_TRUE(host().isMinimized());
    EXPECT_EQ(AreaScreen::kNoSelection, screen->m_selectedLevelIndex);
}

TEST_F(AreaScreenTest, ATappedIconOpensThePanelOutOfTheIcon)
{
    crush(0, 0, 1, 3);
    screen->setArea(area(0, 0));
    // Empties the list of sounds played, so that the check after the tap sees that tap's sound
    // alone.
    m_pAudio->takePlayed();
    tap(icon(1));
    EXPECT_EQ(1u, screen->m_selectedLevelIndex);
    EXPECT_EQ("Saltmarsh Gate", info().getCastleName());
    EXPECT_EQ("3 shots", info().m_pMinShotsDefeated->m_text);
    EXPECT_EQ("5", info().m_pShotsForBronze->m_text);
    EXPECT_EQ(std::vector<std::string>{"pageTurn"}, m_pAudio->takePlayed());
    EXPECT_TRUE(host().isRestoring());
    // The folded state is set anew for the tapped castle, which makes the panel grow out of that
    // icon rather than from a fixed place.
    const MovieClip::Keyframe minimized = host().getMinimizedState();
    ASSERT_TRUE(minimized.hasChildState("castleInfo"));
    EXPECT_EQ(Vector2f(0, 50), minimized.m_mapChildStates.at("castleInfo").m_position);
    step(8);
    EXPECT_TRUE(host().isRestored());
    EXPECT_EQ(Vector2f(1, 1), info().m_scale);
}

TEST_F(AreaScreenTest, TappingTheCastleShownDoesNothingAndAnotherFillsThePanelAnew)
{
    screen->setArea(area(0, 0));
    tap(icon(0));
    step(8);
    // Drops the sound of the first opening. The second tap on the same castle must add none and
    // must not restart the unfolding.
    m_pAudio->takePlayed();
    tap(icon(0));
    EXPECT_TRUE(host().isRestored());
    EXPECT_TRUE(m_pAudio->takePlayed().empty());

    // The open panel covers the middle castle; the third lies clear of it.
    tap(icon(2));
    EXPECT_EQ(2u, screen->m_selectedLevelIndex);
    EXPECT_EQ(std::vector<std::string>{"pageTurn"}, m_pAudio->takePlayed());
    EXPECT_TRUE(host().isRestoring());
}

TEST_F(AreaScreenTest, ACastleSharingTheShownNameKeepsThePanelButTakesTheSelection)
{
    screen->setArea(area(0, 0));
    // Castles 1 and 2 of this area have the same name. The panel decides by the name it shows
    // whether it needs filling, so the second tap changes the index alone.
    tap(icon(1));
    step(8);
    tap(icon(2));
    EXPECT_EQ(2u, screen->m_selectedLevelIndex);
    EXPECT_EQ("5", info().m_pShotsForBronze->m_text); // still the first castle of that name
}

TEST_F(AreaScreenTest, CloseFoldsThePanelBackIntoTheIconWhichOpensItAgain)
{
    screen->setArea(area(0, 0));
    tap(icon(2));
    step(8);
    m_pAudio->takePlayed();
    tap(info().m_pButtonClose);
    EXPECT_EQ(std::vector<std::string>{"pageTurn"}, m_pAudio->takePlayed());
    // Closing runs over several steps, so the host is first on its way and folded only after the
    // steps below.
    EXPECT_TRUE(host().isMinimizing());
    step(8);
    EXPECT_TRUE(host().isMinimized());
    // The folded panel sits on the icon's centre and must not swallow the next tap there.
    tap(icon(2));
    EXPECT_TRUE(host().isRestoring());
}

TEST_F(AreaScreenTest, TheFoldedPanelIsNotDrawn)
{
    screen->setArea(area(0, 0));
    step();
    // Folded at the start and after closing: not even a speck where it is parked.
    EXPECT_FALSE(host().isRenderable());
    tap(icon(2));
    // One step into the unfolding the host must already be drawn, or the start of the movement
    // would be lost.
    step();
    EXPECT_TRUE(host().isRenderable()); // opening
    step(8);
    EXPECT_TRUE(host().isRenderable());
    tap(info().m_pButtonClose);
    step();
    EXPECT_TRUE(host().isRenderable()); // closing
    step(8);
    EXPECT_TRUE(host().isMinimized());
    EXPECT_FALSE(host().isRenderable());
}

TEST_F(AreaScreenTest, RebuildKeepsThePanelUpAboveTheIconsAndTheSelection)
{
    screen->setArea(area(0, 0));
    tap(icon(0));
    step(8);
    // The result changes while the panel is open, so the rebuild has to replace the icon beneath
    // it without folding the panel or covering it with new icons.
    crush(0, 0, 0, 1);
    screen->rebuild();
    EXPECT_TRUE(host().isRestored());
    EXPECT_EQ("castleInfoHost", childNames().back());
    EXPECT_EQ(0u, screen->m_selectedLevelIndex);
    EXPECT_EQ("campaignMap_castleCrushed.png", textureOf(icon(0)));
}

TEST_F(AreaScreenTest, AnotherAreaForgetsTheSelectionOfTheFirst)
{
    screen->setArea(area(0, 0));
    tap(icon(1));
    step(8);
    screen->setArea(area(0, 1));
    // An index kept from the first area would point at a different castle in this one, so it is
    // reset, although the panel itself stays open.
    EXPECT_EQ(AreaScreen::kNoSelection, screen->m_selectedLevelIndex);
    EXPECT_TRUE(host().isRestored());
    EXPECT_EQ("castleInfoHost", childNames().back());
}

} // namespace
