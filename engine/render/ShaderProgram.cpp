#include "engine/render/ShaderProgram.h"

#include "engine/core/Property.h"

namespace Weft
{

WEFT_CLASS_NO_FACTORY(ShaderProgram, Object)
void ShaderProgram::bindClass(ClassInfo&)
{
}

ShaderProgram::ShaderProgram(const std::string& name) : Object(name, true)
{
}

ShaderProgram::~ShaderProgram() = default;

} // namespace Weft
