// The nine user-level slots in the settings store, and NEW, LOAD and SAVE of the editor's meta
// panel with the slot grid, as the player uses them.
#include "EditorStageFixture.h"
#include "engine/core/SharedObject.h"
#include "engine/display/ButtonLabeled.h"
#include "game/data/Achievements.h"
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

// A castle text is a number and "~", then one record per piece, closed by "|". The tests compare
// these texts exactly. s_castleA is also what one tap with piece 1 at (1500, 364) builds from
// "1~": the stored x is the tapped x less 1350, so 1500 gives 150 and 1700 gives 350, while y
// stays as it is.
const char* const s_castleA = "1~w_w:150,364@0|";
const char* const s_castleB = "4~w_s:250,364@0|fl_w:200,298@0|";

// Slots are prepared and checked straight in the shared "user-levels" object, while the panel,
// grid and popup are worked by taps on widget paths. That keeps what the player does apart from
// what the store holds, so a test can tell a wrong button from a wrong save.
class UserLevelSlotsTest : public GravelkeepTest::EditorStageTest
{
protected:
    // What the store keeps under the key, or "(none)".
    static std::string stored(const std::string& key)
    {
        // The lookup is in m_values alone, so a dictionary under the key, which sits in
        // m_children, also reads as "(none)". A stored empty text comes back as "" and stays
        // distinct from a missing key.
        const SharedObject::Ptr store = SharedObject::getLocal("user-levels");
        const auto found = store->getData().m_values.find(key);
        return found == store->getData().m_values.end() ? "(none)" : found->second;
    }
    static void store(const std::string& key, const std::string& text)
    {
        // This sets the value in the object's data and asks for no write, so a prepared slot is
        // not by itself a reason for the file to exist.
        const SharedObject::Ptr levels = SharedObject::getLocal("user-levels");
        levels->getData().m_values[key] = text;
    }
    bool storeFileExists() const
    {
        // The question goes to the disk and not to the shared object, which is how the tests tell
        // a finished write from a change in memory.
        struct stat info;
        return ::stat((m_data.getSettingsPath() + "/user-levels.store").c_str(), &info) == 0;
    }

    HUDPanelMetaEditing& meta() { return dynamic_cast<HUDPanelMetaEditing&>(*hud().getMetaPanel()); }
    HUDPanelUserMapSelection& grid() { return *hud().getMapSelection(); }
    bool metaEnabled(const char* name)
    {
        // The name must be that of an existing child. The cast is by reference, so a child of
        // another kind throws std::bad_cast instead of passing as disabled.
        return dynamic_cast<SimpleButton&>(*meta().getChildByName(name)).isEnabled();
    }
    void tapMeta(const char* name)
    {
        // The buttons are tapped on the shown panel, so a hidden one is opened first. A failed
        // ASSERT leaves this helper but not the calling test, which then runs on without its tap.
        if (!hud().isMetaShown())
            tapWidget("meta-host/meta/hide-show");
        ASSERT_TRUE(hud().isMetaShown());
        tapWidget(std::string("meta-host/meta/") + name);
    }
    void tapSlot(int slot) { tapWidget("map-selection-host/map-selection/map" + std::to_string(slot)); }
    void answer(const char* yesOrNo) { tapWidget(std::string("popupHost/popup/") + yesOrNo); }
    bool asking(const char* decoration)
    {
        // The picture tells the questions apart, since new, load and save share one popup. The
        // open check comes first and each pointer is tested before use, so a missing popup or
        // texture answers false.
        auto* sprite = dynamic_cast<Sprite*>(find(&hud(), "popupHost/popup/decoration"));
        return hud().isPopupOpen() && sprite && sprite->getTexture() &&
               sprite->getTexture()->getName() == decoration;
    }
    // The answer uses 1 and 0 in slot order, the same form getUserLevelSlotUsage fills in, so both
    // can be compared with one list of nine.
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
        // This is the castle picture's own flag. It is independent of the button being enabled:
        // the save grid enables empty slots but shows no castle on them.
        for (int k = 0; k < 9; ++k)
            flags.push_back(grid().getSlotButton(k)->getChildByName("castle")->m_isVisible ? 1u : 0u);
        return flags;
    }
    // Both halves count: the grid must hang in the display tree, and its host must be restored
    // rather than folded away.
    bool gridOpen() { return grid().getParent() && hud().m_pMapSelectionHost->isRestored(); }
};

