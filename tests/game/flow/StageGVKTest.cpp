#include "game/flow/StageGVK.h"

#include "engine/core/Platform.h"
#include "engine/core/SharedObject.h"
#include "engine/display/Graphics.h"
#include "game/data/Achievements.h"
#include "game/editor/InteractionModeEdit.h"
#include "game/editor/InteractionModeTest.h"
#include "game/flow/InteractionMode.h"
#include "game/flow/InteractionModeFrontEnd.h"
#include "game/flow/InteractionModePlay.h"
#include "game/world/Game.h"
#include "game/world/World.h"
#include "support/GameStageFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Weft;
using namespace Gravelkeep;
using Lines = std::vector<std::string>;

namespace
{

// The level text of the world on show, as saving it gives it.
std::string savedWorld()
{
    std::string text;
    if (World* world = World::getInstance())
        world->saveLevelData(text);
    return text;
}

// A mode that logs what the stage asks of it, and whether a world exists at that moment.
class RecordingMode : public InteractionMode
{
public:
    RecordingMode(StageGVK* owner, Lines& log, const std::string& name)
        : InteractionMode(owner), m_log(log), m_name(name)
    {}
    void enter() override
    {
        m_worldAtEnter = World::getInstance();
        m_log.push_back(m_name + " enter" + (World::getInstance() ? " with world" : ""));
    }
    void exit() override { m_log.push_back(m_name + " exit"); }
    void update() override { m_log.push_back(m_name + " update"); }
    void onShake() override { m_log.push_back(m_name + " shake"); }
    void onTouchBegin(EventTouch& e) override { touch("begin", e); }
    void onTouchMove(EventTouch& e) override { touch("move", e); }
    void onTouchEnd(EventTouch& e) override { touch("end " + e.m_type, e); }
    void onTouchCancelled(EventTouch& e) override { touch("cancelled", e); }

    void touch(const std::string& what, EventTouch& e)
    {
        m_log.push_back(m_name + " touch " + what);
        m_targets.push_back(e.m_pTarget);
        EXPECT_EQ(e.m_pCurrentTarget, StageGVK::getInstance());
        EXPECT_EQ(e.m_phase, static_cast<uint32_t>(EP_Capture));
    }

    Lines& m_log;
    std::string m_name;
    World* m_worldAtEnter = nullptr;
    std::vector<EventDispatcher*> m_targets;
};

// Logs the stage's own touch listeners.
class StageListener : public Object
{
public:
    explicit StageListener(Lines& log) : Object("listener", true), m_log(log)
    {
        for (const std::string* type :
             {&Event::TouchBegin, &Event::TouchMove, &Event::TouchEnd, &Event::TouchCancelled})
            StageGVK::getInstance()->addEventListener(*type, callback, false);
    }
    void onTouch(EventTouch& e) { m_log.push_back("stage listener " + e.m_type); }
    Lines& m_log;
    Callback<StageListener, EventTouch>::Ptr callback{
        new Callback<StageListener, EventTouch>("onTouch", this, &StageListener::onTouch)};
};

// A reward that presents itself or refuses, and logs it.
class TestReward : public Accomplishment
{
public:
    TestReward(Lines& log, int priority, bool accepts, bool discardable = true)
        : Accomplishment(""), m_priority(priority), m_log(log), m_accepts(accepts), m_discardable(discardable)
    {
    }
    int getPriority() const override { return m_priority; }
    bool present(FrontEnd* frontEnd) override
    {
        EXPECT_EQ(frontEnd, StageGVK::getInstance()->getFrontEnd());
        m_log.push_back("present " + std::to_string(m_priority) + (m_accepts ? "" : " refused"));
        return m_accepts;
    }
    bool isDiscardable() const override { return m_discardable; }
    int m_priority;
    Lines& m_log;
    bool m_accepts;
    bool m_discardable;
};

// An edit mode that logs the edit commands.
class EditCommands : public InteractionModeEdit
{
public:
    EditCommands(StageGVK* owner, Lines& log) : InteractionModeEdit(owner), m_log(log) {}
    void undo() override { m_log.push_back("undo"); }
    void redo() override { m_log.push_back("redo"); }
    void cut() override { m_log.push_back("cut"); }
    void copy() override { m_log.push_back("copy"); }
    void paste() override { m_log.push_back("paste"); }
    void deleteSelection() override { m_log.push_back("deleteSelection"); }
    void selectAll() override { m_log.push_back("selectAll"); }
    Lines& m_log;
};

class StageGVKTest : public WeftTest::GameStageTest
{
protected:
    void SetUp() override
    {
        GameStageTest::SetUp();
        createStage();
        modeA = new RecordingMode(m_pStage, log, "A");
        modeB = new RecordingMode(m_pStage, log, "B");
    }
    void TearDown() override
    {
        modeA = nullptr;
        modeB = nullptr;
        GameStageTest::TearDown();
    }

