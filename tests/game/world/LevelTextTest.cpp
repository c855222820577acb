/*
 * Pins down the text form of a castle: an optional background number closed by "~", then piece
 * records of the form code:x,y@angle, separated by "|". The tests cover the record parser and
 * writer, the split at the "~", the background number under its lenient and strict rules, and the
 * functions that join these into whole texts. Texts hold x relative to an origin that is added on
 * reading and taken off on writing, so a text read and written again must come out unchanged.
 * Further tests check the table of backgrounds against its files and feed in huge inputs to show
 * that parsing time stays linear.
 */
#include "game/world/LevelText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace Gravelkeep;

namespace
{

// An expected record, with the offset already added where the test reads with one.
struct Rec
{
    const char* code;
    float x, y, angle;
};

void expectRecords(const std::vector<PieceRecord>& actual, const std::vector<Rec>& expected,
                   const std::string& what)
{
    // A failed ASSERT leaves just this helper, so the caller goes on with its next case. It also
    // keeps the loop from indexing past the end of a shorter result.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(actual[i].m_code, expected[i].code) << what << " record " << i;
        EXPECT_FLOAT_EQ(actual[i].m_x, expected[i].x) << what << " record " << i;
        EXPECT_FLOAT_EQ(actual[i].m_y, expected[i].y) << what << " record " << i;
        EXPECT_FLOAT_EQ(actual[i].m_angle, expected[i].angle) << what << " record " << i;
    }
}

struct ParseCase
{
    const char* text;
    bool ok;
    std::vector<Rec> records; // what the output holds afterwards, also when the parse fails
};

} // namespace

TEST(LevelText, PieceRecordGrammar)
{
    // A record needs the code, ":", x, "," and y. After y comes the end, "|" or "@" with an angle,
    // which is 0 when left out. What follows a readable angle is skipped up to the next "|", so
    // "@2@3" gives 2. A "|" may end the text, but whatever stands after it, even a single space,
    // counts as another record. Numbers may reach 1000000 in either direction; 1e-50 sinks to 0,
    // while 1e39 is refused.
    const ParseCase cases[] = {
        // The castle of three pieces.
        {"w_w:-50,364@0|fl_w:-4,324@90|c_k:-20,392@0|",
         true,
         {{"w_w", -50, 364, 0}, {"fl_w", -4, 324, 90}, {"c_k", -20, 392, 0}}},
        {"", false, {}},
        // No "@" and no closing "|".
        {"w_w:0,364", true, {{"w_w", 0, 364, 0}}},
        {"w_w:0,364|", true, {{"w_w", 0, 364, 0}}},
        // The separators follow the numbers directly; white space may only precede a number.
        {"w_w:0,364 |", false, {}},
        {"w_w:0 ,364", false, {}},
        {"w_w:0,364 @45", false, {}},
        {"w_w: 0,\t364@\n45", true, {{"w_w", 0, 364, 45}}},
        {"w_w:0,364@|", false, {}},
        {"w_w:0,364@45junk|", true, {{"w_w", 0, 364, 45}}},
        {"w_w:0,364@2@3", true, {{"w_w", 0, 364, 2}}},
        {"w_w:0;364", false, {}},
        {"w_w:0,364#45", false, {}},
        {"w_w:1:2,3", false, {}},
        {"w_w:a,1", false, {}},
        {"w_w:0,", false, {}},
        {"w_w:", false, {}},
        {"w_w", false, {}},
        // One bad record fails the whole text; the records before it stay in the output.
        {"w_w:0,364|c_k:5,392@0|x", false, {{"w_w", 0, 364, 0}, {"c_k", 5, 392, 0}}},
        {"w_w:0,364||c_k:5,392", false, {{"w_w", 0, 364, 0}}},
        {"|w_w:0,364", false, {}},
        {"w_w:0,364| ", false, {{"w_w", 0, 364, 0}}},
        // The code is everything before the first ":", verbatim.
        {" w_w :0,1", true, {{" w_w ", 0, 1, 0}}},
        {":0,1", true, {{"", 0, 1, 0}}},
        {"no_such_piece:7,8@9", true, {{"no_such_piece", 7, 8, 9}}},
        // Number forms of formatted float input.
        {"w_w:+5,-0.25@-1e1", true, {{"w_w", 5, -0.25f, -10}}},
        {"w_w:1.5e+02,-3.25E1@2.5e-1", true, {{"w_w", 150, -32.5f, 0.25f}}},
        {"w_w:.5,5.@0", true, {{"w_w", 0.5f, 5, 0}}},
        {"w_w:1e-50,0", true, {{"w_w", 0, 0, 0}}},
        {"w_w:1e,3", false, {}},
        {"w_w:.,3", false, {}},
        {"w_w:-,3", false, {}},
        {"w_w:0x10,3", false, {}},
        {"w_w:nan,3", false, {}},
        {"w_w:inf,3", false, {}},
        {"w_w:1e39,3", false, {}},
        // Absurd numbers are refused like malformed text, before anything is built from them.
        {"w_w:1000000,-1000000@1000000", true, {{"w_w", 1e6f, -1e6f, 1e6f}}},
        {"w_w:0,0|w_w:2e6,0", false, {{"w_w", 0, 0, 0}}},
        {"w_w:0,-2e6", false, {}},
        {"w_w:0,0@1e7", false, {}},
        {"w_w:3e38,0", false, {}},
    };
    for (const ParseCase& c : cases)
    {
        // Two leftover records make a parse that appends without clearing show up as a wrong
        // count.
        std::vector<PieceRecord> out(2); // the parse empties what was there
        EXPECT_EQ(parsePieceRecords(c.text, out, {0, 0}), c.ok) << "'" << c.text << "'";
        expectRecords(out, c.records, std::string("'") + c.text + "'");
    }
}

