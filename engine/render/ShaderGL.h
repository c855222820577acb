#pragma once
// A GLSL stage compiled by OpenGL ES 2. The GL context must be current whenever it compiles or
// dies.
#include "engine/render/Shader.h"

#include <cstdint>
#include <string>

namespace Weft
{

class ShaderGL : public Shader
{
    WEFT_DECLARE_CLASS(ShaderGL)
public:
    explicit ShaderGL(const std::string& name = s_defaultName);
    ~ShaderGL() override;

    // The last compile succeeded and a GL shader exists.
    bool isCompiled() const override;
    std::string getLog(bool clear) override;
    // Deletes any earlier GL shader, then creates, sources and compiles a new one.
    void compile() override;
    // Replaces the log with GL's info log when GL has one; an empty info log keeps the old log.
    virtual void fetchLog();

    uint32_t m_shader = 0;
    bool m_isCompiled = false;
    std::string m_log;
};

} // namespace Weft
