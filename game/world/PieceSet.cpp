/*
 * Builds castle pieces from short codes and keeps them in order. One static table supplies both
 * the look of a code, copied into a shared map on first use, and its physics body, read directly
 * from the table. Loading parses the whole text first, then creates each piece with its body,
 * shape and display object and inserts it into the set and the game's layer; saving turns the
 * pieces back into records. Characters sit in a second list as well, so inserting and removing
 * must keep both lists in step. The queries work from these lists, by body position or display
 * position.
 */
#include "game/world/PieceSet.h"

#include "game/world/BodyGeometry.h"
#include "game/world/BodyTag.h"
#include "game/world/Game.h"
#include "game/world/Material.h"
#include "game/world/Physics.h"
#include "game/world/World.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <limits>

namespace Gravelkeep
{

// Shared by all sets and filled on demand, so access goes through buildCatalogue first.
std::map<std::string, PieceType> PieceSet::s_catalogue;

namespace
{

enum Outline
{
    BOX,
    TOWER_TOP, // T
    RAMPART_S,
    RAMPART_C,
    RAMPART_D,
};

struct CatalogueRow
{
    const char* code;
    const char* texture;
    int material;
    float offsetY; // of the texture; x is always 0
    Outline outline;
    // Width and height are read only for BOX; rows with another outline leave them 0 and take
    // their corners from outlineVertices.
    float width; // of a box
    float height;
    float mass;
    bool isCharacter;
};

// A new code needs only a row here, since the map and getPieceBody both read this table. A new
// outline also needs a case in outlineVertices.
const CatalogueRow kCatalogue[] = {
    {"w_w", "wall_wood.png", MATERIAL_WOOD, 0, BOX, 18, 122, 50, false},
    {"w_s", "wall_stone.png", MATERIAL_STONE, 0, BOX, 18, 122, 150, false},
    {"w_i", "wall_metal.jpg", MATERIAL_METAL, 0, BOX, 18, 122, 250, false},
    {"ws_w", "wall_wood_short.png", MATERIAL_WOOD, 0, BOX, 18, 60, 25, false},
    {"ws_s", "wall_stone_short.png", MATERIAL_STONE, 0, BOX, 18, 60, 75, false},
    {"ws_i", "wall_metal_short.jpg", MATERIAL_METAL, 0, BOX, 18, 60, 200, false},
    {"fl_w", "floor_wood.jpg", MATERIAL_WOOD, 0, BOX, 202, 10, 50, false},
    {"fl_s", "floor_stone.png", MATERIAL_STONE, 0, BOX, 202, 10, 150, false},
    {"fl_i", "floor_metal.jpg", MATERIAL_METAL, 0, BOX, 202, 10, 250, false},
    {"f_w", "floor_wood_short.png", MATERIAL_WOOD, 0, BOX, 94, 10, 25, false},
    {"f_s", "floor_stone_short.png", MATERIAL_STONE, 0, BOX, 94, 10, 75, false},
    {"f_i", "floor_metal_short.jpg", MATERIAL_METAL, 0, BOX, 94, 10, 135, false},
    {"fs_w", "ballast_wood.png", MATERIAL_WOOD, 0, BOX, 50, 10, 12, false},
    {"fs_s", "ballast_stone.png", MATERIAL_STONE, 0, BOX, 50, 10, 37, false},
    {"fs_i", "ballast_metal.png", MATERIAL_METAL, 0, BOX, 50, 10, 100, false},
    {"p_t", "towerTop.png", MATERIAL_STONE, -17, TOWER_TOP, 0, 0, 100, false},
    {"p_s", "rampart_wood.png", MATERIAL_WOOD, 0, RAMPART_S, 0, 0, 12, false},
    {"p_c", "rampart_stone.png", MATERIAL_STONE, 0, RAMPART_C, 0, 0, 150, false},
    {"w_d", "wall_diamond.png", MATERIAL_DIAMOND, 0, BOX, 18, 122, 150, false},
    {"ws_d", "wall_diamond_short.png", MATERIAL_DIAMOND, 0, BOX, 18, 60, 75, false},
    {"fl_d", "floor_diamond.png", MATERIAL_DIAMOND, 0, BOX, 202, 10, 150, false},
    {"f_d", "floor_diamond_short.png", MATERIAL_DIAMOND, 0, BOX, 94, 10, 75, false},
    {"fs_d", "ballast_diamond.png", MATERIAL_DIAMOND, 0, BOX, 50, 10, 37, false},
    {"p_d", "rampart_diamond.png", MATERIAL_DIAMOND, 0, RAMPART_D, 0, 0, 150, false},
    {"c_k", "characters_king.png", MATERIAL_FLESH, 0, BOX, 24, 66, 25, true},
    {"c_q", "characters_queen.png", MATERIAL_FLESH, 0, BOX, 24, 66, 25, true},
    {"c_p", "characters_princess.png", MATERIAL_FLESH, 0, BOX, 24, 66, 25, true},
    {"c_s", "characters_soldier.png", MATERIAL_FLESH, -6, BOX, 24, 66, 25, true},
    {"c_n", "characters_knight.png", MATERIAL_FLESH, -9, BOX, 24, 66, 25, true},
};

// Null for an unknown code; the callers then use the default box and mass.
const CatalogueRow* findRow(const std::string& code)
{
    for (const CatalogueRow& row : kCatalogue)
        if (code == row.code)
            return &row;
    return nullptr;
}

std::vector<Weft::Vector2f> outlineVertices(const CatalogueRow* row)
{
    std::vector<Weft::Vector2f> vertices;
    const Outline outline = row ? row->outline : BOX;
    switch (outline)
    {
    case TOWER_TOP:
        vertices.resize(3);
        makeRegularPolygonVertices(vertices.data(), 3, 48.0f, static_cast<float>(M_PI) / 6.0f);
        break;
    case RAMPART_S:
        // Corners are relative to the body's centre, here 16 wide at the foot and 56 high.
        vertices = {{8, 28}, {5, -13}, {0, -28}, {-5, -13}, {-8, 28}};
        break;
    case RAMPART_C:
        vertices = {{8, 23}, {8, -14}, {6, -23}, {-6, -23}, {-8, -14}, {-8, 23}};
        break;
    case RAMPART_D:
        vertices = {{8, 28}, {0, -28}, {-8, 28}};
        break;
    case BOX:
        vertices.resize(4);
        makeBoxVertices(row ? row->width : PieceSet::kDefaultWidth,
                        row ? row->height : PieceSet::kDefaultHeight, vertices.data());
        break;
    }
    return vertices;
}

// A null or empty code matches any piece; otherwise the whole code must be equal.
bool matches(const Piece* piece, const char* code)
{
    return !code || !*code || piece->getCode() == code;
}

// The i-th match, with the fallback of getPiece: a negative i or one not below count gives the
// last match.
template <class T> T* nthMatch(const std::vector<Weft::SmartPtr<T>>& list, int i, const char* code)
{
    T* last = nullptr;
    int n = 0;
    for (const Weft::SmartPtr<T>& item : list)
    {
        if (!matches(item.get(), code))
            continue;
        if (n == i)
            return item.get();
        ++n;
        last = item.get();
    }
    // The limit is the length of the whole list, not the number of matches. With 5 pieces of which
    // 2 match, i = 1 gives the second match, i = 3 gives null, and i = 5 or -1 gives the last
    // match.
    return (i < 0 || i >= static_cast<int>(list.size())) ? last : nullptr;
}

} // namespace

PieceSet::PieceSet()
{
    buildCatalogue();
}

PieceSet::~PieceSet()
{
    m_characters.clear();
    m_pieces.clear();
}

void PieceSet::buildCatalogue()
{
    // A map with any entry counts as built. This holds because getPieceType builds the map before
    // it can add an entry for an unknown code; adding one to an empty map would keep the table out
    // for good.
    if (!s_catalogue.empty())
        return;
    for (const CatalogueRow& row : kCatalogue)
    {
        PieceType& type = s_catalogue[row.code];
        type.m_isCharacter = row.isCharacter;
        type.m_offset = Weft::Vector2f(0.0f, row.offsetY);
        type.m_texture = row.texture;
        type.m_material = row.material;
    }
}

// Also drops the entries gained from unknown codes. The next call that needs the map fills it
// again.
void PieceSet::resetCatalogue()
{
    s_catalogue.clear();
}

void PieceSet::getPieceType(PieceType& out, const std::string& code)
{
    buildCatalogue();
    // operator[] adds the plain entry of an unknown code.
    out = s_catalogue[code];
}

// Besides the table's codes, the map may hold plain entries for unknown codes that were asked for
// earlier.
const std::map<std::string, PieceType>& PieceSet::getCatalogue()
{
    buildCatalogue();
    return s_catalogue;
}

// Looks in the table rather than the map, so asking about an unknown code adds no entry.
PieceBody PieceSet::getPieceBody(const std::string& code)
{
    const CatalogueRow* row = findRow(code);
    PieceBody body;
    body.m_vertices = outlineVertices(row);
    body.m_mass = row ? row->mass : kDefaultMass;
    return body;
}

Piece::Ptr PieceSet::createPiece(const std::string& code, const Weft::Vector2f& position, int index,
                                 bool addToStage, float angleDegrees)
{
    World* world = World::getInstance();
    if (!world)
        return Piece::Ptr();
    // Refused before any physics object exists, so there is nothing to undo.
    if (!Physics::isFinite(position) || !Physics::isFinite(angleDegrees))
    {
        std::cerr << "ERROR: PieceSet: piece '" << code << "' has a non-finite position or angle. Ignoring."
                  << std::endl;
        return Piece::Ptr();
    }
    const PieceBody outline = getPieceBody(code);
    const int count = static_cast<int>(outline.m_vertices.size());
    // The moment comes from the same corners, mass and zero offset as the shape below. If they
    // differed, the piece would turn as if it had another form.
    const float moment =
        Physics::momentForPoly(outline.m_mass, outline.m_vertices.data(), count, Weft::Vector2f());
    cpBody* body = Physics::newBody(outline.m_mass, moment);
    if (!body)
        return Piece::Ptr();
    cpSpace* space = world->getSpace();
    Physics::setPosition(body, position);
    // Physics takes radians while the display and the records use degrees: 90 becomes about 1.571.
    Physics::setAngle(body, angleDegrees / 180.0f * static_cast<float>(M_PI));
    Physics::addBody(space, body);
    cpShape* shape = Physics::newPolyShape(body, outline.m_vertices.data(), count, Weft::Vector2f());
    // The body is already in the space at this point, so it has to be taken out before it is
    // freed.
    if (!shape)
    {
        Physics::removeBody(space, body);
        Physics::freeBody(body);
        return Piece::Ptr();
    }
    Physics::setElasticity(shape, 0.0f);
    Physics::setFriction(shape, 0.95f);
    Physics::addShape(space, shape);

    PieceType type;
    getPieceType(type, code);
    Piece::Ptr piece;
    // The catalogue flag picks both the class and the body's tag. getPiecesInRadius recognises
    // pieces by that tag, so a body without it would not be found.
    if (type.m_isCharacter)
    {
        piece = new Character(code, body, shape, type.m_texture, type.m_offset);
        Physics::setTag(body, BODY_CHARACTER);
    }
    else
    {
        piece = new Piece(code, body, shape, type.m_texture, type.m_offset);
        Physics::setTag(body, BODY_PIECE);
    }
    // The defaults come first because they would overwrite the values set after them.
    piece->applyDefaults();
    piece->m_material = type.m_material;
    piece->setPosition(position);
    // The defaults also reset the display rotation; without this a castle saved before the next
    // update would lose every angle.
    piece->setRotation(angleDegrees);
    // Without addToStage the body and shape are still in the space, but the piece is in no list
    // and the returned pointer is the only reference handed out here.
    if (addToStage)
        insertPiece(piece.get(), index);
    return piece;
}

void PieceSet::insertPiece(Piece* piece, int index)
{
    if (!piece)
        return;
    // With 3 pieces, index 1 puts the new one before the second, while 3 or -1 appends it.
    if (index >= 0 && index < getPieceCount())
        m_pieces.insert(m_pieces.begin() + index, Piece::Ptr(piece));
    else
        m_pieces.push_back(Piece::Ptr(piece));
    // Characters are appended whatever the index, so their order can differ from the order among
    // the pieces.
    if (Character* character = dynamic_cast<Character*>(piece))
        m_characters.push_back(Character::Ptr(character));
    // Without a game or a layer of that name the piece is still part of the set, just not shown.
    if (Game* game = Game::getInstance())
        if (Weft::DisplayObjectContainer* layer = game->getLayer("Pieces"))
            layer->addChild(piece);
}

void PieceSet::removePiece(Piece* piece)
{
    // Held across the erasing: the set may hold the last reference.
    Piece::Ptr held;
    if (piece && piece->getReferenceCount() > 0)
        held = piece;
    auto it = std::find(m_pieces.begin(), m_pieces.end(), Piece::Ptr(piece));
    if (it != m_pieces.end())
        m_pieces.erase(it);
    // The character list holds its own reference, so a character left there would stay alive and
    // still be counted.
    if (Character* character = dynamic_cast<Character*>(piece))
    {
        auto c = std::find(m_characters.begin(), m_characters.end(), Character::Ptr(character));
        if (c != m_characters.end())
            m_characters.erase(c);
    }
}

void PieceSet::destroyPiece(Piece* piece)
{
    if (piece)
        piece->markForDeletion();
}

// The result for a piece not in the set is -1, which insertPiece takes as a request to append.
int PieceSet::indexOfPiece(const Piece* piece) const
{
    for (size_t i = 0; i < m_pieces.size(); ++i)
        if (m_pieces[i].get() == piece)
            return static_cast<int>(i);
    return -1;
}

Piece* PieceSet::getPiece(int i, const char* code) const
{
    return nthMatch(m_pieces, i, code);
}

Character* PieceSet::getCharacter(int i, const char* code) const
{
    return nthMatch(m_characters, i, code);
}

// A dead character may still be in the set, so the size of the list is not enough.
int PieceSet::getAliveCharacterCount(const char* code) const
{
    int alive = 0;
    for (const Character::Ptr& character : m_characters)
        if (!character->isDead() && matches(character.get(), code))
            ++alive;
    return alive;
}

// With 5 loaded, one dead but still in the set and one already removed, 3 are alive and the result
// is 2.
int PieceSet::getKilledCharacterCount() const
{
    return m_nInitialCharacters - getAliveCharacterCount(nullptr);
}

namespace
{

// Called for each body the circle query finds; data is the vector getPiecesInRadius passes in. The
// tag filters out bodies that belong to neither pieces nor characters.
void collectPieceBody(cpBody* body, void* data)
{
    const int tag = Physics::getTag(body);
    if (tag == BODY_PIECE || tag == BODY_CHARACTER)
        static_cast<std::vector<cpBody*>*>(data)->push_back(body);
}

} // namespace

void PieceSet::getPiecesInRadius(const Weft::Vector2f& point, std::vector<Piece::Ptr>& out,
                                 float radius) const
{
    std::vector<cpBody*> bodies;
    if (World* world = World::getInstance())
        world->queryCircle(point, collectPieceBody, &bodies, radius);
    out.clear();
    // Bodies are matched to pieces through the set's own list, so a piece created without being
    // added to the set is left out even when the circle touches it.
    for (cpBody* body : bodies)
        for (const Piece::Ptr& piece : m_pieces)
            if (piece->getBody() == body)
            {
                out.push_back(piece);
                break;
            }
}

Weft::Rectanglef PieceSet::getBounds() const
{
    const float inf = std::numeric_limits<float>::infinity();
    // Starting inverted lets the first piece set all four sides. Only body centres count, not
    // outlines, so a single piece gives a rectangle without size.
    Weft::Rectanglef bounds(inf, inf, -inf, -inf);
    for (const Piece::Ptr& piece : m_pieces)
    {
        const Weft::Vector2f p = Physics::getPosition(piece->getBody());
        bounds.minX = std::min(bounds.minX, p.x);
        bounds.minY = std::min(bounds.minY, p.y);
        bounds.maxX = std::max(bounds.maxX, p.x);
        bounds.maxY = std::max(bounds.maxY, p.y);
    }
    return bounds;
}

float PieceSet::getScaleToFit(const Weft::Vector2f& size) const
{
    const Weft::Rectanglef bounds = getBounds();
    const float w = bounds.maxX - bounds.minX;
    const float h = bounds.maxY - bounds.minY;
    // An empty set gives minus infinity here and a lone piece 0. The negated tests catch both, and
    // NaN as well, before the divisions.
    if (!(w > 0.0f) || !(h > 0.0f))
        return 0.0f;
    const float sx = size.x / w;
    const float sy = size.y / h;
    // The factor of smaller magnitude makes both sides fit: bounds of 400 by 200 in a size of 800
    // by 600 give 2 and 3, so 2. Comparing magnitudes keeps the sign of a negative size.
    return std::fabs(sx) < std::fabs(sy) ? sx : sy;
}

Weft::Vector2f PieceSet::getFocusPoint() const
{
    if (m_pieces.empty())
        return Weft::Vector2f(0.0f, 0.0f);
    // A lone piece is answered here because the angle below divides by n - 1.
    if (m_pieces.size() == 1)
        return m_pieces.front()->m_position;
    std::vector<Weft::Vector2f> positions;
    for (const Piece::Ptr& piece : m_pieces)
        positions.push_back(piece->m_position);
    // The weights go by rank from left to right, so the order decides the result. A stable sort
    // keeps pieces of equal x in set order.
    std::stable_sort(positions.begin(), positions.end(),
                     [](const Weft::Vector2f& a, const Weft::Vector2f& b) { return a.x < b.x; });
    const size_t n = positions.size();
    double sumX = 0.0, sumY = 0.0, sumW = 0.0;
    for (size_t i = 0; i < n; ++i)
    {
        // The angle runs from -90 degrees for the leftmost piece to 270 for the rightmost, so the
        // sine is -1 at both ends and 1 in the middle.
        const float angle =
            2.0f * static_cast<float>(M_PI) * static_cast<float>(i) / static_cast<float>(n - 1) -
            static_cast<float>(M_PI) / 2.0f;
        // The weight runs from 0.1 to 1.1. Three pieces at x = 0, 100 and 500 weigh 0.1, 1.1 and
        // 0.1, giving 160 / 1.3, about 123, where the plain mean would be 200. The 0.1 keeps the
        // outer pieces from having no say.
        const double w = 0.1 + (std::sin(static_cast<double>(angle)) + 1.0) / 2.0;
        sumX += w * positions[i].x;
        sumY += w * positions[i].y;
        sumW += w;
    }
    return Weft::Vector2f(static_cast<float>(sumX / sumW), static_cast<float>(sumY / sumW));
}

bool PieceSet::loadFromString(const char* pieceRecords)
{
    std::vector<PieceRecord> records;
    if (!Gravelkeep::parsePieceRecords(pieceRecords, records))
        return false;
    // Checked before the first piece is created, so a refused text leaves the set as it was.
    if (records.size() > kMaxPieces)
    {
        std::cerr << "ERROR: World: the level text holds " << records.size() << " pieces, more than the "
                  << kMaxPieces << " a castle may have. Nothing is loaded." << std::endl;
        return false;
    }
    // Index -1 appends, which keeps the order of the records. A record createPiece refuses is
    // passed over and the load still succeeds.
    for (const PieceRecord& record : records)
        createPiece(record.m_code, Weft::Vector2f(record.m_x, record.m_y), -1, true, record.m_angle);
    // This counts the set as it now stands: characters that were there before are included,
    // refused records are not. getKilledCharacterCount measures against this number.
    m_nInitialCharacters = getCharacterCount();
    return true;
}

bool PieceSet::parsePieceRecords(const char* text, std::vector<PieceRecord>& out,
                                 const Weft::Vector2f& offset)
{
    // The namespace in front selects the free function; without it this method would call itself.
    return Gravelkeep::parsePieceRecords(text, out, offset);
}

std::vector<PieceRecord> PieceSet::getRecords() const
{
    std::vector<PieceRecord> records;
    records.reserve(m_pieces.size());
    for (const Piece::Ptr& piece : m_pieces)
        records.push_back(recordOf(*piece));
    return records;
}

std::string PieceSet::saveToString() const
{
    return writePieceRecords(getRecords());
}

// Reads the display position and rotation, not the body's. createPiece sets both, so a castle can
// be saved before its first update.
PieceRecord PieceSet::recordOf(const Piece& piece)
{
    PieceRecord record;
    record.m_code = piece.getCode();
    record.m_x = piece.m_position.x;
    record.m_y = piece.m_position.y;
    record.m_angle = piece.m_rotationDegrees;
    return record;
}

} // namespace Gravelkeep
