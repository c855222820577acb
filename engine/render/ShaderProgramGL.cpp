/*
 * Runs a program object in OpenGL ES 2 and skips uniform uploads that would change nothing.
 * Shaders are attached, attribute locations bound, and then link() builds the program and drops
 * all that was remembered about its uniforms. use() records which program GL will write to, and
 * each setUniform asks isAlreadySent whether that program already holds the value before it calls
 * GL. Locations are remembered by name in the same way until the next link.
 */
#include "engine/render/ShaderProgramGL.h"

#include "engine/core/Property.h"
#include "engine/core/SameText.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <vector>

namespace Weft
{

WEFT_CLASS(ShaderProgramGL, ShaderProgram)
void ShaderProgramGL::bindClass(ClassInfo& info)
{
    WEFT_MEMBER("std::vector< ShaderGL::Ptr >", m_shaders);
}

ShaderProgramGL::ShaderProgramGL(const std::string& name) : ShaderProgram(name)
{
    m_shaders.reserve(2);
    m_program = glCreateProgram();
}

ShaderProgramGL::ShaderProgramGL(Shader* vertexShader, Shader* fragmentShader, const std::string& name)
    : ShaderProgramGL(name)
{
    // A null shader is accepted and skipped by attachShader. Linking is left to the caller, so
    // attribute locations can still be bound before it.
    attachShader(vertexShader);
    attachShader(fragmentShader);
}

namespace
{
// The program GL sends glUniform calls to: the one last made current through use().
ShaderProgramGL* s_pProgramInUse = nullptr;
// Locations from 0 below this are tracked for change-only uploads.
const int32_t kTrackedLocations = 256;
// Tells apart values of different shape at one location and so fixes how many floats are compared.
// Numbering starts at 1, so a kind of 0 matches none of them.
enum UniformKind : uint32_t
{
    UK_Float = 1,
    UK_Vector2,
    UK_Vector3,
    UK_Vector4,
    UK_Matrix4,
};
} // namespace

ShaderProgramGL::~ShaderProgramGL()
{
    // isAlreadySent follows this pointer, so it must not outlive the program.
    if (s_pProgramInUse == this)
        s_pProgramInUse = nullptr;
    while (!m_shaders.empty())
        m_shaders.pop_back();
    if (m_program != 0)
        glDeleteProgram(m_program);
    m_program = 0;
}

bool ShaderProgramGL::isLinked() const
{
    return m_isLinked;
}

Shader* ShaderProgramGL::createShader()
{
    return new ShaderGL(std::string());
}

Shader* ShaderProgramGL::createShaderFromFile(const std::string& fileName, Shader::Type type)
{
    ShaderGL* shader = new ShaderGL(std::string());
    shader->loadFromFile(fileName, type);
    // A failed stage is still returned, not null; its log is printed and emptied here, and the
    // failure shows again when the program links.
    if (!shader->isCompiled())
        std::cerr << shader->getLog(true) << std::endl;
    return shader;
}

size_t ShaderProgramGL::getShaderCount() const
{
    return m_shaders.size();
}

void ShaderProgramGL::attachShader(Shader* shader)
{
    ShaderGL* shaderGL = dynamic_cast<ShaderGL*>(shader);
    if (!shaderGL)
        return;
    // GL rejects a second attachment of one shader.
    if (std::any_of(m_shaders.begin(), m_shaders.end(),
                    [shaderGL](const ShaderGL::Ptr& held) { return held.get() == shaderGL; }))
        return;
    // A stage that never compiled has no GL shader; it is kept but GL gets nothing to reject.
    if (m_program != 0 && shaderGL->m_shader != 0)
        glAttachShader(m_program, shaderGL->m_shader);
    // Holding the shader keeps its GL object alive for later links. One without a GL shader counts
    // in getShaderCount too.
    m_shaders.push_back(shaderGL);
}

int32_t ShaderProgramGL::getMaxVertexAttributes() const
{
    GLint count = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &count);
    return count;
}

void ShaderProgramGL::bindAttributeLocation(uint32_t index, const std::string& name)
{
    glBindAttribLocation(m_program, index, name.c_str());
}

void ShaderProgramGL::forgetUniforms() const
{
    m_uniformLocations.clear();
    m_uniformLocationsProgram = m_program;
    m_sentUniforms.clear();
    changeUniformLayout();
}

bool ShaderProgramGL::link()
{
    // A successful link sets the uniforms back to zero and may move their locations. If location 3
    // was sent 1.0 before, a kept record would skip sending 1.0 again and the shader would read 0.
    forgetUniforms();
    glLinkProgram(m_program);
    // Read before the status is checked, so that the log of a failed link is kept as well.
    appendLog("Program linking had log: ");
    GLint status = 0;
    glGetProgramiv(m_program, GL_LINK_STATUS, &status);
    m_isLinked = status != 0;
    if (!m_isLinked)
        return false;
    // Validation adds only to the log; its outcome does not change the result of link().
    glValidateProgram(m_program);
    appendLog("Program validating had log: ");
    return m_isLinked;
}

