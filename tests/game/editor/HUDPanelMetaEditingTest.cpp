/*
 * Drives the meta panel that the fixture's HUD owns, checking first its class, its confirm image
 * and the layout of its five action buttons, then what switching the edit buttons off does to that
 * same panel.
 */
#include "game/editor/HUDPanelMetaEditing.h"

#include "game/editor/EditorHUDFixture.h"

#include <gtest/gtest.h>

using namespace Weft;
using namespace Gravelkeep;

namespace
{

typedef GravelkeepTest::EditorHUDTest HUDPanelMetaEditingTest;

TEST_F(HUDPanelMetaEditingTest, EditorsActionsInTheRowsBelowMainMenu)
{
    ASSERT_NE(nullptr, dynamic_cast<HUDPanelMetaEditing*>(hud->getMetaPanel()));
    HUDPanelMeta& meta = *hud->getMetaPanel();
    EXPECT_EQ("MessageConfirmMainMenuEdit.png", meta.getMainMenuConfirmImage());
    const struct
    {
        const char* name;
        const char* upImage;
        const char* label;
    } rows[] = {
        {"mainMenu", "btn_normal.png", "MAIN MENU"}, {"new", "btn_normal.png", "NEW"},
        {"load", "btn_normal.png", "LOAD"},          {"save", "btn_normal.png", "SAVE"},
        {"test", "btn_test_up.png", "TEST"},
    };
    // Rows are measured from the first button rather than from fixed coordinates, so the panel's
    // own origin doesn't matter. With 47 units between rows, the last one, test (r = 4), must lie
    // 188 below mainMenu.
    const Vector2f first = meta.getChildByName("mainMenu")->m_position;
    for (int r = 0; r < 5; ++r)
    {
        ButtonLabeled* button = dynamic_cast<ButtonLabeled*>(meta.getChildByName(rows[r].name));
        ASSERT_NE(button, nullptr) << rows[r].name;
        EXPECT_EQ(first.y + 47.0f * static_cast<float>(r), button->m_position.y) << rows[r].name;
        EXPECT_EQ(rows[r].upImage, button->getTexture()->getName());
        TextField* label = dynamic_cast<TextField*>(button->getChildByName("out"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(rows[r].label, label->m_text);
    }
    // Switching the edit buttons off reaches the test row, which also swaps its picture, while
    // load stays usable.
    meta.setEditButtonsEnabled(false);
    EXPECT_FALSE(dynamic_cast<SimpleButton&>(*meta.getChildByName("test")).isEnabled());
    EXPECT_EQ("btn_test_disabled.png",
              dynamic_cast<Sprite&>(*meta.getChildByName("test")).getTexture()->getName());
    EXPECT_TRUE(dynamic_cast<SimpleButton&>(*meta.getChildByName("load")).isEnabled());
}

} // namespace
