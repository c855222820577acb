#pragma once
// The engine's interface to the platform's game service: local-player authentication,
// achievement progress reports, and loading and resetting the stored progress.
// Game code calls in on the main thread; load and reset results are delivered on it too.
#include <cstdint>

namespace Weft
{

class GameServices
{
public:
    // One stored achievement as the service hands it over. The records of one load are one
    // array made with new[]; whoever receives them frees the array with delete[], which frees
    // the two texts as well.
    struct AchievementProgress
    {
        char* identifier = nullptr;   // owned, new[]
        char* reservedText = nullptr; // owned, new[]; no back end fills it
        double fractionComplete = 0;  // 0 to 1

        AchievementProgress() = default;
        ~AchievementProgress()
        {
            delete[] identifier;
            delete[] reservedText;
        }
        // Owning raw texts: a copy would free them twice.
        AchievementProgress(const AchievementProgress&) = delete;
        AchievementProgress& operator=(const AchievementProgress&) = delete;
    };

    // state 1: the login screen is being shown; 2: the player is authenticated;
    // 3: authentication failed and the service is disabled.
    typedef void (*AuthenticationCallback)(int state, void* context);
    // The callee owns records from then on; (null, 0) on error or when nothing is stored.
    typedef void (*LoadAchievementsCallback)(AchievementProgress* records, int count, void* context);
    // failed is true when the service reported an error.
    typedef void (*ResetAchievementsCallback)(void* context, bool failed);

    virtual ~GameServices() = default;

    // The first call starts authentication and returns 1; later calls start nothing, ignore
    // their callback and return 2 while authenticating, 3 when authenticated, 0 after failure.
    virtual int authenticate(AuthenticationCallback callback, void* context) = 0;
    // Full progress: current 1 of total 1.
    virtual void unlockAchievement(const char* identifier, void* context)
    {
        reportAchievementProgress(identifier, 1, 1, context);
    }
    // Reports min(current, total) / total; nothing for a null identifier or less than 1.
    virtual void reportAchievementProgress(const char* identifier, std::int64_t current, std::int64_t total,
                                           void* context) = 0;
    // Nothing at all without a callback.
    virtual void loadAchievements(LoadAchievementsCallback callback, void* context) = 0;
    // The context comes first here.
    virtual void resetAchievements(void* context, ResetAchievementsCallback callback) = 0;
};

} // namespace Weft
