/*
 * Runs the whole application without a window or GL and follows it from the first tick to its
 * destruction. A delegate reports the screen and notes how the run ended, while a renderer created
 * by class name logs its calls, from which the tests read what each frame drew. The first tick
 * sets up the services and the preloader; later ticks load in slices until the game stage replaces
 * the loading screen. Tests that need a particular start write a small bundle of their own before
 * they create the app. The last ones check the order of teardown and when achievement progress
 * reaches the settings store.
 */
#include "game/flow/GravelkeepApp.h"

#include "engine/app/ApplicationDelegate.h"
#include "engine/app/ApplicationRunner.h"
#include "engine/core/Property.h"
#include "engine/core/Platform.h"
#include "engine/core/SharedObject.h"
#include "game/data/Achievements.h"
#include "game/data/LevelInfo.h"
#include "game/editor/InteractionModeEdit.h"
#include "game/flow/Preloader.h"
#include "platform/SettingsStore.h"
#include "support/TempDataDir.h"
#include "support/TempResourceDir.h"
#include "support/TestClock.h"
#include "support/UITestFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Weft;
using namespace Gravelkeep;
using Lines = std::vector<std::string>;

namespace WeftTest
{

// The renderer the runner creates by class name: textures sized from the bundle, no GL.
class FlowTestRenderer : public SizedTextureRenderer
{
    WEFT_DECLARE_CLASS(FlowTestRenderer)
public:
    explicit FlowTestRenderer(const std::string& name = s_defaultName) : SizedTextureRenderer(name) {}
};
WEFT_CLASS(FlowTestRenderer, Renderer)
void FlowTestRenderer::bindClass(ClassInfo&) {}

} // namespace WeftTest