TEST_F(UserLevelSlotsTest, SlotsAreKeysSlot0ToSlot8AndOthersAreRefused)
{
    // A castle that can be saved is open, so the refusals below come from the slot number and not
    // from an empty editor.
    openEditor(s_castleA);
    EXPECT_EQ(StageGVK::userLevelSlotKey(0), "slot0");
    EXPECT_EQ(StageGVK::userLevelSlotKey(8), "slot8");
    for (int bad : {-1, 9, 100})
    {
        EXPECT_EQ(StageGVK::userLevelSlotKey(bad), "") << bad;
        stage().saveUserLevel(bad);
        EXPECT_FALSE(stage().isUserLevelSlotUsed(bad)) << bad;
    }
    // A refused slot has to be turned away before the store is written. A write under the empty
    // key would leave a file here.
    EXPECT_FALSE(storeFileExists());
    EXPECT_EQ(stage().countUsedUserLevelSlots(), 0);

    stage().saveUserLevel(3);
    EXPECT_EQ(stored("slot3"), s_castleA);
    Flags usage;
    stage().getUserLevelSlotUsage(usage, false);
    EXPECT_EQ(usage, (Flags{0, 0, 0, 1, 0, 0, 0, 0, 0}));
    // The second argument turns the meaning round: true marks the free slots, so slot 3 becomes
    // the single 0.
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
    // The count is the prepared slot 1 plus the new slot 4. It must still be 2 after the second
    // save, since overwriting uses up no further slot.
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
    // The button follows the save at once, without the editor being opened again.
    EXPECT_TRUE(metaEnabled("load"));
    // With nothing built there is nothing to save or test, but loading depends on the slots and
    // not on the open castle.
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
    // Slot 2 is empty, so this takes the path of a failed open, which must not create the store
    // either. The load button is disabled for the same reason, and tapping it must be as harmless.
    stage().editUserLevel("slot2");
    tapMeta("load");
    EXPECT_FALSE(storeFileExists());
}

// A slot is outside input: loading one the editor could not have saved opens nothing.
TEST_F(UserLevelSlotsTest, ASlotTheEditorCannotOpenOpensNothingWithOneWarningAndIsKeptAsStored)
{
    // Repeats one record to reach the size limits. 20000 records of 12 characters and the prefix
    // "1~" make 240002, over the text limit. 3000 records of 14 and "19~" make 42003, which passes
    // that limit and is stopped by the piece count instead.
    const auto records = [](const std::string& prefix, size_t n, const std::string& record) {
        std::string text = prefix;
        for (size_t i = 0; i < n; ++i)
            text += record;
        return text;
    };
    const std::string unreadable = "holds no castle the editor can read";
    const struct
    {
        const char* name;
        std::string text; // "(dictionary)": a dictionary in place of the text
        std::string problem;
    } cases[] = {
        {"3000 characters at one spot", records("19~", 3000, "c_k:150,260@0|"),
         "holds 3000 pieces, more than the 40 coins of the editor"},
        {"20000 walls", records("1~", 20000, "w_w:0,364@0|"),
         "holds a text of 240002 characters, more than the 65536 a castle may have"},
        {"one piece over the coins", records("1~", 41, "ws_w:0,395@0|"), "holds 41 pieces, more than the 40 coins of the editor"},
        {"a piece outside the catalogue", "1~w_w:0,364@0|zz:10,364@0|",
         "holds the piece 'zz', which is no piece of the catalogue"},
        {"a piece far outside the building area", "1~w_w:90000,364@0|",
         "holds the piece 'w_w', which lies outside the building area"},
        {"a piece above it", "1~w_w:0,-900@0|", "holds the piece 'w_w', which lies outside the building area"},
        {"nan", "nan", unreadable},
        {"1e30", "1e30", unreadable},
        {"garbage after a record", "1~w_w:1,2@0|nonsense", unreadable},
        {"an empty text", "", unreadable},
        {"a dictionary", "(dictionary)", "holds no level text"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.text == "(dictionary)")
        {
            const SharedObject::Ptr levels = SharedObject::getLocal("user-levels");
            // The text of the case before has to go, or slot3 would be both a value and a child
            // and the text could be found first.
            levels->getData().m_values.erase("slot3");
            levels->getData().resetChild("slot3").setValue("x", 1);
        }
        else
        {
            store("slot3", c.text);
        }
        openEditor(s_castleA);
        // One extra piece gives the history something to undo, so the check below can show that a
        // refused load keeps the player's undo steps as well as the castle.
        tapAt(1, Vector2f(1700.0f, 300.0f));
        const std::string castleBefore = castle();
        tapMeta("load");
        // A slot counts as used as soon as something is stored there, even an empty text or a
        // dictionary. The content is judged when the slot is opened, not when the grid is shown.
        ASSERT_EQ(slotsEnabled(), (Flags{0, 0, 0, 1, 0, 0, 0, 0, 0}));
        tapSlot(3);
        // Capturing starts after the grid and the question are up, so the exact comparison covers
        // the answer and the ten steps after it: one warning, neither repeated nor joined by
        // another.
        testing::internal::CaptureStderr();
        answer("Yes");
        step(10);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log, "WARNING: StageGVK: the user level 'slot3' " + c.problem +
                           ". It is not opened and is kept as it is stored.\n");
        EXPECT_EQ(castle(), castleBefore);
        EXPECT_TRUE(edit().getHistory().canUndo());
        EXPECT_FALSE(gridOpen());
        if (c.text == "(dictionary)")
        {
            const SharedObject::Ptr levels = SharedObject::getLocal("user-levels");
            EXPECT_EQ(levels->getData().m_children.count("slot3"), 1u);
            // The dictionary is removed by hand because store() writes texts and would leave the
            // child in place.
            levels->getData().m_children.clear();
        }
        else
        {
            EXPECT_EQ(stored("slot3"), c.text);
        }
    }
}

