/*
 * Takes a piece through its life with fire: heat gathers up to a threshold, the piece ignites,
 * passes heat on through contacts, loses substance each frame and removes itself at zero. Ignition
 * also adds a fire effect to its layer and registers the piece as a collision listener on its own
 * body. Both ways of leaving, burning out and being marked, must undo the burning state and the
 * listener. Some tests install a config of their own to change the tuning, and must release it
 * before they end. The last test covers the upright geometry report.
 */
#include "game/data/Achievements.h"
#include "game/data/ConfigGVK.h"
#include "game/world/BodyTag.h"
#include "game/world/Material.h"
#include "game/world/Physics.h"
#include "game/world/PieceDecoratorFire.h"
#include "game/world/PieceSet.h"
#include "support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace GravelkeepTest
{
namespace
{

using namespace Gravelkeep;

class PieceTest : public HeadlessWorldTest
{
protected:
    PieceSet& set() { return *world().getPieceSet(); }
    Piece* place(const char* code, float x, float y, float angle = 0.0f)
    {
        return set().createPiece(code, Weft::Vector2f(x, y), -1, true, angle).get();
    }
    // Progress is read from the global achievement list. Tests compare it with 1, so it has to
    // stand at 0 when they start.
    int64_t progress(int id) { return Achievements::getAchievement(id).m_progress; }
};

TEST_F(PieceTest, StartsIntactWithTheFireTuning)
{
    Piece* wall = place("w_w", 1000, 364);
    EXPECT_FLOAT_EQ(0.006f, wall->m_insulation);
    EXPECT_FLOAT_EQ(400.0f, wall->m_substance);
    EXPECT_FLOAT_EQ(40.0f, wall->m_flammabilityThreshold);
    EXPECT_FLOAT_EQ(0.0f, wall->m_heat);
    EXPECT_FALSE(wall->isBurning());
    EXPECT_FALSE(wall->m_wasHit);
    // The fraction is what is left, not what has burned: 1 when intact, falling to 0.
    EXPECT_FLOAT_EQ(1.0f, wall->getBurnFraction());
    EXPECT_TRUE(world().getCollisionListeners(wall->getBody()).empty());
    EXPECT_STREQ("Piece", wall->getClassName());
    EXPECT_EQ("SpriteRigidBody", wall->getClassInfo()->getParent()->getName());
}

TEST_F(PieceTest, OnlyWoodAndFleshWithInsulationCatchFire)
{
    struct Case
    {
        const char* code;
        float insulation;
        bool burns;
    };
    // The last row repeats wood with an insulation of 0, to show that the material alone is not
    // enough.
    const Case cases[] = {
        {"w_w", 0.006f, true},  {"c_k", 0.006f, true},         {"w_s", 0.006f, false}, {"w_i", 0.006f, false},
        {"w_d", 0.006f, false}, {"zz_unknown", 0.006f, false}, {"w_w", 0.0f, false},
    };
    for (const Case& c : cases)
    {
        Piece* piece = place(c.code, 1000, 364);
        piece->m_insulation = c.insulation;
        // 1.0e6 × 0.006 = 6000, far above the threshold of 40, so a piece that stays cold does so
        // because of its material or its insulation and not for want of heat.
        piece->applyHeat(1.0e6f);
        EXPECT_EQ(c.burns, piece->isBurning()) << c.code << " " << c.insulation;
        // The second way to catch fire skips the threshold, so it has to apply the same conditions
        // itself.
        piece->ignite(100.0f);
        EXPECT_EQ(c.burns, piece->isBurning()) << c.code << " " << c.insulation;
        if (!c.burns)
        {
            // A piece that cannot burn does not store heat either, so nothing builds up in it
            // unseen.
            EXPECT_FLOAT_EQ(0.0f, piece->m_heat) << c.code;
        }
        piece->markForDeletion();
    }
}

TEST_F(PieceTest, HeatBuildsUpToTheThresholdThenThePieceIgnites)
{
    Piece* wall = place("w_w", 1000, 364);
    wall->applyHeat(6000.0f); // 36
    EXPECT_FLOAT_EQ(36.0f, wall->m_heat);
    EXPECT_FALSE(wall->isBurning());
    EXPECT_TRUE(layer("PieceDecorators").getChildren().empty());
    wall->applyHeat(1000.0f); // 42 > 40
    EXPECT_TRUE(wall->isBurning());
    EXPECT_FLOAT_EQ(1000.0f, wall->m_heat); // the ignition heat, times the start multiplier 1
    ASSERT_EQ(1, layer("PieceDecorators").getNumChildren());
    auto* fire = dynamic_cast<PieceDecoratorFire*>(layer("PieceDecorators").getChildAt(0));
    ASSERT_NE(nullptr, fire);
    EXPECT_EQ(wall, fire->m_pPiece.get());
    // As a listener on its own body the piece learns of contacts, which is how it heats its
    // neighbours. Before ignition the list is empty, so cold pieces cost nothing here.
    EXPECT_EQ(std::vector<World::CollisionListener*>{wall}, world().getCollisionListeners(wall->getBody()));
    EXPECT_EQ(1, progress(ACHIEVEMENT_ABLAZE));

    wall->applyHeat(1.0e6f); // ignored while burning
    wall->ignite(5.0f);
    EXPECT_FLOAT_EQ(1000.0f, wall->m_heat);
    // A second ignition must not stack another fire effect, nor count towards the achievement
    // again.
    EXPECT_EQ(1, layer("PieceDecorators").getNumChildren());
    EXPECT_EQ(1, progress(ACHIEVEMENT_ABLAZE));
}

TEST_F(PieceTest, ABurningPieceBurnsAwayAfterItsSubstance)
{
    Piece* floor = place("fl_w", 1000, 420);
    // The piece is examined after it has burned away, when the set and the layer no longer hold
    // it.
    Weft::SmartPtr<Piece> held(floor);
    floor->ignite(100.0f);
    // One unit of substance goes each frame, so 399 frames leave 1 of 400 and the next frame ends
    // the piece.
    stepFrames(399);
    EXPECT_FALSE(floor->isMarkedForDeletion());
    EXPECT_FLOAT_EQ(1.0f / 400.0f, floor->getBurnFraction());
    stepFrames(1);
    EXPECT_TRUE(floor->isMarkedForDeletion());
    EXPECT_FALSE(floor->isBurning());
    EXPECT_EQ(0, set().getPieceCount());
    EXPECT_EQ(-1, layer("Pieces").getChildIndex(floor));
    // A listener left behind would be a raw pointer to a piece that may be freed.
    EXPECT_TRUE(world().getCollisionListeners(floor->getBody()).empty());
}

TEST_F(PieceTest, ABurningPieceHeatsWhatItTouchesMostWhatLiesAbove)
{
    // A burning floor under a block, and a burning block on a floor.
    Piece* burningFloor = place("fl_w", 1000, 420);
    // The block is 10 high and spans y 405 to 415, and the floor below spans 415 to 425, so they
    // touch from the start. y grows downwards.
    Piece* above = place("fs_w", 1000, 410);
    Piece* floorBelow = place("fl_w", 1400, 420);
    Piece* burningBlock = place("fs_w", 1400, 410);
    // Lets the contacts settle before the fires start, so that the single frame measured below has
    // its full share of them.
    stepFrames(20);
    burningFloor->ignite(100.0f);
    burningBlock->ignite(100.0f);
    // Heat is measured as a difference over one frame, which leaves out anything gathered earlier.
    const float aboveBefore = above->m_heat;
    const float belowBefore = floorBelow->m_heat;
    stepFrames(1);
    // Two contact substeps: 0.006 x 100 each to the block above, 0.6 of that to the floor below.
    EXPECT_NEAR(1.2f, above->m_heat - aboveBefore, 1e-3f);
    EXPECT_NEAR(0.72f, floorBelow->m_heat - belowBefore, 1e-3f);
}

TEST_F(PieceTest, ABurningPiecePassesNoHeatToTheGroundOrToProjectiles)
{
    Piece* floor = place("fl_w", 1000, 420);
    // The stone is given wood as its material, so only its body tag sets it apart from a piece.
    // Its lowest point, 407 + 8 = 415, rests on the floor's top edge.
    SpriteRigidBody* stone = addCircle(Weft::Vector2f(1000, 407), 8, 20, MATERIAL_WOOD, BODY_STONE);
    stepFrames(10);
    floor->ignite(100.0f);
    stepFrames(5); // would crash or heat a non-piece if the tags were not checked
    EXPECT_TRUE(floor->isBurning());
    (void)stone;
}

TEST_F(PieceTest, ABurningPieceThatLeavesStopsBurningAndLeavesTheSetInOneCall)
{
    Piece* wall = place("w_w", 1000, 364);
    Weft::SmartPtr<Piece> held(wall);
    wall->ignite(100.0f);
    wall->markForDeletion();
    // No frame is stepped before these checks: the marking itself has to do all the cleaning up.
    EXPECT_FALSE(wall->isBurning());
    EXPECT_EQ(0, set().getPieceCount());
    EXPECT_TRUE(world().getCollisionListeners(wall->getBody()).empty());
}

TEST_F(PieceTest, HeatFadesOnlyWithADissipation)
{
    Piece* wall = place("w_w", 1000, 364);
    // 5000 × 0.006 = 30, which stays under the threshold of 40, so the wall is warm but not
    // alight.
    wall->applyHeat(5000.0f);
    stepFrames(10);
    EXPECT_FLOAT_EQ(30.0f, wall->m_heat);
    // The new config becomes the one the game reads. releaseInstance at the end takes it away
    // again, or the changed value would leak into later tests.
    ConfigGVK* config = new ConfigGVK("config");
    config->m_GAME_FIRE_HEAT_DISAPPATION_PER_UPDATE = 0.5f;
    stepFrames(1);
    // The value is a fraction of the current heat lost per update: 30 - 0.5 × 30 = 15.
    EXPECT_FLOAT_EQ(15.0f, wall->m_heat);
    ConfigGVK::releaseInstance();
}

TEST_F(PieceTest, NoSubstanceInTheTuningGivesABurntFractionNotADivisionByZero)
{
    ConfigGVK* config = new ConfigGVK("config");
    // Set before the wall is made, because a piece copies its substance from the tuning when it is
    // created.
    config->m_GAME_FIRE_MAX_PIECE_SUBSTANCE = 0.0f;
    Piece* wall = place("w_w", 1000, 364);
    // 0 divided by 0 would give NaN, which compares false with everything and would spread into
    // scale and colour.
    EXPECT_FLOAT_EQ(0.0f, wall->getBurnFraction());
    wall->ignite(100.0f);
    stepFrames(2);
    EXPECT_EQ(0, set().getPieceCount());
    ConfigGVK::releaseInstance();
}

TEST_F(PieceTest, GeometryIsReportedUpright)
{
    // Both sizes match the catalogue's boxes for these codes, 202 × 10 and 18 × 122.
    setTextureSize("floor_wood.jpg", 202, 10);
    setTextureSize("wall_wood.png", 18, 122);
    world().setEditMode(true);
    struct Case
    {
        const char* code;
        float angleDegrees;
        Weft::Vector2f size;
        float angle;
    };
    // The longer side is always reported as the height. A flat floor of 202 × 10 therefore comes
    // back as 10 × 202 with a quarter turn added, while a wall is already upright and keeps its
    // own angle.
    const Case cases[] = {
        {"fl_w", 0.0f, {10, 202}, static_cast<float>(M_PI) / 2.0f},
        {"w_w", 0.0f, {18, 122}, 0.0f},
        {"w_w", 90.0f, {18, 122}, static_cast<float>(M_PI) / 2.0f},
    };
    for (const Case& c : cases)
    {
        Piece* piece = place(c.code, 1000, 300, c.angleDegrees);
        Weft::Vector2f position, size;
        float angle = 0.0f;
        piece->getGeometry(position, size, angle);
        EXPECT_EQ(Weft::Vector2f(1000, 300), position) << c.code;
        EXPECT_EQ(c.size, size) << c.code;
        EXPECT_NEAR(c.angle, angle, 1e-6f) << c.code;
        piece->markForDeletion();
    }
}

} // namespace
} // namespace GravelkeepTest