namespace
{

using WeftTest::FlowTestRenderer;

// The platform side of the app: it reports a tablet screen that a test may change between calls,
// and keeps the status the app ends with.
class Shell : public ApplicationDelegate
{
public:
    // Must be the name under which the renderer class above is registered, and the class that
    // renderer() casts to.
    std::string getSelectedRendererClass() const override { return "FlowTestRenderer"; }
    Vector2f getGameViewSize() const override { return m_screen; }
    float getScreenScale() const override { return 1.0f; }
    Vector2f getScreenSize() const override { return m_screen; }
    bool isPad() const override { return m_isPad; }
    void showConsole(bool) override {}
    void endMainLoop(int status) override { m_endedWith = status; }
    Vector2f m_screen{1024.0f, 768.0f};
    bool m_isPad = true;
    int m_endedWith = -1; // -1 until the loop is asked to end
};

// The cast gives null when there is no renderer yet or it is of another class, so the helpers are
// meant for use after an app has ticked.
FlowTestRenderer* renderer()
{
    return dynamic_cast<FlowTestRenderer*>(Renderer::getInstance());
}

// What was drawn each frame: the roots handed to the renderer.
Lines drawnRoots()
{
    // A logged call reads "renderDisplayList" followed by a space and the root's name; cutting the
    // first 18 characters leaves the name. The list covers the calls since the last clearCalls.
    Lines roots;
    for (const std::string& line : renderer()->callsNamed({"renderDisplayList"}))
        roots.push_back(line.substr(std::string("renderDisplayList ").size()));
    return roots;
}

// Ticks until the game stage exists; the number of ticks, or -1.
int bootToStage(GravelkeepApp& app, int limit = 400)
{
    // The limit keeps a loader that never finishes from hanging the test. Ticks count from 1, so
    // callers can tell success from -1 by asking for more than 0.
    for (int tick = 1; tick <= limit; ++tick)
    {
        app.tick();
        if (app.getGameStage())
            return tick;
    }
    return -1;
}

// A bundle of a tuning at 30 frames per second, an empty campaign and the given boot manifest.
void writeBootBundle(const WeftTest::TempResourceDir& resources, const std::string& manifest)
{
    // No config.xml is written: the test of the empty manifest expects the log to name it as
    // missing.
    resources.writeFile("appConfig.xml",
                        "<appConfig><desiredFramesPerSecond>30</desiredFramesPerSecond></appConfig>");
    resources.writeFile("manifest_preloader.xml", manifest);
    resources.writeFile("universe.xml", "<universe/>");
}

// Each test creates its app as a local, so the data directory and the shell exist before the app
// does and are still there while it is destroyed.
class GravelkeepAppTest : public ::testing::Test
{
protected:
    WeftTest::TempDataDir m_data;
    Shell m_shell;
};

TEST_F(GravelkeepAppTest, BootsThroughThePreloaderIntoTheGameStage)
{
    GravelkeepApp app;
    // The constructor alone makes no preloader; the first tick does, together with the tuning,
    // campaign, player and audio objects checked below.
    EXPECT_EQ(app.getPreloader(), nullptr);
    app.tick();
    ASSERT_NE(app.getPreloader(), nullptr);
    ASSERT_NE(ConfigGVK::getInstance(), nullptr);
    EXPECT_EQ(ConfigGVK::getInstance()->getName(), "config");
    EXPECT_EQ(Universe::getInstance()->getName(), "universe");
    EXPECT_EQ(PlayerInfo::getInstance()->getName(), "playerInfo");
    ASSERT_NE(app.getAudioSystem(), nullptr);
    EXPECT_EQ(app.getAudioSystem()->getName(), "audioSystem");
    EXPECT_TRUE(app.getAudioSystem()->isInitialized());
    // Counted now because the preloader is gone after the handover.
    const size_t textures = app.getPreloader()->getTextureNames().size();
    const size_t sounds = app.getPreloader()->getSoundRequests().size();
    EXPECT_GT(textures, 0u);

    // Drops the drawing of the first tick, so the roots logged from here on match the ticks that
    // bootToStage counts.
    renderer()->clearCalls();
    const int ticks = bootToStage(app);
    ASSERT_GT(ticks, 0);
    // Every frame drew the loading screen until the one that handed over, which drew the stage.
    const Lines roots = drawnRoots();
    // Exactly one root for each tick: no frame was left blank and none was drawn twice, not even
    // the one that handed over.
    ASSERT_EQ(roots.size(), static_cast<size_t>(ticks));
    for (size_t i = 0; i + 1 < roots.size(); ++i)
        EXPECT_NE(roots[i], roots.back()) << i;
    EXPECT_EQ(roots.back(), app.getGameStage()->getName());
    EXPECT_EQ(app.getStage(), app.getGameStage());
    EXPECT_EQ(app.getGameStage()->getFrameRate(), 30.0);
    // The stage has already had its first frame within the tick that created it.
    EXPECT_EQ(app.getGameStage()->getFrameCount(), 1u);
    EXPECT_EQ(app.getPreloader(), nullptr);

    // Everything the manifest asks for is loaded, sound pools with their voices.
    for (const char* name : {"mainMenu_bg.jpg", "popup_bg.png", "campaignMap_infoPanel.png"})
        EXPECT_EQ(renderer()->loaded().count(name), 1u) << name;
    // The other screens, with their art, wait for their first opening.
    for (const char* name : {"introScreenBackground.jpg", "Kuenst480BT@24.png", "ContinentScreen.jpg",
                             "ranks_bg.png", "placardBackingRegion.png"})
        EXPECT_EQ(renderer()->loaded().count(name), 0u) << name;
    // At least as many, since the app may also load things that the manifest does not list.
    EXPECT_GE(app.getAudioSystem()->getBuffers().size(), sounds);
    EXPECT_GE(renderer()->loaded().size(), textures);

    // The sounds of play, with their pools, come with the first castle.
    EXPECT_EQ(app.getAudioSystem()->findBuffer("impact_stone1"), nullptr);
    EXPECT_EQ(renderer()->loaded().count("explosion_0001.png"), 0u);
    LevelInfo::Ptr castle(new LevelInfo("castle"));
    castle->m_levelData = "1~";
    app.getGameStage()->playLevel(castle);
    ASSERT_NE(app.getAudioSystem()->findBuffer("impact_stone1"), nullptr);
    EXPECT_EQ(app.getAudioSystem()->findBuffer("impact_stone1")->getCapacity(), 4u);
    // So does the art of what play shows only when it happens, an explosion's frames among it.
    for (const char* name : {"explosion_0001.png", "explosion_0033.png", "crow_soaring.png"})
        EXPECT_EQ(renderer()->loaded().count(name), 1u) << name;
    const size_t buffers = app.getAudioSystem()->getBuffers().size();
    app.getGameStage()->playLevel(castle); // loaded once
    EXPECT_EQ(app.getAudioSystem()->getBuffers().size(), buffers);
}

TEST_F(GravelkeepAppTest, AManifestWithNothingToLoadHandsOverOnTheFirstFrame)
{
    WeftTest::TempResourceDir resources;
    // A manifest that parses but lists nothing is a valid start, unlike one that is absent, which
    // ends the run.
    writeBootBundle(resources, "<manifest/>");
    ::testing::internal::CaptureStderr();
    GravelkeepApp app;
    app.tick();
    const std::string printed = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(app.getGameStage(), nullptr);
    EXPECT_EQ(drawnRoots(), Lines{app.getGameStage()->getName()});
    // The missing tuning file is named; its object keeps its defaults.
    EXPECT_THAT(printed, ::testing::HasSubstr("XML Document 'config.xml' gave parse error 2"));
    EXPECT_EQ(Universe::getInstance()->getContinentCount(), 0u);
    // A missing tuning file is not fatal: the status stays 0 and the shell is not asked to end its
    // loop.
    EXPECT_EQ(app.getExitStatus(), 0);
    EXPECT_EQ(m_shell.m_endedWith, -1);
}

TEST_F(GravelkeepAppTest, TheSliceThatLoadsTheLastItemHandsOverInItsOwnFrame)
{
    WeftTest::TempResourceDir resources;
    // The picture is not in the bundle, yet it counts as dealt with, so a missing file cannot hold
    // up the handover.
    writeBootBundle(resources, "<manifest><object class='Texture' name='nowhere.png' required='true'/></manifest>");
    ::testing::internal::CaptureStderr();
    GravelkeepApp app;
    app.tick();
    const std::string printed = ::testing::internal::GetCapturedStderr();
    // No frame shows the loading screen once nothing is left to load.
    ASSERT_NE(app.getGameStage(), nullptr);
    EXPECT_EQ(drawnRoots(), Lines{app.getGameStage()->getName()});
    EXPECT_THAT(printed, ::testing::HasSubstr("Preloader: loaded 1 textures and 0 sounds"));
}

TEST_F(GravelkeepAppTest, ACampaignOrManifestThatCannotBeReadEndsTheRunWithItsParseErrorAndStatusOne)
{
    // Each "<a>" takes three characters and 256 levels are allowed, so the 257th element starts at
    // column 256 * 3 + 1 = 769. That is the (1:769) in the expected messages.
    std::string tooDeep;
    for (int i = 0; i < 300; ++i)
        tooDeep += "<a>";
    const struct
    {
        const char* name;
        const char* universe; // null: no such file
        std::string manifest;
        std::string line; // a line of the log
    } cases[] = {
        {"no campaign", nullptr, "<manifest/>", "XML Document 'universe.xml' gave parse error 2 (0:0): Failed to open file\n"},
        {"a campaign nested too deep", "", "<manifest/>", "universe.xml' gave parse error 3 (1:769): Elements nested deeper than 256.\n"},
        {"a campaign that does not parse", "<universe>", "<manifest/>", "universe.xml' gave parse error"},
        {"no manifest", "<universe/>", "", "ERROR: Could not load manifest file manifest_preloader.xml\n"},
        {"a manifest nested too deep", "<universe/>", tooDeep, "manifest_preloader.xml' gave parse error 3 (1:769): Elements nested deeper than 256.\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        WeftTest::TempResourceDir resources;
        resources.writeFile("appConfig.xml", "<appConfig/>");
        // A null campaign leaves the file out, so the failure comes from opening it and not from
        // parsing it.
        if (c.universe)
            resources.writeFile("universe.xml", *c.universe ? std::string(c.universe) : tooDeep);
        if (!c.manifest.empty())
            resources.writeFile("manifest_preloader.xml", c.manifest);
        // Reset for each case, so the status left by the case before cannot satisfy the check.
        m_shell.m_endedWith = -1;
        ::testing::internal::CaptureStderr();
        {
            GravelkeepApp app;
            app.tick();
            // The second tick shows that a failed start stays failed: still no stage and nothing
            // drawn.
            app.tick();
            EXPECT_EQ(app.getExitStatus(), 1);
            EXPECT_EQ(m_shell.m_endedWith, 1);
            EXPECT_EQ(app.getGameStage(), nullptr);
            EXPECT_EQ(drawnRoots(), Lines{});
        }
        // Only a part of the log is compared, because other lines, such as the one about the
        // missing config.xml, are printed as well.
        EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::HasSubstr(c.line));
    }
}

TEST_F(GravelkeepAppTest, ProjectionSpansTheStageOnATabletAnd640UnitsHighOnAPhone)
{
    struct Case
    {
        bool isPad;
        Vector2f points;
        const char* ortho;
    };
    // A tablet spans its own size, so 1024 by 768 gives half extents of 512 and 384. A phone is
    // always 640 units high and its width follows the screen's shape: 568 by 320 points gives 640
    // * 568 / 320 = 1136 units, or 568 to each side.
    const Case cases[] = {
        {true, Vector2f(1024, 768), "ortho -512 512 -384 384 -1 1"},
        {false, Vector2f(480, 320), "ortho -480 480 -320 320 -1 1"},
        {false, Vector2f(568, 320), "ortho -568 568 -320 320 -1 1"},
    };
    GravelkeepApp app;
    app.tick();
    for (const Case& c : cases)
    {
        // The shell's answers are changed under a running app, so setupProjection has to ask for
        // them anew at each call.
        m_shell.m_isPad = c.isPad;
        m_shell.m_screen = c.points;
        renderer()->clearCalls();
        app.setupProjection();
        EXPECT_EQ(renderer()->callsNamed({"ortho"}), Lines{c.ortho}) << c.points.x;
    }
}

// An edit mode that notes the commands that reach it.
class EditSpy : public InteractionModeEdit
{
public:
    EditSpy(StageGVK* stage, Lines& log) : InteractionModeEdit(stage), m_log(log) {}
    void undo() override { m_log.push_back("undo"); }
    void selectAll() override { m_log.push_back("selectAll"); }
    Lines& m_log;
};

TEST_F(GravelkeepAppTest, EditCommandsWaitForTheStageAndThenGoToIt)
{
    GravelkeepApp app;
    // There is no stage before the first tick, so each of these commands has to be dropped without
    // harm.
    app.undo();
    app.redo();
    app.cut();
    app.copy();
    app.paste();
    app.deleteSelection();
    app.selectAll();
    app.tick();
    // After one tick the preloader is at work but the game stage does not exist, so this command
    // is dropped too.
    app.undo();
    ASSERT_GT(bootToStage(app), 0);
    Lines log;
    StageGVK& stage = *app.getGameStage();
    stage.m_interactionModeEdit = new EditSpy(&stage, log);
    // The stage hands edit commands to its current mode, so replacing the edit mode is not enough;
    // it also has to be made current.
    stage.setInteractionMode(stage.getInteractionModeEdit(), "", false);
    app.undo();
    app.selectAll();
    EXPECT_EQ(log, (Lines{"undo", "selectAll"}));
}

// Notes, when the stage lets it go, whether the services it may still use exist.
class TeardownWitness : public DisplayObject
{
public:
    explicit TeardownWitness(std::string& seen) : DisplayObject("witness"), m_seen(seen) {}
    ~TeardownWitness() override
    {
        // Runs while the stage is being taken down. A service that had already gone would leave
        // its word out of the text.
        m_seen = std::string(AudioSystem::getInstance() ? "audio " : "") +
                 (PlayerInfo::getInstance() ? "progress " : "") +
                 (Universe::getInstance() ? "campaign " : "") + (ConfigGVK::getInstance() ? "tuning" : "");
    }
    std::string& m_seen;
};

TEST_F(GravelkeepAppTest, TheStageEndsBeforeTheAudioSystemProgressCampaignAndTuning)
{
    // Declared outside the app's scope because the witness writes to it while the app is being
    // destroyed.
    std::string seen;
    {
        GravelkeepApp app;
        ASSERT_GT(bootToStage(app), 0);
        app.getGameStage()->addChild(new TeardownWitness(seen));
    }
    EXPECT_EQ(seen, "audio progress campaign tuning");
}

} // namespace

