/*
 * Keeps the player's progress in shared-object trees and derives from it what is crushed,
 * unlocked, completed and offered. Setters change a tree in memory and either flush it at once or
 * mark it for a later write, while the rules count afresh from the trees and the campaign on each
 * call, so no totals have to be kept in step. onCastleCrushed ties this together: it takes counts,
 * records the result, counts again and rewards the difference. The campaign has to be loaded
 * before this object is built, because the constructor makes one ammo tree per continent.
 */
#include "game/data/PlayerInfo.h"

#include "engine/core/Platform.h"
#include "engine/core/Property.h"
#include "game/data/AccomplishmentAreaCrushed.h"
#include "game/data/AccomplishmentContinentCrushed.h"
#include "game/data/AccomplishmentQueue.h"
#include "game/data/Achievements.h"
#include "game/data/StoneType.h"
#include "game/data/Universe.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <locale>
#include <sstream>
#include <strings.h>

namespace Gravelkeep
{

namespace
{

typedef PlayerInfo::Node Node;
typedef Accomplishment::Medal Medal;

// These texts are the tree names and keys of stored progress, so changing one makes the values
// saved under the old text unreachable.
const char* const kCastlesCrushed = "castles-crushed";
const char* const kPlayerData = "player-data";
const char* const kUnlockedAmmo = "unlocked-ammo";
const char* const kMinShotsCrushed = "minShotsCrushed";
const char* const kBeatWithAreaStones = "beatWithAreaStones";
const char* const kCurrentSkin = "currentSkin";
const char* const kSkins = "skins";
const char* const kRanks = "ranks";
const char* const kLastSelectedType = "lastSelectedType";

// Every stone type once all castles of the last continent hold Gold, in the order offered.
const int kAllStoneTypes[] = {STONE_LARGE_CLUSTER, STONE_BOMB_CLUSTER,   STONE_BOMB_FIRE,
                              STONE_BOMB_BIG,      STONE_POTION,         STONE_DISSOLVER,
                              STONE_MOONSTONE,     STONE_MURDER_OF_CROWS};
// Play without a continent never offers these, and offers at most this many types.
const int kNotOfferedWithoutContinent[] = {STONE_MEDIUM, STONE_LARGE, STONE_BOMB};
const size_t kMaxStoneTypesWithoutContinent = 8;

std::string decimal(size_t value)
{
    return std::to_string(value);
}

std::string skinKey(int skinId)
{
    return "skin_" + std::to_string(skinId);
}

// Looks up without creating, unlike operator[] on the map. The rules depend on that, because the
// mere presence of a castle or area node counts as progress.
const Node* findChild(const Node& node, const std::string& key)
{
    const auto found = node.m_children.find(key);
    return found == node.m_children.end() ? nullptr : &found->second;
}

bool equalsIgnoringCase(const std::string& a, const char* b)
{
    return a.size() == std::char_traits<char>::length(b) && strcasecmp(a.c_str(), b) == 0;
}

// The whole text is a decimal number of 32 bits, as writeInt writes one.
bool readsAsInt(const std::string& text, int& out)
{
    size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
    if (i == text.size())
        return false;
    long long value = 0;
    for (; i < text.size(); ++i)
    {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
        // Stopping inside the loop keeps a long run of digits from overflowing value. The bound is
        // one above INT32_MAX so that -2147483648 still gets through, while 2147483648 without the
        // sign is refused by the range test below.
        if (value > 2147483648LL)
            return false;
    }
    if (text[0] == '-')
        value = -value;
    if (value < INT32_MIN || value > INT32_MAX)
        return false;
    out = static_cast<int>(value);
    return true;
}

// Leaves out, each with one warning, the values of node (at path in the store) that are not
// whole numbers, as every value of the progress is; true when it left out any.
bool dropUnreadableValues(const std::string& store, Node& node, const std::string& path)
{
    bool dropped = false;
    for (auto it = node.m_values.begin(); it != node.m_values.end();)
    {
        int value = 0;
        if (readsAsInt(it->second, value))
        {
            ++it;
            continue;
        }
        std::cerr << "WARNING: PlayerInfo: the value of '" << path + it->first << "' in the store '" << store
                  << "' is not a whole number; it is left out, and the store's file is kept aside before it is "
                     "written again."
                  << std::endl;
        it = node.m_values.erase(it);
        dropped = true;
    }
    // The recursive call stands left of the || so that it runs for each child even after something
    // was dropped.
    for (auto& child : node.m_children)
        dropped = dropUnreadableValues(store, child.second, path + child.first + "/") || dropped;
    return dropped;
}

void checkStoredValues(Weft::SharedObject& tree)
{
    if (dropUnreadableValues(tree.getName(), tree.getData(), ""))
        tree.setStoredTreeAside();
}

// A best count that is absent, or negative (no shot count is), is no best at all: reading it as
// -1 would put the castle within every limit.
bool readBest(const Node& castleNode, int& best)
{
    return PlayerInfo::readInt(castleNode, kMinShotsCrushed, best) && best >= 0;
}

// Every crushed castle holds None, with or without a best count.
bool holdsMedal(const LevelInfo& castle, const Node& castleNode, Medal medal)
{
    if (medal == Accomplishment::None)
        return true;
    int best = 0;
    // The castle's current limits are applied to the stored shots, so changing a limit in the
    // campaign also changes medals that were earned before.
    return readBest(castleNode, best) && castle.getMedalLimits().holds(medal, best);
}

void sortWithoutRepeats(std::vector<int>& values)
{
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
}

const Universe* campaign()
{
    return Universe::getInstance();
}

// The continent achievements, by the continent's object name ignoring case; -1 for others.
int continentAchievement(const Continent& continent, bool crushed)
{
    const std::string& name = continent.getName();
    if (equalsIgnoringCase(name, "Arcturia"))
        return crushed ? ACHIEVEMENT_PACK_1_CRUSHED : ACHIEVEMENT_PACK_1;
    if (equalsIgnoringCase(name, "SkullIsland"))
        return crushed ? ACHIEVEMENT_PACK_2_CRUSHED : ACHIEVEMENT_PACK_2;
    if (equalsIgnoringCase(name, "OrvelIsles"))
        return crushed ? ACHIEVEMENT_PACK_3_CRUSHED : ACHIEVEMENT_PACK_3;
    return -1;
}

} // namespace

WEFT_CLASS(PlayerInfo, Weft::Object)
void PlayerInfo::bindClass(Weft::ClassInfo&)
{
}

PlayerInfo::PlayerInfo(const std::string& name) : Weft::Object(name, true), m_isProgressReset(false)
{
    m_pCastlesCrushed = Weft::SharedObject::getLocal(kCastlesCrushed);
    // The number of ammo trees is fixed here from the continents known at this moment. The loop
    // includes the count itself: three continents give four trees, the last one for play without a
    // continent, and no campaign gives a single tree.
    const size_t continentCount = campaign() ? campaign()->getContinentCount() : 0;
    for (size_t k = 0; k <= continentCount; ++k)
        m_vecUnlockedAmmo.push_back(Weft::SharedObject::getLocal(getUnlockedAmmoTreeName(k)));
    m_pPlayerData = Weft::SharedObject::getLocal(kPlayerData);
    // Stored progress is outside input: what does not read as what it stands for is left out,
    // and kept on disk beside the rewritten file.
    checkStoredValues(*m_pCastlesCrushed);
    for (const Weft::SharedObject::Ptr& tree : m_vecUnlockedAmmo)
        checkStoredValues(*tree);
    checkStoredValues(*m_pPlayerData);
    installSingleton();
    // From now on the in-memory achievements never fall below what is stored, whenever (or
    // whether) the game service answers.
    Achievements::mergeSavedProgress();
}

PlayerInfo::~PlayerInfo() = default;

std::string PlayerInfo::getUnlockedAmmoTreeName(size_t k)
{
    if (k == 0)
        return kUnlockedAmmo;
    // One character of code 48 + k; beyond the last byte value the trees share that name.
    const size_t code = std::min<size_t>(48 + k, 255);
    // So k = 1 ends in the digit 1, but k = 10 ends in a colon (code 58), not in two digits.
    // Stored trees are found by these names, so the scheme has to stay as it is.
    return std::string(kUnlockedAmmo) + static_cast<char>(static_cast<unsigned char>(code));
}

void PlayerInfo::resetProgress()
{
    // Stays set until consumeResetFlag is called with clear, so that other code can learn of the
    // reset afterwards.
    m_isProgressReset = true;
    Achievements::reset(false);
    m_pCastlesCrushed->clear();
    m_pCastlesCrushed->flush();
    m_pPlayerData->clear();
    writePlayerData();
    for (const Weft::SharedObject::Ptr& tree : m_vecUnlockedAmmo)
    {
        tree->clear();
        tree->flush();
    }
}

bool PlayerInfo::consumeResetFlag(bool clear)
{
    const bool wasReset = m_isProgressReset;
    if (clear)
        m_isProgressReset = false;
    return wasReset;
}

bool PlayerInfo::findCastle(const LevelInfo* castle, CastlePlace& out)
{
    const Universe* universe = campaign();
    if (!universe || !castle)
        return false;
    universe->locateLevel(out.m_location, castle);
    if (!out.m_location.isInCampaign())
        return false;
    out.m_pArea = universe->getContinent(out.m_location.m_iContinent)->getArea(out.m_location.m_iArea);
    return out.m_pArea != nullptr;
}

const Node* PlayerInfo::findAreaNode(const ContinentArea* area) const
{
    // Matched by the area's exact object name: areas that shared a name would share one record,
    // and renaming an area hides its progress.
    return area ? findChild(m_pCastlesCrushed->getData(), area->getName()) : nullptr;
}

const Node* PlayerInfo::findCastleNode(const LevelInfo* castle) const
{
    CastlePlace place;
    if (!findCastle(castle, place))
        return nullptr;
    const Node* areaNode = findAreaNode(place.m_pArea);
    // The castle's key is its position in the area as text, "0" for the first, so reordering the
    // castles of an area hands stored results to other castles.
    return areaNode ? findChild(*areaNode, decimal(place.m_location.m_iLevel)) : nullptr;
}

bool PlayerInfo::isCastleCrushed(const LevelInfo* castle) const
{
    // The node alone decides, so a castle whose best count was left out as unreadable still counts
    // as crushed.
    return findCastleNode(castle) != nullptr;
}

int PlayerInfo::getMinShotsCrushed(const LevelInfo* castle) const
{
    const Node* castleNode = findCastleNode(castle);
    int best = -1;
    if (!castleNode || !readInt(*castleNode, kMinShotsCrushed, best))
        return -1;
    return best;
}

void PlayerInfo::recordCastleCrushed(const LevelInfo* castle, int shots, bool beatWithAreaStones)
{
    CastlePlace place;
    if (!findCastle(castle, place))
        return;
    // operator[] creates the area and castle nodes on the first crush. Their presence is what
    // marks the castle as crushed and keeps takeNewStoneType from announcing the area afterwards.
    Node& areaNode = m_pCastlesCrushed->getData().m_children[place.m_pArea->getName()];
    Node& castleNode = areaNode.m_children[decimal(place.m_location.m_iLevel)];
    // A stored best is replaced just by a lower count: with 3 stored, a result of 5 keeps 3 and a
    // result of 2 becomes the new best.
    int best = shots;
    int stored = 0;
    if (readBest(castleNode, stored))
        best = std::min(stored, shots);
    // The stored mark is read first and carried over, so once it is 1 a later crush with other
    // stones, or beyond the bronze limit, does not take it away.
    int beat = 0;
    readInt(castleNode, kBeatWithAreaStones, beat);
    if (beatWithAreaStones && castle->getMedalLimits().holds(Accomplishment::Bronze, shots))
        beat = 1;
    writeInt(castleNode, kMinShotsCrushed, best);
    writeInt(castleNode, kBeatWithAreaStones, beat);
    m_pCastlesCrushed->flush();
}

int PlayerInfo::takeNewStoneType(const LevelInfo* castle)
{
    CastlePlace place;
    if (!findCastle(castle, place))
        return STONE_NONE;
    std::map<std::string, Node>& areas = m_pCastlesCrushed->getData().m_children;
    if (areas.count(place.m_pArea->getName()))
        return STONE_NONE;
    // Creating the empty area node is the mark that the area has been entered, so a second call
    // gives STONE_NONE. The node holds no castle nodes and so adds nothing to the crushed counts.
    areas[place.m_pArea->getName()];
    return stoneTypeFromString(place.m_pArea->m_newStoneType);
}

size_t PlayerInfo::treeIndexOf(const Continent* continent) const
{
    // The last tree serves both play without a continent and a continent the campaign does not
    // know. With three continents the trees are 0 to 3, and a k of 3 or more lands on 3.
    const size_t withoutContinent = m_vecUnlockedAmmo.size() - 1;
    const size_t k = campaign() ? campaign()->indexOfContinent(continent) : Universe::kNotFound;
    return k < withoutContinent ? k : withoutContinent;
}

void PlayerInfo::setLastSelectedStoneType(const Continent* continent, int stoneType)
{
    Weft::SharedObject& tree = *m_vecUnlockedAmmo[treeIndexOf(continent)];
    int stored = 0;
    readInt(tree.getData(), kLastSelectedType, stored);
    if (stored == stoneType)
        return;
    writeInt(tree.getData(), kLastSelectedType, stoneType);
    tree.flush();
}

int PlayerInfo::getLastSelectedStoneType(const Continent* continent) const
{
    // The continent sets the type that is returned when nothing usable is stored; a stored value
    // outside STONE_SMALL to STONE_MOONSTONE is ignored, not moved to the nearest valid type.
    int type = STONE_SMALL;
    if (continent && continent->getName() == "SkullIsland")
        type = STONE_BOMB_FIRE;
    else if (continent && continent->getName() == "OrvelIsles")
        type = STONE_MURDER_OF_CROWS;
    int stored = 0;
    if (readInt(m_vecUnlockedAmmo[treeIndexOf(continent)]->getData(), kLastSelectedType, stored) &&
        stored >= STONE_SMALL && stored <= STONE_MOONSTONE)
        type = stored;
    return type;
}

void PlayerInfo::unlockSkin(int skinId, bool writeNow)
{
    if (skinId == 0)
        return;
    writeInt(m_pPlayerData->getData().m_children[kSkins], skinKey(skinId), 1);
    // Without writeNow the change waits in memory under the mark it shares with the achievements,
    // so the next write of the player data stores it.
    if (writeNow)
        writePlayerData();
    else
        m_hasUnsavedAchievements = true;
}

bool PlayerInfo::isSkinUnlocked(int skinId) const
{
    if (skinId == 0)
        return true;
    const Node* skins = findChild(m_pPlayerData->getData(), kSkins);
    return skins && skins->m_values.count(skinKey(skinId)) != 0;
}

int PlayerInfo::getCurrentSkin() const
{
    int skin = 0;
    // The range is applied when reading: a stored value below 0, or from kSkinCount up, gives skin
    // 0.
    if (!readInt(m_pPlayerData->getData(), kCurrentSkin, skin) || skin < 0 || skin >= kSkinCount)
        return 0;
    return skin;
}

void PlayerInfo::setCurrentSkin(int skinId)
{
    if (skinId != 0)
        Achievements::addProgress(ACHIEVEMENT_OUTFITTER, 1);
    writeInt(m_pPlayerData->getData(), kCurrentSkin, skinId);
    writePlayerData();
}

int PlayerInfo::getSavedAchievementProgress(int achievementId)
{
    // The cast turns a negative id into a large unsigned number, so one comparison refuses ids on
    // both sides of the range; -1 becomes 4294967295.
    if (static_cast<unsigned>(achievementId) >= static_cast<unsigned>(ACHIEVEMENT_COUNT))
        return 0;
    int value = 0;
    if (!readInt(m_pPlayerData->getData().m_children[kRanks], decimal(achievementId), value))
        return 0;
    return value;
}

void PlayerInfo::setSavedAchievementProgress(int achievementId, int value)
{
    if (static_cast<unsigned>(achievementId) >= static_cast<unsigned>(ACHIEVEMENT_COUNT))
        return;
    writeInt(m_pPlayerData->getData().m_children[kRanks], decimal(achievementId), value);
    // The value stays in memory until the player data is next written; the mark is what makes the
    // two flush methods act.
    m_hasUnsavedAchievements = true;
}

void PlayerInfo::saveAchievementProgress()
{
    Node& ranks = m_pPlayerData->getData().m_children[kRanks];
    for (int i = 0; i < ACHIEVEMENT_COUNT; ++i)
        writeInt(ranks, decimal(i), static_cast<int>(Achievements::getAchievement(i).m_progress));
    writePlayerData();
}

void PlayerInfo::flushAchievementProgress()
{
    if (m_hasUnsavedAchievements)
        writePlayerData();
}

void PlayerInfo::flushAchievementProgressIfDue(double nowSeconds)
{
    // nowSeconds has to come from the same clock as Weft::Platform::getTimeSeconds, which
    // writePlayerData uses for the last write time. The interval counts from any write of the
    // player data, so changing the skin restarts it as well.
    if (m_hasUnsavedAchievements && nowSeconds - m_lastPlayerDataWrite >= kAchievementWriteInterval)
        writePlayerData();
}

void PlayerInfo::writePlayerData()
{
    m_pPlayerData->flush();
    m_hasUnsavedAchievements = false;
    m_lastPlayerDataWrite = Weft::Platform::getTimeSeconds();
}

bool PlayerInfo::readInt(const Node& node, const std::string& key, int& out)
{
    const auto found = node.m_values.find(key);
    // out keeps its value when the key is absent or its text is not an int, so callers preset it
    // with what they want in that case.
    return found != node.m_values.end() && readsAsInt(found->second, out);
}

void PlayerInfo::writeInt(Node& node, const std::string& key, int value)
{
    node.m_values[key] = std::to_string(value);
}

// Progress rules -----------------------------------------------------------------------------

size_t PlayerInfo::countCastlesWithMedalInArea(Medal medal, const ContinentArea* area) const
{
    const Node* areaNode = findAreaNode(area);
    if (!areaNode || medal < Accomplishment::None || medal > Accomplishment::Gold)
        return 0;
    size_t count = 0;
    // Walks the campaign's castles, not the stored nodes, so records for positions the area does
    // not have are left out. The count therefore cannot exceed getLevelCount, which the equality
    // tests of the completion rules rely on.
    for (size_t i = 0; i < area->m_levels.size(); ++i)
    {
        const Node* castleNode = findChild(*areaNode, decimal(i));
        if (castleNode && holdsMedal(*area->m_levels[i], *castleNode, medal))
            ++count;
    }
    return count;
}

// Differs from countCastlesWithMedalInArea where limits are out of order: with gold 6 and bronze
// 5, a best of 6 counts here for Bronze but not there. A Gold minimum is met through the gold
// limit alone.
size_t PlayerInfo::countCastlesCrushedInArea(const ContinentArea* area, Medal minMedal) const
{
    const Node* areaNode = findAreaNode(area);
    if (!areaNode)
        return 0;
    size_t count = 0;
    for (size_t i = 0; i < area->m_levels.size(); ++i)
    {
        const Node* castleNode = findChild(*areaNode, decimal(i));
        if (!castleNode)
            continue;
        const LevelInfo& castle = *area->m_levels[i];
        int best = 0;
        const bool hasBest = readBest(*castleNode, best);
        const MedalLimits limits = castle.getMedalLimits();
        // Within the gold limit counts for every minimum, whatever the lower medals' own limits.
        if (minMedal == Accomplishment::None ||
            (hasBest && (limits.holds(Accomplishment::Gold, best) ||
                         ((minMedal == Accomplishment::Bronze || minMedal == Accomplishment::Silver) &&
                          limits.holds(minMedal, best)))))
            ++count;
    }
    return count;
}

size_t PlayerInfo::countCastlesWithMedal(Medal medal, const Continent* continent) const
{
    size_t count = 0;
    if (continent)
    {
        for (const ContinentArea::Ptr& area : continent->m_areas)
            count += countCastlesWithMedalInArea(medal, area.get());
    }
    else if (campaign())
    {
        for (const Continent::Ptr& each : campaign()->m_continents)
            count += countCastlesWithMedal(medal, each.get());
    }
    return count;
}

size_t PlayerInfo::countCastlesCrushed(const Continent* continent) const
{
    size_t count = 0;
    if (continent)
    {
        for (const ContinentArea::Ptr& area : continent->m_areas)
            count += countCastlesCrushedInArea(area.get(), Accomplishment::None);
    }
    else if (campaign())
    {
        for (const Continent::Ptr& each : campaign()->m_continents)
            count += countCastlesCrushed(each.get());
    }
    return count;
}

bool PlayerInfo::isContinentUnlocked(const Continent* continent) const
{
    if (!campaign())
        return false;
    const size_t index = campaign()->indexOfContinent(continent);
    if (index == Universe::kNotFound)
        return false;
    if (index == 0)
        return true;
    const Continent* previous = campaign()->getContinent(index - 1);
    // Bronze on each castle of the preceding continent opens this one; crushing them beyond the
    // bronze limit is not enough. A preceding continent without castles compares 0 with 0 and so
    // opens it too.
    return countCastlesWithMedal(Accomplishment::Bronze, previous) == previous->getLevelCount();
}

bool PlayerInfo::isAreaUnlocked(const ContinentArea* area) const
{
    const Continent* continent = Universe::findContinentOfArea(area);
    if (!continent)
        return false;
    // The first area has no predecessor and is open. A later one needs each castle of the area
    // before it crushed, at any medal, which is a looser rule than the Bronze that continents ask
    // for.
    const ContinentArea* previous = continent->getPreviousArea(area);
    if (!previous)
        return true;
    return countCastlesWithMedalInArea(Accomplishment::None, previous) == previous->getLevelCount();
}

Accomplishment::Medal PlayerInfo::highestMedalOfAll(const ContinentArea* area) const
{
    const size_t count = area->getLevelCount();
    // Tried from the top, so the first match is the highest. An area without castles matches Gold
    // at once, as 0 == 0.
    for (Medal medal : {Accomplishment::Gold, Accomplishment::Silver, Accomplishment::Bronze})
        if (countCastlesWithMedalInArea(medal, area) == count)
            return medal;
    return Accomplishment::None;
}

Accomplishment::Medal PlayerInfo::highestMedalOfAll(const Continent* continent) const
{
    const size_t count = continent->getLevelCount();
    for (Medal medal : {Accomplishment::Gold, Accomplishment::Silver, Accomplishment::Bronze})
        if (countCastlesWithMedal(medal, continent) == count)
            return medal;
    return Accomplishment::None;
}

bool PlayerInfo::isAreaCompleted(const ContinentArea* area, Medal& out) const
{
    // Completed means each castle is crushed, with or without a medal. out is written just on
    // success, so a caller's preset value survives a false answer.
    if (!area || countCastlesWithMedalInArea(Accomplishment::None, area) != area->getLevelCount())
        return false;
    out = highestMedalOfAll(area);
    return true;
}

bool PlayerInfo::isContinentCompleted(const Continent* continent, Medal& out) const
{
    if (!continent || countCastlesCrushed(continent) != continent->getLevelCount())
        return false;
    out = highestMedalOfAll(continent);
    return true;
}

ContinentArea* PlayerInfo::getLastCompletedArea(const Continent* continent) const
{
    // Without a continent, the first one in campaign order that has a completed area answers, even
    // when a later continent has completed areas too.
    if (!continent)
    {
        if (campaign())
            for (const Continent::Ptr& each : campaign()->m_continents)
                if (ContinentArea* area = getLastCompletedArea(each.get()))
                    return area;
        return nullptr;
    }
    ContinentArea* last = nullptr;
    for (const ContinentArea::Ptr& area : continent->m_areas)
    {
        Medal medal = Accomplishment::None;
        // Stops at the first gap: with areas 1, 2 and 4 completed the answer is 2, so getNextArea
        // leads to area 3, the one still to be finished.
        if (!isAreaCompleted(area.get(), medal))
            break;
        last = area.get();
    }
    return last;
}

bool PlayerInfo::isAreaBeatenWithAreaStones(const ContinentArea* area) const
{
    const Node* areaNode = findAreaNode(area);
    if (!areaNode)
        return false;
    for (size_t i = 0; i < area->m_levels.size(); ++i)
    {
        const Node* castleNode = findChild(*areaNode, decimal(i));
        int beat = 0;
        if (!castleNode || !readInt(*castleNode, kBeatWithAreaStones, beat) || beat != 1)
            return false;
    }
    return true;
}

void PlayerInfo::appendStoneTypesOf(const Continent* continent, std::vector<int>& out) const
{
    const Universe* universe = campaign();
    const Continent* last = universe ? universe->getContinent(universe->getContinentCount() - 1) : nullptr;
    if (last && countCastlesWithMedal(Accomplishment::Gold, last) == last->getLevelCount())
    {
        out.insert(out.end(), std::begin(kAllStoneTypes), std::end(kAllStoneTypes));
    }
    else if (const ContinentArea* next = continent->getNextArea(getLastCompletedArea(continent)))
    {
        // The types come from the first area not yet completed. With none completed,
        // getLastCompletedArea gives null, and getNextArea turns that into the first area.
        next->getAvailableStoneTypes(out);
    }
    else if (continent->getLevelCount() > 0)
    {
        // The result of isContinentCompleted is not needed: on false medal stays None, which
        // selects the base list.
        Medal medal = Accomplishment::None;
        isContinentCompleted(continent, medal);
        continent->getEarnedStoneTypes(medal, out);
    }
    // Sorting first: removing adjacent repeats of an unsorted list leaves repeats.
    sortWithoutRepeats(out);
}

void PlayerInfo::getAvailableStoneTypes(const Continent* continent, std::vector<int>& out) const
{
    if (continent)
    {
        appendStoneTypesOf(continent, out);
        return;
    }
    if (campaign())
        for (const Continent::Ptr& each : campaign()->m_continents)
            appendStoneTypesOf(each.get(), out);
    // Runs after the types of all continents are merged, and also removes these types from
    // whatever out held before the call.
    for (int type : kNotOfferedWithoutContinent)
        out.erase(std::remove(out.begin(), out.end(), type), out.end());
    if (out.empty())
        out.push_back(STONE_SMALL_CLUSTER);
    // The list is sorted without repeats here, so this keeps the largest distinct types.
    if (out.size() > kMaxStoneTypesWithoutContinent)
        out.erase(out.begin(), out.end() - kMaxStoneTypesWithoutContinent);
    sortWithoutRepeats(out);
}

void PlayerInfo::onCastleCrushed(const LevelInfo* castle, int shots, unsigned usedStoneTypesMask)
{
    CastlePlace place;
    if (!findCastle(castle, place))
        return;
    const Universe& universe = *campaign();
    const size_t c = place.m_location.m_iContinent;
    const Continent* continent = universe.getContinent(c);
    const ContinentArea* area = place.m_pArea;
    const size_t continentCount = continent->getLevelCount();
    const size_t areaCount = area->getLevelCount();

    // The state before the crush has to be taken before recordCastleCrushed changes the tree. The
    // queued rewards below depend on a difference between the two states, so repeating a result in
    // a finished continent queues nothing.
    const bool allGoldBefore = countCastlesWithMedal(Accomplishment::Gold, continent) == continentCount;
    const bool allSilverBefore =
        allGoldBefore || countCastlesWithMedal(Accomplishment::Silver, continent) == continentCount;
    const bool allBronzeBefore =
        allSilverBefore || countCastlesWithMedal(Accomplishment::Bronze, continent) == continentCount;
    const size_t crushedBefore = countCastlesCrushed(continent);
    const size_t areaCrushedBefore = countCastlesCrushedInArea(area, Accomplishment::None);

    bool withAreaStones = usedStoneTypesMask != 0;
    if (withAreaStones)
    {
        std::vector<int> areaTypes;
        area->getAvailableStoneTypes(areaTypes);
        // Bit type + 1 of the mask stands for a stone type, so type 3 is tested with 1 << 4 = 16.
        // A single used type that the area does not offer is enough to lose the mark, and an empty
        // mask never earns it.
        for (int type = STONE_SMALL; type <= STONE_MOONSTONE; ++type)
            if ((usedStoneTypesMask & (1u << (type + 1))) &&
                std::find(areaTypes.begin(), areaTypes.end(), type) == areaTypes.end())
                withAreaStones = false;
    }

    recordCastleCrushed(castle, shots, withAreaStones);

    // Compared before and after, so the area is announced by the crush that brings the count from,
    // say, 4 of 5 to 5 of 5, and not by later ones.
    if (areaCrushedBefore != areaCount && countCastlesCrushedInArea(area, Accomplishment::None) == areaCount)
    {
        AccomplishmentAreaCrushed::Ptr crushed(new AccomplishmentAreaCrushed(""));
        crushed->m_iContinent = c;
        crushed->m_iArea = place.m_location.m_iArea;
        queueAccomplishment(crushed);
    }

    const bool allGoldNow = countCastlesWithMedal(Accomplishment::Gold, continent) == continentCount;
    Medal medal = Accomplishment::None;
    if (!allGoldBefore && allGoldNow)
    {
        medal = Accomplishment::Gold;
        if (continent->getName() == "Arcturia")
            setLastSelectedStoneType(continent, STONE_POTION);
    }
    // max keeps the highest medal: a crush that takes the continent from unfinished to all Gold
    // can pass all three tests and still ends as Gold.
    if (!allSilverBefore && countCastlesWithMedal(Accomplishment::Silver, continent) == continentCount)
        medal = std::max(medal, Accomplishment::Silver);
    if (!allBronzeBefore && countCastlesWithMedal(Accomplishment::Bronze, continent) == continentCount)
        medal = std::max(medal, Accomplishment::Bronze);

    const bool allCrushedNow = countCastlesCrushed(continent) == continentCount;
    // A continent can be finished with some castles beyond the bronze limit; medal then stays
    // None, and this alone queues the reward.
    const bool firstAllCrushed = allCrushedNow && crushedBefore != continentCount;
    if (medal != Accomplishment::None || firstAllCrushed)
    {
        AccomplishmentContinentCrushed::Ptr reward(new AccomplishmentContinentCrushed(""));
        reward->m_iContinent = c;
        reward->m_minMedal = medal;
        reward->m_wasFirstCrush = crushedBefore != continentCount;
        // The next continent opens on Bronze.
        reward->m_wasFirstNextContinentUnlock =
            medal != Accomplishment::None && c + 1 < universe.getContinentCount() && !allBronzeBefore;
        queueAccomplishment(reward);
    }

    // These two follow the present state, not the change, so a further crush in a finished
    // continent reports progress again.
    if (allCrushedNow)
        Achievements::addProgress(continentAchievement(*continent, false), 1);
    if (allGoldNow)
        Achievements::addProgress(continentAchievement(*continent, true), 1);
    // A one-shot crush counts just where the gold limit allows two or more, so a castle with the
    // default gold limit of 1 does not qualify.
    if (shots == 1 && castle->m_shotsForGold >= 2)
        Achievements::addProgress(ACHIEVEMENT_PLATINUM_1, 1);
    if (isAreaBeatenWithAreaStones(area))
        Achievements::addProgress(ACHIEVEMENT_AREA_STONES, 1);
}

} // namespace Gravelkeep
