/*
 * Checks when a bomb goes off, how hard its blast pushes the bodies around it, and what it leaves
 * behind. The trebuchet makes the bombs, a launch starts fuse and trail, and then a contact, the
 * end of the fuse or a direct call leads to the explosion. The explosion pushes bodies, shakes the
 * camera and puts a clip on the game view that removes itself when its timeline ends. Blast tests
 * step no frame after the explosion, so the velocities they read are exactly what the blast gave.
 */
#include "game/world/Bomb.h"
#include "game/world/BombBig.h"
#include "game/world/BombExplosion.h"
#include "game/world/BombExplosionBig.h"
#include "game/world/BodyTag.h"
#include "game/world/Character.h"
#include "game/world/Material.h"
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

// Bombs made by the trebuchet where a test wants them; contacts handed to them as the World's
// dispatch would, blasts read back as the velocity they gave.
class BombTest : public HeadlessWorldTest
{
protected:
    void SetUp() override
    {
        HeadlessWorldTest::SetUp();
        world().setEditMode(true); // no gravity: velocities are the blasts' alone
        world().setEditMode(false);
        Physics::setGravity(world().getSpace(), Weft::Vector2f());
    }
    Trebuchet& treb() { return *world().getTrebuchet(); }
    // Without a launch the bomb stays as it lies in the sling, with its trail stopped and its fuse
    // not yet counting.
    Bomb* bomb(int type, const Weft::Vector2f& p, bool launched = true)
    {
        Stone* s = treb().createStone(false, Trebuchet::getStoneInfo(type), p, Weft::Vector2f(), 50, 0.0f);
        if (launched)
            s->onLaunched();
        return dynamic_cast<Bomb*>(s);
    }
    Piece* piece(const char* code, const Weft::Vector2f& p)
    {
        return world().getPieceSet()->createPiece(code, p, -1, true, 0.0f).get();
    }
    // The impulse a body got: its velocity change times its mass.
    static float impulseOn(cpBody* body)
    {
        const Weft::Vector2f v = Physics::getVelocity(body);
        return std::sqrt(v.x * v.x + v.y * v.y) * Physics::getMass(body);
    }
    // The cast also accepts subclasses of T, so a count for a base class would include its derived
    // clips.
    template <class T> int countOnGameView()
    {
        int n = 0;
        for (int i = 0; i < game().getNumChildren(); ++i)
            if (dynamic_cast<T*>(game().getChildAt(i)))
                ++n;
        return n;
    }
};

TEST_F(BombTest, TheTrebuchetMakesBothBombClassesOfMetal)
{
    Bomb* small = bomb(STONE_BOMB, {1000, 100}, false);
    Bomb* big = bomb(STONE_BOMB_BIG, {1200, 100}, false);
    ASSERT_TRUE(small && big);
    EXPECT_STREQ("Bomb", small->getClassName());
    EXPECT_STREQ("BombBig", big->getClassName());
    EXPECT_EQ(BODY_BOMB, Physics::getTag(small->getBody()));
    EXPECT_EQ(MATERIAL_METAL, small->m_material);
    EXPECT_EQ(MATERIAL_METAL, big->m_material);
    // The small bomb's fuse varies from 150 to 164 updates, 5 seconds and a little more, while the
    // big one always has 120, which is 4 seconds.
    EXPECT_GE(small->m_fuse, 150u);
    EXPECT_LE(small->m_fuse, 164u);
    EXPECT_EQ(120u, big->m_fuse);
    EXPECT_FLOAT_EQ(240000.0f, big->m_blastImpulse);
    EXPECT_FLOAT_EQ(200.0f, big->m_blastRadius);
    // The trail waits for the launch.
    EXPECT_TRUE(small->m_pSmokeEmitter->isSpawningStopped());
    EXPECT_EQ(small, small->m_pSmokeEmitter->getParent());
}

