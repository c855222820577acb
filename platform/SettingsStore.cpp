/*
 * Keeps settings trees in files and holds new ones in memory until they are written. A set only
 * records the tree in m_pending under its file path; synchronize then passes each one to writeFile
 * and drops those that succeed. A get looks in m_pending first and goes to the file only when
 * nothing is waiting there. Both paths judge a file through readFile, and both use moveAside to
 * get a bad file out of the way, but only writeFile gives up when that move fails.
 */
#include "platform/SettingsStore.h"

#include "engine/core/Platform.h"
#include "platform/FileSystem.h"
#include "platform/StoreFileFormat.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace Weft
{
namespace Platform
{

namespace
{
const char* const kFolderName = "settings";
const char* const kFileSuffix = ".store";
const char* const kUnreadable = "could not be read";
// Leaves room for the suffix, a temporary suffix and an aside suffix within NAME_MAX (255).
const size_t kMaxEncodedName = 200;
// Settings trees are small; a larger file is not one of ours.
const std::uint64_t kMaxFileBytes = 512ull << 20;

bool isPlainNameByte(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

std::string describeError(int error)
{
    return std::strerror(error);
}
} // namespace

SettingsStore& SettingsStore::getInstance()
{
    // Never destroyed: shared objects released during static destruction still flush.
    static SettingsStore* s_pStore = new SettingsStore();
    return *s_pStore;
}

std::string SettingsStore::getFolder()
{
    const std::string documents = getDocumentsDirectory();
    if (documents.empty())
        return std::string();
    return documents + "/" + kFolderName;
}

// The key "a/b" becomes "a%2Fb.store": the slash is byte 2F, written as its high and low four
// bits. The "%" itself is escaped too, so short keys that differ get names that differ.
std::string SettingsStore::fileNameForKey(const std::string& key)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : key)
    {
        if (isPlainNameByte(c))
        {
            encoded += static_cast<char>(c);
        }
        else
        {
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 15];
        }
    }
    if (encoded.size() > kMaxEncodedName)
    {
        // "~" never appears in a plain encoding, so a shortened name cannot meet one.
        size_t cut = kMaxEncodedName - 17;
        // The cut starts at 183, since 183 characters, the "~" and 16 digits make 200. An escape
        // is three characters long, so a "%" in either of the last two kept places would be split;
        // the cut then moves back to just before it.
        if (encoded[cut - 1] == '%')
            cut -= 1;
        else if (encoded[cut - 2] == '%')
            cut -= 2;
        // The hash covers the whole key, not the part that was kept, so long keys with the same
        // beginning still get separate names unless their hashes collide. The array holds 16
        // digits and the terminating null.
        char digest[17];
        std::snprintf(digest, sizeof digest, "%016llx",
                      static_cast<unsigned long long>(StoreFileFormat::fnv1a64(key.data(), key.size())));
        encoded = encoded.substr(0, cut) + "~" + digest;
    }
    return encoded + kFileSuffix;
}

void SettingsStore::setWriteStepHook(WriteStepHook hook, void* context)
{
    m_writeStepHook = hook;
    m_pWriteStepContext = context;
}

// The write step hook and its context stay installed; only the remembered state is dropped.
void SettingsStore::reset()
{
    m_pending.clear();
    m_openedFolders.clear();
    m_setAside.clear();
    s_dictionaryStack.clear();
}

void SettingsStore::openFolder(const std::string& folder)
{
    // The insert reports true only for a folder not seen since the last reset, so the cleanup runs
    // once per folder and not before every read or write.
    if (m_openedFolders.insert(folder).second)
        FileSystem::removeAbandonedTemporaries(folder, kFileSuffix);
}

bool SettingsStore::step(WriteStep writeStep)
{
    if (m_writeStepHook && !m_writeStepHook(writeStep, m_pWriteStepContext))
    {
        // A refused step sets errno because synchronize prints errno as the reason a write failed.
        errno = EIO;
        return false;
    }
    return true;
}

// For a file "a.store", attempt 3 proposes "a.store.unreadable-3". A false return tells writeFile
// to stop before it replaces the file.
bool SettingsStore::moveAside(const std::string& path, const char* reason)
{
    std::string aside;
    const auto nameFor = [&path](unsigned attempt) { return path + ".unreadable-" + std::to_string(attempt); };
    if (FileSystem::renameToFreeName(path, nameFor, 1000, aside))
    {
        std::cerr << "WARNING: Settings file '" << path << "' " << reason << " and was moved aside to '" << aside
                  << "'." << std::endl;
        return true;
    }
    std::cerr << "WARNING: Settings file '" << path << "' " << reason << " and could not be moved aside ("
              << describeError(errno) << "); it is left in place and not written over." << std::endl;
    return false;
}

