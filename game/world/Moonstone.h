#pragma once
// The moonstone: for a number of updates after its launch it pulls every metal piece, every bomb
// and (through the reaction only) every other moonstone in reach towards itself, and is pulled a
// little towards them in turn. The pull and the glow fade together; a looping hum follows the
// total pull. Otherwise a plain stone.
#include "engine/audio/AudioSystem.h"
#include "engine/display/Sprite.h"
#include "game/world/Stone.h"

#include <cstddef>
#include <string>

namespace Gravelkeep
{

class Moonstone : public Stone
{
    WEFT_DECLARE_CLASS(Moonstone)
public:
    // Below this strength the pull has ended.
    static constexpr float kMinStrength = 0.3f;

    // The stone with its glow on top; no sound until the launch.
    Moonstone(cpBody* body, cpShape* shape, const std::string& textureName, const Weft::Vector2f& pivot);
    explicit Moonstone(const std::string& name = s_defaultName);
    // Stops the hum.
    ~Moonstone() override;

    // The pull of this update, the hum, then the body's update.
    void update() override;
    // Starts the count of the pull and the hum (at volume 0); then the stone's launch.
    void onLaunched() override;

    // The point nearest to q of a capsule of the size (width the short side) centred on centre and
    // turned by angle (radians), its long axis along the turned y axis.
    static Weft::Vector2f findNearestCapsulePoint(const Weft::Vector2f& q, const Weft::Vector2f& size,
                                                  const Weft::Vector2f& centre, float angle);

    float m_attractionRadius = 0.0f;    // reflected, 300
    float m_attractionPower = 0.0f;     // reflected, 3000: impulse per update at distance 0
    float m_selfMagnetismScalar = 0.0f; // reflected, 0.1
    float m_bombMagnetismScalar = 0.0f; // reflected, 1.5
    size_t m_maxAttractionUpdates = 0;  // reflected, 360 (0: endless)
    Weft::AudioSystem::Sound* m_myAttractionSound = nullptr;
    size_t m_launchUpdate = 0;
    size_t m_attractionEndUpdate = 0;
    Weft::Sprite::Ptr m_pGlow;
    float m_humVolume = 0.0f;

private:
    // The pull on every body in reach; returns the total pull.
    float attract(float strength);
};

} // namespace Gravelkeep