TEST(LevelText, NullTextFailsAndLeavesTheOutputAlone)
{
    // Null differs from empty text: an empty text also fails, but clears the output first.
    std::vector<PieceRecord> out(1);
    EXPECT_FALSE(parsePieceRecords(nullptr, out, {0, 0}));
    EXPECT_EQ(out.size(), 1u);
}

TEST(LevelText, OffsetIsAddedToEveryRecord)
{
    std::vector<PieceRecord> out;
    // With an x origin of 1350 the first record becomes 0 + 1350 = 1350 and 364 + 10 = 374. The
    // angle 3 gets no offset.
    ASSERT_TRUE(parsePieceRecords("w_w:0,364|c_k:-20,392@3", out, {kLevelTextOriginX, 10}));
    expectRecords(out, {{"w_w", 1350, 374, 0}, {"c_k", 1330, 402, 3}}, "offset");
}

TEST(LevelText, WriterUsesDefaultFloatFormatting)
{
    // Six significant digits, with trailing zeros dropped. The exponent form starts at a million
    // and below 0.0001, so 100000 and 0.0001 stay plain while 0.00001 becomes 1e-05. Digits beyond
    // the sixth are rounded away, so such values do not read back exactly.
    const struct
    {
        float value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {90, "90"},
        {540, "540"},
        {-0.5f, "-0.5"},
        {0.1234567f, "0.123457"},
        {100000, "100000"},
        {1234567, "1.23457e+06"},
        {0.0001f, "0.0001"},
        {0.00001f, "1e-05"},
        {-123.456789f, "-123.457"},
    };
    for (const auto& c : cases)
    {
        const std::string expected = std::string("w_w:") + c.text + "," + c.text + "@" + c.text + "|";
        EXPECT_EQ(writePieceRecords({{"w_w", c.value, c.value, c.value}}, {0, 0}), expected);
    }
}

TEST(LevelText, WriterAppliesTheOffsetToPositionsOnly)
{
    // Taking off 1350 turns 1300 into -50, 1346 into -4 and 1330 into -20. The angles pass
    // unchanged, and a negative zero keeps its sign as "-0".
    const std::vector<PieceRecord> records = {
        {"w_w", 1300, 364, 0}, {"fl_w", 1346, 324, 90}, {"c_k", 1330, 392, -0.0f}};
    EXPECT_EQ(writePieceRecords(records, {-kLevelTextOriginX, 0}),
              "w_w:-50,364@0|fl_w:-4,324@90|c_k:-20,392@-0|");
    EXPECT_EQ(writePieceRecords({}, {-kLevelTextOriginX, 0}), "");
}

