/*
 * Pins down the set of pieces that make up a castle: the catalogue of piece codes, creation and
 * lookup, counts of characters, level text, bounds and focus, and removal. A new piece normally
 * enters three places at once, the physics space, the set's ordered list and the Pieces layer, and
 * the tests check that it leaves the set and the layer together. List order decides lookup and
 * saving, while layer order decides drawing, and the two may differ. The catalogue is shared by
 * all sets and grows when an unknown code is loaded, so a test that does this must reset it.
 */
#include "game/world/PieceSet.h"
#include "game/world/BodyTag.h"
#include "game/world/Character.h"
#include "game/world/Material.h"
#include "game/world/Physics.h"
#include "support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace GravelkeepTest
{
namespace
{

using namespace Gravelkeep;

class PieceSetTest : public HeadlessWorldTest
{
protected:
    PieceSet& set() { return *world().getPieceSet(); }
    // An index of -1 appends to the set. The raw pointer stays valid because the set and the layer
    // hold the piece.
    Piece* place(const char* code, float x, float y, float angle = 0.0f, int index = -1)
    {
        return set().createPiece(code, Weft::Vector2f(x, y), index, true, angle).get();
    }
};

TEST_F(PieceSetTest, TheCatalogueGivesEachCodeItsPictureMaterialBodyAndMass)
{
    // One expected catalogue entry with the body it leads to. Width and height describe the
    // collision box, not the picture.
    struct Row
    {
        const char* code;
        const char* texture;
        int material;
        float offsetY;
        float width; // 0: a polygon, checked below
        float height;
        float mass;
        bool isCharacter;
    };
    const Row rows[] = {
        {"w_w", "wall_wood.png", MATERIAL_WOOD, 0, 18, 122, 50, false},
        {"w_s", "wall_stone.png", MATERIAL_STONE, 0, 18, 122, 150, false},
        {"w_i", "wall_metal.jpg", MATERIAL_METAL, 0, 18, 122, 250, false},
        {"ws_w", "wall_wood_short.png", MATERIAL_WOOD, 0, 18, 60, 25, false},
        {"ws_s", "wall_stone_short.png", MATERIAL_STONE, 0, 18, 60, 75, false},
        {"ws_i", "wall_metal_short.jpg", MATERIAL_METAL, 0, 18, 60, 200, false},
        {"fl_w", "floor_wood.jpg", MATERIAL_WOOD, 0, 202, 10, 50, false},
        {"fl_s", "floor_stone.png", MATERIAL_STONE, 0, 202, 10, 150, false},
        {"fl_i", "floor_metal.jpg", MATERIAL_METAL, 0, 202, 10, 250, false},
        {"f_w", "floor_wood_short.png", MATERIAL_WOOD, 0, 94, 10, 25, false},
        {"f_s", "floor_stone_short.png", MATERIAL_STONE, 0, 94, 10, 75, false},
        {"f_i", "floor_metal_short.jpg", MATERIAL_METAL, 0, 94, 10, 135, false},
        {"fs_w", "ballast_wood.png", MATERIAL_WOOD, 0, 50, 10, 12, false},
        {"fs_s", "ballast_stone.png", MATERIAL_STONE, 0, 50, 10, 37, false},
        {"fs_i", "ballast_metal.png", MATERIAL_METAL, 0, 50, 10, 100, false},
        {"p_t", "towerTop.png", MATERIAL_STONE, -17, 0, 0, 100, false},
        {"p_s", "rampart_wood.png", MATERIAL_WOOD, 0, 0, 0, 12, false},
        {"p_c", "rampart_stone.png", MATERIAL_STONE, 0, 0, 0, 150, false},
        {"w_d", "wall_diamond.png", MATERIAL_DIAMOND, 0, 18, 122, 150, false},
        {"ws_d", "wall_diamond_short.png", MATERIAL_DIAMOND, 0, 18, 60, 75, false},
        {"fl_d", "floor_diamond.png", MATERIAL_DIAMOND, 0, 202, 10, 150, false},
        {"f_d", "floor_diamond_short.png", MATERIAL_DIAMOND, 0, 94, 10, 75, false},
        {"fs_d", "ballast_diamond.png", MATERIAL_DIAMOND, 0, 50, 10, 37, false},
        {"p_d", "rampart_diamond.png", MATERIAL_DIAMOND, 0, 0, 0, 150, false},
        {"c_k", "characters_king.png", MATERIAL_FLESH, 0, 24, 66, 25, true},
        {"c_q", "characters_queen.png", MATERIAL_FLESH, 0, 24, 66, 25, true},
        {"c_p", "characters_princess.png", MATERIAL_FLESH, 0, 24, 66, 25, true},
        {"c_s", "characters_soldier.png", MATERIAL_FLESH, -6, 24, 66, 25, true},
        {"c_n", "characters_knight.png", MATERIAL_FLESH, -9, 24, 66, 25, true},
    };
    // The table above also has 29 rows, and each is looked up below, so a code added to the
    // catalogue without a row here makes the test fail.
    EXPECT_EQ(29u, PieceSet::getCatalogue().size());
    world().setEditMode(true);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.code);
        PieceType type;
        PieceSet::getPieceType(type, row.code);
        EXPECT_EQ(row.texture, type.m_texture);
        EXPECT_EQ(row.material, type.m_material);
        EXPECT_EQ(Weft::Vector2f(0.0f, row.offsetY), type.m_offset);
        EXPECT_EQ(row.isCharacter, type.m_isCharacter);

        Piece* piece = place(row.code, 1000.0f, 100.0f);
        ASSERT_NE(nullptr, piece);
        EXPECT_EQ(row.code, piece->getCode());
        EXPECT_EQ(row.material, piece->m_material);
        EXPECT_EQ(Weft::Vector2f(0.0f, row.offsetY), piece->m_pivot);
        EXPECT_EQ(row.texture, piece->getTexture()->getName());
        // Characters must be built as the derived class, not merely flagged in the catalogue.
        // Lookups such as getCharacter hand them out as Character.
        EXPECT_EQ(row.isCharacter, dynamic_cast<Character*>(piece) != nullptr);
        EXPECT_EQ(row.isCharacter ? BODY_CHARACTER : BODY_PIECE, Physics::getTag(piece->getBody()));
        EXPECT_FLOAT_EQ(row.mass, Physics::getMass(piece->getBody()));
        const PieceBody body = PieceSet::getPieceBody(row.code);
        // The moment is taken with a zero offset even for pieces whose row has one. The offset of
        // -17 for p_t shifts the picture's pivot and leaves the body's outline centred where it
        // was.
        EXPECT_FLOAT_EQ(Physics::momentForPoly(row.mass, body.m_vertices.data(),
                                               static_cast<int>(body.m_vertices.size()), Weft::Vector2f()),
                        Physics::getMoment(piece->getBody()));
        EXPECT_FLOAT_EQ(0.95f, Physics::getFriction(piece->getShape()));
        EXPECT_FLOAT_EQ(0.0f, Physics::getElasticity(piece->getShape()));
        if (row.width > 0.0f)
        {
            // Only differences of the bounds are compared, so the place where the piece stands
            // does not matter.
            const Weft::Rectanglef b = Physics::getBounds(piece->getShape());
            EXPECT_NEAR(row.width, b.maxX - b.minX, 1e-3f);
            EXPECT_NEAR(row.height, b.maxY - b.minY, 1e-3f);
        }
        // Every row uses the same spot, so each piece is marked before the next one is made.
        piece->markForDeletion();
    }
}

