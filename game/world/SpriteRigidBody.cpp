/*
 * Keeps a display sprite and its physics body in step, in both directions. Setters write to the
 * body first and then to the sprite, while each update copies the body's pose back through
 * syncFromBody. Flags record whether body and shape are in the space and whether rotation is free,
 * so that repeated switches do nothing. The destructor undoes all of it in a fixed order.
 */
#include "game/world/SpriteRigidBody.h"

#include "engine/core/Property.h"
#include "engine/render/Renderer.h"
#include "game/world/Physics.h"
#include "game/world/World.h"

#include <cmath>
#include <iostream>
#include <limits>

namespace Gravelkeep
{

const Weft::Rectanglef SpriteRigidBody::s_killBounds(-8000.0f, -100000.0f, 8000.0f, 1600.0f);

WEFT_CLASS(SpriteRigidBody, Weft::Sprite)
void SpriteRigidBody::bindClass(Weft::ClassInfo&) {}

// Both in-space flags start true without a check, so the caller must have added body and shape
// beforehand; otherwise a later switch back into the space would be skipped.
SpriteRigidBody::SpriteRigidBody(cpBody* body, cpShape* shape, const std::string& textureName,
                                 const Weft::Vector2f& pivot)
    : Weft::Sprite(s_defaultName), m_pBody(body), m_pShape(shape), m_ownsPhysics(true), m_isBodyInSpace(true),
      m_isShapeInSpace(true), m_isRotationEnabled(true), m_savedMoment(Physics::getMoment(body)),
      m_material(0)
{
    Weft::Renderer* renderer = Weft::Renderer::getInstance();
    if (renderer && !textureName.empty())
    {
        const Weft::SmartPtr<Weft::Texture> texture =
            renderer->loadTexture(textureName, Weft::Color(0u), true);
        setTexture(texture.get());
    }
    Physics::setOwner(m_pBody, this);
    m_pivot = pivot;
    syncFromBody();
}

SpriteRigidBody::SpriteRigidBody(const std::string& name) : Weft::Sprite(name) {}

SpriteRigidBody::~SpriteRigidBody()
{
    // The link is cleared only while it still names this sprite, so an owner set later by someone
    // else is kept.
    if (Physics::getOwner(m_pBody) == this)
        Physics::setOwner(m_pBody, nullptr);
    if (!m_ownsPhysics)
        return;
    // Shape first: removing it drops its contact pairs while the body is still there.
    if (World* world = World::getInstance())
    {
        Physics::removeShape(world->getSpace(), m_pShape);
        Physics::removeBody(world->getSpace(), m_pBody);
    }
    // Without a World the space is gone and neither is in one any more: only freed.
    Physics::freeShape(m_pShape);
    Physics::freeBody(m_pBody);
    m_pShape = nullptr;
    m_pBody = nullptr;
}

void SpriteRigidBody::setPosition(const Weft::Vector2f& p)
{
    if (m_pBody)
    {
        // A refused position returns before the sprite is touched, so body and picture cannot
        // drift apart.
        if (!Physics::setPosition(m_pBody, p))
            return;
        World* world = World::getInstance();
        // The shape's bounds were worked out for the old place, and are refreshed now rather than
        // at the next step.
        Physics::updateBounds(world ? world->getSpace() : nullptr, m_pShape);
    }
    else if (!Physics::isFinite(p))
    {
        std::cerr << "ERROR: SpriteRigidBody: non-finite position. Ignoring." << std::endl;
        return;
    }
    Weft::Sprite::setPosition(p);
}

void SpriteRigidBody::setRotation(float degrees)
{
    if (m_pBody)
    {
        // The body takes radians: 90 degrees becomes 90 / 180 x pi, about 1.571.
        if (!Physics::setAngle(m_pBody, static_cast<float>(degrees / 180.0f * static_cast<float>(M_PI))))
            return;
        World* world = World::getInstance();
        Physics::updateBounds(world ? world->getSpace() : nullptr, m_pShape);
    }
    else if (!std::isfinite(degrees))
    {
        std::cerr << "ERROR: SpriteRigidBody: non-finite rotation. Ignoring." << std::endl;
        return;
    }
    Weft::Sprite::setRotation(degrees);
}

void SpriteRigidBody::update()
{
    if (m_isMarkedForDeletion)
        return;
    Weft::Sprite::update();
    syncFromBody();
}

void SpriteRigidBody::onDragBegin()
{
    setBodyInSpace(false);
}

void SpriteRigidBody::onDragEnd()
{
    setBodyInSpace(true);
}

void SpriteRigidBody::setBodyInSpace(bool inSpace)
{
    if (inSpace == m_isBodyInSpace)
        return;
    World* world = World::getInstance();
    cpSpace* space = world ? world->getSpace() : nullptr;
    if (inSpace)
    {
        Physics::addBody(space, m_pBody);
    }
    else
    {
        Physics::removeBody(space, m_pBody);
        Physics::setVelocity(m_pBody, Weft::Vector2f(0.0f, 0.0f));
    }
    m_isBodyInSpace = inSpace;
}

void SpriteRigidBody::setShapeInSpace(bool inSpace)
{
    if (inSpace == m_isShapeInSpace)
        return;
    World* world = World::getInstance();
    cpSpace* space = world ? world->getSpace() : nullptr;
    if (inSpace)
        Physics::addShape(space, m_pShape);
    else
        Physics::removeShape(space, m_pShape);
    m_isShapeInSpace = inSpace;
}

void SpriteRigidBody::setRotationEnabled(bool enabled)
{
    // Without this test a second call with false would save the infinite moment, and the real one
    // would be lost.
    if (enabled == m_isRotationEnabled)
        return;
    if (enabled)
    {
        Physics::setMoment(m_pBody, m_savedMoment);
    }
    else
    {
        m_savedMoment = Physics::getMoment(m_pBody);
        // An infinite moment means that no torque can change the spin; a spin the body already has
        // is not cleared.
        Physics::setMoment(m_pBody, std::numeric_limits<float>::infinity());
    }
    m_isRotationEnabled = enabled;
}

void SpriteRigidBody::syncFromBody()
{
    if (!m_pBody)
        return;
    const Weft::Vector2f p = Physics::getPosition(m_pBody);
    // The base class setters are called on purpose: this class's own would write the pose straight
    // back into the body.
    Weft::Sprite::setPosition(p);
    Weft::Sprite::setRotation(static_cast<float>(Physics::getAngle(m_pBody) / M_PI * 180.0));
    // Written so that a position that is not a number counts as outside.
    const bool inside = p.x >= s_killBounds.minX && p.x <= s_killBounds.maxX && p.y >= s_killBounds.minY &&
                        p.y <= s_killBounds.maxY;
    if (!inside)
        markForDeletion();
}

} // namespace Gravelkeep
