// The ammunition selector and its palette in the play HUD, tapped through the stage.
#include "game/ui/AmmoSelector.h"

#include "game/flow/InteractionModePlay.h"
#include "game/world/Trebuchet.h"
#include "game/world/World.h"
#include "support/GameStageFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Weft;
using namespace Gravelkeep;

namespace
{

// Every test plays a real castle and reaches the selector through the play HUD. The hud, selector
// and palette pointers are borrowed from the stage's HUD; the castle is the one object the fixture
// holds by reference.
class AmmoSelectorTest : public WeftTest::GameStageTest
{
protected:
    void SetUp() override
    {
        GameStageTest::SetUp();
        createStage();
        castle = new LevelInfo("castle");
        castle->m_levelData = "1~c_k:150,392@0|";
        stage().playLevel(castle);
        hud = stage().getInteractionModePlay()->getHUD();
        selector = hud->getPanelGame()->getAmmoSelector();
        palette = selector->getPalette();
        step(16);
    }
    void TearDown() override
    {
        // The castle reference goes before the base fixture takes the stage down.
        castle = nullptr;
        GameStageTest::TearDown();
    }

    // The palette open with these types, as a tap on the selector opens it.
    void openWith(const std::vector<int>& types, int current)
    {
        // Fills the palette by hand, so that a test picks its own types instead of those the
        // castle offers. The trebuchet is not touched: a test that compares its selection must set
        // it separately.
        selector->setSelectedAmmo(current);
        palette->setAmmoTypes(types, current);
        palette->m_isVisible = true;
    }
    std::vector<int> shownTypes() const
    {
        std::vector<int> types;
        // The dismiss cell's constant is an index, not a count, so the loop includes it and yields
        // nine entries. A hidden cell reads as -1 whatever type it still holds.
        for (int i = 0; i <= AmmoPalette::s_dismissCell; ++i)
            types.push_back(palette->getButton(i)->m_isVisible ? palette->getButton(i)->m_ammoType : -1);
        return types;
    }
    static std::string iconOf(DisplayObjectContainer& button, const char* child = "typeIcon")
    {
        // A missing child, a child that is no Sprite and a Sprite without texture all give an
        // empty name, so a wrong tree fails the comparison instead of crashing the test.
        Sprite* icon = dynamic_cast<Sprite*>(button.getChildByName(child));
        return icon && icon->getTexture() ? icon->getTexture()->getName() : "";
    }

    LevelInfo::Ptr castle;
    HUDGame* hud = nullptr;
    AmmoSelector* selector = nullptr;
    AmmoPalette* palette = nullptr;
};

TEST_F(AmmoSelectorTest, CellsStandInRowsOfThreeWithTheDismissEntryApart)
{
    // Columns and rows lie 75 apart, from (-108, -113). The ninth cell would fall on (42, 37) in
    // that grid but stands at (67, 79), apart from the types.
    const Vector2f expected[] = {{-108, -113}, {-33, -113}, {42, -113}, {-108, -38}, {-33, -38},
                                 {42, -38},    {-108, 37},  {-33, 37},  {67, 79}};
    ASSERT_EQ(palette->getNumChildren(), 9);
    for (int i = 0; i <= AmmoPalette::s_dismissCell; ++i)
    {
        EXPECT_EQ(palette->getButton(i)->m_position, expected[i]) << i;
        EXPECT_FLOAT_EQ(palette->getButton(i)->m_scale.x, i < 8 ? 0.9f : 1.0f) << i;
    }
    EXPECT_EQ(palette->m_scale, Vector2f(0.75f, 0.75f));
    EXPECT_EQ(palette->m_position, Vector2f(-50, -60));
}

TEST_F(AmmoSelectorTest, TypesFillTheCellsInOrderAndTheLastCellDismisses)
{
    struct Case
    {
        std::vector<int> types;
        std::vector<int> shown; // per cell, -1 hidden
    };
    // Accepted types close up without gaps: of STONE_NONE, 2, -1, 99 and 13 only 2 and 13 remain,
    // and they take cells 0 and 1. The last cell carries STONE_NONE, even when the list is empty.
    const Case cases[] = {
        {{0, 6, 9}, {0, 6, 9, -1, -1, -1, -1, -1, STONE_NONE}},
        {{0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7, STONE_NONE}},
        // More types than cells never displace the dismiss entry.
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 1, 2, 3, 4, 5, 6, 7, STONE_NONE}},
        // What is no ammunition is left out.
        {{STONE_NONE, 2, -1, 99, 13}, {2, 13, -1, -1, -1, -1, -1, -1, STONE_NONE}},
        {{}, {-1, -1, -1, -1, -1, -1, -1, -1, STONE_NONE}},
    };
    for (const Case& c : cases)
    {
        openWith(c.types, STONE_BOMB);
        EXPECT_EQ(shownTypes(), c.shown) << c.types.size();
        // The dismiss cell pictures the current selection, also when that type is not in the list,
        // as in the empty case.
        EXPECT_EQ(iconOf(*palette->getButton(8)), Trebuchet::getStoneInfo(STONE_BOMB).m_iconTexture);
    }
}

