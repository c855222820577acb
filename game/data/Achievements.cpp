/*
 * Keeps achievement progress in a table and passes it between the game, the player's saved
 * progress and the game service. Progress from the store or the service is merged by taking the
 * larger value, so loads may arrive late or repeat without losing any. Progress from play goes
 * through addProgress, which also detects a completed rank, unlocks its skin, queues the letter
 * and tells the listeners. Everything works on shared tables without locks, so calls must not
 * overlap on different threads.
 */
#include "game/data/Achievements.h"

#include "game/data/AccomplishmentQueue.h"
#include "game/data/AccomplishmentRankUnlocked.h"
#include "game/data/PlayerInfo.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Gravelkeep
{

namespace
{

// Rows follow AchievementId, which is used directly as the index. The numbers are progress,
// reported and goal; the first two change while the game runs.
Achievement s_achievements[ACHIEVEMENT_COUNT] = {
    {"shots_1", 0, 0, 100},      {"shots_2", 0, 0, 1000},     {"shots_3", 0, 0, 10000},
    {"characters_1", 0, 0, 100}, {"characters_2", 0, 0, 200}, {"characters_3", 0, 0, 500},
    {"pack_1", 0, 0, 1},         {"pack_1_crushed", 0, 0, 1}, {"pack_2", 0, 0, 1},
    {"pack_2_crushed", 0, 0, 1}, {"pack_3", 0, 0, 1},         {"pack_3_crushed", 0, 0, 1},
    {"ablaze", 0, 0, 50},        {"platinum_1", 0, 0, 5},     {"never_givup", 0, 0, 1},
    {"air_collision", 0, 0, 1},  {"back_swing", 0, 0, 1},     {"metal_hit", 0, 0, 1},
    {"over_head", 0, 0, 1},      {"area_stones", 0, 0, 1},    {"ammo_dist_1", 0, 0, 10000},
    {"architect", 0, 0, 1},      {"outfitter", 0, 0, 1},      {"direct_hit", 0, 0, 1},
};

// Same order as the table above; an entry added to one needs its partner in the other.
const AchievementText s_texts[ACHIEVEMENT_COUNT] = {
    {"Lobbing Stones", "Throw 100 shots."},
    {"Lob-ster", "Throw 1,000 shots."},
    {"Lob-otomy", "Throw 10,000 shots."},
    {"Taking Them Out", "Kill 100 enemies."},
    {"Taking Names", "Kill 200 enemies."},
    {"Taking Out the Trash", "Kill 500 enemies."},
    {"Arcturia Defeated", "Defeat all castles in Arcturia."},
    {"Arcturia Crushed!", "Crush all castles in Arcturia."},
    {"Skull Island Defeated", "Defeat all castles in Skull Island."},
    {"Skull Island Crushed!", "Crush all castles in Skull Island."},
    {"Orvel Isles Defeated", "Defeat all castles in Orvel Isles."},
    {"Orvel Isles Crushed!", "Crush all castles in Orvel Isles."},
    {"Burn, Baby!", "Light 50 pieces of wood on fire."},
    {"Platinum", "Crush 5 castles in 1 shot where the crush requirement is 2+ shots."},
    {"Never Give Up", "Defeat a castle after firing 50+ projectiles at it."},
    {"Air Collision", "Collide 2 projectiles together in mid-air."},
    {"Back Swing", "Throw a projectile on the trebuchet's back swing."},
    {"You Thought That'd Work?", "Fire a single small stone or fire potion into a sturdy metal castle."},
    {"Over Their Heads", "Throw a stone over a castle without hitting anything."},
    {"Playing Fair", "Crush all castles in an area using only the projectiles unlocked in that area."},
    {"Going the Distance", "Throw projectiles a total of 10,000 feet."},
    {"Architect", "Create and save a level in the level editor."},
    {"Outfitter", "Change the trebuchet's look by equipping an alternate skin."},
    {"Direct hit", "Strike a human with a projectile without hitting anything else first."},
};

// Each achievement id from 0 to 23 stands in exactly one rank. checkRankUnlocks relies on this
// when it uses findRankOf's result as an index without testing for -1.
const RankInfo s_ranks[Achievements::kRankCount] = {
    {{6, 0, 3, 18}, 1},   {{7, 1, 4, 16}, 2},    {{8, 2, 5, 22}, 3},
    {{9, 12, 17, 21}, 4}, {{10, 15, 20, 23}, 5}, {{11, 14, 19, 13}, 6},
};

// The lookups return references, so the fallback for a bad id has to be an object that outlives
// the call.
const AchievementText s_noText = {"", ""};
const RankInfo s_noRank = {{-1, -1, -1, -1}, 0};

std::vector<IAchievementEventListener*> s_listeners;

Weft::GameServices* noGameServices()
{
    return nullptr;
}
// Never null: the setter replaces null with the default source, so getGameServices can call it
// untested.
Achievements::GameServicesSource s_gameServicesSource = &noGameServices;

bool isValidId(int achievementId)
{
    // As unsigned, a negative id becomes a very large number and fails the same comparison.
    return static_cast<unsigned>(achievementId) < static_cast<unsigned>(ACHIEVEMENT_COUNT);
}

// Does not check the id; callers pass one that is already known to be in range.
bool isComplete(int achievementId)
{
    const Achievement& a = s_achievements[achievementId];
    return a.m_progress >= a.m_goal;
}

bool isRankComplete(const RankInfo& rank)
{
    for (int id : rank.m_achievements)
        if (!isComplete(id))
            return false;
    return true;
}

// progress = min(goal, max(progress, value)).
void raiseProgress(Achievement& a, int64_t value)
{
    // With goal 100 and progress 40, a value of 30 leaves 40 and a value of 250 gives 100.
    a.m_progress = std::min(a.m_goal, std::max(a.m_progress, value));
}

// The service's fraction as a count: halves away from zero. A fraction that is not a number or
// lies outside 0 to 1 is taken as its nearest bound, so the conversion stays defined.
int64_t loadedCount(const Achievement& a, double fraction)
{
    // Written as a negation so that NaN, for which every comparison is false, also ends here.
    if (!(fraction > 0))
        return 0;
    if (fraction > 1)
        fraction = 1;
    // Goal 50 and fraction 0.25 give 12.5, which rounds to 13.
    return static_cast<int64_t>(std::llround(static_cast<double>(a.m_goal) * fraction));
}

void report(Achievement& a)
{
    Weft::GameServices* services = Achievements::getGameServices();
    // Sends only when progress is ahead of the last report, so repeated calls with unchanged
    // progress are quiet.
    if (services && a.m_reported < a.m_progress)
    {
        a.m_reported = a.m_progress;
        services->reportAchievementProgress(a.m_id, a.m_progress, a.m_goal, nullptr);
    }
}

} // namespace

namespace Achievements
{

void setGameServicesSource(GameServicesSource source)
{
    s_gameServicesSource = source ? source : &noGameServices;
}

Weft::GameServices* getGameServices()
{
    return s_gameServicesSource();
}

void mergeSavedProgress()
{
    PlayerInfo* player = PlayerInfo::getInstance();
    if (!player)
        return;
    for (int i = 0; i < ACHIEVEMENT_COUNT; ++i)
        raiseProgress(s_achievements[i], player->getSavedAchievementProgress(i));
}

void initialize()
{
    // Stored progress comes first, so that the rank check sees it. Listeners are told before the
    // service is asked, so they have the stored state even without a service; an answer brings a
    // second AE_Loaded.
    mergeSavedProgress();
    checkRankUnlocks();
    notifyListeners(IAchievementEventListener::AE_Loaded);
    if (Weft::GameServices* services = getGameServices())
        services->loadAchievements(&onAchievementsLoaded, nullptr);
}

void onAchievementsLoaded(Weft::GameServices::AchievementProgress* records, int count, void*)
{
    if (records)
    {
        for (int r = 0; r < count; ++r)
        {
            const Weft::GameServices::AchievementProgress& record = records[r];
            // strcmp must not be given a null pointer.
            if (!record.identifier)
                continue;
            for (Achievement& a : s_achievements)
            {
                if (std::strcmp(a.m_id, record.identifier) != 0)
                    continue;
                const int64_t loaded = loadedCount(a, record.fractionComplete);
                raiseProgress(a, loaded);
                // Takes the service's own count even when it is behind. With goal 100, local
                // progress 60 and fraction 0.4, progress stays 60 and reported becomes 40, so the
                // loop below sends 60.
                a.m_reported = loaded;
                break;
            }
        }
        // The records must come from new[]; the caller may not use them after this call.
        delete[] records;
    }
    // Runs even when records is null, so local progress is still sent, saved and announced after a
    // load that brought nothing.
    for (Achievement& a : s_achievements)
        report(a);
    if (PlayerInfo* player = PlayerInfo::getInstance())
        player->saveAchievementProgress();
    checkRankUnlocks();
    notifyListeners(IAchievementEventListener::AE_Loaded);
}

void addProgress(int achievementId, int64_t amount)
{
    if (!isValidId(achievementId))
        return;
    Achievement& a = s_achievements[achievementId];
    // Once the goal is reached this block is skipped, so the rank reward below is given only by
    // the call that completes the last achievement. At 95 of 100, adding 10 meets the remaining 5
    // and gives exactly 100.
    if (a.m_progress < a.m_goal)
    {
        // Written so that a large amount cannot overflow.
        a.m_progress = amount >= a.m_goal - a.m_progress ? a.m_goal : a.m_progress + amount;
        PlayerInfo* player = PlayerInfo::getInstance();
        // Without a player the progress counts in memory only. The cast cannot lose digits, as the
        // largest goal is 10000.
        if (player)
            player->setSavedAchievementProgress(achievementId, static_cast<int32_t>(a.m_progress));
        const int rankIndex = findRankOf(achievementId);
        if (isComplete(achievementId) && rankIndex >= 0 && isRankComplete(s_ranks[rankIndex]))
        {
            if (player)
                player->unlockSkin(s_ranks[rankIndex].m_skin, false);
            AccomplishmentRankUnlocked::Ptr letter(new AccomplishmentRankUnlocked(""));
            letter->m_iRank = static_cast<uint32_t>(rankIndex);
            // Queued before the listeners are told, so a listener reacting to the completed rank
            // runs after the letter has been handed over.
            queueAccomplishment(letter);
            notifyListeners(IAchievementEventListener::AE_RankCompleted);
        }
    }
    // Outside the block on purpose: a finished achievement that found no service earlier is
    // reported by a later call.
    report(a);
}

const AchievementText& getNameAndDescription(int achievementId)
{
    return isValidId(achievementId) ? s_texts[achievementId] : s_noText;
}

Achievement getAchievement(int achievementId)
{
    if (!isValidId(achievementId))
        return Achievement{"", 0, 0, 0};
    return s_achievements[achievementId];
}

const RankInfo& getRank(int rankIndex)
{
    return static_cast<unsigned>(rankIndex) < static_cast<unsigned>(kRankCount) ? s_ranks[rankIndex]
                                                                                : s_noRank;
}

// Compares ids without a range check, so an invalid id simply matches nothing.
int findRankOf(int achievementId)
{
    for (int r = 0; r < kRankCount; ++r)
        for (int id : s_ranks[r].m_achievements)
            if (id == achievementId)
                return r;
    return -1;
}

void reset(bool alsoSaved)
{
    if (Weft::GameServices* services = getGameServices())
        services->resetAchievements(nullptr, nullptr);
    for (Achievement& a : s_achievements)
    {
        // Both must go to 0: if reported kept its old value, new progress would not be sent until
        // it passed that value.
        a.m_progress = 0;
        a.m_reported = 0;
    }
    // When the store is left alone, the next mergeSavedProgress raises progress to the stored
    // values again.
    if (alsoSaved)
        if (PlayerInfo* player = PlayerInfo::getInstance())
            player->saveAchievementProgress();
    notifyListeners(IAchievementEventListener::AE_Reset);
}

void notifyListeners(int event)
{
    // A listener may add or remove listeners (or itself) while it is told.
    const std::vector<IAchievementEventListener*> snapshot = s_listeners;
    for (IAchievementEventListener* listener : snapshot)
    {
        // Looks in the live list, because a listener removed earlier in this round may already be
        // destroyed; until found, its pointer is only compared. One added during the round is not
        // in the snapshot and waits for the next event.
        if (std::find(s_listeners.begin(), s_listeners.end(), listener) == s_listeners.end())
            continue;
        // Fresh for each listener, so a value written by one does not reach the next.
        int data = 0;
        listener->onAchievementEvent(event, &data);
    }
}

void addListener(IAchievementEventListener* listener)
{
    // Duplicates are kept: a listener added twice is told twice, and removeListener takes out both
    // entries.
    if (listener)
        s_listeners.push_back(listener);
}

void removeListener(IAchievementEventListener* listener)
{
    s_listeners.erase(std::remove(s_listeners.begin(), s_listeners.end(), listener), s_listeners.end());
}

void checkRankUnlocks()
{
    PlayerInfo* player = PlayerInfo::getInstance();
    if (!player)
        return;
    // Four achievements lead to the same rank and each rank has its own skin, so remembering skins
    // means examining a rank once.
    std::vector<int> handledSkins;
    for (int i = 0; i < ACHIEVEMENT_COUNT; ++i)
    {
        if (!isComplete(i))
            continue;
        const RankInfo& rank = s_ranks[findRankOf(i)];
        if (std::find(handledSkins.begin(), handledSkins.end(), rank.m_skin) != handledSkins.end())
            continue;
        // Noted before the test below, so an incomplete rank is not examined again either.
        handledSkins.push_back(rank.m_skin);
        // Skipping skins already unlocked makes repeated calls harmless, as initialize and each
        // service load both come here.
        if (isRankComplete(rank) && !player->isSkinUnlocked(rank.m_skin))
            player->unlockSkin(rank.m_skin);
    }
}

} // namespace Achievements

} // namespace Gravelkeep
