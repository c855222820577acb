#pragma once
// The game as the application sets it up, without a window: a fresh registry, the sized
// recording renderer, an asset manager, the silent audio system, the bundle's tuning values, a
// campaign (empty unless a test loads one), the player's progress in a temporary settings store,
// and the game stage at the tablet's size and 30 frames per second. Touches go into the stage's
// own touch entry with positions in stage space.
#include "engine/audio/AudioSystemNull.h"
#include "game/data/ConfigGVK.h"
#include "game/data/PlayerInfo.h"
#include "game/data/Universe.h"
#include "game/flow/StageGVK.h"
#include "support/TempDataDir.h"
#include "support/UITestFixture.h"

#include <memory>
#include <string>

namespace WeftTest
{

class GameStageTest : public RegistryTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the campaign from XML text (before createStage, so the progress knows it), then makes
    // the progress again over it.
    void loadCampaign(const std::string& xml);
    // Makes the stage (the front end current, the splash fading).
    void createStage();
    // Drops the stage (and everything it holds) as the application does first at its end.
    void destroyStage();
    // The progress written and read back from the store, as after a fresh start.
    void restartProgress();
    void step(int frames = 1);

    Gravelkeep::StageGVK& stage() { return *m_pStage; }
    TouchDriver& touches() { return *m_pTouches; }
    SizedTextureRenderer& renderer() { return *m_pRenderer; }
    Weft::AudioSystemNull& audio() { return *m_pAudio; }

    static Weft::DisplayObject* find(Weft::DisplayObject* root, const std::string& path)
    {
        return findByPath(root, path);
    }

    TempDataDir m_data;
    SizedTextureRenderer* m_pRenderer = nullptr;
    Weft::SmartPtr<Weft::AudioSystemNull> m_pAudio;
    Gravelkeep::ConfigGVK::Ptr m_pConfig;
    Gravelkeep::Universe::Ptr m_pUniverse;
    Gravelkeep::PlayerInfo::Ptr m_pPlayerInfo;
    Gravelkeep::StageGVK::Ptr m_pStage;
    std::unique_ptr<TouchDriver> m_pTouches;
};

} // namespace WeftTest