// There are three outcomes: true with dictionary set; false with wasUnreadable false when the file
// is missing; false with wasUnreadable true for everything else. The dictionary argument is left
// alone unless the result is true.
bool SettingsStore::readFile(const std::string& path, const std::string& key, StoreDictionaryPtr& dictionary,
                             bool& wasUnreadable)
{
    wasUnreadable = false;
    std::string bytes;
    const FileSystem::ReadResult result = FileSystem::readRegularFile(path, bytes, kMaxFileBytes);
    if (result == FileSystem::RR_Missing)
        return false;
    std::string storedKey;
    StoreDictionaryPtr parsed;
    // The key inside the file must match as well, because a shortened name rests on a hash and a
    // file may have been copied to another name. A mismatch is handled like a file that does not
    // parse.
    if (result == FileSystem::RR_Read && StoreFileFormat::parse(bytes, storedKey, parsed) && storedKey == key)
    {
        dictionary = parsed;
        return true;
    }
    wasUnreadable = true;
    return false;
}

StoreDictionaryPtr SettingsStore::get(const std::string& key)
{
    const std::string folder = getFolder();
    if (folder.empty())
        return nullptr;
    const std::string path = folder + "/" + fileNameForKey(key);
    // A tree that is set but not yet written wins over the older file. The caller receives the
    // same object that will be written, so it must not change it.
    const auto pending = m_pending.find(path);
    if (pending != m_pending.end())
        return pending->second.dictionary;
    openFolder(folder);

    StoreDictionaryPtr dictionary;
    bool wasUnreadable = false;
    if (readFile(path, key, dictionary, wasUnreadable))
        return dictionary;
    if (wasUnreadable)
        moveAside(path, kUnreadable);
    return nullptr;
}

// A second set for the same path replaces the waiting tree, so only the latest is written. The
// dictionary is shared, not copied, and must not be null because writeFile dereferences it.
bool SettingsStore::set(const std::string& key, const StoreDictionaryPtr& dictionary)
{
    const std::string folder = getFolder();
    if (folder.empty())
    {
        std::cerr << "ERROR: There is no user data folder; the settings are not saved." << std::endl;
        return false;
    }
    m_pending[folder + "/" + fileNameForKey(key)] = PendingWrite {key, dictionary};
    return true;
}

// This only leaves a mark. The file moves when writeFile next handles the path, and the mark stays
// if that move fails.
void SettingsStore::setAsideBeforeWrite(const std::string& key)
{
    const std::string folder = getFolder();
    if (!folder.empty())
        m_setAside.insert(folder + "/" + fileNameForKey(key));
}

bool SettingsStore::isPending(const std::string& key) const
{
    const std::string folder = getFolder();
    return !folder.empty() && m_pending.count(folder + "/" + fileNameForKey(key)) != 0;
}

bool SettingsStore::synchronize()
{
    bool allWritten = true;
    for (auto it = m_pending.begin(); it != m_pending.end();)
    {
        // Each tree is tried even after another has failed. Erasing hands back the next iterator,
        // while a failed entry stays in the map and is stepped over.
        if (writeFile(FileSystem::parentOf(it->first), it->first, it->second))
        {
            it = m_pending.erase(it);
        }
        else
        {
            std::cerr << "ERROR: Could not write the settings file '" << it->first << "' ("
                      << describeError(errno) << "); the previous file is kept and the write is retried "
                      << "at the next flush." << std::endl;
            allWritten = false;
            ++it;
        }
    }
    return allWritten;
}

bool SettingsStore::writeFile(const std::string& folder, const std::string& path, const PendingWrite& write)
{
    if (!FileSystem::makeDirectories(folder))
        return false;
    openFolder(folder);

    // Whatever is there and does not parse must survive: move it aside first.
    StoreDictionaryPtr existing;
    bool wasUnreadable = false;
    const bool found = readFile(path, write.key, existing, wasUnreadable);
    // Returning here leaves the old file untouched and the tree pending, so nothing is replaced
    // before it has been moved to another name.
    if (wasUnreadable && !moveAside(path, kUnreadable))
        return false;
    // Kept as it was for the same reason, once.
    if (found && m_setAside.count(path) && !moveAside(path, "holds values that do not read as what they stand for"))
        return false;
    // Cleared before the replacement: the old file has already moved by now, so a retry after a
    // failed replacement has nothing left to set aside.
    m_setAside.erase(path);

    // The store's steps are the replacement's, in the same order.
    static_assert(int(WS_TemporaryCreated) == int(FileSystem::RS_TemporaryCreated) &&
                      int(WS_FolderSynced) == int(FileSystem::RS_FolderSynced),
                  "write steps follow the replacement steps");
    FileSystem::ReplaceFailure failure;
    // Each finished step is passed to the hook by its number, which is why the two enums must
    // agree. A false from the hook is handed back to replaceFile as a failed step.
    return FileSystem::replaceFile(path, StoreFileFormat::write(write.key, *write.dictionary),
                                   [this](FileSystem::ReplaceStep done) { return step(WriteStep(done)); },
                                   failure);
}

} // namespace Platform
} // namespace Weft
