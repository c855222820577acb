/*
 * Keeps the transforms in three matrix stacks on the CPU and feeds them to shader programs as
 * uniforms. The built-in programs are tied to named accessors of the renderer; issueDraw has the
 * current program update its uniforms just before drawing, so changing a stack or the colour sends
 * nothing by itself. Collected quads use a separate small program, set up by beginBatchDraws and
 * left by endBatchDraws, which makes m_pCurrentProgram's program current again. One mask,
 * m_enabledAttributes, records which attribute arrays are on and is shared by the vertex
 * structures and the batch draws, so each place that switches arrays must keep it exact.
 */
#include "engine/render/RendererGLES2.h"

#include "engine/core/ObjectID.h"
#include "engine/core/Property.h"
#include "engine/render/ShaderGL.h"
#include "engine/render/ShaderProgramGL.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <cstring>
#include <iostream>

namespace Weft
{

WEFT_CLASS(RendererGLES2, RendererGL)
void RendererGLES2::bindClass(ClassInfo& info)
{
    // buildProgram ties uniforms to these accessors by the same strings, so a name changed here
    // must be changed there too.
    WEFT_ACCESSOR("getProjectionMatrix", getProjectionMatrix);
    WEFT_ACCESSOR("getModelViewMatrix", getModelViewMatrix);
    WEFT_ACCESSOR("getTextureMatrix", getTextureMatrix);
    WEFT_ACCESSOR("getMaterialColor", getMaterialColor);
    WEFT_ACCESSOR("getMaterialAdd", getMaterialAdd);
}

namespace
{
const float kPi = 3.1415927f;
// One bit per attribute in the 32-bit mask; attributes past it are neither enabled nor pointed.
const uint32_t kMaxTrackedAttributes = 32;

GLenum glComponentType(Renderer::VertexStructure::ComponentType type)
{
    return type == Renderer::VertexStructure::CT_UnsignedByte ? GL_UNSIGNED_BYTE : GL_FLOAT;
}
} // namespace

// VertexStructureGLES2 ----------------------------------------------------------------------

RendererGLES2::VertexStructureGLES2::VertexStructureGLES2(uint32_t& enabledAttributes)
    : m_pEnabledAttributes(&enabledAttributes)
{}

// An attribute's place in the structure becomes its location, the same index apply uses. GL
// honours such bindings at the next link, so this must run before the program is linked.
void RendererGLES2::VertexStructureGLES2::bindAttributeLocations(ShaderProgram* program)
{
    if (!program)
        return;
    for (size_t i = 0; i < m_attributes.size(); ++i)
        program->bindAttributeLocation(static_cast<uint32_t>(i), m_attributes[i].m_name);
}

// Bit i of the masks stands for attribute i. Going from the textured layout (mask 3) to the
// untextured one (mask 1) leaves 2 as stale, so array 1 is disabled and array 0 stays on
// untouched.
void RendererGLES2::VertexStructureGLES2::apply(const void* base)
{
    uint32_t wanted = 0;
    for (size_t i = 0; i < m_attributes.size() && i < kMaxTrackedAttributes; ++i)
        if (m_attributes[i].m_usage != VU_None)
            wanted |= 1u << i;
    // An array left enabled by a longer structure would still be read by every draw, from
    // memory that may be gone: every enabled array this structure does not use is disabled.
    uint32_t& enabled = *m_pEnabledAttributes;
    // Each pass clears the lowest set bit, and the loop ends at zero, for which __builtin_ctz has
    // no defined result.
    for (uint32_t stale = enabled & ~wanted; stale != 0; stale &= stale - 1)
        glDisableVertexAttribArray(static_cast<GLuint>(__builtin_ctz(stale)));

    const GLsizei stride = getStride();
    uintptr_t offset = 0;
    for (size_t i = 0; i < m_attributes.size(); ++i)
    {
        const Attribute& attribute = m_attributes[i];
        if (attribute.m_usage != VU_None && i < kMaxTrackedAttributes)
        {
            const GLuint index = static_cast<GLuint>(i);
            if (!(enabled & (1u << i)))
                glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, attribute.m_nComponents, glComponentType(attribute.m_type), GL_FALSE,
                                  stride,
                                  reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(base) + offset));
        }
        // Skipped attributes still take up their bytes in the vertex, so the offset moves on for
        // them too.
        offset += static_cast<uintptr_t>(attribute.m_nComponents * getComponentSize(attribute.m_type));
    }
    // Stored last, because the loop compares with the old mask to find the arrays that still need
    // enabling.
    enabled = wanted;
}