TEST_F(BombTest, TheBlastFallsOffWithTheSquareOfTheDistanceAndIsCappedForCharacters)
{
    // The impulse is 120000 x (1 - d / 140) squared. At 70 that is a quarter, 30000. At 20 the
    // factor is about 0.73, which a piece gets in full, while a character gets no more than 0.3,
    // so 36000. From 140 on there is nothing.
    struct Case
    {
        float distance;
        bool character;
        float impulse;
    };
    const Case cases[] = {
        {70.0f, false, 30000.0f},
        {70.0f, true, 30000.0f},
        {20.0f, true, 36000.0f},                                    // capped at 0.3
        {20.0f, false, 120000.0f * (120.0f / 140.0f) * (120.0f / 140.0f)}, // not capped
        {140.0f, false, 0.0f},
        {141.0f, false, 0.0f},
    };
    const Weft::Vector2f centre(2000.0f, 100.0f);
    std::vector<cpBody*> bodies;
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
    {
        // 0.9 radians is about 52 degrees, so the six bodies spread around the centre and the
        // direction of each push can be checked too.
        const float a = static_cast<float>(i) * 0.9f; // each in its own direction
        const Weft::Vector2f p(centre.x + cases[i].distance * std::cos(a), centre.y + cases[i].distance * std::sin(a));
        bodies.push_back(cases[i].character ? piece("c_k", p)->getBody()
                                            : addBox(p, {10, 10}, 40.0f, MATERIAL_WOOD, BODY_PIECE)->getBody());
    }
    Bomb* b = bomb(STONE_BOMB, centre);
    b->explode();
    for (size_t i = 0; i < bodies.size(); ++i)
    {
        const Case& c = cases[i];
        // The allowed error grows with the expected impulse, and the small constant leaves some
        // room where zero is expected.
        EXPECT_NEAR(c.impulse, impulseOn(bodies[i]), c.impulse * 1e-4f + 1e-3f) << c.distance << " " << c.character;
        EXPECT_EQ(0.0f, Physics::getAngularVelocity(bodies[i]));
        if (c.impulse > 0.0f)
        {
            // Straight away from the bomb.
            const Weft::Vector2f v = Physics::getVelocity(bodies[i]);
            const Weft::Vector2f d = Physics::getPosition(bodies[i]) - centre;
            // The cross product of velocity and offset is zero when they lie on one line. The dot
            // product after it then shows that the push goes away from the bomb and not towards
            // it.
            EXPECT_NEAR(0.0f, v.x * d.y - v.y * d.x, 1e-2f * c.distance * std::sqrt(v.x * v.x + v.y * v.y));
            EXPECT_GT(v.x * d.x + v.y * d.y, 0.0f);
        }
    }
}

TEST_F(BombTest, BombsNeverPushEachOtherNorThemselves)
{
    const Weft::Vector2f centre(2000.0f, 100.0f);
    Bomb* first = bomb(STONE_BOMB, centre);
    // Both neighbours are 30 away, nearer than the box at 50, which does get pushed. So being
    // bombs is what spares them.
    Bomb* sibling = bomb(STONE_BOMB, {2030, 100});
    Bomb* big = bomb(STONE_BOMB_BIG, {1970, 100});
    SpriteRigidBody* box = addBox({2000, 150}, {10, 10}, 10.0f, MATERIAL_WOOD, BODY_PIECE);
    first->explode();
    EXPECT_EQ(0.0f, impulseOn(sibling->getBody()));
    EXPECT_EQ(0.0f, impulseOn(big->getBody()));
    EXPECT_EQ(0.0f, impulseOn(first->getBody()));
    EXPECT_GT(impulseOn(box->getBody()), 0.0f);
    EXPECT_TRUE(first->isMarkedForDeletion());
    // A blast does not set off other bombs either, so there is no chain reaction.
    EXPECT_FALSE(sibling->isMarkedForDeletion());
}

TEST_F(BombTest, TheBigBombReachesFartherWithTwiceTheBlast)
{
    const Weft::Vector2f centre(2000.0f, 100.0f);
    SpriteRigidBody* near = addBox({2100, 100}, {10, 10}, 40.0f, MATERIAL_WOOD, BODY_PIECE);
    SpriteRigidBody* far = addBox({2000, 299}, {10, 10}, 40.0f, MATERIAL_WOOD, BODY_PIECE);
    bomb(STONE_BOMB_BIG, centre)->explode();
    // At 100 of the radius of 200 the factor is (1 - 0.5) squared, or 0.25, which gives 60000.
    EXPECT_NEAR(240000.0f * 0.25f, impulseOn(near->getBody()), 10.0f);
    // At 199 just 1/200 of the radius is left, so the impulse is 240000 / 40000 = 6. The small
    // bomb's blast ends at 140.
    EXPECT_NEAR(240000.0f * (1.0f / 200.0f) * (1.0f / 200.0f), impulseOn(far->getBody()), 0.1f);
}