    Lines log;
    SmartPtr<RecordingMode> modeA;
    SmartPtr<RecordingMode> modeB;
};

TEST_F(StageGVKTest, ConstructionShowsTheFrontEndWithTheSplashOverItAndStartsTheMusic)
{
    EXPECT_EQ(StageGVK::getInstance(), m_pStage.get());
    EXPECT_EQ(Stage::getInstance(), m_pStage.get());
    ASSERT_EQ(stage().getNumChildren(), 3);
    EXPECT_EQ(stage().getChildAt(0)->getName(), "frontEnd");
    EXPECT_EQ(stage().getChildAt(1)->getName(), "Default.png host");
    EXPECT_EQ(stage().getChildAt(2)->getName(), "debug Canvas");
    EXPECT_FALSE(stage().getChildAt(2)->m_isTouchEnabled);
    EXPECT_EQ(stage().getCurrentMode(), static_cast<InteractionMode*>(stage().getInteractionModeFrontEnd()));
    EXPECT_EQ(stage().getGame(), nullptr);

    AudioSystem::Sound* music = stage().getMainMusicSound();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->getBuffer(), audio().findBuffer("music_mainMenu"));
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->isLooping());

    DisplayObject* holder = find(m_pStage, "Default.png host/Default.png holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->m_color.value, 0xFFFFFFFFu);
}

TEST_F(StageGVKTest, SplashFadesOutInHalfASecondAndIsThenRemoved)
{
    step(14);
    ASSERT_NE(stage().m_pDefaultPNGHost, nullptr);
    step(2);
    EXPECT_EQ(stage().m_pDefaultPNGHost, nullptr);
    EXPECT_EQ(stage().getChildByName("Default.png host"), nullptr);
}

TEST_F(StageGVKTest, ModesSwitchInTheirFixedOrderWithANewWorldForEachButTheFrontEnd)
{
    stage().setInteractionMode(modeA, "4~", false);
    ASSERT_NE(stage().getGame(), nullptr);
    EXPECT_EQ(stage().getChildAt(0), stage().getGame());
    EXPECT_EQ(savedWorld(), "4~");

    stage().setInteractionMode(modeA, "5~", false);
    stage().setInteractionMode(modeA, "7~", true);
    EXPECT_NE(modeA->m_worldAtEnter, nullptr);
    EXPECT_EQ(savedWorld(), "7~");
    EXPECT_EQ(Game::getInstance(), stage().getGame());
    stage().setInteractionMode(modeB, "", false);
    EXPECT_EQ(log,
              (Lines{"A enter with world", "A exit", "A enter with world", "A exit", "B enter with world"}));
}

TEST_F(StageGVKTest, EveryModeChangeWritesTheAchievementProgressKeptInMemory)
{
    const auto stored = [] {
        SharedObject::Node node;
        if (Platform::storeOpenForRead("player-data"))
        {
            node.readFromStore();
            Platform::storeClose();
        }
        return node.m_children["ranks"].m_values[std::to_string(ACHIEVEMENT_ABLAZE)];
    };
    Achievements::addProgress(ACHIEVEMENT_ABLAZE, 2);
    EXPECT_EQ(stored(), "");
    stage().setInteractionMode(modeA, "4~", false);
    EXPECT_EQ(stored(), "2");
    Achievements::addProgress(ACHIEVEMENT_ABLAZE, 1);
    stage().restartCurrentMode();
    EXPECT_EQ(stored(), "3");
    Achievements::addProgress(ACHIEVEMENT_ABLAZE, 1);
    stage().setInteractionMode(stage().getInteractionModeFrontEnd(), "", false);
    EXPECT_EQ(stored(), "4");
    EXPECT_FALSE(m_pPlayerInfo->hasUnsavedAchievementProgress());
}

