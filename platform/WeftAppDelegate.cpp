/*
 * Brings up the desktop window and its OpenGL ES view, then turns SDL events into life-cycle
 * calls, touches and key handling while pacing the frames. Launching has to come before the loop,
 * because without a view the loop ends after its first turn. A turn works out how long it may
 * sleep, pumps events, drains deferred work and then lets the view run its display timing. Pointer
 * and finger events go to the touch tracker, whose sink hands the resulting touches to the view.
 * Quit events, the frame limit and endMainLoop all meet in applicationWillTerminate, which sets
 * the flag the loop tests between its steps.
 */
#include "platform/WeftAppDelegate.h"

#include "engine/app/Application.h"
#include "engine/app/ApplicationRunner.h"
#include "engine/core/Platform.h"
#include "platform/GameServices_Local.h"
#include "platform/MainQueue.h"
#include "platform/OpenGLES1ContextHandler.h"
#include "platform/OpenGLES2ContextHandler.h"

#include <algorithm>
#include <cmath>

namespace Weft
{

namespace
{
// Larger requests are not a window this shell can make.
const double kMaxWindowSide = 16384.0;
// The longest the loop sleeps while nothing is due, so quitting stays prompt.
const double kIdleWaitSeconds = 0.1;
} // namespace

std::unique_ptr<OpenGLESContextHandler> contextHandlerForRendererClass(const std::string& rendererClass,
                                                                       SDL_Window* window)
{
    if (rendererClass == "RendererGLES1")
        return OpenGLES1ContextHandler::create(window);
    if (rendererClass == "RendererGLES2")
        return OpenGLES2ContextHandler::create(window);
    return nullptr;
}

std::string selectRendererClass(const std::vector<std::string>& rendererClasses,
                                const WeftAppDelegate::ContextHandlerFactory& factory,
                                std::unique_ptr<OpenGLESContextHandler>& handler)
{
    // Cleared first, so a caller's old handler cannot survive a selection that finds nothing.
    handler.reset();
    if (!factory)
        return std::string();
    for (const std::string& rendererClass : rendererClasses)
    {
        // The list is in order of preference and later names are not tried after a success. With
        // {"A", "RendererGLES1"} and the SDL factory, "A" gives null and the second name is
        // returned if its context can be made.
        std::unique_ptr<OpenGLESContextHandler> made = factory(rendererClass);
        if (made)
        {
            handler = std::move(made);
            return rendererClass;
        }
    }
    return std::string();
}

// The sink looks the view up on each call instead of capturing it, since the tracker exists before
// launch creates a view. Touches reported while there is no view are dropped.
WeftAppDelegate::WeftAppDelegate()
    : m_touchTracker([this](TouchPhase phase, const std::vector<PlatformTouch>& touches) {
          if (m_pGameView)
              m_pGameView->handleTouches(phase, touches);
      })
{}

WeftAppDelegate::~WeftAppDelegate()
{
    // Done by hand so that the order does not hang on how the members are declared. The touch
    // tracker, destroyed after this body, still exists while the view goes.
    m_pGameView.reset();
    m_pGameWindow.reset();
}

Vector2f WeftAppDelegate::getGameViewSize() const
{
    return m_pGameView ? m_pGameView->getBoundsSize() : Vector2f();
}

// The fixed size of the virtual device, whatever the window measures; getGameViewSize is the one
// that follows resizing.
Vector2f WeftAppDelegate::getScreenSize() const
{
    return Vector2f(static_cast<float>(kScreenWidth), static_cast<float>(kScreenHeight));
}

void WeftAppDelegate::showConsole(bool) {}

std::string WeftAppDelegate::getSystemVersion()
{
    SDL_version version;
    SDL_GetVersion(&version);
    return std::string(SDL_GetPlatform()) + ", SDL " + std::to_string(version.major) + "." +
           std::to_string(version.minor) + "." + std::to_string(version.patch);
}

bool WeftAppDelegate::didFinishLaunching()
{
    // Launching also works without an application: the rectangle then stays default-constructed
    // and the rate is the default one.
    const Application* application = Application::getInstance();
    Rectangle<int> rect;
    double framesPerSecond = Application::kDefaultFramesPerSecond;
    if (application)
    {
        rect = application->getDesiredWindowRect();
        framesPerSecond = application->getRunner()->getFramesPerSecond();
    }
    // In double: the differences of extreme integers must not overflow.
    return createWindowAndView(rect.minX, rect.minY, static_cast<double>(rect.maxX) - rect.minX,
                               static_cast<double>(rect.maxY) - rect.minY, framesPerSecond);
}

bool WeftAppDelegate::createWindowAndView(double x, double y, double width, double height, double frameRate)
{
    Application* application = Application::getInstance();

    Platform::logLine("IOS Version: %s", getSystemVersion().c_str());

    m_pGameWindow = GameWindow::create(application ? application->getDesiredTitle() : std::string(),
                                       kScreenWidth, kScreenHeight);
    // Failing here leaves no view, no selected renderer class and no game service from this call,
    // as all of them are made further down.
    if (!m_pGameWindow)
        return false;
    // The screen scale is the window's: drawable pixels per point, known once it exists.
    m_screenScale = m_pGameWindow->getPixelScale();
    double boundsX = 0.0;
    double boundsY = 0.0;
    double boundsWidth = 0.0;
    double boundsHeight = 0.0;
    m_pGameWindow->getBounds(boundsX, boundsY, boundsWidth, boundsHeight);
    Platform::logLine("Bounds: %.fx%.f at %f, %f", boundsWidth, boundsHeight, boundsX, boundsY);

    // Zero components take the window's; so do sizes no window can have.
    if (x == 0.0)
        x = boundsX;
    if (y == 0.0)
        y = boundsY;
    // Written as a negated comparison so that NaN is caught along with zero and negative sizes. A
    // window rectangle of (0,0,480,0) arrives as width 480 and height 0: the width is kept and the
    // height becomes the window's. Exactly 16384 is still accepted.
    if (!(width > 0.0) || width > kMaxWindowSide)
        width = boundsWidth;
    if (!(height > 0.0) || height > kMaxWindowSide)
        height = boundsHeight;

    std::vector<std::string> rendererClasses;
    if (application)
        rendererClasses = application->getRendererClassNames();
    // Only an empty list gets this fallback. A list holding one empty name is passed on as it is,
    // and the SDL factory answers it with null.
    if (rendererClasses.empty())
        rendererClasses.push_back("RendererGLES2");

    // Works on a copy, so the SDL factory made below, which captures this window's raw pointer, is
    // not stored in the member and cannot be used with a later window.
    ContextHandlerFactory factory = m_contextHandlerFactory;
    if (!factory)
    {
        SDL_Window* window = m_pGameWindow->getSDLWindow();
        factory = [window](const std::string& rendererClass) {
            return contextHandlerForRendererClass(rendererClass, window);
        };
    }
    std::unique_ptr<OpenGLESContextHandler> handler;
    // Finding no handler does not fail the launch: the class name stays empty and the view is
    // built with a null handler.
    m_strSelectedRendererClass = selectRendererClass(rendererClasses, factory, handler);

    // The GL view fills the window.
    m_pGameWindow->setContentSize(static_cast<int>(width), static_cast<int>(height));
    m_pGameView.reset(new GameView(x, y, width, height, frameRate, std::move(handler)));
    m_pGameView->setContentScaleFactor(m_screenScale);

    // The main loop's first turn lays the view out and draws; the window shows once that frame
    // (the splash) is in it, so it never stands black while the game starts up.
    GameWindow* window = m_pGameWindow.get();
    // The lambda borrows the window pointer. That holds because the destructor drops the view, and
    // this handler with it, before the window.
    m_pGameView->setFirstFrameHandler([window] { window->makeKeyAndVisible(); });
    m_pGameView->setNeedsLayout();
    m_pGameView->startAnimation();

    // The runner takes ownership of the service and deletes it when it is replaced or when the
    // application ends.
    if (application)
        application->getRunner()->setGameServices(new GameServices_Local());
    return true;
}

void WeftAppDelegate::applicationWillResignActive()
{
    if (!m_pGameView)
        return;
    // Drawing stops before the application is told to suspend, and the purge comes last, so it can
    // also reach assets that onSuspend let go of.
    m_pGameView->stopAnimation();
    if (Application* application = Application::getInstance())
        application->onSuspend();
    m_pGameView->applicationDidReceiveMemoryWarning();
}

void WeftAppDelegate::applicationDidBecomeActive()
{
    if (m_pGameView)
        m_pGameView->startAnimation();
}

void WeftAppDelegate::applicationDidEnterBackground() {}

void WeftAppDelegate::applicationWillEnterForeground() {}

void WeftAppDelegate::applicationWillTerminate()
{
    if (m_pGameView)
        m_pGameView->stopAnimation();
    // Several paths can end the program, for instance a quit event after endMainLoop. The flag
    // keeps a repeated call from suspending the application again.
    if (!m_isTerminating)
        if (Application* application = Application::getInstance())
            application->onSuspend();
    m_isTerminating = true;
}

void WeftAppDelegate::applicationDidReceiveMemoryWarning()
{
    if (m_pGameView)
        m_pGameView->applicationDidReceiveMemoryWarning();
}

// SDL gives finger positions as fractions of the window, while the tracker wants points. In a 1024
// by 768 window, (0.5, 0.25) becomes (512, 192). Without a window the size stays 0 and so does the
// result.
Vector2f WeftAppDelegate::windowPoint(float normalisedX, float normalisedY) const
{
    int width = 0;
    int height = 0;
    if (m_pGameWindow)
        SDL_GetWindowSize(m_pGameWindow->getSDLWindow(), &width, &height);
    return Vector2f(normalisedX * static_cast<float>(width), normalisedY * static_cast<float>(height));
}

void WeftAppDelegate::handleWindowEvent(const SDL_WindowEvent& event)
{
    if (m_pGameWindow && event.windowID != SDL_GetWindowID(m_pGameWindow->getSDLWindow()))
        return;
    switch (event.event)
    {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
        // Nothing may stay pressed while the game does not run.
        m_touchTracker.cancelAll();
        applicationWillResignActive();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
        applicationDidBecomeActive();
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (m_pGameView)
        {
            // SDL sends this event for resizes by the user and by the program alike, with the new
            // size in data1 and data2. The layout is only requested here, so several resizes in
            // one pump need not each cause one.
            m_pGameView->setBoundsSize(
                Vector2f(static_cast<float>(event.data1), static_cast<float>(event.data2)));
            m_pGameView->setNeedsLayout();
        }
        break;
    default:
        break;
    }
}

void WeftAppDelegate::handleEvent(const SDL_Event& event)
{
    // Finger changes may still be gathering in a batch. Flushing before any other kind of event
    // keeps the order of arrival: fingers that moved before a focus loss reach the view before
    // that loss cancels them.
    const bool isFinger =
        event.type == SDL_FINGERDOWN || event.type == SDL_FINGERMOTION || event.type == SDL_FINGERUP;
    if (!isFinger)
        m_touchTracker.flush();

    switch (event.type)
    {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        applicationWillTerminate();
        break;
    case SDL_APP_LOWMEMORY:
        applicationDidReceiveMemoryWarning();
        break;
    case SDL_APP_DIDENTERBACKGROUND:
        applicationDidEnterBackground();
        break;
    case SDL_APP_WILLENTERFOREGROUND:
        applicationWillEnterForeground();
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(event.window);
        break;
    case SDL_MOUSEBUTTONDOWN:
        // Touch screens arrive as fingers; SDL's mouse copies of them are ignored.
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
        {
            // SDL's button events carry no modifier state, so it is asked for separately.
            const bool pin = (SDL_GetModState() & GameWindow::kPinTouchModifier) != 0;
            m_touchTracker.mouseDown(
                Vector2f(static_cast<float>(event.button.x), static_cast<float>(event.button.y)),
                event.button.clicks, pin);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
            m_touchTracker.mouseUp(
                Vector2f(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        break;
    case SDL_MOUSEMOTION:
        // Motion with no left button down is only hovering and has no touch to move.
        if ((event.motion.state & SDL_BUTTON_LMASK) && event.motion.which != SDL_TOUCH_MOUSEID)
            m_touchTracker.mouseMove(
                Vector2f(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // The mirror of the mouse check above: fingers that SDL synthesises from the mouse are
        // skipped, or one press would count as two touches.
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID)
            break;
        const Vector2f point = windowPoint(event.tfinger.x, event.tfinger.y);
        if (event.type == SDL_FINGERDOWN)
            m_touchTracker.fingerDown(event.tfinger.fingerId, point, event.tfinger.timestamp);
        else if (event.type == SDL_FINGERMOTION)
            m_touchTracker.fingerMove(event.tfinger.fingerId, point, event.tfinger.timestamp);
        else
            m_touchTracker.fingerUp(event.tfinger.fingerId, point, event.tfinger.timestamp);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (m_pGameWindow)
            m_pGameWindow->handleKey(event.key);
        // The release counts only when the event's modifier state has no pin bit left. Letting go
        // of one Shift key while the other still supplies the modifier therefore keeps the pinned
        // touch.
        if (event.type == SDL_KEYUP &&
            (event.key.keysym.sym == SDLK_LSHIFT || event.key.keysym.sym == SDLK_RSHIFT) &&
            (event.key.keysym.mod & GameWindow::kPinTouchModifier) == 0)
            m_touchTracker.pinModifierReleased();
        break;
    default:
        break;
    }
}

void WeftAppDelegate::pumpEvents(double waitSeconds)
{
    SDL_Event event;
    // Rounded up, so a frame due in 0.4 ms waits 1 ms instead of spinning with a zero wait.
    // Negative input becomes 0, which only polls, and 0.5 s is capped to 100 ms.
    const int waitMilliseconds =
        static_cast<int>(std::ceil(std::min(std::max(waitSeconds, 0.0), kIdleWaitSeconds) * 1000.0));
    // Only the first event may be waited for; the rest are polled until the queue is empty.
    bool hasEvent = waitMilliseconds > 0 ? SDL_WaitEventTimeout(&event, waitMilliseconds) != 0
                                         : SDL_PollEvent(&event) != 0;
    while (hasEvent)
    {
        handleEvent(event);
        hasEvent = SDL_PollEvent(&event) != 0;
    }
    // Without this, the last fingers of the pump would stay in their batch until a later event,
    // and this turn's frame would miss them.
    m_touchTracker.flush();
}

int WeftAppDelegate::runMainLoop(uint64_t maxFrames)
{
    while (!m_isTerminating)
    {
        double wait = kIdleWaitSeconds;
        if (m_pGameView)
        {
            const double untilFrame = m_pGameView->secondsUntilNextFrame(Platform::getTimeSeconds());
            // A negative answer means no frame is scheduled, as when the animation is stopped, and
            // leaves the idle wait in place.
            if (untilFrame >= 0.0)
                wait = untilFrame;
        }
        // Queued work must not sit through a sleep, so the pump then only polls.
        if (Platform::MainQueue::getPendingCount() > 0)
            wait = 0.0;
        pumpEvents(wait);
        // Events may have ended the program, in which case the queued results are no longer
        // delivered. The test is repeated after the drain because those results can call
        // endMainLoop too.
        if (m_isTerminating)
            break;
        // Deferred results (the game service's) reach the game between frames.
        Platform::MainQueue::drain();
        if (m_isTerminating || !m_pGameView)
            break;
        m_pGameView->runDisplayTiming(Platform::getTimeSeconds());
        // Compares the view's own count of drawn frames, so turns that draw nothing do not use up
        // the limit.
        if (maxFrames > 0 && m_pGameView->getFramesDrawn() >= maxFrames)
            applicationWillTerminate();
    }
    return m_exitStatus;
}

void WeftAppDelegate::endMainLoop(int status)
{
    // Stored before terminating; the loop returns it once it next tests the flag. If several calls
    // are made before that, the last status wins.
    m_exitStatus = status;
    applicationWillTerminate();
}

} // namespace Weft
