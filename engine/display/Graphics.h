#pragma once
// A recorded list of vector drawing commands replayed through the renderer's immediate mode:
// filled runs are triangle strips, outlines line strips. Every fill lies under every line of
// the same Graphics. Colours are set on the renderer (not multiplied), so a Graphics draws in
// its own colours whatever its owner's colour.
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Rectangle.h"
#include "engine/core/Vector2.h"

#include <string>
#include <vector>

namespace Weft
{

class Graphics : public Object
{
    WEFT_DECLARE_CLASS(Graphics)
public:
    typedef void (Graphics::*Executor)(const Vector2f& point, Color color);

    struct Command
    {
        Executor executor;
        Vector2f point; // s_noPoint for colour commands
        Color color;    // s_pointColor for point commands
    };

    static const Vector2f s_noPoint;
    static const Color s_pointColor;

    explicit Graphics(const std::string& name = s_defaultName);
    ~Graphics() override;

    void clear();
    // A line colour with alpha 0 (as here) draws no lines from here on.
    void lineStyle();
    void lineStyle(Color c);
    // Components from 0 to 1 (clamped; NaN counts as 0).
    void lineStyle(float r, float g, float b, float a);
    void beginFill(Color c);
    // Fill colour 0: no fill from here on.
    void endFill();
    void moveTo(const Vector2f& p);
    void moveTo(float x, float y);
    void lineTo(const Vector2f& p);
    void lineTo(float x, float y);
    // The triangle-strip order (minX, minY), (maxX, minY), (minX, maxY), (maxX, maxY): as lines
    // the top edge, the diagonal and the bottom edge.
    void drawRect(const Rectangle<float>& r);
    void drawRect(float minX, float minY, float maxX, float maxY);
    // A closed band of n segments between the circles of radiusA and radiusB, as one run of
    // 2(n + 1) points; nothing for n < 1.
    void drawSpokes(const Vector2f& centre, int n, float radiusA, float radiusB);

    // Both passes in the owner's current model-view space.
    void draw();
    // The box of every recorded point; {+inf, +inf, -inf, -inf} when there is none.
    Rectangle<float> getBounds() const;
    // Inside getBounds, edges included.
    bool hitTestPoint(const Vector2f& p) const;

    const std::vector<Command>& getCommands() const { return m_commands; }

private:
    void record(Executor executor, const Vector2f& point, Color color);
    void replay();
    Color passColor() const { return m_isFillPass ? m_fillColor : m_lineColor; }

    void executeLineColor(const Vector2f& point, Color color);
    void executeFillColor(const Vector2f& point, Color color);
    void executeMoveTo(const Vector2f& point, Color color);
    void executeLineTo(const Vector2f& point, Color color);
    void closePrimitive();

    // Replay state, meaningful only while draw runs.
    Color m_lineColor;
    Color m_fillColor;
    bool m_isFillPass = false;
    bool m_isPrimitiveOpen = false;
    std::vector<Command> m_commands;
};

} // namespace Weft
