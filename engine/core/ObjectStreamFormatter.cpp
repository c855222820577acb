/*
 * Writes an object's class name and quoted name to a stream, indented by one tab per level.
 */
#include "engine/core/ObjectStreamFormatter.h"

#include "engine/core/Object.h"

namespace Weft
{

void ObjectStreamFormatter::writeIndent()
{
    for (uint32_t i = 0; i < m_indent; ++i)
        *m_pOut << '\t';
}

void ObjectStreamFormatter::beginObject(const Object& object)
{
    writeIndent();
    *m_pOut << object.getClassName() << "'" << object.getName() << "'";
}

void ObjectStreamFormatter::writeProperty(const std::string&, const std::string&, const std::string&)
{
}

void ObjectStreamFormatter::endObject(const Object&)
{
    writeIndent();
    *m_pOut << '\n';
    m_pOut->flush();
}

void ObjectStreamFormatter::adjustIndent(int delta)
{
    // Signed arithmetic lets delta be negative: 3 with -1 gives 2. The sum must not fall below
    // zero, or the unsigned depth becomes huge.
    m_indent = uint32_t(int64_t(m_indent) + delta);
}

void ObjectStreamFormatterUltraSimple::endObject(const Object&)
{
}

} // namespace Weft
