/*
 * Gathers the named children of one XML element in a single pass, then answers member lookups by
 * scanning those entries in document order. The entries borrow the document's own strings and
 * elements, so the document must stay alive and unchanged while the index is in use.
 */
#include "engine/core/PropertyElementIndex.h"

#include <tinyxml.h>

#include <cstring>
#include <strings.h>

namespace Weft
{

PropertyElementIndex::PropertyElementIndex(const TiXmlElement* parent, const char* tag)
{
    if (!parent)
        return;
    for (const TiXmlElement* child = parent->FirstChildElement(tag); child; child = child->NextSiblingElement(tag))
    {
        const char* name = child->Attribute("name");
        if (!name)
            continue; // nameless elements name no member
        const Entry entry{name, std::strlen(name), child};
        if (m_count < kInPlace)
            m_inPlace[m_count] = entry;
        else
            m_more.push_back(entry);
        ++m_count;
    }
}

const TiXmlElement* PropertyElementIndex::find(const std::string& memberName) const
{
    const char* member = memberName.c_str();
    const size_t memberLength = memberName.size();
    // For "m_speed" the short name is "speed" with length 5; a member without the prefix is tried
    // only in full.
    const bool hasShortName = memberName.compare(0, 2, "m_") == 0;
    const char* shortName = member + 2;
    const size_t shortLength = hasShortName ? memberLength - 2 : 0;
    for (size_t i = 0; i < m_count; ++i)
    {
        const Entry& e = entry(i);
        if ((e.length == memberLength && strncasecmp(e.name, member, memberLength) == 0) ||
            (hasShortName && e.length == shortLength && strncasecmp(e.name, shortName, shortLength) == 0))
            return e.element;
    }
    return nullptr;
}

} // namespace Weft
