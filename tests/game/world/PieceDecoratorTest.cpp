/*
 * Follows the fire and acid effects that sit on a piece: their emitters, sound, tint and scale,
 * and how they end. An effect lives in the PieceDecorators layer, apart from its piece, so it can
 * outlast the piece until its last particles are gone. Igniting a piece creates its fire, while
 * acid is added by hand through the fixture. Fires share one static count, which thins the
 * particles of them all when many burn. Time advances only through stepFrames, at 30 frames a
 * second.
 */
#include "game/world/Physics.h"
#include "game/world/PieceDecoratorCorrode.h"
#include "game/world/PieceDecoratorFire.h"
#include "game/world/PieceSet.h"
#include "support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace GravelkeepTest
{
namespace
{

using namespace Gravelkeep;

// The helpers return raw pointers. The set and the layers hold the references, so a test that
// looks at an object after its removal must take a SmartPtr first.
class PieceDecoratorTest : public HeadlessWorldTest
{
protected:
    PieceSet& set() { return *world().getPieceSet(); }
    Piece* place(const char* code, float x, float y)
    {
        return set().createPiece(code, Weft::Vector2f(x, y), -1, true, 0.0f).get();
    }
    // Fires are found through the layer by comparing their piece pointer. The result is null when
    // the piece has no fire or the fire has already left the layer.
    PieceDecoratorFire* fireOn(Piece* piece)
    {
        for (const auto& child : layer("PieceDecorators").getChildren())
            if (auto* fire = dynamic_cast<PieceDecoratorFire*>(child.get()))
                if (fire->m_pPiece.get() == piece)
                    return fire;
        return nullptr;
    }
    PieceDecoratorCorrode* corrode(Piece* piece)
    {
        // The local pointer keeps the new effect alive until the layer has taken its own
        // reference. After the return only the layer holds it.
        Weft::SmartPtr<PieceDecoratorCorrode> acid(new PieceDecoratorCorrode(piece, ""));
        layer("PieceDecorators").addChild(acid.get());
        return acid.get();
    }
};

TEST(PieceDecoratorKeys, ColourKeysAreHeldAtTheEndsAndInterpolatedBetween)
{
    const PieceDecorator::ColorKeys keys = {
        {0.0, Weft::Color(0xFFFFFFFFu)}, {0.95, Weft::Color(0xFF000000u)}, {1.0, Weft::Color(0u)}};
    struct Case
    {
        double t;
        uint32_t expected;
    };
    // 0.475 is halfway to the key at 0.95, so each colour channel is 255 × 0.5 = 127.5, cut down
    // to 0x7F. 0.975 is halfway between the last two keys, where only alpha still changes. Times
    // outside 0 to 1 take the nearest end key.
    const Case cases[] = {
        {-1.0, 0xFFFFFFFFu},  {0.0, 0xFFFFFFFFu}, {0.475, 0xFF7F7F7Fu}, {0.95, 0xFF000000u},
        {0.975, 0x7F000000u}, {1.0, 0x00000000u}, {2.0, 0x00000000u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Weft::Color(c.expected), PieceDecorator::evaluate(keys, c.t)) << c.t;
}

TEST_F(PieceDecoratorTest, AFireSmokesFlamesAndCracklesOnItsPiece)
{
    Piece* wall = place("w_w", 1000, 364);
    wall->ignite(100.0f);
    PieceDecoratorFire* fire = fireOn(wall);
    ASSERT_NE(nullptr, fire);
    EXPECT_EQ(1, PieceDecoratorFire::s_nFires);
    ASSERT_EQ(2, fire->getNumChildren());
    EXPECT_EQ(fire->m_pEmitter.get(), fire->getChildAt(0));
    EXPECT_EQ("emitter for PieceDecorator", fire->getChildAt(0)->getName());
    EXPECT_EQ("flame emitter", fire->getChildAt(1)->getName());
    // 8 smoke and 12 flame particles are the full numbers for a lone fire. The test with many
    // fires compares against them.
    EXPECT_EQ(8u, fire->m_pEmitter->m_vecParticles.size());
    EXPECT_EQ(12u, fire->m_pFlameEmitter->m_vecParticles.size());
    EXPECT_EQ(Weft::Color(0xDD333333u), fire->m_pEmitter->m_color);
    EXPECT_EQ(&game(), fire->m_pEmitter->m_pParticleSpace.get());

    ASSERT_EQ(1u, audio().bufferRequests().size());
    EXPECT_EQ("Fire_Torch_Loop1", audio().bufferRequests()[0].name);
    EXPECT_EQ(16u, audio().bufferRequests()[0].capacity);
    EXPECT_DOUBLE_EQ(-1.0, audio().bufferRequests()[0].endSeconds);
    ASSERT_NE(nullptr, fire->m_pFireSound);
    auto* loop = static_cast<WeftTest::RecordingAudioSystem::RecordedSound*>(fire->m_pFireSound);
    EXPECT_EQ("Fire_Torch_Loop1", loop->m_name);
    EXPECT_TRUE(loop->m_isLooping);
    // The pitch is checked as a half-open range, since no single value is expected.
    EXPECT_GE(loop->m_pitch, 0.15f);
    EXPECT_LT(loop->m_pitch, 1.25f);
}

TEST_F(PieceDecoratorTest, ABurningPieceCharsAndShrinksAsItBurnsAway)
{
    Piece* floor = place("fl_w", 1000, 420);
    floor->ignite(100.0f);
    stepFrames(200);
    const float f = floor->getBurnFraction();
    // The piece starts with a substance of 400 and loses 1 a frame, so 200 frames leave half.
    EXPECT_NEAR(0.5f, f, 0.01f);
    EXPECT_EQ(fireOn(floor)->m_position, floor->m_position);
    // With f = 0.5 the scale is 1 - 0.1 × 0.5 = 0.95. A piece about to vanish has shrunk by only a
    // tenth.
    EXPECT_NEAR(1.0f - 0.1f * (1.0f - f), floor->m_scale.x, 1e-3f);
    EXPECT_EQ(floor->m_scale.x, floor->m_scale.y);
    EXPECT_NE(Weft::Color(0xFFFFFFFFu), floor->m_color);
}

TEST_F(PieceDecoratorTest, ManyFiresThinTheirParticles)
{
    std::vector<Piece*> walls;
    for (int i = 0; i < 11; ++i)
    {
        walls.push_back(place("w_w", 800.0f + 40.0f * i, 364));
        walls.back()->ignite(100.0f);
    }
    // The first walls were lit while few fires burned. One frame lets every fire adjust to the
    // final count of 11.
    stepFrames(1);
    EXPECT_EQ(11, PieceDecoratorFire::s_nFires);
    for (Piece* wall : walls)
    {
        EXPECT_EQ(4u, fireOn(wall)->m_pEmitter->m_vecParticles.size());
        EXPECT_EQ(5u, fireOn(wall)->m_pFlameEmitter->m_vecParticles.size());
    }
    // Four fires or fewer show everything.
    for (int i = 0; i < 7; ++i)
        walls[i]->markForDeletion();
    // Seven of the eleven fires lose their piece, but each still counts until its particles have
    // died. 60 frames are 2 s, longer than the smoke lives.
    stepFrames(60); // their smoke lives 1.5 s

    EXPECT_EQ(4, PieceDecoratorFire::s_nFires);
    EXPECT_EQ(8u, fireOn(walls[10])->m_pEmitter->m_vecParticles.size());
    EXPECT_EQ(12u, fireOn(walls[10])->m_pFlameEmitter->m_vecParticles.size());
}

TEST_F(PieceDecoratorTest, AFireWhosePieceLeftStopsAtOnceAndEndsWithItsParticles)
{
    Piece* wall = place("w_w", 1000, 364);
    wall->ignite(100.0f);
    stepFrames(10);
    // This reference keeps the fire readable after the layer has dropped it. It also delays the
    // destructor, so the end of the sound can be checked as a separate step.
    Weft::SmartPtr<PieceDecoratorFire> fire(fireOn(wall));
    auto* loop = static_cast<WeftTest::RecordingAudioSystem::RecordedSound*>(fire->m_pFireSound);
    Physics::setPosition(wall->getBody(), Weft::Vector2f(9000, 364)); // off the kill bounds
    stepFrames(1);
    EXPECT_EQ(0, set().getPieceCount());
    // The piece left the set in the frame before. The emitters are checked after one more frame,
    // which gives the fire an update in which to notice.
    stepFrames(1);
    EXPECT_TRUE(fire->m_pEmitter->isSpawningStopped());
    EXPECT_TRUE(fire->m_pFlameEmitter->isSpawningStopped());
    EXPECT_FALSE(loop->m_wasStopped);
    stepFrames(60);
    EXPECT_EQ(-1, layer("PieceDecorators").getChildIndex(fire.get()));
    // Letting go of the last reference destroys the fire, and that is what stops the loop and
    // lowers the count. Leaving the layer alone does neither while a reference is held.
    fire = nullptr;
    EXPECT_TRUE(loop->m_wasStopped);
    EXPECT_EQ(0, PieceDecoratorFire::s_nFires);
}

TEST_F(PieceDecoratorTest, AcidDarkensShrinksAndEndsAPieceAfterThreeSeconds)
{
    Piece* wall = place("w_s", 1000, 364);
    // Keeps the wall alive past its removal, as its deletion mark is read afterwards.
    Weft::SmartPtr<Piece> held(wall);
    PieceDecoratorCorrode* acid = corrode(wall);
    EXPECT_DOUBLE_EQ(3.0, acid->m_duration);
    ASSERT_EQ(2, acid->getNumChildren());
    EXPECT_EQ("chunk drip emitter", acid->getChildAt(0)->getName()); // behind the smoke
    EXPECT_EQ(30u, acid->m_pEmitter->m_vecParticles.size());
    EXPECT_EQ(20u, acid->m_pDripEmitter->m_vecParticles.size());
    EXPECT_EQ("chunk_stone.png", acid->m_pDripEmitter->m_pParticleTexture->getName());

    stepFrames(45); // 1.5 s
    // Half of the 3 s has passed and an eighth of the size is gone.
    EXPECT_NEAR(0.875f, wall->m_scale.x, 0.01f);
    EXPECT_NEAR(120, static_cast<int>(wall->m_color.r()), 1); // 95 % of the way to black at 3 s
    EXPECT_EQ(1, set().getPieceCount());
    // 45 + 46 = 91 frames, one more than the 90 that make 3 s, so rounding in the summed time
    // cannot leave the acid just short of its end.
    stepFrames(46);
    EXPECT_TRUE(wall->isMarkedForDeletion());
    EXPECT_EQ(0, set().getPieceCount());
    EXPECT_TRUE(acid->m_pDripEmitter->isSpawningStopped());
    stepFrames(60);
    EXPECT_EQ(0, layer("PieceDecorators").getNumChildren());
}

TEST_F(PieceDecoratorTest, AcidStopsWhileTheStageIsPaused)
{
    Piece* wall = place("w_w", 1000, 364);
    corrode(wall);
    stepFrames(30);
    stage().setPaused(true);
    stepFrames(200);
    stage().setPaused(false);
    // Running frames add up to 60, or 2 s, which is short of the 3 s the acid needs. If the 200
    // paused frames counted as well, the wall would be long gone.
    stepFrames(30);
    EXPECT_EQ(1, set().getPieceCount());
}

TEST_F(PieceDecoratorTest, DripsShowTheMaterial)
{
    struct Case
    {
        const char* code;
        const char* drip;
    };
    const Case cases[] = {
        {"c_k", "chunk_flesh.png"}, {"w_w", "chunk_wood.png"},   {"w_s", "chunk_stone.png"},
        {"w_i", "chunk_metal.png"}, {"w_d", "wall_diamond.png"},
    };
    // The pieces stand on one spot, which does no harm here because no frame is stepped.
    for (const Case& c : cases)
        EXPECT_EQ(c.drip, PieceDecoratorCorrode::chunkTextureOf(*place(c.code, 1000, 364))) << c.code;
}

} // namespace
} // namespace GravelkeepTest
