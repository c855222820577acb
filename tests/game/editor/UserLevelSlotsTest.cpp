// The nine user-level slots in the settings store, and NEW, LOAD and SAVE of the editor's meta
// panel with the slot grid, as the player uses them.
#include "EditorStageFixture.h"
#include "engine/core/SharedObject.h"
#include "engine/display/ButtonLabeled.h"
#include "game/editor/HUDPanelMetaEditing.h"
#include "game/editor/HUDPanelUserMapSelection.h"
#include "game/editor/InteractionModeTest.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

using namespace Weft;
using namespace Gravelkeep;
using Flags = std::vector<uint32_t>;

namespace
{

const char* const s_castleA = "1~w_w:150,364@0|";
const char* const s_castleB = "4~w_s:250,364@0|fl_w:200,298@0|";

class UserLevelSlotsTest : public GravelkeepTest::EditorStageTest
{
protected:
    // What the store keeps under the key, or "(none)".
    static std::string stored(const std::string& key)
    {
        const SharedObject::Ptr store = SharedObject::getLocal("user-levels");
        const auto found = store->getData().m_values.find(key);
        return found == store->getData().m_values.end() ? "(none)" : found->second;
    }
    static void store(const std::string& key, const std::string& text)
    {
        const SharedObject::Ptr levels = SharedObject::getLocal("user-levels");
        levels->getData().m_values[key] = text;
    }
    bool storeFileExists() const
    {
        struct stat info;
        return ::stat((m_data.getSettingsPath() + "/user-levels.store").c_str(), &info) == 0;
    }

