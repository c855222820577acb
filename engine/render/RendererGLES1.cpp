/*
 * Turns the renderer's calls into fixed-function GL, where the matrices live in the driver and are
 * read back with glGetFloatv when the CPU needs them. A direct draw passes through issueDraw,
 * which folds the texture's coordinate scale and offset into the texture matrix for that one draw.
 * Collected quads come with both transforms applied, so beginBatchDraws saves the matrices and
 * loads identities, drawBatch draws from client memory and endBatchDraws restores, in that order.
 * The matrix calls share one selected mode, mirrored in m_matrixMode. The constructor must create
 * the textured layout first and the untextured one second, since both are looked up by index.
 */
#include "engine/render/RendererGLES1.h"

#include "engine/core/Property.h"
#include "engine/render/ShaderProgramNull.h"

#include <GLES/gl.h>

#include <cmath>
#include <cstdint>

namespace Weft
{

WEFT_CLASS(RendererGLES1, RendererGL)
void RendererGLES1::bindClass(ClassInfo& info)
{
    WEFT_ACCESSOR("getProjectionMatrix", getProjectionMatrix);
    WEFT_ACCESSOR("getModelViewMatrix", getModelViewMatrix);
    WEFT_ACCESSOR("getTextureMatrix", getTextureMatrix);
}

namespace
{
// Any type other than CT_UnsignedByte is passed to GL as float.
GLenum glComponentType(Renderer::VertexStructure::ComponentType type)
{
    return type == Renderer::VertexStructure::CT_UnsignedByte ? GL_UNSIGNED_BYTE : GL_FLOAT;
}

// Takes a query name such as GL_MODELVIEW_MATRIX, not a mode such as GL_MODELVIEW. GL answers with
// the top of that stack whatever mode is selected, so reading never disturbs m_matrixMode.
Matrix4f readMatrix(GLenum which)
{
    Matrix4f m;
    glGetFloatv(which, m.m);
    return m;
}
} // namespace

// VertexStructureGLES1 ----------------------------------------------------------------------

void RendererGLES1::VertexStructureGLES1::bindAttributeLocations(ShaderProgram*) {}

// With a buffer object bound, base is an offset into it (null for its start); otherwise it is a
// client address. The attributes lie one after another in the order they were added: two position
// floats put the texture coordinate at byte 8.
void RendererGLES1::VertexStructureGLES1::apply(const void* base)
{
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    const GLsizei stride = getStride();
    uintptr_t offset = 0;
    for (const Attribute& attribute : m_attributes)
    {
        const void* pointer = reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(base) + offset);
        const GLenum type = glComponentType(attribute.m_type);
        switch (attribute.m_usage)
        {
        case VU_Position:
            glEnableClientState(GL_VERTEX_ARRAY);
            glVertexPointer(attribute.m_nComponents, type, stride, pointer);
            break;
        case VU_Normal:
            glEnableClientState(GL_NORMAL_ARRAY);
            glNormalPointer(type, stride, pointer);
            break;
        case VU_Color:
            glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(attribute.m_nComponents, type, stride, pointer);
            break;
        case VU_TexCoord:
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(attribute.m_nComponents, type, stride, pointer);
            break;
        case VU_None:
            break;
        }
        // Advances for VU_None too, so that an unused attribute keeps the later ones at their
        // right offsets.
        offset += static_cast<uintptr_t>(attribute.m_nComponents * getComponentSize(attribute.m_type));
    }
}

// RendererGLES1 -----------------------------------------------------------------------------

RendererGLES1::RendererGLES1(const std::string& name) : RendererGL(name)
{
    // The shared mirror starts at the projection.
    glMatrixMode(GL_PROJECTION);
    // Forced, because m_color and m_appliedColor both start as white and an unforced call would
    // send nothing.
    applyColor(m_color, true);
    VertexStructure* textured = createVertexStructure();
    textured->addAttribute("position", 2, VertexStructure::CT_Float, VertexStructure::VU_Position, 0);
    textured->addAttribute("texCoord", 2, VertexStructure::CT_Float, VertexStructure::VU_TexCoord, 0);
    VertexStructure* untextured = createVertexStructure();
    untextured->addAttribute("position", 2, VertexStructure::CT_Float, VertexStructure::VU_Position, 0);

    // ES 1 takes powers of two unless the driver offers more.
    if (hasExtension("GL_OES_texture_npot") || hasExtension("GL_ARB_texture_non_power_of_two"))
        m_textureSizes = TS_AnySize;
    else if (hasExtension("GL_APPLE_texture_2D_limited_npot"))
        m_textureSizes = TS_AnySizeClamped;
}

RendererGLES1::~RendererGLES1() = default;

void RendererGLES1::sendMatrixMode(MatrixMode mode)
{
    glMatrixMode(mode == MM_Texture ? GL_TEXTURE : mode == MM_Projection ? GL_PROJECTION : GL_MODELVIEW);
}