TEST_F(PieceSetTest, PolygonPiecesHaveTheirOutlines)
{
    // Vertices are compared index by index, so their order is fixed as well as their positions.
    struct Outline
    {
        const char* code;
        std::vector<Weft::Vector2f> vertices;
    };
    // All the lists wind the same way, with a negative signed area. For p_d the three cross
    // products are -224, -224 and -448, which gives an area of -448. The corners of p_t lie 48
    // from the origin: 41.569² + 24² = 48². An unknown code gets the 24 × 66 box that the
    // characters have.
    const Outline outlines[] = {
        {"p_t", {{41.569f, 24.0f}, {0.0f, -48.0f}, {-41.569f, 24.0f}}},
        {"p_s", {{8, 28}, {5, -13}, {0, -28}, {-5, -13}, {-8, 28}}},
        {"p_c", {{8, 23}, {8, -14}, {6, -23}, {-6, -23}, {-8, -14}, {-8, 23}}},
        {"p_d", {{8, 28}, {0, -28}, {-8, 28}}},
        {"w_w", {{-9, -61}, {-9, 61}, {9, 61}, {9, -61}}},
        {"no_such_code", {{-12, -33}, {-12, 33}, {12, 33}, {12, -33}}},
    };
    for (const Outline& o : outlines)
    {
        const PieceBody body = PieceSet::getPieceBody(o.code);
        // A fatal check, because the loop below indexes both lists by the expected size.
        ASSERT_EQ(o.vertices.size(), body.m_vertices.size()) << o.code;
        for (size_t i = 0; i < o.vertices.size(); ++i)
        {
            EXPECT_NEAR(o.vertices[i].x, body.m_vertices[i].x, 1e-3f) << o.code << " " << i;
            EXPECT_NEAR(o.vertices[i].y, body.m_vertices[i].y, 1e-3f) << o.code << " " << i;
        }
    }
}

