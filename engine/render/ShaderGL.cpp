#include "engine/render/ShaderGL.h"

#include "engine/core/Property.h"

#include <GLES2/gl2.h>

#include <vector>

namespace Weft
{

WEFT_CLASS(ShaderGL, Shader)
void ShaderGL::bindClass(ClassInfo&) {}

ShaderGL::ShaderGL(const std::string& name) : Shader(name) {}

ShaderGL::~ShaderGL()
{
    if (m_shader != 0)
        glDeleteShader(m_shader);
}

bool ShaderGL::isCompiled() const
{
    return m_isCompiled && m_shader != 0;
}

std::string ShaderGL::getLog(bool clear)
{
    std::string log = m_log;
    if (clear)
        m_log.clear();
    return log;
}

void ShaderGL::compile()
{
    if (m_shader != 0)
    {
        glDeleteShader(m_shader);
        m_shader = 0;
    }
    m_isCompiled = false;
    GLenum stage = 0;
    if (m_type == VertexShader)
        stage = GL_VERTEX_SHADER;
    else if (m_type == FragmentShader)
        stage = GL_FRAGMENT_SHADER;
    // An invalid stage has no GL shader to create: nothing is sent that GL would reject.
    if (stage == 0)
        return;
    m_shader = glCreateShader(stage);
    if (m_shader == 0)
        return;
    const char* text = m_programSourceCode.c_str();
    glShaderSource(m_shader, 1, &text, nullptr);
    glCompileShader(m_shader);
    fetchLog();
    GLint status = 0;
    glGetShaderiv(m_shader, GL_COMPILE_STATUS, &status);
    m_isCompiled = status != 0;
}

void ShaderGL::fetchLog()
{
    if (m_shader == 0)
        return;
    GLint length = 0;
    glGetShaderiv(m_shader, GL_INFO_LOG_LENGTH, &length);
    if (length < 1)
        return;
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    glGetShaderInfoLog(m_shader, length, nullptr, buffer.data());
    // GL may count the terminator of an empty log: that is no log either.
    if (buffer[0] != '\0')
        m_log.assign(buffer.data());
}

} // namespace Weft
