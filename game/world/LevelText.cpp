/*
 * Turns a castle's level string into a background number and piece records, and back. A whole text
 * is split at its first "~": the part before it goes through the lenient or the strict number
 * reader, the rest is cut at each "|" and read record by record. Reading and writing records use
 * the classic locale, so a decimal comma from another locale cannot clash with the comma between x
 * and y.
 */
#include "game/world/LevelText.h"

#include <cctype>
#include <cmath>
#include <locale>
#include <sstream>

namespace Gravelkeep
{

namespace
{

bool isSane(float value)
{
    return std::isfinite(value) && std::fabs(value) <= kLevelTextMaxMagnitude;
}

// One record, already cut at its "|". The numbers are read as formatted float input reads them;
// the separators are single unformatted characters, so none may be preceded by white space.
bool parseRecord(std::istringstream& in, PieceRecord& record)
{
    // A record without a colon lands wholly in the code and then fails at x; an empty record fails
    // here.
    if (!std::getline(in, record.m_code, ':'))
        return false;
    char separator = 0;
    if (!(in >> record.m_x) || !in.get(separator) || separator != ',' || !(in >> record.m_y))
        return false;
    record.m_angle = 0;
    // Reading y up to the very end of the record sets eof, which marks a missing angle: "a:1,2"
    // gets angle 0, while "a:1,2 " fails on the blank.
    if (!in.eof())
    {
        // Anything after the angle's digits is ignored.
        if (!in.get(separator) || separator != '@' || !(in >> record.m_angle))
            return false;
    }
    return isSane(record.m_x) && isSane(record.m_y) && isSane(record.m_angle);
}

bool isCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

const BackgroundInfo s_backgrounds[kBackgroundCount] = {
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
const BackgroundInfo s_defaultBackground = {"bgTile.jpg", "sound_ambience_day"};

} // namespace

bool parsePieceRecords(const char* text, std::vector<PieceRecord>& out, Weft::Vector2f offset)
{
    if (!text)
        return false;
    out.clear();
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    std::istringstream recordStream;
    recordStream.imbue(std::locale::classic());
    std::string recordText;
    PieceRecord record;
    // After a final bar the next getline finds nothing and leaves the loop, so "a:1,2|" and
    // "a:1,2" both give one record; an empty record between two bars is refused.
    while (stream && !stream.eof())
    {
        if (!std::getline(stream, recordText, '|'))
            break;
        // str() replaces the text but keeps the eof flag of the previous record, so clear() must
        // follow.
        recordStream.str(recordText);
        recordStream.clear();
        if (!parseRecord(recordStream, record))
            return false;
        record.m_x += offset.x;
        record.m_y += offset.y;
        if (!std::isfinite(record.m_x) || !std::isfinite(record.m_y))
            return false;
        out.push_back(record);
    }
    return !out.empty();
}

std::string writePieceRecords(const std::vector<PieceRecord>& records, Weft::Vector2f offset)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    for (const PieceRecord& record : records)
    {
        // With the default offset a piece at world x 1500 is stored as 150.
        const float x = record.m_x + offset.x;
        const float y = record.m_y + offset.y;
        out << record.m_code << ':' << x << ',' << y << '@' << record.m_angle << '|';
    }
    return out.str();
}

int8_t parseBackgroundField(const char* begin, const char* end)
{
    const char* p = begin;
    while (p != end && isCSpace(*p))
        ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    // The low byte of the number, built digit by digit so no digit run can overflow.
    unsigned value = 0;
    // Masking after each digit keeps the remainder modulo 256: 1000 runs 1, 10, 100, 232.
    for (; p != end && *p >= '0' && *p <= '9'; ++p)
        value = (value * 10 + unsigned(*p - '0')) & 0xFFu;
    // Negates within the byte: -200 gives 256 - 200 = 56.
    if (negative)
        value = (256u - value) & 0xFFu;
    // The upper half of the byte stands for negative numbers, so 232 becomes -24.
    return int8_t(value < 128 ? int(value) : int(value) - 256);
}

bool splitLevelText(const std::string& levelText, int8_t& background, size_t& recordsStart)
{
    const size_t tilde = levelText.find('~');
    if (tilde == std::string::npos)
    {
        background = 0;
        recordsStart = 0;
        return false;
    }
    background = parseBackgroundField(levelText.data(), levelText.data() + tilde);
    recordsStart = tilde + 1;
    return true;
}

bool readStrictBackgroundField(const char* begin, const char* end, int& out)
{
    const char* p = begin;
    // isspace needs a value in the unsigned char range, so a negative char must be cast first.
    while (p != end && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    if (p == end)
        return false;
    int value = 0;
    for (; p != end; ++p)
    {
        if (*p < '0' || *p > '9')
            return false;
        value = value * 10 + (*p - '0');
        // Testing after each digit keeps value below 20 before the next multiplication, so no
        // digit run can overflow. Leading zeros pass: 007 is 7.
        if (value >= kBackgroundCount)
            return false;
    }
    // -0 passes as 0; other negative numbers are refused.
    if (negative && value != 0)
        return false;
    out = value;
    return true;
}

LevelTextRead readLevelText(const std::string& text, BackgroundRule rule, LevelTextContent& out)
{
    out = LevelTextContent();
    size_t recordsStart = 0;
    const size_t tilde = text.find('~');
    if (tilde != std::string::npos)
    {
        const char* begin = text.data();
        const char* end = begin + tilde;
        // The lenient reader cannot fail, so "~" alone counts as background 0; under the strict
        // rule an empty field leaves m_hasBackground false and reading goes on.
        if (rule == BackgroundRule::Lenient)
        {
            out.m_hasBackground = true;
            out.m_background = parseBackgroundField(begin, end);
        }
        else if (begin != end)
        {
            if (!readStrictBackgroundField(begin, end, out.m_background))
                return LevelTextRead::BadBackground;
            out.m_hasBackground = true;
        }
        recordsStart = tilde + 1;
        // parsePieceRecords refuses empty text, so the empty castle must be accepted before it is
        // called.
        if (recordsStart == text.size())
            return LevelTextRead::Ok;
    }
    if (!parsePieceRecords(text.c_str() + recordsStart, out.m_records))
        return LevelTextRead::BadRecords;
    return LevelTextRead::Ok;
}

std::string writeLevelText(int background, const std::vector<PieceRecord>& records, Weft::Vector2f offset)
{
    return std::to_string(background) + "~" + writePieceRecords(records, offset);
}

const BackgroundInfo& getBackgroundInfo(int index)
{
    // parseBackgroundField can give -128 to 127, so both ends are tested.
    if (index < 0 || index >= kBackgroundCount)
        return s_defaultBackground;
    return s_backgrounds[index];
}

const BackgroundInfo& getDefaultBackgroundInfo()
{
    return s_defaultBackground;
}

int backgroundIndexOfTexture(const std::string& texture)
{
    // Row 1 needs no comparison: its own texture and an unknown one both fall through to 1.
    for (int i = 0; i < kBackgroundCount; ++i)
        if (i != 1 && texture == s_backgrounds[i].m_texture)
            return i;
    return 1;
}

} // namespace Gravelkeep
