#pragma once
// The persistent settings store: one file per top-level key in the "settings" folder of the
// user data folder. Writes are atomic and durable (temporary file, fsync, rename, fsync of
// the folder); a file that does not parse is moved aside, never deleted or overwritten; a
// write that fails keeps the old file and is retried at the next synchronize.
#include "platform/StoreDictionary.h"

#include <map>
#include <set>
#include <string>

namespace Weft
{
namespace Platform
{

class SettingsStore
{
public:
    // The steps of one file write, in order; see setWriteStepHook.
    enum WriteStep
    {
        WS_TemporaryCreated,
        WS_TemporaryWritten,
        WS_TemporarySynced,
        WS_Renamed,
        WS_FolderSynced,
    };
    // Called after each step (tests); returning false makes that step fail.
    using WriteStepHook = bool (*)(WriteStep step, void* context);

    static SettingsStore& getInstance();

    // The tree under key, or null when the store holds none (or its file does not parse).
    StoreDictionaryPtr get(const std::string& key);
    // Replaces the tree under key; it reaches the disk at the next synchronize. False, with an
    // error line, when there is no folder to keep it in.
    bool set(const std::string& key, const StoreDictionaryPtr& dictionary);
    // The tree under key is set but not yet written.
    bool isPending(const std::string& key) const;
    // The file of key, when there is one, is moved aside as an unreadable one is before the next
    // write replaces it (its values did not read as what they stand for).
    void setAsideBeforeWrite(const std::string& key);
    // Writes every tree set since its last successful write. False when any write failed;
    // those stay pending.
    bool synchronize();

    static std::string getFolder();
    // The file name of key inside the folder: bytes outside [A-Za-z0-9_-] percent-encoded,
    // long names shortened with a hash, then ".store". Never ".", "..", or containing "/".
    static std::string fileNameForKey(const std::string& key);

    void setWriteStepHook(WriteStepHook hook, void* context);
    // Forgets pending writes, open bridge dictionaries and which folders were opened, as a fresh
    // process would start (between tests).
    void reset();

private:
    struct PendingWrite
    {
        std::string key;
        StoreDictionaryPtr dictionary;
    };

    SettingsStore() = default;

    // Before the first read or write in folder: the temporary files of writes that were
    // interrupted (the process died) are removed.
    void openFolder(const std::string& folder);
    bool readFile(const std::string& path, const std::string& key, StoreDictionaryPtr& dictionary,
                  bool& wasUnreadable);
    // reason: why, for the warning ("could not be read").
    bool moveAside(const std::string& path, const char* reason);
    bool writeFile(const std::string& folder, const std::string& path, const PendingWrite& write);
    bool step(WriteStep step);

    // By file path, so a change of folder never sends a tree to the wrong one.
    std::map<std::string, PendingWrite> m_pending;
    std::set<std::string> m_openedFolders;
    std::set<std::string> m_setAside; // file paths
    WriteStepHook m_writeStepHook = nullptr;
    void* m_pWriteStepContext = nullptr;
};

} // namespace Platform
} // namespace Weft
