#pragma once
// The 24 achievements: progress by index from anywhere in the game, capped at each goal, kept in
// the player's progress (written at its next flush of achievement progress) and reported to the game service whenever it is ahead of what
// the service last knew. Six ranks of four; completing a rank unlocks a trebuchet skin.
// A module of free functions over tables that live for the whole process.
#include "engine/app/GameServices.h"
#include "game/data/IAchievementEventListener.h"

#include <cstddef>
#include <cstdint>

namespace Gravelkeep
{

struct Achievement
{
    const char* m_id;   // the identifier the game service knows
    int64_t m_progress; // 0 to m_goal
    int64_t m_reported; // last reported to, or loaded from, the service; memory only
    int64_t m_goal;
};

struct AchievementText
{
    const char* m_name;
    const char* m_description;
};

enum AchievementId : int
{
    ACHIEVEMENT_SHOTS_1 = 0,
    ACHIEVEMENT_SHOTS_2,
    ACHIEVEMENT_SHOTS_3,
    ACHIEVEMENT_CHARACTERS_1,
    ACHIEVEMENT_CHARACTERS_2,
    ACHIEVEMENT_CHARACTERS_3,
    ACHIEVEMENT_PACK_1,
    ACHIEVEMENT_PACK_1_CRUSHED,
    ACHIEVEMENT_PACK_2,
    ACHIEVEMENT_PACK_2_CRUSHED,
    ACHIEVEMENT_PACK_3,
    ACHIEVEMENT_PACK_3_CRUSHED,
    ACHIEVEMENT_ABLAZE,
    ACHIEVEMENT_PLATINUM_1,
    ACHIEVEMENT_NEVER_GIVUP,
    ACHIEVEMENT_AIR_COLLISION,
    ACHIEVEMENT_BACK_SWING,
    ACHIEVEMENT_METAL_HIT,
    ACHIEVEMENT_OVER_HEAD,
    ACHIEVEMENT_AREA_STONES,
    ACHIEVEMENT_AMMO_DIST_1,
    ACHIEVEMENT_ARCHITECT,
    ACHIEVEMENT_OUTFITTER,
    ACHIEVEMENT_DIRECT_HIT,
    ACHIEVEMENT_COUNT
};

// Four achievements and the skin that completing all of them unlocks.
struct RankInfo
{
    int m_achievements[4];
    int m_skin;
};

namespace Achievements
{

constexpr int kRankCount = 6;

// Where the game service comes from; it returns null while there is none. The default source
// always does.
typedef Weft::GameServices* (*GameServicesSource)();
void setGameServicesSource(GameServicesSource source);
Weft::GameServices* getGameServices();

// Raises each progress to its stored value (capped at the goal). The player progress calls this
// when it opens its store, so progress added before the service answers starts from what was
// stored, not from 0.
void mergeSavedProgress();
// mergeSavedProgress, unlock the skins of complete ranks, notify AE_Loaded, then ask the game
// service for its stored progress. Called on every authentication callback; repeating is harmless.
void initialize();
// The load callback handed to the game service; frees the records.
void onAchievementsLoaded(Weft::GameServices::AchievementProgress* records, int count, void* context);
// Ignored for an id outside 0 to 23. Writes nothing to the store: the progress, and a skin its
// rank unlocks, wait for PlayerInfo::flushAchievementProgress.
void addProgress(int achievementId, int64_t amount);
// Empty texts for an id outside 0 to 23.
const AchievementText& getNameAndDescription(int achievementId);
// A copy of the entry; an entry with the empty identifier for an id outside 0 to 23.
Achievement getAchievement(int achievementId);
// An empty rank (skin 0) for an index outside 0 to 5.
const RankInfo& getRank(int rankIndex);
// The first rank holding the achievement, or -1.
int findRankOf(int achievementId);
// Asks the service to reset, zeroes all progress in memory (and in the store when alsoSaved),
// notifies AE_Reset.
void reset(bool alsoSaved);
// Calls the listeners present at the start, in the order added, skipping any removed meanwhile.
void notifyListeners(int event);
// Appends; not owned.
void addListener(IAchievementEventListener* listener);
// Removes every entry of listener; a listener must be removed before it is destroyed.
void removeListener(IAchievementEventListener* listener);
// Unlocks the skin of every complete rank that is not unlocked yet; nothing queued or told.
void checkRankUnlocks();

} // namespace Achievements

} // namespace Gravelkeep
