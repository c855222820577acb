/*
 * Loads an area's bound members and then its castles from XML, and answers for those castles by
 * position, which is also the key under which a player's progress stores them.
 */
#include "game/data/ContinentArea.h"

#include "engine/core/Property.h"
#include "game/data/ObjectListReader.h"
#include "game/data/StoneType.h"

namespace Gravelkeep
{

WEFT_CLASS(ContinentArea, Weft::Object)
void ContinentArea::bindClass(Weft::ClassInfo& info)
{
    WEFT_MEMBER("std::string", m_displayName);
    WEFT_MEMBER("std::string", m_areaMapTextureName);
    WEFT_MEMBER("std::string", m_placardTextureName);
    WEFT_MEMBER("Weft::Vector2D", m_placardLocation);
    WEFT_MEMBER("std::string", m_newStoneType);
    WEFT_MEMBER("std::vector< std::string >", m_availableStoneTypes);
    WEFT_MEMBER("std::vector< LevelInfo::Ptr >", m_levels);
}

ContinentArea::ContinentArea(const std::string& name) : Weft::Object(name, true)
{
}

ContinentArea::~ContinentArea() = default;

void ContinentArea::loadFromXml(const TiXmlElement* element)
{
    Weft::Object::loadFromXml(element);
    // Runs between the two loads because the member text can leave null references, and code that
    // walks m_levels, such as the medal counts, dereferences each entry untested.
    dropNullEntries(m_levels);
    loadLevels(element);
}

LevelInfo* ContinentArea::getLevel(size_t index) const
{
    // The index is unsigned, so one comparison is enough: LevelLocation::kNone is the largest
    // value and gives null too.
    return index < m_levels.size() ? m_levels[index].get() : nullptr;
}

void ContinentArea::getAvailableStoneTypes(std::vector<int>& out) const
{
    for (const std::string& text : m_availableStoneTypes)
        out.push_back(stoneTypeFromString(text));
}

void ContinentArea::loadLevels(const TiXmlElement* element)
{
    readObjectList<LevelInfo>(element, "levels", m_levels);
}

} // namespace Gravelkeep
