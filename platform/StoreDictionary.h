#pragma once
// The settings store's value model: dictionaries whose entries are texts or dictionaries.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Weft
{
namespace Platform
{

struct StoreDictionary;
using StoreDictionaryPtr = std::shared_ptr<StoreDictionary>;

struct StoreEntry
{
    bool isDictionary = false;
    std::string text;              // when !isDictionary
    StoreDictionaryPtr dictionary; // when isDictionary, never null
};

// Keys and texts hold any bytes. Entries enumerate in key order.
struct StoreDictionary
{
    std::map<std::string, StoreEntry> m_entries;
};

bool operator==(const StoreDictionary& a, const StoreDictionary& b);
inline bool operator!=(const StoreDictionary& a, const StoreDictionary& b)
{
    return !(a == b);
}

// One open dictionary of the bridge: read ones are shared with the store and never changed.
struct OpenDictionary
{
    StoreDictionaryPtr dictionary;
    bool isWritable = false;
};

// The bridge's stack of open dictionaries, innermost last; empty between operations.
// Never destroyed, so shared objects released at program exit can still write.
extern std::vector<OpenDictionary>& s_dictionaryStack;

} // namespace Platform
} // namespace Weft
