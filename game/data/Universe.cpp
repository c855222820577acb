/*
 * Loads a tree of continents, areas and levels from XML and answers position questions about it by
 * walking the continents in list order. loadFromFile puts the declared defaults in place and hands
 * the root element to loadFromXml, which reads the members before the continent list. The static
 * lookups go through the singleton that the constructor installs and give an empty answer without
 * one.
 */
#include "game/data/Universe.h"

#include "engine/core/Property.h"
#include "engine/core/XmlLoading.h"
#include "game/data/ObjectListReader.h"

#include <tinyxml.h>

namespace Gravelkeep
{

WEFT_CLASS(Universe, Weft::Object)
void Universe::bindClass(Weft::ClassInfo& info)
{
    WEFT_MEMBER("std::vector< Continent::Ptr >", m_continents);
}

Universe::Universe(const std::string& name) : Weft::Object(name, true)
{
    installSingleton();
}

Universe::~Universe() = default;

void Universe::loadFromXml(const TiXmlElement* element)
{
    Weft::Object::loadFromXml(element);
    // The lookups below use each entry without a null test, so null entries left by the member
    // pass are dropped here.
    dropNullEntries(m_continents);
    loadContinents(element);
}

bool Universe::loadFromFile(const std::string& path)
{
    // The document owns the element tree that root points into, so it has to stay in scope until
    // loadFromXml is done.
    TiXmlDocument document;
    const TiXmlElement* root = Weft::loadXMLDocument(path.c_str(), document);
    applyDefaults();
    if (root)
        loadFromXml(root);
    return root != nullptr;
}

LevelLocation Universe::findLevel(const LevelInfo* level)
{
    LevelLocation location;
    if (const Universe* universe = getInstance())
        universe->locateLevel(location, level);
    return location;
}

void Universe::locateLevel(LevelLocation& out, const LevelInfo* level) const
{
    // Reset first, so that an out object used for an earlier search keeps none of its old indices.
    out = LevelLocation();
    if (!level)
        return;
    for (size_t c = 0; c < m_continents.size(); ++c)
    {
        if (m_continents[c]->locateLevel(level, out))
        {
            // The continent fills in its own part of out but does not know its index, which is
            // added here after the hit.
            out.m_iContinent = c;
            return;
        }
    }
}

bool Universe::isInFirstArea(const LevelInfo* level)
{
    const LevelLocation location = findLevel(level);
    return location.m_iContinent == 0 && location.m_iArea == 0;
}

// Compares addresses, not names: area must be the very object the tree holds, and a copy of it
// gives null.
Continent* Universe::findContinentOfArea(const ContinentArea* area)
{
    const Universe* universe = getInstance();
    if (!universe || !area)
        return nullptr;
    for (const Continent::Ptr& continent : universe->m_continents)
        for (const ContinentArea::Ptr& candidate : continent->m_areas)
            if (candidate.get() == area)
                return continent.get();
    return nullptr;
}

Continent* Universe::getContinent(size_t index) const
{
    return index < m_continents.size() ? m_continents[index].get() : nullptr;
}

size_t Universe::indexOfContinent(const Continent* continent) const
{
    // The test of continent keeps a null argument from matching, so it ends in kNotFound.
    for (size_t c = 0; c < m_continents.size(); ++c)
        if (continent && m_continents[c].get() == continent)
            return c;
    return kNotFound;
}

ContinentArea* Universe::findArea(const std::string& name) const
{
    for (const Continent::Ptr& continent : m_continents)
        if (ContinentArea* area = continent->findAreaByName(name))
            return area;
    return nullptr;
}

void Universe::loadContinents(const TiXmlElement* element)
{
    readObjectList<Continent>(element, "continents", m_continents);
}

} // namespace Gravelkeep
