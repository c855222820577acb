/*
 * Takes in the text of one shader stage and hands it to the concrete class's compile(). Both
 * setSource and loadFromFile store the source and the stage first, because compile() takes no
 * arguments and works from those members.
 */
#include "engine/render/Shader.h"

#include "engine/core/Platform.h"
#include "engine/core/Property.h"

namespace Weft
{

namespace
{
const char* const kTypeNames[] = {"VertexShader", "FragmentShader"};
}

std::istream& operator>>(std::istream& in, Shader::Type& type)
{
    return readEnumByName(in, type, kTypeNames);
}

std::ostream& operator<<(std::ostream& out, Shader::Type type)
{
    return writeEnumByName(out, type, kTypeNames);
}

WEFT_CLASS_NO_FACTORY(Shader, Object)
void Shader::bindClass(ClassInfo& info)
{
    WEFT_MEMBER("Type", m_type);
    WEFT_MEMBER("std::string", m_programSourceCode);
}

Shader::Shader(const std::string& name) : Object(name, true) {}

Shader::~Shader() = default;

void Shader::setSource(const std::string& source, Type type)
{
    m_programSourceCode = source;
    m_type = type;
    compile();
}

void Shader::loadFromFile(const std::string& fileName, Type type)
{
    // Emptied first, so a file that is not found compiles as empty text instead of the source
    // loaded before.
    m_programSourceCode.clear();
    const std::string path = Platform::getResourcePath(fileName);
    if (!path.empty())
        Platform::readFileToString(path, m_programSourceCode);
    m_type = type;
    compile();
}

} // namespace Weft
