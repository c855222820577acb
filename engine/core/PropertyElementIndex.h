#pragma once
// The children of one element with one tag that carry a "name" attribute, read once so that
// every member of an object can look its element up among them without walking the document
// again. find() answers exactly as findPropertyElement does.
#include <cstddef>
#include <string>
#include <vector>

class TiXmlElement;

namespace Weft
{

class PropertyElementIndex
{
public:
    PropertyElementIndex(const TiXmlElement* parent, const char* tag);
    PropertyElementIndex(const PropertyElementIndex&) = delete;
    PropertyElementIndex& operator=(const PropertyElementIndex&) = delete;

    // The first child, in document order, whose name equals memberName, or memberName without
    // its "m_", ignoring ASCII case; null when none does.
    const TiXmlElement* find(const std::string& memberName) const;

private:
    struct Entry
    {
        const char* name;
        size_t length;
        const TiXmlElement* element;
    };

    const Entry& entry(size_t i) const { return i < kInPlace ? m_inPlace[i] : m_more[i - kInPlace]; }

    // Most objects have a handful of members: those children need no allocation.
    static constexpr size_t kInPlace = 16;
    Entry m_inPlace[kInPlace];
    std::vector<Entry> m_more;
    size_t m_count = 0;
};

} // namespace Weft
