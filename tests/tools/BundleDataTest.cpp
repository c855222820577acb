// The start-up part of the bundle: every file of the data, fonts, shaders and boot groups, the
// three data files' contents, and that baking again gives the same bytes.
#include "common/ImageIO.h"
#include "game/data/ConfigGVK.h"
#include "engine/core/Property.h"
#include "table/BundleTable.h"
#include "table/Layout.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using Bake::BundleFile;
using Bake::FileKind;
using Bake::SizeRule;

// Each name serves twice: as a group of the bundle table and as the ending of the bake program
// that the last test runs, such as "bake_fonts".
const char* const kStartUpGroups[] = {"data", "fonts", "shaders", "boot"};


std::string bundlePath(const std::string& name)
{
    const char* dir = std::getenv("WEFT_RESOURCE_DIR");
    return std::string(dir ? dir : ".") + "/" + name;
}

// Binary mode keeps the bytes as they are for the comparison between bakes. A file that can't be
// opened reads as an empty string, so callers must test for that themselves.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Parses a bundle XML file; the root element or null.
const TiXmlElement* loadXml(TiXmlDocument& document, const std::string& name)
{
    if (!document.LoadFile(bundlePath(name).c_str()))
        return nullptr;
    // The element belongs to the document, so the caller's document has to outlive every use of
    // the returned pointer.
    return document.RootElement();
}

// Turns both a missing element and an element without text into an empty string, so callers can
// chain it on a child lookup that may fail.
std::string textOf(const TiXmlElement* element)
{
    return element && element->GetText() ? element->GetText() : "";
}

// Reads "(a,b,...)" with exactly `count` numbers and nothing else.
bool parseNumbers(const std::string& text, int count, std::vector<double>& out)
{
    out.clear();
    // A single number stands without parentheses: "5" is accepted and "(5)" is not. Two or more
    // numbers need them, as in "(1024,768)".
    if (count == 1)
    {
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        // The end pointer must have reached the terminator, so "3px" is refused. The empty text
        // needs its own test, because there the end pointer is at the terminator straight away.
        if (text.empty() || *end != '\0')
            return false;
        out.push_back(v);
        return true;
    }
    if (text.size() < 2 || text.front() != '(' || text.back() != ')')
        return false;
    std::string inner = text.substr(1, text.size() - 2);
    std::stringstream parts(inner);
    std::string part;
    while (std::getline(parts, part, ','))
    {
        char* end = nullptr;
        const double v = std::strtod(part.c_str(), &end);
        // An empty part, as in "(1,,2)", would otherwise convert to 0 and count as a number.
        if (part.empty() || *end != '\0')
            return false;
        out.push_back(v);
    }
    return int(out.size()) == count;
}

// Reads the tuning file into name and text pairs. An unreadable file gives an empty map, and of
// two properties with one name the later wins; the test of the tuning members is what refuses
// duplicates.
std::map<std::string, std::string> configProperties()
{
    std::map<std::string, std::string> properties;
    TiXmlDocument document;
    const TiXmlElement* root = loadXml(document, "config.xml");
    for (const TiXmlElement* p = root ? root->FirstChildElement("property") : nullptr; p;
         p = p->NextSiblingElement("property"))
        properties[p->Attribute("name") ? p->Attribute("name") : ""] = textOf(p);
    return properties;
}

// A missing property gives 0, the same as a text that doesn't start with a number. Callers that
// expect a value above 0 therefore fail on both.
double configNumber(const std::map<std::string, std::string>& config, const std::string& name)
{
    const auto found = config.find(name);
    return found == config.end() ? 0 : std::strtod(found->second.c_str(), nullptr);
}

