/*
 * Checks the base HUD on a bare stage, without a castle or menu behind it. The HUD is created,
 * added to the stage and then initialised, which builds its popup host and the meta panel in its
 * sliding host. Taps on the panel's tab start a slide that takes eight frames, whereas the direct
 * calls used for setup take effect at once. The main menu button goes through a confirmation popup
 * that hides the HUD while it is open.
 */
#include "game/ui/HUD.h"

#include "engine/display/Sprite.h"
#include "support/UITestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Weft;
using namespace Gravelkeep;

namespace
{

// The smallest concrete HUD: it supplies only the meta panel and passes itself on as the panel's
// owner.
class PlainHUD : public HUD
{
public:
    PlainHUD() : HUD("hud") {}
    HUDPanelMeta::Ptr createMetaPanel() override { return new HUDPanelMeta(this, "meta"); }
};

// Records the handlers a meta panel's callbacks reach.
class Taps : public Object
{
public:
    Taps() : Object("taps", true) {}
    void onTapped(Event&) { ++count; }
    int count = 0;
    Callback<Taps>::Ptr callback{new Callback<Taps>("onTapped", this, &Taps::onTapped)};
};

// The HUD is initialised but still hidden when a test begins, so tests that tap on it call showHUD
// first.
class HUDTest : public WeftTest::UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        hud = new PlainHUD();
        stage().addChild(hud);
        // Initialising is a separate step because it needs createMetaPanel, a virtual method. A
        // call from the base constructor would not reach the override in PlainHUD.
        hud->init();
    }
    void TearDown() override
    {
        hud = nullptr;
        UITest::TearDown();
    }

    void showHUD()
    {
        hud->setShown(true, true, true);
        step();
    }
    DisplayObject& metaChild(const std::string& path) { return *find(hud, "meta-host/meta/" + path); }
    float arrowRotation() { return metaChild("hide-show/arrows").m_rotationDegrees; }

    HUD::Ptr hud;
};

TEST_F(HUDTest, InitCollapsesTheMetaPanelAndHidesTheHUD)
{
    EXPECT_FALSE(hud->m_isVisible);
    EXPECT_TRUE(hud->getMetaHost()->isMinimized());
    EXPECT_FALSE(hud->isMetaShown());
    ASSERT_NE(hud->getMetaPanel(), nullptr);
    EXPECT_EQ(hud->getMetaPanel()->getName(), "meta");
    EXPECT_EQ(hud->getMetaPanel()->getOwner(), hud.get());
    // The popup host lies below the meta host in the drawing order.
    EXPECT_EQ(hud->getChildAt(0)->getName(), "popupHost");
    EXPECT_EQ(hud->getChildAt(1)->getName(), "meta-host");
}

TEST_F(HUDTest, MetaPanelLiesOutsideTheRightEdgeOrInsideIt)
{
    // The 1024 by 768 design screen: 309 units below the top edge, 94.5 units either side of it.
    EXPECT_EQ(hud->getMetaPanel()->m_position, Vector2f(512 + 94.5f, 309 - 384));
    hud->showMeta(true);
    // Collapsed, the panel's centre is at x 606.5, and open it is at 417.5. It travels 189 units
    // and stays at y -75.
    EXPECT_EQ(hud->getMetaPanel()->m_position, Vector2f(512 - 94.5f, 309 - 384));
    EXPECT_TRUE(hud->isMetaShown());
    EXPECT_EQ(arrowRotation(), -180.0f);
}

TEST_F(HUDTest, HidingTheHUDSlidesTheMetaHostRight)
{
    showHUD();
    EXPECT_EQ(hud->getMetaHost()->m_position, Vector2f(0, 0));
    hud->setShown(false, true, false);
    // The whole host moves 52 units, so the tab at the left of the collapsed panel goes with it.
    EXPECT_EQ(hud->getMetaHost()->m_position, Vector2f(52, 0));
}

