// The settings-store bridge: walks the store's nested dictionaries for the shared objects.
#include "engine/core/Platform.h"
#include "platform/SettingsStore.h"

namespace Weft
{
namespace Platform
{

namespace
{
// Null when no dictionary is open. The stack entry keeps the dictionary alive, so the raw pointer
// is for use before the next close.
StoreDictionary* topDictionary()
{
    return s_dictionaryStack.empty() ? nullptr : s_dictionaryStack.back().dictionary.get();
}
} // namespace

// With an empty stack, key names a top-level tree in the store; otherwise it names an entry of the
// innermost open dictionary. Only a true return pushes, so storeClose must be paired with
// successful opens alone.
bool storeOpenForRead(const std::string& key)
{
    StoreDictionaryPtr found;
    if (s_dictionaryStack.empty())
    {
        found = SettingsStore::getInstance().get(key);
    }
    else
    {
        const StoreDictionary& top = *s_dictionaryStack.back().dictionary;
        const auto entry = top.m_entries.find(key);
        // A text where a dictionary is expected counts as absent.
        if (entry != top.m_entries.end() && entry->second.isDictionary)
            found = entry->second.dictionary;
    }
    if (!found)
        return false;
    // Marked not writable because the dictionary is shared with its parent or with a write still
    // pending; storeWriteValues refuses such a top.
    s_dictionaryStack.push_back(OpenDictionary {found, false});
    return true;
}

void storeClose()
{
    if (!s_dictionaryStack.empty())
        s_dictionaryStack.pop_back();
}

void storeReadValues(std::map<std::string, std::string>& out)
{
    out.clear();
    const StoreDictionary* top = topDictionary();
    if (!top)
        return;
    for (const auto& entry : top->m_entries)
    {
        if (!entry.second.isDictionary)
            out.emplace_hint(out.end(), entry.first, entry.second.text);
    }
}

void storeReadChildNames(std::vector<std::string>& out)
{
    out.clear();
    const StoreDictionary* top = topDictionary();
    if (!top)
        return;
    for (const auto& entry : top->m_entries)
    {
        if (entry.second.isDictionary)
            out.push_back(entry.first);
    }
}

// The new dictionary belongs to nothing until storeEndWrite attaches it, so a child is begun and
// ended between its parent's begin and end.
void storeBeginWrite()
{
    s_dictionaryStack.push_back(OpenDictionary {std::make_shared<StoreDictionary>(), true});
}

void storeWriteValues(const std::map<std::string, std::string>& values)
{
    if (s_dictionaryStack.empty() || !s_dictionaryStack.back().isWritable)
        return;
    StoreDictionary& top = *s_dictionaryStack.back().dictionary;
    for (const auto& pair : values)
    {
        StoreEntry& entry = top.m_entries[pair.first];
        entry.isDictionary = false;
        entry.text = pair.second;
        entry.dictionary.reset();
    }
}

bool storeEndWrite(const std::string& key)
{
    if (s_dictionaryStack.empty())
        return false;
    // Copying the entry keeps the dictionary alive after the pop, and popping now makes back() the
    // parent below.
    const OpenDictionary finished = s_dictionaryStack.back();
    s_dictionaryStack.pop_back();
    if (!finished.isWritable)
        return false;
    if (s_dictionaryStack.empty())
    {
        SettingsStore& store = SettingsStore::getInstance();
        const bool isSet = store.set(key, finished.dictionary);
        store.synchronize();
        // The result of synchronize covers every pending tree, so success is asked for this key
        // alone: another tree's failed write does not count against it.
        return isSet && !store.isPending(key);
    }
    OpenDictionary& parent = s_dictionaryStack.back();
    if (!parent.isWritable)
        return false;
    StoreEntry& entry = parent.dictionary->m_entries[key];
    entry.isDictionary = true;
    entry.text.clear();
    entry.dictionary = finished.dictionary;
    return true;
}

void storeSetAside(const std::string& key)
{
    SettingsStore::getInstance().setAsideBeforeWrite(key);
}

} // namespace Platform
} // namespace Weft
