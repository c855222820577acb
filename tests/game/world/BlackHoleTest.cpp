/*
 * Checks the life of a vortex potion and of the black hole it opens, from the first contact to the
 * collapse. A potion is made by the trebuchet, launched by hand and given contacts directly. It
 * opens a hole on a castle piece when no other hole is open, and otherwise fizzles. A hole is run
 * by stepping frames through its sparkling, swirling and collapsing phases, or its two forces are
 * called alone with chosen numbers. The world's count of active holes links the two, because an
 * open hole stops the next potion from opening another.
 */
#include "game/world/BlackHole.h"
#include "game/world/BodyTag.h"
#include "game/world/Material.h"
#include "game/world/Physics.h"
#include "game/world/PieceSet.h"
#include "game/world/Potion.h"
#include "game/world/Trebuchet.h"
#include "support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace GravelkeepTest
{
namespace
{

using namespace Gravelkeep;

// Vortex potions and black holes in a world without gravity, so that velocities are the
// effects' alone.
class BlackHoleTest : public HeadlessWorldTest
{
protected:
    void SetUp() override
    {
        HeadlessWorldTest::SetUp();
        Physics::setGravity(world().getSpace(), Weft::Vector2f());
        // Potions are launched here without a swing of the machine, so its state is set by hand to
        // the one that follows a real throw.
        world().getTrebuchet()->m_state = Trebuchet::TREBUCHET_RELEASED;
    }
    Potion* potion(const Weft::Vector2f& p)
    {
        Stone* s = world().getTrebuchet()->createStone(false, Trebuchet::getStoneInfo(STONE_POTION), p,
                                                       Weft::Vector2f(), 50, 0.0f);
        s->onLaunched();
        return dynamic_cast<Potion*>(s);
    }
    // The Vortices layer holds the hole after the local pointer is gone. Tests that go on past the
    // hole's end keep a Ptr of their own.
    BlackHole* hole(const Weft::Vector2f& p)
    {
        BlackHole::Ptr h(new BlackHole(""));
        h->setPosition(p);
        layer("Vortices").addChild(h.get());
        return h.get();
    }
    SpriteRigidBody* box(const Weft::Vector2f& p)
    {
        return addBox(p, {10, 10}, 40.0f, MATERIAL_WOOD, BODY_PIECE);
    }
    // The bodies start at rest, so velocity times mass is the whole impulse they were given.
    static Weft::Vector2f impulseOn(cpBody* body) { return Physics::getVelocity(body) * Physics::getMass(body); }
    int holes() { return layer("Vortices").getNumChildren(); }
};

TEST_F(BlackHoleTest, APotionOpensOneHoleOnTheCastleAndFizzlesOtherwise)
{
    Piece* wall = world().getPieceSet()->createPiece("w_w", {1000, 364}, -1, true, 0.0f).get();
    Potion* first = potion({990, 364});
    EXPECT_STREQ("Potion", first->getClassName());
    EXPECT_EQ(Weft::Vector2f(0.0f, -4.0f), first->m_pivot);
    // At 30 updates a second the fuse lasts from 5 seconds to just under 5.5, and the spread is
    // why tests read it instead of assuming a number.
    EXPECT_GE(first->m_fuse, 150u);
    EXPECT_LE(first->m_fuse, 164u);
    // The contact is handed over by hand and no frame is stepped, so the marked potion is still
    // there for the checks below.
    first->onCollision(first->getBody(), wall->getBody(), {});
    EXPECT_EQ(1, holes());
    EXPECT_EQ(1u, world().getActiveBlackHoleCount());
    EXPECT_TRUE(first->isMarkedForDeletion());
    EXPECT_EQ(std::vector<std::string>{"potion_shatter"}, audio().playedNames());

    // While it is open a second one only fizzles, with the sparkle and both sounds.
    audio().clearPlayed();
    // Taken before the second potion, so that the one extra child of the game view at the end can
    // be told apart from what was already there.
    const int onTop = game().getNumChildren();
    Potion* second = potion({990, 364});
    second->onCollision(second->getBody(), wall->getBody(), {});
    EXPECT_EQ(1, holes());
    EXPECT_TRUE(second->isMarkedForDeletion());
    EXPECT_EQ((std::vector<std::string>{"potion_shatter", "potion_fizzle"}), audio().playedNames());
    EXPECT_EQ(onTop + 1, game().getNumChildren()); // the sparkle

    // The ground fizzles one at once; projectiles and the machine do nothing.
    audio().clearPlayed();
    Potion* third = potion({2000, 100});
    SpriteRigidBody* stone = addCircle({2010, 100}, 8.0f, 20.0f, MATERIAL_STONE, BODY_STONE);
    // The same potion is used for both contacts: the stone has to leave it whole for the ground to
    // break it afterwards.
    third->onCollision(third->getBody(), stone->getBody(), {});
    EXPECT_FALSE(third->isMarkedForDeletion());
    third->onCollision(third->getBody(), world().getGroundBody(), {});
    EXPECT_TRUE(third->isMarkedForDeletion());
    EXPECT_EQ((std::vector<std::string>{"potion_shatter", "potion_fizzle"}), audio().playedNames());
}

TEST_F(BlackHoleTest, APotionThatHitsNothingFizzlesAtTheEndOfItsFuse)
{
    Potion* p = potion({2000, 100});
    // The potion is read after the frame in which it is marked and may be dropped.
    const Potion::Ptr keep(p);
    stepFrames(static_cast<int>(p->m_fuse) - 1);
    EXPECT_FALSE(p->isMarkedForDeletion());
    stepFrames(1);
    EXPECT_TRUE(p->isMarkedForDeletion());
    EXPECT_EQ((std::vector<std::string>{"potion_shatter", "potion_fizzle"}), audio().playedNames());
    EXPECT_EQ(0, holes());
}

TEST_F(BlackHoleTest, ThePhasesFollowTheHolesAgeAndTheCountDropsWhenItGoes)
{
    BlackHole* h = hole({1500, 50});
    const BlackHole::Ptr keep(h);
    // 570 updates are 19 seconds at 30 a second.
    EXPECT_EQ(570u, h->m_lifespan);
    // Both swirls exist from the start but stay hidden until the vortex begins, while the spark
    // sits on the game view and not in the hole's layer.
    EXPECT_FALSE(h->m_pBackSwirl->m_isVisible);
    EXPECT_FALSE(h->m_pFrontSwirl->m_isVisible);
    EXPECT_EQ(&game(), h->m_pSpark->getParent());
    stepFrames(90); // 3 s: still sparkling
    EXPECT_FALSE(h->m_hasVortexStarted);
    EXPECT_EQ(nullptr, h->getTexture());
    // Update 91 is the first one past 3 seconds, so the phase changes when that time is exceeded,
    // not when it is reached.
    stepFrames(1);
    EXPECT_TRUE(h->m_hasVortexStarted);
    EXPECT_EQ("galaxy_swirl_black.png", h->getTexture()->getName());
    EXPECT_TRUE(h->m_pFrontSwirl->m_isVisible);
    EXPECT_NEAR(32.0f * 0.7f, h->m_pFlash->m_scale.x, 1e-4f);
    // Both loops are taken here, while they run, so that the collapse can be seen to stop them. If
    // a sound was never played, at(0) throws.
    WeftTest::RecordingAudioSystem::RecordedSound* rumble = audio().playedStartingWith("potion_rumble").at(0);
    WeftTest::RecordingAudioSystem::RecordedSound* vortex = audio().playedStartingWith("potion_vortex_loop").at(0);
    EXPECT_TRUE(rumble->m_isLooping);
    EXPECT_EQ(1u, audio().playedStartingWith("potion_expand").size());

    stepFrames(474); // update 565: 18.83 s
    EXPECT_FALSE(h->m_hasCollapsed);
    // The size just before the collapse is the measure for the shrinking below.
    const float grown = h->m_scale.x;
    EXPECT_GT(grown, 1.0f);
    stepFrames(1);
    EXPECT_TRUE(h->m_hasCollapsed);
    EXPECT_TRUE(rumble->m_wasStopped);
    EXPECT_TRUE(vortex->m_wasStopped);
    EXPECT_EQ(1u, audio().playedStartingWith("potion_thunder").size());
    stepFrames(3); // shrinking to nothing by 19 s
    EXPECT_LT(h->m_scale.x, 0.1f * grown);
    // The front swirl is kept at 0.8 of the hole's own scale, also while the hole shrinks.
    EXPECT_FLOAT_EQ(0.8f * h->m_scale.x, h->m_pFrontSwirl->m_scale.x);
    EXPECT_EQ(1u, world().getActiveBlackHoleCount());
    EXPECT_FALSE(h->isMarkedForDeletion());
    stepFrames(1); // update 570: 19 s
    EXPECT_TRUE(h->isMarkedForDeletion());
    // At its end the hole lets go of its spark and leaves the layer, but the count stays at 1
    // until the last pointer to it is gone.
    EXPECT_EQ(nullptr, h->m_pSpark.get());
    EXPECT_EQ(0, holes());
    EXPECT_EQ(1u, world().getActiveBlackHoleCount()); // still held here
}

TEST_F(BlackHoleTest, TheCountFollowsTheHolesLife)
{
    {
        // This hole is never put in a layer, so the count depends on the object's construction and
        // destruction alone.
        const BlackHole::Ptr h(new BlackHole(""));
        EXPECT_EQ(1u, world().getActiveBlackHoleCount());
    }
    EXPECT_EQ(0u, world().getActiveBlackHoleCount());
}

TEST_F(BlackHoleTest, AHoleOutlivingItsWorldTouchesNoOtherWorld)
{
    const BlackHole::Ptr h(new BlackHole(""));
    // The first world has to go before the next game is made, so that the instance asked below
    // belongs to the new game. Its count starts at 0 and must stay there, since the old hole was
    // never counted in it.
    dropGame();
    Game::Ptr next(new Game("next"));
    EXPECT_EQ(0u, World::getInstance()->getActiveBlackHoleCount());
    const_cast<BlackHole::Ptr&>(h) = nullptr;
    EXPECT_EQ(0u, World::getInstance()->getActiveBlackHoleCount());
}

TEST_F(BlackHoleTest, TheSwirlPullsTowardsTheHoleTurnedTenDegrees)
{
    BlackHole* h = hole({1500, 300});
    // At half the reach the pull is half the strength: 5000 x (1 - 118.75 / 237.5) = 2500. It
    // falls to zero at the reach itself, where the second box is.
    SpriteRigidBody* in = box({1500.0f + 118.75f, 300.0f});
    SpriteRigidBody* out = box({1500.0f, 300.0f - 237.5f});
    // Half way through the swirl: reach 237.5, strength 5000.
    h->applySwirl(237.5f, 5000.0f);
    const Weft::Vector2f j = impulseOn(in->getBody());
    EXPECT_NEAR(2500.0f, std::sqrt(j.x * j.x + j.y * j.y), 0.5f);
    // The line to the hole is -x; turned by +10 degrees.
    EXPECT_NEAR(-2500.0f * 0.984808f, j.x, 0.5f);
    // The pull (-1, 0) turned by 10 degrees is (-cos 10, -sin 10), which is about (-0.985,
    // -0.174), so the box is also drawn slightly upwards.
    EXPECT_NEAR(-2500.0f * 0.173648f, j.y, 0.5f);
    EXPECT_EQ(0.0f, Physics::getAngularVelocity(in->getBody()));
    EXPECT_EQ(Weft::Vector2f(), impulseOn(out->getBody())); // at the reach exactly
}

TEST_F(BlackHoleTest, TheCollapseThrowsEverythingNearOutButTheLoadedProjectile)
{
    world().loadLevelData("1~");
    Trebuchet& treb = *world().getTrebuchet();
    // Fetched after the level is loaded, because loading is what puts a projectile in the sling.
    Stone* loaded = treb.m_pLoadedStone.get();
    ASSERT_NE(nullptr, loaded);
    Physics::setVelocity(loaded->getBody(), {});
    const Weft::Vector2f sling = Physics::getPosition(loaded->getBody());
    // The projectile is 100 away from the hole, nearer than the box that gets thrown at 175, so
    // distance cannot be the reason that it stays at rest.
    BlackHole* h = hole(sling + Weft::Vector2f(100.0f, 0.0f));
    SpriteRigidBody* near = box(h->m_position + Weft::Vector2f(0.0f, 175.0f));
    SpriteRigidBody* far = box(h->m_position + Weft::Vector2f(351.0f, 0.0f));
    h->applyFinalImpulse();
    const Weft::Vector2f j = impulseOn(near->getBody());
    // The throw goes straight out from the hole, without the ten degrees by which the swirl is
    // turned.
    EXPECT_NEAR(0.0f, j.x, 1e-3f);
    EXPECT_NEAR(7500.0f, j.y, 0.5f);
    EXPECT_EQ(Weft::Vector2f(), impulseOn(far->getBody()));
    EXPECT_EQ(Weft::Vector2f(), Physics::getVelocity(loaded->getBody()));

    // The swirl spares nothing.
    h->applySwirl(350.0f, 8000.0f);
    EXPECT_NE(Weft::Vector2f(), Physics::getVelocity(loaded->getBody()));
}

TEST_F(BlackHoleTest, AHoleDriftsUpTowardsYHundredDuringTheSwirlOnly)
{
    BlackHole* low = hole({1000, 300});
    BlackHole* high = hole({2000, 80});
    stepFrames(90);
    EXPECT_FLOAT_EQ(300.0f, low->m_position.y);
    stepFrames(1);
    // Each update covers a hundredth of what is left to y 100: (300 - 100) x 0.01 = 2, then (298 -
    // 100) x 0.01 = 1.98.
    EXPECT_FLOAT_EQ(300.0f - 2.0f, low->m_position.y);
    stepFrames(1);
    EXPECT_FLOAT_EQ(298.0f - 1.98f, low->m_position.y);
    // This hole began above y 100 and is not pulled down to it.
    EXPECT_FLOAT_EQ(80.0f, high->m_position.y);
    // The sprites on the game view are put where it was at the start of the update.
    EXPECT_FLOAT_EQ(298.0f, low->m_pFrontSwirl->m_position.y);
}

TEST_F(BlackHoleTest, AHoleWithoutAPictureKeepsItsScale)
{
    BlackHole* h = hole({1000, 50});
    stepFrames(91);
    // The picture is taken away after update 91, since that is the update that sets it.
    h->setTexture(nullptr);
    const float before = h->m_scale.x;
    stepFrames(1);
    EXPECT_EQ(before, h->m_scale.x);
    // A missing picture must not turn the scale of the front swirl into infinity or NaN.
    EXPECT_TRUE(std::isfinite(h->m_pFrontSwirl->m_scale.x));
}

} // namespace
} // namespace GravelkeepTest