void RendererGLES1::sendTextureEnvironment(bool add)
{
    // For an RGBA texture GL_ADD adds the colour channels but still multiplies alpha: a texel of
    // 0.5 with a drawing colour of 0.25 gives 0.75, where GL_MODULATE gives 0.125.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, add ? GL_ADD : GL_MODULATE);
}

void RendererGLES1::bindTexture(Texture* texture, uint32_t unit)
{
    if (unit >= kTextureUnits || m_boundTextures[unit] == texture)
        return;
    // Collected runs keep their own textures, but not texturing switched off.
    if (!texture)
        flushBatch();
    // Enabling GL_TEXTURE_2D acts on the active unit, so the unit is selected before the switch
    // below.
    setActiveTextureUnit(unit);
    // Texturing is switched only between null and a texture.
    const bool wasTextured = m_boundTextures[unit] != nullptr;
    // Assigned after wasTextured is read, as the old entry is the record of whether texturing is
    // on for this unit.
    m_boundTextures[unit] = texture;
    if (!texture)
    {
        glDisable(GL_TEXTURE_2D);
        return;
    }
    if (!wasTextured)
        glEnable(GL_TEXTURE_2D);
    if (unit == 0 && m_isCollecting)
        m_isBindingDeferred = true;
    else
        bindTextureName(texture->m_textureName, unit);
}

// GL applies the matrix multiplied last first, so a coordinate meets the caller's matrix, then the
// scale, then the offset. With a scale of 0.5 and an offset of 0.25, coordinate 1 lands on 0.75 of
// the storage.
void RendererGLES1::issueDraw(uint32_t primitiveMode, uint32_t count, uint32_t first)
{
    const Texture* texture = m_boundTextures[0].get();
    if (!texture || !texture->hasTexCoordTransform())
    {
        RendererGL::issueDraw(primitiveMode, count, first);
        return;
    }
    // Texture coordinates over the image, then onto the storage it is padded in or the sheet
    // region it is. The matrix is put back by value: the texture stack may be only two deep.
    const Matrix4f matrix = readMatrix(GL_TEXTURE_MATRIX);
    const Vector2f scale = texture->getTexCoordScale();
    const Vector2f offset = texture->getTexCoordOffset();
    setMatrixMode(MM_Texture);
    glLoadIdentity();
    glTranslatef(offset.x, offset.y, 0.0f);
    glScalef(scale.x, scale.y, 1.0f);
    glMultMatrixf(matrix.m);
    RendererGL::issueDraw(primitiveMode, count, first);
    // Relies on the texture matrix still being selected from the setMatrixMode above.
    glLoadMatrixf(matrix.m);
}

// Programs are inert here, so none can rule collecting out. The runs are drawn by the same
// pipeline as single quads, including the texture environment.
bool RendererGLES1::isCollectingProgram() const
{
    return true;
}

Matrix4f RendererGLES1::currentModelView() const
{
    return readMatrix(GL_MODELVIEW_MATRIX);
}

Matrix4f RendererGLES1::currentTextureMatrix() const
{
    return readMatrix(GL_TEXTURE_MATRIX);
}

void RendererGLES1::beginBatchDraws()
{
    // The vertices carry both transforms: identities for the draws, put back by value afterwards.
    m_batchSavedMode = static_cast<MatrixMode>(m_matrixMode);
    m_batchSavedModelView = readMatrix(GL_MODELVIEW_MATRIX);
    m_batchSavedTextureMatrix = readMatrix(GL_TEXTURE_MATRIX);
    setMatrixMode(MM_Texture);
    glLoadIdentity();
    setMatrixMode(MM_ModelView);
    glLoadIdentity();
    // With no buffer bound, the pointers given in drawBatch are read as client addresses rather
    // than buffer offsets.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
}

// GL reads client arrays during glDrawArrays, so the vertices need to stay in place only until
// this returns. The colour bytes are scaled by GL, 255 becoming 1.0.
void RendererGLES1::drawBatch(const BatchVertex* vertices, size_t count)
{
    const GLsizei stride = sizeof(BatchVertex);
    glVertexPointer(2, GL_FLOAT, stride, &vertices->x);
    glTexCoordPointer(2, GL_FLOAT, stride, &vertices->u);
    glColorPointer(4, GL_UNSIGNED_BYTE, stride, vertices->color);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
}

void RendererGLES1::endBatchDraws()
{
    glDisableClientState(GL_COLOR_ARRAY);
    // beginBatchDraws left the model-view selected and drawBatch does not change the mode, so this
    // load needs no selection first.
    glLoadMatrixf(m_batchSavedModelView.m);
    setMatrixMode(MM_Texture);
    glLoadMatrixf(m_batchSavedTextureMatrix.m);
    setMatrixMode(m_batchSavedMode);
    // The current colour is undefined after a draw from a colour array.
    applyColor(m_appliedColor, true);
}