// RendererGLES2 -----------------------------------------------------------------------------

RendererGLES2::RendererGLES2(const std::string& name) : RendererGL(name)
{
    // The order of creation fixes the indices: textured is structure 0 and program 0, untextured
    // is 1 and 1. The getters, end() and isCollectingProgram depend on it.
    VertexStructure* textured = createVertexStructure();
    textured->addAttribute("position", 2, VertexStructure::CT_Float, VertexStructure::VU_Position, 0);
    textured->addAttribute("texCoord", 2, VertexStructure::CT_Float, VertexStructure::VU_TexCoord, 0);
    buildProgram("PlainVanilla.vsh", "PlainVanilla.fsh", textured, true);

    VertexStructure* untextured = createVertexStructure();
    untextured->addAttribute("position", 2, VertexStructure::CT_Float, VertexStructure::VU_Position, 0);
    buildProgram("PlainVanillaUntextured.vsh", "PlainVanillaUntextured.fsh", untextured, false);
    buildBatchProgram();

    // buildBatchProgram made its own program current in GL and cleared m_pCurrentProgram, so this
    // call really selects program 0 instead of returning early.
    useShaderProgram(m_builtInPrograms[0]);
    applyColor(m_color, true);

    // ES 2 takes any size with clamping and without mipmaps; ES 3 and the npot extension repeat too.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // The prefix is ten characters long, so version[10] is the major digit: '3' in "OpenGL ES
    // 3.0". A null version, or a string without the prefix, counts as not ES 3.
    const bool es3 = version && std::strncmp(version, "OpenGL ES ", 10) == 0 && version[10] >= '3';
    m_textureSizes = es3 || hasExtension("GL_OES_texture_npot") ? TS_AnySize : TS_AnySizeClamped;
}

RendererGLES2::~RendererGLES2()
{
    // A bare GL name with no owning object, so it is deleted by hand, which needs the context to
    // be current still.
    if (m_batchProgram != 0)
        glDeleteProgram(m_batchProgram);
    m_builtInPrograms.clear();
}