void ShaderProgramGL::appendLog(const std::string& prefix)
{
    GLint length = 0;
    glGetProgramiv(m_program, GL_INFO_LOG_LENGTH, &length);
    if (length < 1)
        return;
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    glGetProgramInfoLog(m_program, length, nullptr, buffer.data());
    // GL may count the terminator of an empty log: that is no log either.
    if (buffer[0] == '\0')
        return;
    // Logs pile up over repeated links until getLog is called with clear set.
    m_log += prefix;
    m_log += buffer.data();
}

std::string ShaderProgramGL::getLog(bool clear)
{
    std::string log = m_log;
    if (clear)
        m_log.clear();
    return log;
}

int32_t ShaderProgramGL::getUniformLocation(const std::string& name) const
{
    // An unlinked program asks GL every time (GL reports the error every time).
    if (!m_isLinked)
        return glGetUniformLocation(m_program, name.c_str());
    if (m_uniformLocationsProgram != m_program)
        forgetUniforms();
    for (const auto& known : m_uniformLocations)
        if (sameText(known.first, name))
            return known.second;
    // A location of -1 is remembered too, so an unknown name costs one GL query per link and not
    // one per draw.
    const int32_t location = glGetUniformLocation(m_program, name.c_str());
    m_uniformLocations.emplace_back(name, location);
    return location;
}

template <uint32_t Count>
bool ShaderProgramGL::isAlreadySent(int32_t location, uint32_t kind, const float* values)
{
    // glUniform calls write to the current program whichever object setUniform was called on, so
    // the record belongs to that program and not to this one.
    ShaderProgramGL* receiver = s_pProgramInUse;
    // The unsigned comparison also catches negative locations: -1 becomes 4294967295, which is not
    // below 256. Such values go to GL each time, and GL ignores -1.
    if (!receiver || !receiver->m_isLinked || uint32_t(location) >= uint32_t(kTrackedLocations))
        return false;
    std::vector<SentUniform>& sent = receiver->m_sentUniforms;
    if (sent.size() <= size_t(location) || receiver->m_uniformLocationsProgram != receiver->m_program)
    {
        if (receiver->m_uniformLocationsProgram != receiver->m_program)
            receiver->forgetUniforms();
        // Tested again because forgetUniforms may just have emptied the list.
        if (sent.size() <= size_t(location))
            sent.resize(size_t(location) + 1);
    }
    // By bits, 0.0 and -0.0 differ and are sent, while a NaN with the same bits is skipped.
    SentUniform& entry = sent[size_t(location)];
    // Compared as bits: a value GL holds is only the same value when every bit is.
    if (entry.kind == kind && std::memcmp(entry.values, values, Count * sizeof(float)) == 0)
        return true;
    // Recorded as sent before GL has it, so a caller that gets false must make the matching
    // glUniform call at once.
    entry.kind = kind;
    std::memcpy(entry.values, values, Count * sizeof(float));
    return false;
}

void ShaderProgramGL::setUniform(int32_t location, float value)
{
    if (!isAlreadySent<1>(location, UK_Float, &value))
        glUniform1f(location, value);
}

void ShaderProgramGL::setUniform(int32_t location, Color value)
{
    const float channels[4] = {static_cast<float>(value.r()) / 255.0f, static_cast<float>(value.g()) / 255.0f,
                               static_cast<float>(value.b()) / 255.0f, static_cast<float>(value.a()) / 255.0f};
    // Shares its kind with Vector4f because both end in glUniform4f: an opaque white colour
    // followed by the vector (1, 1, 1, 1) is sent once.
    if (!isAlreadySent<4>(location, UK_Vector4, channels))
        glUniform4f(location, channels[0], channels[1], channels[2], channels[3]);
}

void ShaderProgramGL::setUniform(int32_t location, const Vector2f& value)
{
    const float components[2] = {value.x, value.y};
    if (!isAlreadySent<2>(location, UK_Vector2, components))
        glUniform2f(location, value.x, value.y);
}

void ShaderProgramGL::setUniform(int32_t location, const Vector3f& value)
{
    const float components[3] = {value.x, value.y, value.z};
    if (!isAlreadySent<3>(location, UK_Vector3, components))
        glUniform3f(location, value.x, value.y, value.z);
}

void ShaderProgramGL::setUniform(int32_t location, const Vector4f& value)
{
    const float components[4] = {value.x, value.y, value.z, value.w};
    if (!isAlreadySent<4>(location, UK_Vector4, components))
        glUniform4f(location, value.x, value.y, value.z, value.w);
}

void ShaderProgramGL::setUniform(int32_t location, const Matrix4f& value)
{
    // ES 2 accepts only GL_FALSE for transposing, so the 16 floats must already be in column
    // order.
    if (!isAlreadySent<16>(location, UK_Matrix4, value.m))
        glUniformMatrix4fv(location, 1, GL_FALSE, value.m);
}

bool ShaderProgramGL::use()
{
    glUseProgram(m_program);
    // Set together with the GL call, so the records compared are those of the program being
    // written. Each program keeps its own across switches, as GL does with uniform values.
    s_pProgramInUse = this;
    return true;
}

} // namespace Weft