TEST_F(HUDTest, SecondTapOnTheTabWhileThePanelTravelsIsIgnored)
{
    showHUD();
    touches().tap(metaChild("hide-show"));
    EXPECT_TRUE(hud->getMetaHost()->isRestoring());
    // Three frames leave the slide unfinished. The second tap must not turn it round, and the five
    // frames after it complete the usual eight.
    step(3);
    touches().tap(metaChild("hide-show"));
    EXPECT_TRUE(hud->getMetaHost()->isRestoring());
    step(5);
    EXPECT_TRUE(hud->isMetaShown());
    EXPECT_EQ(arrowRotation(), -180.0f);
    // Ten more frames show that the ignored tap was not kept for later, when it would have closed
    // the panel again.
    step(10);
    EXPECT_TRUE(hud->isMetaShown());
}

TEST_F(HUDTest, TabClosesAnOpenPanel)
{
    showHUD();
    hud->showMeta(true);
    touches().tap(metaChild("hide-show"));
    EXPECT_TRUE(hud->getMetaHost()->isMinimizing());
    step(8);
    EXPECT_TRUE(hud->getMetaHost()->isMinimized());
    EXPECT_EQ(arrowRotation(), 0.0f);
}

TEST_F(HUDTest, HidePanelsCollapsesAnOpenPanelInTheSameFrame)
{
    showHUD();
    hud->showMeta(true);
    // The arrows have to turn back in the same call as the panel, since no frame is stepped before
    // the check.
    hud->hidePanels(true);
    EXPECT_TRUE(hud->getMetaHost()->isMinimized());
    EXPECT_EQ(arrowRotation(), 0.0f);
}

TEST_F(HUDTest, HidingTheHUDCollapsesThePanels)
{
    showHUD();
    hud->showMeta(true);
    hud->setShown(false, false, true);
    EXPECT_FALSE(hud->isMetaShown());
}

TEST_F(HUDTest, HUDClaimsNoTouchOutsideItsChildren)
{
    // The touch is at the centre of the screen, where the HUD has nothing to press. If the HUD
    // claimed it, the scene beneath could not be played.
    EventTouch touch(Event::TouchBegin, &stage(), &stage(), 1, 1, Vector2f(0, 0), Vector2f(0, 0), 1, 0);
    EXPECT_FALSE(hud->capturesTouch(touch));
}

TEST_F(HUDTest, MetaPanelButtonsStandInRows)
{
    HUDPanelMeta& meta = *hud->getMetaPanel();
    EXPECT_EQ(meta.m_nButtons, 1);
    EXPECT_EQ(metaChild("mainMenu").m_position, Vector2f(7, -70));
    Taps taps;
    ButtonLabeled::Ptr next = meta.addButton("next", "btn_normal.png", "btn_down.png", "btn_disabled.png",
                                             "NEXT", taps.callback, true);
    EXPECT_EQ(next->m_position, Vector2f(7, -23));
    // A given row places the button there, here over the main menu button in row 0. It still
    // raises the button count to 3, even though it takes up no new row.
    ButtonLabeled::Ptr over = meta.addButton("over", "btn_normal.png", "btn_down.png", "btn_disabled.png",
                                             "OVER", taps.callback, false, 0);
    EXPECT_EQ(over->m_position, Vector2f(7, -70));
    EXPECT_EQ(meta.m_nButtons, 3);
    // Without a given row, the button count decides the place: -70 plus 3 times 47 is 71. The row
    // at 24 stays empty because the button placed over row 0 was counted too.
    EXPECT_EQ(meta.addButton("later", "a", "b", "c", "L", nullptr, true)->m_position, Vector2f(7, 71));
}

