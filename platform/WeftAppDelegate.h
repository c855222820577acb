#pragma once
// The application delegate of the desktop shell. Launching builds the shell in one step
// (window, GL context handler of the first renderer class that gets one, GL view, display
// timing, game service); afterwards it maps SDL's events onto the life cycle (focus and
// minimising, quit, low memory), the touches, the shake key and the edit shortcuts, and runs
// the main loop.
#include "engine/app/ApplicationDelegate.h"
#include "platform/GameView.h"
#include "platform/GameWindow.h"
#include "platform/OpenGLESContextHandler.h"
#include "platform/TouchTracker.h"

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Weft
{

class WeftAppDelegate : public ApplicationDelegate
{
public:
    // A handler for the renderer class, or null.
    using ContextHandlerFactory = std::function<std::unique_ptr<OpenGLESContextHandler>(const std::string&)>;

    // The virtual device: a tablet screen of 1024 by 768 points.
    static constexpr int kScreenWidth = 1024;
    static constexpr int kScreenHeight = 768;

    WeftAppDelegate();
    // The view (with the GL context) goes before the window it draws into.
    ~WeftAppDelegate() override;

    std::string getSelectedRendererClass() const override { return m_strSelectedRendererClass; }
    Vector2f getGameViewSize() const override;
    float getScreenScale() const override { return m_screenScale; }
    Vector2f getScreenSize() const override;
    bool isPad() const override { return true; }
    void showConsole(bool show) override;

    // Launching, with the application's window rectangle and frame rate; false when no window
    // could be made.
    bool didFinishLaunching();
    // Stops the display timing (destroying the frame buffers) and purges unreferenced assets.
    void applicationWillResignActive();
    void applicationDidBecomeActive();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    // Stops the display timing and ends the main loop.
    void applicationWillTerminate();
    void applicationDidReceiveMemoryWarning();

    // The shell, in this order: window, renderer class and context handler, view, display
    // timing, game service. A rectangle component of 0 takes the window's.
    bool createWindowAndView(double x, double y, double width, double height, double frameRate);

    void handleEvent(const SDL_Event& event);
    // Until quit, or until maxFrames frames were drawn (0: no limit); returns the exit status.
    int runMainLoop(uint64_t maxFrames);
    void endMainLoop(int status) override;
    bool isTerminating() const { return m_isTerminating; }

    GameWindow* getGameWindow() const { return m_pGameWindow.get(); }
    GameView* getGameView() const { return m_pGameView.get(); }
    TouchTracker& getTouchTracker() { return m_touchTracker; }
    // Replaces how handlers are made (tests); an empty factory restores the SDL handlers.
    void setContextHandlerFactory(ContextHandlerFactory factory)
    {
        m_contextHandlerFactory = std::move(factory);
    }

    // The system version line's value.
    static std::string getSystemVersion();

private:
    // Handles every waiting event, waiting at most that long for the first.
    void pumpEvents(double waitSeconds);
    void handleWindowEvent(const SDL_WindowEvent& event);
    Vector2f windowPoint(float normalisedX, float normalisedY) const;

    std::unique_ptr<GameWindow> m_pGameWindow;
    std::unique_ptr<GameView> m_pGameView;
    std::string m_strSelectedRendererClass; // empty when no handler could be made
    float m_screenScale = 1.0f;
    TouchTracker m_touchTracker;
    ContextHandlerFactory m_contextHandlerFactory;
    bool m_isTerminating = false;
    int m_exitStatus = 0; // what runMainLoop returns
};

// "RendererGLES1" and "RendererGLES2" (exactly) get a new handler of their version, made
// current; any other name, or a context that cannot be made, gives null.
std::unique_ptr<OpenGLESContextHandler> contextHandlerForRendererClass(const std::string& rendererClass,
                                                                       SDL_Window* window);
// The first class of the list for which factory gives a handler (moved into handler); empty,
// with handler null, when none does.
std::string selectRendererClass(const std::vector<std::string>& rendererClasses,
                                const WeftAppDelegate::ContextHandlerFactory& factory,
                                std::unique_ptr<OpenGLESContextHandler>& handler);

} // namespace Weft
