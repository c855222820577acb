#include "game/world/PieceSet.h"

#include "game/world/LevelText.h"

#include <vector>

namespace Gravelkeep
{

PieceSet::PieceSet() = default;

PieceSet::~PieceSet() = default;

bool PieceSet::loadFromString(const char* pieceRecords)
{
    std::vector<PieceRecord> records;
    return parsePieceRecords(pieceRecords, records, Weft::Vector2f(kLevelTextOriginX, 0.0f));
}

std::string PieceSet::saveToString() const
{
    return std::string();
}

} // namespace Gravelkeep