TEST(LevelText, SavedTextReadsBackToTheSameText)
{
    // The numbers here fit into six digits even after the origin is added, which the exact round
    // trip depends on. The angle -720 must come back as it is, not folded into one turn.
    const std::string text = "3~w_w:-50,364@0|fl_w:-4.5,324@90|c_k:-20,392@-720|p_t:12.25,300@1.5|";
    int8_t background = 0;
    size_t start = 0;
    ASSERT_TRUE(splitLevelText(text, background, start));
    std::vector<PieceRecord> records;
    // The split leaves start just behind the "~", here 2, so the parser sees nothing but records.
    ASSERT_TRUE(parsePieceRecords(text.c_str() + start, records, {kLevelTextOriginX, 0}));
    EXPECT_EQ(writeLevelText(background, records, {-kLevelTextOriginX, 0}), text);
}

// A castle's own text reads its background leniently, a pasted one strictly; both add the origin.
TEST(LevelText, WholeTextReadsByEitherBackgroundRule)
{
    // Lenient takes any field before the "~": "x" reads as 0 and 300 wraps to 44. Strict accepts 0
    // to 19, with leading white space, a sign or extra zeros, and refuses the rest; a bare "~"
    // then means that no background was given. Under both rules "5~" or "3~" is a valid castle
    // without pieces, whereas the empty text, read leniently, is an error.
    const BackgroundRule lenient = BackgroundRule::Lenient;
    const BackgroundRule strict = BackgroundRule::Strict;
    const struct
    {
        const char* text;
        BackgroundRule rule;
        LevelTextRead read;
        bool hasBackground;
        int background;
        std::vector<Rec> records;
    } cases[] = {
        {"3~w_w:-50,364@0|", lenient, LevelTextRead::Ok, true, 3, {{"w_w", 1300, 364, 0}}},
        {"w_w:0,364", lenient, LevelTextRead::Ok, false, 0, {{"w_w", 1350, 364, 0}}},
        {"5~", lenient, LevelTextRead::Ok, true, 5, {}}, // an empty castle
        {"~", lenient, LevelTextRead::Ok, true, 0, {}},
        {"", lenient, LevelTextRead::BadRecords, false, 0, {}},
        {"x~w_w:0,1|", lenient, LevelTextRead::Ok, true, 0, {{"w_w", 1350, 1, 0}}},
        {"300~w_w:0,1|", lenient, LevelTextRead::Ok, true, 44, {{"w_w", 1350, 1, 0}}},
        {"1~w_w:0,1||c_k:5,2", lenient, LevelTextRead::BadRecords, true, 1, {{"w_w", 1350, 1, 0}}},
        {"1~w_w:0,1|x~c_k:5,2|", lenient, LevelTextRead::Ok, true, 1, // only the first "~" counts
         {{"w_w", 1350, 1, 0}, {"x~c_k", 1355, 2, 0}}},
        {"~w_w:0,1|", strict, LevelTextRead::Ok, false, 0, {{"w_w", 1350, 1, 0}}},
        {" +19~w_w:0,1|", strict, LevelTextRead::Ok, true, 19, {{"w_w", 1350, 1, 0}}},
        {"-0~w_w:0,1|", strict, LevelTextRead::Ok, true, 0, {{"w_w", 1350, 1, 0}}},
        {"3~", strict, LevelTextRead::Ok, true, 3, {}},
        {"20~w_w:0,1|", strict, LevelTextRead::BadBackground, false, 0, {}},
        {"-1~w_w:0,1|", strict, LevelTextRead::BadBackground, false, 0, {}},
        {"3x~w_w:0,1|", strict, LevelTextRead::BadBackground, false, 0, {}},
        {" ~w_w:0,1|", strict, LevelTextRead::BadBackground, false, 0, {}},
        {"00000000000000000003~w_w:0,1|", strict, LevelTextRead::Ok, true, 3, {{"w_w", 1350, 1, 0}}},
        {"3~w_w:0,1@|", strict, LevelTextRead::BadRecords, true, 3, {}},
    };
    for (const auto& c : cases)
    {
        LevelTextContent content;
        // A stale record shows that old content is dropped on each outcome, including a refused
        // background, which leaves no records and no background. Bad records, by contrast, keep
        // the background and the records read before the fault.
        content.m_records.push_back({"stale", 1, 2, 3});
        EXPECT_EQ(c.read, readLevelText(c.text, c.rule, content)) << "'" << c.text << "'";
        EXPECT_EQ(c.hasBackground, content.m_hasBackground) << "'" << c.text << "'";
        EXPECT_EQ(c.background, content.m_background) << "'" << c.text << "'";
        expectRecords(content.m_records, c.records, c.text);
    }
}

