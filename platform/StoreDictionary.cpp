/*
 * Holds the bridge's shared stack and compares settings trees by content.
 */
#include "platform/StoreDictionary.h"

namespace Weft
{
namespace Platform
{

std::vector<OpenDictionary>& s_dictionaryStack = *new std::vector<OpenDictionary>();

bool operator==(const StoreDictionary& a, const StoreDictionary& b)
{
    if (a.m_entries.size() != b.m_entries.size())
        return false;
    auto left = a.m_entries.begin();
    auto right = b.m_entries.begin();
    // The sizes are equal, so one end test serves both iterators, and key order pairs matching
    // entries.
    for (; left != a.m_entries.end(); ++left, ++right)
    {
        if (left->first != right->first || left->second.isDictionary != right->second.isDictionary)
            return false;
        // Nested dictionaries are compared through their contents, not their pointers, which
        // recurses.
        if (left->second.isDictionary ? *left->second.dictionary != *right->second.dictionary
                                      : left->second.text != right->second.text)
            return false;
    }
    return true;
}

} // namespace Platform
} // namespace Weft