// The renderer keeps no reference to the new program.
ShaderProgram* RendererGLES1::createShaderProgram()
{
    return new ShaderProgramNull(std::string());
}

bool RendererGLES1::useShaderProgram(ShaderProgram*)
{
    return true;
}

// Nothing to select: whether a draw is textured follows from GL_TEXTURE_2D, which bindTexture
// switches, and from the arrays the vertex structure enables.
void RendererGLES1::useBuiltInShaderProgram(uint32_t) {}

Renderer::VertexStructure* RendererGLES1::createVertexStructure()
{
    m_vertexStructures.emplace_back();
    return &m_vertexStructures.back();
}

// Index 1 is the second structure the constructor creates.
Renderer::VertexStructure* RendererGLES1::getUntexturedVertexStructure()
{
    return m_vertexStructures.size() > 1 ? &m_vertexStructures[1] : nullptr;
}

Renderer::VertexStructure* RendererGLES1::getTexturedVertexStructure()
{
    return m_vertexStructures.empty() ? nullptr : &m_vertexStructures[0];
}

// Multiplies the projection already there instead of replacing it, so a fresh projection needs
// loadIdentity first. A rejected volume leaves the matrix as it was, but with the projection
// selected.
void RendererGLES1::ortho(float left, float right, float top, float bottom, float zNear, float zFar)
{
    flushBatch();
    setMatrixMode(MM_Projection);
    // GL rejects an empty volume; it takes bottom before top.
    if (left == right || top == bottom || zNear == zFar)
        return;
    glOrthof(left, right, bottom, top, zNear, zFar);
}

void RendererGLES1::loadIdentity(MatrixMode mode)
{
    // Collected vertices already hold their model-view and texture transforms, so changing those
    // cannot move them. The projection is applied by GL when the runs are drawn, so they must go
    // out under the old one.
    if (mode == MM_Projection)
        flushBatch();
    setMatrixMode(mode);
    glLoadIdentity();
}

void RendererGLES1::pushMatrix(MatrixMode mode)
{
    if (mode == MM_Projection)
        flushBatch();
    setMatrixMode(mode);
    // On a full stack GL records an error and pushes nothing, and the matching pop would then take
    // an earlier level. Projection and texture stacks may hold just two matrices, which leaves
    // room for one push.
    glPushMatrix();
}

void RendererGLES1::popMatrix(MatrixMode mode)
{
    if (mode == MM_Projection)
        flushBatch();
    setMatrixMode(mode);
    glPopMatrix();
}

void RendererGLES1::rotate(float degrees, MatrixMode mode)
{
    if (mode == MM_Projection)
        flushBatch();
    setMatrixMode(mode);
    // Turns about the z axis from x towards y: 90 degrees takes (1, 0) to (0, 1).
    glRotatef(degrees, 0.0f, 0.0f, 1.0f);
}

void RendererGLES1::translate(const Vector2f& t, MatrixMode mode)
{
    if (mode == MM_Projection)
        flushBatch();
    setMatrixMode(mode);
    glTranslatef(t.x, t.y, 0.0f);
}

void RendererGLES1::scale(const Vector2f& s, MatrixMode mode)
{
    if (mode == MM_Projection)
        flushBatch();
    setMatrixMode(mode);
    glScalef(s.x, s.y, 1.0f);
}

Matrix4f RendererGLES1::getProjectionMatrix() const
{
    return readMatrix(GL_PROJECTION_MATRIX);
}

Matrix4f RendererGLES1::getModelViewMatrix() const
{
    return readMatrix(GL_MODELVIEW_MATRIX);
}

Matrix4f RendererGLES1::getTextureMatrix() const
{
    return readMatrix(GL_TEXTURE_MATRIX);
}

// Leaves the model-view selected and its top matrix replaced, so a call in the middle of drawing
// would lose the current transform.
Vector2f RendererGLES1::unproject(const Vector2f& windowPoint)
{
    setMatrixMode(MM_ModelView);
    glLoadIdentity();
    const Matrix4f modelView = readMatrix(GL_MODELVIEW_MATRIX);
    const Matrix4f projection = readMatrix(GL_PROJECTION_MATRIX);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0)
        return Vector2f(0.0f, 0.0f);
    const int32_t view[4] = {viewport[0], viewport[1], viewport[2], viewport[3]};
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // The result is tested for finite values as well as success, so that no infinity or NaN
    // reaches the caller as a position.
    if (!unprojectPoint(modelView.m, projection.m, view, &x, &y, &z, windowPoint.x, windowPoint.y, 0.0f) ||
        !std::isfinite(x) || !std::isfinite(y))
        return Vector2f(0.0f, 0.0f);
    return Vector2f(x, y);
}

} // namespace Weft
