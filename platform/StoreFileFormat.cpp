/*
 * Converts a settings tree to bytes and back, refusing bytes that differ from what the writer
 * would produce. On the way out, write puts down the header and the key, lets writeEntries recurse
 * through the tree, then adds a checksum of all that came before. On the way in, parse checks that
 * trailer first and only then runs a Reader over the body. The two directions must change
 * together, since the Reader accepts just one spelling of each tree.
 */
#include "platform/StoreFileFormat.h"

#include <cstdio>
#include <cstring>

namespace Weft
{
namespace Platform
{
namespace StoreFileFormat
{

namespace
{
const char kHeader[] = "weft-settings 1\n";
const char kEndTag[] = "end ";
const size_t kChecksumDigits = 16;

// A text "hi" under the key "a" becomes "s 1 2\na\nhi\n". The map's order supplies the increasing
// keys that the Reader demands.
void writeEntries(std::string& out, const StoreDictionary& dictionary)
{
    for (const auto& pair : dictionary.m_entries)
    {
        const StoreEntry& entry = pair.second;
        if (entry.isDictionary)
        {
            // Stands in for a null child, which is written as a dictionary with no entries instead
            // of being dereferenced.
            const StoreDictionary empty;
            const StoreDictionary& child = entry.dictionary ? *entry.dictionary : empty;
            out += "d " + std::to_string(pair.first.size()) + " " + std::to_string(child.m_entries.size());
            out += '\n';
            out += pair.first;
            out += '\n';
            writeEntries(out, child);
        }
        else
        {
            out += "s " + std::to_string(pair.first.size()) + " " + std::to_string(entry.text.size()) + "\n";
            out += pair.first;
            out += '\n';
            out += entry.text;
            out += '\n';
        }
    }
}

// Hashes only the first length bytes. Padding with zeros keeps the text at 16 digits, so the
// trailer has a fixed size that parse can count back from the end.
std::string checksumText(const std::string& bytes, size_t length)
{
    char digits[kChecksumDigits + 1];
    std::snprintf(digits, sizeof digits, "%016llx",
                  static_cast<unsigned long long>(fnv1a64(bytes.data(), length)));
    return digits;
}

// A strict reader over the body: every read either consumes exactly what write() produced
// or fails; nothing is read past m_end.
class Reader
{
public:
    // Only a reference to bytes is kept, so the string must outlive the Reader. The position never
    // passes m_end, which keeps m_end - m_pos from wrapping.
    Reader(const std::string& bytes, size_t begin, size_t end)
        : m_bytes(bytes), m_pos(begin), m_end(end)
    {
    }

    bool atEnd() const { return m_pos == m_end; }

    bool literal(const char* text)
    {
        // The position stays put on a mismatch, which lets entries try "s " and then "d " at the
        // same place.
        const size_t length = std::strlen(text);
        if (m_end - m_pos < length || m_bytes.compare(m_pos, length, text) != 0)
            return false;
        m_pos += length;
        return true;
    }

    // A decimal number no larger than the bytes that remain (every count and length is), without
    // leading zeros: write() gives each number one spelling.
    bool number(size_t& value)
    {
        // A lone "0" is accepted, but "07" is not.
        if (m_end - m_pos >= 2 && m_bytes[m_pos] == '0' && m_bytes[m_pos + 1] >= '0' && m_bytes[m_pos + 1] <= '9')
            return false;
        size_t digits = 0;
        std::uint64_t result = 0;
        while (m_pos < m_end && m_bytes[m_pos] >= '0' && m_bytes[m_pos] <= '9')
        {
            // Nineteen digits come to at most 9999999999999999999, which fits in 64 bits, so the
            // sum cannot wrap.
            if (++digits > 19)
                return false;
            result = result * 10 + static_cast<std::uint64_t>(m_bytes[m_pos] - '0');
            ++m_pos;
        }
        // This bound keeps a false length from causing a huge allocation and keeps length + 1 in
        // field from overflowing.
        if (digits == 0 || result > m_end - m_pos)
            return false;
        value = static_cast<size_t>(result);
        return true;
    }

    // length bytes, then a line feed.
    bool field(size_t length, std::string& out)
    {
        if (m_end - m_pos < length + 1 || m_bytes[m_pos + length] != '\n')
            return false;
        out.assign(m_bytes, m_pos, length);
        m_pos += length + 1;
        return true;
    }