namespace
{
// The textured program with the model-view and texture transforms already applied to the
// vertices, and the colour per vertex instead of a uniform.
const char* const kBatchVertexSource = R"(attribute vec4 position;
attribute vec2 texCoord;
attribute vec4 color;
uniform mat4 projectionMatrix;
varying vec2 v_texCoord;
varying vec4 v_color;
void main()
{
    v_texCoord = texCoord;
    v_color = color;
    gl_Position = projectionMatrix * position;
}
)";
// Both texel and vertex colour are premultiplied, so their plain product is premultiplied too, as
// the blending expects. ES 2 gives fragment floats no default precision, so one must be declared;
// the high one, where there is one, keeps coordinates on large sheets accurate.
const char* const kBatchFragmentSource = R"(#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main()
{
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// Returns 0 on failure, which is never the name of a real shader. If glCreateShader itself gives
// 0, compiled keeps its initial 0 and the same path is taken.
GLuint compileShader(GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled)
    {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

// Failure here is not fatal: m_batchProgram is set only after a successful link, and without it
// isCollectingProgram answers false, so quads are drawn one at a time.
void RendererGLES2::buildBatchProgram()
{
    const GLuint vertex = compileShader(GL_VERTEX_SHADER, kBatchVertexSource);
    const GLuint fragment = compileShader(GL_FRAGMENT_SHADER, kBatchFragmentSource);
    if (vertex != 0 && fragment != 0)
    {
        const GLuint program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        // Locations 0 to 2 are what beginBatchDraws enables and drawBatch points at; they take
        // effect only because they are bound before the link.
        glBindAttribLocation(program, 0, "position");
        glBindAttribLocation(program, 1, "texCoord");
        glBindAttribLocation(program, 2, "color");
        glLinkProgram(program);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked)
        {
            m_batchProgram = program;
            m_batchProjectionLocation = glGetUniformLocation(program, "projectionMatrix");
            // glUniform1i writes to the program in use, hence the selection. The sampler stays on
            // unit 0, so it is set once here and not for each batch.
            glUseProgram(program);
            glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
        }
        else
        {
            glDeleteProgram(program);
            std::cerr << "The program for collected quads did not link." << std::endl;
        }
    }
    else
    {
        std::cerr << "The shaders for collected quads did not compile." << std::endl;
    }
    // The program keeps its shaders; deleting them here only marks them.
    if (vertex != 0)
        glDeleteShader(vertex);
    if (fragment != 0)
        glDeleteShader(fragment);
    // The built-in program counts as current again once the caller selects it.
    m_pCurrentProgram = nullptr;
}

bool RendererGLES2::isCollectingProgram() const
{
    // The program of collected runs only multiplies: quads with an added colour draw alone.
    return m_batchProgram != 0 && !m_isAddColor && !m_builtInPrograms.empty() &&
           m_pCurrentProgram.get() == m_builtInPrograms[0].get();
}

Matrix4f RendererGLES2::currentModelView() const
{
    return m_modelViewStack.top();
}

Matrix4f RendererGLES2::currentTextureMatrix() const
{
    return m_textureStack.top();
}

// Selects the program directly in GL and leaves m_pCurrentProgram alone, so that endBatchDraws
// knows what to return to.
void RendererGLES2::beginBatchDraws()
{
    glUseProgram(m_batchProgram);
    // This program has no accessors, so the projection is sent by hand each time. It is the one
    // the quads were collected under, because each change to the projection flushes first.
    glUniformMatrix4fv(m_batchProjectionLocation, 1, GL_FALSE, m_projectionStack.top().m);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const uint32_t wanted = 7; // attributes 0 to 2
    for (uint32_t stale = m_enabledAttributes & ~wanted; stale != 0; stale &= stale - 1)
        glDisableVertexAttribArray(static_cast<GLuint>(__builtin_ctz(stale)));
    // After the textured layout the mask is 3, so only array 2, the colour, is switched on.
    for (GLuint index = 0; index < 3; ++index)
        if (!(m_enabledAttributes & (1u << index)))
            glEnableVertexAttribArray(index);
    // Recording array 2 as enabled lets the next apply of the textured layout find it stale and
    // disable it.
    m_enabledAttributes = wanted;
}

void RendererGLES2::drawBatch(const BatchVertex* vertices, size_t count)
{
    const GLsizei stride = sizeof(BatchVertex);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, &vertices->x);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, &vertices->u);
    // Normalised, so a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, vertices->color);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
}

// Calls use() directly: useShaderProgram would see the program as current already and return
// without telling GL.
void RendererGLES2::endBatchDraws()
{
    // The current program object is the one in use again; its uniforms kept their values.
    if (ShaderProgram* program = m_pCurrentProgram.get())
        program->use();
}

void RendererGLES2::buildProgram(const char* vertexFile, const char* fragmentFile, VertexStructure* structure,
                                 bool textured)
{
    // The renderer holds the shaders only while building; the program keeps them.
    const ShaderGL::Ptr vertex = new ShaderGL(std::string());
    vertex->loadFromFile(vertexFile, Shader::VertexShader);
    // A failed compile is only logged here; whether the program is usable is decided by the link
    // below.
    if (!vertex->isCompiled())
        std::cerr << vertex->getLog(false) << std::endl;
    const ShaderGL::Ptr fragment = new ShaderGL(std::string());
    fragment->loadFromFile(fragmentFile, Shader::FragmentShader);
    if (!fragment->isCompiled())
        std::cerr << fragment->getLog(false) << std::endl;

    const SmartPtr<ShaderProgram> program = new ShaderProgramGL(vertex.get(), fragment.get(), std::string());
    // Added before linking, so a program that fails still takes its index and the untextured one
    // remains number 1.
    m_builtInPrograms.push_back(program);
    structure->bindAttributeLocations(program.get());
    if (!program->link())
    {
        std::cerr << program->getLog(true) << std::endl;
        return;
    }
    // From here on the uniforms draw their values from this renderer by accessor name whenever the
    // program updates them.
    const ObjectID self(this);
    program->bindUniformToAccessor<Matrix4f>("projectionMatrix", self, "getProjectionMatrix");
    program->bindUniformToAccessor<Matrix4f>("modelViewMatrix", self, "getModelViewMatrix");
    if (textured)
        program->bindUniformToAccessor<Matrix4f>("textureMatrix", self, "getTextureMatrix");
    program->bindUniformToAccessor<Color>("material_color", self, "getMaterialColor");
    // Only a texel can take the colour added; untextured drawing is the colour either way.
    if (textured)
        program->bindUniformToAccessor<float>("material_add", self, "getMaterialAdd");
    // Each program built becomes the current one; the constructor makes the final choice
    // afterwards.
    if (!useShaderProgram(program.get()))
        std::cerr << program->getLog(true) << std::endl;
}

