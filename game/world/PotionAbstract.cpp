/*
 * Runs a break as a fixed chain: onCollision() searches the square, affectBody() handles each live
 * body found, and onImpactResolved() picks onHit() or onMiss() from the count. Subclasses change
 * single links and leave the order alone, so effects on the surroundings always come before the
 * vial's own ending. The deletion mark set in the last link is what keeps later contacts from
 * starting the chain again.
 */
#include "game/world/PotionAbstract.h"

#include "engine/core/Property.h"
#include "game/world/BodySnapshot.h"
#include "game/world/BodyTag.h"
#include "game/world/Character.h"
#include "game/world/EffectSupport.h"
#include "game/world/Physics.h"
#include "game/world/Trebuchet.h"

namespace Gravelkeep
{

WEFT_CLASS_NO_FACTORY(PotionAbstract, Stone)
void PotionAbstract::bindClass(Weft::ClassInfo&) {}

PotionAbstract::PotionAbstract(cpBody* body, cpShape* shape, const std::string& textureName,
                               const Weft::Vector2f& pivot)
    : Stone(body, shape, textureName, pivot)
{
}

PotionAbstract::PotionAbstract(const std::string& name) : Stone(name) {}

PotionAbstract::~PotionAbstract() = default;

void PotionAbstract::onCollision(cpBody*, cpBody* other, const Weft::Vector2f&)
{
    if (m_isMarkedForDeletion)
        return;
    const World* world = World::getInstance();
    const Trebuchet* trebuchet = world ? world->getTrebuchet() : nullptr;
    // Holds back just the stone loaded in this machine. Any other vial breaks on contact whatever
    // the machine's state, and so does every vial when there is no world or trebuchet.
    if (trebuchet && trebuchet->m_pLoadedStone.get() == this &&
        trebuchet->m_state != Trebuchet::TREBUCHET_RELEASED)
        return;
    // Kept alive to the end: its effects may drop the layer's reference.
    const Ptr self(getReferenceCount() > 0 ? this : nullptr);
    // A radius of 0 or less skips the search and counts as a miss.
    const bool hit = m_effectRadius > 0.0f && affectBodiesInRange() > 0;
    onImpactResolved(hit, other);
}

int PotionAbstract::affectBodiesInRange()
{
    const World* world = World::getInstance();
    if (!world || !m_pBody)
        return 0;
    const Weft::Vector2f p = Physics::getPosition(m_pBody);
    // A vial at (200, 100) with a radius of 35 searches x from 165 to 235 and y from 65 to 135;
    // the corners lie about 49 away, farther than the radius.
    const Weft::Rectanglef square(p.x - m_effectRadius, p.y - m_effectRadius, p.x + m_effectRadius,
                                  p.y + m_effectRadius);
    std::vector<cpShape*> shapes;
    Physics::queryBoxShapes(world->getSpace(), square, shapes);
    // The query has ended before anything is affected: deaths and corrosion may change the space.
    const BodySnapshot bodies(shapes);
    int count = 0;
    for (size_t i = 0; i < bodies.size(); ++i)
    {
        const int tag = Physics::getTag(bodies.body(i));
        if (tag != BODY_PIECE && tag != BODY_CHARACTER)
            continue;
        // Counted before the live check, so a body that an earlier effect in this loop has removed
        // still makes the break a hit.
        ++count;
        if (bodies.isLive(i))
            affectBody(bodies.body(i));
    }
    return count;
}

void PotionAbstract::affectBody(cpBody* body)
{
    SpriteRigidBody* object = Physics::getOwner(body);
    // A body without an owner is passed over here, although the caller has already counted it.
    if (!object)
        return;
    if (Physics::getTag(body) == BODY_CHARACTER)
        if (Character* character = dynamic_cast<Character*>(object))
            character->die(false);
    if (Piece* piece = dynamic_cast<Piece*>(object))
        affectPiece(piece);
}

void PotionAbstract::onImpactResolved(bool hit, cpBody*)
{
    if (hit)
        onHit();
    else
        onMiss();
}

void PotionAbstract::fizzle()
{
    playSound("potion_fizzle", false, 0.4f);
}

void PotionAbstract::shatter()
{
    playSound("potion_shatter", false, 1.0f);
}

// The mark is set here, not in shatter(), so an override that must outlive its hit has to leave
// this version uncalled.
void PotionAbstract::onHit()
{
    shatter();
    markForDeletion();
}

void PotionAbstract::onMiss()
{
    fizzle();
    markForDeletion();
}

} // namespace Gravelkeep
