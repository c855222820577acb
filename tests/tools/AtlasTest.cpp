// The baked atlas: its description names world pictures only, each on the sheet at its own size
// with its edge texels repeated around it, no two overlapping; the pieces and characters of every
// castle are on it.
#include "common/ImageIO.h"
#include "table/BundleTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace
{

// Every path this test opens goes through here, so a wrong resource folder shows up as unreadable
// files and failed assertions, not as a skipped test.
std::string bundlePath(const std::string& name)
{
    const char* dir = std::getenv("WEFT_RESOURCE_DIR");
    // Without the variable the name is taken relative to the current directory.
    return std::string(dir ? dir : ".") + "/" + name;
}

// Texels of repeated edge expected on each side of a picture. Two neighbours therefore need twice
// this between their rectangles.
const int kPadding = 2;

// One image tag of the description. The position is that of the picture's own first texel, with
// the border lying outside it.
struct Placed
{
    std::string name;
    int x, y, width, height;
};

// Reads the description with regular expressions, not an XML parser, so attributes must stand in
// exactly this order with single spaces. A missing file gives an empty text, which matches no
// sheet tag; the result is then empty and the output arguments stay untouched.
std::vector<Placed> describedImages(std::string& sheet, int& width, int& height)
{
    std::ifstream in(bundlePath("atlas.xml"));
    const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::smatch match;
    const std::regex sheetTag("<sheet file=\"([^\"]+)\" width=\"(\\d+)\" height=\"(\\d+)\">");
    if (!std::regex_search(xml, match, sheetTag))
        return {};
    sheet = match[1];
    width = std::stoi(match[2]);
    height = std::stoi(match[3]);
    std::vector<Placed> placed;
    // The pattern ends after the height, so further attributes may follow. A tag whose attributes
    // come in another order is passed over without an error.
    const std::regex imageTag(
        "<image name=\"([^\"]+)\" x=\"(\\d+)\" y=\"(\\d+)\" width=\"(\\d+)\" height=\"(\\d+)\"");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), imageTag); it != std::sregex_iterator(); ++it)
        placed.push_back(
            {(*it)[1], std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4]), std::stoi((*it)[5])});
    return placed;
}

TEST(Atlas, EveryPictureLiesOnTheSheetAsItsOwnFileWithItsEdgesRepeatedAroundIt)
{
    std::string sheetName;
    int width = 0, height = 0;
    const std::vector<Placed> placed = describedImages(sheetName, width, height);
    ASSERT_FALSE(placed.empty());
    // The sheet size is compared three ways: the description against the table row here, then the
    // decoded picture against the description.
    const Bake::BundleFile* row = Bake::findBundleFile(sheetName);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(width, row->width);
    EXPECT_EQ(height, row->height);
    Bake::Image sheet;
    ASSERT_TRUE(Bake::readPng(bundlePath(sheetName), sheet));
    // These have to stop the test: the texel loop below uses the described width as the row stride
    // and would read wrong or outside texels if the picture had another size.
    ASSERT_EQ(sheet.width, width);
    ASSERT_EQ(sheet.height, height);
    for (const Placed& p : placed)
    {
        SCOPED_TRACE(p.name);
        const Bake::BundleFile* own = Bake::findBundleFile(p.name);
        ASSERT_NE(own, nullptr);
        EXPECT_STREQ(own->group, "world");
        Bake::Image image;
        ASSERT_TRUE(Bake::readImage(bundlePath(p.name), image));
        ASSERT_EQ(image.width, p.width);
        ASSERT_EQ(image.height, p.height);
        // The border must fit on the sheet too, which also keeps every texel index below in range.
        // On a sheet 1024 wide, a picture 100 wide may start anywhere from x 2 to x 922.
        ASSERT_TRUE(p.x >= kPadding && p.y >= kPadding && p.x + p.width + kPadding <= width &&
                    p.y + p.height + kPadding <= height);
        int differing = 0;
        for (int dy = -kPadding; dy < p.height + kPadding; ++dy)
            for (int dx = -kPadding; dx < p.width + kPadding; ++dx)
            {
                // Clamping maps each border texel to the nearest edge texel. For a width of 10, dx
                // of -2 and -1 read column 0, and dx of 10 and 11 read column 9; corners repeat
                // the corner texel.
                const int sx = std::min(std::max(dx, 0), p.width - 1),
                          sy = std::min(std::max(dy, 0), p.height - 1);
                const uint8_t* ownTexel = &image.rgba[(size_t(sy) * p.width + sx) * 4];
                const uint8_t* onSheet = &sheet.rgba[(size_t(p.y + dy) * width + p.x + dx) * 4];
                // Mismatches are counted, so a shifted picture gives one failure with a number
                // instead of one for each texel.
                differing += std::equal(ownTexel, ownTexel + 4, onSheet) ? 0 : 1;
            }
        EXPECT_EQ(differing, 0);
    }
    // The padded cells never overlap.
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t k = i + 1; k < placed.size(); ++k)
        {
            const Placed& a = placed[i];
            const Placed& b = placed[k];
            // Positions leave out the borders, so the gap must hold both. A picture at x 2 with
            // width 10 has its border on 12 and 13; the next one's border takes 14 and 15, and its
            // x is at least 16.
            const bool apart = a.x + a.width + 2 * kPadding <= b.x || b.x + b.width + 2 * kPadding <= a.x ||
                               a.y + a.height + 2 * kPadding <= b.y || b.y + b.height + 2 * kPadding <= a.y;
            EXPECT_TRUE(apart) << a.name << " and " << b.name;
        }
}

TEST(Atlas, HoldsThePiecesAndCharactersOfEveryCastle)
{
    std::string sheetName;
    int width = 0, height = 0;
    std::vector<std::string> names;
    for (const Placed& p : describedImages(sheetName, width, height))
        names.push_back(p.name);
    int pieces = 0;
    for (const Bake::BundleFile& row : Bake::bundleGroup("world"))
    {
        const std::string name = row.name;
        static const char* const kPieces[] = {"wall_",    "floor_",   "ballast_",
                                              "rampart_", "towerTop", "character"};
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test; world pictures with other names need not be on the atlas.
        if (std::none_of(std::begin(kPieces), std::end(kPieces),
                         [&name](const char* prefix) { return name.rfind(prefix, 0) == 0; }))
            continue;
        ++pieces;
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
    // Without this the test would pass with nothing checked if the prefixes stopped matching the
    // table.
    EXPECT_GT(pieces, 30);
}

} // namespace
