#pragma once
// One child's state in a layout keyframe, written out in full where the layout is built.
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/display/DisplayObjectState.h"

namespace Gravelkeep
{

inline Weft::DisplayObjectState layoutState(const Weft::Vector2f& position,
                                            const Weft::Vector2f& scale = Weft::Vector2f(1.0f, 1.0f),
                                            float rotationDegrees = 0.0f,
                                            Weft::Color color = Weft::Color(0xFFFFFFFFu))
{
    Weft::DisplayObjectState state;
    state.m_position = position;
    state.m_scale = scale;
    state.m_rotationDegrees = rotationDegrees;
    state.m_color = color;
    return state;
}

} // namespace Gravelkeep
