/*
 * Checks the application from start-up to destruction without a real shell: reading the start-up
 * file, creating the renderer and boot stage on the first tick, the order of the frame hooks,
 * ownership of stage and game service, and the size calculations. A test first writes a temporary
 * start-up file and puts up a fake delegate, then constructs the application and ticks it by hand.
 * The recording application writes its hooks into the test renderer's call log, so one list shows
 * how hooks and drawing calls interleave. Probe objects report through references to the test's
 * own flags what was still alive when they died.
 */
#include "AppTestSupport.h"

#include "engine/app/Application.h"
#include "engine/app/ApplicationRunner.h"
#include "engine/app/GameServices.h"
#include "engine/core/AssetManager.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/display/Stage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Weft;
using ::testing::HasSubstr;
using ::testing::Not;

namespace WeftTest
{
namespace
{

// The whole line with its line break, so a change of wording or of the quoted file name fails the
// tests that look for it.
const char* const kNoRendererWarning =
    "Application found no rendererClass specification in config file 'appConfig.xml'. Using the default.\n";

// Null both when there is no renderer and when it is of another class, so tests that expect one
// assert on this before using it.
AppTestRenderer* testRenderer()
{
    return dynamic_cast<AppTestRenderer*>(Renderer::getInstance());
}

// Logs every hook into the renderer's call log, so hooks and renderer calls read as one sequence.
class RecordingApplication : public Application
{
public:
    explicit RecordingApplication(const std::string& startupFile = "appConfig.xml") : Application(startupFile)
    {}

    void onStartup() override
    {
        // Taken inside the hook, because looking after the tick could not tell whether renderer
        // and stage were there before onStartup or came later.
        m_rendererAtStartup = Renderer::getInstance() != nullptr;
        m_stageAtStartup = getStage();
        hook("onStartup");
    }
    void onPreFrame() override { hook("onPreFrame"); }
    void onFrame() override
    {
        hook("onFrame");
        // Off by default, so tests of the hook order see the hooks without the stage being updated
        // or drawn; tests of the default frame switch it on.
        if (m_callsDefaultFrame)
            Application::onFrame();
    }
    void onPostFrame() override { hook("onPostFrame"); }
    void undo() override { hook("undo"); }

    // The frame counter is read at the moment of the call, giving entries such as "onFrame
    // frames=1". The entry goes into the renderer's log only if the test renderer exists by then.
    void hook(const std::string& name)
    {
        const std::string entry = name + " frames=" + std::to_string(getRunner()->getFrameCount());
        m_hooks.push_back(entry);
        if (AppTestRenderer* renderer = testRenderer())
            renderer->log(entry);
    }

