#pragma once
// The game world without a window: a fresh registry, a recording renderer whose textures have
// known sizes (64 by 64 unless set), a recording audio system, a temporary settings folder, a
// hand-driven clock and a 30 frames-per-second stage holding one game view (and so one World).
// Tests build bodies, step whole frames through the stage and read positions, contacts and the
// sounds asked for.
#include "engine/display/Stage.h"
#include "game/world/Game.h"
#include "game/world/SpriteRigidBody.h"
#include "game/world/World.h"
#include "support/RecordingAudioSystem.h"
#include "support/RecordingRenderer.h"
#include "support/RegistryFixture.h"
#include "support/TempDataDir.h"
#include "support/TestClock.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace GravelkeepTest
{

class HeadlessWorldTest : public WeftTest::RegistryTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A dynamic box body with its shape (friction 0.95, elasticity 0) in the space, bound to a new
    // rigid-body sprite in the layer of the current game view (the layer holds it). Null when the body or
    // shape is refused.
    Gravelkeep::SpriteRigidBody* addBox(const Weft::Vector2f& position, const Weft::Vector2f& size,
                                        float mass, int material, int tag, const char* layer = "Pieces",
                                        float angleDegrees = 0.0f);
    // The same with a circle shape (friction 1.0).
    Gravelkeep::SpriteRigidBody* addCircle(const Weft::Vector2f& position, float radius, float mass,
                                           int material, int tag, const char* layer = "Trebuchet");

    // One frame each: the clock moves by 1/30 s, the stage updates (and the game view, and the
    // World), then the stage is drawn through the recording renderer, whose log is emptied.
    void stepFrames(int frames);

    // Bit pattern hash of the position, angle and velocity of every body in the space, in the
    // space's order.
    uint64_t hashBodies();

    // Texture sizes for names loaded from now on.
    void setTextureSize(const std::string& name, uint32_t width, uint32_t height);

    Weft::Stage& stage() { return *m_pStage; }
    // The current game view (the fixture's own until a test replaces it).
    Gravelkeep::Game& game() { return *Gravelkeep::Game::getInstance(); }
    Gravelkeep::World& world() { return *Gravelkeep::World::getInstance(); }
    WeftTest::RecordingAudioSystem& audio() { return *m_pAudio; }
    WeftTest::RecordingRenderer& renderer() { return *m_pRenderer; }
    WeftTest::TestClock& clock() { return *m_pClock; }
    Weft::DisplayObjectContainer& layer(const char* name) { return *game().getLayer(name); }

    // Ends the game view (and its World) before the test does.
    void dropGame();

private:
    std::unique_ptr<WeftTest::TempDataDir> m_pData;
    std::unique_ptr<WeftTest::TestClock> m_pClock;
    WeftTest::RecordingRenderer* m_pRenderer = nullptr;
    Weft::SmartPtr<WeftTest::RecordingAudioSystem> m_pAudio;
    Weft::SmartPtr<Weft::Stage> m_pStage;
    Weft::SmartPtr<Gravelkeep::Game> m_pGame;
    std::map<std::string, std::pair<uint32_t, uint32_t>> m_textureSizes;
};

} // namespace GravelkeepTest
