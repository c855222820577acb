#pragma once
// The one application object: reads the start-up file, owns the runner (frame counter, boot
// stage, game service) and runs one engine frame per display frame through its hooks. The game
// derives from it and overrides the frame, start-up and edit-command hooks.
#include "engine/core/Rectangle.h"
#include "engine/core/Singleton.h"
#include "engine/core/Vector2.h"

#include <string>
#include <vector>

namespace Weft
{

class ApplicationRunner;
class GameServices;
class Stage;

class Application : public Singleton<Application, Application*>
{
public:
    // Reads the start-up file of that name from the bundle; a missing or unreadable file keeps
    // every default. Creates the runner, and with it the object registry and the asset manager.
    explicit Application(const std::string& startupFileName);
    virtual ~Application();

    // The default frame hook: updates and draws the runner's stage, centred, y pointing down.
    virtual void onFrame();
    // Called once, on the first frame, after the renderer and the boot stage exist.
    virtual void onStartup();
    virtual void onPreFrame();
    virtual void onPostFrame();
    // Nothing in the engine calls it.
    virtual void onShutdown();
    // The shell stops running frames: the application resigns active or is about to terminate.
    // The place to write what is kept in memory between frames.
    virtual void onSuspend();
    virtual void showConsole(bool show);
    // Edit commands; the desktop shell calls them from the usual shortcuts.
    virtual void undo();
    virtual void redo();
    virtual void cut();
    virtual void copy();
    virtual void paste();
    virtual void deleteSelection();
    virtual void selectAll();

    // Runs the platform main loop until it ends; returns its exit status, or the status endRun
    // was given when the loop itself ended with 0.
    int run(int argc, char** argv);
    // Ends the run after the frame in progress with that exit status (start-up that cannot go
    // on).
    void endRun(int status);
    // 0 until endRun.
    int getExitStatus() const { return m_exitStatus; }
    // One engine frame; the GL view calls it once per display frame, before presenting.
    void tick();

    Stage* getStage() const;
    // Retains the new stage and releases the old one.
    void setStage(Stage* stage);
    Vector2f getStageDimensions() const;
    // Null until launching has finished.
    GameServices* getGameServices() const;

    bool isPad() const;
    // The main screen's bounds in whole points.
    Vector2<int> getScreenSizeInPoints() const;
    // The GL view's bounds times the screen scale, in whole pixels.
    Vector2<int> getWindowSizeInPixels() const;
    // The layout space of the current screen.
    Vector2f getDesignScreenSize() const;
    // Height 768 on a tablet, 640 otherwise; the width keeps the screen's aspect ratio.
    static Vector2f designScreenSize(const Vector2<int>& screenPoints, bool isPad);

    // "title: message" on the standard error stream.
    static void reportError(const char* message, const char* title);
    [[noreturn]] static void terminate(int status);

    ApplicationRunner* getRunner() const { return m_pRunner; }
    const Rectangle<int>& getDesiredWindowRect() const { return m_desiredWindowRect; }
    const std::string& getDesiredTitle() const { return m_desiredTitle; }
    // In order of preference.
    const std::vector<std::string>& getRendererClassNames() const { return m_rendererClassNames; }

    // The boot stage's size, whatever the start-up file says.
    static constexpr float kBootStageWidth = 1024.0f;
    static constexpr float kBootStageHeight = 768.0f;
    static constexpr double kDefaultFramesPerSecond = 60.0;

protected:
    ApplicationRunner* m_pRunner = nullptr; // owned
    Rectangle<int> m_desiredWindowRect;     // left, top, right, bottom; zeros take the window's
    std::string m_desiredTitle;
    std::vector<std::string> m_rendererClassNames;
    int m_exitStatus = 0;
};

} // namespace Weft
