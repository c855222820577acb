/*
 * Checks that a tree of settings survives being written to bytes and parsed back, and that damaged
 * or malformed bytes are refused. The round-trip tests use write() and parse() together. The
 * damage tests alter written bytes and leave the trailer as it was, so the checksum can catch the
 * change. The structure tests build bodies by hand and give them a matching trailer with reseal(),
 * so a refusal there has to come from the body's own rules.
 */
#include "platform/StoreFileFormat.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace Weft::Platform;

namespace
{

StoreDictionaryPtr dictionary()
{
    return std::make_shared<StoreDictionary>();
}

void setText(StoreDictionary& target, const std::string& key, const std::string& text)
{
    StoreEntry& entry = target.m_entries[key];
    entry.text = text;
}

// Returns the new child, so calls can be nested to build deeper levels. The child lives on the
// heap behind the entry's shared pointer, so the reference holds for as long as the entry keeps
// that pointer.
StoreDictionary& addChild(StoreDictionary& target, const std::string& key)
{
    StoreEntry& entry = target.m_entries[key];
    entry.isDictionary = true;
    entry.dictionary = dictionary();
    return *entry.dictionary;
}

std::string allBytes()
{
    std::string bytes;
    // The counter is an int because a char could not reach 256 and the loop would not end.
    for (int c = 0; c < 256; ++c)
        bytes += static_cast<char>(c);
    return bytes;
}

// A tree that touches every shape the format has.
StoreDictionaryPtr sampleTree()
{
    StoreDictionaryPtr root = dictionary();
    setText(*root, "currentSkin", "2");
    setText(*root, "", "empty key");
    setText(*root, "empty value", "");
    setText(*root, "slot0", "3~12:100,-20@45|7:0,0@0|");
    setText(*root, allBytes(), allBytes());
    // Key and text both imitate lines of the format, including a trailer. They come back intact
    // only if the reader goes by the stated lengths and does not search for line ends.
    setText(*root, "s 3 4\nfake", "d 1 1\n\nend 0000000000000000\n");
    StoreDictionary& skins = addChild(*root, "skins");
    setText(skins, "skin_2", "1");
    addChild(skins, "empty child");
    addChild(addChild(skins, "deeper"), "deepest");
    return root;
}

// Rewrites the trailer so a changed body passes the checksum.
std::string reseal(const std::string& body)
{
    // Sixteen hexadecimal digits and the terminating null. The %016llx below pads with zeros, so
    // the trailer has the same length for any checksum.
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx",
                  static_cast<unsigned long long>(StoreFileFormat::fnv1a64(body.data(), body.size())));
    return body + "end " + digits + "\n";
}

bool parses(const std::string& bytes)
{
    std::string key;
    StoreDictionaryPtr parsed;
    return StoreFileFormat::parse(bytes, key, parsed);
}

} // namespace

TEST(StoreFileFormat, AnyBytesInKeysAndTextsRoundTripExactly)
{
    const StoreDictionaryPtr tree = sampleTree();
    // The null is added as a single char because inside the literal it would end the C string and
    // drop the rest of the key.
    const std::string key = std::string("player-data\n") + '\0' + "/..%~|@" + allBytes();
    const std::string bytes = StoreFileFormat::write(key, *tree);
    std::string readKey;
    StoreDictionaryPtr readTree;
    ASSERT_TRUE(StoreFileFormat::parse(bytes, readKey, readTree));
    EXPECT_EQ(readKey, key);
    EXPECT_TRUE(*readTree == *tree);
    // Writing the parsed tree again must give the same bytes, so the order of entries in the file
    // cannot depend on how the tree was built.
    EXPECT_EQ(StoreFileFormat::write(readKey, *readTree), bytes);
}

TEST(StoreFileFormat, EmptyTreeRoundTrips)
{
    const std::string bytes = StoreFileFormat::write("", StoreDictionary());
    // Starts non-empty to show that parse() replaces the old key even when the stored one is
    // empty.
    std::string key = "x";
    StoreDictionaryPtr tree;
    ASSERT_TRUE(StoreFileFormat::parse(bytes, key, tree));
    EXPECT_EQ(key, "");
    EXPECT_TRUE(tree->m_entries.empty());
}

TEST(StoreFileFormat, TruncationAtAnyByteDoesNotParse)
{
    const std::string bytes = StoreFileFormat::write("player-data", *sampleTree());
    // Stops one byte short of the whole file, which is the only prefix that may parse. The check
    // after the loop covers the opposite case, one byte too many.
    for (size_t length = 0; length < bytes.size(); ++length)
        ASSERT_FALSE(parses(bytes.substr(0, length))) << length;
    EXPECT_FALSE(parses(bytes + "\n"));
}

