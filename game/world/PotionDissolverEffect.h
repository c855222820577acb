#pragma once
// The acid's skull: a skull and its shadow rise from where the vial broke, squash in wide,
// stretch out tall and fade, swaying ever wider from side to side, for 75 updates.
#include "engine/display/ParticleEmitter.h"
#include "engine/display/Sprite.h"

#include <string>

namespace Gravelkeep
{

class PotionDissolverEffect : public Weft::Sprite
{
    WEFT_DECLARE_CLASS(PotionDissolverEffect)
public:
    // The effect's length in updates (2.5 s at 30 updates per second).
    static float s_duration;

    explicit PotionDissolverEffect(const std::string& name = s_defaultName);
    ~PotionDissolverEffect() override;

    // The children's update, then the sway.
    void update() override;

    Weft::SmartPtr<Weft::ParticleEmitter> m_pShadow;
    Weft::SmartPtr<Weft::ParticleEmitter> m_pSkull;
    float m_phase = 0.0f;
};

} // namespace Gravelkeep