TEST(BundleTable, NamesAreUniqueAndBelongToTheirGroup)
{
    const std::set<std::string> groups = {"data", "fonts", "shaders", "boot", "world", "interface", "sounds", "atlas"};
    std::set<std::string> seen;
    for (const BundleFile& file : Bake::bundleTable())
    {
        // The insertion reports false when the name is already in the set, so the second row of a
        // duplicate is the one named.
        EXPECT_TRUE(seen.insert(file.name).second) << "twice in the table: " << file.name;
        EXPECT_EQ(groups.count(file.group), 1u) << file.name << " in unknown group " << file.group;
    }
}

// Walks the table rows of each start-up group and checks each file by its kind. The assertions
// inside the loop end the whole test, so the first missing or undecodable file hides the state of
// those after it.
TEST(BundleFiles, EveryStartUpFileExistsDecodesAndMeetsItsSize)
{
    for (const char* group : kStartUpGroups)
    {
        const std::vector<BundleFile> rows = Bake::bundleGroup(group);
        // A group without rows would otherwise pass, as the loop below would have nothing to
        // check.
        EXPECT_FALSE(rows.empty()) << group;
        for (const BundleFile& file : rows)
        {
            SCOPED_TRACE(file.name);
            const std::string path = bundlePath(file.name);
            ASSERT_TRUE(fs::is_regular_file(path));
            switch (file.kind)
            {
            case FileKind::Png:
            case FileKind::Jpeg:
            {
                Bake::Image image;
                ASSERT_TRUE(Bake::readImage(path, image));
                // The size rule decides how much is compared: Exact holds both sides, Width leaves
                // the height free, and About allows a factor of two in width.
                if (file.rule == SizeRule::Exact || file.rule == SizeRule::Width)
                {
                    EXPECT_EQ(image.width, file.width);
                }
                if (file.rule == SizeRule::Exact)
                {
                    EXPECT_EQ(image.height, file.height);
                }
                if (file.rule == SizeRule::About)
                {
                    // For a table width of 100, pictures from 50 to 200 wide pass. Doubling one
                    // side in each line avoids the rounding of a division.
                    EXPECT_LE(image.width, 2 * file.width);
                    EXPECT_GE(2 * image.width, file.width);
                }
                break;
            }
            case FileKind::FontWidths:
                // For this kind the row's width is the size of the file in bytes, not a picture
                // width.
                EXPECT_EQ(fs::file_size(path), uintmax_t(file.width));
                break;
            case FileKind::Xml:
            {
                TiXmlDocument document;
                EXPECT_NE(loadXml(document, file.name), nullptr) << document.ErrorDesc();
                break;
            }
            case FileKind::Text:
            case FileKind::Caf:
                // The content of these kinds is not parsed here; only an empty file fails.
                EXPECT_GT(fs::file_size(path), 0u);
                break;
            }
        }
    }
}

// Collects the catalogue's fonts as picture name to width file, then goes through the font sheets
// of the table and looks each one up. The counts at the end close the other direction, so neither
// side can hold an extra font.
TEST(AssetsXml, HoldsOneFontEntryPerSheetNamingItsWidthFile)
{
    TiXmlDocument document;
    const TiXmlElement* root = loadXml(document, "assets.xml");
    ASSERT_NE(root, nullptr);
    std::map<std::string, std::string> fonts;
    for (const TiXmlElement* entry = root->FirstChildElement("object"); entry;
         entry = entry->NextSiblingElement("object"))
    {
        ASSERT_NE(entry->Attribute("class"), nullptr);
        ASSERT_NE(entry->Attribute("name"), nullptr);
        // Textures and sounds are found by file name; only fonts need a catalogue entry.
        EXPECT_STREQ(entry->Attribute("class"), "Font");
        // Only the first property of an entry is read, so the metrics path has to come first.
        const TiXmlElement* metrics = entry->FirstChildElement("property");
        ASSERT_NE(metrics, nullptr);
        EXPECT_STREQ(metrics->Attribute("name"), "m_fontMetricsFlePath");
        EXPECT_TRUE(fonts.emplace(entry->Attribute("name"), textOf(metrics)).second);
    }

    size_t sheets = 0;
    for (const BundleFile& file : Bake::bundleGroup("fonts"))
    {
        if (file.kind != FileKind::Png)
            continue;
        ++sheets;
        // This has to stop the test before the lookups with square brackets: on a missing name
        // they would insert an empty entry and change the size compared at the end.
        ASSERT_EQ(fonts.count(file.name), 1u) << file.name;
        const BundleFile* widths = Bake::findBundleFile(fonts[file.name]);
        ASSERT_NE(widths, nullptr) << fonts[file.name];
        EXPECT_EQ(widths->kind, FileKind::FontWidths);
    }
    EXPECT_EQ(sheets, 6u);
    // Each sheet has been found by now, so equal counts mean that no catalogue entry is left
    // without a sheet.
    EXPECT_EQ(fonts.size(), sheets);
}