    bool entries(size_t count, StoreDictionary& dictionary, size_t depth)
    {
        // Bounds the recursion. The top dictionary is depth 1, so 1000 levels pass and the 1001st
        // fails.
        if (depth > kMaxDepth)
            return false;
        const std::string* previousKey = nullptr;
        for (size_t i = 0; i < count; ++i)
        {
            char kind = 0;
            if (literal("s "))
                kind = 's';
            else if (literal("d "))
                kind = 'd';
            else
                return false;
            size_t keyLength = 0;
            // For "s" this is the text's length in bytes; for "d" it is the number of entries in
            // the nested dictionary.
            size_t second = 0;
            if (!number(keyLength) || !literal(" ") || !number(second) || !literal("\n"))
                return false;
            std::string key;
            if (!field(keyLength, key))
                return false;
            // Strictly increasing keys: no duplicates, nothing reordered.
            if (previousKey && !(*previousKey < key))
                return false;
            StoreEntry entry;
            if (kind == 's')
            {
                if (!field(second, entry.text))
                    return false;
            }
            else
            {
                entry.isDictionary = true;
                entry.dictionary = std::make_shared<StoreDictionary>();
                if (!entries(second, *entry.dictionary, depth + 1))
                    return false;
            }
            auto inserted = dictionary.m_entries.emplace_hint(dictionary.m_entries.end(), std::move(key),
                                                              std::move(entry));
            // Map nodes do not move when others are inserted, so the pointer stays valid. It is
            // local to this call, so each nested dictionary has its own key order.
            previousKey = &inserted->first;
        }
        return true;
    }

private:
    const std::string& m_bytes;
    size_t m_pos;
    size_t m_end;
};
} // namespace

// The cast to unsigned char keeps bytes above 127 from being sign-extended into the high bits.
// Overflow in the multiplication wraps and is part of the hash. File checksums and shortened file
// names both depend on this result, so changing it would orphan existing files.
std::uint64_t fnv1a64(const char* data, size_t size)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i)
    {
        hash ^= static_cast<unsigned char>(data[i]);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string write(const std::string& key, const StoreDictionary& dictionary)
{
    std::string out = kHeader;
    out += "tree " + std::to_string(key.size()) + " " + std::to_string(dictionary.m_entries.size()) + "\n";
    out += key;
    out += '\n';
    writeEntries(out, dictionary);
    // Taken before the end tag is added, so the checksum covers exactly the bytes that parse will
    // hash again.
    const size_t bodyLength = out.size();
    out += kEndTag;
    out += checksumText(out, bodyLength);
    out += '\n';
    return out;
}

bool parse(const std::string& bytes, std::string& key, StoreDictionaryPtr& dictionary)
{
    // The trailer is 4 + 16 + 1 = 21 bytes: tag, digits and line feed. The -1 leaves out the
    // literal's terminating null.
    const size_t trailerLength = sizeof kEndTag - 1 + kChecksumDigits + 1;
    if (bytes.size() < sizeof kHeader - 1 + trailerLength)
        return false;
    // The trailer is located by its distance from the end, not by a search, so "end " inside a
    // text cannot be taken for it.
    const size_t bodyLength = bytes.size() - trailerLength;
    if (bytes.compare(bodyLength, sizeof kEndTag - 1, kEndTag) != 0 || bytes.back() != '\n' ||
        bytes.compare(bodyLength + sizeof kEndTag - 1, kChecksumDigits, checksumText(bytes, bodyLength)) != 0)
        return false;

    Reader reader(bytes, 0, bodyLength);
    size_t keyLength = 0;
    size_t count = 0;
    std::string readKey;
    auto readDictionary = std::make_shared<StoreDictionary>();
    if (!reader.literal(kHeader) || !reader.literal("tree ") || !reader.number(keyLength) ||
        !reader.literal(" ") || !reader.number(count) || !reader.literal("\n") ||
        !reader.field(keyLength, readKey) || !reader.entries(count, *readDictionary, 1) || !reader.atEnd())
        return false;
    // The outputs are assigned only after every check has passed, so a failed parse leaves the
    // caller's values as they were.
    key.swap(readKey);
    dictionary = readDictionary;
    return true;
}

} // namespace StoreFileFormat
} // namespace Platform
} // namespace Weft
