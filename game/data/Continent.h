#pragma once
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "game/data/Accomplishment.h"
#include "game/data/ContinentArea.h"
#include "game/data/LevelLocation.h"

#include <string>
#include <vector>

namespace Gravelkeep
{

// One continent: its areas in order, its map and placards, its reward letter per medal and the
// ammunition it offers once all its areas are finished.
class Continent : public Weft::Object
{
    WEFT_DECLARE_CLASS(Continent)
public:
    static constexpr size_t kMedalCount = 4; // the arrays below are indexed by Accomplishment::Medal

    explicit Continent(const std::string& name = s_defaultName);
    ~Continent() override;

    // Members, then the "areas" list of the same element.
    void loadFromXml(const TiXmlElement* element) override;

    // True, with out's area and castle indices set, when one of the areas holds the castle
    // (compared by identity, first position wins); false with out untouched otherwise.
    bool locateLevel(const LevelInfo* level, LevelLocation& out) const;
    // Null when index is past the last area.
    ContinentArea* getArea(size_t index) const;
    size_t getAreaCount() const { return m_areas.size(); }
    // First area whose object name equals name ignoring case, or null.
    ContinentArea* findAreaByName(const std::string& name) const;
    size_t getLevelCount() const;
    // Null gives the first area; an area gives the one after it (null after the last, or for an
    // area of another continent).
    ContinentArea* getNextArea(const ContinentArea* area) const;
    // Null gives the last area; the first gives null; an area of another continent gives the last.
    ContinentArea* getPreviousArea(const ContinentArea* area) const;

    bool hasRewardScreenTexture(Accomplishment::Medal medal) const;
    // The empty text (or (0, 0)) for a value outside the medals.
    const std::string& getRewardScreenTexture(Accomplishment::Medal medal) const;
    const std::string& getRewardScreenDecorationTexture(Accomplishment::Medal medal) const;
    Weft::Vector2f getRewardScreenDecorationPosition(Accomplishment::Medal medal) const;
    // Appends the StoneTypes of the medal's earned list, or of the base list when that one is
    // empty or the medal is None.
    void getEarnedStoneTypes(Accomplishment::Medal medal, std::vector<int>& out) const;
    void loadAreas(const TiXmlElement* element);

    std::string m_displayName;
    std::string m_regionMapTextureName;
    std::string m_continentNameTextureName;
    std::string m_placardTextureName;
    std::string m_placardDisabledTextureName;       // while the continent is locked
    std::string m_rewardScreenTexture[kMedalCount]; // empty: no reward letter for that medal
    std::string m_rewardScreenLetterTextFirstCrush;
    std::string m_rewardScreenLetterTextFirstUnlock;
    std::string m_rewardScreenLetterTextUpgrade;
    Weft::Vector2f m_rewardScreenLetterTextPosition;
    std::string m_rewardScreenDecorationTexture[kMedalCount]; // empty: none
    Weft::Vector2f m_rewardScreenDecorationPosition[kMedalCount];
    std::vector<std::string> m_earnedStoneTypesBase;
    std::vector<std::string> m_earnedStoneTypesBronze;
    std::vector<std::string> m_earnedStoneTypesSilver;
    std::vector<std::string> m_earnedStoneTypesGold;
    bool m_doesWantUpsale; // loaded and saved only
    std::vector<ContinentArea::Ptr> m_areas;
};

} // namespace Gravelkeep
