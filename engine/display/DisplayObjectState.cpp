/*
 * Captures position, scale, rotation and colour from a display object, blends two such captures
 * and writes the result back. Colour takes its own path through the blend, while the arithmetic
 * operators treat all four fields alike.
 */
#include "engine/display/DisplayObjectState.h"

#include "engine/display/DisplayObject.h"

namespace Weft
{

DisplayObjectState::DisplayObjectState(const DisplayObject& object)
    : m_position(object.m_position), m_scale(object.m_scale), m_rotationDegrees(object.m_rotationDegrees),
      m_color(object.m_color)
{}

void DisplayObjectState::applyTo(DisplayObject* object) const
{
    if (!object)
        return;
    // The order of setters and direct writes leaves every other property of the object untouched;
    // a null object is ignored.
    object->setPosition(m_position);
    object->m_scale = m_scale;
    object->setRotation(m_rotationDegrees);
    object->m_color = m_color;
}

DisplayObjectState DisplayObjectState::interpolate(const DisplayObjectState& from,
                                                   const DisplayObjectState& to, const StateTweener* tweener,
                                                   float t)
{
    // Without a tweener the result jumps straight to the end state, though its colour still
    // blends. Colour is overwritten afterwards because saturating subtraction loses negative
    // differences: a channel going from 200 to 100 would give 0 and never darken.
    DisplayObjectState result = tweener ? tweener->interpolate(from, to, static_cast<TimeType>(t)) : to;
    result.m_color = from.m_color.lerp(to.m_color, t);
    return result;
}

DisplayObjectState operator-(const DisplayObjectState& a, const DisplayObjectState& b)
{
    DisplayObjectState r;
    r.m_position = Vector2f(a.m_position.x - b.m_position.x, a.m_position.y - b.m_position.y);
    r.m_scale = Vector2f(a.m_scale.x - b.m_scale.x, a.m_scale.y - b.m_scale.y);
    // Going from 350 to 10 degrees gives -340, so the turn runs the long way round.
    r.m_rotationDegrees = a.m_rotationDegrees - b.m_rotationDegrees;
    r.m_color = a.m_color - b.m_color;
    return r;
}

DisplayObjectState operator+(const DisplayObjectState& a, const DisplayObjectState& b)
{
    DisplayObjectState r;
    r.m_position = Vector2f(a.m_position.x + b.m_position.x, a.m_position.y + b.m_position.y);
    r.m_scale = Vector2f(a.m_scale.x + b.m_scale.x, a.m_scale.y + b.m_scale.y);
    r.m_rotationDegrees = a.m_rotationDegrees + b.m_rotationDegrees;
    r.m_color = a.m_color + b.m_color;
    return r;
}

DisplayObjectState operator*(const DisplayObjectState& state, float f)
{
    DisplayObjectState r;
    r.m_position = Vector2f(state.m_position.x * f, state.m_position.y * f);
    r.m_scale = Vector2f(state.m_scale.x * f, state.m_scale.y * f);
    r.m_rotationDegrees = state.m_rotationDegrees * f;
    r.m_color = state.m_color * f;
    return r;
}

} // namespace Weft