TEST(LevelText, WrittenWithTheOriginReadsBackToTheSameText)
{
    const std::string text = "3~w_w:-50,364@0|fl_w:-4.5,324@90|c_k:-20,392@-720|";
    LevelTextContent content;
    ASSERT_EQ(LevelTextRead::Ok, readLevelText(text, BackgroundRule::Lenient, content));
    // Called without an offset, the writer takes off the origin that readLevelText added.
    EXPECT_EQ(writeLevelText(content.m_background, content.m_records), text);
    // A castle without pieces is written as the bare background field, a form the reader accepts.
    EXPECT_EQ(writeLevelText(1, {}), "1~");
}

TEST(LevelText, BackgroundFieldReadsLikeAtoiNarrowedToAByte)
{
    // The leading digits are read and the low byte is kept as a signed value: 300 - 256 = 44, 128
    // becomes -128 and -129 becomes 127. Just past the 32-bit range the same rule holds:
    // 2147483648 has the low byte 0, and -2147483649 gives -1.
    const struct
    {
        const char* field;
        int expected;
    } cases[] = {
        {"", 0},
        {"3", 3},
        {"19", 19},
        {"20", 20},
        {"-1", -1},
        {"256", 0},
        {"300", 44},
        {"127", 127},
        {"128", -128},
        {"-129", 127},
        {"+7x", 7},
        {"x7", 0},
        {" \t\n12", 12},
        {"- 5", 0},
        {"-0", 0},
        {"12 3", 12},
        {"2147483648", 0},
        {"-2147483649", -1},
        // Far beyond any integer type: the low byte of the exact number (10^23 - 1 = 255 mod 256).
        {"99999999999999999999999", -1},
        {"-99999999999999999999999", 1},
    };
    for (const auto& c : cases)
    {
        const std::string field = c.field;
        // The field is given as a begin and end pointer, so the parser can work inside a longer
        // text without a copy.
        EXPECT_EQ(parseBackgroundField(field.data(), field.data() + field.size()), c.expected)
            << "'" << c.field << "'";
    }
}

TEST(LevelText, BackgroundFieldOfAnyLengthIsLinear)
{
    // Ten to the power of 4000000 is divisible by 256, so this row of nines also ends in the low
    // byte 255, read as -1.
    const std::string field(4'000'000, '9');
    EXPECT_EQ(parseBackgroundField(field.data(), field.data() + field.size()), -1);
}

TEST(LevelText, SplitAtTheFirstTilde)
{
    // The start is the index behind the first "~", or 0 when there is none. In "1~2~x" the second
    // "~" belongs to the records.
    const struct
    {
        const char* text;
        bool hasBackground;
        int background;
        size_t start;
    } cases[] = {
        {"3~w_w:0,1|", true, 3, 2}, {"w_w:0,1", false, 0, 0}, {"~", true, 0, 1},    {"5~", true, 5, 2},
        {"1~2~x", true, 1, 2},      {"", false, 0, 0},        {"256~", true, 0, 4},
    };
    for (const auto& c : cases)
    {
        // Both outputs begin at 99, a value no row expects, so a split that finds no "~" must
        // still set them to 0.
        int8_t background = 99;
        size_t start = 99;
        EXPECT_EQ(splitLevelText(c.text, background, start), c.hasBackground) << c.text;
        EXPECT_EQ(background, c.background) << c.text;
        EXPECT_EQ(start, c.start) << c.text;
    }
}

