#pragma once
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "game/data/Accomplishment.h"

#include <string>

namespace Gravelkeep
{

// The most shots for each medal of a castle. Each medal is tested against its own limit by itself.
struct MedalLimits
{
    int m_gold;
    int m_silver;
    int m_bronze;

    // Whether a result of `shots` holds the medal; every result holds None, a negative one (no
    // result) holds nothing, nor does any value that names no medal.
    bool holds(Accomplishment::Medal medal, int shots) const;
    // The medal a result earns: None beyond the bronze limit, else the highest one it holds.
    Accomplishment::Medal medalFor(int shots) const;
};

// One castle of the campaign.
class LevelInfo : public Weft::Object
{
    WEFT_DECLARE_CLASS(LevelInfo)
public:
    explicit LevelInfo(const std::string& name = s_defaultName);
    ~LevelInfo() override;

    MedalLimits getMedalLimits() const
    {
        return MedalLimits{m_shotsForGold, m_shotsForSilver, m_shotsForBronze};
    }

    std::string m_levelName;
    std::string m_authorName;
    int m_shotsForGold; // most shots for each medal
    int m_shotsForSilver;
    int m_shotsForBronze;
    std::string m_levelData; // the castle as a level data string
    Weft::Vector2f m_castleLocationOnAreaMap;
    bool m_isCastleDisabled; // shown dimmed on the area screen
};

} // namespace Gravelkeep
