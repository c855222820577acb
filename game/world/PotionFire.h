#pragma once
// The fire vial: trails flames in flight and sets every piece and character in its square of 40
// alight when it breaks; a burst of flames shows where it broke.
#include "engine/display/ParticleEmitter.h"
#include "game/world/PotionAbstract.h"

#include <string>

namespace Gravelkeep
{

class PotionFire : public PotionAbstract
{
    WEFT_DECLARE_CLASS(PotionFire)
public:
    PotionFire(cpBody* body, cpShape* shape, const std::string& textureName, const Weft::Vector2f& pivot);
    explicit PotionFire(const std::string& name = s_defaultName);
    ~PotionFire() override;

    // The body's update, then the trail's drift.
    void update() override;
    void onLaunched() override;
    // The trail stays behind; then the break; then the metal-hit progress of the piece struck.
    void onImpactResolved(bool hit, cpBody* other) override;
    void affectPiece(Piece* piece) override;
    void fizzle() override;
    void shatter() override;

    Weft::SmartPtr<Weft::ParticleEmitter> m_pTrailEmitter;
};

} // namespace Gravelkeep
