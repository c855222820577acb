/*
 * Draws one textured quad centred on the pivot, together with vector graphics and child objects.
 * The sprites share a single unit quad in a static vertex buffer, which draw() stretches to the
 * image's size through the model-view matrix. Hit tests and bounds combine the same three sources,
 * but take the image's extent from the texture window. A sprite may exist before the renderer
 * does: the quad is requested at construction and again at each textured draw.
 */
#include "engine/display/Sprite.h"

#include "engine/core/Property.h"
#include "engine/display/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace Weft
{

namespace
{
const uint32_t kTriangleStrip = 5; // GL_TRIANGLE_STRIP
} // namespace

uint32_t Sprite::s_vertexBuffer = 0;
namespace
{
uint64_t s_vertexBufferRenderer = 0; // the serial of the renderer that made s_vertexBuffer
} // namespace

WEFT_CLASS(Sprite, DisplayObjectContainer)
void Sprite::bindClass(ClassInfo& info)
{
    WEFT_MEMBER("Vector2D", m_pivot);
    WEFT_MEMBER("SmartPtr< Texture >", m_pTexture);
    WEFT_MEMBER("Rect", m_textureWindow);
}

Sprite::Sprite(const std::string& name)
    : DisplayObjectContainer(name), m_pivot(0.0f, 0.0f), m_pGraphics(new Graphics()),
      m_textureWindow(0.0f, 0.0f, 1.0f, 1.0f)
{
    createSharedQuad();
}

Sprite::~Sprite()
{
    m_pTexture = nullptr;
    m_pGraphics = nullptr;
}

void Sprite::createSharedQuad()
{
    // A sprite made before the renderer gets its quad at its first draw instead.
    Renderer* renderer = Renderer::getInstance();
    if (!renderer)
        return;
    // Four vertices, each a position followed by its texture coordinate. They zigzag left, right,
    // left, right, as a triangle strip needs; listing them around the edge would leave part of the
    // quad uncovered. The side length of 1 lets draw() use the image's width and height directly
    // as scale factors.
    const Vector2f quad[8] = {
        Vector2f(-0.5f, 0.5f),  Vector2f(0.0f, 1.0f), Vector2f(0.5f, 0.5f),  Vector2f(1.0f, 1.0f),
        Vector2f(-0.5f, -0.5f), Vector2f(0.0f, 0.0f), Vector2f(0.5f, -0.5f), Vector2f(1.0f, 0.0f),
    };
    renderer->keepVertexBuffer(s_vertexBuffer, s_vertexBufferRenderer, quad, 8);
}

void Sprite::setTexture(Texture* texture)
{
    m_pTexture = texture;
}

void Sprite::setTextureByName(const char* name, bool retain)
{
    if (!name || !*name)
    {
        setTexture(nullptr);
        return;
    }
    Renderer* renderer = Renderer::getInstance();
    // The local pointer holds the loaded texture until setTexture has stored it. With no renderer
    // it is null, so the sprite loses its previous texture too.
    const SmartPtr<Texture> texture =
        renderer ? renderer->loadTexture(name, Color(0u), retain) : SmartPtr<Texture>();
    setTexture(texture.get());
}

Texture* Sprite::getTexture() const
{
    return m_pTexture.get();
}

Vector2f Sprite::getTextureWindowSize() const
{
    if (!m_pTexture)
        return Vector2f(0.0f, 0.0f);
    const float w = static_cast<float>(m_pTexture->m_imageWidth);
    const float h = static_cast<float>(m_pTexture->m_imageHeight);
    // The window is in fractions of the image: a 64 by 32 image with a window from 0 to 0.5 across
    // and 0 to 1 down gives 32 by 32.
    return Vector2f(w * m_textureWindow.maxX - w * m_textureWindow.minX,
                    h * m_textureWindow.maxY - h * m_textureWindow.minY);
}

Vector2f Sprite::getScaledSize() const
{
    // Applies this sprite's own scale but no parent's; a negative scale gives a negative size.
    const Vector2f size = getTextureWindowSize();
    return Vector2f(size.x * m_scale.x, size.y * m_scale.y);
}

bool Sprite::hitTest(const Vector2f& p, uint32_t flags)
{
    // These refusals come before the children are asked, so an untouchable or hidden sprite
    // shields its whole subtree from a search with the matching flag.
    if ((flags & HT_TouchSearch) && !isTouchable())
        return false;
    if ((flags & HT_VisibleOnly) && !m_isVisible)
        return false;
    if (m_pTexture)
    {
        const Vector2f size = getTextureWindowSize();
        const Vector2f half(size.x * 0.5f, size.y * 0.5f);
        // The point is in the same space as the pivot, and the edges count as inside. With pivot
        // (10, 0) and a 64 by 32 window, x from -22 to 42 and y from -16 to 16 hit.
        if (m_pivot.x - half.x <= p.x && p.x <= m_pivot.x + half.x && m_pivot.y - half.y <= p.y &&
            p.y <= m_pivot.y + half.y)
            return true;
    }
    if (DisplayObjectContainer::hitTest(p, flags))
        return true;
    return m_pGraphics && m_pGraphics->hitTestPoint(p);
}

Rectangle<float> Sprite::getBounds()
{
    // The union grows from the children's rectangle, so that rectangle takes part even when there
    // are no children. Visibility is not considered.
    Rectangle<float> bounds = getChildrenBounds();
    const auto widen = [&bounds](const Rectangle<float>& r) {
        bounds.minX = std::min(bounds.minX, r.minX);
        bounds.minY = std::min(bounds.minY, r.minY);
        bounds.maxX = std::max(bounds.maxX, r.maxX);
        bounds.maxY = std::max(bounds.maxY, r.maxY);
    };
    if (m_pGraphics)
        widen(m_pGraphics->getBounds());
    if (m_pTexture)
    {
        const Vector2f size = getTextureWindowSize();
        const Vector2f half(size.x * 0.5f, size.y * 0.5f);
        widen(
            Rectangle<float>(m_pivot.x - half.x, m_pivot.y - half.y, m_pivot.x + half.x, m_pivot.y + half.y));
    }
    return bounds;
}

void Sprite::draw()
{
    Renderer* renderer = Renderer::getInstance();
    const bool hasVectorDrawing = m_pGraphics && !m_pGraphics->getCommands().empty();
    // Painting order is vector graphics, then the image over them, then the children on top.
    if (m_pGraphics)
        m_pGraphics->draw();
    if (m_pTexture && renderer)
    {
        // Immediate mode leaves the untextured program current: the image needs its own back.
        if (hasVectorDrawing)
        {
            if (m_pShaderProgram)
                renderer->useShaderProgram(m_pShaderProgram);
            else
                renderer->useBuiltInShaderProgram(0);
        }
        createSharedQuad();
        // The push and pop keep the image's scale away from the children drawn below. Translating
        // before scaling leaves the pivot in sprite units: with pivot (10, 0) and a 64 by 32
        // image, the corner (0.5, 0.5) becomes (32, 16) and then (42, 16).
        renderer->pushMatrix(Renderer::MM_ModelView);
        renderer->translate(m_pivot, Renderer::MM_ModelView);
        renderer->scale(Vector2f(static_cast<float>(m_pTexture->m_imageWidth),
                                 static_cast<float>(m_pTexture->m_imageHeight)),
                        Renderer::MM_ModelView);
        renderer->bindTexture(m_pTexture, 0);
        renderer->bindVertexBuffer(s_vertexBuffer, renderer->getTexturedVertexStructure());
        renderer->drawArrays(kTriangleStrip, 4, 0);
        renderer->popMatrix(Renderer::MM_ModelView);
    }
    DisplayObjectContainer::draw();
}

} // namespace Weft
