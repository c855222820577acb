#pragma once
// A progress bar: a sprite squeezed horizontally to m_fraction about its local origin, showing
// the left m_fraction of its image. With the pivot at half the image width the bar grows from
// the image's left edge.
#include "engine/display/Sprite.h"

#include <string>

namespace Weft
{

class BarSprite : public Sprite
{
    WEFT_DECLARE_CLASS(BarSprite)
public:
    explicit BarSprite(const std::string& name = s_defaultName);

    void draw() override;

    float m_fraction = 0.0f; // 0 to 1 in use
};

} // namespace Weft