MatrixStack& RendererGLES2::stackOf(MatrixMode mode)
{
    switch (mode)
    {
    case MM_Projection:
        return m_projectionStack;
    case MM_Texture:
        return m_textureStack;
    // Any mode that is neither projection nor texture means the model-view, as in setMatrixMode.
    default:
        return m_modelViewStack;
    }
}

const MatrixStack& RendererGLES2::stackOf(MatrixMode mode) const
{
    // Reuses the lookup above; the result is handed out as const, so nothing can be changed
    // through it.
    return const_cast<RendererGLES2*>(this)->stackOf(mode);
}

// There is no texturing switch in ES 2, so null binds the name 0 instead. That is done at once and
// never deferred, after the runs have been drawn.
void RendererGLES2::bindTexture(Texture* texture, uint32_t unit)
{
    if (unit >= kTextureUnits || m_boundTextures[unit] == texture)
        return;
    // Collected runs keep their own textures, but not texturing switched off.
    if (!texture)
        flushBatch();
    m_boundTextures[unit] = texture;
    if (texture && unit == 0 && m_isCollecting)
    {
        m_isBindingDeferred = true;
        return;
    }
    glActiveTexture(GL_TEXTURE0 + unit);
    bindTextureName(texture ? texture->m_textureName : 0, unit);
}

ShaderProgram* RendererGLES2::createShaderProgram()
{
    return new ShaderProgramGL(std::string());
}

bool RendererGLES2::useShaderProgram(ShaderProgram* program)
{
    if (!program)
        return false;
    // Asking again for the current program must not flush, or objects that each select program 0
    // would break up every run.
    if (program == m_pCurrentProgram.get())
        return true;
    // Must come before the assignment: endBatchDraws goes back to m_pCurrentProgram, which should
    // still be the old program while its runs are drawn.
    flushBatch();
    m_pCurrentProgram = program;
    return program->use();
}

// An index without a program leaves the current one in place.
void RendererGLES2::useBuiltInShaderProgram(uint32_t index)
{
    if (ShaderProgram* program = getBuiltInProgram(index))
        useShaderProgram(program);
}

ShaderProgram* RendererGLES2::getBuiltInProgram(uint32_t index) const
{
    return index < m_builtInPrograms.size() ? m_builtInPrograms[index].get() : nullptr;
}

Renderer::VertexStructure* RendererGLES2::createVertexStructure()
{
    // Every structure gets a reference to the same mask, so each knows what the others left
    // enabled. The renderer must therefore outlive its structures.
    m_vertexStructures.emplace_back(m_enabledAttributes);
    return &m_vertexStructures.back();
}

Renderer::VertexStructure* RendererGLES2::getUntexturedVertexStructure()
{
    return m_vertexStructures.size() > 1 ? &m_vertexStructures[1] : nullptr;
}

Renderer::VertexStructure* RendererGLES2::getTexturedVertexStructure()
{
    return m_vertexStructures.empty() ? nullptr : &m_vertexStructures[0];
}

void RendererGLES2::issueDraw(uint32_t primitiveMode, uint32_t count, uint32_t first)
{
    const Texture* texture = m_boundTextures[0].get();
    const bool padded = texture && texture->hasTexCoordTransform();
    if (padded)
    {
        // Texture coordinates over the image, then onto the storage it is padded in or the sheet
        // region it is: scaled, then offset.
        const Vector2f scale = texture->getTexCoordScale();
        const Vector2f offset = texture->getTexCoordOffset();
        // The adjusted matrix only has to be on top of the stack while updateUniforms runs, as
        // getTextureMatrix reads the top. The pop after the draw keeps the adjustment from piling
        // up over several draws.
        m_textureStack.push();
        // The matrix is stored by columns, so this scales rows 0 and 1 and adds row 3 times the
        // offset; row 3 itself is never written. From the identity with scale.x 0.5 and offset.x
        // 0.25, m[0] becomes 0.5 and m[12] becomes 0.25, so coordinate 1 maps to 0.75.
        float* m = m_textureStack.top().m;
        for (size_t column = 0; column < 4; ++column)
        {
            m[column * 4] = m[column * 4] * scale.x + m[column * 4 + 3] * offset.x;
            m[column * 4 + 1] = m[column * 4 + 1] * scale.y + m[column * 4 + 3] * offset.y;
        }
    }
    if (ShaderProgram* program = m_pCurrentProgram.get())
        program->updateUniforms();
    glDrawArrays(primitiveMode, static_cast<GLint>(first), static_cast<GLsizei>(count));
    if (padded)
        m_textureStack.pop();
}

