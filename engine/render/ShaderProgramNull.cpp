/*
 * Answers every program call without any graphics API: setters and attachment drop their
 * arguments, and queries return fixed values. The only state is a flag, false until link is
 * called, which isLinked reports.
 */
#include "engine/render/ShaderProgramNull.h"

#include "engine/core/Property.h"
#include "engine/render/ShaderNull.h"

namespace Weft
{

WEFT_CLASS(ShaderProgramNull, ShaderProgram)
void ShaderProgramNull::bindClass(ClassInfo&) {}

ShaderProgramNull::ShaderProgramNull(const std::string& name) : ShaderProgram(name) {}

bool ShaderProgramNull::isLinked() const
{
    return m_isLinked;
}

Shader* ShaderProgramNull::createShader()
{
    // The program keeps no pointer to the new shader, and attachShader ignores it too, so the
    // caller has to hold it.
    return new ShaderNull(std::string());
}

Shader* ShaderProgramNull::createShaderFromFile(const std::string&, Shader::Type)
{
    return new ShaderNull(std::string());
}

size_t ShaderProgramNull::getShaderCount() const
{
    return 0;
}

void ShaderProgramNull::attachShader(Shader*) {}

int32_t ShaderProgramNull::getMaxVertexAttributes() const
{
    return 0;
}

void ShaderProgramNull::bindAttributeLocation(uint32_t, const std::string&) {}

bool ShaderProgramNull::link()
{
    m_isLinked = true;
    return true;
}

std::string ShaderProgramNull::getLog(bool)
{
    return std::string();
}

int32_t ShaderProgramNull::getUniformLocation(const std::string&) const
{
    // 0 rather than GL's -1 for a missing uniform: a caller that tests for -1 goes on to
    // setUniform, which does nothing.
    return 0;
}

void ShaderProgramNull::setUniform(int32_t, float) {}

void ShaderProgramNull::setUniform(int32_t, Color) {}

void ShaderProgramNull::setUniform(int32_t, const Vector2f&) {}

void ShaderProgramNull::setUniform(int32_t, const Vector3f&) {}

void ShaderProgramNull::setUniform(int32_t, const Vector4f&) {}

void ShaderProgramNull::setUniform(int32_t, const Matrix4f&) {}

bool ShaderProgramNull::use()
{
    return true;
}

} // namespace Weft