namespace
{

// Called at the steps of a settings write. Only the rename is counted, so one finished write adds
// 1 however many steps it took; count points to the int given along with the hook.
bool countFileWrite(Weft::Platform::SettingsStore::WriteStep step, void* count)
{
    if (step == Weft::Platform::SettingsStore::WS_Renamed)
        ++*static_cast<int*>(count);
    return true;
}

// Reads the store itself and not the achievements in memory, so it tells what has really been
// written.
std::string storedProgress(int achievementId)
{
    SharedObject::Node node;
    if (Platform::storeOpenForRead("player-data"))
    {
        node.readFromStore();
        Platform::storeClose();
    }
    return node.m_children["ranks"].m_values[std::to_string(achievementId)];
}

TEST_F(GravelkeepAppTest, AchievementProgressIsWrittenByTheFrameLoopOnSuspendAndAtTheEnd)
{
    // Achievement progress is shared by the whole process, so it is cleared here and again at the
    // end to keep the tests independent.
    Achievements::reset(false);
    int writes = 0;
    {
        // Created before the app, so time stands still until the test moves it on.
        WeftTest::TestClock clock;
        GravelkeepApp app;
        ASSERT_GT(bootToStage(app), 0);
        // Installed after booting, so writes made during the start are not counted.
        Platform::SettingsStore::getInstance().setWriteStepHook(&countFileWrite, &writes);
        Achievements::addProgress(ACHIEVEMENT_ABLAZE, 1);
        // Adding progress only marks it as pending; the next tick does the writing.
        EXPECT_EQ(writes, 0);
        app.tick();
        EXPECT_EQ(writes, 1);
        EXPECT_EQ(storedProgress(ACHIEVEMENT_ABLAZE), "1");

        // Within the second: nothing more until the application is suspended.
        clock.advanceSeconds(0.5);
        Achievements::addProgress(ACHIEVEMENT_ABLAZE, 1);
        app.tick();
        EXPECT_EQ(writes, 1);
        // Suspending does not wait for the second to pass, since the application may not get
        // another frame.
        app.onSuspend();
        EXPECT_EQ(writes, 2);
        EXPECT_EQ(storedProgress(ACHIEVEMENT_ABLAZE), "2");
        app.onSuspend(); // nothing pending
        EXPECT_EQ(writes, 2);

        Achievements::addProgress(ACHIEVEMENT_ABLAZE, 1); // pending when the application ends
    }
    // The hook holds the address of a local variable, so it has to go before the test returns.
    Platform::SettingsStore::getInstance().setWriteStepHook(nullptr, nullptr);
    // The third step was never followed by a tick or a suspend, so only the end of the app can
    // have stored it.
    EXPECT_EQ(storedProgress(ACHIEVEMENT_ABLAZE), "3");
    Achievements::reset(false);
}

} // namespace