TEST(AppConfigXml, PrefersGles2ThenGles1At30FramesPerSecond)
{
    TiXmlDocument document;
    const TiXmlElement* root = loadXml(document, "appConfig.xml");
    ASSERT_NE(root, nullptr);
    std::vector<std::string> renderers;
    for (const TiXmlElement* e = root->FirstChildElement("rendererClass"); e; e = e->NextSiblingElement("rendererClass"))
        renderers.push_back(textOf(e));
    // Comparing whole lists holds the order as well as the names, and refuses a third renderer.
    EXPECT_EQ(renderers, (std::vector<std::string>{"RendererGLES2", "RendererGLES1"}));
    EXPECT_EQ(textOf(root->FirstChildElement("desiredFramesPerSecond")), "30");
    // Dimensions are compared as text, so even a space after the comma would fail.
    EXPECT_EQ(textOf(root->FirstChildElement("stageDimensions")), "(1024,768)");
    EXPECT_EQ(textOf(root->FirstChildElement("desiredWindowRect")), "(0,0,1024,768)");
    EXPECT_FALSE(textOf(root->FirstChildElement("stageClass")).empty());
}

// Checked against the game's own tuning class, so a renamed member cannot go unnoticed.
TEST(ConfigXml, NamesOnlyTuningMembersEachOnceInTheTextFormOfItsType)
{
    // The class description gives the member names and types that the file is held to, so a new
    // tuning member needs no change here unless its type has a new text form.
    const Weft::ClassInfo* tuning = Gravelkeep::ConfigGVK::getClassInfoStatic();

    TiXmlDocument document;
    const TiXmlElement* root = loadXml(document, "config.xml");
    ASSERT_NE(root, nullptr);
    std::set<std::string> seen;
    int count = 0;
    // Goes through child elements of any name, so that one which is not a property is reported and
    // not passed over.
    for (const TiXmlElement* p = root->FirstChild() ? root->FirstChildElement() : nullptr; p;
         p = p->NextSiblingElement())
    {
        ++count;
        EXPECT_STREQ(p->Value(), "property");
        const std::string name = p->Attribute("name") ? p->Attribute("name") : "";
        SCOPED_TRACE(name);
        const Weft::PropertyAbstract* member = tuning->findProperty(name);
        ASSERT_NE(member, nullptr) << "no such tuning member";
        // The found member's own name is compared too, so a lookup that matches loosely can't hide
        // a misspelling.
        EXPECT_EQ(member->getMemberName(), name) << "spelled differently";
        EXPECT_TRUE(seen.insert(name).second) << "named twice";
        const std::string& type = member->getTypeName();
        // How many numbers the text must hold: two for a vector, four for a rectangle, and none
        // for a string, whose text is not checked. Any other type has to be written as one plain
        // number, so a new compound type needs a case here.
        const int numbers = type == "Weft::Vector2D" ? 2 : type == "Weft::Rect" ? 4 : type == "std::string" ? 0 : 1;
        std::vector<double> values;
        if (numbers > 0)
        {
            EXPECT_TRUE(parseNumbers(textOf(p), numbers, values)) << textOf(p);
        }
        if (type == "int")
        {
            // A text that failed to parse leaves the list empty, and at() then throws, which the
            // test framework reports, where square brackets would read past the end.
            EXPECT_EQ(values.at(0), std::floor(values.at(0)));
        }
    }
    EXPECT_GT(count, 0);
}

