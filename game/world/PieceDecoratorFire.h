#pragma once
// The fire on a burning piece: smoke, flames and a crackling loop; the piece chars and shrinks as
// it burns away. The effects are thinned while many fires burn at once.
#include "engine/audio/AudioSystem.h"
#include "game/world/PieceDecorator.h"

#include <string>

namespace Gravelkeep
{

class PieceDecoratorFire : public PieceDecorator
{
    WEFT_DECLARE_CLASS(PieceDecoratorFire)
public:
    // Fires burning at once from which each shows fewer particles, and the count at which each
    // shows the fewest.
    static constexpr int kFullEffectFires = 4;
    static constexpr int kThinnestEffectFires = 10;

    PieceDecoratorFire(Piece* piece, const std::string& name);
    explicit PieceDecoratorFire(const std::string& name = s_defaultName);
    // Stops the loop.
    ~PieceDecoratorFire() override;

    void update() override;

    Weft::SmartPtr<Weft::ParticleEmitter> m_pFlameEmitter;
    Weft::AudioSystem::Sound* m_pFireSound = nullptr;
    ColorKeys m_colorKeys;

    static int s_nFires; // fire decorators alive
};

} // namespace Gravelkeep
