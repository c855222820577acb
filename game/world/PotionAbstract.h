#pragma once
// A vial: a projectile that breaks at its first contact after the release and acts on every
// piece and character whose bounding box touches the square of its effect radius around it.
// Characters found die; each piece found, characters included, gets the subclass's effect. The
// vial then shatters when it found something and fizzles when it found nothing, and goes.
#include "game/world/Stone.h"

#include <string>

namespace Gravelkeep
{

class Piece;

class PotionAbstract : public Stone
{
    WEFT_DECLARE_CLASS(PotionAbstract)
public:
    PotionAbstract(cpBody* body, cpShape* shape, const std::string& textureName, const Weft::Vector2f& pivot);
    explicit PotionAbstract(const std::string& name = s_defaultName);
    ~PotionAbstract() override;

    // The break: once, never while lying in the sling of a machine not yet released.
    void onCollision(cpBody* own, cpBody* other, const Weft::Vector2f& impulse) override;

    // One body found in range: a character dies, then affectPiece.
    virtual void affectBody(cpBody* body);
    // After the search: onHit when something was found, else onMiss.
    virtual void onImpactResolved(bool hit, cpBody* other);
    virtual void affectPiece(Piece* piece) = 0;
    virtual void fizzle();
    virtual void shatter();
    // shatter (or fizzle), then the vial marks itself for deletion.
    virtual void onHit();
    virtual void onMiss();

    // Searches the square of side 2 x m_effectRadius around the vial: the pieces and characters
    // found are affected, in the order the space's index reports them; returns how many.
    int affectBodiesInRange();

    float m_effectRadius = 100.0f; // half side of the search square
};

} // namespace Gravelkeep
