#pragma once
// The game service of the desktop: a local player who is signed in at once, and achievement
// progress kept in a file of the user data folder, replaced atomically on every change. It
// keeps the states, return codes and log lines of a platform game service; every callback and
// completion is delivered later from the main loop, never inside the call that asked for it.
#include "engine/app/GameServices.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Weft
{

class GameServices_Local : public GameServices
{
public:
    enum State : int32_t
    {
        S_NotStarted = 0,
        S_Authenticating = 1,
        S_Authenticated = 2,
        S_Failed = 3,
    };

    // The store at getDefaultStorePath().
    GameServices_Local();
    // An empty path: no user data folder; authentication then fails and nothing is stored.
    explicit GameServices_Local(const std::string& storePath);
    // Drops what it still had to deliver.
    ~GameServices_Local() override;

    int authenticate(AuthenticationCallback callback, void* context) override;
    // Percent = min(current, total) / total × 100; the store keeps the highest percent reported.
    void reportAchievementProgress(const char* identifier, std::int64_t current, std::int64_t total,
                                   void* context) override;
    void loadAchievements(LoadAchievementsCallback callback, void* context) override;
    void resetAchievements(void* context, ResetAchievementsCallback callback) override;

    int32_t getState() const { return m_state; }
    const std::string& getStorePath() const { return m_storePath; }
    // Percent complete by identifier, as stored.
    const std::map<std::string, double>& getProgress() const { return m_percentById; }

    // "<user data folder>/achievements.progress"; empty without a user data folder.
    static std::string getDefaultStorePath();
    // The store file: a header line, then one "<percent> <identifier>" line per achievement.
    static std::string formatStore(const std::map<std::string, double>& percentById);
    // False for anything but a whole, well-formed store; out is then untouched.
    static bool parseStore(const std::string& text, std::map<std::string, double>& out);
    // Printable ASCII without blanks: what the store and the log lines can carry.
    static bool isValidIdentifier(const char* identifier);

private:
    struct PendingReport
    {
        std::string identifier;
        double percent;
    };

    void readStore();
    void onAuthenticationHandler();
    // Writes the store when it changed since the last successful write; error on failure.
    bool flushStore(std::string& error);
    void completeReports();

    int32_t m_state = S_NotStarted;
    bool m_hasLocalPlayer = false; // the signed-in player
    AuthenticationCallback m_pAuthCallback = nullptr;
    void* m_pAuthContext = nullptr;

    std::string m_storePath;
    std::string m_storeError; // why the store cannot be used; nothing is written over it then
    std::map<std::string, double> m_percentById;
    bool m_isDirty = false;
    std::vector<PendingReport> m_pendingReports;
};

} // namespace Weft
