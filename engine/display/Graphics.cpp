/*
 * Records drawing calls as a list of commands and replays them through the renderer. Each draw
 * replays the whole list twice, first for fills and then for lines, so lines lie over fills.
 * Colour commands act only in their own pass, while points serve both. The list stays until
 * clear(), so it can be drawn again, and the same points give the bounds and the hit test.
 */
#include "engine/display/Graphics.h"

#include "engine/core/Property.h"
#include "engine/render/Renderer.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace Weft
{

namespace
{
const uint32_t kTriangleStrip = 5; // GL_TRIANGLE_STRIP
const uint32_t kLineStrip = 3;     // GL_LINE_STRIP
const float kTwoPi = 6.2831855f;

bool isVisible(Color c)
{
    return c.a() != 0;
}

// [0, 1] scaled to 0..255, truncated toward zero.
uint32_t channelByte(float component)
{
    // The negated comparison also catches NaN, for which every ordered comparison is false. An
    // input of 0.5 gives 127.5 and so 127.
    double v = component;
    if (!(v >= 0.0)) // also NaN
        v = 0.0;
    if (v > 1.0)
        v = 1.0;
    return static_cast<uint32_t>(v * 255.0);
}
} // namespace

const Vector2f Graphics::s_noPoint(std::numeric_limits<float>::infinity(),
                                   std::numeric_limits<float>::infinity());
const Color Graphics::s_pointColor(0u);

WEFT_CLASS(Graphics, Object)
void Graphics::bindClass(ClassInfo&)
{
}

Graphics::Graphics(const std::string& name) : Object(name, true)
{
}

Graphics::~Graphics() = default;

void Graphics::record(Executor executor, const Vector2f& point, Color color)
{
    m_commands.push_back(Command{executor, point, color});
}

void Graphics::clear()
{
    m_commands.clear();
}

void Graphics::lineStyle()
{
    // Colour 0 has zero alpha, which the replay treats as no line.
    lineStyle(Color(0u));
}

void Graphics::lineStyle(Color c)
{
    record(&Graphics::executeLineColor, s_noPoint, c);
}

void Graphics::lineStyle(float r, float g, float b, float a)
{
    // Packs alpha in the top byte, then red, green and blue: (1, 0.5, 0, 1) becomes 0xFFFF7F00.
    lineStyle(
        Color((channelByte(a) << 24) + (channelByte(r) << 16) + (channelByte(g) << 8) + channelByte(b)));
}

void Graphics::beginFill(Color c)
{
    record(&Graphics::executeFillColor, s_noPoint, c);
}

void Graphics::endFill()
{
    beginFill(Color(0u));
}

void Graphics::moveTo(const Vector2f& p)
{
    record(&Graphics::executeMoveTo, p, s_pointColor);
}

void Graphics::moveTo(float x, float y)
{
    moveTo(Vector2f(x, y));
}

void Graphics::lineTo(const Vector2f& p)
{
    record(&Graphics::executeLineTo, p, s_pointColor);
}

void Graphics::lineTo(float x, float y)
{
    lineTo(Vector2f(x, y));
}

void Graphics::drawRect(const Rectangle<float>& r)
{
    drawRect(r.minX, r.minY, r.maxX, r.maxY);
}

void Graphics::drawRect(float minX, float minY, float maxX, float maxY)
{
    // The corners go in strip order, not around the edge, so the two triangles share a diagonal
    // and cover the rectangle.
    moveTo(minX, minY);
    lineTo(maxX, minY);
    lineTo(minX, maxY);
    lineTo(maxX, maxY);
}

void Graphics::drawSpokes(const Vector2f& centre, int n, float radiusA, float radiusB)
{
    // The angle step divides by n.
    if (n < 1)
        return;
    // Running to n inclusive repeats the first spoke at a full turn and closes the ring: n = 4
    // records 10 points. Outer and inner points alternate, so the fill strip forms a band between
    // the radii. Angle 0 points along +y, as x takes the sine.
    for (int i = 0; i <= n; ++i)
    {
        const float theta = static_cast<float>(i) * kTwoPi / static_cast<float>(n);
        const Vector2f direction(static_cast<float>(std::sin(static_cast<double>(theta))),
                                 static_cast<float>(std::cos(static_cast<double>(theta))));
        const Vector2f outer = centre + direction * radiusB;
        if (i == 0)
            moveTo(outer);
        else
            lineTo(outer);
        lineTo(centre + direction * radiusA);
    }
}

void Graphics::draw()
{
    if (m_commands.empty())
        return;
    Renderer* renderer = Renderer::getInstance();
    if (!renderer)
        return;
    // Unbinding the texture first keeps the shapes plain coloured.
    renderer->bindTexture(nullptr, 0);
    m_isFillPass = true;
    replay();
    m_isFillPass = false;
    replay();
}

void Graphics::replay()
{
    // Both passes start with no visible colour, so nothing recorded in the first can leak into the
    // second.
    m_isPrimitiveOpen = false;
    m_lineColor = Color(0u);
    m_fillColor = Color(0u);
    for (const Command& command : m_commands)
        (this->*command.executor)(command.point, command.color);
    closePrimitive();
}

void Graphics::closePrimitive()
{
    if (!m_isPrimitiveOpen)
        return;
    // The flag pairs each begin with exactly one end, so calling this with nothing open is
    // harmless.
    m_isPrimitiveOpen = false;
    if (Renderer* renderer = Renderer::getInstance())
        renderer->end();
}

void Graphics::executeLineColor(const Vector2f&, Color color)
{
    // Repeating the current colour returns early and leaves an open strip unbroken. A real change
    // closes it first, so the new colour cannot affect the strip already begun.
    if (m_isFillPass || color == m_lineColor)
        return;
    m_lineColor = color;
    closePrimitive();
    if (isVisible(color))
        if (Renderer* renderer = Renderer::getInstance())
            renderer->setColor(color);
}

void Graphics::executeFillColor(const Vector2f&, Color color)
{
    if (!m_isFillPass || color == m_fillColor)
        return;
    m_fillColor = color;
    closePrimitive();
    if (isVisible(color))
        if (Renderer* renderer = Renderer::getInstance())
            renderer->setColor(color);
}

void Graphics::executeMoveTo(const Vector2f& point, Color)
{
    // The previous strip ends even when the new one is invisible; otherwise the two would be
    // joined.
    closePrimitive();
    if (!isVisible(passColor()))
        return;
    Renderer* renderer = Renderer::getInstance();
    if (!renderer)
        return;
    renderer->begin(m_isFillPass ? kTriangleStrip : kLineStrip);
    m_isPrimitiveOpen = true;
    renderer->vertex(point);
}

void Graphics::executeLineTo(const Vector2f& point, Color)
{
    if (!isVisible(passColor()))
        return;
    if (Renderer* renderer = Renderer::getInstance())
        renderer->vertex(point);
}

Rectangle<float> Graphics::getBounds() const
{
    const float inf = std::numeric_limits<float>::infinity();
    Rectangle<float> bounds(inf, inf, -inf, -inf);
    for (const Command& command : m_commands)
    {
        // Colour commands carry s_noPoint, whose infinities would stretch the maxima without
        // limit. Recorded points count whatever colour is in force.
        if (std::memcmp(&command.point, &s_noPoint, sizeof(Vector2f)) == 0)
            continue;
        const Vector2f& p = command.point;
        if (p.x < bounds.minX)
            bounds.minX = p.x;
        if (p.y < bounds.minY)
            bounds.minY = p.y;
        if (p.x > bounds.maxX)
            bounds.maxX = p.x;
        if (p.y > bounds.maxY)
            bounds.maxY = p.y;
    }
    return bounds;
}

bool Graphics::hitTestPoint(const Vector2f& p) const
{
    // Tests the bounding box, edges included, not the drawn shape. Without points the box is
    // inverted and the result is false.
    const Rectangle<float> b = getBounds();
    return b.minX <= p.x && p.x <= b.maxX && b.minY <= p.y && p.y <= b.maxY;
}

} // namespace Weft