TEST_F(BombTest, ContactsSetABombOffOnlyWithPiecesOrCharactersAfterTheRelease)
{
    struct Case
    {
        int type;
        int state;
        const char* other;
        bool explodes;
    };
    // The state that counts is the machine's at the moment of contact, so a bomb still in flight
    // after a reset is not set off. The big bomb ignores even a piece after the release and relies
    // on its fuse.
    const Case cases[] = {
        {STONE_BOMB, Trebuchet::TREBUCHET_RELEASED, "piece", true},
        {STONE_BOMB, Trebuchet::TREBUCHET_RELEASED, "character", true},
        {STONE_BOMB, Trebuchet::TREBUCHET_RELEASED, "ground", false},
        {STONE_BOMB, Trebuchet::TREBUCHET_RELEASED, "stone", false},
        {STONE_BOMB, Trebuchet::TREBUCHET_READY, "piece", false}, // reset after the throw
        {STONE_BOMB, Trebuchet::TREBUCHET_SWINGING, "character", false},
        {STONE_BOMB_BIG, Trebuchet::TREBUCHET_RELEASED, "piece", false},
    };
    // The targets stand 2000 and more from the bombs, so no blast reaches them in any case. The
    // contacts are handed over and need no real touch.
    Piece* wall = piece("w_w", {3000, 364});
    Piece* king = piece("c_k", {3300, 392});
    SpriteRigidBody* stone = addCircle({500, 100}, 8.0f, 20.0f, MATERIAL_STONE, BODY_STONE);
    for (const Case& c : cases)
    {
        treb().m_state = static_cast<Trebuchet::State>(c.state);
        Bomb* b = bomb(c.type, {1000, 100});
        const std::string other = c.other;
        cpBody* body = other == "piece"       ? wall->getBody()
                       : other == "character" ? king->getBody()
                       : other == "ground"    ? world().getGroundBody()
                                              : stone->getBody();
        b->onCollision(b->getBody(), body, Weft::Vector2f(0.0f, 100.0f));
        EXPECT_EQ(c.explodes, b->isMarkedForDeletion()) << c.type << " " << c.state << " " << c.other;
        // A bomb that did not explode is taken out here, so that it does not stay for the next
        // case.
        b->markForDeletion();
    }
}

TEST_F(BombTest, TheFuseExplodesTheBombInUpdatesAfterTheLaunch)
{
    // This test needs a fall onto the ground, so the gravity cleared by the fixture is put back.
    Physics::setGravity(world().getSpace(), Weft::Vector2f(0.0f, 500.0f));
    treb().m_state = Trebuchet::TREBUCHET_RELEASED;
    Bomb* b = bomb(STONE_BOMB, {1000, 100});
    const Bomb::Ptr keep(b);
    ASSERT_EQ("sound_bombFuse", audio().playedNames().back());
    EXPECT_TRUE(audio().played().back()->isLooping());
    EXPECT_FALSE(b->m_pSmokeEmitter->isSpawningStopped());
    // A pointer of its own, because the explosion clears the bomb's pointer to the emitter and
    // hands the emitter to the layer.
    Weft::ParticleEmitter::Ptr smoke = b->m_pSmokeEmitter;
    audio().clearPlayed();

    // It lands on the ground on the way, which does not set it off.
    stepFrames(static_cast<int>(b->m_fuse) - 1);
    // The bomb's radius is 8, so at this height it is lying on the ground and has already touched
    // it.
    EXPECT_NEAR(world().getGroundY() - 8.0f, b->m_position.y, 1.0f);
    EXPECT_FALSE(b->isMarkedForDeletion());
    EXPECT_EQ(0, countOnGameView<BombExplosion>());
    stepFrames(1);
    EXPECT_TRUE(b->isMarkedForDeletion());
    EXPECT_EQ(1, countOnGameView<BombExplosion>());
    const std::vector<std::string> sounds = audio().playedNames();
    ASSERT_EQ(1u, sounds.size());
    EXPECT_TRUE(sounds[0] == "bomb1" || sounds[0] == "bomb2") << sounds[0];

    // The trail stays where the bomb was, in the stones layer, and fades out.
    EXPECT_EQ(nullptr, b->m_pSmokeEmitter.get());
    EXPECT_EQ(treb().getLayer("Stones"), smoke->getParent());
    EXPECT_TRUE(smoke->isSpawningStopped());
    EXPECT_TRUE(smoke->m_destroyWhenAllDead);
}

TEST_F(BombTest, EveryExplosionShakesTheCameraByFifty)
{
    for (int type : {STONE_BOMB, STONE_BOMB_BIG})
    {
        Weft::Camera& camera = *game().getCamera();
        // Cleared for each bomb, so that the second kick is not added to the first.
        camera.m_shakeVelocity = Weft::Vector2f();
        bomb(type, {1000, 100})->explode();
        // The length alone is checked, which leaves the direction of the kick open.
        const Weft::Vector2f kick = camera.m_shakeVelocity;
        EXPECT_NEAR(50.0f, std::sqrt(kick.x * kick.x + kick.y * kick.y), 1e-3f) << type;
    }
}

TEST_F(BombTest, ABombExplodesOnceAndItsFuseSoundStopsWhenItGoes)
{
    Bomb* b = bomb(STONE_BOMB, {1000, 100});
    WeftTest::RecordingAudioSystem::RecordedSound* fuse = audio().played().back();
    b->explode();
    b->explode();
    EXPECT_EQ(1, countOnGameView<BombExplosion>());
    // Exploding does not stop the fuse sound. It plays on until the bomb itself is dropped.
    EXPECT_FALSE(fuse->m_wasStopped);
    stepFrames(1); // the stones layer drops it
    EXPECT_TRUE(fuse->m_wasStopped);
}

