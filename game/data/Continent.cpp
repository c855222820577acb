/*
 * Loads a continent with its areas from XML and answers questions about their order, names,
 * rewards and castles. Loading runs in two steps, the bound members first and then the child list,
 * after which the lookups dereference the entries of m_areas without a null test. The area walks
 * report an end with null, and the progress rules chain them, so their different answers for null
 * and for foreign areas matter.
 */
#include "game/data/Continent.h"

#include "engine/core/Property.h"
#include "game/data/ObjectListReader.h"
#include "game/data/StoneType.h"

#include <strings.h>

namespace Gravelkeep
{

namespace
{
// Getters that return a reference need an object that outlives the call, so the text for a value
// outside the medals has static lifetime.
const std::string s_noText;

// Guards the per-medal arrays, since a medal is used directly as their index.
bool isMedal(Accomplishment::Medal medal)
{
    return medal >= Accomplishment::None && medal <= Accomplishment::Gold;
}
} // namespace

WEFT_CLASS(Continent, Weft::Object)
void Continent::bindClass(Weft::ClassInfo& info)
{
    WEFT_MEMBER("std::string", m_displayName);
    WEFT_MEMBER("std::string", m_regionMapTextureName);
    WEFT_MEMBER("std::string", m_continentNameTextureName);
    WEFT_MEMBER("std::string", m_placardTextureName);
    WEFT_MEMBER("std::string", m_placardDisabledTextureName);
    WEFT_MEMBER("std::string", m_rewardScreenTexture);
    WEFT_MEMBER("std::string", m_rewardScreenLetterTextFirstCrush);
    WEFT_MEMBER("std::string", m_rewardScreenLetterTextFirstUnlock);
    WEFT_MEMBER("std::string", m_rewardScreenLetterTextUpgrade);
    WEFT_MEMBER_DEFAULT("Weft::Vector2D", m_rewardScreenLetterTextPosition, Weft::Vector2f(0, 0));
    WEFT_MEMBER("std::string", m_rewardScreenDecorationTexture);
    WEFT_MEMBER_DEFAULT("Weft::Vector2D", m_rewardScreenDecorationPosition, Weft::Vector2f(0, 0));
    WEFT_MEMBER("std::vector< std::string >", m_earnedStoneTypesBase);
    WEFT_MEMBER("std::vector< std::string >", m_earnedStoneTypesBronze);
    WEFT_MEMBER("std::vector< std::string >", m_earnedStoneTypesSilver);
    WEFT_MEMBER("std::vector< std::string >", m_earnedStoneTypesGold);
    WEFT_MEMBER_DEFAULT("bool", m_doesWantUpsale, false);
    WEFT_MEMBER("std::vector< ContinentArea::Ptr >", m_areas);
}

Continent::Continent(const std::string& name) : Weft::Object(name, true)
{
    // The same values the factory writes before construction (the flag would be indeterminate).
    applyDefaults();
}

Continent::~Continent() = default;

void Continent::loadFromXml(const TiXmlElement* element)
{
    Weft::Object::loadFromXml(element);
    // Has to come after the base load, which can fill m_areas from member text, and before any
    // query, as locateLevel and getLevelCount dereference each entry.
    dropNullEntries(m_areas);
    loadAreas(element);
}

bool Continent::locateLevel(const LevelInfo* level, LevelLocation& out) const
{
    for (size_t a = 0; a < m_areas.size(); ++a)
    {
        const std::vector<LevelInfo::Ptr>& levels = m_areas[a]->m_levels;
        for (size_t l = 0; l < levels.size(); ++l)
        {
            if (levels[l].get() == level)
            {
                out.m_iArea = a;
                out.m_iLevel = l;
                return true;
            }
        }
    }
    return false;
}

ContinentArea* Continent::getArea(size_t index) const
{
    return index < m_areas.size() ? m_areas[index].get() : nullptr;
}

ContinentArea* Continent::findAreaByName(const std::string& name) const
{
    // strcasecmp stops at the first zero byte, so the length test also keeps a name with an
    // embedded zero from matching its shorter prefix.
    for (const ContinentArea::Ptr& area : m_areas)
        if (area->getName().size() == name.size() && strcasecmp(area->getName().c_str(), name.c_str()) == 0)
            return area.get();
    return nullptr;
}

size_t Continent::getLevelCount() const
{
    size_t count = 0;
    for (const ContinentArea::Ptr& area : m_areas)
        count += area->m_levels.size();
    return count;
}

ContinentArea* Continent::getNextArea(const ContinentArea* area) const
{
    if (!area)
        return getArea(0);
    // The last area needs no test of its own: with three areas, index 2 asks getArea for 3, which
    // is past the end and gives null.
    for (size_t a = 0; a < m_areas.size(); ++a)
        if (m_areas[a].get() == area)
            return getArea(a + 1);
    return nullptr;
}

ContinentArea* Continent::getPreviousArea(const ContinentArea* area) const
{
    ContinentArea* last = m_areas.empty() ? nullptr : m_areas.back().get();
    if (!area)
        return last;
    // The test for a == 0 comes before a - 1, which would wrap round for an unsigned index.
    for (size_t a = 0; a < m_areas.size(); ++a)
        if (m_areas[a].get() == area)
            return a == 0 ? nullptr : m_areas[a - 1].get();
    return last;
}

bool Continent::hasRewardScreenTexture(Accomplishment::Medal medal) const
{
    return !getRewardScreenTexture(medal).empty();
}

const std::string& Continent::getRewardScreenTexture(Accomplishment::Medal medal) const
{
    return isMedal(medal) ? m_rewardScreenTexture[medal] : s_noText;
}

const std::string& Continent::getRewardScreenDecorationTexture(Accomplishment::Medal medal) const
{
    return isMedal(medal) ? m_rewardScreenDecorationTexture[medal] : s_noText;
}

Weft::Vector2f Continent::getRewardScreenDecorationPosition(Accomplishment::Medal medal) const
{
    return isMedal(medal) ? m_rewardScreenDecorationPosition[medal] : Weft::Vector2f();
}

void Continent::getEarnedStoneTypes(Accomplishment::Medal medal, std::vector<int>& out) const
{
    // The base list stands in for a medal whose own list is empty; there is no step down to the
    // next lower medal, so Gold with an empty list gives the base types even when Silver has some.
    const std::vector<std::string>* list = &m_earnedStoneTypesBase;
    if (medal == Accomplishment::Bronze && !m_earnedStoneTypesBronze.empty())
        list = &m_earnedStoneTypesBronze;
    else if (medal == Accomplishment::Silver && !m_earnedStoneTypesSilver.empty())
        list = &m_earnedStoneTypesSilver;
    else if (medal == Accomplishment::Gold && !m_earnedStoneTypesGold.empty())
        list = &m_earnedStoneTypesGold;
    for (const std::string& text : *list)
        out.push_back(stoneTypeFromString(text));
}

void Continent::loadAreas(const TiXmlElement* element)
{
    readObjectList<ContinentArea>(element, "areas", m_areas);
}

} // namespace Gravelkeep
