#pragma once
// The game's application object. On the first frame it loads the tuning values, the campaign and
// the player's progress, opens the audio system and starts the boot preloader; while the
// preloader works each frame advances it and draws its loading screen; once it is done the game
// stage takes over, and from then on each frame updates and draws the stage. The edit-command
// hooks go to the stage.
#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Profiler.h"
#include "game/data/ConfigGVK.h"
#include "game/data/PlayerInfo.h"
#include "game/data/Universe.h"
#include "game/flow/StageGVK.h"

#include <string>

namespace Gravelkeep
{

class Preloader;

class GravelkeepApp : public Weft::Application
{
public:
    static constexpr const char* s_startupFile = "appConfig.xml";
    static constexpr const char* s_manifestFile = "manifest_preloader.xml";

    GravelkeepApp();
    // The stage goes first (it still holds the world and its voices), then the audio system, the
    // progress, the preloader, the campaign, the tuning values and the world's tables.
    ~GravelkeepApp() override;

    void onFrame() override;
    void onStartup() override;
    // Writes the achievement progress kept in memory.
    void onSuspend() override;
    void undo() override;
    void redo() override;
    void cut() override;
    void copy() override;
    void paste() override;
    void deleteSelection() override;
    void selectAll() override;
    // Advances the preloader and draws its loading screen or, once it is done (also in the frame
    // whose slice finished the loading), hands over to the game stage.
    virtual void updatePreloader();

    // Orthographic, centred on the screen, y pointing down: the stage size on a tablet, 640 units
    // high at the screen's aspect otherwise.
    void setupProjection();
    static void onGameServicesAuthenticated(int state, void* context);

    StageGVK* getGameStage() const { return m_pStage.get(); }
    Preloader* getPreloader() const { return m_pPreloader; }
    Weft::AudioSystem* getAudioSystem() const { return m_pAudioSystem.get(); }

private:
    void createAudioSystem();

    ConfigGVK::Ptr m_pConfig;
    StageGVK::Ptr m_pStage;
    Preloader* m_pPreloader = nullptr; // owned
    Weft::AudioSystem::Ptr m_pAudioSystem;
    Universe::Ptr m_pUniverse;
    PlayerInfo::Ptr m_pPlayerInfo;
    Weft::Profiler m_profiler;
    double m_startupSeconds = 0.0; // monotonic clock when start-up began
    bool m_hasDrawnStage = false;
};

} // namespace Gravelkeep
