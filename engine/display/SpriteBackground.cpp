#include "engine/display/SpriteBackground.h"

#include "engine/core/Property.h"
#include "engine/display/Stage.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace Weft
{

namespace
{
const uint32_t kTriangleStrip = 5; // GL_TRIANGLE_STRIP
} // namespace

uint32_t SpriteBackground::s_vertexBuffer = 0;
namespace
{
uint64_t s_vertexBufferRenderer = 0; // the serial of the renderer that made s_vertexBuffer
} // namespace
const float SpriteBackground::s_widthFactor = 1.3333333f;

WEFT_CLASS(SpriteBackground, Sprite)
void SpriteBackground::bindClass(ClassInfo& info)
{
    WEFT_MEMBER("DisplayObject::WeakPtr", m_pTrackingObject);
    WEFT_MEMBER("Vector2D", m_textureOffset);
    WEFT_MEMBER("Vector2D", m_textureScale);
}

SpriteBackground::SpriteBackground(const std::string& name) : Sprite(name) {}

SpriteBackground::~SpriteBackground()
{
    m_pTrackingObject = nullptr;
}

void SpriteBackground::setTrackingObject(DisplayObject* object)
{
    m_pTrackingObject = object;
}

void SpriteBackground::setTexture(Texture* texture)
{
    Sprite::setTexture(texture);
    if (texture)
        texture->setClampToEdge(false);
}

void SpriteBackground::pushTransform()
{
    // The matching pop stays with the end of rendering.
    if (Renderer* renderer = Renderer::getInstance())
        renderer->pushMatrix(Renderer::MM_ModelView);
}

void SpriteBackground::draw()
{
    Renderer* renderer = Renderer::getInstance();
    if (!renderer)
        return;
    {
        const Vector2f quad[8] = {
            Vector2f(-1.0f, -1.0f), Vector2f(-1.0f, -1.0f), Vector2f(1.0f, -1.0f), Vector2f(1.0f, -1.0f),
            Vector2f(-1.0f, 1.0f),  Vector2f(-1.0f, 1.0f),  Vector2f(1.0f, 1.0f),  Vector2f(1.0f, 1.0f),
        };
        renderer->keepVertexBuffer(s_vertexBuffer, s_vertexBufferRenderer, quad, 8);
    }
    const Stage* stage = Stage::getInstance();
    const Vector2f size = stage ? stage->getSize() : Vector2f(0.0f, 0.0f);
    const float hw = size.x / 2.0f;
    const float hh = size.y / 2.0f;

    // The full stage height and 4/3 of its width around the projection's origin, whatever the
    // transforms above.
    renderer->pushMatrix(Renderer::MM_ModelView);
    renderer->loadIdentity(Renderer::MM_ModelView);
    renderer->scale(Vector2f(hw * s_widthFactor, hh), Renderer::MM_ModelView);
    renderer->bindTexture(m_pTexture, 0);

    // Texture coordinate = (2k / w) * x - t across the screen, the same factor on both axes so
    // that texels stay square; both offsets divide by the half width.
    renderer->pushMatrix(Renderer::MM_Texture);
    renderer->loadIdentity(Renderer::MM_Texture);
    Vector2f p(0.0f, 0.0f);
    Vector2f s(1.0f, 1.0f);
    if (const DisplayObject* tracked = m_pTrackingObject.get())
    {
        p = tracked->m_position;
        s = tracked->m_scale;
    }
    const float tx = m_textureOffset.x + m_textureScale.x * ((1.0f / hw) * (p.x / s.x));
    const float ty = m_textureOffset.y + m_textureScale.y * ((1.0f / hw) * (p.y / s.y));
    renderer->translate(Vector2f(-tx, -ty), Renderer::MM_Texture);
    const float k = m_textureScale.x / s.x;
    renderer->scale(Vector2f(k * s_widthFactor, (hh / hw) * k), Renderer::MM_Texture);

    // Its own and the inherited colours are ignored; the end of rendering restores the stack.
    renderer->setColor(Color(0xFFFFFFFFu));
    renderer->bindVertexBuffer(s_vertexBuffer, renderer->getTexturedVertexStructure());
    renderer->drawArrays(kTriangleStrip, 4, 0);
    renderer->popMatrix(Renderer::MM_Texture);
    renderer->popMatrix(Renderer::MM_ModelView);
}

} // namespace Weft
