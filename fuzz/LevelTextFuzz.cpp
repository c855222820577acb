// The level data string: parsing never crashes or hangs, accepted numbers are finite, and once
// written, a castle reads and writes back to the identical text.
#include "FuzzTarget.h"

#include "game/world/LevelText.h"

#include <cmath>
#include <string>
#include <vector>

using namespace Gravelkeep;
using GravelkeepFuzz::fuzzCheck;

// Parses the input as a level, writes the records out, then parses and writes that text again. The
// two written texts are compared, not the first with the input, so an input may spell the same
// level differently. Text whose records are refused ends the run early.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    int8_t background = 0;
    size_t recordsStart = 0;
    splitLevelText(text, background, recordsStart);
    // The result is unused; the call only has to survive whatever background number was read.
    getBackgroundInfo(background);

    const Weft::Vector2f origin(kLevelTextOriginX, 0.0f);
    std::vector<PieceRecord> records;
    if (!parsePieceRecords(text.c_str() + recordsStart, records, origin))
        return 0;
    for (const PieceRecord& record : records)
    {
        fuzzCheck(std::isfinite(record.m_x) && std::isfinite(record.m_y) && std::isfinite(record.m_angle),
                  "accepted record holds a non-finite number");
    }

    // The opposite of origin, so that writing undoes the shift given to parsing and positions do
    // not drift between rounds.
    const Weft::Vector2f back(-kLevelTextOriginX, 0.0f);
    const std::string first = writeLevelText(background, records, back);
    int8_t background2 = 0;
    size_t start2 = 0;
    fuzzCheck(splitLevelText(first, background2, start2) && background2 == background,
              "written background does not read back");
    std::vector<PieceRecord> again;
    fuzzCheck(parsePieceRecords(first.c_str() + start2, again, origin), "written level text does not parse");
    const std::string second = writeLevelText(background2, again, back);
    fuzzCheck(first == second, "level text does not round-trip after its first write");
    return 0;
}