TEST_F(BombTest, TheBigBombsSparksBrightenAndClimbDuringTheLastPartOfItsFuse)
{
    BombBig* big = dynamic_cast<BombBig*>(bomb(STONE_BOMB_BIG, {1000, 100}, false));
    const Bomb::Ptr keep(big);
    // These 60 updates count towards the bomb's age but not its fuse, so the launch sets the
    // lifespan to 60 + 120 = 180.
    stepFrames(60); // lying in the sling
    big->onLaunched();
    ASSERT_EQ(180u, big->m_lifespan);
    Weft::ParticleEmitter& sparks = *big->m_pSmokeEmitter;
    EXPECT_EQ(Weft::ParticleEmitter::RM_Sparks, sparks.m_renderMode);
    stepFrames(30); // update 90: half the lifespan
    EXPECT_EQ(0xAAAA0000u, sparks.m_color.value);
    // The sparks stay dark at the bottom until half of the whole lifespan has passed, the waiting
    // in the sling included.
    EXPECT_FLOAT_EQ(-15.0f, sparks.m_position.y);
    stepFrames(36); // update 126: (0.7 - 0.5) x 2.5 = 0.5
    EXPECT_EQ(Weft::Color(0xAAAA0000u).lerp(Weft::Color(0xFFFFFFAAu), 0.5f).value, sparks.m_color.value);
    // The way up is 10 long, from -15 to -5, and it follows the same factor as the colour: -15 +
    // 0.5 x 10 = -10.
    EXPECT_NEAR(-10.0f, sparks.m_position.y, 1e-4f);
    stepFrames(36); // update 162: fully bright
    // The factor reaches its end at nine tenths of the lifespan: (162 / 180 - 0.5) x 2.5 = 1.
    EXPECT_EQ(0xFFFFFFAAu, sparks.m_color.value);
    EXPECT_FLOAT_EQ(-5.0f, sparks.m_position.y);
    EXPECT_FALSE(big->isMarkedForDeletion());
    // Update 180 is the lifespan itself: 60 + 30 + 36 + 36 + 18.
    stepFrames(18);
    EXPECT_TRUE(big->isMarkedForDeletion());
    EXPECT_EQ(1, countOnGameView<BombExplosionBig>());
    EXPECT_EQ(0, countOnGameView<BombExplosion>());
}

TEST_F(BombTest, TheExplosionClipsRemoveThemselvesWhenTheirTimelinesEnd)
{
    // Held here so that the clip can still be read after it has taken itself off the game view.
    Weft::SmartPtr<BombExplosion> small(new BombExplosion(""));
    game().addChild(small.get());
    EXPECT_EQ("explosion_0001.png", small->getTexture()->getName());
    Weft::DisplayObject* fade = small->getChildByName("fadeChild");
    ASSERT_NE(nullptr, fade);
    EXPECT_FALSE(fade->m_isKeyframeVisible);
    // The clip shows one picture a frame, so 32 frames lead from picture 1 to picture 33.
    stepFrames(32);
    EXPECT_EQ("explosion_0033.png", small->getTexture()->getName());
    stepFrames(1); // the child takes over
    EXPECT_EQ(nullptr, small->getTexture());
    EXPECT_TRUE(fade->m_isKeyframeVisible);
    EXPECT_EQ(0xFFFFFFFFu, fade->m_color.value);
    // 32 + 1 + 116 = 149 frames are done here, and the clip ends with the next, after 5 seconds.
    stepFrames(116);
    EXPECT_FALSE(small->isMarkedForDeletion());
    EXPECT_GT(fade->m_scale.x, 1.1f);
    stepFrames(1);
    EXPECT_TRUE(small->isMarkedForDeletion());

    Weft::SmartPtr<BombExplosionBig> big(new BombExplosionBig(""));
    game().addChild(big.get());
    EXPECT_EQ(0xAAAAAAAAu, big->m_color.value);
    stepFrames(21); // the end of the ring's segment is not the end
    EXPECT_FALSE(big->isMarkedForDeletion());
    EXPECT_TRUE(big->getChildByName("pressureRing")->m_isKeyframeVisible);
    // Frame 46: the ring has gone and the mushroom is showing. The clip then runs on to its end at
    // frame 70.
    stepFrames(25);
    EXPECT_FALSE(big->getChildByName("pressureRing")->m_isKeyframeVisible);
    EXPECT_TRUE(big->getChildByName("mushroom host")->m_isKeyframeVisible);
    stepFrames(23);
    EXPECT_FALSE(big->isMarkedForDeletion());
    stepFrames(1);
    EXPECT_TRUE(big->isMarkedForDeletion());
}

} // namespace
} // namespace GravelkeepTest
