#pragma once
// A sprite that stretches one picture ("rope.png") between two points, each fixed on a display
// object, placed anew every time it is drawn. The trebuchet draws its sling with one.
#include "engine/core/Vector2.h"
#include "engine/display/Sprite.h"

#include <string>

namespace Gravelkeep
{

class Rope : public Weft::Sprite
{
    WEFT_DECLARE_CLASS(Rope)
public:
    // The picture kept loaded, pivoted so that at scale 1 it runs from x = -width to 0.
    explicit Rope(const std::string& name = s_defaultName);
    ~Rope() override;

    // end 0 or 1; the point is in the object's own space. The objects are not held: the owner
    // takes the rope off the display list before either of them dies.
    void setAnchor(int end, Weft::DisplayObject* object, const Weft::Vector2f& localPoint);
    // With both ends set (and a picture of some width): position at end 0, turned towards it
    // from end 1 and stretched to their distance; then the ordinary transform.
    void pushTransform() override;

    Weft::DisplayObject* m_pAnchorObjects[2] = {nullptr, nullptr};
    Weft::Vector2f m_anchorPoints[2];
};

} // namespace Gravelkeep
