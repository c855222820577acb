#pragma once
// The animated properties of one display object (position, scale, rotation in degrees, colour)
// as a plain value: captured from an object, applied to one, and blended by a tweener.
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/display/Tweener.h"

namespace Weft
{

class DisplayObject;
class DisplayObjectState;

// The one tweener instantiation the display list uses.
typedef Tweener<DisplayObjectState, const DisplayObjectState&, TimeType> StateTweener;
typedef TweenerLinear<DisplayObjectState, const DisplayObjectState&, TimeType> StateTweenerLinear;
typedef TweenerQuadEaseIn<DisplayObjectState, const DisplayObjectState&, TimeType> StateTweenerQuadEaseIn;
typedef TweenerQuadEaseOut<DisplayObjectState, const DisplayObjectState&, TimeType> StateTweenerQuadEaseOut;
typedef TweenerQuadEaseInOut<DisplayObjectState, const DisplayObjectState&, TimeType>
    StateTweenerQuadEaseInOut;
typedef TweenerSinEaseOut<DisplayObjectState, const DisplayObjectState&, TimeType> StateTweenerSinEaseOut;

class DisplayObjectState
{
public:
    DisplayObjectState() = default;
    explicit DisplayObjectState(const DisplayObject& object);

    // Position and rotation through the object's virtual setters (a body-bound object moves its
    // body); scale and colour written directly. Nothing else changes.
    void applyTo(DisplayObject* object) const;

    // The tweener's blend at t, except the colour, which always blends linearly in t.
    static DisplayObjectState interpolate(const DisplayObjectState& from, const DisplayObjectState& to,
                                          const StateTweener* tweener, float t);

    Vector2f m_position;
    Vector2f m_scale{1.0f, 1.0f};
    float m_rotationDegrees = 0.0f; // blends as a plain number: no wrap at 360
    Color m_color{0xFFFFFFFFu};
};

// Component-wise on the five floats; colours by their saturating per-channel operations.
DisplayObjectState operator-(const DisplayObjectState& a, const DisplayObjectState& b);
DisplayObjectState operator+(const DisplayObjectState& a, const DisplayObjectState& b);
DisplayObjectState operator*(const DisplayObjectState& state, float f);

} // namespace Weft
