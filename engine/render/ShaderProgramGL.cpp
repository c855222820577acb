#include "engine/render/ShaderProgramGL.h"

#include "engine/core/Property.h"

#include <GLES2/gl2.h>

#include <algorithm>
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
    attachShader(vertexShader);
    attachShader(fragmentShader);
}

ShaderProgramGL::~ShaderProgramGL()
{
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

bool ShaderProgramGL::link()
{
    glLinkProgram(m_program);
    appendLog("Program linking had log: ");
    GLint status = 0;
    glGetProgramiv(m_program, GL_LINK_STATUS, &status);
    m_isLinked = status != 0;
    if (!m_isLinked)
        return false;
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
    return glGetUniformLocation(m_program, name.c_str());
}

void ShaderProgramGL::setUniform(int32_t location, float value)
{
    glUniform1f(location, value);
}

void ShaderProgramGL::setUniform(int32_t location, Color value)
{
    glUniform4f(location, static_cast<float>(value.r()) / 255.0f, static_cast<float>(value.g()) / 255.0f,
                static_cast<float>(value.b()) / 255.0f, static_cast<float>(value.a()) / 255.0f);
}

void ShaderProgramGL::setUniform(int32_t location, const Vector2f& value)
{
    glUniform2f(location, value.x, value.y);
}

void ShaderProgramGL::setUniform(int32_t location, const Vector3f& value)
{
    glUniform3f(location, value.x, value.y, value.z);
}

void ShaderProgramGL::setUniform(int32_t location, const Vector4f& value)
{
    glUniform4f(location, value.x, value.y, value.z, value.w);
}

void ShaderProgramGL::setUniform(int32_t location, const Matrix4f& value)
{
    glUniformMatrix4fv(location, 1, GL_FALSE, value.m);
}

bool ShaderProgramGL::use()
{
    glUseProgram(m_program);
    return true;
}

} // namespace Weft
