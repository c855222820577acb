/*
 * Runs a fire model on top of a rigid-body sprite. Heat enters through applyHeat and builds up
 * until ignite registers the piece for its body's contacts; onCollision then hands heat to touched
 * pieces, whose own applyHeat carries the chain on. Each update either burns fuel or cools the
 * piece, depending on m_isBurning, and running out of fuel leads through markForDeletion to
 * extinguish and removal from the piece set.
 */
#include "game/world/Piece.h"

#include "engine/core/Property.h"
#include "game/data/Achievements.h"
#include "game/data/Tuning.h"
#include "game/world/BodyTag.h"
#include "game/world/Game.h"
#include "game/world/Material.h"
#include "game/world/Physics.h"
#include "game/world/PieceDecoratorFire.h"
#include "game/world/PieceSet.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace Gravelkeep
{

WEFT_CLASS(Piece, SpriteRigidBody)
void Piece::bindClass(Weft::ClassInfo&) {}

Piece::Piece(const std::string& code, cpBody* body, cpShape* shape, const std::string& textureName,
             const Weft::Vector2f& pivot)
    : SpriteRigidBody(body, shape, textureName, pivot),
      m_insulation(tuningFloat(Tuning::m_GAME_FIRE_PIECE_INSULATION_FACTOR, 0.006f)),
      m_substance(tuningFloat(Tuning::m_GAME_FIRE_MAX_PIECE_SUBSTANCE, 400.0f)),
      m_flammabilityThreshold(tuningFloat(Tuning::m_GAME_FIRE_PIECE_FLAMMABILITY_THRESHOLD, 40.0f)),
      m_code(code)
{}

Piece::Piece(const std::string& name) : SpriteRigidBody(name) {}

Piece::~Piece() = default;

std::string Piece::toString() const
{
    std::ostringstream out;
    out << m_code << ":" << m_position.x << "," << m_position.y << "|";
    return out.str();
}

void Piece::markForDeletion()
{
    // The piece set may hold the last reference: keep the piece alive until the marking is done.
    Weft::SmartPtr<Piece> self;
    if (getReferenceCount() > 0)
        self = this;
    if (World* world = World::getInstance())
    {
        if (m_isBurning)
            extinguish();
        if (PieceSet* set = world->getPieceSet())
            set->removePiece(this);
    }
    SpriteRigidBody::markForDeletion();
}

void Piece::update()
{
    SpriteRigidBody::update();
    if (m_isBurning)
    {
        m_substance -= 1.0f;
        if (m_substance <= 0.0f && !m_isMarkedForDeletion)
            markForDeletion();
    }
    else
    {
        // Cooling is proportional: at a rate of 0.1, heat 40 drops to 36, then 32.4. A burning
        // piece skips this, so the heat it passes on does not fade.
        m_heat -= m_heat * tuningFloat(Tuning::m_GAME_FIRE_HEAT_DISAPPATION_PER_UPDATE, 0.0f);
    }
}

void Piece::applyHeat(float heat)
{
    if (!isFlammable() || m_isBurning)
        return;
    // With insulation 0.006 and threshold 40, a cold piece given 7000 gains 42 and ignites;
    // reaching exactly 40 is not enough.
    m_heat += m_insulation * heat;
    if (m_heat > m_flammabilityThreshold)
        ignite(heat);
}

void Piece::ignite(float heat)
{
    if (m_isBurning || !isFlammable())
        return;
    // Set once per fire, so a repeated call adds no second decorator or listener.
    m_isBurning = true;
    if (Game* game = Game::getInstance())
        if (Weft::DisplayObjectContainer* layer = game->getLayer("PieceDecorators"))
            layer->addChild(
                Weft::SmartPtr<PieceDecoratorFire>(new PieceDecoratorFire(this, s_defaultName)).get());
    if (World* world = World::getInstance())
        world->addCollisionListener(m_pBody, this);
    // Replaces the accumulated heat and uses the raw amount applied, without the insulation
    // factor.
    m_heat = tuningFloat(Tuning::m_GAME_FIRE_FLAME_START_HEAT_MULTIPLIER, 1.0f) * heat;
    Achievements::addProgress(ACHIEVEMENT_ABLAZE, 1);
}

void Piece::extinguish()
{
    if (!m_isBurning)
        return;
    if (World* world = World::getInstance())
        world->removeCollisionListener(m_pBody, this);
    // Heat and remaining substance are kept, so a piece still above the threshold reignites at the
    // next positive heat.
    m_isBurning = false;
}

bool Piece::isFlammable() const
{
    // Despite its name, a larger m_insulation heats the piece faster, and zero makes it fireproof.
    return (m_material == MATERIAL_FLESH || m_material == MATERIAL_WOOD) && m_insulation > 0.0f;
}

void Piece::onCollision(cpBody*, cpBody* other, const Weft::Vector2f& impulse)
{
    if (!m_isBurning)
        return;
    const int tag = Physics::getTag(other);
    if (tag != BODY_PIECE && tag != BODY_CHARACTER)
        return;
    Piece* touched = dynamic_cast<Piece*>(Physics::getOwner(other));
    if (!touched)
        return;
    const float length = std::sqrt(impulse.x * impulse.x + impulse.y * impulse.y);
    // y points down, hence the minus: impulse (3, -4) has length 5 and gives 0.8. A near-zero
    // impulse counts as 0 to avoid dividing by zero.
    const float upward = length <= 1.1920929e-7f ? 0.0f : -impulse.y / length;
    // With a scalar of 0.6, a sideways or downward impulse still passes 0.6 of the heat, and 0.8
    // stays 0.8.
    const float factor = std::min(
        1.0f, std::max(tuningFloat(Tuning::m_GAME_FIRE_DOWNWARD_HEAT_TRANSMISSION_SCALAR, 0.6f), upward));
    touched->applyHeat(factor * m_heat);
}

float Piece::getBurnFraction() const
{
    const float full = tuningFloat(Tuning::m_GAME_FIRE_MAX_PIECE_SUBSTANCE, 400.0f);
    return full > 0.0f ? m_substance / full : 0.0f;
}

void Piece::getGeometry(Weft::Vector2f& position, Weft::Vector2f& size, float& angle) const
{
    size = getScaledSize();
    angle = Physics::getAngle(m_pBody);
    if (size.y < size.x)
    {
        // An 80 by 20 picture at angle 0 becomes 20 by 80 at pi/2, covering the same area.
        std::swap(size.x, size.y);
        angle += static_cast<float>(M_PI) / 2.0f;
    }
    position = Physics::getPosition(m_pBody);
}

} // namespace Gravelkeep
