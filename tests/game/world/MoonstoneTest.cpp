/*
 * Checks how a moonstone draws other bodies: which ones, how hard, for how long, and how its glow
 * and hum follow. With gravity off and bodies starting at rest, one direct call of update leaves
 * velocities that are purely the pull, and velocity times mass gives the impulse to compare with
 * the formula in pull(). Frames are not stepped between placing and measuring, so distances stay
 * as set up. Stones come from the trebuchet and must be launched before they attract, which the
 * helpers do unless told otherwise.
 */
#include "game/world/BodyTag.h"
#include "game/world/Material.h"
#include "game/world/Moonstone.h"
#include "game/world/Physics.h"
#include "game/world/PieceSet.h"
#include "game/world/Trebuchet.h"
#include "support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace GravelkeepTest
{
namespace
{

using namespace Gravelkeep;

// Moonstones made by the trebuchet in a world without gravity; each update is called directly,
// so the velocities read are the pulls of that update.
class MoonstoneTest : public HeadlessWorldTest
{
protected:
    void SetUp() override
    {
        HeadlessWorldTest::SetUp();
        // The base set-up comes first because it provides the world whose space is changed here.
        Physics::setGravity(world().getSpace(), Weft::Vector2f());
        // Walls get their size from the texture. A width of 18 puts a wall's side 9 from its
        // centre, which the distances in the tests build on.
        setTextureSize("wall_metal.jpg", 18, 122);
        setTextureSize("wall_wood.png", 18, 122);
        setTextureSize("wall_stone.png", 18, 122);
        setTextureSize("wall_diamond.png", 18, 122);
    }
    Stone* stone(int type, const Weft::Vector2f& p, bool launched = true)
    {
        Stone* s = world().getTrebuchet()->createStone(false, Trebuchet::getStoneInfo(type), p, Weft::Vector2f(),
                                                       50, 0.0f);
        if (launched)
            s->onLaunched();
        return s;
    }
    Moonstone* moonstone(const Weft::Vector2f& p, bool launched = true)
    {
        // The cast gives null if the trebuchet builds some other class for this type.
        return dynamic_cast<Moonstone*>(stone(STONE_MOONSTONE, p, launched));
    }
    Piece* piece(const char* code, const Weft::Vector2f& p)
    {
        // The raw pointer stays valid because the piece set keeps the piece until destroyPiece.
        return world().getPieceSet()->createPiece(code, p, -1, true, 0.0f).get();
    }
    static float impulseX(cpBody* body) { return Physics::getVelocity(body).x * Physics::getMass(body); }
};

// The pull at effective distance e for strength f.
float pull(float e, float f = 1.0f)
{
    // Falls with the square of the distance, from 3000 at 0 to nothing at 300. Below 0 it exceeds
    // 3000, and beyond 300 the square would rise again, so e must stay within 300.
    return (1.0f - e / 300.0f) * (1.0f - e / 300.0f) * 3000.0f * f;
}

TEST_F(MoonstoneTest, TheThrownMoonstoneTakesItsTuningFromTheDeclaredDefaults)
{
    // Not launched yet, so the tuning is read first and the hum is sure to be the latest sound
    // after onLaunched.
    Moonstone* m = moonstone({1000, 100}, false);
    ASSERT_NE(nullptr, m);
    EXPECT_FLOAT_EQ(300.0f, m->m_attractionRadius);
    EXPECT_FLOAT_EQ(3000.0f, m->m_attractionPower);
    EXPECT_FLOAT_EQ(0.1f, m->m_selfMagnetismScalar);
    EXPECT_FLOAT_EQ(1.5f, m->m_bombMagnetismScalar);
    EXPECT_EQ(360u, m->m_maxAttractionUpdates);
    EXPECT_EQ(MATERIAL_STONE, m->m_material);
    EXPECT_EQ("glow", m->m_pGlow->getName());
    m->onLaunched();
    ASSERT_EQ("moonstone_attraction", audio().playedNames().back());
    // The hum starts silent and is raised by later updates.
    EXPECT_EQ(0.0f, audio().played().back()->m_volume);
    EXPECT_TRUE(audio().played().back()->m_isLooping);
    // No updates have run yet, so the end lies at 0 + 360.
    EXPECT_EQ(360u, m->m_attractionEndUpdate);
}

TEST_F(MoonstoneTest, AMetalWallIsPulledAtItsNearestPointAndPullsBack)
{
    // The centre at 1109 less half the width of 9 puts the near side at 1100.
    Piece* wall = piece("w_i", {1109, 100}); // its near face 100 from the moonstone
    Moonstone* m = moonstone({1000, 100});
    m->update();
    // At 82.4 the factor is 1 - 82.4 / 300 = 0.7253, and its square times 3000 is about 1578. The
    // wall receives this towards the moonstone, which itself moves towards the wall with a tenth,
    // about 158.
    const float expected = pull(100.0f - 17.6f); // about 1578
    EXPECT_NEAR(1578.0f, expected, 1.0f);
    EXPECT_NEAR(-expected, impulseX(wall->getBody()), 0.5f);
    EXPECT_NEAR(0.1f * expected, impulseX(m->getBody()), 0.05f);
    EXPECT_NEAR(0.0f, Physics::getAngularVelocity(wall->getBody()), 1e-6f); // pulled through its centre line
}

TEST_F(MoonstoneTest, OnlyMetalBombsAndMoonstonesAreDrawnAndEachAsHardAsItsKind)
{
    struct Case
    {
        const char* what;
        float impulse; // on the body, effective distance 100 - 17.6 (bodies at 100)
    };
    Piece* wood = piece("w_w", {1000, 500 + 109});
    Piece* stoneWall = piece("w_s", {1400, 500 + 109});
    Piece* diamond = piece("w_d", {1800, 500 + 109});
    (void)stoneWall;
    // The three pairs stand 400 apart, beyond the reach of 300, so no moonstone affects a
    // neighbouring pair.
    Moonstone* m1 = moonstone({1000, 500});
    Moonstone* m2 = moonstone({1400, 500});
    Moonstone* m3 = moonstone({1800, 500});
    for (Moonstone* m : {m1, m2, m3})
        m->update();
    for (Piece* p : {wood, stoneWall, diamond})
        EXPECT_EQ(Weft::Vector2f(), Physics::getVelocity(p->getBody())) << p->getCode();

    // A bomb in reach is pulled 1.5 times as hard as metal would be; plain stones not at all.
    Moonstone* m = moonstone({3000, 100});
    Stone* bomb = stone(STONE_BOMB, {3100, 100});
    Stone* plain = stone(STONE_SMALL, {3000, 200});
    m->update();
    // 1.5 * 1578 is about 2367, and negative because the bomb lies to the right.
    EXPECT_NEAR(-1.5f * pull(100.0f - 17.6f), impulseX(bomb->getBody()), 0.5f);
    EXPECT_EQ(Weft::Vector2f(), Physics::getVelocity(plain->getBody()));
}

TEST_F(MoonstoneTest, TwoMoonstonesDrawEachOtherOnlyThroughTheReaction)
{
    Moonstone* a = moonstone({1000, 100});
    Moonstone* b = moonstone({1100, 100});
    a->update();
    // The updating moonstone moves itself and leaves the other at rest.
    EXPECT_EQ(Weft::Vector2f(), Physics::getVelocity(b->getBody()));
    EXPECT_NEAR(0.1f * pull(100.0f - 17.6f), impulseX(a->getBody()), 0.05f);
    b->update();
    // Unchanged after the update of b, which moves b alone.
    EXPECT_NEAR(0.1f * pull(100.0f - 17.6f), impulseX(a->getBody()), 0.05f);
    EXPECT_LT(impulseX(b->getBody()), 0.0f);
}

TEST_F(MoonstoneTest, NothingIsPulledFromTheSlingAndNoBombLyingInItIsPulled)
{
    world().loadLevelData("1~");
    Trebuchet& treb = *world().getTrebuchet();
    treb.selectStoneType(STONE_BOMB);
    Stone* loaded = treb.m_pLoadedStone.get();
    // Cleared so that any velocity found later must come from the pull.
    Physics::setVelocity(loaded->getBody(), {});
    Moonstone* flying = moonstone(Physics::getPosition(loaded->getBody()) + Weft::Vector2f(60.0f, 0.0f));
    Physics::setVelocity(flying->getBody(), {});
    flying->update();
    EXPECT_EQ(Weft::Vector2f(), Physics::getVelocity(loaded->getBody()));

    // Loads another stone into the sling, so the earlier pointer is not used from here on.
    treb.selectStoneType(STONE_MOONSTONE);
    Moonstone* inSling = dynamic_cast<Moonstone*>(treb.m_pLoadedStone.get());
    ASSERT_NE(nullptr, inSling);
    Piece* wall = piece("w_i", Physics::getPosition(inSling->getBody()) + Weft::Vector2f(50.0f, 0.0f));
    inSling->m_maxAttractionUpdates = 0; // endless, yet not from the sling
    inSling->update();
    EXPECT_EQ(Weft::Vector2f(), Physics::getVelocity(wall->getBody()));
}

TEST_F(MoonstoneTest, ThePullAndTheGlowFadeWithTheSquareOfTheTimeGone)
{
    struct Case
    {
        size_t elapsed;
        bool pulls;
        uint32_t glow; // grey level of the glow when it shows
    };
    // The strength is 1 - (t / 360)^2. At 180 it is 0.75, and 0.75 * 255 = 191.25 is cut to 0xBF;
    // at 301 it is 0.3009, giving 76, or 0x4C. The cut-off lies between the last two rows.
    const Case cases[] = {
        {0, true, 0xFFFFFFFFu},
        {180, true, 0xBFBFBFBFu},  // 0.75
        {301, true, 0x4C4C4C4Cu},  // 0.3009...
        {302, false, 0},           // 0.2963...: the glow goes out and the pull stops
    };
    for (const Case& c : cases)
    {
        Piece* wall = piece("w_i", {1109, 100});
        Moonstone* m = moonstone({1000, 100});
        // Moving the counter ahead ages the moonstone without running updates that would already
        // pull the wall.
        m->m_nUpdates += c.elapsed;
        m->update();
        EXPECT_EQ(c.pulls, impulseX(wall->getBody()) < 0.0f) << c.elapsed;
        EXPECT_EQ(c.pulls, m->m_pGlow->m_isVisible) << c.elapsed;
        if (c.pulls)
        {
            EXPECT_EQ(c.glow, m->m_pGlow->m_color.value) << c.elapsed;
        }
        // The next case builds at the same spot, so the wall is destroyed and a frame is stepped
        // for the moonstone marked for deletion.
        world().getPieceSet()->destroyPiece(wall);
        m->markForDeletion();
        stepFrames(1);
    }
}

TEST_F(MoonstoneTest, TheHumFollowsTheTotalPullByATenthPerUpdate)
{
    piece("w_i", {1009, 100}); // right beside it: effective distance below 0, a full pull and more
    Moonstone* m = moonstone({1000, 100});
    // Fetched right after the launch, while the hum is still the latest sound; the same holds for
    // loneHum below.
    WeftTest::RecordingAudioSystem::RecordedSound* hum = audio().played().back();
    m->update();
    // pull(-17.6) is about 3362, so the target is 0.336 and the first step from 0 reaches a tenth
    // of it, 0.0336.
    EXPECT_NEAR(0.1f * std::min(pull(-17.6f) / 10000.0f, 1.0f), hum->m_volume, 1e-6f);

    // A body at distance 0 has no direction but still adds to the hum.
    Moonstone* lone = moonstone({3000, 100});
    WeftTest::RecordingAudioSystem::RecordedSound* loneHum = audio().played().back();
    Stone* bomb = stone(STONE_BOMB, {3000, 100});
    lone->update();
    EXPECT_EQ(Weft::Vector2f(), Physics::getVelocity(bomb->getBody()));
    EXPECT_GT(loneHum->m_volume, 0.0f);
}

TEST_F(MoonstoneTest, TheNearestCapsulePointLiesOnItsBandOrItsCaps)
{
    struct Case
    {
        Weft::Vector2f q;
        float angle;
        Weft::Vector2f nearest;
    };
    const Weft::Vector2f size(18, 122), centre(100, 100);
    // The band reaches 9 to either side and 61 up and down from the centre, and the caps add
    // another 9 beyond its ends. The shape is thus longer than the 122 of its size: a point
    // straight above meets it at 100 - 61 - 9 = 30. Angles are in radians.
    const Case cases[] = {
        {{50, 100}, 0.0f, {91, 100}},    // beside the band
        {{150, 130}, 0.0f, {109, 130}},  // other side
        {{100, 100}, 0.0f, {100, 100}},  // inside: itself
        {{105, 90}, 0.0f, {105, 90}},
        {{100, 0}, 0.0f, {100, 30}},     // above the upper cap (y down)
        {{100, 300}, 0.0f, {100, 170}},  // below the lower cap
        {{200, 100}, 1.5707964f, {170, 100}}, // turned a quarter: the cap's edge, 61 + 9 along x
    };
    for (const Case& c : cases)
    {
        const Weft::Vector2f p = Moonstone::findNearestCapsulePoint(c.q, size, centre, c.angle);
        EXPECT_NEAR(c.nearest.x, p.x, 1e-3f) << c.q.x << "," << c.q.y;
        EXPECT_NEAR(c.nearest.y, p.y, 1e-3f) << c.q.x << "," << c.q.y;
    }
}

} // namespace
} // namespace GravelkeepTest