TEST_F(HUDTest, MetaPanelLabelsOfAButton)
{
    DisplayObjectContainer& mainMenu = dynamic_cast<DisplayObjectContainer&>(metaChild("mainMenu"));
    for (const char* name : {"disabled", "out", "down"})
    {
        TextField* label = dynamic_cast<TextField*>(mainMenu.getChildByName(name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->m_text, "MAIN MENU");
        EXPECT_EQ(label->m_alignment, TextField::TA_Centered);
        EXPECT_EQ(label->m_fontSize, 24.0f);
        EXPECT_EQ(label->m_position, Vector2f(-4.8f, -12.0f));
        // The disabled label has 0x33 in each byte, which is 51 of 255, or 20 percent. The other
        // two are fully white.
        EXPECT_EQ(label->m_color.value, std::string(name) == "disabled" ? 0x33333333u : 0xFFFFFFFFu) << name;
    }
    SimpleButton& button = dynamic_cast<SimpleButton&>(metaChild("mainMenu"));
    button.setEnabled(false);
    // All three labels exist as children at the same time, and the button's state picks one
    // through its keyframe visibility.
    EXPECT_TRUE(mainMenu.getChildByName("disabled")->m_isKeyframeVisible);
    EXPECT_FALSE(mainMenu.getChildByName("out")->m_isKeyframeVisible);
}

TEST_F(HUDTest, MetaPanelTabSitsLeftOfTheBackgroundWithTopEdgesLevel)
{
    HUDPanelMeta& meta = *hud->getMetaPanel();
    Sprite* background = dynamic_cast<Sprite*>(meta.getChildAt(0));
    ASSERT_NE(background, nullptr);
    const Vector2f panel = background->getTextureWindowSize();
    const Vector2f tab = meta.getHideShowButton()->getTextureWindowSize();
    ASSERT_GT(panel.x, 0.0f);
    ASSERT_GT(tab.x, 0.0f);
    // Positions are centres, so half of both widths puts the tab directly against the background.
    // With a background of 200 by 600 and a tab of 40 by 100, the tab stands at (-120, -250), and
    // both upper edges are at -300.
    EXPECT_EQ(meta.getHideShowButton()->m_position, Vector2f(-(panel.x + tab.x) / 2, (tab.y - panel.y) / 2));
    EXPECT_EQ(meta.getChildAt(1), meta.getHideShowButton());
    EXPECT_EQ(meta.getChildAt(2)->getName(), "logo");
    EXPECT_EQ(meta.getChildAt(2)->m_position, Vector2f(8, -240));
}

TEST_F(HUDTest, MainMenuAsksForConfirmationAndNoLeavesEverythingAsItWas)
{
    showHUD();
    hud->showMeta(true);
    touches().tap(metaChild("mainMenu"));
    EXPECT_TRUE(hud->isPopupOpen());
    DisplayObject* decoration = find(hud, "popupHost/popup/decoration");
    ASSERT_NE(decoration, nullptr);
    EXPECT_EQ(decoration->m_position, Vector2f(0, -18));
    EXPECT_EQ(dynamic_cast<Sprite*>(decoration)->getTexture()->getName(), "MessageConfirmMainMenuGame.png");
    step(8);
    // The label shows that the HUD has withdrawn behind the question. Answering No has to bring it
    // back to "show", or the player would be left without controls.
    EXPECT_EQ(hud->getCurrentLabel(), "hide");

    touches().tap(*find(hud, "popupHost/popup/No"));
    step(8);
    EXPECT_FALSE(hud->isPopupOpen());
    EXPECT_EQ(hud->getCurrentLabel(), "show");
    EXPECT_TRUE(hud->m_isVisible);
}

TEST_F(HUDTest, EditButtonSwitchesTouchOnlyButtonsThePanelHas)
{
    HUDPanelMeta& meta = *hud->getMetaPanel();
    // None of these buttons has been added yet, so both calls have to pass without finding
    // anything.
    meta.setEditButtonsEnabled(false);
    meta.setLoadEnabled(false);
    ButtonLabeled::Ptr save = meta.addButton("save", "a", "b", "c", "SAVE", nullptr, true);
    // A plain sprite among the children must be passed over, not treated as a button.
    Sprite::Ptr notAButton(new Sprite("test"));
    meta.addChild(notAButton);
    meta.setEditButtonsEnabled(false);
    EXPECT_FALSE(save->isEnabled());
    meta.setEditButtonsEnabled(true);
    EXPECT_TRUE(save->isEnabled());
}

TEST_F(HUDTest, PanelWithoutOwnerIgnoresItsButtons)
{
    HUDPanelMeta::Ptr orphan;
    {
        // The HUD dies at the end of this block while the panel lives on. The panel does not keep
        // its owner alive and reports null afterwards.
        PlainHUD::Ptr gone(new PlainHUD());
        orphan = new HUDPanelMeta(gone.get(), "meta");
    }
    EXPECT_EQ(orphan->getOwner(), nullptr);
    Event event(Event::Tapped);
    // The handlers are called directly and have to return without an owner to act on.
    orphan->onMainMenuTapped(event);
    orphan->onMainMenuConfirmed(event);
    orphan->onPopupDenied(event);
}

} // namespace
