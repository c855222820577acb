/*
 * Applies the same horizontal factor to the texture and model-view matrices around the base draw,
 * so quad and sampled image shrink together: at 0.25, a quarter-width quad shows a quarter of the
 * image, unstretched.
 */
#include "engine/display/BarSprite.h"

#include "engine/core/Property.h"
#include "engine/render/Renderer.h"

namespace Weft
{

WEFT_CLASS(BarSprite, Sprite)
void BarSprite::bindClass(ClassInfo&) {}

BarSprite::BarSprite(const std::string& name) : Sprite(name), m_fraction(0.0f) {}

void BarSprite::draw()
{
    Renderer* renderer = Renderer::getInstance();
    if (!renderer)
        return;
    const Vector2f squeeze(m_fraction, 1.0f);
    renderer->pushMatrix(Renderer::MM_Texture);
    renderer->scale(squeeze, Renderer::MM_Texture);
    renderer->pushMatrix(Renderer::MM_ModelView);
    renderer->scale(squeeze, Renderer::MM_ModelView);
    Sprite::draw();
    renderer->popMatrix(Renderer::MM_ModelView);
    renderer->popMatrix(Renderer::MM_Texture);
}

} // namespace Weft
