/*
 * Checks the grid of nine user map slots with its close button and prompt, as shown by the editor
 * HUD. Flags given by the caller decide which slots take taps and which show a castle. A tap on an
 * enabled slot is sent out as a selection event carrying the slot's index from 0 to 8, and the
 * close button passes its tap to whichever handler was set last. The tests listen with a small
 * recorder object and reach the slots through the grid's own accessors.
 */
#include "game/editor/HUDPanelUserMapSelection.h"

#include "game/editor/EditorHUDFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Weft;
using namespace Gravelkeep;

namespace
{

// Keeps what listeners are told: slot indices in the order they arrive, and a plain count for
// events whose content doesn't matter. Each callback is bound to this object, so a test can use
// two of them to tell which handler was called.
class Heard : public Object
{
public:
    Heard() : Object("heard", true) {}
    void onSelection(Event& e)
    {
        // The handler receives the base event type, so the slot can be read only after the cast;
        // an event of another type is passed over.
        if (auto* selection = dynamic_cast<HUDPanelUserMapSelection::EventSelection*>(&e))
            slots.push_back(selection->m_slot);
    }
    void onEvent(Event&) { ++count; }
    std::vector<int> slots;
    int count = 0;
    Callback<Heard>::Ptr selection{new Callback<Heard>("onSelection", this, &Heard::onSelection)};
    Callback<Heard>::Ptr callback{new Callback<Heard>("onEvent", this, &Heard::onEvent)};
};

// The grid as the editor HUD owns it, dropped in.
class HUDPanelUserMapSelectionTest : public GravelkeepTest::EditorHUDTest
{
protected:
    void SetUp() override
    {
        EditorHUDTest::SetUp();
        grid = hud->getMapSelection();
        showHUD();
        hud->showMapSelection(true, true);
    }
    void TearDown() override
    {
        // Let go before the HUD that owns the grid is taken down.
        grid = nullptr;
        EditorHUDTest::TearDown();
    }

    ButtonLabeled& slot(int k) { return *grid->getSlotButton(k); }
    // The castle is a child of the slot button, so it is shown, hidden and tinted apart from the
    // button's own picture.
    DisplayObject& castle(int k) { return *slot(k).getChildByName("castle"); }
    std::vector<bool> slotsEnabled()
    {
        std::vector<bool> enabled;
        for (int k = 0; k < 9; ++k)
            enabled.push_back(slot(k).isEnabled());
        return enabled;
    }
    std::vector<bool> castlesVisible()
    {
        std::vector<bool> visible;
        for (int k = 0; k < 9; ++k)
            visible.push_back(castle(k).m_isVisible);
        return visible;
    }

