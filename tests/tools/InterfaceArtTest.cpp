// The baked interface pictures: every one present at its size, the lettered ones legible (ink
// inside their edges, pressed twins lighter and lower), the layout's sizes kept, the proof sheet.
#include "common/ImageIO.h"
#include "interface/LayoutSizes.h"
#include "interface/WordTable.h"
#include "table/BundleTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using Bake::BundleFile;
using Bake::Image;
using Bake::SizeRule;
using Bake::Ui::WordImage;
using Bake::Ui::WordState;
using Bake::Ui::WordStyle;

std::string bundleDir()
{
    const char* dir = std::getenv("WEFT_RESOURCE_DIR");
    return dir ? dir : ".";
}

// Decodes each picture once for the whole suite; null when it cannot be read.
const Image* picture(const std::string& name)
{
    static std::map<std::string, Image> decoded;
    static std::map<std::string, bool> failed;
    if (failed.count(name))
        return nullptr;
    auto found = decoded.find(name);
    if (found != decoded.end())
        return &found->second;
    Image image;
    if (!Bake::readImage(bundleDir() + "/" + name, image) || image.width <= 0 || image.height <= 0)
    {
        failed[name] = true;
        return nullptr;
    }
    return &(decoded[name] = std::move(image));
}

const uint8_t* pixelAt(const Image& image, int x, int y)
{
    return &image.rgba[(size_t(y) * image.width + x) * 4];
}

double luminance(const uint8_t* p)
{
    return (0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]) / 255.0;
}

// Outlined lettering (buttons, headings, light lines) keeps this many pixels clear of its
// picture's edges.
const int kClearRoom = 4;

struct InkMeasure
{
    double opaqueShare = 0;  // pixels at least half opaque
    double darkShare = 0;    // of those, dark ones (outline or ink)
    double meanLuminance = 0; // over the opaque pixels
    double centroidY = 0;    // alpha-weighted
    int borderAlpha = 0;     // strongest alpha on the outermost ring of pixels
    int roomAlpha = 0;       // strongest alpha within kClearRoom pixels of the edges
};

InkMeasure measureInk(const Image& image)
{
    InkMeasure m;
    double opaque = 0, dark = 0, light = 0, weight = 0, weightedY = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            const uint8_t* p = pixelAt(image, x, y);
            weight += p[3];
            weightedY += double(p[3]) * y;
            const int fromEdge = std::min({x, y, image.width - 1 - x, image.height - 1 - y});
            if (fromEdge == 0)
                m.borderAlpha = std::max<int>(m.borderAlpha, p[3]);
            if (fromEdge < kClearRoom)
                m.roomAlpha = std::max<int>(m.roomAlpha, p[3]);
            if (p[3] < 128)
                continue;
            opaque += 1;
            light += luminance(p);
            if (luminance(p) < 0.3)
                dark += 1;
        }
    const double area = double(image.width) * image.height;
    m.opaqueShare = opaque / area;
    m.darkShare = opaque > 0 ? dark / opaque : 0;
    m.meanLuminance = opaque > 0 ? light / opaque : 0;
    m.centroidY = weight > 0 ? weightedY / weight : 0;
    return m;
}

bool meetsRule(const BundleFile& row, const Image& image)
{
    switch (row.rule)
    {
    case SizeRule::Exact:
        return image.width == row.width && image.height == row.height;
    case SizeRule::Width:
        return image.width == row.width;
    case SizeRule::About:
        return image.width * 2 >= row.width && image.width <= row.width * 2 && image.height * 2 >= row.height &&
               image.height <= row.height * 2;
    case SizeRule::Any:
        return true;
    }
    return false;
}

} // namespace

TEST(InterfaceArt, EveryPictureIsBakedAtItsTableSize)
{
    const std::vector<BundleFile> rows = Bake::bundleGroup("interface");
    ASSERT_FALSE(rows.empty());
    for (const BundleFile& row : rows)
    {
        SCOPED_TRACE(row.name);
        const Image* image = picture(row.name);
        ASSERT_NE(image, nullptr) << "missing or undecodable";
        EXPECT_TRUE(meetsRule(row, *image)) << image->width << "x" << image->height;
        EXPECT_EQ(image->width, row.width);
        EXPECT_EQ(image->height, row.height);
        const bool jpeg = row.kind == Bake::FileKind::Jpeg;
        EXPECT_EQ(jpeg, fs::path(row.name).extension() == ".jpg");
    }
}

TEST(InterfaceArt, PngPicturesAreNotBlank)
{
    for (const BundleFile& row : Bake::bundleGroup("interface"))
    {
        if (row.kind != Bake::FileKind::Png)
            continue;
        SCOPED_TRACE(row.name);
        const Image* image = picture(row.name);
        ASSERT_NE(image, nullptr);
        EXPECT_GT(measureInk(*image).opaqueShare, 0.01);
    }
}