TEST_F(PieceSetTest, AnUnknownCodeLoadsAsThePlainBoxAndSavesBackUnchanged)
{
    // The number before the tilde is part of the level text and has to survive the round trip
    // along with the code.
    world().loadLevelData("2~zz_9:10,392@0|");
    ASSERT_EQ(1, set().getPieceCount());
    Piece* piece = set().getPiece(0, nullptr);
    EXPECT_EQ(nullptr, dynamic_cast<Character*>(piece));
    // An unknown code gets material 0, no texture and a mass of 25, yet it is still a real body in
    // the world.
    EXPECT_EQ(0, piece->m_material);
    EXPECT_EQ(nullptr, piece->getTexture());
    EXPECT_FLOAT_EQ(25.0f, Physics::getMass(piece->getBody()));
    // Loading has added the code to the shared catalogue with an empty texture name, which raises
    // the size from 29 to 30.
    ASSERT_EQ(1u, PieceSet::getCatalogue().count("zz_9"));
    EXPECT_EQ("", PieceSet::getCatalogue().at("zz_9").m_texture);
    EXPECT_EQ(30u, PieceSet::getCatalogue().size());
    std::string saved;
    world().saveLevelData(saved);
    EXPECT_EQ("2~zz_9:10,392@0|", saved);
    // The catalogue outlives this test's world. Without the reset the extra entry would break the
    // count of 29 that the catalogue test expects.
    PieceSet::resetCatalogue();
    EXPECT_EQ(29u, PieceSet::getCatalogue().size());
}

