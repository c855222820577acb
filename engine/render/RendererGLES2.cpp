#include "engine/render/RendererGLES2.h"

#include "engine/core/ObjectID.h"
#include "engine/core/Property.h"
#include "engine/render/ShaderGL.h"
#include "engine/render/ShaderProgramGL.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <iostream>

namespace Weft
{

WEFT_CLASS(RendererGLES2, RendererGL)
void RendererGLES2::bindClass(ClassInfo& info)
{
    WEFT_ACCESSOR("getProjectionMatrix", getProjectionMatrix);
    WEFT_ACCESSOR("getModelViewMatrix", getModelViewMatrix);
    WEFT_ACCESSOR("getTextureMatrix", getTextureMatrix);
    WEFT_ACCESSOR("getMaterialColor", getMaterialColor);
    WEFT_ACCESSOR("getMaterialAdd", getMaterialAdd);
}

namespace
{
const float kPi = 3.1415927f;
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

void RendererGLES2::VertexStructureGLES2::bindAttributeLocations(ShaderProgram* program)
{
    if (!program)
        return;
    for (size_t i = 0; i < m_attributes.size(); ++i)
        program->bindAttributeLocation(static_cast<uint32_t>(i), m_attributes[i].m_name);
}

void RendererGLES2::VertexStructureGLES2::apply(const void* base)
{
    uint32_t wanted = 0;
    for (size_t i = 0; i < m_attributes.size() && i < kMaxTrackedAttributes; ++i)
        if (m_attributes[i].m_usage != VU_None)
            wanted |= 1u << i;
    // An array left enabled by a longer structure would still be read by every draw, from
    // memory that may be gone: every enabled array this structure does not use is disabled.
    uint32_t& enabled = *m_pEnabledAttributes;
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
        offset += static_cast<uintptr_t>(attribute.m_nComponents * getComponentSize(attribute.m_type));
    }
    enabled = wanted;
}

// RendererGLES2 -----------------------------------------------------------------------------

RendererGLES2::RendererGLES2(const std::string& name) : RendererGL(name)
{
    VertexStructure* textured = createVertexStructure();
    textured->addAttribute("position", 2, VertexStructure::CT_Float, VertexStructure::VU_Position, 0);
    textured->addAttribute("texCoord", 2, VertexStructure::CT_Float, VertexStructure::VU_TexCoord, 0);
    buildProgram("PlainVanilla.vsh", "PlainVanilla.fsh", textured, true);

    VertexStructure* untextured = createVertexStructure();
    untextured->addAttribute("position", 2, VertexStructure::CT_Float, VertexStructure::VU_Position, 0);
    buildProgram("PlainVanillaUntextured.vsh", "PlainVanillaUntextured.fsh", untextured, false);

    useShaderProgram(m_builtInPrograms[0]);
    applyColor(m_color, true);
}

RendererGLES2::~RendererGLES2()
{
    m_builtInPrograms.clear();
}

void RendererGLES2::buildProgram(const char* vertexFile, const char* fragmentFile, VertexStructure* structure,
                                 bool textured)
{
    // The renderer holds the shaders only while building; the program keeps them.
    const ShaderGL::Ptr vertex = new ShaderGL(std::string());
    vertex->loadFromFile(vertexFile, Shader::VertexShader);
    if (!vertex->isCompiled())
        std::cerr << vertex->getLog(false) << std::endl;
    const ShaderGL::Ptr fragment = new ShaderGL(std::string());
    fragment->loadFromFile(fragmentFile, Shader::FragmentShader);
    if (!fragment->isCompiled())
        std::cerr << fragment->getLog(false) << std::endl;

    const SmartPtr<ShaderProgram> program = new ShaderProgramGL(vertex.get(), fragment.get(), std::string());
    m_builtInPrograms.push_back(program);
    structure->bindAttributeLocations(program.get());
    if (!program->link())
    {
        std::cerr << program->getLog(true) << std::endl;
        return;
    }
    const ObjectID self(this);
    program->bindUniformToAccessor<Matrix4f>("projectionMatrix", self, "getProjectionMatrix");
    program->bindUniformToAccessor<Matrix4f>("modelViewMatrix", self, "getModelViewMatrix");
    if (textured)
        program->bindUniformToAccessor<Matrix4f>("textureMatrix", self, "getTextureMatrix");
    program->bindUniformToAccessor<Color>("material_color", self, "getMaterialColor");
    // Only a texel can take the colour added; untextured drawing is the colour either way.
    if (textured)
        program->bindUniformToAccessor<float>("material_add", self, "getMaterialAdd");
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
    default:
        return m_modelViewStack;
    }
}

const MatrixStack& RendererGLES2::stackOf(MatrixMode mode) const
{
    return const_cast<RendererGLES2*>(this)->stackOf(mode);
}

void RendererGLES2::bindTexture(Texture* texture, uint32_t unit)
{
    if (unit >= kTextureUnits || m_boundTextures[unit] == texture)
        return;
    glActiveTexture(GL_TEXTURE0 + unit);
    m_boundTextures[unit] = texture;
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
    if (program == m_pCurrentProgram.get())
        return true;
    m_pCurrentProgram = program;
    return program->use();
}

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

void RendererGLES2::drawArrays(uint32_t primitiveMode, uint32_t count, uint32_t first)
{
    if (ShaderProgram* program = m_pCurrentProgram.get())
        program->updateUniforms();
    glDrawArrays(primitiveMode, static_cast<GLint>(first), static_cast<GLsizei>(count));
}

void RendererGLES2::ortho(float left, float right, float top, float bottom, float zNear, float zFar)
{
    // The stack takes bottom before top.
    m_projectionStack.ortho(left, right, bottom, top, zNear, zFar);
}

void RendererGLES2::loadIdentity(MatrixMode mode)
{
    stackOf(mode).loadIdentity();
}

void RendererGLES2::pushMatrix(MatrixMode mode)
{
    stackOf(mode).push();
}

void RendererGLES2::popMatrix(MatrixMode mode)
{
    stackOf(mode).pop();
}

void RendererGLES2::rotate(float degrees, MatrixMode mode)
{
    // The rotation matrix turns by minus its angle.
    stackOf(mode).rotate(degrees / -180.0f * kPi, Vector3f(0.0f, 0.0f, 1.0f));
}

void RendererGLES2::translate(const Vector2f& t, MatrixMode mode)
{
    stackOf(mode).translate(t.x, t.y, 0.0f);
}

void RendererGLES2::scale(const Vector2f& s, MatrixMode mode)
{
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

float RendererGLES2::getMaterialAdd() const
{
    return m_isAddColor ? 1.0f : 0.0f;
}

} // namespace Weft
