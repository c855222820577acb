#pragma once
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "game/data/LevelInfo.h"

#include <string>
#include <vector>

namespace Gravelkeep
{

// One area of a continent: its castles in order, its map and placard, and its ammunition.
class ContinentArea : public Weft::Object
{
    WEFT_DECLARE_CLASS(ContinentArea)
public:
    explicit ContinentArea(const std::string& name = s_defaultName);
    ~ContinentArea() override;

    // Members, then the "levels" list of the same element.
    void loadFromXml(const TiXmlElement* element) override;

    // Null when index is past the last castle.
    LevelInfo* getLevel(size_t index) const;
    size_t getLevelCount() const { return m_levels.size(); }
    // Appends the StoneType of each of m_availableStoneTypes, in order.
    void getAvailableStoneTypes(std::vector<int>& out) const;
    void loadLevels(const TiXmlElement* element);

    std::string m_displayName;
    std::string m_areaMapTextureName;
    std::string m_placardTextureName;
    Weft::Vector2f m_placardLocation; // on the continent's map
    std::string m_newStoneType;       // announced when the area is first entered
    std::vector<std::string> m_availableStoneTypes;
    std::vector<LevelInfo::Ptr> m_levels;
};

} // namespace Gravelkeep
