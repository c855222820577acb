/*
 * Keeps achievement progress in a text file for a single local player and answers requests later,
 * from the main queue. Progress is held as percentages in a map that is loaded on construction,
 * changed at once by reports and resets, and written out by queued flushes when it is marked
 * dirty. A store error found while loading stays set and blocks every later flush, so a file that
 * could not be read or moved aside is not overwritten. Authentication depends only on there being
 * a store path.
 */
#include "platform/GameServices_Local.h"

#include "engine/core/Platform.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"
#include "platform/MainQueue.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Weft
{

namespace
{
const char* const kStoreHeader = "gravelkeep-achievements 1";
const char* const kStoreFileName = "achievements.progress";
// Far beyond any real store; a larger file is not ours.
const std::uint64_t kMaxStoreBytes = 1u << 20;
const size_t kMaxIdentifierLength = 256;
} // namespace

GameServices_Local::GameServices_Local() : GameServices_Local(getDefaultStorePath()) {}

GameServices_Local::GameServices_Local(const std::string& storePath) : m_storePath(storePath)
{
    readStore();
}

GameServices_Local::~GameServices_Local()
{
    // Queued callbacks capture this, so none of them may run once the object is gone.
    Platform::MainQueue::cancel(this);
}

std::string GameServices_Local::getDefaultStorePath()
{
    const std::string folder = Platform::getDocumentsDirectory();
    return folder.empty() ? std::string() : folder + "/" + kStoreFileName;
}

bool GameServices_Local::isValidIdentifier(const char* identifier)
{
    if (!identifier || !*identifier)
        return false;
    size_t length = 0;
    for (const char* c = identifier; *c; ++c)
    {
        const unsigned char byte = static_cast<unsigned char>(*c);
        // Blanks and line breaks are refused because they separate the fields and lines of the
        // store. The count is raised before the comparison, so 256 characters pass and 257 fail.
        if (byte <= 0x20 || byte >= 0x7f || ++length > kMaxIdentifierLength)
            return false;
    }
    return true;
}

// Writes the header, then one "percent identifier" line per entry in map order, such as "25
// first-step". Seventeen significant digits let a double be read back to exactly the same value.
std::string GameServices_Local::formatStore(const std::map<std::string, double>& percentById)
{
    std::string text = std::string(kStoreHeader) + "\n";
    for (const auto& entry : percentById)
    {
        char percent[64];
        std::snprintf(percent, sizeof percent, "%.17g", entry.second);
        text += percent;
        text += ' ';
        text += entry.first;
        text += '\n';
    }
    return text;
}

// Accepts the whole text or nothing: one bad line rejects it, and out is then left as it was.
bool GameServices_Local::parseStore(const std::string& text, std::map<std::string, double>& out)
{
    std::map<std::string, double> parsed;
    size_t start = 0;
    bool isHeader = true;
    while (start < text.size())
    {
        // The last line may lack its line break.
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (isHeader)
        {
            if (line != kStoreHeader)
                return false;
            isHeader = false;
            continue;
        }
        const size_t blank = line.find(' ');
        if (blank == std::string::npos || blank == 0)
            return false;
        const std::string number = line.substr(0, blank);
        const std::string identifier = line.substr(blank + 1);
        if (!isValidIdentifier(identifier.c_str()) || identifier.size() != line.size() - blank - 1)
            return false;
        char* numberEnd = nullptr;
        errno = 0;
        const double percent = std::strtod(number.c_str(), &numberEnd);
        // The whole field must be a number, so "50x" fails. The negated comparisons also turn away
        // NaN, which strtod accepts.
        if (errno != 0 || numberEnd != number.c_str() + number.size() || !(percent >= 0.0) ||
            !(percent <= 100.0))
            return false;
        // A new entry starts at 0. A repeated identifier keeps its highest value: 40 followed by
        // 25 stays 40.
        double& stored = parsed[identifier];
        stored = std::max(stored, percent);
    }
    if (isHeader)
        return false; // not even the header
    out.swap(parsed);
    return true;
}

void GameServices_Local::readStore()
{
    if (m_storePath.empty())
    {
        m_storeError = "there is no user data folder";
        return;
    }
    std::string bytes;
    switch (Platform::FileSystem::readRegularFile(m_storePath, bytes, kMaxStoreBytes))
    {
    // A first run: the map stays empty with no error set, so a later flush can create the file.
    case Platform::FileSystem::RR_Missing:
        return;
    case Platform::FileSystem::RR_Read:
    // Too large leaves bytes empty, so it joins the empty and unparsable files that are moved
    // aside below.
    case Platform::FileSystem::RR_TooLarge:
        break;
    case Platform::FileSystem::RR_NotRegular:
        m_storeError = "'" + m_storePath + "' is not a regular file";
        return;
    case Platform::FileSystem::RR_Failed:
        m_storeError = "could not read '" + m_storePath + "': " + std::strerror(errno);
        return;
    }
    if (!bytes.empty() && parseStore(bytes, m_percentById))
        return;
    // Not a store this service wrote: keep it, out of the way, and start afresh.
    std::string movedTo;
    std::string error;
    if (Platform::moveFileAside(m_storePath, movedTo, error))
    {
        Platform::logLine("WARNING: The achievement store '%s' could not be read; it was moved to '%s'.",
                          m_storePath.c_str(), movedTo.c_str());
        // m_storeError is still empty here, so new progress can be saved under the old path.
        return;
    }
    m_storeError = "the achievement store '" + m_storePath + "' could not be read, nor moved aside: " + error;
    Platform::logLine("WARNING: %s.", m_storeError.c_str());
}

// Returns 1 when this call starts the authentication, 2 while one is running, 3 once it has
// succeeded and 0 once it has failed, which is final. The callback is kept, and later called, only
// in the first case.
int GameServices_Local::authenticate(AuthenticationCallback callback, void* context)
{
    switch (m_state)
    {
    case S_Authenticating:
        return 2;
    case S_Authenticated:
        return 3;
    case S_Failed:
        return 0;
    default:
        break;
    }
    m_state = S_Authenticating;
    Platform::logLine("[GameCenterService] Authenticating...");
    m_pAuthCallback = callback;
    m_pAuthContext = context;
    Platform::MainQueue::post(this, [this]() { onAuthenticationHandler(); });
    return 1;
}

void GameServices_Local::onAuthenticationHandler()
{
    // No login screen: the local player is the user of the data folder.
    int32_t state = S_Failed;
    if (!m_storePath.empty())
    {
        Platform::logLine("[GameCenterService] Player Authenticated");
        m_hasLocalPlayer = true;
        state = S_Authenticated;
    }
    else
    {
        Platform::logLine("[GameCenterService] Could not authenticate, disabling GameCenter.");
        Platform::logLine("[GameCenterService] Error: %s",
                          "there is no user data folder for the local player");
        m_hasLocalPlayer = false;
    }
    m_state = state;
    // Copied and cleared before the call, so the callback runs with the state settled and no
    // request left behind.
    AuthenticationCallback callback = m_pAuthCallback;
    void* context = m_pAuthContext;
    m_pAuthCallback = nullptr;
    m_pAuthContext = nullptr;
    if (callback)
        callback(state, context);
}

void GameServices_Local::reportAchievementProgress(const char* identifier, std::int64_t current,
                                                   std::int64_t total, void*)
{
    // Progress past the goal counts as complete: 7 of 5 gives 100. A result of at least 1 also
    // means that total is at least 1, so the division below cannot be by zero.
    const std::int64_t reached = std::min(current, total);
    if (!identifier || reached < 1)
        return;
    if (!isValidIdentifier(identifier))
        return; // no achievement can be made for it
    const double percent = static_cast<double>(reached) / static_cast<double>(total) * 100.0;
    // emplace leaves an existing entry alone, so the stored value only rises here. A report of 25
    // after 50 changes nothing in the store but is still queued and logged.
    auto inserted = m_percentById.emplace(identifier, percent);
    if (inserted.second || percent > inserted.first->second)
    {
        inserted.first->second = percent;
        m_isDirty = true;
    }
    m_pendingReports.push_back(PendingReport{identifier, percent});
    // One write for all the reports of a turn of the main loop.
    if (m_pendingReports.size() == 1)
        Platform::MainQueue::post(this, [this]() { completeReports(); });
}

bool GameServices_Local::flushStore(std::string& error)
{
    if (!m_storeError.empty())
    {
        error = m_storeError;
        return false;
    }
    // The flag is cleared only after a successful write, so a failed one is tried again by the
    // next flush.
    if (!m_isDirty)
        return true;
    if (!Platform::writeFileAtomically(m_storePath, formatStore(m_percentById), error))
        return false;
    m_isDirty = false;
    return true;
}

void GameServices_Local::completeReports()
{
    // Emptying the member first lets the next report find itself the first in the list and post a
    // new completion.
    std::vector<PendingReport> reports;
    reports.swap(m_pendingReports);
    std::string error;
    const bool stored = flushStore(error);
    for (const PendingReport& report : reports)
    {
        if (stored)
            Platform::logLine("Achievement '%s' Progress: %lf%%", report.identifier.c_str(), report.percent);
        else
            Platform::logLine("Error unlocking achievement: %s", error.c_str());
    }
}

void GameServices_Local::loadAchievements(LoadAchievementsCallback callback, void* context)
{
    if (!callback)
        return;
    // The map is read when the queue runs this, so changes made after the request are included.
    Platform::MainQueue::post(this, [this, callback, context]() {
        if (!m_storeError.empty())
        {
            Platform::logLine("Error loading achievements: %s", m_storeError.c_str());
            callback(nullptr, 0, context);
            return;
        }
        // An empty store gives the callback the same arguments as a failed load; only the log
        // tells them apart.
        if (m_percentById.empty())
        {
            callback(nullptr, 0, context);
            return;
        }
        const int count = static_cast<int>(std::min<size_t>(m_percentById.size(), INT_MAX));
        AchievementProgress* records = new AchievementProgress[count];
        int i = 0;
        for (auto it = m_percentById.begin(); it != m_percentById.end() && i < count; ++it, ++i)
        {
            // Each record gets its own copy with the terminator, independent of the map. The array
            // and strings are still allocated when the callback returns.
            records[i].identifier = new char[it->first.size() + 1];
            std::memcpy(records[i].identifier, it->first.c_str(), it->first.size() + 1);
            // Percent becomes a fraction: 25 is passed on as 0.25.
            records[i].fractionComplete = it->second / 100.0;
        }
        callback(records, count, context);
    });
}

void GameServices_Local::resetAchievements(void* context, ResetAchievementsCallback callback)
{
    // Memory is cleared at once and the file later. Marking it dirty even when the map was already
    // empty makes the flush write a store with just the header.
    m_percentById.clear();
    m_isDirty = true;
    Platform::MainQueue::post(this, [this, context, callback]() {
        std::string error;
        const bool failed = !flushStore(error);
        if (failed)
            Platform::logLine("Could not reset achievements due to %s", error.c_str());
        // The flag passed is true on failure, not on success.
        if (callback)
            callback(context, failed);
    });
}

} // namespace Weft