    HUDPanelUserMapSelection::Ptr grid;
};

TEST_F(HUDPanelUserMapSelectionTest, NineSlotsInThreeRowsThenCloseAndPrompt)
{
    EXPECT_EQ("userMaps_bg.jpg", grid->getTexture()->getName());
    ASSERT_EQ(11, grid->getNumChildren());
    for (int k = 0; k < 9; ++k)
    {
        ButtonLabeled* button = dynamic_cast<ButtonLabeled*>(grid->getChildAt(k));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ("map" + std::to_string(k), button->getName());
        // Slots fill the grid row by row: k = 5 is column 2 of row 1, which gives x = 80 * 2 + 30
        // = 190 and y = 80 * 1 - 50 = 30.
        EXPECT_EQ(
            Vector2f(80.0f * static_cast<float>(k % 3) + 30.0f, 80.0f * static_cast<float>(k / 3) - 50.0f),
            button->m_position);
        EXPECT_EQ("mapButton_up.png", button->getTexture()->getName());
        Sprite* label = dynamic_cast<Sprite*>(button->getChildByName("out"));
        ASSERT_NE(label, nullptr);
        // Names and events count slots from 0 while the numerals shown count from 1, so map0
        // carries numeral 1 and map8 numeral 9.
        EXPECT_EQ("numeralOldEnglishText60_" + std::to_string(k + 1) + ".png",
                  label->getTexture()->getName());
        EXPECT_TRUE(label->m_isKeyframeVisible);
        EXPECT_EQ("mapButtonCastle_enabled.png", dynamic_cast<Sprite&>(castle(k)).getTexture()->getName());
    }
    EXPECT_EQ("close", grid->getChildAt(9)->getName());
    // No handler has been set yet, so the close button is present but hidden.
    EXPECT_FALSE(grid->getChildAt(9)->m_isVisible);
    EXPECT_EQ(Vector2f(-446.0f, 343.0f), grid->getChildAt(9)->m_position);
    EXPECT_EQ("prompt", grid->getChildAt(10)->getName());
    EXPECT_EQ(Vector2f(-492.0f, -80.0f), grid->getChildAt(10)->m_position);
}

TEST_F(HUDPanelUserMapSelectionTest, DisabledSlotsGreyTheirCastleAndNumeralAndTakeNoTap)
{
    Heard heard;
    grid->addEventListener(HUDPanelUserMapSelection::s_eventSelection, heard.selection, false);
    // One flag for each slot in index order; slots 0 and 5 are on. Enabling a slot and showing its
    // castle are separate settings, hence the two calls.
    grid->setSlotsEnabled({1, 0, 0, 0, 0, 1, 0, 0, 0});
    grid->setCastlesVisible({1, 0, 0, 0, 0, 1, 0, 0, 0});
    EXPECT_EQ((std::vector<bool>{true, false, false, false, false, true, false, false, false}),
              slotsEnabled());
    EXPECT_EQ((std::vector<bool>{true, false, false, false, false, true, false, false, false}),
              castlesVisible());
    EXPECT_EQ("mapButton_disabled.png", slot(1).getTexture()->getName());
    EXPECT_EQ(Color(0x66666666u), castle(1).m_color);
    // The numeral of a disabled slot is a child of its own, with a darker tint than the castle,
    // and takes the place of the one named out.
    EXPECT_EQ(Color(0x33333333u), slot(1).getChildByName("disabled")->m_color);
    EXPECT_TRUE(slot(1).getChildByName("disabled")->m_isKeyframeVisible);

    // Slot 1 is disabled and must stay silent, so the record holds 5 alone.
    touches().tap(slot(1));
    touches().tap(slot(5));
    EXPECT_EQ(std::vector<int>{5}, heard.slots);

    grid->enableAllSlots();
    grid->hideAllCastles();
    EXPECT_EQ(std::vector<bool>(9, true), slotsEnabled());
    EXPECT_EQ(std::vector<bool>(9, false), castlesVisible());
    touches().tap(slot(8));
    EXPECT_EQ((std::vector<int>{5, 8}), heard.slots);
}

TEST_F(HUDPanelUserMapSelectionTest, CloseButtonShowsOnlyWithAHandler)
{
    Heard first;
    Heard second;
    grid->setCloseHandler(first.callback);
    EXPECT_TRUE(grid->m_pButtonClose->m_isVisible);
    // Setting a handler replaces the earlier one rather than adding to it: a single tap reaches
    // the second and leaves the first at zero.
    grid->setCloseHandler(second.callback);
    touches().tap(*grid->m_pButtonClose);
    EXPECT_EQ(0, first.count);
    EXPECT_EQ(1, second.count);

    // A null handler removes the close button from view, since there would be nothing for it to
    // do.
    grid->setCloseHandler(nullptr);
    EXPECT_FALSE(grid->m_pButtonClose->m_isVisible);
}

TEST_F(HUDPanelUserMapSelectionTest, PromptImageHangsFromItsTopLeftCorner)
{
    // A known size makes the pivot predictable: half of 300 by 60 is (150, 30). With that pivot
    // the bounds begin at zero, so prompts of different sizes share the same top left corner.
    renderer().setTextureSize("prompt.png", 300, 60);
    grid->setPrompt("prompt.png");
    EXPECT_EQ(Vector2f(150.0f, 30.0f), grid->m_pPrompt->m_pivot);
    const Rectanglef bounds = grid->m_pPrompt->getBounds();
    EXPECT_EQ(0.0f, bounds.minX);
    EXPECT_EQ(0.0f, bounds.minY);
}

} // namespace
