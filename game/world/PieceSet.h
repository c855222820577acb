#pragma once
// The pieces and characters of the castle on show, in level order, owned by the World; and the
// piece catalogue of 29 codes with the body each code gets. Answers how many characters live,
// which pieces lie near a point, and where the castle's bounds and centre of interest are.
#include "engine/core/Rectangle.h"
#include "engine/core/Vector2.h"
#include "game/world/Character.h"
#include "game/world/LevelText.h"
#include "game/world/Piece.h"

#include <map>
#include <string>
#include <vector>

namespace Gravelkeep
{

// One catalogue entry.
struct PieceType
{
    bool m_isCharacter = false;
    Weft::Vector2f m_offset; // texture pivot relative to the body's centre
    std::string m_texture;
    int m_material = 0; // Material
};

// The body a code gets: a box of the size, or the polygon's vertices (relative to the centre).
struct PieceBody
{
    std::vector<Weft::Vector2f> m_vertices;
    float m_mass = 0.0f;
};

class PieceSet
{
public:
    // Every code not in the catalogue gets this box and mass.
    static constexpr float kDefaultWidth = 24.0f;
    static constexpr float kDefaultHeight = 66.0f;
    static constexpr float kDefaultMass = 25.0f;

    PieceSet();
    ~PieceSet();

    static void buildCatalogue();
    static void resetCatalogue();
    // The entry of the code; a code not in the catalogue gains an entry that is no character, has
    // no texture, offset (0, 0) and material 0.
    static void getPieceType(PieceType& out, const std::string& code);
    static const std::map<std::string, PieceType>& getCatalogue();
    // The body of the code (the default box for any code not in the table).
    static PieceBody getPieceBody(const std::string& code);

    // A new piece of the code with its body and shape in the space; added to the set and the layer
    // "Pieces" when addToStage. Null (and a message) for a non-finite position or angle.
    Piece::Ptr createPiece(const std::string& code, const Weft::Vector2f& position, int index,
                           bool addToStage, float angleDegrees);
    // Before position index (appended for -1 or any index not below the count); characters also
    // to the characters; always the last child of "Pieces".
    void insertPiece(Piece* piece, int index);
    // The first occurrence, from the pieces and the characters.
    void removePiece(Piece* piece);
    // Marks it for deletion, which takes it out of the set at once.
    void destroyPiece(Piece* piece);

    int getPieceCount() const { return static_cast<int>(m_pieces.size()); }
    int getCharacterCount() const { return static_cast<int>(m_characters.size()); }
    int indexOfPiece(const Piece* piece) const;
    // The i-th piece whose code is code (null or empty: any). Without an i-th: a negative i or one
    // not below the number of pieces gives the last match, any other i null.
    Piece* getPiece(int i, const char* code) const;
    Character* getCharacter(int i, const char* code) const;
    int getAliveCharacterCount(const char* code) const;
    // The characters loaded minus those alive: one that left the set counts as killed.
    int getKilledCharacterCount() const;
    // The pieces of the set whose bodies a circle touches, in the order found.
    void getPiecesInRadius(const Weft::Vector2f& point, std::vector<Piece::Ptr>& out, float radius) const;
    // The smallest rectangle holding the positions of the bodies; inverted infinities when empty.
    Weft::Rectanglef getBounds() const;
    // The zoom at which the bounds fill size; 0 for bounds without width or height.
    float getScaleToFit(const Weft::Vector2f& size) const;
    // Weighted mean of the positions sorted by x, the middle weighing 11 times the ends.
    Weft::Vector2f getFocusPoint() const;

    // Level data string ------------------------------------------------------------------------
    // The most pieces a level text may hold: about twice the largest campaign castle (61) and
    // three times the editor's coins. The cost of a step grows with the square of the pieces
    // that touch: thousands piled on one spot take seconds per step, this many a fifth of one.
    static constexpr size_t kMaxPieces = 120;

    // Parses with the level text's origin; when that succeeds creates every record's piece in order
    // and counts the characters. Nothing is created when it fails, nor (with an error line) for
    // more than kMaxPieces pieces.
    bool loadFromString(const char* pieceRecords);
    static bool parsePieceRecords(const char* text, std::vector<PieceRecord>& out,
                                  const Weft::Vector2f& offset);
    // The records of the pieces in order, x relative to the level text's origin.
    std::string saveToString() const;
    // The records of the pieces in order, in world positions.
    std::vector<PieceRecord> getRecords() const;
    // The record the level text holds for the piece as it stands (display position and rotation).
    static PieceRecord recordOf(const Piece& piece);

    std::vector<Piece::Ptr> m_pieces;
    std::vector<Character::Ptr> m_characters;
    int m_nInitialCharacters = 0;

private:
    static std::map<std::string, PieceType> s_catalogue;
};

} // namespace Gravelkeep
