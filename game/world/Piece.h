#pragma once
// One building block of a castle: a rigid-body sprite with its catalogue code and a small fire
// model. Wooden pieces and characters take up heat; above a threshold they ignite, pass heat to
// the pieces and characters they touch (most to those above them) and burn away after their
// substance is used up, one unit per frame. A piece leaves the piece set whenever it is marked
// for deletion.
#include "engine/core/Vector2.h"
#include "game/world/SpriteRigidBody.h"
#include "game/world/World.h"

#include <string>

namespace Gravelkeep
{

class Piece : public SpriteRigidBody, public World::CollisionListener
{
    WEFT_DECLARE_CLASS(Piece)
public:
    // Body and shape already in the space; fire values from the tuning. Not a collision listener
    // until it ignites.
    Piece(const std::string& code, cpBody* body, cpShape* shape, const std::string& textureName,
          const Weft::Vector2f& pivot);
    // The factory's form: no body, no code, no fire values.
    explicit Piece(const std::string& name = s_defaultName);
    ~Piece() override;

    // code ":" x "," y "|" (display position, no offset, no angle).
    std::string toString() const override;
    // Stops burning and leaves the piece set (while a World exists), then the display object's
    // marking.
    void markForDeletion() override;
    // The rigid-body update, then one frame of fire.
    void update() override;

    // Flammable and not burning: heat taken up by the insulation; ignites above the threshold.
    virtual void applyHeat(float heat);
    virtual void ignite(float heat);
    // Stops listening to its contacts; the fire decorator stays until the piece goes.
    virtual void extinguish();
    // Flesh or wood, with some insulation.
    virtual bool isFlammable() const;
    // While burning: heat to the piece or character touched.
    void onCollision(cpBody* own, cpBody* other, const Weft::Vector2f& impulse) override;

    // 1 intact, falling to 0 as it burns away (0 when the tuning gives no substance at all).
    float getBurnFraction() const;
    // For the editor: position and angle (radians) of the body and the scaled picture size, always
    // reported upright (a wider than tall picture is reported turned by pi/2).
    void getGeometry(Weft::Vector2f& position, Weft::Vector2f& size, float& angle) const;
    const std::string& getCode() const { return m_code; }
    bool isBurning() const { return m_isBurning; }

    float m_insulation = 0.0f;            // share of applied heat taken up
    float m_substance = 0.0f;             // fuel left, one unit per frame while burning
    float m_flammabilityThreshold = 0.0f; // heat above which it ignites
    Weft::Vector2f m_editStartPosition;   // the editor's; written before it is read
    std::string m_code;
    float m_heat = 0.0f;
    bool m_isBurning = false;
    bool m_wasHit = false; // a projectile has counted a hit on it for an achievement
};

} // namespace Gravelkeep