    HUDPanelMetaEditing& meta() { return dynamic_cast<HUDPanelMetaEditing&>(*hud().getMetaPanel()); }
    HUDPanelUserMapSelection& grid() { return *hud().getMapSelection(); }
    bool metaEnabled(const char* name)
    {
        return dynamic_cast<SimpleButton&>(*meta().getChildByName(name)).isEnabled();
    }
    void tapMeta(const char* name)
    {
        if (!hud().isMetaShown())
            tapWidget("meta-host/meta/hide-show");
        ASSERT_TRUE(hud().isMetaShown());
        tapWidget(std::string("meta-host/meta/") + name);
    }
    void tapSlot(int slot) { tapWidget("map-selection-host/map-selection/map" + std::to_string(slot)); }
    void answer(const char* yesOrNo) { tapWidget(std::string("popupHost/popup/") + yesOrNo); }
    bool asking(const char* decoration)
    {
        auto* sprite = dynamic_cast<Sprite*>(find(&hud(), "popupHost/popup/decoration"));
        return hud().isPopupOpen() && sprite && sprite->getTexture() &&
               sprite->getTexture()->getName() == decoration;
    }
    Flags slotsEnabled()
    {
        Flags flags;
        for (int k = 0; k < 9; ++k)
            flags.push_back(grid().getSlotButton(k)->isEnabled() ? 1u : 0u);
        return flags;
    }
    Flags castlesShown()
    {
        Flags flags;
        for (int k = 0; k < 9; ++k)
            flags.push_back(grid().getSlotButton(k)->getChildByName("castle")->m_isVisible ? 1u : 0u);
        return flags;
    }
    bool gridOpen() { return grid().getParent() && hud().m_pMapSelectionHost->isRestored(); }
};

TEST_F(UserLevelSlotsTest, SlotsAreKeysSlot0ToSlot8AndOthersAreRefused)
{
    openEditor(s_castleA);
    EXPECT_EQ(StageGVK::userLevelSlotKey(0), "slot0");
    EXPECT_EQ(StageGVK::userLevelSlotKey(8), "slot8");
    for (int bad : {-1, 9, 100})
    {
        EXPECT_EQ(StageGVK::userLevelSlotKey(bad), "") << bad;
        stage().saveUserLevel(bad);
        EXPECT_FALSE(stage().isUserLevelSlotUsed(bad)) << bad;
    }
    EXPECT_FALSE(storeFileExists());
    EXPECT_EQ(stage().countUsedUserLevelSlots(), 0);

    stage().saveUserLevel(3);
    EXPECT_EQ(stored("slot3"), s_castleA);
    Flags usage;
    stage().getUserLevelSlotUsage(usage, false);
    EXPECT_EQ(usage, (Flags{0, 0, 0, 1, 0, 0, 0, 0, 0}));
    stage().getUserLevelSlotUsage(usage, true);
    EXPECT_EQ(usage, (Flags{1, 1, 1, 0, 1, 1, 1, 1, 1}));

    // A key that is no slot opens nothing.
    stage().editUserLevel("slot9");
    stage().editUserLevel("../slot3");
    EXPECT_EQ(castle(), s_castleA);
}

TEST_F(UserLevelSlotsTest, SavingTwiceIntoOneSlotKeepsTheSecondCastleAndTheOtherSlots)
{
    store("slot1", s_castleB);
    openEditor(s_castleA);
    stage().saveUserLevel(4);
    EXPECT_EQ(stage().countUsedUserLevelSlots(), 2);
    tapAt(1, Vector2f(1700.0f, 300.0f));
    stage().saveUserLevel(4);
    EXPECT_EQ(stage().countUsedUserLevelSlots(), 2);
    EXPECT_EQ(stored("slot4"), "1~w_w:150,364@0|w_w:350,300@0|");
    EXPECT_EQ(stored("slot1"), s_castleB);
}

TEST_F(UserLevelSlotsTest, LoadIsOfferedOnceASlotIsUsed)
{
    openEditor(s_castleA);
    EXPECT_FALSE(metaEnabled("load"));
    stage().saveUserLevel(0);
    EXPECT_TRUE(metaEnabled("load"));
    openEditor("");
    EXPECT_TRUE(metaEnabled("load"));
    EXPECT_FALSE(metaEnabled("save"));
    EXPECT_FALSE(metaEnabled("test"));
}

TEST_F(UserLevelSlotsTest, ReadingTheSlotsNeverWritesTheStore)
{
    openEditor(s_castleA);
    Flags usage;
    stage().getUserLevelSlotUsage(usage, false);
    stage().isUserLevelSlotUsed(2);
    stage().countUsedUserLevelSlots();
    stage().editUserLevel("slot2");
    tapMeta("load");
    EXPECT_FALSE(storeFileExists());
}

TEST_F(UserLevelSlotsTest, SlotThatDoesNotLoadOpensEmptyAndStaysAsItWas)
{
    store("slot2", "1~w_w:1,2@0|nonsense");
    store("slot6", "1~w_w:1,2@0| and more");
    stage().editUserLevel("slot2");
    step();
    EXPECT_EQ(castle(), "1~");
    EXPECT_FALSE(edit().getHistory().canUndo());
    EXPECT_EQ(stored("slot2"), "1~w_w:1,2@0|nonsense");
    // A value with blanks is read up to its first blank.
    stage().editUserLevel("slot6");
    step();
    EXPECT_EQ(castle(), "1~w_w:1,2@0|");
    EXPECT_EQ(stored("slot6"), "1~w_w:1,2@0| and more");
}

TEST_F(UserLevelSlotsTest, LoadOffersOnlyTheUsedSlotsAndSaveOffersAllShowingTheUsedCastles)
{
    store("slot0", s_castleA);
    store("slot5", s_castleB);
    openEditor(s_castleA);
    tapMeta("load");
    EXPECT_TRUE(gridOpen());
    EXPECT_EQ(slotsEnabled(), (Flags{1, 0, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(castlesShown(), (Flags{1, 0, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(grid().m_pPrompt->getTexture()->getName(), "MapPromptLoad.png");
    tapWidget("map-selection-host/map-selection/close");
    EXPECT_FALSE(gridOpen());

    tapMeta("save");
    EXPECT_EQ(slotsEnabled(), (Flags{1, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(castlesShown(), (Flags{1, 0, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(grid().m_pPrompt->getTexture()->getName(), "MapPromptSave.png");
}

TEST_F(UserLevelSlotsTest, SavingIntoAnEmptySlotAsksNothingAndIntoAUsedOneAsksFirst)
{
    store("slot5", s_castleB);
    openEditor(s_castleA);
    tapMeta("save");
    tapSlot(2);
    EXPECT_FALSE(hud().isPopupOpen());
    EXPECT_FALSE(gridOpen());
    EXPECT_EQ(stored("slot2"), s_castleA);

    tapMeta("save");
    tapSlot(5);
    EXPECT_TRUE(asking("popupConfirmSave.png"));
    EXPECT_EQ(stored("slot5"), s_castleB);
    answer("No");
    EXPECT_FALSE(gridOpen());
    EXPECT_EQ(stored("slot5"), s_castleB);

    tapMeta("save");
    tapSlot(5);
    answer("Yes");
    EXPECT_EQ(stored("slot5"), s_castleA);
    EXPECT_FALSE(hud().isPopupOpen());
    EXPECT_FALSE(gridOpen());
}

TEST_F(UserLevelSlotsTest, LoadingAlwaysAsksAndYesOpensTheCastleWithNothingToUndo)
{
    store("slot7", s_castleB);
    openEditor("1~");
    tapAt(1, Vector2f(1500.0f, 364.0f));
    ASSERT_EQ(castle(), s_castleA);
    tapMeta("load");
    tapSlot(7);
    EXPECT_TRUE(asking("popupConfirmLoad.png"));
    answer("No");
    EXPECT_FALSE(gridOpen());
    EXPECT_EQ(castle(), s_castleA);

    tapMeta("load");
    tapSlot(7);
    answer("Yes");
    step(10);
    EXPECT_EQ(castle(), s_castleB);
    EXPECT_FALSE(edit().getHistory().canUndo());
    EXPECT_EQ(meta().m_pendingSlot, -1);
}

TEST_F(UserLevelSlotsTest, ClosingTheLoadGridAndThenSavingOnlySaves)
{
    store("slot3", s_castleB);
    openEditor(s_castleA);
    tapMeta("load");
    tapWidget("map-selection-host/map-selection/close");
    tapMeta("save");
    tapSlot(6);
    EXPECT_FALSE(hud().isPopupOpen());
    EXPECT_EQ(stored("slot6"), s_castleA);
    EXPECT_EQ(castle(), s_castleA);
    EXPECT_FALSE(grid().hasEventListener(HUDPanelUserMapSelection::s_eventSelection,
                                         meta().m_pCallbackLoadSelectionDone));
}

TEST_F(UserLevelSlotsTest, NewAsksAndYesGivesAnEmptyCastleWithNothingToUndo)
{
    openEditor("1~");
    tapAt(1, Vector2f(1500.0f, 364.0f));
    tapMeta("new");
    EXPECT_TRUE(asking("popupConfirmNew.png"));
    answer("No");
    EXPECT_EQ(castle(), s_castleA);
    tapMeta("new");
    answer("Yes");
    step(10);
    EXPECT_EQ(castle(), "1~");
    EXPECT_FALSE(edit().getHistory().canUndo());
    EXPECT_FALSE(metaEnabled("new"));
}

TEST_F(UserLevelSlotsTest, ConfirmationWithoutAChosenSlotLoadsAndSavesNothing)
{
    store("slot0", s_castleB);
    openEditor(s_castleA);
    Event yes("Tapped", nullptr, nullptr);
    meta().m_pendingSlot = -1;
    meta().onLoadSelectionConfirmed(yes);
    meta().onSaveSelectionConfirmed(yes);
    EXPECT_EQ(castle(), s_castleA);
    EXPECT_EQ(stored("slot0"), s_castleB);
    EXPECT_EQ(stage().countUsedUserLevelSlots(), 1);
}

TEST_F(UserLevelSlotsTest, ATapOnAButtonThatIsNoSlotButtonChoosesNothing)
{
    openEditor(s_castleA);
    tapMeta("save");
    ButtonLabeled::Ptr stranger(new ButtonLabeled("stranger"));
    grid().addChildAt(stranger, 0);
    SimpleButton::EventTapped tapped(stranger.get());
    grid().onMapButtonTapped(tapped);
    EXPECT_EQ(stage().countUsedUserLevelSlots(), 0);
    // The real first slot, now the grid's second child, is still slot 0.
    tapSlot(0);
    EXPECT_EQ(stored("slot0"), s_castleA);
}

// The whole round: built by touches, saved, tested, edited again, undone past the test, and
// found in the store by a fresh start.
TEST_F(UserLevelSlotsTest, CastleBuiltSavedAndTestedIsInTheStoreAfterAFreshStart)
{
    stage().newUserLevel();
    step(10);
    tapAt(1, Vector2f(1500.0f, 364.0f));
    tapAt(2, Vector2f(1600.0f, 364.0f));
    ASSERT_EQ(castle(), "1~w_w:150,364@0|w_w:250,364@0|");
    tapMeta("save");
    tapSlot(4);
    EXPECT_EQ(stored("slot4"), "1~w_w:150,364@0|w_w:250,364@0|");

    tapMeta("test");
    EXPECT_EQ(stage().getCurrentMode(), static_cast<InteractionMode*>(stage().getInteractionModeTest()));
    EXPECT_EQ(stage().getSavedLevelState(), "1~w_w:150,364@0|w_w:250,364@0|");
    step(30);
    stage().goToEditMode();
    step(10);
    EXPECT_EQ(castle(), "1~w_w:150,364@0|w_w:250,364@0|");
    tapToolBar("buttonUndo");
    EXPECT_EQ(castle(), "1~w_w:150,364@0|");
    tapToolBar("buttonUndo");
    EXPECT_EQ(castle(), "1~");

    destroyStage();
    Platform::SettingsStore::getInstance().reset();
    createStage();
    EXPECT_TRUE(stage().isUserLevelSlotUsed(4));
    stage().editUserLevel("slot4");
    step();
    EXPECT_EQ(castle(), "1~w_w:150,364@0|w_w:250,364@0|");
}

} // namespace
