#pragma once
// The crow egg: a vial whose impact, with a piece or a character close by, hatches a murder of
// crows. The egg leaves the world and releases crows one by one, back along the path it came,
// that home in on the castle's living characters, within a limit of crows per egg, per flock in
// flight and in the whole game. An impact with nothing close by breaks it without crows. Each
// egg draws the crows' headings and speeds from its own generator, seeded alike.
#include "engine/display/ParticleEmitter.h"
#include "engine/display/Tweener.h"
#include "game/world/PotionAbstract.h"

#include <cstddef>
#include <random>
#include <string>

namespace Gravelkeep
{

class Flock;

class PotionFlock : public PotionAbstract
{
    WEFT_DECLARE_CLASS(PotionFlock)
public:
    static constexpr uint32_t kSeed = 5489u;

    PotionFlock(cpBody* body, cpShape* shape, const std::string& textureName, const Weft::Vector2f& pivot);
    explicit PotionFlock(const std::string& name = s_defaultName);
    // The crows still flying in its flock burst; the emitter ends.
    ~PotionFlock() override;

    // Intact: remembers where it is. Hatched: keeps the attractors and hatches while it may.
    void update() override;
    // Characters in range are not harmed: the crows do the work.
    void affectBody(cpBody* body) override;
    // The shattering sound, then a hit or a miss.
    void onImpactResolved(bool hit, cpBody* other) override;
    void affectPiece(Piece* piece) override;
    // Eggshells.
    void fizzle() override;
    // The emitter of emerging crows, then the eggshells.
    void shatter() override;
    // Leaves the world, hatches its first crow at once and ends a second after a crow's lifetime.
    void onHit() override;
    virtual void spawnBird();

    // a + (b - a) x the next draw as a fraction strictly inside (0, 1).
    float uniform(float a, float b);

    std::string m_classFlockMember;        // reflected, "Bird"
    float m_launchAngleSpread = 0.0f;      // reflected, 10 degrees either way
    float m_launchSpeedBase = 0.0f;        // reflected, 15
    float m_launchSpeedRange = 0.0f;       // reflected, 5 either way
    size_t m_maxFlockMembers = 0;          // reflected, 42 (0: no limit)
    size_t m_maxMembersToSpawn = 0;        // reflected, 42 (0: no limit)
    size_t m_maxExtantBirds = 0;           // reflected, 50 (0: no limit)
    Weft::TimeType m_minDelayBetweenSpawns = 0; // reflected, 0.1 s
    Weft::TimeType m_maxBirdLifespan = 0;  // reflected, 6 s (0: unlimited)
    Weft::SmartPtr<Flock> m_pFlock;
    float m_memberCollisionRadius = 0.0f;  // reflected, 5
    Weft::SmartPtr<Weft::ParticleEmitter> m_pCrowsEmergingEmitter;

    Weft::Vector2f m_spawnOrigin;        // where the egg was at its last update before hatching
    Weft::TimeType m_activationTime = 0; // stage time of the hatching; 0 while intact
    Weft::TimeType m_lastSpawnTime = 0;
    size_t m_nSpawned = 0;
    bool m_hasHatched = false; // a hatching at stage time 0 counts as one too
    std::mt19937 m_random{kSeed};

private:
    Weft::Vector2f eggPosition() const;
    void stopEmitter();
};

} // namespace Gravelkeep