TEST_F(PieceSetTest, GetPieceCountsMatchesAndFallsBackToTheLastOne)
{
    place("w_w", 1000, 364);
    place("c_k", 1040, 392);
    place("fl_w", 1100, 420);
    Piece* first = set().getPiece(0, nullptr);
    Piece* king = set().getPiece(1, nullptr);
    Piece* third = set().getPiece(2, nullptr);
    struct Case
    {
        int i;
        const char* code;
        Piece* expected;
    };
    // With a code, the index counts matches only, so {0, "c_k"} finds the king in slot 1. An index
    // outside the whole set, such as 5 or -1 with three pieces, falls back to the last match. An
    // index inside the set but beyond the matches gives null: {1, "c_k"} has no second king. An
    // empty code acts like a null one.
    const Case cases[] = {
        {0, "c_k", king},    {0, nullptr, first}, {0, "", first},   {5, nullptr, third}, {-1, nullptr, third},
        {3, nullptr, third}, {1, "c_k", nullptr}, {5, "c_k", king}, {0, "c_q", nullptr}, {-1, "c_q", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, set().getPiece(c.i, c.code)) << c.i << " " << (c.code ? c.code : "null");
    // A null code means any character here, so the wall in slot 0 is skipped.
    EXPECT_EQ(king, set().getCharacter(0, nullptr));
    EXPECT_EQ(king, set().getCharacter(0, "c_k"));
    EXPECT_EQ(nullptr, set().getCharacter(0, "c_q"));
    EXPECT_EQ(1, set().indexOfPiece(king));
    EXPECT_EQ(-1, set().indexOfPiece(nullptr));
}

TEST_F(PieceSetTest, GetPieceWithOneKingAmongTenPieces)
{
    for (int i = 0; i < 9; ++i)
        place("fs_w", 800.0f + 60.0f * i, 420.0f);
    place("c_k", 1500.0f, 392.0f);
    // Index 1 lies within the ten pieces, so there is no fallback to the only king.
    EXPECT_EQ(nullptr, set().getPiece(1, "c_k"));
    // The king is piece 9 of the set but match 0 for his code.
    EXPECT_EQ(set().getPiece(9, nullptr), set().getPiece(0, "c_k"));
}

TEST_F(PieceSetTest, KilledCountsTheDeadAndTheGone)
{
    world().loadLevelData("c_k:-300,392|c_q:-200,392|c_n:-100,392|w_w:0,364|");
    // The number is taken when the level loads and leaves out the wall. Later kills are measured
    // against it.
    EXPECT_EQ(3, set().m_nInitialCharacters);
    EXPECT_EQ(3, set().getAliveCharacterCount(nullptr));
    EXPECT_EQ(0, set().getKilledCharacterCount());
    Character* queen = set().getCharacter(0, "c_q");
    queen->die(false);
    // The expected kills equal the loaded characters less those still alive: 3 - 2 = 1 here, and 3
    // - 1 = 2 once the knight is gone. Counting dead pieces in the set would miss the knight, who
    // is no longer in it.
    EXPECT_EQ(1, set().getKilledCharacterCount());
    EXPECT_EQ(0, set().getAliveCharacterCount("c_q"));
    EXPECT_EQ(3, set().getCharacterCount()); // the dead queen stays
    set().destroyPiece(set().getCharacter(0, "c_n"));
    EXPECT_EQ(2, set().getCharacterCount());
    EXPECT_EQ(2, set().getKilledCharacterCount());
    EXPECT_EQ(1, set().getAliveCharacterCount(nullptr));
}

TEST_F(PieceSetTest, InsertingPastTheEndAppendsAndEveryNewPieceIsDrawnLast)
{
    place("w_w", 1000, 364);
    place("w_w", 1100, 364);
    // Index 0 puts this piece ahead of both walls in the set.
    Piece* front = place("fs_w", 1200, 420, 0.0f, 0);
    // Index 10 is past the three pieces present, so the piece lands in slot 3.
    Piece* past = place("fs_s", 1300, 420, 0.0f, 10);
    EXPECT_EQ(0, set().indexOfPiece(front));
    EXPECT_EQ(3, set().indexOfPiece(past));
    Weft::DisplayObjectContainer& pieces = layer("Pieces");
    // Slot 0 in the set but child 2 in the layer: a piece's place in the set does not change when
    // it is drawn.
    EXPECT_EQ(2, pieces.getChildIndex(front));
    EXPECT_EQ(3, pieces.getChildIndex(past));
}

TEST_F(PieceSetTest, APieceMadeOffStageIsInTheSpaceButNotInTheSet)
{
    // The result must be held in a smart pointer, since neither the set nor the layer takes a
    // reference when the fourth argument is false.
    Piece::Ptr piece = set().createPiece("w_w", Weft::Vector2f(1000, 364), -1, false, 30.0f);
    ASSERT_TRUE(piece);
    EXPECT_EQ(0, set().getPieceCount());
    EXPECT_EQ(nullptr, piece->getParent());
    EXPECT_TRUE(Physics::containsBody(world().getSpace(), piece->getBody()));
    EXPECT_EQ(Weft::Vector2f(1000, 364), piece->m_position);
    // createPiece takes degrees and the body stores radians, so 30 becomes about 0.5236.
    EXPECT_NEAR(30.0f / 180.0f * static_cast<float>(M_PI), Physics::getAngle(piece->getBody()), 1e-6f);
}

TEST_F(PieceSetTest, NonFiniteRecordsAreRefusedBeforeTheyReachThePhysics)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ::testing::internal::CaptureStderr();
    // A bad position and a bad angle are tried separately, as they are different arguments and
    // each needs its own check.
    EXPECT_FALSE(set().createPiece("w_w", Weft::Vector2f(nan, 364), -1, true, 0.0f));
    EXPECT_FALSE(set().createPiece("w_w", Weft::Vector2f(1000, 364), -1, true, INFINITY));
    EXPECT_NE(std::string::npos, ::testing::internal::GetCapturedStderr().find("ERROR: "));
    EXPECT_EQ(0, set().getPieceCount());
    // A body with a non-finite position left in the space would take part in this step.
    stepFrames(1);
}

