#pragma once
// The acid's work on a piece: for 3 s of stage time the piece smokes, drips chunks of its
// material, darkens, shrinks and fades; then it is destroyed.
#include "engine/display/Tweener.h"
#include "game/world/PieceDecorator.h"

#include <string>

namespace Gravelkeep
{

class PieceDecoratorCorrode : public PieceDecorator
{
    WEFT_DECLARE_CLASS(PieceDecoratorCorrode)
public:
    PieceDecoratorCorrode(Piece* piece, const std::string& name);
    explicit PieceDecoratorCorrode(const std::string& name = s_defaultName);
    ~PieceDecoratorCorrode() override;

    void update() override;

    // The drip picture of a material; other materials drip the piece's own picture.
    static std::string chunkTextureOf(const Piece& piece);

    Weft::TimeType m_startTime = 0;
    Weft::TimeType m_duration = 0;
    Weft::SmartPtr<Weft::ParticleEmitter> m_pDripEmitter;
    ColorKeys m_colorKeys;
};

} // namespace Gravelkeep
