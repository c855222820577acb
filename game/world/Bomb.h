#pragma once
// A bomb: trails smoke from its launch and explodes when its fuse runs out or when it strikes a
// piece or a character after the release. The blast pushes every body in reach away from it
// (bombs excepted) with an impulse that falls off with the square of the distance; characters
// get at most 0.3 of the full blast.
#include "engine/audio/AudioSystem.h"
#include "engine/display/ParticleEmitter.h"
#include "game/world/Stone.h"

#include <string>

namespace Gravelkeep
{

class Bomb : public Stone
{
    WEFT_DECLARE_CLASS(Bomb)
public:
    // The share of the blast a character gets at most.
    static constexpr float kCharacterBlastCap = 0.3f;

    // The stone, a fuse of 5 to 5.5 s (drawn now) and the smoke trail, not yet spawning.
    Bomb(cpBody* body, cpShape* shape, const std::string& textureName, const Weft::Vector2f& pivot);
    explicit Bomb(const std::string& name = s_defaultName);
    // Stops the fuse sound.
    ~Bomb() override;

    // Explodes when the fuse has run out; otherwise the body's update and the smoke's drift.
    void update() override;
    void onLifespanExpired() override;
    // After the release only: a piece or a character sets it off.
    void onCollision(cpBody* own, cpBody* other, const Weft::Vector2f& impulse) override;
    // Smoke and fuse sound start; then the fuse.
    void onLaunched() override;

    // Once: the blast, the trail left behind, the sound, the camera shake and the explosion clip.
    virtual void explode();
    virtual void spawnExplosionEffect();

    float m_blastImpulse = 120000.0f; // at the centre of the blast
    float m_blastRadius = 140.0f;
    Weft::SmartPtr<Weft::ParticleEmitter> m_pSmokeEmitter;
    Weft::AudioSystem::Sound* m_pFuseSound = nullptr;

protected:
    // The steps every bomb update starts with; false when the update is over.
    bool updateBody();
};

} // namespace Gravelkeep
