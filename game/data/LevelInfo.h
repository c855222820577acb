#pragma once
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"

#include <string>

namespace Gravelkeep
{

// One castle of the campaign.
class LevelInfo : public Weft::Object
{
    WEFT_DECLARE_CLASS(LevelInfo)
public:
    explicit LevelInfo(const std::string& name = s_defaultName);
    ~LevelInfo() override;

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
