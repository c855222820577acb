// The test mode: the edited castle played and handed back to the editor as it was.
#include "game/editor/InteractionModeTest.h"

#include "EditorStageFixture.h"
#include "game/editor/HUDPanelMetaTesting.h"
#include "game/editor/HUDTesting.h"
#include "game/world/Character.h"

#include <gtest/gtest.h>

using namespace Weft;
using namespace Gravelkeep;

namespace
{

// The wall comes first and the king second because that is the order in which SetUp places them. A
// tap at x 1500 is saved as 150 and one at 1550 as 200, so both shift by 1350, while y is kept as
// tapped.
const char* const s_castle = "1~w_w:150,364@0|c_k:200,392@0|";

// Every test starts inside the test mode, entered from the editor's own meta panel with a
// two-piece castle on the stage.
class InteractionModeTestTest : public GravelkeepTest::EditorStageTest
{
protected:
    void SetUp() override
    {
        EditorStageTest::SetUp();
        stage().newUserLevel();
        step(10);
        // Built by the player: a wall, then a king beside it from the palette.
        tapAt(1, Vector2f(1500.0f, 364.0f));
        choosePaletteItem("characters", "c_k");
        tapAt(2, Vector2f(1550.0f, 392.0f));
        // A fatal failure here or below ends SetUp, and gtest then skips the test body, so no test
        // runs on a wrong castle or in another mode.
        ASSERT_EQ(castle(), s_castle);
        openMeta(hud());
        tapWidget("meta-host/meta/test");
        ASSERT_EQ(stage().getCurrentMode(), static_cast<InteractionMode*>(test()));
    }

    InteractionModeTest* test() { return stage().getInteractionModeTest(); }
    HUDGame& testHUD() { return *test()->getHUD(); }
    void openMeta(HUD& host)
    {
        // The same button both hides and shows the panel, so it is tapped only while the panel is
        // hidden. A second call then leaves an open panel open.
        if (!host.isMetaShown())
        {
            touches().tap(*find(&host, "meta-host/meta/hide-show"));
            step(10);
        }
    }
    void tapEdit()
    {
        openMeta(testHUD());
        touches().tap(*find(&testHUD(), "meta-host/meta/edit"));
        step(10);
    }
};

TEST_F(InteractionModeTestTest, TestHUDsMetaPanelHasEditInItsFifthRow)
{
    ASSERT_NE(dynamic_cast<HUDTesting*>(&testHUD()), nullptr);
    EXPECT_EQ(testHUD().getName(), "hudGame");
    auto* meta = dynamic_cast<HUDPanelMetaTesting*>(testHUD().getMetaPanel());
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta->getMainMenuConfirmImage(), "MessageConfirmMainMenuEdit.png");
    auto* edit = dynamic_cast<ButtonLabeled*>(meta->getChildByName("edit"));
    ASSERT_NE(edit, nullptr);
    auto* label = dynamic_cast<TextField*>(edit->getChildByName("out"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->m_text, "EDIT");
    const float rowStep = 47.0f;
    // The main menu button sits in the first row, so the fifth row lies four steps, or 188 units,
    // below it.
    EXPECT_FLOAT_EQ(edit->m_position.y, meta->getChildByName("mainMenu")->m_position.y + 4.0f * rowStep);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(test()->getTutorial(i)->m_isVisible) << i;
}

TEST_F(InteractionModeTestTest, EditGivesBackTheCastleAsBeforeTheTestWithItsHistory)
{
    // Whatever the test destroys.
    while (pieces().getPieceCount() > 0)
        pieces().destroyPiece(pieces().m_pieces.front().get());
    step(30);
    // Without pieces only the leading "1~" is left. This shows that the castle really was emptied
    // before the return to the editor.
    EXPECT_EQ(castle(), "1~");
    tapEdit();
    EXPECT_EQ(stage().getCurrentMode(), static_cast<InteractionMode*>(stage().getInteractionModeEdit()));
    EXPECT_EQ(castle(), s_castle);
    EXPECT_EQ(edit().getCoinsUsed(), 2);
    // Undo takes away the king, the last piece placed before the test. The destruction during the
    // test must therefore have left no entry in the history.
    tapToolBar("buttonUndo");
    EXPECT_EQ(castle(), "1~w_w:150,364@0|");
    tapToolBar("buttonRedo");
    EXPECT_EQ(castle(), s_castle);
}

TEST_F(InteractionModeTestTest, KillingEveryCharacterBringsNoVictory)
{
    for (int i = 0; i < pieces().getCharacterCount(); ++i)
        pieces().getCharacter(i, nullptr)->die(false);
    // The 90 steps leave time for a late victory to show itself before the checks.
    step(90);
    EXPECT_FALSE(test()->hasWon());
    EXPECT_TRUE(testHUD().getVictoryScreenHost()->isMinimized());
    // The castle's manifest made the horn's pool: no voice of it played.
    if (const AudioSystem::Buffer* horn = audio().findBuffer("WinHorn"))
    {
        for (const AudioSystem::Sound* voice : horn->getSounds())
            EXPECT_EQ(voice, nullptr);
    }
}

TEST_F(InteractionModeTestTest, ResetReplaysTheCastleAsItWasWhenTestWasPressed)
{
    // No step runs inside the loop, so it ends only because destroyPiece lowers the piece count
    // before it returns.
    while (pieces().getPieceCount() > 0)
        pieces().destroyPiece(pieces().m_pieces.front().get());
    step();
    stage().restartCurrentMode();
    step();
    // A restart stays in the test mode instead of falling back to the editor, and both destroyed
    // pieces are on the stage again.
    EXPECT_EQ(stage().getCurrentMode(), static_cast<InteractionMode*>(test()));
    EXPECT_EQ(pieces().getPieceCount(), 2);
    EXPECT_EQ(stage().getSavedLevelState(), s_castle);
}

} // namespace