TEST(InterfaceArt, SizesTheLayoutDependsOnAreExact)
{
    // The right panel's fixed width and the full-screen pictures, then every size the layout table fixes.
    const struct
    {
        const char* name;
        int width, height; // -1: free
    } exact[] = {
        {"rightPanelBackground.png", 189, -1}, {"mainMenu_bg.jpg", 1024, 768}, {"introScreenBackground.jpg", 1024, 768},
        {"endScreenBackground.jpg", 1024, 768}, {"ContinentScreen.jpg", 1024, 768}, {"ranks_bg.png", 1024, 768},
    };
    for (const auto& entry : exact)
    {
        SCOPED_TRACE(entry.name);
        const Image* image = picture(entry.name);
        ASSERT_NE(image, nullptr);
        if (entry.width >= 0)
        {
            EXPECT_EQ(image->width, entry.width);
        }
        if (entry.height >= 0)
        {
            EXPECT_EQ(image->height, entry.height);
        }
    }
    for (const Bake::Ui::LayoutSize& entry : Bake::Ui::layoutSizes())
    {
        SCOPED_TRACE(entry.name);
        const Image* image = picture(entry.name);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, entry.size.width);
        EXPECT_EQ(image->height, entry.size.height);
    }
}

TEST(InterfaceArt, WordImagesCarryLegibleInkInsideTheirEdges)
{
    for (const WordImage& word : Bake::Ui::wordImages)
    {
        SCOPED_TRACE(word.name);
        const BundleFile* row = Bake::findBundleFile(word.name);
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->group, "interface");
        const Image* image = picture(word.name);
        ASSERT_NE(image, nullptr);
        const InkMeasure ink = measureInk(*image);
        EXPECT_GT(ink.opaqueShare, 0.04) << "too little ink to read";
        // Outlined lettering and quill ink both need dark pixels; a faint word is unreadable.
        EXPECT_GT(ink.darkShare, 0.05);
        if (word.style != WordStyle::Banner)
        {
            EXPECT_LT(ink.borderAlpha, 48) << "lettering runs into the picture's edge";
        }
        if (word.style == WordStyle::Button || word.style == WordStyle::Heading ||
            word.style == WordStyle::Light)
        {
            EXPECT_LT(ink.roomAlpha, 48) << "lettering comes within " << kClearRoom << " px of the edge";
        }
    }
}

// A question asked before leaving a castle names the screen its Yes leads to: play goes back to
// the area map the castle was started from, the editor and its test to the main menu.
TEST(InterfaceArt, LeavingQuestionsNameWhereYesLeads)
{
    const struct
    {
        const char* image;
        const char* names;
        const char* mustNotName;
    } questions[] = {
        {"MessageConfirmMainMenuGame.png", "area map", "main menu"},
        {"MessageConfirmMainMenuEdit.png", "main menu", "map"},
    };
    for (const auto& q : questions)
    {
        SCOPED_TRACE(q.image);
        const WordImage* found = nullptr;
        for (const WordImage& word : Bake::Ui::wordImages)
            if (std::strcmp(word.name, q.image) == 0)
                found = &word;
        ASSERT_NE(found, nullptr);
        const std::string text = found->text;
        EXPECT_NE(text.find(q.names), std::string::npos) << text;
        EXPECT_EQ(text.find(q.mustNotName), std::string::npos) << text;
    }
}

// One rule for every pressed picture: the plates too are lighter and 1 px lower than at rest.
TEST(InterfaceArt, PressedPlatesAreLighterAndOnePixelLower)
{
    const std::pair<const char*, const char*> pairs[] = {
        {"btn_normal.png", "btn_down.png"},         {"btn_test_up.png", "btn_test_down.png"},
        {"btn_edit_up.png", "btn_edit_down.png"},   {"button_mainMenu_up.png", "button_mainMenu_down.png"},
        {"mapButton_up.png", "mapButton_down.png"}, {"button_regionBack.png", "button_regionBack_down.png"},
    };
    for (const auto& [rest, pressed] : pairs)
    {
        SCOPED_TRACE(std::string(rest) + " / " + pressed);
        const Image* up = picture(rest);
        const Image* down = picture(pressed);
        ASSERT_TRUE(up && down);
        ASSERT_EQ(up->width, down->width);
        ASSERT_EQ(up->height, down->height);
        const InkMeasure a = measureInk(*up), b = measureInk(*down);
        EXPECT_GT(b.meanLuminance, a.meanLuminance + 0.03);
        EXPECT_NEAR(b.centroidY - a.centroidY, 1.0, 0.35);
    }
}