TEST_F(UserLevelSlotsTest, ASlotTheEditorCouldHaveSavedOpensUpToItsFirstBlank)
{
    // Forty pieces, 30 apart from x 0 to 1170, are exactly the coin limit. Together with the
    // refused castle of 41 this pins the limit from both sides.
    const std::string fullBudget = [] {
        std::string text = "1~";
        for (int i = 0; i < 40; ++i)
            text += "ws_w:" + std::to_string(i * 30) + ",395@0|";
        return text;
    }();
    const struct
    {
        std::string text;
        std::string opens;
    } cases[] = {
        {"1~w_w:1,2@0| and more", "1~w_w:1,2@0|"}, // read up to its first blank
        {"5~", "5~"},                               // an empty castle as saving one writes it
        {fullBudget, fullBudget},
        {s_castleB, s_castleB},
    };
    // The blank decides the first case: "1~w_w:1,2@0| and more" opens, while the same record
    // followed directly by "nonsense" is refused. Opening must not tidy the slot, so the stored
    // text keeps its tail.
    for (const auto& c : cases)
    {
        store("slot6", c.text);
        openEditor(s_castleA);
        testing::internal::CaptureStderr();
        stage().editUserLevel("slot6");
        step();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.text;
        EXPECT_EQ(castle(), c.opens);
        EXPECT_FALSE(edit().getHistory().canUndo());
        EXPECT_EQ(stored("slot6"), c.text);
    }
}

TEST_F(UserLevelSlotsTest, TheArchitectIsCreditedOnlyForASlotThatWasWritten)
{
    // The progress is read anew on each call, so the lambda gives the value before and after the
    // second save.
    const auto architect = [] { return Achievements::getAchievement(ACHIEVEMENT_ARCHITECT).m_progress; };
    openEditor(s_castleA);
    // A full disk: every file write fails at its first write.
    Platform::SettingsStore::getInstance().setWriteStepHook(
        [](Platform::SettingsStore::WriteStep step, void*) { return step != Platform::SettingsStore::WS_TemporaryWritten; },
        nullptr);
    testing::internal::CaptureStderr();
    tapMeta("save");
    tapSlot(2);
    const std::string log = testing::internal::GetCapturedStderr();
    // The hook sits on the shared store instance and would make the second save fail too if it
    // stayed.
    Platform::SettingsStore::getInstance().setWriteStepHook(nullptr, nullptr);
    EXPECT_NE(log.find("ERROR: Could not write the settings file"), std::string::npos) << log;
    EXPECT_EQ(architect(), 0);
    EXPECT_FALSE(storeFileExists());

    tapMeta("save");
    tapSlot(2);
    // The failed save left its castle in memory though no file was written, so slot 2 already
    // counts as used and the second save has to be confirmed.
    answer("Yes");
    EXPECT_TRUE(storeFileExists());
    EXPECT_EQ(stored("slot2"), s_castleA);
    EXPECT_EQ(architect(), 1);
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
    // The load grid is closed first, because the same grid object serves both buttons and is set
    // up afresh by the one tapped next.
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

    // Slot 5 must keep its castle both while the question is open and after "No". Declining also
    // closes the grid, so each further try starts at the save button again.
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
    // Building the castle by a tap, rather than opening it, leaves an undo step. Without that step
    // the check for an empty history after loading would prove nothing.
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
    // The chosen slot is forgotten once it has been used, so a later confirmation cannot load it
    // again.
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
    // Load and save listen to the same selection event of the grid. If closing left the load
    // listener attached, choosing slot 6 for the save would also start a load and open its
    // question.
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
    // An empty castle leaves nothing to clear, so the button is disabled again.
    EXPECT_FALSE(metaEnabled("new"));
}

TEST_F(UserLevelSlotsTest, ConfirmationWithoutAChosenSlotLoadsAndSavesNothing)
{
    store("slot0", s_castleB);
    openEditor(s_castleA);
    Event yes("Tapped", nullptr, nullptr);
    // The handlers are called directly with -1, the value for no choice. Slot 0 holds another
    // castle, so treating -1 as the first slot would show up as a changed editor or a changed
    // slot.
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
    // Inserted at index 0, the stranger moves the grid's other children up by one. A slot worked
    // out from the child index would now be wrong, so it has to come from the button itself.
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
    // The history has to survive the test run: the first undo takes back the second wall, the next
    // one the first wall, down to the empty "1~".
    tapToolBar("buttonUndo");
    EXPECT_EQ(castle(), "1~w_w:150,364@0|");
    tapToolBar("buttonUndo");
    EXPECT_EQ(castle(), "1~");

    // The old stage goes before the store is reset and a new stage is made, so the castle below
    // has to come from what the save left behind and not from the old editor.
    destroyStage();
    Platform::SettingsStore::getInstance().reset();
    createStage();
    EXPECT_TRUE(stage().isUserLevelSlotUsed(4));
    stage().editUserLevel("slot4");
    step();
    EXPECT_EQ(castle(), "1~w_w:150,364@0|w_w:250,364@0|");
}

} // namespace
