/*
 * Fills the shader interface without compiling: the inherited setters still store source and
 * stage, and success is constant.
 */
#include "engine/render/ShaderNull.h"

#include "engine/core/Property.h"

namespace Weft
{

WEFT_CLASS(ShaderNull, Shader)
void ShaderNull::bindClass(ClassInfo&) {}

ShaderNull::ShaderNull(const std::string& name) : Shader(name) {}

bool ShaderNull::isCompiled() const
{
    return true;
}

std::string ShaderNull::getLog(bool)
{
    return std::string();
}

void ShaderNull::compile() {}

} // namespace Weft