TEST_F(StageGVKTest, WorldViewStaysUntilTheFrontEndHasFinishedShowing)
{
    stage().setInteractionMode(modeA, "4~", false);
    stage().setInteractionMode(stage().getInteractionModeFrontEnd(), "", false);
    EXPECT_NE(stage().getGame(), nullptr);
    step(7);
    EXPECT_NE(stage().getGame(), nullptr);
    step();
    EXPECT_EQ(stage().getGame(), nullptr);
    EXPECT_EQ(World::getInstance(), nullptr);

    // A later end of a front-end tween has no effect on a new view.
    stage().setInteractionMode(modeA, "4~", false);
    Game* view = stage().getGame();
    stage().getFrontEnd()->setShown(true, true, false);
    EXPECT_EQ(stage().getGame(), view);
}

TEST_F(StageGVKTest, LeavingTheFrontEndBeforeItFinishedShowingKeepsTheNewView)
{
    stage().setInteractionMode(modeA, "4~", false);
    stage().setInteractionMode(stage().getInteractionModeFrontEnd(), "", false);
    step(2);
    stage().setInteractionMode(modeB, "9~", false);
    Game* view = stage().getGame();
    step(10);
    EXPECT_EQ(stage().getGame(), view);
    EXPECT_EQ(savedWorld(), "9~");
}

TEST_F(StageGVKTest, UpdateRunsTheModeBeforeTheDisplayListUnlessPaused)
{
    stage().setInteractionMode(modeA, "", false);
    stage().getDebugCanvas()->getGraphics()->beginFill(Color(0xFFFFFFFFu));
    stage().getDebugCanvas()->getGraphics()->drawRect(Rectangle<float>(0, 0, 1, 1));
    const uint64_t frames = stage().getFrameCount();
    step();
    EXPECT_TRUE(stage().getDebugCanvas()->getGraphics()->getCommands().empty());
    stage().setPaused(true);
    step();
    EXPECT_EQ(log, (Lines{"A enter with world", "A update"}));
    EXPECT_EQ(stage().getFrameCount(), frames + 1);
}

TEST_F(StageGVKTest, TouchGoesToTheModeThenOnceToTheStagesListeners)
{
    stage().setInteractionMode(modeA, "", false);
    step(16); // the splash has gone
    log.clear();
    StageListener listener(log);
    touches().begin(Vector2f(0, 0));
    touches().move(Vector2f(5, 5));
    touches().end(Vector2f(5, 5));
    EXPECT_EQ(log, (Lines{"A touch begin", "stage listener TouchBegin", "A touch move",
                          "stage listener TouchMove", "A touch end TouchEnd", "stage listener TouchEnd"}));
    // Nothing under an empty spot: the stage itself is the target.
    EXPECT_EQ(modeA->m_targets.front(), m_pStage.get());
}

TEST_F(StageGVKTest, CancelledTouchTakesTheEndPathAndReachesTouchEndListeners)
{
    stage().setInteractionMode(modeA, "", false);
    log.clear();
    StageListener listener(log);
    touches().begin(Vector2f(0, 0));
    touches().cancel(Vector2f(0, 0));
    EXPECT_EQ(log, (Lines{"A touch begin", "stage listener TouchBegin", "A touch end TouchCancelled",
                          "stage listener TouchCancelled", "stage listener TouchEnd"}));
}

TEST_F(StageGVKTest, TouchesAreIgnoredWhileTheStageTakesNone)
{
    stage().setInteractionMode(modeA, "", false);
    log.clear();
    stage().m_isTouchEnabled = false;
    touches().tap(Vector2f(0, 0));
    EXPECT_TRUE(log.empty());
}

TEST_F(StageGVKTest, ResettingAModeExitsAndEntersItWithoutANewWorld)
{
    stage().setInteractionMode(modeA, "4~", false);
    Game* view = stage().getGame();
    log.clear();
    modeA->reset();
    EXPECT_EQ(log, (Lines{"A exit", "A enter with world"}));
    EXPECT_EQ(stage().getGame(), view);
}

TEST_F(StageGVKTest, ShakeGoesToTheCurrentMode)
{
    stage().setInteractionMode(modeB, "", false);
    log.clear();
    stage().onShake();
    EXPECT_EQ(log, Lines{"B shake"});
}

TEST_F(StageGVKTest, EditCommandsReachOnlyACurrentEditMode)
{
    stage().m_interactionModeEdit = new EditCommands(m_pStage, log);
    const auto all = [this] {
        stage().undo();
        stage().redo();
        stage().cut();
        stage().copy();
        stage().paste();
        stage().deleteSelection();
        stage().selectAll();
    };
    all();
    EXPECT_TRUE(log.empty());
    stage().setInteractionMode(stage().getInteractionModeEdit(), "", false);
    all();
    EXPECT_EQ(log, (Lines{"undo", "redo", "cut", "copy", "paste", "deleteSelection", "selectAll"}));
}

