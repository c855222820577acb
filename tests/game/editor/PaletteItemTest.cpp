/*
 * Checks one palette item on a stage with simulated touches: how its picture, glow and touch area
 * are layered and sized, and how a tap makes it the chosen one. The picture's size drives the
 * rest, since the glow and the touch area are both scaled from it with a margin of 20 units on
 * each side. Choosing happens at the end of a tap, after the listeners have been called, and
 * setting a new picture takes the choice back. Expected scales follow from the texture sizes given
 * to the renderer in each test.
 */
#include "game/editor/PaletteItem.h"

#include "support/UITestFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Weft;
using namespace Gravelkeep;

namespace
{

// Records each tapped button and whether the item already counted as chosen when the event
// arrived.
class Taps : public Object
{
public:
    Taps() : Object("taps", true) {}
    void onTapped(SimpleButton::EventTapped& e)
    {
        buttons.push_back(e.m_pButton);
        // The item is chosen only after its listeners have run.
        chosenWhileHeard = dynamic_cast<PaletteItem*>(e.m_pButton)->isSelected();
    }
    std::vector<SimpleButton*> buttons;
    // Starts as true so that the later check for false fails if no event is heard at all.
    bool chosenWhileHeard = true;
    // The callback points back at this object, so a Taps must outlive the touches that can still
    // reach it.
    Callback<Taps, SimpleButton::EventTapped>::Ptr callback{
        new Callback<Taps, SimpleButton::EventTapped>("onTapped", this, &Taps::onTapped)};
};

// A picture of 88 by 24 over the 32 by 32 glow: the glow is scaled by (4, 2).
class PaletteItemTest : public WeftTest::UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // With 20 units added on each side, the glow's scale is (88 + 40) / 32 = 4 across and (24
        // + 40) / 32 = 2 down.
        renderer().setTextureSize("glowWhite32.png", 32, 32);
        renderer().setTextureSize("floor.png", 88, 24);
        item = new PaletteItem("fl_w");
        item->setItemImage("floor.png");
        item->setPosition(Vector2f(100.0f, 50.0f));
        stage().addChild(item);
    }
    void TearDown() override
    {
        // The item is released before the base class takes down the stage it was added to.
        item = nullptr;
        UITest::TearDown();
    }

    DisplayObject& indicator() { return *item->m_pIndicator; }
    // The glow has two separate visibility flags, and it shows only when both are set.
    bool glowShows() { return indicator().m_isKeyframeVisible && indicator().m_isVisible; }

    PaletteItem::Ptr item;
};

TEST_F(PaletteItemTest, PictureOnTopOfTheGlowOnTopOfTheCatchment)
{
    ASSERT_EQ(3, item->getNumChildren());
    EXPECT_EQ("touch catchment", item->getChildAt(0)->getName());
    EXPECT_EQ("selection-indicator", item->getChildAt(1)->getName());
    EXPECT_EQ("item", item->getChildAt(2)->getName());
    EXPECT_EQ("glowWhite32.png", item->m_pTouchCatchment->getTexture()->getName());
    EXPECT_EQ("glowWhite32.png", item->m_pIndicator->getTexture()->getName());
    EXPECT_EQ(Vector2f(88.0f, 24.0f), item->getItemSize());
    EXPECT_EQ(Vector2f(4.0f, 2.0f), item->m_pTouchCatchment->m_scale);
    EXPECT_EQ(Color(0x01010101u), item->m_pTouchCatchment->m_color);
    EXPECT_FALSE(glowShows());
}

TEST_F(PaletteItemTest, ChosenItemGlowsRedAtRestAndWhiteWhilePressed)
{
    Taps taps;
    item->addEventListener(Event::Tapped, taps.callback, false);
    const Vector2f at = WeftTest::centreOnStage(*item->m_pItem);

    touches().begin(at);
    EXPECT_TRUE(glowShows());
    // On this first press the item is not chosen yet, and the glow already has the colour it keeps
    // at rest afterwards. White appears only when an item that is already chosen is pressed, as in
    // the second press below.
    EXPECT_EQ(Color(0xCC0000CCu), indicator().m_color);
    EXPECT_EQ(Vector2f(4.0f, 2.0f), indicator().m_scale);
    touches().end(at);
    ASSERT_EQ(std::vector<SimpleButton*>{item.get()}, taps.buttons);
    EXPECT_FALSE(taps.chosenWhileHeard);
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(glowShows());
    EXPECT_EQ(Color(0xCC0000CCu), indicator().m_color);

    touches().begin(at);
    EXPECT_EQ(Color(0xFFFFFFFFu), indicator().m_color);
    touches().end(at);
    // Tapping a chosen item does not toggle it off; here only setSelected(false) does that.
    EXPECT_TRUE(item->isSelected());

    item->setSelected(false);
    EXPECT_FALSE(glowShows());
}

TEST_F(PaletteItemTest, TouchAreaReachesTwentyUnitsBeyondThePicture)
{
    Taps taps;
    item->addEventListener(Event::Tapped, taps.callback, false);
    // The picture's right edge lies 44 units right of the item's origin.
    touches().tap(Vector2f(100.0f + 44.0f + 15.0f, 50.0f));
    EXPECT_EQ(1u, taps.buttons.size());
    // The touch area ends at x = 100 + 44 + 20 = 164. The first tap at 159 was inside it, this one
    // at 169 is outside, so the count stays at 1.
    touches().tap(Vector2f(100.0f + 44.0f + 25.0f, 50.0f));
    EXPECT_EQ(1u, taps.buttons.size());
}

TEST_F(PaletteItemTest, NewPictureRescalesTheGlowAndUnchoosesTheItem)
{
    item->setSelected(true);
    renderer().setTextureSize("tall.png", 24, 88);
    item->setItemImage("tall.png");
    EXPECT_FALSE(item->isSelected());
    EXPECT_FALSE(glowShows());
    item->setSelected(true);
    // The sides have changed places, and so have the factors: (24 + 40) / 32 = 2 and (88 + 40) /
    // 32 = 4.
    EXPECT_EQ(Vector2f(2.0f, 4.0f), indicator().m_scale);
}

TEST_F(PaletteItemTest, GlowWithoutAnImageKeepsAFiniteScale)
{
    item->setIndicatorImage("");
    item->setSelected(true);
    // A glow size of zero would make the quotient of picture and glow infinite, so the scale has
    // to stay at 1 on both axes.
    EXPECT_TRUE(std::isfinite(indicator().m_scale.x));
    EXPECT_TRUE(std::isfinite(indicator().m_scale.y));
    EXPECT_EQ(Vector2f(1.0f, 1.0f), indicator().m_scale);

    PaletteItem::Ptr empty(new PaletteItem("empty"));
    EXPECT_EQ(Vector2f(0.0f, 0.0f), empty->getItemSize());
}

} // namespace
