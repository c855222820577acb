/*
 * Starts the application shell over a real SDL window with a fake graphics context, then feeds it
 * SDL events and checks how the application, view and stage react. The fixture's launch() has to
 * run first, as it creates the application and the delegate the tests use. Launching draws
 * nothing: frames, and with them the application's startup, come from runMainLoop(). Events go
 * straight to handleEvent(), so no test waits for the system to send one. Results are read from
 * counters and string logs kept by the small recording classes.
 */
#include "engine/app/AppTestSupport.h"

#include "engine/app/Application.h"
#include "engine/app/ApplicationRunner.h"
#include "engine/core/AssetLoader.h"
#include "engine/core/AssetManager.h"
#include "engine/display/EventTouch.h"
#include "engine/display/Stage.h"
#include "platform/GameServices_Local.h"
#include "platform/WeftAppDelegate.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace Weft;
using ::testing::MatchesRegex;

namespace WeftTest
{
namespace
{

// Records which hooks the shell calls. The state at startup is copied inside onStartup(), since a
// check made after the main loop could not tell what came first.
class ShellApplication : public Application
{
public:
    ShellApplication() : Application("appConfig.xml") {}
    void onStartup() override
    {
        m_hadGameServicesAtStartup = getGameServices() != nullptr;
        m_launchHadEndedAtStartup = m_hasLaunched;
    }
    void undo() override { m_edits.push_back("undo"); }
    void paste() override { m_edits.push_back("paste"); }
    void onSuspend() override { ++m_nSuspends; }

    // Set by the fixture once didFinishLaunching() has returned. If startup ran during the launch
    // itself, m_launchHadEndedAtStartup would stay false.
    bool m_hasLaunched = false;
    bool m_hadGameServicesAtStartup = false;
    bool m_launchHadEndedAtStartup = false;
    std::vector<std::string> m_edits;
    int m_nSuspends = 0;
};

class ShellStage : public Stage
{
public:
    ShellStage() : Stage("shellStage") {}
    void onShake() override { ++m_nShakes; }
    void onTouchBegin(EventTouch& e) override { record(e); }
    void onTouchEnd(EventTouch& e) override { record(e); }
    void onTouchCancelled(EventTouch& e) override { record(e); }
    void record(const EventTouch& e)
    {
        std::ostringstream out;
        // A touch with id 0 gets an extra " id0", so it fails the comparison with the expected
        // lines without a check of its own.
        out << e.m_type << " " << e.m_position << (e.m_touchId != 0 ? "" : " id0");
        m_touches.push_back(out.str());
    }

