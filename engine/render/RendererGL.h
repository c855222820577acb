#pragma once
// What the OpenGL ES 1.1 and 2.0 back ends share: the viewport, texture loading, per-unit texture
// records, static vertex buffers, vertex sources, blending, immediate mode, the colour stack,
// clearing and drawing a display list. GL state that changes often is mirrored in a field and only
// sent when it differs from the mirror. The GL context of the back end's API must be current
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
    void drawArrays(uint32_t primitiveMode, uint32_t count, uint32_t first) override;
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

    Rectangle<int> m_viewport;
    uint64_t m_nRenderedFrames = 0;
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

protected:
    // Fixed-function state, sent only by a back end whose pipeline has it (ES 1); the shared part
    // keeps the mirrors in both. The shared forms send nothing.
    virtual void sendMatrixMode(MatrixMode mode);
    virtual void sendTextureEnvironment(bool add);
};

} // namespace Weft
