#pragma once
// The child-list reader of the campaign file: "continents", "areas" and "levels" each hold
// "object" elements that become objects of one class, appended in document order.
#include "engine/core/ObjectFactory.h"
#include "engine/core/ObjectRegistry.h"

#include <tinyxml.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

namespace Gravelkeep
{

// Reads the first child of element named listName. Every "object" child with a "class"
// attribute becomes a new T (whatever class it names), constructed with its "name" (missing:
// empty, so generated), loaded from the element and appended to out.
template <class T>
void readObjectList(const TiXmlElement* element, const char* listName, std::vector<typename T::Ptr>& out)
{
    const TiXmlElement* list = element ? element->FirstChildElement(listName) : nullptr;
    if (!list)
        return;
    for (const TiXmlElement* child = list->FirstChildElement("object"); child;
         child = child->NextSiblingElement("object"))
    {
        const char* className = child->Attribute("class");
        const char* name = child->Attribute("name");
        if (!className)
        {
            std::cerr << "WARNING: <object> element had no class name. Ignoring." << std::endl;
            continue;
        }
        typename T::Ptr object;
        if (Weft::ObjectRegistry::s_pInstance)
            Weft::ObjectRegistry::s_pInstance->createObject<T>(object, className, name ? name : "", child,
                                                               false);
        else
            object = Weft::ObjectFactory<T>::createInstance(name ? name : "", child);
        out.push_back(object);
    }
}

// A child list read as member text ("[Continent'x'|...]") holds null for every reference that
// did not resolve; the tree's queries rely on every child being there.
template <class P>
void dropNullEntries(std::vector<P>& list)
{
    list.erase(std::remove_if(list.begin(), list.end(), [](const P& entry) { return !entry; }), list.end());
}

} // namespace Gravelkeep