TEST_F(PieceSetTest, PiecesInRadiusAreThoseOfTheSetReallyTouched)
{
    Piece* near = place("w_w", 1000, 364);
    Piece* far = place("w_w", 1200, 364);
    Piece* marked = place("w_w", 1020, 364);
    stepFrames(1);
    marked->markForDeletion(); // its body stays in the space until the layer's next update
    std::vector<Piece::Ptr> found;
    set().getPiecesInRadius(Weft::Vector2f(1010, 364), found, 15.0f);
    // The circle covers x from 995 to 1025. The near wall spans 991 to 1009 and is touched, and
    // the far one starts at 1191. The marked wall spans 1011 to 1029 and is touched as well, but
    // it has left the set, so its body must not bring it back into the result.
    ASSERT_EQ(1u, found.size());
    EXPECT_EQ(near, found[0].get());
    (void)far;
}

TEST_F(PieceSetTest, BoundsScaleToFitAndFocusPoint)
{
    const float inf = std::numeric_limits<float>::infinity();
    // The empty bounds are inside out, with minimums at +infinity and maximums at -infinity, so
    // taking the min and max with a first piece gives exactly that piece. Callers must expect this
    // before they subtract the sides.
    const Weft::Rectanglef empty = set().getBounds();
    EXPECT_EQ(inf, empty.minX);
    EXPECT_EQ(-inf, empty.maxY);
    EXPECT_EQ(Weft::Vector2f(0, 0), set().getFocusPoint());
    // Empty bounds have no usable size, so the scale is 0 instead of a quotient of infinities.
    EXPECT_FLOAT_EQ(0.0f, set().getScaleToFit(Weft::Vector2f(1024, 768)));

    world().setEditMode(true);
    place("w_w", 1000, 300);
    EXPECT_EQ(Weft::Vector2f(1000, 300), set().getFocusPoint());
    place("w_w", 1000, 100);
    // Bounds are built from the pieces' positions, not their outlines, so two walls at x = 1000
    // have a width of 0. The scale is then 0 and not a division by zero.
    EXPECT_FLOAT_EQ(0.0f, set().getScaleToFit(Weft::Vector2f(1024, 768))); // one vertical line
    EXPECT_EQ(Weft::Vector2f(1000, 200), set().getFocusPoint());           // both weigh 0.1

    place("w_w", 1400, 200);
    const Weft::Rectanglef bounds = set().getBounds();
    EXPECT_EQ(Weft::Rectanglef(1000, 100, 1400, 300), bounds);
    // The smaller ratio wins, so that both sides fit: 1024/400 = 2.56 against 768/200 = 3.84.
    EXPECT_FLOAT_EQ(1024.0f / 400.0f, set().getScaleToFit(Weft::Vector2f(1024, 768)));
    // A negative size is not clamped: -300/200 = -1.5 is the smaller ratio and comes back as it
    // is.
    EXPECT_FLOAT_EQ(-1.5f, set().getScaleToFit(Weft::Vector2f(1024, -300)));
    // Sorted by x: 1000 (300), 1000 (100), 1400 (200); weights 0.1, 1.1, 0.1.
    const Weft::Vector2f focus = set().getFocusPoint();
    // The middle piece in x order carries most of the weight. x is (100 + 1100 + 140)/1.3 =
    // 1030.8, far nearer to 1000 than the plain mean of 1133.3.
    EXPECT_NEAR((0.1f * 1000 + 1.1f * 1000 + 0.1f * 1400) / 1.3f, focus.x, 1e-2f);
    // y is (30 + 110 + 20)/1.3 = 123.1. The walls at x = 1000 tie, and swapping them would give
    // the weight of 1.1 to the one at 300.
    EXPECT_NEAR((0.1f * 300 + 1.1f * 100 + 0.1f * 200) / 1.3f, focus.y, 1e-2f);
}

