#pragma once
// The level data string, the one-line text of a castle:
//
//     [background "~"] { code ":" x "," y ["@" angle] "|" }
//
// x and y are the body centre in stage units (x stored relative to kLevelTextOriginX), the angle
// is in degrees. These functions only read and write the text; the piece set and the World turn
// records into pieces.
#include "engine/core/Vector2.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Gravelkeep
{

// One piece of a level data string.
struct PieceRecord
{
    std::string m_code; // catalogue code, verbatim
    float m_x = 0;      // stage units, offset applied
    float m_y = 0;
    float m_angle = 0; // degrees, not wrapped
};

// Stored x is relative to this world x: reading adds it, writing subtracts it. The readers and
// writers below apply it unless handed another offset.
constexpr float kLevelTextOriginX = 1350.0f;

// Largest magnitude a stored coordinate or angle may have; text beyond it is refused like
// malformed text (far outside every bound the world keeps, so no real castle comes near it).
constexpr float kLevelTextMaxMagnitude = 1.0e6f;

// Reads every record of text (the part after the "~") into out, adding offset to x and y.
// False for null or empty text and when any record is malformed or holds a non-finite or
// absurd number; out then keeps the records before the bad one. Linear in the text's length.
bool parsePieceRecords(const char* text, std::vector<PieceRecord>& out,
                       Weft::Vector2f offset = Weft::Vector2f(kLevelTextOriginX, 0.0f));

// "code:x,y@angle|" for every record in order, offset added to x and y, numbers as a default
// float stream writes them (6 significant digits).
std::string writePieceRecords(const std::vector<PieceRecord>& records,
                              Weft::Vector2f offset = Weft::Vector2f(-kLevelTextOriginX, 0.0f));

// The background number as atoi reads it (leading white space, optional sign, digits, stop at
// anything else; no digits give 0), narrowed to a signed byte. The narrowing is taken of the
// exact number, so arbitrarily long digit runs are well defined: 256 gives 0, 300 gives 44.
int8_t parseBackgroundField(const char* begin, const char* end);

// Splits a level data string at its first "~". With one: true, background from the text before
// it, recordsStart just after it. Without: false, background 0, recordsStart 0.
bool splitLevelText(const std::string& levelText, int8_t& background, size_t& recordsStart);

// The two ways of reading the background field, the text before the first "~".
enum class BackgroundRule
{
    // A castle's own text: parseBackgroundField; the field may be empty (0).
    Lenient,
    // Text from outside (the clipboard): optional blanks, an optional sign and digits, nothing
    // else, within the background table; an empty field gives no background.
    Strict,
};

// The strict rule: true with the index in out, false (out untouched) otherwise; an empty field
// is refused here too.
bool readStrictBackgroundField(const char* begin, const char* end, int& out);

// What a level data string holds.
struct LevelTextContent
{
    bool m_hasBackground = false; // a background field was given
    int m_background = 0;
    std::vector<PieceRecord> m_records; // world positions (the origin added)
};

enum class LevelTextRead
{
    Ok,
    BadBackground, // the records are not read
    BadRecords,    // as parsePieceRecords fails; the records before the bad one are kept
};

// Reads a whole level data string into out (emptied first). A background and "~" with nothing
// after it is an empty castle, as writing one gives; an empty text holds no castle (BadRecords).
LevelTextRead readLevelText(const std::string& text, BackgroundRule rule, LevelTextContent& out);

// background "~" records.
std::string writeLevelText(int background, const std::vector<PieceRecord>& records,
                           Weft::Vector2f offset = Weft::Vector2f(-kLevelTextOriginX, 0.0f));

// One row of the background table.
struct BackgroundInfo
{
    const char* m_texture;      // tiled behind the castle
    const char* m_ambientSound; // looped while the castle is shown
};

constexpr int kBackgroundCount = 20;
// The row a background index selects: 0 to 19 their own, anything else the default row.
const BackgroundInfo& getBackgroundInfo(int index);
const BackgroundInfo& getDefaultBackgroundInfo();
// The index saved for a background texture: the matching row among 0 and 2 to 19, else 1 (the
// default tile, which is also row 1).
int backgroundIndexOfTexture(const std::string& texture);

} // namespace Gravelkeep
