#include "game/editor/HUDPanelTab.h"

#include "game/ui/HUDPanel.h"
#include "support/UITestFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Weft;
using namespace Gravelkeep;

namespace
{

// Records which tabs it is asked to select.
class RecordingPanel : public HUDPanel
{
public:
    // It needs no parent HUD, because the tab calls nothing on it here but selectTab, and that
    // merely records the pointer.
    RecordingPanel() : HUDPanel(nullptr, "panel") {}
    void selectTab(HUDPanelTab* tab) override { asked.push_back(tab); }
    std::vector<HUDPanelTab*> asked;
};

class HUDPanelTabTest : public WeftTest::UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        renderer().setTextureSize("tab.png", 52, 58);
        panel = new RecordingPanel();
        panel->setPosition(Vector2f(-200.0f, 0.0f));
        stage().addChild(panel);
        // The panel is given twice over: here as the owner that gets the selection requests, and
        // below as the display parent. The orphan in the last test has no owner but is still on
        // the stage.
        tab = new HUDPanelTab(panel, "walls-tab");
        tab->getButton()->setTextureByName("tab.png", true);
        panel->addChild(tab);
    }
    void TearDown() override
    {
        // The test's references are dropped before the base fixture takes down the stage they were
        // placed on.
        tab = nullptr;
        panel = nullptr;
        UITest::TearDown();
    }

    Vector2f buttonPosition() { return tab->getButton()->m_position; }

    SmartPtr<RecordingPanel> panel;
    HUDPanelTab::Ptr tab;
};

TEST_F(HUDPanelTabTest, StartsUnselectedWithItsOnlyChildTheButton)
{
    ASSERT_EQ(1, tab->getNumChildren());
    EXPECT_EQ("button", tab->getChildAt(0)->getName());
    EXPECT_EQ(Vector2f(26.0f, 32.0f), buttonPosition());
    EXPECT_EQ(nullptr, tab->m_pSelectionFrame.get());
    EXPECT_EQ(panel.get(), tab->m_pOwner.get());
}

TEST_F(HUDPanelTabTest, SelectedTabSlidesRightAndShowsItsFrame)
{
    tab->setSelectionFrameImage("tab_selection_frame.png", Vector2f(1.0f, 2.0f));
    Sprite* frame = tab->m_pSelectionFrame.get();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ("decoration", frame->getName());
    EXPECT_EQ(frame, tab->getButton()->getChildByName("decoration"));
    EXPECT_EQ(Vector2f(1.0f, 2.0f), frame->m_position);
    EXPECT_FALSE(frame->m_isVisible);

    tab->setSelected(true);
    // The frame appears at once, while the button takes several frames to slide 8 units from x 26
    // to 34: after 3 steps it is under way, after 9 it has arrived. Deselecting runs the same way
    // back.
    EXPECT_TRUE(frame->m_isVisible);
    step(3);
    EXPECT_GT(buttonPosition().x, 26.0f);
    EXPECT_LT(buttonPosition().x, 34.0f);
    step(6);
    EXPECT_EQ(Vector2f(34.0f, 32.0f), buttonPosition());

    tab->setSelected(false);
    EXPECT_FALSE(frame->m_isVisible);
    step(9);
    EXPECT_EQ(Vector2f(26.0f, 32.0f), buttonPosition());
}

TEST_F(HUDPanelTabTest, NewFrameAndIconReplaceTheOldOnes)
{
    tab->setSelectionFrameImage("tab_selection_frame.png", Vector2f());
    // Holding a reference keeps the old frame alive after it is replaced, so its parent and index
    // can still be asked for.
    Sprite::Ptr first = tab->m_pSelectionFrame;
    tab->setSelectionFrameImage("tab.png", Vector2f());
    EXPECT_EQ(nullptr, first->getParent());
    EXPECT_EQ(-1, tab->getButton()->getChildIndex(first));

    tab->setIcon("icon_walls.png");
    tab->setIcon("icon_props.png");
    int icons = 0;
    // Each comparison adds 1 or 0, so the sum is the number of children named icon; 2 would mean
    // that the first icon was left behind.
    for (int i = 0; i < tab->getButton()->getNumChildren(); ++i)
        icons += tab->getButton()->getChildAt(i)->getName() == "icon";
    EXPECT_EQ(1, icons);
    Sprite* icon = dynamic_cast<Sprite*>(tab->getButton()->getChildByName("icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ("icon_props.png", icon->getTexture()->getName());
    // The icon is drawn over the frame.
    EXPECT_EQ(tab->getButton()->getNumChildren() - 1, tab->getButton()->getChildIndex(icon));
}

TEST_F(HUDPanelTabTest, TappingTheTabAsksItsPanelToSelectIt)
{
    touches().tap(*tab->getButton());
    EXPECT_EQ(std::vector<HUDPanelTab*>{tab.get()}, panel->asked);

    // A tab whose panel is gone does nothing.
    HUDPanelTab::Ptr orphan(new HUDPanelTab(nullptr, "orphan"));
    orphan->getButton()->setTextureByName("tab.png", true);
    // Placed well to the right of the first tab, so the tap can't land on that one and be recorded
    // by its panel.
    orphan->setPosition(Vector2f(200.0f, 0.0f));
    stage().addChild(orphan);
    touches().tap(*orphan->getButton());
    EXPECT_EQ(1u, panel->asked.size());
}

} // namespace
