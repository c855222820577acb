#pragma once
// What the OpenGL ES 1.1 and 2.0 back ends share: the viewport, texture loading, per-unit texture
// records, static vertex buffers, vertex sources, blending, immediate mode, the colour stack,
// clearing and drawing a display list. GL state that changes often is mirrored in a field and only
// sent when it differs from the mirror.
// While a display list is drawn, textured quads (a four-vertex strip from a small static buffer,
// drawn with the built-in textured program) are collected, transformed on the CPU and with their
// colour, into runs of one GL texture each (the regions of an atlas sheet share one), every run drawn as one list of triangles. A quad joins
// the latest run of its texture unless a quad of a later run overlaps it, so the pixels are those
// of drawing one quad after another. The runs are drawn, in order, when anything else that the
// quads depend on changes: the program, blending, the texture environment, the projection, the
// viewport, any other draw, unbinding the texture, a clear, or the end of the display list. The GL context of the back end's API must be current
// whenever the renderer is used.
#include "engine/core/Color.h"
#include "engine/core/Rectangle.h"
#include "engine/core/Vector2.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Weft
{

class RendererGL : public Renderer
{
    WEFT_DECLARE_CLASS(RendererGL)
public:
    static constexpr uint32_t kTextureUnits = 8;
    // Room of the immediate-mode list, reserved once.
    static constexpr size_t kImmediateReserve = 255;

    // Sets blending to the premultiplied over operator and switches it on.
    explicit RendererGL(const std::string& name = s_defaultName);
    ~RendererGL() override;

    Vector2f getViewportSize() const override;
    TextureSizes getTextureSizes() const override;
    void setViewport(const Rectangle<int>& r) override;
    // The texture asset of that name; a name already loaded is returned as it is, whatever the
    // colour key and retain flag. Null without an asset manager.
    SmartPtr<Texture> loadTexture(const std::string& name, Color colorKey, bool retain) override;
    // Null for units 8 and above.
    Texture* getBoundTexture(uint32_t unit) const override;
    uint32_t createVertexBuffer(const std::vector<Vector2f>& vertices) override;
    uint32_t createVertexBuffer(const Vector2f* vertices, size_t count) override;
    uint32_t createBuffer(const void* data, size_t bytes) override;
    void deleteBuffer(uint32_t& buffer) override;
    void bindTextureName(uint32_t glName, uint32_t unit) override;
    void setTexturedVertexPointer(const void* vertices) override;
    // Nothing when the same address is already in use with the same structure.
    void setVertexPointer(const void* vertices, VertexStructure* structure) override;
    // Nothing when the buffer is already in use with the same structure.
    void bindVertexBuffer(uint32_t buffer, VertexStructure* structure) override;
    // Collects the quad while a display list is drawn, else draws at once.
    void drawArrays(uint32_t primitiveMode, uint32_t count, uint32_t first) override;
    void flushDrawing() override;
    void setBlendEnabled(bool on) override;
    void begin(uint32_t primitiveMode) override;
    void vertex(Vector2f position) override;
    void vertex(Vector2f position, Vector2f texCoord) override;
    // Textured lists draw with built-in program 0, untextured ones with program 1. The list stays
    // until the next begin.
    void end() override;
    void pushColor() override;
    // The colour stays when nothing was pushed.
    void popColor() override;
    void setColor(Color c) override;
    Color getColor() const override;
    void multiplyColor(Color c) override;
    void setAddColor(bool add) override;
    // Red, green and blue of c; the clear alpha is always 0.
    void clear(Color c) override;
    void renderDisplayList(DisplayObject* root) override;
    void endRender() override;

    // Sends c to the pipeline as the drawing colour unless it is the one applied last (force
    // sends it anyway). Shared form: glColor4ub.
    virtual void applyColor(Color c, bool force);

    // Mirrored fixed-function matrix mode; any mode other than projection and texture is the
    // model-view.
    void setMatrixMode(MatrixMode mode);
    void setActiveTextureUnit(uint32_t unit);

    // From the context's version and extensions, set by the back end's constructor.
    TextureSizes m_textureSizes = TS_PowerOfTwo;
    Rectangle<int> m_viewport;
    uint64_t m_nRenderedFrames = 0;
    uint64_t m_nDrawCalls = 0; // GL draws issued, collected quads counting once per batch
    SmartPtr<Texture> m_boundTextures[kTextureUnits]; // the texture last bound on each unit
    bool m_isBlendEnabled = true;
    const void* m_pClientVertices = nullptr; // null while a buffer object supplies the vertices
    uint32_t m_boundVertexBuffer = 0;        // 0 while client memory supplies them
    Color m_appliedColor{0xFFFFFFFFu};       // what the pipeline last received
    uint32_t m_matrixMode = MM_Projection;
    uint32_t m_activeTextureUnit = 0;
    bool m_isAddColor = false;    // texture environment: true GL_ADD, false GL_MODULATE
    uint32_t m_primitiveMode = 4; // GL_TRIANGLES
    uint32_t m_vertexFormat = 0;  // immediate list: 0 none, 1 position and texture coordinate, 2 position
    std::vector<Vector2f> m_immediateVertices;
    Color m_color{0xFFFFFFFFu}; // what the next drawing is multiplied by
    std::vector<Color> m_colorStack;
    // The layout last applied to the vertex source; not owned (the back end owns its structures).
    VertexStructure* m_pAppliedStructure = nullptr;

    // One vertex of the collected quads: stage position, texture coordinate on the storage and
    // the premultiplied colour as R, G, B, A bytes.
    struct BatchVertex
    {
        float x, y, u, v;
        uint8_t color[4];
    };
    // Buffers of at most this many bytes keep a copy of their vertices for collecting.
    static constexpr size_t kCopiedBufferBytes = 256;
    // Where a collected quad may change pixels, in stage coordinates: a convex outline, its
    // corners in order around it, and the box around them.
    struct QuadShape
    {
        Vector2f corners[4];
        Rectangle<float> box;
        bool isConvex = false; // else only the box is known
    };
    // Quads of one GL texture, in drawing order, with the shape of each.
    struct Batch
    {
        SmartPtr<Texture> texture; // the first quad's (regions of one sheet share its GL texture)
        std::vector<BatchVertex> vertices;
        std::vector<QuadShape> shapes;
    };
    bool m_isCollecting = false; // while a display list is drawn
    // While collecting, a texture bound on unit 0 reaches GL only when something draws from it
    // directly (or the collected runs end): most are drawn from their runs.
    bool m_isBindingDeferred = false;
    std::vector<Batch> m_batches; // the first m_nBatches are in use; the rest keep their room
    size_t m_nBatches = 0;
    std::vector<std::pair<uint32_t, std::vector<Vector2f>>> m_bufferCopies;

protected:
    // Whether the current context names the extension in its extension string.
    static bool hasExtension(const char* name);

    // The back end's draw of the current vertex source, at once.
    virtual void issueDraw(uint32_t primitiveMode, uint32_t count, uint32_t first);
    // Whether the current program is the built-in textured one (the one the quads stand in for).
    virtual bool isCollectingProgram() const = 0;
    // The back end's draws of collected vertices as triangles, with identity transforms and the
    // vertices' colours, on the bound texture: one begin, any number of draws, one end, which may
    // leave any vertex source applied.
    virtual void beginBatchDraws() = 0;
    virtual void drawBatch(const BatchVertex* vertices, size_t count) = 0;
    virtual void endBatchDraws() = 0;
    // Current model-view and texture matrices, for transforming collected quads.
    virtual Matrix4f currentModelView() const = 0;
    virtual Matrix4f currentTextureMatrix() const = 0;
    // Adds the four-vertex strip starting at first of the bound buffer; false when it is no quad
    // that can be collected.
    bool collectQuad(uint32_t first);
    // The shape of a collected quad, narrowed to where its texture is not zero; false when it
    // changes no pixel at all.
    bool shapeOf(const Texture& texture, const BatchVertex (&quad)[4], QuadShape& shape) const;
    // Whether two shapes may share a pixel: touching, or nearly, counts.
    static bool mayOverlap(const QuadShape& a, const QuadShape& b);
    // Sends a deferred binding of unit 0 to GL.
    void syncTextureBinding();
    // Draws the collected runs, if any, and restores the vertex source and the texture binding.
    void flushBatch();

    // Fixed-function state, sent only by a back end whose pipeline has it (ES 1); the shared part
    // keeps the mirrors in both. The shared forms send nothing.
    virtual void sendMatrixMode(MatrixMode mode);
    virtual void sendTextureEnvironment(bool add);
};

} // namespace Weft
