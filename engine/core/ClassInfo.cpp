/*
 * Answers questions about a class by walking its chain of descriptors from the class itself up
 * through its parents, nearest first. Properties are searched, indexed, counted and defaulted
 * along that chain, while accessors are looked up on one class alone. Adding either kind raises
 * one counter shared by all classes, which tells holders of earlier lookups that they may be
 * stale.
 */
#include "engine/core/ClassInfo.h"

#include "engine/core/Property.h"

#include <strings.h>

namespace Weft
{

uint64_t ClassInfo::s_nDeclarations = 0;

ClassInfo::ClassInfo(const char* name, ClassInfo* parent) : m_name(name), m_pParent(parent)
{
}

void ClassInfo::addProperty(PropertyAbstract* declaration)
{
    m_properties.push_back(declaration);
    ++s_nDeclarations;
}

PropertyAbstract* ClassInfo::findProperty(const std::string& memberName) const
{
    for (const ClassInfo* info = this; info; info = info->m_pParent)
        for (PropertyAbstract* declaration : info->m_properties)
            if (strcasecmp(declaration->getMemberName().c_str(), memberName.c_str()) == 0 &&
                declaration->getMemberName().size() == memberName.size())
                return declaration;
    return nullptr;
}

PropertyAbstract* ClassInfo::getProperty(size_t index) const
{
    for (const ClassInfo* info = this; info; info = info->m_pParent)
    {
        if (index < info->m_properties.size())
            return info->m_properties[index];
        // With 2 own properties, index 3 becomes 1 here: the parent's second.
        index -= info->m_properties.size();
    }
    return nullptr;
}

size_t ClassInfo::getPropertyCount() const
{
    size_t count = 0;
    for (const ClassInfo* info = this; info; info = info->m_pParent)
        count += info->m_properties.size();
    return count;
}

void ClassInfo::applyDefaults(Object* object) const
{
    for (const ClassInfo* info = this; info; info = info->m_pParent)
        for (const PropertyAbstract* declaration : info->m_properties)
            declaration->applyDefault(object);
}

void ClassInfo::addAccessor(const std::string& name, SimpleAccessorAbstract* accessor)
{
    // A repeated name replaces the earlier accessor, yet the counter still grows.
    m_accessors[name] = accessor;
    ++s_nDeclarations;
}

SimpleAccessorAbstract* ClassInfo::findAccessor(const std::string& name) const
{
    auto it = m_accessors.find(name);
    return it == m_accessors.end() ? nullptr : it->second;
}

bool ClassInfo::isA(const ClassInfo* other) const
{
    // A class counts as its own kind; null matches nothing.
    for (const ClassInfo* info = this; info; info = info->m_pParent)
        if (info == other)
            return true;
    return false;
}

} // namespace Weft