TEST(ConfigXml, GivesTheRankScreenAWorkingLayout)
{
    const std::map<std::string, std::string> config = configProperties();
    // Their defaults (0 and 1) stack the cards, divide by zero and shrink labels to one unit.
    EXPECT_GT(configNumber(config, "m_UI_RANK_CARD_SPACING"), 0);
    EXPECT_GT(configNumber(config, "m_UI_RANK_CARD_ACHIEVE_LABEL_SIZE"), 8);
    EXPECT_GT(configNumber(config, "m_UI_RANK_SNAP_TIME"), 0);
    EXPECT_GT(configNumber(config, "m_UI_RANK_SNAP_MIN_SPEED"), 0);
    EXPECT_GT(configNumber(config, "m_UI_RANK_TOUCH_MOVE_IDLE_TIME"), 0);
    // For these only the presence is held, since zero or a negative number can be a proper
    // position.
    for (const char* name : {"m_UI_RANK_HEADER", "m_UI_RANK_ACHIEVE_INFO_POS", "m_UI_RANK_ACHIEVE_BG_POS",
                             "m_UI_RANK_CARD_PORTRAIT_POS", "m_UI_RANK_CARD_ACHIEVE_HEADER_POS",
                             "m_UI_RANK_CARD_ACHIEVE_OFFSET_POS", "m_UI_RANK_CARD_ACHIEVE_SPACING",
                             "m_UI_RANK_CARD_ACHIEVE_INFO_POS", "m_UI_RANK_CARD_ACHIEVE_CHECK_BG_POS",
                             "m_UI_RANK_CARD_SKIN_POS", "m_UI_RANK_CARD_SKIN_BUTTON_POS", "m_UI_RANK_CARD_SKIN_ICON_POS"})
        EXPECT_EQ(config.count(name), 1u) << name;
}

TEST(Layout, RankCardsFitBetweenTheirNeighbours)
{
    namespace Rank = Bake::Layout::Rank;
    // Widest extent of a card: the portrait on the left, the achievement rows or skin frame on the right.
    const double left = std::min(Rank::portraitPos.x - Rank::portrait.width / 2.0, Rank::skinPos.x - Rank::skinFrame.width / 2.0);
    // Rows are placed relative to the header, so their centre is the sum of the two positions.
    const double rowsX = Rank::achieveHeaderPos.x + Rank::achieveOffset.x;
    const double right = std::max(rowsX + Rank::achieveRow.width / 2.0, Rank::skinPos.x + Rank::skinFrame.width / 2.0);
    // Cards repeat at this distance, so a card narrower than it leaves a gap to the next one.
    EXPECT_LT(right - left, Rank::cardSpacing);
    // Four rows stacked below the header stay above the skin frame.
    const double lastRowBottom = Rank::achieveHeaderPos.y + Rank::achieveOffset.y + 3 * Rank::achieveSpacing.y +
                                 Rank::achieveRow.height / 2.0;
    // Downwards is positive. The first row lies at the offset itself, so the fourth is three
    // spacings lower, and half a row height reaches its bottom edge.
    EXPECT_LT(lastRowBottom, Rank::skinPos.y - Rank::skinFrame.height / 2.0);
    // The description bar stays clear of the shared back button.
    EXPECT_GT(Rank::descriptionBarPos.x - Rank::descriptionBar.width / 2.0,
              Bake::Layout::backButtonPos.x + Bake::Layout::backButton.width / 2.0);
}

