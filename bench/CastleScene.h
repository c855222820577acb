#pragma once
// The game as the application runs it, on the headless OpenGL ES 2 surface: the bundle's tuning
// values and campaign, the player's progress, the silent audio system, the ES2 renderer drawing
// into a tablet-sized frame buffer, and the game stage playing the campaign castle with the most
// pieces. A volley of large stones strikes the castle's face; the scene is then stepped until
// the castle is falling apart. One scene at a time; the caller holds a RegistryScope around it.
#include "engine/core/SmartPtr.h"

#include <cstdint>
#include <string>

namespace Weft
{
class AssetManager;
class AudioSystem;
class Renderer;
} // namespace Weft

namespace Gravelkeep
{
class ConfigGVK;
class LevelInfo;
class PlayerInfo;
class StageGVK;
class Universe;
class World;
} // namespace Gravelkeep

namespace WeftBench
{

class CastleScene
{
public:
    // The design screen of the tablet the frame buffer stands in for.
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;
    // Frames from the volley to the first measured frame: the stones have struck and the front
    // of the castle is coming down.
    static constexpr int kFramesToCollapse = 12;

    CastleScene();
    ~CastleScene();
    CastleScene(const CastleScene&) = delete;
    CastleScene& operator=(const CastleScene&) = delete;

    // Builds everything, plays the castle, fires the volley and steps to mid-collapse. False, with
    // the reason in error, when something the scene needs is missing.
    bool make(std::string& error);

    // One frame as the game application runs it once the stage has taken over: viewport, clear,
    // projection, stage update (mode, clock, display list and so the World), display-list draw.
    // The GL pipeline is not waited for.
    void frame();
    // The same frame with the World's own step left out (the caller steps it).
    void frameWithoutWorldStep();
    // Waits until GL has drawn everything submitted.
    static void finishGL();

    Gravelkeep::StageGVK* stage() const;
    Gravelkeep::World* world() const;
    const std::string& castleName() const { return m_castleName; }
    int pieceCount() const { return m_pieceCount; }
    // Dynamic bodies of the World's space moving faster than a few units per second.
    int movingBodyCount() const;

    // Visible (renderable all the way up) textured display objects under the stage: sprites
    // with an image, text fields with a loaded font and some text, particle emitters with an
    // image and a particle to draw. quads adds what these draw one by one: the characters of the
    // text and the particles; images and textures what they are drawn from.
    struct Visible
    {
        int objects = 0;
        int quads = 0;
        int images = 0;   // different images they show
        int textures = 0; // different GL textures those are drawn from
    };
    Visible countVisibleTextured() const;

    // The campaign castle whose level data string holds the most piece records (the first of
    // equals in campaign order), and that count; null when the campaign has none.
    static Gravelkeep::LevelInfo* largestCastle(Gravelkeep::Universe& universe, int& pieces);

private:
    void fireVolley();
    void drawFrame(bool stepWorld);

    Weft::SmartPtr<Gravelkeep::ConfigGVK> m_pConfig;
    Weft::SmartPtr<Gravelkeep::Universe> m_pUniverse;
    Weft::SmartPtr<Gravelkeep::PlayerInfo> m_pPlayerInfo;
    Weft::SmartPtr<Weft::AudioSystem> m_pAudio;
    Weft::SmartPtr<Gravelkeep::StageGVK> m_pStage;
    Weft::Renderer* m_pRenderer = nullptr; // the renderer singleton while the scene lives
    bool m_hasAssetManager = false;
    uint32_t m_frameBuffer = 0;
    uint32_t m_colorBuffer = 0;
    std::string m_castleName;
    int m_pieceCount = 0;
};

} // namespace WeftBench