    int m_nShakes = 0;
    std::vector<std::string> m_touches;
};

// Its load() does nothing: the tests need an asset for the manager to hold, not its contents.
class ShellProbeLoader : public AssetLoader
{
public:
    ShellProbeLoader() : AssetLoader("probe") {}
    void load(Asset*) override {}
};

// The asset class of the view tests: only the asset manager holds it once loaded.
const char* const kProbeAssetClass = "ViewProbeAsset";

// Takes the id from the delegate's own window, so the event is addressed to the window under test.
SDL_Event windowEvent(const WeftAppDelegate& delegate, SDL_WindowEventID id)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(delegate.getGameWindow()->getSDLWindow());
    event.window.event = id;
    return event;
}

// Setting repeat imitates the further key-down events SDL sends while a key is held.
SDL_Event keyEvent(Uint32 type, SDL_Keycode key, Uint16 modifiers, bool repeat = false)
{
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    return event;
}

// The default of 0 for which stands for an ordinary mouse. SDL_TOUCH_MOUSEID marks the mouse
// events that SDL derives from a finger.
SDL_Event mouseButtonEvent(Uint32 type, int x, int y, Uint32 which = 0)
{
    SDL_Event event{};
    event.type = type;
    event.button.type = type;
    event.button.which = which;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// A launched shell over an SDL window of the offscreen driver, with a context handler that
// needs no GL: the runner then creates the recording renderer by its class name.
class WeftAppDelegateTest : public ::testing::Test
{
protected:
    void launch(const char* appConfig = kTestAppConfig)
    {
        ASSERT_TRUE(m_video.isReady()) << SDL_GetError();
        m_pDir.reset(new StartupFileDir(appConfig));
        m_pApplication.reset(new ShellApplication());
        m_pDelegate.reset(new WeftAppDelegate());
        // Must be set before didFinishLaunching(), which asks the factory for a handler. The
        // renderer names it is called with are kept in m_tried, in order.
        m_pDelegate->setContextHandlerFactory([this](const std::string& rendererClass) {
            m_tried.push_back(rendererClass);
            FakeContextHandler* handler = new FakeContextHandler(&m_handlerLog);
            // The returned unique_ptr owns the handler. This pointer only looks at it and is valid
            // no longer than the handler's owner keeps it.
            m_pHandler = handler;
            return std::unique_ptr<OpenGLESContextHandler>(handler);
        });
        ::testing::internal::CaptureStderr();
        const bool launched = m_pDelegate->didFinishLaunching();
        // Output is captured only around the launch, so a test can compare the whole log without
        // lines from other steps.
        m_launchLog = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(launched);
        m_pApplication->m_hasLaunched = true;
    }

    void TearDown() override
    {
        // The handler has a pointer to m_handlerLog, which is declared after the delegate and
        // would be destroyed before it. Resetting here releases the delegate while the logs still
        // exist, and before the application it works with.
        m_pDelegate.reset();
        m_pApplication.reset();
    }

    GameView& view() { return *m_pDelegate->getGameView(); }

    // Declared first and so destroyed last, which keeps SDL's video running while the window is
    // taken down.
    SDLVideoScope m_video;
    std::unique_ptr<StartupFileDir> m_pDir;
    std::unique_ptr<ShellApplication> m_pApplication;
    std::unique_ptr<WeftAppDelegate> m_pDelegate;
    std::vector<std::string> m_tried;
    std::vector<std::string> m_handlerLog;
    FakeContextHandler* m_pHandler = nullptr;
    std::string m_launchLog;
};

TEST_F(WeftAppDelegateTest, LaunchingBuildsTheShellAndDrawsNothing)
{
    launch();
    EXPECT_THAT(m_launchLog, MatchesRegex("IOS Version: [^\n]+\nBounds: 1024x768 at 0.000000, 0.000000\n"));
    EXPECT_EQ(std::vector<std::string>{"AppTestRenderer"}, m_tried);
    EXPECT_EQ("AppTestRenderer", m_pDelegate->getSelectedRendererClass());
    EXPECT_TRUE(view().isAnimating());
    EXPECT_EQ(2, view().getAnimationFrameInterval()); // 30 frames per second
    EXPECT_EQ(Vector2f(1024.0f, 768.0f), m_pDelegate->getGameViewSize());
    EXPECT_EQ(Vector2<int>(1024, 768), m_pApplication->getWindowSizeInPixels());
    // The cast gives null both for a missing service and for one of another type, so this one
    // check covers both.
    EXPECT_NE(nullptr, dynamic_cast<GameServices_Local*>(m_pApplication->getGameServices()));
    EXPECT_TRUE(m_pApplication->isPad());
    // The first frame is the main loop's.
    EXPECT_EQ(0u, view().getFramesDrawn());
    EXPECT_EQ(0u, m_pApplication->getRunner()->getFrameCount());
}

TEST_F(WeftAppDelegateTest, WithoutRendererClassesOnlyTheES2RendererIsTried)
{
    launch("<appConfig/>");
    EXPECT_EQ(std::vector<std::string>{"RendererGLES2"}, m_tried);
}

TEST_F(WeftAppDelegateTest, ZeroComponentsOfTheWindowRectangleTakeTheWindowsBounds)
{
    // Only the zero height is filled in from the default 1024x768 bounds; the width of 480 is
    // kept, which gives 480x768.
    launch("<x><desiredWindowRect>(0,0,480,0)</desiredWindowRect><rendererClass>AppTestRenderer</"
           "rendererClass></x>");
    EXPECT_EQ(Vector2f(480.0f, 768.0f), m_pDelegate->getGameViewSize());
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(m_pDelegate->getGameWindow()->getSDLWindow(), &width, &height);
    EXPECT_EQ(480, width);
    EXPECT_EQ(768, height);
}

TEST_F(WeftAppDelegateTest, FirstFrameComesFromTheMainLoopAfterTheGameServiceExists)
{
    launch();
    // The argument limits the number of frames: after the third the loop ends by itself, with the
    // shell terminating and the view stopped.
    EXPECT_EQ(0, m_pDelegate->runMainLoop(3));
    EXPECT_TRUE(m_pApplication->m_launchHadEndedAtStartup);
    EXPECT_TRUE(m_pApplication->m_hadGameServicesAtStartup);
    EXPECT_EQ(3u, view().getFramesDrawn());
    EXPECT_EQ(3u, m_pApplication->getRunner()->getFrameCount());
    EXPECT_TRUE(m_pDelegate->isTerminating());
    EXPECT_FALSE(view().isAnimating());
    // Layout pass first (it sizes the colour buffer), each frame presented.
    const std::vector<std::string> expected = {"resizeFromLayer", "swapBuffers", "swapBuffers", "swapBuffers",
                                               "destroyFrameBuffers"};
    // The single resizeFromLayer shows that the layout pass ran once and was not repeated for the
    // later frames. The buffers go last, when the loop has ended.
    EXPECT_EQ(expected, m_handlerLog);
}

TEST_F(WeftAppDelegateTest, TheWindowShowsOnceTheFirstFrameIsInIt)
{
    launch();
    // The same SDL window is looked at before and after the frame; only its flags should change.
    SDL_Window* window = m_pDelegate->getGameWindow()->getSDLWindow();
    // Not a moment of an empty window while the game starts up.
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN);
    EXPECT_EQ(0, m_pDelegate->runMainLoop(1));
    EXPECT_EQ(1u, view().getFramesDrawn());
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN);
}

