#pragma once
// The player's persistent progress, kept as text in settings-store trees and written as soon as
// it changes (achievement progress excepted: see flushAchievementProgress), and the rules built
// on it: medals, unlocked continents and areas, the ammunition offered, and what crushing a
// castle sets off.
//
// Store layout (every value a decimal integer):
//   "castles-crushed" / <area object name> / <castle index> / "minShotsCrushed", "beatWithAreaStones"
//   "player-data" / "currentSkin";  "skins" / "skin_<n>" = 1;  "ranks" / <achievement index>
//   "unlocked-ammo", "unlocked-ammo" + char(48 + k) for k >= 1 / "lastSelectedType"
#include "engine/core/Object.h"
#include "engine/core/SharedObject.h"
#include "engine/core/Singleton.h"
#include "game/data/Accomplishment.h"
#include "game/data/Continent.h"
#include "game/data/ContinentArea.h"
#include "game/data/LevelInfo.h"
#include "game/data/LevelLocation.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Gravelkeep
{

class PlayerInfo : public Weft::Object, public Weft::ObjectSingleton<PlayerInfo>
{
    WEFT_DECLARE_CLASS(PlayerInfo)
public:
    typedef Accomplishment::Medal Medal;
    typedef Weft::SharedObject::Node Node;

    static constexpr int kSkinCount = 7; // skin 0 and the six rank skins

    // Opens the trees, one unlocked-ammunition tree per continent of the campaign loaded now plus
    // one for play without a continent, and raises the achievements to their stored progress.
    explicit PlayerInfo(const std::string& name = s_defaultName);
    ~PlayerInfo() override;

    static std::string getUnlockedAmmoTreeName(size_t k);

    // The player starts over: achievements reset in memory, every tree emptied and written.
    void resetProgress();
    bool consumeResetFlag(bool clear);

    // Castle operations: a castle outside the campaign is never crushed and records nothing.
    bool isCastleCrushed(const LevelInfo* castle) const;
    // -1 when the castle has no best count.
    int getMinShotsCrushed(const LevelInfo* castle) const;
    void recordCastleCrushed(const LevelInfo* castle, int shots, bool beatWithAreaStones);
    // The area's new StoneType on its first entry, else STONE_NONE. The area's mark reaches the
    // store with the next write of "castles-crushed".
    int takeNewStoneType(const LevelInfo* castle);

    // Null, or a continent outside the campaign, means play without a continent.
    void setLastSelectedStoneType(const Continent* continent, int stoneType);
    int getLastSelectedStoneType(const Continent* continent) const;

    // writeNow false leaves the write to the next flush of the achievement progress (a skin that
    // an achievement unlocks goes with it).
    void unlockSkin(int skinId, bool writeNow = true);
    bool isSkinUnlocked(int skinId) const;
    // 0 when none is stored or the stored one is no skin.
    int getCurrentSkin() const;
    void setCurrentSkin(int skinId);

    // Achievement progress is kept in memory: a change reaches the store with the next
    // flushAchievementProgress, or with any other write of the player data.
    int getSavedAchievementProgress(int achievementId);
    void setSavedAchievementProgress(int achievementId, int value);
    // Every achievement's progress into the tree, written at once.
    void saveAchievementProgress();
    bool hasUnsavedAchievementProgress() const { return m_hasUnsavedAchievements; }
    // Writes the pending achievement progress durably; nothing when none is pending.
    void flushAchievementProgress();
    // The frame loop's write: flushAchievementProgress when something is pending and the last
    // write of the player data was kAchievementWriteInterval or more ago (monotonic seconds).
    void flushAchievementProgressIfDue(double nowSeconds);
    static constexpr double kAchievementWriteInterval = 1.0;

    // False, out unchanged, unless the value under key is the whole decimal text of an int.
    static bool readInt(const Node& node, const std::string& key, int& out);
    static void writeInt(Node& node, const std::string& key, int value);

    // Progress rules -------------------------------------------------------------------------

    // Castles of the area holding the medal; None: castles crushed.
    size_t countCastlesWithMedalInArea(Medal medal, const ContinentArea* area) const;
    // Castles crushed with at least minMedal (a castle within its gold limit counts for any).
    size_t countCastlesCrushedInArea(const ContinentArea* area, Medal minMedal) const;
    // Over the continent's areas; null: over every continent.
    size_t countCastlesWithMedal(Medal medal, const Continent* continent) const;
    size_t countCastlesCrushed(const Continent* continent) const;
    // The first continent always; another once every castle of the previous one holds Bronze.
    bool isContinentUnlocked(const Continent* continent) const;
    // The first area of its continent always; another once every castle of the previous is crushed.
    bool isAreaUnlocked(const ContinentArea* area) const;
    // True, with out the highest medal that every castle holds, when every castle is crushed.
    bool isAreaCompleted(const ContinentArea* area, Medal& out) const;
    bool isContinentCompleted(const Continent* continent, Medal& out) const;
    // The last area of the leading run of completed areas; null: the first non-null result
    // over the continents in order.
    ContinentArea* getLastCompletedArea(const Continent* continent) const;
    bool isAreaBeatenWithAreaStones(const ContinentArea* area) const;
    // Appends the ammunition offered on the continent (null: play without one), sorted, without
    // repeats.
    void getAvailableStoneTypes(const Continent* continent, std::vector<int>& out) const;
    // Records the result of a beaten castle and sets off the accomplishments and achievements
    // that follow. Bit t + 1 of usedStoneTypesMask is set for every StoneType t released at it.
    void onCastleCrushed(const LevelInfo* castle, int shots, unsigned usedStoneTypesMask);

    Weft::SharedObject::Ptr m_pCastlesCrushed;
    std::vector<Weft::SharedObject::Ptr> m_vecUnlockedAmmo;
    Weft::SharedObject::Ptr m_pPlayerData;
    bool m_isProgressReset;

private:
    struct CastlePlace
    {
        const ContinentArea* m_pArea = nullptr;
        LevelLocation m_location;
    };
    static bool findCastle(const LevelInfo* castle, CastlePlace& out);
    const Node* findAreaNode(const ContinentArea* area) const;
    const Node* findCastleNode(const LevelInfo* castle) const;
    size_t treeIndexOf(const Continent* continent) const;
    Medal highestMedalOfAll(const Continent* continent) const;
    Medal highestMedalOfAll(const ContinentArea* area) const;
    void appendStoneTypesOf(const Continent* continent, std::vector<int>& out) const;
    void writePlayerData();

    bool m_hasUnsavedAchievements = false;
    double m_lastPlayerDataWrite = -1.0e300;
};

} // namespace Gravelkeep