    std::vector<std::string> m_hooks;
    bool m_callsDefaultFrame = false;
    bool m_rendererAtStartup = false;
    Stage* m_stageAtStartup = nullptr;
};

// Records whether the registry still existed when it died.
class LifetimeProbeStage : public Stage
{
public:
    explicit LifetimeProbeStage(bool& sawRegistry) : Stage("probe"), m_sawRegistry(sawRegistry) {}
    // The registry pointer is compared here because only the destructor runs at the moment in
    // question. The result goes through a reference, as the stage itself is gone when the test
    // looks.
    ~LifetimeProbeStage() override { m_sawRegistry = ObjectRegistry::s_pInstance != nullptr; }

private:
    bool& m_sawRegistry;
};

// The service calls are stubs that never invoke their callbacks; only the destructor matters. It
// records both that it ran and whether the registry was still there.
class LifetimeProbeServices : public GameServices
{
public:
    LifetimeProbeServices(bool& deleted, bool& sawRegistry) : m_deleted(deleted), m_sawRegistry(sawRegistry)
    {}
    ~LifetimeProbeServices() override
    {
        m_deleted = true;
        m_sawRegistry = ObjectRegistry::s_pInstance != nullptr;
    }
    int authenticate(AuthenticationCallback, void*) override { return 1; }
    void reportAchievementProgress(const char*, std::int64_t, std::int64_t, void*) override {}
    void loadAchievements(LoadAchievementsCallback, void*) override {}
    void resetAchievements(void*, ResetAchievementsCallback) override {}

private:
    bool& m_deleted;
    bool& m_sawRegistry;
};

// One start-up file and everything the application should make of it. A null otherError is a check
// in itself: the error stream must then hold no "WARNING" at all.
struct StartupCase
{
    const char* name;
    const char* xml; // null: no start-up file at all
    std::vector<std::string> rendererClasses;
    std::string stageClass;
    double framesPerSecond;
    Rectangle<int> windowRect;
    std::string title;
    bool warnsNoRenderer;
    const char* otherError; // a further line on the error stream, or null
};

TEST(Application, StartupFileSettingsAndTheirDefaults)
{
    // The beginning shared by the rate warnings. Rows using it leave the printed value open, while
    // the rows for nan, fast and 1e999 spell out the full line to show that the file's own text is
    // quoted.
    const char* const kRateWarning = "WARNING: desiredFramesPerSecond ";
    // Rates from 1 to 240 are accepted with both ends included, so 1 and 240 stay while 0.99 and
    // 240.5 fall back to 60 with a warning. An empty rate element gives 60 silently. An empty
    // stageClass element gives an empty name, but a missing one gives "Stage". The rectangle
    // "(10,20,x" keeps the numbers read before the bad one and becomes {10, 20, 0, 0}.
    const StartupCase cases[] = {
        {"every setting",
         "<appConfig><stageDimensions>(480,320)</stageDimensions>"
         "<desiredFramesPerSecond>30</desiredFramesPerSecond><stageClass>StageGVK</stageClass>"
         "<desiredTitle>Gravelkeep</desiredTitle><desiredWindowRect>(0,0,480,0)</desiredWindowRect>"
         "<rendererClass>RendererGLES1</rendererClass><rendererClass>RendererGLES2</rendererClass></"
         "appConfig>",
         {"RendererGLES1", "RendererGLES2"},
         "StageGVK",
         30.0,
         {0, 0, 480, 0},
         "Gravelkeep",
         false,
         nullptr},
        {"no renderer class",
         "<x><desiredFramesPerSecond>45</desiredFramesPerSecond></x>",
         {},
         "Stage",
         45.0,
         {},
         "",
         true,
         nullptr},
        {"empty elements",
         "<x><desiredFramesPerSecond/><stageClass/><desiredTitle/><desiredWindowRect/><rendererClass/></x>",
         {""},
         "",
         60.0,
         {},
         "",
         false,
         nullptr},
        {"first element of a name wins",
         "<x><desiredFramesPerSecond>20</desiredFramesPerSecond><desiredFramesPerSecond>40</"
         "desiredFramesPerSecond>"
         "<rendererClass>A</rendererClass><other/><rendererClass>B</rendererClass></x>",
         {"A", "B"},
         "Stage",
         20.0,
         {},
         "",
         false,
         nullptr},
        {"rate of zero",
         "<x><desiredFramesPerSecond>0</desiredFramesPerSecond><rendererClass>A</rendererClass></x>",
         {"A"},
         "Stage",
         60.0,
         {},
         "",
         false,
         kRateWarning},
        {"negative rate",
         "<x><desiredFramesPerSecond>-30</desiredFramesPerSecond><rendererClass>A</rendererClass></x>",
         {"A"},
         "Stage",
         60.0,
         {},
         "",
         false,
         kRateWarning},
        {"rate not a number",
         "<x><desiredFramesPerSecond>nan</desiredFramesPerSecond><rendererClass>A</rendererClass></x>",
         {"A"},
         "Stage",
         60.0,
         {},
         "",
         false,
         "WARNING: desiredFramesPerSecond nan is not a rate from 1 to 240 frames per second; using 60.\n"},
        {"rate that is no number at all",
         "<x><desiredFramesPerSecond>fast</desiredFramesPerSecond><rendererClass>A</rendererClass></x>",
         {"A"},
         "Stage",
         60.0,
         {},
         "",
         false,
         "WARNING: desiredFramesPerSecond fast is not a rate from 1 to 240 frames per second; using 60.\n"},
        {"rate too low to finish a frame",
         "<x><desiredFramesPerSecond>0.0001</desiredFramesPerSecond><rendererClass>A</rendererClass></x>",
         {"A"},
         "Stage",
         60.0,
         {},
         "",
         false,
         kRateWarning},
        {"rate just below one",
         "<x><desiredFramesPerSecond>0.99</desiredFramesPerSecond><rendererClass>A</rendererClass></x>",
         {"A"},
         "Stage",
         60.0,
         {},
         "",
         false,
         kRateWarning},
        {"rate above 240",
         "<x><desiredFramesPerSecond>240.5</desiredFramesPerSecond><rendererClass>A</rendererClass></x>",
         {"A"},
         "Stage",
         60.0,
         {},
         "",
         false,
         kRateWarning},
        {"infinite rate",
         "<x><desiredFramesPerSecond>1e999</desiredFramesPerSecond><rendererClass>A</rendererClass></x>",
         {"A"},
         "Stage",
         60.0,
         {},
         "",
         false,
         "WARNING: desiredFramesPerSecond 1e999 is not a rate from 1 to 240 frames per second; using 60.\n"},
        {"lowest rate",
         "<x><desiredFramesPerSecond>1</desiredFramesPerSecond><rendererClass>A</rendererClass></x>",
         {"A"},
         "Stage",
         1.0,
         {},
         "",
         false,
         nullptr},
        {"highest rate",
         "<x><desiredFramesPerSecond>240</desiredFramesPerSecond><rendererClass>A</rendererClass></x>",
         {"A"},
         "Stage",
         240.0,
         {},
         "",
         false,
         nullptr},
        {"rectangle cut short",
         "<x><desiredWindowRect>(10,20,x</desiredWindowRect><rendererClass>A</rendererClass></x>",
         {"A"},
         "Stage",
         60.0,
         {10, 20, 0, 0},
         "",
         false,
         nullptr},
        {"missing file", nullptr, {}, "Stage", 60.0, {}, "", true, "Failed to open file"},
        {"unparsable file",
         "<appConfig><rendererClass>RendererGLES2</rendererClass></appConfig",
         {},
         "Stage",
         60.0,
         {},
         "",
         true,
         "XML Document '"},
    };
    for (const StartupCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Written before the application is constructed, since the constructor reads the file. A
        // null text leaves the bundle without one, which is the missing file row.
        StartupFileDir dir(c.xml);
        ::testing::internal::CaptureStderr();
        std::string errors;
        {
            Application application("appConfig.xml");
            // Capturing ends right after construction, so only what the constructor printed is
            // judged and later output cannot disturb the checks.
            errors = ::testing::internal::GetCapturedStderr();
            EXPECT_EQ(c.rendererClasses, application.getRendererClassNames());
            EXPECT_EQ(c.stageClass, application.getRunner()->getStageClass());
            EXPECT_EQ(c.framesPerSecond, application.getRunner()->getFramesPerSecond());
            EXPECT_EQ(c.windowRect, application.getDesiredWindowRect());
            EXPECT_EQ(c.title, application.getDesiredTitle());
            // Whatever the file says, the boot stage is the tablet's size.
            EXPECT_EQ(Vector2f(1024.0f, 768.0f), application.getStageDimensions());
        }
        // An empty rendererClass element still counts as a specification: that row gets the list
        // {""} and no warning.
        if (c.warnsNoRenderer)
        {
            EXPECT_THAT(errors, HasSubstr(kNoRendererWarning));
        }
        else
        {
            EXPECT_THAT(errors, Not(HasSubstr("no rendererClass")));
        }
        if (c.otherError)
        {
            EXPECT_THAT(errors, HasSubstr(c.otherError));
        }
        else
        {
            // The message about a missing renderer class does not contain "WARNING", so a row can
            // expect that message and still pass this check.
            EXPECT_THAT(errors, Not(HasSubstr("WARNING")));
        }
    }
}

// Both members are built before a test body runs and destroyed after it, so they outlive the
// application the body creates. The start-up file asks for 30 frames per second and the test
// renderer.
class ApplicationTick : public ::testing::Test
{
protected:
    StartupFileDir m_dir{kTestAppConfig};
    FakeApplicationDelegate m_delegate;
};

TEST_F(ApplicationTick, FirstTickCreatesRendererAndBootStageThenStartsUp)
{
    RecordingApplication application;
    // Construction alone must create neither renderer nor stage; both are left to the first tick.
    EXPECT_EQ(nullptr, Renderer::getInstance());
    EXPECT_EQ(nullptr, application.getStage());

    application.tick();

    ASSERT_NE(nullptr, testRenderer());
    EXPECT_EQ("renderer", testRenderer()->getName());
    EXPECT_TRUE(application.m_rendererAtStartup);
    Stage* stage = application.getStage();
    ASSERT_NE(nullptr, stage);
    // The same pointer in the hook and afterwards shows that the boot stage existed before
    // onStartup and was not replaced during the tick.
    EXPECT_EQ(stage, application.m_stageAtStartup);
    EXPECT_STREQ("Stage", stage->getClassName());
    EXPECT_EQ("stage", stage->getName());
    EXPECT_EQ(Vector2f(1024.0f, 768.0f), stage->getSize());
    // The rate of the fixture's start-up file, handed on to the stage.
    EXPECT_EQ(30.0, stage->getFrameRate());
}

TEST_F(ApplicationTick, EveryTickSetsViewportClearsAndCallsTheHooksInOrder)
{
    // View size and scale are chosen so that points and pixels differ: 512 by 384 at scale 2 must
    // give a viewport of 1024 by 768.
    m_delegate.m_viewSize = Vector2f(512.0f, 384.0f);
    m_delegate.m_scale = 2.0f;
    RecordingApplication application;
    application.tick();
    application.tick();

    const std::vector<std::string> expected = {
        // The frame counter stays 0 for the whole first tick.
        "onStartup frames=0",
        "setViewport (0,0,1024,768)",
        "clear 0xff000000",
        "onPreFrame frames=0",
        "onFrame frames=0",
        "onPostFrame frames=0",
        // Later ticks: the per-frame steps only.
        "setViewport (0,0,1024,768)",
        "clear 0xff000000",
        "onPreFrame frames=1",
        "onFrame frames=1",
        "onPostFrame frames=1",
    };
    // Filters the log down to the named calls, so other renderer calls in between do not matter
    // but the relative order of these does.
    EXPECT_EQ(expected, testRenderer()->callsNamed(
                            {"onStartup", "setViewport", "clear", "onPreFrame", "onFrame", "onPostFrame"}));
    EXPECT_EQ(2u, application.getRunner()->getFrameCount());
}

TEST_F(ApplicationTick, DefaultFrameHookUpdatesAndDrawsTheStageCentredWithYDown)
{
    RecordingApplication application;
    application.m_callsDefaultFrame = true;
    application.tick();

    // One tick advances the stage by exactly one frame, so the default hook updates it once as
    // well as drawing it.
    EXPECT_EQ(1u, application.getStage()->getFrameCount());
    // The last line is the renderer's own reset of the model-view matrix.
    const std::vector<std::string> expected = {"loadIdentity MM_Projection", "ortho -512 512 -384 384 -1 1",
                                               "renderDisplayList stage", "loadIdentity MM_ModelView"};
    // The projection puts the origin in the middle: half of 1024 is 512 and half of 768 is 384 on
    // either side. It has to be set before the stage's display list is rendered.
    EXPECT_EQ(expected, testRenderer()->callsNamed({"ortho", "renderDisplayList", "loadIdentity"}));
}

TEST(ApplicationStageClass, EmptyStageClassGivesNoBootStageAndTheDefaultFrameDoesNothing)
{
    StartupFileDir dir("<x><stageClass></stageClass><rendererClass>AppTestRenderer</rendererClass></x>");
    FakeApplicationDelegate delegate;
    RecordingApplication application;
    application.m_callsDefaultFrame = true;
    application.tick();

    EXPECT_EQ(nullptr, application.getStage());
    // With no stage the default frame does not even set up a projection. The tick itself still
    // succeeds, because the renderer does not depend on the stage.
    EXPECT_TRUE(testRenderer()->callsNamed({"ortho", "renderDisplayList"}).empty());
}

TEST(ApplicationStageClass, AnyOtherStageClassGivesAPlainStage)
{
    StartupFileDir dir("<x><stageClass>StageGVK</stageClass><stageDimensions>(480,320)</stageDimensions>"
                       "<rendererClass>AppTestRenderer</rendererClass></x>");
    FakeApplicationDelegate delegate;
    RecordingApplication application;
    application.tick();

    ASSERT_NE(nullptr, application.getStage());
    // The configured name is not used to pick a class: "StageGVK" still produces the base class.
    // The configured 480 by 320 has no effect on the size either, and the rate is 60 because this
    // file names none.
    EXPECT_STREQ("Stage", application.getStage()->getClassName());
    EXPECT_EQ(Vector2f(1024.0f, 768.0f), application.getStage()->getSize());
    EXPECT_EQ(60.0, application.getStage()->getFrameRate());
}

// Ways for the shell to leave the runner without a usable renderer. When hasDelegate is false,
// rendererClass is not read.
struct FatalCase
{
    const char* name;
    bool hasDelegate;
    const char* rendererClass;
};

TEST(ApplicationDeathTest, FirstTickWithoutARendererEndsTheProcessWithMinusOne)
{
    // In this style the child process runs the test binary afresh up to the death statement,
    // instead of continuing from a fork of a process that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const FatalCase cases[] = {
        {"no shell", false, ""},
        {"no class selected", true, ""},
        {"class unknown to the registry", true, "NoSuchRenderer"},
        {"class that is not a renderer", true, "Stage"},
    };
    for (const FatalCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Everything is built inside the statement, so it exists only in the child. The start-up
        // file does name a valid renderer, which shows that the delegate's selected class decides
        // and not the file. Exit status -1 is seen as 255 because only its low eight bits are
        // kept. The pattern is anchored at both ends, so the error stream may hold nothing but
        // this line.
        EXPECT_EXIT(
            {
                StartupFileDir dir(kTestAppConfig);
                std::unique_ptr<FakeApplicationDelegate> delegate;
                if (c.hasDelegate)
                {
                    delegate.reset(new FakeApplicationDelegate());
                    delegate->m_rendererClass = c.rendererClass;
                }
                RecordingApplication application;
                application.tick();
            },
            ::testing::ExitedWithCode(255), "^Renderer Creation Failed: Could not create renderer.\n$");
    }
}

TEST_F(ApplicationTick, SetStageRetainsTheNewStageAndReleasesTheOld)
{
    RecordingApplication application;
    // A weak pointer does not count as a reference, so the count of 1 after setStage belongs to
    // the application alone.
    Stage::WeakPtr first = new Stage("first");
    application.setStage(first.get());
    EXPECT_EQ(1u, first->getReferenceCount());
    // Setting the current stage again must leave the count at 1. Releasing the old stage before
    // retaining the new one would take it to 0 here and delete the stage still in use.
    application.setStage(first.get());
    EXPECT_EQ(1u, first->getReferenceCount());

    Stage::Ptr second = new Stage("second");
    application.setStage(second.get());
    // The application held the only reference, so replacing the first stage destroys it and the
    // weak pointer reads null.
    EXPECT_EQ(nullptr, first.get());
    // One reference is the local pointer's, the other the application's.
    EXPECT_EQ(2u, second->getReferenceCount());
    EXPECT_EQ(second.get(), application.getStage());
}

TEST_F(ApplicationTick, DestructionDropsStageAndGameServiceWhileTheRegistryExists)
{
    // Declared outside the inner scope, because the probes write to them while the application is
    // being destroyed at its end.
    bool stageSawRegistry = false;
    bool servicesDeleted = false;
    bool servicesSawRegistry = false;
    {
        RecordingApplication application;
        application.tick();
        // Replaces the boot stage made by the tick. The application then holds the only reference,
        // so the probe dies with it.
        application.setStage(new LifetimeProbeStage(stageSawRegistry));
        application.getRunner()->setGameServices(
            new LifetimeProbeServices(servicesDeleted, servicesSawRegistry));
        EXPECT_NE(nullptr, AssetManager::getInstance());
    }
    EXPECT_TRUE(stageSawRegistry);
    EXPECT_TRUE(servicesDeleted);
    EXPECT_TRUE(servicesSawRegistry);
    // The registry does go in the end, which gives the flags above their meaning: stage and
    // service were dropped first. The other global instances are cleared too, so a following test
    // can start afresh.
    EXPECT_EQ(nullptr, ObjectRegistry::s_pInstance);
    EXPECT_EQ(nullptr, Renderer::getInstance());
    EXPECT_EQ(nullptr, AssetManager::getInstance());
    EXPECT_EQ(nullptr, Application::getInstance());
}

TEST_F(ApplicationTick, InstallingAGameServiceDeletesThePreviousOne)
{
    RecordingApplication application;
    // No service is installed by default; the shell has to supply one.
    EXPECT_EQ(nullptr, application.getGameServices());
    bool firstDeleted = false;
    bool secondDeleted = false;
    bool sawRegistry = false;
    LifetimeProbeServices* first = new LifetimeProbeServices(firstDeleted, sawRegistry);
    application.getRunner()->setGameServices(first);
    EXPECT_EQ(first, application.getGameServices());
    application.getRunner()->setGameServices(new LifetimeProbeServices(secondDeleted, sawRegistry));
    // The first service is deleted within the second setGameServices call and not only at
    // shutdown, while the new one stays alive.
    EXPECT_TRUE(firstDeleted);
    EXPECT_FALSE(secondDeleted);
}

TEST(ApplicationScreen, DesignScreenSizeKeepsTheAspectAtTheIdiomsHeight)
{
    // The design height is 768 on a pad and 640 otherwise, and the width follows from the screen's
    // aspect: 568 by 320 gives 568 * 640 / 320 = 1136. An empty screen gives width 0 with the
    // height unchanged, so a height of 0 must not be divided by.
    struct Case
    {
        Vector2<int> screen;
        bool isPad;
        Vector2f expected;
    } const cases[] = {
        {{1024, 768}, true, {1024.0f, 768.0f}},
        {{568, 320}, false, {1136.0f, 640.0f}},
        {{480, 320}, false, {960.0f, 640.0f}},
        {{0, 0}, true, {0.0f, 768.0f}},
    };
    for (const Case& c : cases)
    {
        const Vector2f size = Application::designScreenSize(c.screen, c.isPad);
        // The screen is printed on failure because these rows have no name to trace.
        EXPECT_FLOAT_EQ(c.expected.x, size.x) << c.screen.x << "x" << c.screen.y;
        EXPECT_FLOAT_EQ(c.expected.y, size.y) << c.screen.x << "x" << c.screen.y;
    }
}

TEST_F(ApplicationTick, WindowSizeInPixelsIsTheViewTimesTheScaleTruncated)
{
    RecordingApplication application;
    // The last row has fractions in both directions: 333.5 * 1.5 = 500.25 becomes 500 and 100.9 *
    // 1.5 = 151.35 becomes 151.
    struct Case
    {
        Vector2f view;
        float scale;
        int width;
        int height;
    } const cases[] = {
        {{1024.0f, 768.0f}, 1.0f, 1024, 768},
        {{512.0f, 384.0f}, 2.0f, 1024, 768},
        {{333.5f, 100.9f}, 1.5f, 500, 151},
    };
    for (const Case& c : cases)
    {
        // Changed while the application is running: the size must be asked of the delegate on each
        // call and not remembered from the start.
        m_delegate.m_viewSize = c.view;
        m_delegate.m_scale = c.scale;
        const Vector2<int> size = application.getWindowSizeInPixels();
        EXPECT_EQ(c.width, size.x);
        EXPECT_EQ(c.height, size.y);
    }
    m_delegate.m_screenSize = Vector2f(568.9f, 320.2f);
    // The screen size in points is cut off, not rounded: 568.9 gives 568, where rounding would
    // give 569.
    EXPECT_EQ(568, application.getScreenSizeInPoints().x);
    EXPECT_EQ(320, application.getScreenSizeInPoints().y);
}

TEST(ApplicationErrors, ReportErrorWritesTitleColonMessageOnOneLine)
{
    ::testing::internal::CaptureStderr();
    // Called with neither application nor delegate in place, so reporting has to work before
    // start-up. The message is the first argument and the title the second, though the title is
    // printed first.
    Application::reportError("Could not create renderer.", "Renderer Creation Failed");
    EXPECT_EQ("Renderer Creation Failed: Could not create renderer.\n",
              ::testing::internal::GetCapturedStderr());
}

} // namespace
} // namespace WeftTest