TEST(LevelText, BackgroundTableRowsAndSavedIndex)
{
    // The row number is the background number that texts carry, so moving a row would change the
    // picture of existing castles. A new background needs its row here as well.
    const struct
    {
        const char* texture;
        const char* sound;
    } rows[kBackgroundCount] = {
        {"background_dawn.jpg", "sound_ambience_day"},
        {"bgTile.jpg", "sound_ambience_day"},
        {"background_forest.jpg", "sound_ambience_day"},
        {"background_dusk.jpg", "sound_ambience_day"},
        {"background_night.jpg", "sound_ambience_night"},
        {"bg_desert1.jpg", "sound_ambience_day"},
        {"bg_desert2.jpg", "sound_ambience_day"},
        {"bg_desertNight.jpg", "sound_ambience_night"},
        {"bg_snow1.jpg", "sound_ambience_day"},
        {"bg_snow2.jpg", "sound_ambience_day"},
        {"bg_snowNight.jpg", "sound_ambience_night"},
        {"bg_island.jpg", "Beach"},
        {"bg_jungle.jpg", "sound_ambience_day"},
        {"bg_wastes.jpg", "Desert"},
        {"bg_volcano.jpg", "BurningValley"},
        {"bg_city.jpg", "ambient_city"},
        {"bg_city_night.jpg", "sound_ambience_night"},
        {"bg_coastal.jpg", "Beach"},
        {"bg_tallForrest.jpg", "sound_ambience_day"},
        {"bg_jungleMountain.jpg", "sound_ambience_day"},
    };
    for (int i = 0; i < kBackgroundCount; ++i)
    {
        EXPECT_STREQ(getBackgroundInfo(i).m_texture, rows[i].texture) << i;
        EXPECT_STREQ(getBackgroundInfo(i).m_ambientSound, rows[i].sound) << i;
        // The way back from picture to number works because no two rows share a texture; several
        // share a sound.
        EXPECT_EQ(backgroundIndexOfTexture(rows[i].texture), i) << i;
    }
    // Numbers outside the table fall back to row 1. Among them are 44, which a field of 300 wraps
    // to, and both ends of the signed byte.
    for (int index : {-1, 20, 44, 127, -128})
    {
        EXPECT_STREQ(getBackgroundInfo(index).m_texture, "bgTile.jpg") << index;
        EXPECT_STREQ(getBackgroundInfo(index).m_ambientSound, "sound_ambience_day") << index;
    }
    EXPECT_EQ(backgroundIndexOfTexture("elsewhere.jpg"), 1);
    EXPECT_EQ(backgroundIndexOfTexture(""), 1);
}

TEST(LevelText, EveryBackgroundPictureAndLoopIsInTheBundle)
{
    const char* dir = std::getenv("WEFT_RESOURCE_DIR");
    // Building a string from a null pointer is undefined, so the test stops here when the variable
    // is not set.
    ASSERT_NE(dir, nullptr);
    for (int i = 0; i < kBackgroundCount; ++i)
    {
        const BackgroundInfo& row = getBackgroundInfo(i);
        // Opening the file is the whole check; its content is not read. Textures carry their
        // extension in the table, whereas sounds get ".caf" added.
        EXPECT_TRUE(std::ifstream(std::string(dir) + "/" + row.m_texture).good()) << row.m_texture;
        EXPECT_TRUE(std::ifstream(std::string(dir) + "/" + row.m_ambientSound + ".caf").good())
            << row.m_ambientSound;
    }
}

TEST(LevelText, LongTextsParseInLinearTime)
{
    // Quadratic re-scanning of a few megabytes would take minutes; linear takes well under a second.
    std::string text;
    const int count = 200'000;
    for (int i = 0; i < count; ++i)
        text += "fl_s:" + std::to_string(i % 1000) + ",364@90|";
    // Two million spaces, then 1 with a million zeros, scaled back by e-1000000: the value is
    // exactly 1. A parser that turned the digits into a number before applying the exponent would
    // overflow.
    std::string oneLongRecord =
        "w_w:" + std::string(2'000'000, ' ') + "1" + std::string(1'000'000, '0') + "e-1000000,0";

    const auto start = std::chrono::steady_clock::now();
    std::vector<PieceRecord> out;
    ASSERT_TRUE(parsePieceRecords(text.c_str(), out, {0, 0}));
    EXPECT_EQ(out.size(), size_t(count));
    // The last index is 199999, which leaves 999 for x.
    EXPECT_FLOAT_EQ(out.back().m_x, float((count - 1) % 1000));
    ASSERT_TRUE(parsePieceRecords(oneLongRecord.c_str(), out, {0, 0}));
    EXPECT_FLOAT_EQ(out[0].m_x, 1);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The limit is wide enough for slow machines and still catches quadratic growth.
    EXPECT_LT(seconds, 30.0);

    // Many empty records: fails at the first, at once.
    EXPECT_FALSE(parsePieceRecords(("w_w:0,0" + std::string(3'000'000, '|')).c_str(), out, {0, 0}));
    // The record before the first empty one stays in the output.
    EXPECT_EQ(out.size(), 1u);
}
