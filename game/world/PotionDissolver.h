#pragma once
// The acid vial: its liquid stays level in flight; when it breaks, every piece in its square of
// 35 that is neither metal nor diamond corrodes away in 3 s, and the first corroded piece raises
// a skull over the spot.
#include "engine/display/Sprite.h"
#include "game/world/PotionAbstract.h"

#include <string>

namespace Gravelkeep
{

class PotionDissolver : public PotionAbstract
{
    WEFT_DECLARE_CLASS(PotionDissolver)
public:
    PotionDissolver(cpBody* body, cpShape* shape, const std::string& textureName, const Weft::Vector2f& pivot);
    explicit PotionDissolver(const std::string& name = s_defaultName);
    ~PotionDissolver() override;

    // The body's update, then the liquid.
    void update() override;
    void affectPiece(Piece* piece) override;
    void fizzle() override;
    void shatter() override;
    // The liquid turned against the vial, so that it stays level.
    virtual void updateLiquid();

    Weft::Sprite::Ptr m_pLiquid;
    bool m_isEffectShown = false;
};

} // namespace Gravelkeep