// Works out both ends of the fully grown bar from the layout constants and compares them with the
// frame, then checks that the tuning file carries the same numbers, because the constants and the
// file could drift apart.
TEST(Layout, LoadingBarGrowsFromItsLeftEndTo403InsideTheFrameOpening)
{
    namespace Boot = Bake::Layout::Boot;
    const BundleFile* segment = Bake::findBundleFile("loading_barSegment.png");
    const BundleFile* frame = Bake::findBundleFile("loading_frame.png");
    ASSERT_TRUE(segment && frame);
    EXPECT_EQ(segment->width, 23);
    EXPECT_EQ(segment->width, Boot::barSegmentWidth);
    EXPECT_EQ(segment->height, Boot::barSegmentHeight);
    EXPECT_EQ(frame->width, Boot::frame.width);
    EXPECT_EQ(frame->height, Boot::frame.height);

    // The image covers [pivot - size/2, pivot + size/2] before the x scale.
    const double left = Boot::barX + (Boot::barPivot.x - segment->width / 2.0) * Boot::barMaxScaleX;
    // With a pivot of 11.5 and a width of 23 the left term is 0, so the left end stays at barX
    // whatever the scale is. The right end is 23 times the scale further on, and 23 * 17.52174 is
    // about 403.
    const double right = Boot::barX + (Boot::barPivot.x + segment->width / 2.0) * Boot::barMaxScaleX;
    EXPECT_DOUBLE_EQ(left, -201);
    EXPECT_NEAR(right - left, 403, 1e-3);
    EXPECT_LE(Boot::framePos.x - Boot::frameOpening.width / 2.0, left);
    EXPECT_GE(Boot::framePos.x + Boot::frameOpening.width / 2.0, right);
    EXPECT_LE(Boot::barSegmentHeight, Boot::frameOpening.height);
    EXPECT_EQ(Boot::barY, Boot::framePos.y);

    const std::map<std::string, std::string> config = configProperties();
    // The scale is 403 / 23. A missing property reads as 0 here and fails.
    EXPECT_NEAR(configNumber(config, "m_UI_LOADING_BAR_MAX_SCALE_X"), 17.52174, 1e-5);
    EXPECT_EQ(config.at("m_UI_LOADING_BAR_PIVOT"), "(11.5,0)");
}

TEST(BundleBake, BakingAgainGivesIdenticalBytes)
{
#ifndef GRAVELKEEP_BAKER_DIR
    GTEST_SKIP() << "the bake programs' folder is not known";
#else
    // The process number keeps test runs that go on at the same time out of each other's folders;
    // the removal that follows clears what an earlier run with the same number left.
    const fs::path temp = fs::temp_directory_path() / ("gravelkeep-rebake-" + std::to_string(::getpid()));
    fs::remove_all(temp);
    const fs::path bundle = temp / "bundle", proof = temp / "proof";
    for (const char* group : kStartUpGroups)
    {
        // Each bake program takes the bundle folder and the proof folder. The quotes keep paths
        // with spaces in one argument.
        const std::string command = std::string("'") + GRAVELKEEP_BAKER_DIR + "/bake_" + group + "' '" +
                                    bundle.string() + "' '" + proof.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        for (const BundleFile& file : Bake::bundleGroup(group))
        {
            const std::string again = readFile((bundle / file.name).string());
            // Two unreadable files would both read as empty and compare equal, so the fresh one
            // must have content first.
            EXPECT_FALSE(again.empty()) << file.name;
            // Comparing inside a truth test keeps whole binary files out of the failure message.
            EXPECT_TRUE(again == readFile(bundlePath(file.name))) << file.name << " differs between bakes";
        }
    }
    EXPECT_TRUE(fs::is_regular_file(proof / "fonts_proof.png"));
    EXPECT_TRUE(fs::is_regular_file(proof / "loading_screen_proof.png"));
    fs::remove_all(temp);
#endif
}

} // namespace