TEST_F(WeftAppDelegateTest, LosingFocusStopsAndPurgesAndRegainingItStartsAgain)
{
    launch();
    ShellProbeLoader loader;
    AssetManager* assets = AssetManager::getInstance();
    // The returned pointer is not kept, so the purge is free to drop the asset.
    ASSERT_NE(nullptr, assets->loadAsset(kProbeAssetClass, "alone", &loader, true));
    // Drops what the launch logged, so the comparisons below see only the effect of the focus
    // events.
    m_handlerLog.clear();

    m_pDelegate->handleEvent(windowEvent(*m_pDelegate, SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(view().isAnimating());
    EXPECT_FALSE(m_pHandler->hasFrameBuffers());
    EXPECT_TRUE(assets->getRetainedAssets().empty());
    // Minimising after the focus is lost asks for the same stop again. The log must still hold one
    // destroyFrameBuffers, so the second request does nothing.
    m_pDelegate->handleEvent(windowEvent(*m_pDelegate, SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_FALSE(view().isAnimating());
    EXPECT_EQ(std::vector<std::string>{"destroyFrameBuffers"}, m_handlerLog);

    m_pDelegate->handleEvent(windowEvent(*m_pDelegate, SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(view().isAnimating());
    EXPECT_TRUE(m_pHandler->hasFrameBuffers());
    EXPECT_TRUE(view().needsLayout());
    // Restoring a view that already runs must keep the display link it has. A different pointer
    // afterwards would mean that the animation had been started anew.
    const DisplayLink* link = view().getDisplayLink();
    m_pDelegate->handleEvent(windowEvent(*m_pDelegate, SDL_WINDOWEVENT_RESTORED));
    EXPECT_EQ(link, view().getDisplayLink());
    EXPECT_EQ((std::vector<std::string>{"destroyFrameBuffers", "createFrameBuffers"}), m_handlerLog);
}

TEST_F(WeftAppDelegateTest, LowMemoryPurgesWithoutStoppingAndQuitStopsTheLoop)
{
    launch();
    ShellProbeLoader loader;
    AssetManager* assets = AssetManager::getInstance();
    ASSERT_NE(nullptr, assets->loadAsset(kProbeAssetClass, "alone", &loader, true));

    SDL_Event lowMemory{};
    lowMemory.type = SDL_APP_LOWMEMORY;
    m_pDelegate->handleEvent(lowMemory);
    EXPECT_TRUE(assets->getRetainedAssets().empty());
    // Unlike losing the focus, low memory frees assets while the animation goes on.
    EXPECT_TRUE(view().isAnimating());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    m_pDelegate->handleEvent(quit);
    EXPECT_TRUE(m_pDelegate->isTerminating());
    EXPECT_FALSE(view().isAnimating());
    // The shell is already terminating, so the loop ends without waiting for a frame or an event.
    EXPECT_EQ(0, m_pDelegate->runMainLoop(0)); // returns at once
}

TEST_F(WeftAppDelegateTest, TheApplicationIsSuspendedWhenItStopsRunningAndOnceWhenItQuits)
{
    launch();
    // The count goes 0, 1 on losing the focus, and 2 on quitting. Regaining the focus and low
    // memory leave it alone.
    EXPECT_EQ(0, m_pApplication->m_nSuspends);
    m_pDelegate->handleEvent(windowEvent(*m_pDelegate, SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(1, m_pApplication->m_nSuspends);
    m_pDelegate->handleEvent(windowEvent(*m_pDelegate, SDL_WINDOWEVENT_FOCUS_GAINED));
    SDL_Event lowMemory{};
    lowMemory.type = SDL_APP_LOWMEMORY;
    m_pDelegate->handleEvent(lowMemory); // the application keeps running
    EXPECT_EQ(1, m_pApplication->m_nSuspends);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    m_pDelegate->handleEvent(quit);
    EXPECT_EQ(2, m_pApplication->m_nSuspends);
    // Neither a second quit nor a main loop entered after it may suspend the application again.
    m_pDelegate->handleEvent(quit);
    EXPECT_EQ(0, m_pDelegate->runMainLoop(0));
    EXPECT_EQ(2, m_pApplication->m_nSuspends);
}

TEST_F(WeftAppDelegateTest, ShakeKeyReleaseShakesTheStageAndShortcutsCallTheEditHooks)
{
    launch();
    // The test keeps its own reference, so the stage's counters can be read whatever the
    // application does with it.
    SmartPtr<ShellStage> stage = new ShellStage();
    m_pApplication->setStage(stage.get());

    m_pDelegate->handleEvent(keyEvent(SDL_KEYDOWN, SDLK_s, KMOD_NONE));
    // Holding the key down must not shake the stage; only the release further down does.
    m_pDelegate->handleEvent(keyEvent(SDL_KEYDOWN, SDLK_s, KMOD_NONE, true));
    EXPECT_EQ(0, stage->m_nShakes);
    ::testing::internal::CaptureStderr();
    m_pDelegate->handleEvent(keyEvent(SDL_KEYUP, SDLK_s, KMOD_NONE));
    EXPECT_EQ("Shake!!\n", ::testing::internal::GetCapturedStderr());
    EXPECT_EQ(1, stage->m_nShakes);

    m_pDelegate->handleEvent(keyEvent(SDL_KEYDOWN, SDLK_z, KMOD_LCTRL));
    // Neither the repeat nor the release may undo again, so three events of this key give one
    // "undo" in the list.
    m_pDelegate->handleEvent(keyEvent(SDL_KEYDOWN, SDLK_z, KMOD_LCTRL, true));
    m_pDelegate->handleEvent(keyEvent(SDL_KEYUP, SDLK_z, KMOD_LCTRL));
    // Uses the right Ctrl key where the undo used the left, so both have to work as the shortcut
    // modifier.
    m_pDelegate->handleEvent(keyEvent(SDL_KEYDOWN, SDLK_v, KMOD_RCTRL));
    EXPECT_EQ((std::vector<std::string>{"undo", "paste"}), m_pApplication->m_edits);
}

TEST_F(WeftAppDelegateTest, MouseAndFingersReachTheStageOnceInFrameBufferPixels)
{
    launch();
    m_pDelegate->runMainLoop(1); // the renderer and its viewport
    SmartPtr<ShellStage> stage = new ShellStage();
    m_pApplication->setStage(stage.get());

    // Window coordinates count down from the top and the stage counts up from the bottom: in a
    // height of 768, y 20 becomes 768 - 20 = 748.
    m_pDelegate->handleEvent(mouseButtonEvent(SDL_MOUSEBUTTONDOWN, 10, 20));
    m_pDelegate->handleEvent(mouseButtonEvent(SDL_MOUSEBUTTONUP, 10, 20));
    // SDL's mouse copy of a finger is not a second touch.
    m_pDelegate->handleEvent(mouseButtonEvent(SDL_MOUSEBUTTONDOWN, 30, 30, SDL_TOUCH_MOUSEID));

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 1;
    finger.tfinger.fingerId = 4;
    // SDL gives finger positions as fractions of the window: 0.5 * 1024 = 512 across, and 0.25 *
    // 768 = 192 from the top, which is 768 - 192 = 576 from the bottom.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    m_pDelegate->handleEvent(finger);
    // Losing focus cancels the finger still down (handing on its pending batch first).
    m_pDelegate->handleEvent(windowEvent(*m_pDelegate, SDL_WINDOWEVENT_FOCUS_LOST));

    // Four lines for five input events and a focus loss: the press marked as a finger's copy
    // leaves none, and the finger's begin comes before its cancellation.
    const std::vector<std::string> expected = {"TouchBegin (10,748)", "TouchEnd (10,748)",
                                               "TouchBegin (512,576)", "TouchCancelled (512,576)"};
    EXPECT_EQ(expected, stage->m_touches);
}

} // namespace
} // namespace WeftTest