TEST_F(AmmoSelectorTest, TappingATypeHandsItToTheTrebuchetShowsItAndCloses)
{
    // Opens on type 0, so that both the selector and the trebuchet have to change for the checks
    // on the bomb to hold.
    openWith({0, 6, 9}, 0);
    touches().tap(*palette->getButton(1));
    EXPECT_FALSE(selector->isPaletteOpen());
    EXPECT_EQ(selector->getSelectedType(), STONE_BOMB);
    EXPECT_EQ(World::getInstance()->getTrebuchet()->getSelectedStoneType(), STONE_BOMB);
    EXPECT_EQ(iconOf(*selector, "selectedAmmo"), Trebuchet::getStoneInfo(STONE_BOMB).m_iconTexture);
}

TEST_F(AmmoSelectorTest, TheDismissEntryClosesAndKeepsTheSelection)
{
    // Both sides start on the same stone, because openWith sets the selector but not the
    // trebuchet. Otherwise the last check could not tell a kept selection from one that was never
    // equal.
    World::getInstance()->getTrebuchet()->selectStoneType(STONE_MEDIUM);
    openWith({0, 6, 9}, STONE_MEDIUM);
    touches().tap(*palette->getButton(8));
    EXPECT_FALSE(selector->isPaletteOpen());
    EXPECT_EQ(selector->getSelectedType(), STONE_MEDIUM);
    EXPECT_EQ(World::getInstance()->getTrebuchet()->getSelectedStoneType(), STONE_MEDIUM);
}

TEST_F(AmmoSelectorTest, TappingTheSelectorOpensThePaletteAndAgainNeitherRefillsNorCloses)
{
    EXPECT_FALSE(selector->isPaletteOpen());
    touches().tap(*selector);
    ASSERT_TRUE(selector->isPaletteOpen());
    palette->getButton(0)->m_ammoType = STONE_MOONSTONE; // would change on a refill
    // The open palette's dismiss entry lies over the selector, so no touch reaches it now.
    Weft::Vector2f dismiss = WeftTest::centreOnStage(*palette->getButton(8));
    Weft::Vector2f own = WeftTest::centreOnStage(*selector->getChildByName("background"));
    // The two centres may differ by less than 2 units, horizontal and vertical distance added
    // together.
    EXPECT_LT(std::abs(dismiss.x - own.x) + std::abs(dismiss.y - own.y), 2.0f);
    // Calls the handler directly, since a tap at this place would land on the dismiss entry and
    // close the palette.
    selector->onTapped();
    EXPECT_TRUE(selector->isPaletteOpen());
    EXPECT_EQ(palette->getButton(0)->m_ammoType, STONE_MOONSTONE);
}

TEST_F(AmmoSelectorTest, TheEquippedSkinDrawsThePlainStones)
{
    // The skin is set before the icons are filled in. Small stones then take the picture with the
    // skin's number, in the selector, the type cell and the dismiss cell alike, while the bomb
    // keeps its own icon.
    PlayerInfo::getInstance()->setCurrentSkin(3);
    openWith({STONE_SMALL, STONE_BOMB}, STONE_SMALL);
    EXPECT_EQ(iconOf(*selector, "selectedAmmo"), "ammo_rockSmall3.png");
    EXPECT_EQ(iconOf(*palette->getButton(0)), "ammo_rockSmall3.png");
    EXPECT_EQ(iconOf(*palette->getButton(8)), "ammo_rockSmall3.png");
    EXPECT_EQ(iconOf(*palette->getButton(1)), Trebuchet::getStoneInfo(STONE_BOMB).m_iconTexture);
}

TEST_F(AmmoSelectorTest, GlowsShowEightUnitsAroundTheirPicture)
{
    openWith({STONE_BOMB}, STONE_SMALL);
    Sprite& icon = dynamic_cast<Sprite&>(*palette->getButton(0)->getChildByName("typeIcon"));
    Sprite& glow = dynamic_cast<Sprite&>(*palette->getButton(0)->getChildByName("glow"));
    const Vector2f scaled = icon.getScaledSize();
    const Vector2f glowSize = glow.getTextureWindowSize();
    // The width divides below, so an unloaded glow texture has to stop the test here.
    ASSERT_GT(glowSize.x, 0.0f);
    // The glow is stretched to the icon's drawn size plus 8 units on each side. An icon 60 wide
    // with a glow window 38 wide would need (60 + 16) / 38 = 2.
    EXPECT_FLOAT_EQ(glow.m_scale.x, (scaled.x + 16) / glowSize.x);
    EXPECT_FLOAT_EQ(glow.m_scale.y, (scaled.y + 16) / glowSize.y);
    // Pressed, the glow flashes large.
    EXPECT_EQ(palette->getButton(0)->getKeyframe("down")->m_mapChildStates.at("glow").m_scale,
              Vector2f(6, 6));

    // A sprite without a texture has no size to divide by, so the scale has to fall back to 1.
    Sprite::Ptr bare(new Sprite("bare"));
    EXPECT_EQ(AmmoSelector::glowScaleAround(icon, *bare), Vector2f(1, 1));
}

TEST_F(AmmoSelectorTest, ChoosingWithoutAWorldOnlyUpdatesTheSelector)
{
    openWith({STONE_SMALL, STONE_BOMB}, STONE_SMALL);
    stage().showFrontEnd(false);
    step(10);
    ASSERT_EQ(World::getInstance(), nullptr);
    // The event is built by hand because the play mode has been left by now. The handler has to
    // cope with a null World and still update the selector and close the palette, both of which
    // outlive the World here.
    SimpleButton::EventTapped tapped(palette->getButton(1));
    palette->onAmmoButtonTapped(tapped);
    EXPECT_EQ(selector->getSelectedType(), STONE_BOMB);
    EXPECT_FALSE(selector->isPaletteOpen());
}

} // namespace
