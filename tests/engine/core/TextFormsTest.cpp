/*
 * Checks the text forms in which values are read and written, from numbers and flags to lists,
 * enumerations and colours, and the arithmetic on colour channels. Tables of inputs drive many of
 * the tests, and malformed text is among them, because what it leaves in the target is a rule that
 * callers meet too. Where it matters, the target starts with a value other than the expected one,
 * so that an untouched target can be told from one that was written.
 */
#include "engine/core/Color.h"
#include "engine/core/Range.h"
#include "engine/core/Rectangle.h"
#include "engine/core/TextForms.h"
#include "engine/core/Vector2.h"
#include "game/editor/HUDEditingButtonDisplay.h"
#include "game/data/Accomplishment.h"
#include "game/data/StoneType.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace Weft;

namespace
{

template <class T>
std::string textOf(const T& value)
{
    std::ostringstream out;
    writeValue(out, value);
    return out.str();
}

TEST(TextForms, Numbers)
{
    // Empty or blank text leaves the old value, text that holds no number gives 0, and characters
    // after a number are ignored.
    const struct
    {
        const char* text;
        float start;
        float expected;
    } reads[] = {{"12abc", 1, 12}, {"", 5, 5}, {"   ", 5, 5}, {"x", 5, 0}, {" -2.5", 0, -2.5f}};
    for (const auto& c : reads)
    {
        float value = c.start;
        readValue(c.text, value);
        EXPECT_EQ(c.expected, value) << '"' << c.text << '"';
    }
    // Numbers have six significant digits, the default of a stream: 2e6 would need seven and turns
    // into 2e+06, while 1350 stays plain. On the small side 0.0001 is the last power of ten
    // written plainly.
    const struct
    {
        double value;
        const char* text;
    } writes[] = {{1350, "1350"}, {0.5, "0.5"}, {2e6, "2e+06"}, {1e-5, "1e-05"}, {0.0001, "0.0001"}};
    for (const auto& c : writes)
        EXPECT_EQ(c.text, textOf(c.value));
}

TEST(TextForms, Flags)
{
    // The word may be in any case but has to be the whole text, so "10", "true1" and " true" are
    // all false.
    const struct
    {
        const char* text;
        bool expected;
    } cases[] = {{"true", true}, {"True", true}, {"TRUE", true}, {"tRuE", true}, {"1", true},
                 {"false", false}, {"0", false}, {"yes", false}, {"10", false}, {"true1", false},
                 {"", false}, {" true", false}};
    for (const auto& c : cases)
    {
        // Starts with the opposite, which shows that even empty text writes false, where a number
        // would keep its old value.
        bool value = !c.expected;
        readValue(c.text, value);
        EXPECT_EQ(c.expected, value) << '"' << c.text << '"';
    }
    EXPECT_EQ("true", textOf(true));
    EXPECT_EQ("false", textOf(false));
}

TEST(TextForms, StringsAreVerbatim)
{
    std::string value;
    readValue("  two words | ] ", value);
    EXPECT_EQ("  two words | ] ", value);
}

TEST(TextForms, Vectors)
{
    // Brackets are optional and the separator may be a comma or a semicolon. In "(3 4)" the 4 is
    // taken as the separator, so y finds no number and becomes 0 instead of keeping its 9.
    const struct
    {
        const char* text;
        Vector2f expected;
    } cases[] = {{"(3,4)", {3, 4}}, {"3,4", {3, 4}}, {"(3;4)", {3, 4}}, {" ( 3 , 4 ) ", {3, 4}},
                 {"(3 4)", {3, 0}}};
    for (const auto& c : cases)
    {
        Vector2f value(9, 9);
        readValue(c.text, value);
        EXPECT_EQ(c.expected, value) << c.text;
    }
    EXPECT_EQ("(1350,0.5)", textOf(Vector2f(1350, 0.5f)));
}

TEST(TextForms, RectanglesAndRanges)
{
    Rectanglef r;
    readValue("(1, 2;3 ,4)", r);
    EXPECT_EQ(Rectanglef(1, 2, 3, 4), r);
    EXPECT_EQ("(1,2,3,4)", textOf(r));
    Rectangle<int> ri;
    readValue("0,0,1024,768", ri);
    EXPECT_EQ(Rectangle<int>(0, 0, 1024, 768), ri);

    Range<float> range;
    readValue("[0, 360]", range);
    EXPECT_EQ(Range<float>(0, 360), range);
    EXPECT_EQ("[0,360]", textOf(range));
    Range<float> unbracketed(7, 7);
    readValue("1,2", unbracketed); // the 1 is taken as the opening bracket, then "," is no number
    // The failed read stores 0 in the first bound. The stream has failed by then, so the second
    // bound keeps its 7.
    EXPECT_EQ(Range<float>(0, 7), unbracketed);
    Range<Vector2f> vectors;
    readValue("[(1,2),(3,4)]", vectors);
    EXPECT_EQ(Range<Vector2f>({1, 2}, {3, 4}), vectors);
    EXPECT_EQ("[(1,2),(3,4)]", textOf(vectors));
}

TEST(TextForms, StringLists)
{
    using List = std::vector<std::string>;
    // An empty piece counts as an element except right before the closing bracket. Without an
    // opening bracket the list is empty, a missing closing one is accepted, and the first closing
    // one ends the list. Spaces inside elements are kept.
    const struct
    {
        const char* text;
        List expected;
    } cases[] = {{"[a||b]", {"a", "", "b"}}, {"[a|b|]", {"a", "b"}},   {"[]", {}},
                 {"a|b", {}},                {"[a|b", {"a", "b"}},      {"[ a | b ]", {" a ", " b "}},
                 {"[a]b|c]", {"a"}},         {"  [x]", {"x"}}};
    for (const auto& c : cases)
    {
        List value;
        readValue(c.text, value);
        EXPECT_EQ(c.expected, value) << c.text;
    }
    EXPECT_EQ("[]", textOf(List{}));
    EXPECT_EQ("[a|b]", textOf(List{"a", "b"}));
}

TEST(TextForms, StringListsWithEmptyElementsRoundTrip)
{
    using List = std::vector<std::string>;
    // The reader drops an empty last piece, so the writer adds one more bar when the last element
    // is empty. This keeps a list of one empty string, "[|]", apart from an empty list, "[]".
    const struct
    {
        List value;
        const char* text;
    } cases[] = {
        {{"a", ""}, "[a||]"},  {{""}, "[|]"},       {{"", ""}, "[||]"},   {{"", "a"}, "[|a]"},
        {{"a", "", "b"}, "[a||b]"}, {{"a", "b"}, "[a|b]"}, {{}, "[]"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.text, textOf(c.value));
        List back;
        readValue(textOf(c.value), back);
        EXPECT_EQ(c.value, back) << c.text;
    }
    std::list<std::string> listed{"x", ""};
    EXPECT_EQ("[x||]", textOf(listed));
}

TEST(TextForms, ListReaderRestoresPositionAfterFailedStream)
{
    std::istringstream in("[1|2|3]");
    // A failed stream reports no position, so counting has to cope with that and still leave the
    // stream at the opening bracket for the read below.
    in.setstate(std::ios::failbit);
    EXPECT_EQ(3u, countListElements(in));
    in.clear();
    std::vector<int> values;
    in >> values;
    EXPECT_EQ((std::vector<int>{1, 2, 3}), values);
}

TEST(TextForms, EnumerationsByName)
{
    Gravelkeep::Accomplishment::Medal medal = Gravelkeep::Accomplishment::Bronze;
    testing::internal::CaptureStderr();
    // Names are case-sensitive, and an unknown one leaves the value as it was.
    readValue("gold", medal);
    EXPECT_EQ("WARNING: While loading from stream: Unrecognized Enumerant 'gold'.\n",
              testing::internal::GetCapturedStderr());
    EXPECT_EQ(Gravelkeep::Accomplishment::Bronze, medal);
    // Leading spaces are skipped and only the first word is used.
    readValue("  Gold trailing", medal);
    EXPECT_EQ(Gravelkeep::Accomplishment::Gold, medal);

    testing::internal::CaptureStderr();
    const std::string written = textOf(static_cast<Gravelkeep::Accomplishment::Medal>(7));
    EXPECT_EQ("WARNING: While saving to stream: Invalid enumerant value '7'.\n",
              testing::internal::GetCapturedStderr());
    EXPECT_EQ("", written);

    Gravelkeep::HUDEditingButtonDisplay::EditingMode mode = Gravelkeep::HUDEditingButtonDisplay::EM_Unknown;
    readValue("EM_Modify", mode);
    EXPECT_EQ(Gravelkeep::HUDEditingButtonDisplay::EM_Modify, mode);
    EXPECT_EQ("EM_Create", textOf(Gravelkeep::HUDEditingButtonDisplay::EM_Create));
}

TEST(TextForms, StoneTypeFromString)
{
    // Case is ignored but the whole name has to match. Unknown and empty text give 0, the same as
    // STONE_SMALL, so a caller cannot tell them apart.
    const struct
    {
        const char* text;
        int expected;
    } cases[] = {{"STONE_SMALL", 0},  {"stone_medium_cluster", 3}, {"Stone_Moonstone", 13},
                 {"STONE_NONE", 0},   {"", 0},                     {"STONE_BOMB_BIG", 10},
                 {"STONE_BOMBX", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Gravelkeep::stoneTypeFromString(c.text)) << c.text;
}

TEST(ColorArithmetic, ChannelRules)
{
    // Fractions are cut off, not rounded: halfway from 0 to 255 is 127.5 and gives 0x7f, and 128 *
    // 128 / 255 is 64.25 and gives 64.
    const Color black(0), white(0xffffffff);
    EXPECT_EQ(Color(0x7f7f7f7f), black.lerp(white, 0.5f));
    EXPECT_EQ(12u, Color(10).lerp(Color(20), 0.25f).b());
    EXPECT_EQ(150u, Color(200).lerp(Color(100), 0.5f).b());
    EXPECT_EQ(64u, (Color(128) * Color(128)).b());
    EXPECT_EQ(Color(0x12345678), Color(0x12345678) * white);

    // Sums stop at 255 and differences at 0 in each channel, alpha included: 128 + 128 gives 255
    // and 16 - 32 gives 0.
    const Color sum = Color::fromChannels(128, 255, 0, 0) + Color::fromChannels(128, 128, 0, 0);
    EXPECT_EQ(255u, sum.a());
    EXPECT_EQ(255u, sum.r());
    const Color difference = Color::fromChannels(16, 10, 20, 30) - Color::fromChannels(32, 0, 0, 0);
    EXPECT_EQ(Color::fromChannels(0, 10, 20, 30), difference);

    const Color c = Color::fromChannels(255, 128, 128, 128);
    EXPECT_EQ(Color(0xffffffff), c * 2.0f);
    EXPECT_EQ(Color(0), c * -1.0f);
    EXPECT_EQ(Color(0xffffffff), c * 1e30f);
    EXPECT_EQ(Color::fromChannels(127, 64, 64, 64), c * 0.5f);
}

// Modulating with white is worked out without the arithmetic: it must give what the channel
// formula gives, for every channel value in every channel, with white on either side.
TEST(ColorArithmetic, ModulatingWithWhiteGivesTheFormulasColour)
{
    const auto formula = [](uint32_t a, uint32_t b) {
        const float product = (b / 255.0f) * (a / 255.0f);
        const double scaled = double(product) * 255.0;
        // Limits the value before converting it, because converting a double outside the range of
        // the integer type is undefined.
        return scaled <= 0.0 ? 0u : scaled >= 255.0 ? 255u : uint32_t(scaled);
    };
    const Color white(0xFFFFFFFFu);
    for (uint32_t v = 0; v < 256; ++v)
        for (int shift = 0; shift < 32; shift += 8)
        {
            // Puts 0x80 in the channel above the one under test, wrapping from the top to the
            // bottom, so that mixed-up channels would show.
            const Color c((0x80u << ((shift + 8) % 32)) | (v << shift));
            uint32_t expected = 0;
            for (int k = 0; k < 32; k += 8)
                expected |= formula((c.value >> k) & 0xff, 255) << k;
            EXPECT_EQ((c * white).value, expected) << std::hex << c.value;
            EXPECT_EQ((white * c).value, expected) << std::hex << c.value;
        }
}

TEST(ColorText, RoundTripsAsHex)
{
    Color c;
    readValue("0xff80a0c0", c);
    EXPECT_EQ(Color(0xff80a0c0), c);
    // All eight digits are written, leading zeros included.
    EXPECT_EQ("0x0000ff00", textOf(Color(0xff00)));
}

} // namespace
