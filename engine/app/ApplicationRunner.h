#pragma once
// The application's frame loop state: the frame counter, the boot stage and the game-service
// object. Creates the object registry and the asset manager for the application's lifetime.
#include "engine/core/SmartPtr.h"
#include "engine/core/Vector2.h"
#include "engine/display/Stage.h"

#include <cstdint>
#include <string>

namespace Weft
{

class Application;
class GameServices;

class ApplicationRunner
{
public:
    // An empty stage class means no boot stage.
    ApplicationRunner(Application* application, const Vector2f& stageDimensions,
                      const std::string& stageClass, double framesPerSecond);
    // Drops the stage, the game service, the asset manager and the renderer while the registry
    // still exists, then destroys the registry.
    ~ApplicationRunner();
    ApplicationRunner(const ApplicationRunner&) = delete;
    ApplicationRunner& operator=(const ApplicationRunner&) = delete;

    // One engine frame. The first one creates the renderer of the class the shell selected
    // (ending the process when it cannot), the boot stage, and calls the start-up hook.
    void tick();

    Vector2<int> getWindowSizeInPixels() const;

    Stage* getStage() const { return m_pStage.get(); }
    void setStage(Stage* stage) { m_pStage = stage; }
    GameServices* getGameServices() const { return m_pGameServices; }
    // Takes ownership; deletes the object held before.
    void setGameServices(GameServices* services);

    bool isRunning() const { return m_isRunning; }
    void setRunning(bool running) { m_isRunning = running; }
    uint64_t getFrameCount() const { return m_nFrames; }
    double getFramesPerSecond() const { return m_framesPerSecond; }
    const Vector2f& getStageDimensions() const { return m_stageDimensions; }
    const std::string& getStageClass() const { return m_stageClass; }

private:
    [[noreturn]] static void failRendererCreation();

    Application* m_pApplication; // not owned
    bool m_isRunning = false;
    uint64_t m_nFrames = 0; // frames ticked; 0 during the whole first tick
    double m_framesPerSecond;
    Vector2f m_stageDimensions;
    std::string m_stageClass;
    SmartPtr<Stage> m_pStage;
    GameServices* m_pGameServices = nullptr; // owned
};

} // namespace Weft