TEST(InterfaceArt, PressedWordsAreLighterAndOnePixelLower)
{
    int pairs = 0;
    for (const WordImage& rest : Bake::Ui::wordImages)
    {
        if (rest.state != WordState::Rest)
            continue;
        for (const WordImage& pressed : Bake::Ui::wordImages)
        {
            if (pressed.state != WordState::Pressed || pressed.style != rest.style ||
                std::strcmp(pressed.text, rest.text) != 0)
                continue;
            SCOPED_TRACE(std::string(rest.name) + " / " + pressed.name);
            const Image* up = picture(rest.name);
            const Image* down = picture(pressed.name);
            ASSERT_TRUE(up && down);
            ASSERT_EQ(up->width, down->width);
            ASSERT_EQ(up->height, down->height);
            const InkMeasure a = measureInk(*up), b = measureInk(*down);
            EXPECT_GT(b.meanLuminance, a.meanLuminance + 0.03);
            EXPECT_NEAR(b.centroidY - a.centroidY, 1.0, 0.35);
            ++pairs;
        }
    }
    EXPECT_GE(pairs, 9);
}

// The palette's board lies under every default cell (its picture is centred on the palette):
// solid wood all round each button, the dismiss cell's included.
TEST(InterfaceArt, AmmoPaletteBoardHoldsEveryCell)
{
    const Image* board = picture("ammoPaletteBg.png");
    ASSERT_NE(board, nullptr);
    struct Cell
    {
        double x, y, radius; // button radius as drawn: 30 px at the cell's scale
    };
    std::vector<Cell> cells;
    for (int i = 0; i < 8; ++i)
        cells.push_back({-108.0 + 75 * (i % 3), -113.0 + 75 * (i / 3), 30 * 0.9});
    cells.push_back({67, 79, 30});
    for (const Cell& cell : cells)
    {
        SCOPED_TRACE(std::to_string(cell.x) + ", " + std::to_string(cell.y));
        for (int step = 0; step < 72; ++step)
        {
            const double angle = step * 2 * M_PI / 72, r = cell.radius + 6;
            const int x = int(std::floor(board->width / 2.0 + cell.x + r * std::cos(angle)));
            const int y = int(std::floor(board->height / 2.0 + cell.y + r * std::sin(angle)));
            ASSERT_TRUE(x >= 0 && y >= 0 && x < board->width && y < board->height) << "outside the picture";
            EXPECT_EQ(pixelAt(*board, x, y)[3], 255) << "no board at angle " << step * 5;
        }
    }
}

TEST(InterfaceArt, RankFadersContinueTheWall)
{
    // The left fader's outer edge lies 608.5 units left of the centre, so the screen's first
    // column is about its column 96: from there on it must show the wall's own planks (their
    // seams at the same columns), only more transparent toward the screen's inside.
    const Image* wall = picture("ranks_bg.png");
    const Image* fader = picture("ranks_fade0.png");
    ASSERT_TRUE(wall && fader);
    const int offset = int(std::lround(608.5 - wall->width / 2.0));
    const auto columnLight = [](const Image& image, int x, bool needOpaque) {
        double sum = 0;
        int n = 0;
        for (int y = 0; y < image.height; y += 2)
        {
            const uint8_t* p = pixelAt(image, x, y);
            if (needOpaque && p[3] < 64)
                return -1.0;
            sum += luminance(p);
            ++n;
        }
        return sum / n;
    };
    double difference = 0;
    int columns = 0;
    for (int x = 0; offset + x < fader->width; ++x)
    {
        const double f = columnLight(*fader, offset + x, true);
        if (f < 0)
            break;
        difference += std::abs(f - columnLight(*wall, x, false));
        ++columns;
    }
    ASSERT_GT(columns, 40);
    EXPECT_LT(difference / columns, 0.0065);
    // Opaque at the outer edge, clear at the inner one.
    EXPECT_GT(pixelAt(*fader, 0, fader->height / 2)[3], 240);
    EXPECT_LT(pixelAt(*fader, fader->width - 1, fader->height / 2)[3], 8);
}

TEST(InterfaceArt, ContactSheetIsWrittenBesideTheBundle)
{
    fs::path bundle = fs::path(bundleDir());
    if (!bundle.has_filename())
        bundle = bundle.parent_path();
    const fs::path sheet = bundle.parent_path() / "bundle-proof" / "contact_interface.png";
    Image image;
    ASSERT_TRUE(Bake::readPng(sheet.string(), image)) << sheet;
    EXPECT_GT(image.width, 1000);
    EXPECT_GT(image.height, 1000);
}
