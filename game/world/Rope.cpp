/*
 * Lays one picture between two anchored points. setAnchor only stores an object and a local point;
 * the placement is worked out at draw time, so moving an anchor object needs no call here.
 */
#include "game/world/Rope.h"

#include "engine/core/Property.h"

#include <cmath>

namespace Gravelkeep
{

WEFT_CLASS(Rope, Weft::Sprite)
void Rope::bindClass(Weft::ClassInfo&) {}

Rope::Rope(const std::string& name) : Weft::Sprite(name)
{
    setTextureByName("rope.png", true);
    m_pivot = Weft::Vector2f(-0.5f * getTextureWindowSize().x, 0.0f);
}

Rope::~Rope() = default;

void Rope::setAnchor(int end, Weft::DisplayObject* object, const Weft::Vector2f& localPoint)
{
    if (end != 0 && end != 1)
        return;
    m_pAnchorObjects[end] = object;
    m_anchorPoints[end] = localPoint;
}

void Rope::pushTransform()
{
    const float width = getTextureWindowSize().x;
    // A picture without width cannot be stretched to a length: the rope keeps its last placement.
    if (m_pAnchorObjects[0] && m_pAnchorObjects[1] && width > 0.0f)
    {
        Weft::Vector2f ends[2];
        for (int end = 0; end < 2; ++end)
        {
            // The two objects may sit in different containers, so both points pass through global
            // space into the rope's parent space.
            const Weft::Vector2f global = m_pAnchorObjects[end]->localToGlobal(m_anchorPoints[end]);
            const Weft::DisplayObjectContainer* parent = getParent();
            ends[end] = parent ? parent->globalToLocal(global) : global;
        }
        // With width 50, end 0 at (100, 0) and end 1 at (0, 0), the angle is 0 and the scale 2, so
        // the picture covers x from 0 to 100.
        const Weft::Vector2f d = ends[0] - ends[1];
        m_position = ends[0];
        m_rotationDegrees = static_cast<float>(std::atan2(d.y, d.x) / M_PI * 180.0);
        m_scale = Weft::Vector2f(std::sqrt(d.x * d.x + d.y * d.y) / width, 1.0f);
    }
    Weft::Sprite::pushTransform();
}

} // namespace Gravelkeep
