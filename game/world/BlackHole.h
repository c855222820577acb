#pragma once
// The black hole a vortex potion opens. It lives 19 s: 3 s of sparkling, 15.85 s of a growing
// swirl that pulls every body towards and around it with rising reach and strength while it
// drifts up towards y 100, and a collapse that throws everything near it outwards. The World
// counts the open holes.
#include "engine/audio/AudioSystem.h"
#include "engine/core/WeakPtr.h"
#include "engine/display/Sprite.h"
#include "engine/core/Range.h"

#include <string>

namespace Gravelkeep
{

class World;

class BlackHole : public Weft::Sprite
{
    WEFT_DECLARE_CLASS(BlackHole)
public:
    static constexpr double kSparkleSeconds = 3.0;
    static constexpr double kCollapseSeconds = 18.85;
    static constexpr double kShrinkSeconds = 0.15;
    static constexpr double kLifeSeconds = 19.0;
    // The swirl turns its pull this far off the line to the hole (radians of 10 degrees).
    static constexpr float kSwirlCos = 0.984808f;
    static constexpr float kSwirlSin = 0.173648f;

    // Its sprites (one behind it, three on top of the game view) and one more open hole.
    explicit BlackHole(const std::string& name = s_defaultName);
    // Stops its loops; one hole fewer on the World it was opened in.
    ~BlackHole() override;

    void update() override;
    // The sprites on the game view go; the hole follows by the display list's removal.
    void onLifespanExpired() override;

    // Once, at the start of the swirl: the black disc, the swirls, the loops and the flash.
    void startVortex();
    // Once, at the end of the swirl: the thunder, the flash and the outward impulse.
    void collapse();
    // Every body in the end reach but the loaded projectile is thrown away from the hole.
    void applyFinalImpulse();
    // The pull of one frame with reach R and strength S.
    void applySwirl(float reach, float strength);

    Weft::Range<float> m_radiusRange{200.0f, 350.0f};
    Weft::Range<float> m_strengthRange{4000.0f, 8000.0f};
    float m_finalImpulse = 30000.0f;
    Weft::Sprite::Ptr m_pBackSwirl;
    Weft::Sprite::Ptr m_pFrontSwirl;
    Weft::Sprite::Ptr m_pSpark;
    Weft::Sprite::Ptr m_pFlash;
    Weft::AudioSystem::Sound* m_pVortexSound = nullptr;
    Weft::AudioSystem::Sound* m_pRumbleSound = nullptr;
    bool m_hasVortexStarted = false;
    bool m_hasCollapsed = false;

private:
    void setSpark(float a, float scaleFactor, float scaleBase);
    void setHoleScale(float s);

    Weft::WeakPtr<World> m_pWorld; // the World whose count includes this hole
};

} // namespace Gravelkeep
