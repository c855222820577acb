/*
 * Holds the part of a property that does not depend on its type: the names, and loading from XML
 * by way of the element's text.
 */
#include "engine/core/Property.h"

#include "engine/core/XmlLoading.h"

#include <cctype>

namespace Weft
{

namespace
{
// Null gives an empty string; "unsigned int" becomes "unsignedint".
std::string withoutWhitespace(const char* text)
{
    std::string out;
    // std::isspace is undefined for negative char values, hence the cast.
    for (const char* p = text; p && *p; ++p)
        if (!std::isspace(static_cast<unsigned char>(*p)))
            out.push_back(*p);
    return out;
}
} // namespace

PropertyAbstract::PropertyAbstract(const char* className, const char* typeName, const char* memberName)
    : m_className(className), m_typeName(withoutWhitespace(typeName)), m_memberName(memberName)
{
}

PropertyAbstract::~PropertyAbstract() = default;

void PropertyAbstract::setValueFromXmlElement(Object* object, const TiXmlElement* element) const
{
    setValueFromString(object, elementText(element));
}

} // namespace Weft