TEST_F(PieceSetTest, APieceThatLeavesTheKillBoundsLeavesTheSetAndTheLayerTogether)
{
    world().loadLevelData("c_k:0,392|c_q:100,392|");
    Character* queen = set().getCharacter(0, "c_q");
    // Keeps the queen alive after the set and the layer have let go, so that the lookups below get
    // a valid pointer.
    Weft::SmartPtr<Character> held(queen);
    Physics::setPosition(queen->getBody(), Weft::Vector2f(9000.0f, 392.0f));
    stepFrames(1);
    EXPECT_EQ(-1, set().indexOfPiece(queen));
    EXPECT_EQ(1, set().getCharacterCount());
    EXPECT_EQ(-1, layer("Pieces").getChildIndex(queen));
    EXPECT_EQ(1, set().getKilledCharacterCount()); // a castle without its queen can still be won
}

TEST_F(PieceSetTest, MarkingAPieceHeldOnlyByTheSetFinishesOnALivePiece)
{
    // Made off stage so that no layer holds it. The piece is then put into the list by hand, which
    // leaves the set as its only owner.
    Piece::Ptr made = set().createPiece("w_w", Weft::Vector2f(1000, 364), -1, false, 0.0f);
    Piece* piece = made.get();
    set().m_pieces.push_back(made);
    // Drops the test's own reference. The raw pointer is valid from here on only through the set.
    made = nullptr;
    // The case depends on this count: with a second owner the piece would survive the marking in
    // any event and the test would prove nothing.
    ASSERT_EQ(1u, piece->getReferenceCount());
    // The pointer must not be used after this call.
    piece->markForDeletion(); // the set lets go during the marking; the piece dies at its end
    EXPECT_EQ(0, set().getPieceCount());
}

TEST_F(PieceSetTest, SavingWritesEveryPieceInOrderAsItIsNow)
{
    world().loadLevelData("3~w_w:-50,364@0|fl_w:-4,324@90|c_k:-20,392@0|");
    std::string saved;
    world().saveLevelData(saved);
    // An unchanged castle saves to the very text it was loaded from, prefix included.
    EXPECT_EQ("3~w_w:-50,364@0|fl_w:-4,324@90|c_k:-20,392@0|", saved);
    set().getPiece(0, nullptr)->setRotation(540.0f);
    set().getPiece(1, nullptr)->setPosition(Weft::Vector2f(1350.1234567f, 324.0f));
    // Saved x is world x less 1350. The float nearest to 1350.1234567 is 1350.123413, hence
    // 0.123413. A rotation of 540 is written as it stands, not wrapped to 180, and the set's own
    // text has no number and tilde in front.
    EXPECT_EQ("w_w:-50,364@540|fl_w:0.123413,324@90|c_k:-20,392@0|", set().saveToString());
    // A single piece writes its world position, -20 + 1350 = 1330, and no angle. This text
    // therefore differs from the record the set saves for the same piece.
    EXPECT_EQ("c_k:1330,392|", set().getPiece(2, nullptr)->toString());
}

} // namespace
} // namespace GravelkeepTest