TEST(StoreFileFormat, AnyChangedByteDoesNotParse)
{
    const std::string bytes = StoreFileFormat::write("player-data", *sampleTree());
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        std::string changed = bytes;
        // Flipping one bit guarantees a different byte. On a lower-case hexadecimal digit of the
        // trailer it gives the upper-case form, so that spelling has to be refused as well.
        changed[i] = static_cast<char>(changed[i] ^ 0x20);
        ASSERT_FALSE(parses(changed)) << i;
    }
}

TEST(StoreFileFormat, WellSealedButMalformedBodiesDoNotParse)
{
    // In a body, "tree 1 2" announces a key of 1 byte and 2 entries. "s 1 3" starts a text entry
    // with a 1-byte key and 3 bytes of text, and "d 1 2" a child with a 1-byte key and 2 entries
    // of its own. The row with twenty nines holds a length too large for 64 bits.
    const char* const bodies[] = {
        "",
        "garbage",
        "weft-settings 2\ntree 1 0\nk\n",                       // unknown version
        "weft-settings 1\ntree 1 1\nk\n",                       // entry missing
        "weft-settings 1\ntree 1 0\nk\ns 1 1\na\nb\n",          // entry beyond the count
        "weft-settings 1\ntree 1 1\nk\nd 1 1\na\n",             // child entry missing
        "weft-settings 1\ntree 1 1\nk\nd 1 0\na\ns 1 1\nb\nc\n", // child entry outside its child
        "weft-settings 1\ntree 1 2\nk\ns 1 1\nb\n1\ns 1 1\na\n2\n", // keys out of order
        "weft-settings 1\ntree 1 2\nk\ns 1 1\na\n1\ns 1 1\na\n2\n", // duplicate key
        "weft-settings 1\ntree 1 1\nk\nx 1 1\na\n1\n",          // unknown entry kind
        "weft-settings 1\ntree 1 1\nk\ns 1 9\na\n1\n",          // text longer than the file
        "weft-settings 1\ntree 1 1\nk\ns 1 99999999999999999999\na\n1\n",
        "weft-settings 1\ntree 1 1\nk\ns -1 1\na\n1\n",
        "weft-settings 1\ntree 1 1\nk\ns 1 1\na\n12\n",          // text longer than its length
        "weft-settings 1\ntree 2 0\nk\n",                       // key longer than stated
        // Numbers with leading zeros, which write() never produces.
        "weft-settings 1\ntree 01 0\nk\n",
        "weft-settings 1\ntree 1 00\nk\n",
        "weft-settings 1\ntree 1 01\nk\ns 1 1\na\n1\n",
        "weft-settings 1\ntree 1 1\nk\ns 01 1\na\n1\n",
        "weft-settings 1\ntree 1 1\nk\ns 1 001\na\n1\n",
        "weft-settings 1\ntree 1 1\nk\nd 1 00\na\n",
    };
    for (const char* body : bodies)
        EXPECT_FALSE(parses(reseal(body))) << body;
    // Accepted bodies close to the refused ones, which show that reseal() itself is not what makes
    // the others fail.
    EXPECT_TRUE(parses(reseal("weft-settings 1\ntree 1 1\nk\ns 1 1\na\n1\n")));
    EXPECT_TRUE(parses(reseal("weft-settings 1\ntree 0 1\n\ns 1 0\na\n\n"))); // a lone zero is a number
    EXPECT_TRUE(parses(reseal("weft-settings 1\ntree 1 1\nk\nd 1 0\na\n")));
}

TEST(StoreFileFormat, NestingDeeperThanTheLimitDoesNotParse)
{
    // The root counts as the first level, so the loop adds depth - 1 children: nested(3) writes
    // two "d" lines. Each level announces one entry, and the text entry at the end fills the
    // innermost one.
    auto nested = [](size_t depth) {
        std::string body = "weft-settings 1\ntree 1 1\nk\n";
        for (size_t i = 1; i < depth; ++i)
            body += "d 1 1\nc\n";
        body += "s 1 1\nv\nx\n";
        return reseal(body);
    };
    EXPECT_TRUE(parses(nested(StoreFileFormat::kMaxDepth)));
    EXPECT_FALSE(parses(nested(StoreFileFormat::kMaxDepth + 1)));
}
