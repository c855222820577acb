#pragma once
// The pieces and characters of the castle on show, in level order, owned by the World.
#include <string>

namespace Gravelkeep
{

class PieceSet
{
public:
    PieceSet();
    ~PieceSet();

    // The piece records of a level data string; true when they parse.
    bool loadFromString(const char* pieceRecords);
    // The piece records of the castle, x relative to the level text's origin.
    std::string saveToString() const;

    int m_nInitialCharacters = 0;
};

} // namespace Gravelkeep
