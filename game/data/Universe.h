#pragma once
#include "engine/core/Object.h"
#include "engine/core/Singleton.h"
#include "game/data/Continent.h"
#include "game/data/LevelLocation.h"

#include <string>
#include <vector>

namespace Gravelkeep
{

// The root of the campaign tree, read once from "universe.xml"; order is meaning throughout.
class Universe : public Weft::Object, public Weft::ObjectSingleton<Universe>
{
    WEFT_DECLARE_CLASS(Universe)
public:
    static constexpr size_t kNotFound = LevelLocation::kNone;

    // The empty campaign, made the singleton.
    explicit Universe(const std::string& name = s_defaultName);
    ~Universe() override;

    // Members, then the "continents" list of the same element.
    void loadFromXml(const TiXmlElement* element) override;
    // A missing or malformed file leaves the campaign as it was (empty at start-up) and gives
    // false.
    bool loadFromFile(const std::string& path);

    // Through the singleton; every index kNone when there is none or the castle is not in it.
    static LevelLocation findLevel(const LevelInfo* level);
    void locateLevel(LevelLocation& out, const LevelInfo* level) const;
    static bool isInFirstArea(const LevelInfo* level);
    static Continent* findContinentOfArea(const ContinentArea* area);

    // Null when index is past the last continent.
    Continent* getContinent(size_t index) const;
    size_t getContinentCount() const { return m_continents.size(); }
    size_t indexOfContinent(const Continent* continent) const; // kNotFound when not in it
    // First area, over the continents in order, whose object name equals name ignoring case.
    ContinentArea* findArea(const std::string& name) const;
    void loadContinents(const TiXmlElement* element);

    std::vector<Continent::Ptr> m_continents;
};

} // namespace Gravelkeep