void RendererGLES2::ortho(float left, float right, float top, float bottom, float zNear, float zFar)
{
    flushBatch();
    // The stack takes bottom before top.
    m_projectionStack.ortho(left, right, bottom, top, zNear, zFar);
}

void RendererGLES2::loadIdentity(MatrixMode mode)
{
    // beginBatchDraws reads the projection when the runs are drawn, not when the quads are
    // collected, so pending runs go out before it changes. The other two transforms are already in
    // the vertices.
    if (mode == MM_Projection)
        flushBatch();
    stackOf(mode).loadIdentity();
}

void RendererGLES2::pushMatrix(MatrixMode mode)
{
    if (mode == MM_Projection)
        flushBatch();
    stackOf(mode).push();
}

void RendererGLES2::popMatrix(MatrixMode mode)
{
    if (mode == MM_Projection)
        flushBatch();
    stackOf(mode).pop();
}

// 90 degrees become about -1.5708 radians, which the stack's reversed sense turns into the same
// direction as the ES 1 back end's glRotatef.
void RendererGLES2::rotate(float degrees, MatrixMode mode)
{
    if (mode == MM_Projection)
        flushBatch();
    // The rotation matrix turns by minus its angle.
    stackOf(mode).rotate(degrees / -180.0f * kPi, Vector3f(0.0f, 0.0f, 1.0f));
}

void RendererGLES2::translate(const Vector2f& t, MatrixMode mode)
{
    if (mode == MM_Projection)
        flushBatch();
    stackOf(mode).translate(t.x, t.y, 0.0f);
}

void RendererGLES2::scale(const Vector2f& s, MatrixMode mode)
{
    if (mode == MM_Projection)
        flushBatch();
    stackOf(mode).scale(s.x, s.y, 1.0f);
}

Matrix4f RendererGLES2::getProjectionMatrix() const
{
    return m_projectionStack.top();
}

Matrix4f RendererGLES2::getModelViewMatrix() const
{
    return m_modelViewStack.top();
}

Matrix4f RendererGLES2::getTextureMatrix() const
{
    return m_textureStack.top();
}

// Works from a matrix of its own in place of the model-view, so m_modelViewStack is neither read
// nor reset, unlike GL's model-view in the ES 1 back end.
Vector2f RendererGLES2::unproject(const Vector2f& windowPoint)
{
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0)
        return Vector2f(0.0f, 0.0f);
    const int32_t view[4] = {viewport[0], viewport[1], viewport[2], viewport[3]};
    const Matrix4f modelView;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    if (!unprojectPoint(modelView.m, m_projectionStack.top().m, view, &x, &y, &z, windowPoint.x,
                        windowPoint.y, 0.0f) ||
        !std::isfinite(x) || !std::isfinite(y))
        return Vector2f(0.0f, 0.0f);
    return Vector2f(x, y);
}

// Sends nothing to GL: the colour is only recorded, and the material_color uniform picks it up
// through getMaterialColor at the next direct draw. Collected quads carry their own colours, so no
// flush is needed. For a colour equal to the recorded one, force makes no difference.
void RendererGLES2::applyColor(Color c, bool force)
{
    if (!force && c == m_appliedColor)
        return;
    m_appliedColor = c;
}

Color RendererGLES2::getMaterialColor() const
{
    return m_appliedColor;
}

// Read through the material_add uniform, which buildProgram binds for the textured program alone.
float RendererGLES2::getMaterialAdd() const
{
    return m_isAddColor ? 1.0f : 0.0f;
}

} // namespace Weft
