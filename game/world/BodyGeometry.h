#pragma once
// Vertex lists of the bodies the world builds, and the rotation lock.
#include "engine/core/Vector2.h"

struct cpBody;

namespace Gravelkeep
{

// (-w/2, -h/2), (-w/2, h/2), (w/2, h/2), (w/2, -h/2); returns 4.
int makeBoxVertices(float width, float height, Weft::Vector2f out[4]);

// count vertices on the radius at the angles startAngle - 2 pi i / count (counter-clockwise on
// the y-down screen); writes nothing for a count below 1. Returns count.
int makeRegularPolygonVertices(Weft::Vector2f* out, int count, float radius, float startAngle);

// Lock: the moment is put aside with the body and becomes infinite, so no contact turns it;
// unlock gives it back. Calls must alternate.
void setRotationLocked(cpBody* body, bool lock);

} // namespace Gravelkeep
