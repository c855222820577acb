#include "game/world/BodyGeometry.h"

#include "game/world/Physics.h"

#include <cmath>

namespace Gravelkeep
{

int makeBoxVertices(float width, float height, Weft::Vector2f out[4])
{
    const float hw = width / 2.0f;
    const float hh = height / 2.0f;
    out[0] = Weft::Vector2f(-hw, -hh);
    out[1] = Weft::Vector2f(-hw, hh);
    out[2] = Weft::Vector2f(hw, hh);
    out[3] = Weft::Vector2f(hw, -hh);
    return 4;
}

int makeRegularPolygonVertices(Weft::Vector2f* out, int count, float radius, float startAngle)
{
    const float twoPi = 2.0f * static_cast<float>(M_PI);
    for (int i = 0; i < count; ++i)
    {
        const float a = startAngle - twoPi * static_cast<float>(i) / static_cast<float>(count);
        out[i] = Weft::Vector2f(radius * std::cos(a), radius * std::sin(a));
    }
    return count;
}

void setRotationLocked(cpBody* body, bool lock)
{
    Physics::setRotationLocked(body, lock);
}

} // namespace Gravelkeep