TEST_F(StageGVKTest, HighestRewardIsPresentedAndTheDiscardableRestDropped)
{
    stage().setInteractionMode(modeA, "", false);
    stage().queueAccomplishment(new TestReward(log, 900, true));
    stage().queueAccomplishment(new TestReward(log, 1000, true));
    stage().queueAccomplishment(new TestReward(log, 1500, true));
    stage().queueAccomplishment(new TestReward(log, 800, true, false));
    log.clear();
    stage().showFrontEnd(false);
    EXPECT_EQ(log, (Lines{"A exit", "present 1500"}));
    ASSERT_EQ(stage().getPendingAccomplishments().size(), 1u);
    EXPECT_EQ(stage().getPendingAccomplishments()[0]->getPriority(), 800);
}

TEST_F(StageGVKTest, RefusedRewardStaysForTheNextReturn)
{
    SmartPtr<TestReward> reward(new TestReward(log, 1000, false));
    stage().queueAccomplishment(reward.get());
    stage().queueAccomplishment(new TestReward(log, 900, false));
    stage().showFrontEnd(false);
    EXPECT_EQ(log, (Lines{"present 1000 refused", "present 900 refused"}));
    EXPECT_EQ(stage().getPendingAccomplishments().size(), 2u);
    reward->m_accepts = true;
    log.clear();
    stage().showFrontEnd(false);
    EXPECT_EQ(log, (Lines{"present 1000"}));
    EXPECT_TRUE(stage().getPendingAccomplishments().empty());
}

TEST_F(StageGVKTest, ReturningToTheMenusStopsTheOldVoiceAndPlaysTheEnding)
{
    AudioSystem::Sound* startup = stage().getMainMusicSound();
    stage().setInteractionMode(modeA, "", false);
    stage().showFrontEnd(false);
    EXPECT_FALSE(startup->isPlaying());
    AudioSystem::Sound* ending = stage().getMainMusicSound();
    ASSERT_NE(ending, nullptr);
    EXPECT_NE(ending, startup);
    EXPECT_EQ(ending->getBuffer(), audio().findBuffer("music_mainMenu_ending"));
    EXPECT_TRUE(ending->isPlaying());
    EXPECT_FALSE(ending->isLooping());
}

TEST_F(StageGVKTest, WithoutAnAudioSystemTheMenusHaveNoMusic)
{
    destroyStage();
    m_pAudio = nullptr;
    createStage();
    EXPECT_EQ(stage().getMainMusicSound(), nullptr);
    stage().setInteractionMode(modeA, "", false);
    stage().showFrontEnd(false);
    EXPECT_EQ(stage().getMainMusicSound(), nullptr);
}

TEST_F(StageGVKTest, PlayingACastleStopsTheMusicSoundsTheHornAndRebuildsTheWorldEachTime)
{
    LevelInfo::Ptr castle(new LevelInfo("castle"));
    castle->m_levelData = "1~";
    AudioSystem::Sound* music = stage().getMainMusicSound();
    stage().playLevel(castle);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(stage().getMainMusicSound(), nullptr);
    ASSERT_NE(audio().findBuffer("BattleHorn"), nullptr);
    EXPECT_EQ(stage().getSavedLevelState(), "1~");
    EXPECT_EQ(stage().getCurrentMode(), static_cast<InteractionMode*>(stage().getInteractionModePlay()));
    Game* first = stage().getGame();
    ASSERT_NE(first, nullptr);
    stage().playLevel(castle);
    EXPECT_NE(stage().getGame(), nullptr);
    EXPECT_EQ(stage().getChildAt(0), stage().getGame());
    EXPECT_EQ(stage().getCurrentContinent(), nullptr); // not a castle of the campaign
}

TEST_F(StageGVKTest, EditAndTestHandTheSavedCastleBackAndForth)
{
    stage().setInteractionMode(stage().getInteractionModeEdit(), "4~", false);
    stage().goToTestMode();
    EXPECT_EQ(stage().getSavedLevelState(), "4~");
    EXPECT_EQ(stage().getCurrentMode(), static_cast<InteractionMode*>(stage().getInteractionModeTest()));
    World::getInstance()->setBackground(9); // the castle changed during the test
    stage().goToEditMode();
    EXPECT_EQ(stage().getCurrentMode(), static_cast<InteractionMode*>(stage().getInteractionModeEdit()));
    EXPECT_EQ(savedWorld(), "4~");
}

} // namespace
