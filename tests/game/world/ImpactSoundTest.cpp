/*
 * Drives the world's impact sounds by handing it contact forces and then reading what a recording
 * audio system was asked to play. A test makes bodies of chosen material and mass, registers
 * impacts between them at a chosen speed and calls playImpactSounds, which plays and empties what
 * has gathered since the last call. Registering and playing are separate steps, so several impacts
 * can fall into one frame. The last test skips this shortcut and lets a real fall in the physics
 * step produce the sound. The list of played sounds keeps growing until clearPlayed is called.
 */
#include "engine/core/Property.h"
#include "game/data/ConfigGVK.h"
#include "game/world/BodyTag.h"
#include "game/world/Material.h"
#include "game/world/Physics.h"
#include "game/world/World.h"
#include "support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace GravelkeepTest
{

// Stand-ins for the projectile classes the impact sounds leave to their own explosions.
class Bomb : public Gravelkeep::SpriteRigidBody
{
    WEFT_DECLARE_CLASS(Bomb)
public:
    using SpriteRigidBody::SpriteRigidBody;
};
WEFT_CLASS_NO_FACTORY(Bomb, Gravelkeep::SpriteRigidBody)
void Bomb::bindClass(Weft::ClassInfo&) {}

// Derived from Bomb, so the silence test also covers a class that is a bomb through inheritance
// alone.
class BigBomb : public Bomb
{
    WEFT_DECLARE_CLASS(BigBomb)
public:
    using Bomb::Bomb;
};
WEFT_CLASS_NO_FACTORY(BigBomb, Bomb)
void BigBomb::bindClass(Weft::ClassInfo&) {}

namespace
{

using namespace Gravelkeep;
using WeftTest::RecordingAudioSystem;

constexpr int kNoOwner = -1;  // a finite body without a sprite (a trebuchet part)
constexpr int kInfinite = -2; // the ground body

class ImpactSoundTest : public HeadlessWorldTest
{
protected:
    void TearDown() override
    {
        // Bodies without a sprite have no owner to release them, so the fixture keeps them and
        // frees them before the base class tears down.
        for (cpBody* body : m_ownerless)
            Physics::freeBody(body);
        HeadlessWorldTest::TearDown();
    }

    // A body of the material (or of no owner / infinite mass) and mass, away from everything.
    cpBody* body(int material, float mass)
    {
        // The mass argument is ignored here; the shared ground body keeps its own.
        if (material == kInfinite)
            return world().getGroundBody();
        if (material == kNoOwner)
        {
            m_ownerless.push_back(Physics::newBody(mass, 100.0f));
            return m_ownerless.back();
        }
        // The first box stands at x = 100 and the next ones 100 further right each time, so they
        // stay apart.
        m_nextX += 100.0f;
        return addBox(Weft::Vector2f(m_nextX, -5000.0f), Weft::Vector2f(10.0f, 10.0f), mass, material,
                      BODY_PIECE)
            ->getBody();
    }

    // Registers an impact of the speed between two new bodies, then plays the frame's sounds.
    void impact(cpBody* a, cpBody* b, float speed)
    {
        // The force passed on is the speed times both masses: wood of 10 against metal of 50 at
        // speed 145 gives 145 * 60 = 8700. The speeds in the tests can therefore be read as
        // thresholds whatever the masses are. The caller runs playImpactSounds afterwards.
        world().registerImpact(a, b, speed * (Physics::getMass(a) + Physics::getMass(b)));
    }

    std::vector<cpBody*> m_ownerless;
    float m_nextX = 0.0f;
};

// One row of the table: two bodies, the speed between them and the expected sound. Silent rows
// leave variants and volume at 0, and neither is read for them.
struct ImpactCase
{
    const char* what;
    int materialA;
    float massA;
    int materialB;
    float massB;
    float speed;
    const char* sound; // base name, null for silence
    // Highest number that may follow the base name: 3 allows impact_ground1 to impact_ground3.
    int variants;
    float volume;
};

TEST_F(ImpactSoundTest, MaterialPairsChooseTheSoundAndTheThresholds)
{
    // Volume is the place of the speed between the pair's two thresholds. Wood runs from 40 to
    // 250, so 145 gives (145 - 40) / 210 = 0.5, 600 is held at 1, and 40 itself is still silent.
    // Stone on metal has a narrower range that is full at 131, so 108.5 is already half volume
    // there. At 1001 the impact is silent again instead of loud.
    const ImpactCase cases[] = {
        {"wood on wood, halfway", MATERIAL_WOOD, 10, MATERIAL_WOOD, 10, 145, "impact_wood", 2, 0.5f},
        {"wood on metal sounds like wood", MATERIAL_WOOD, 10, MATERIAL_METAL, 50, 145, "impact_wood", 2,
         0.5f},
        {"stone on metal sounds like metal", MATERIAL_STONE, 20, MATERIAL_METAL, 100, 108.5f, "impact_metal",
         2, 0.5f},
        {"metal on diamond sounds like metal", MATERIAL_METAL, 20, MATERIAL_DIAMOND, 20, 108.5f,
         "impact_metal", 2, 0.5f},
        {"wood on diamond sounds like diamond", MATERIAL_WOOD, 20, MATERIAL_DIAMOND, 20, 200,
         "impact_diamond", 1, 0.5f},
        {"stone on stone", MATERIAL_STONE, 20, MATERIAL_STONE, 20, 200, "impact_stone", 2, 0.5f},
        {"flesh sounds like the ground", MATERIAL_FLESH, 20, MATERIAL_WOOD, 20, 145, "impact_ground", 3,
         0.5f},
        {"unknown material sounds like wood", 0, 20, 0, 20, 145, "impact_wood", 2, 0.5f},
        {"above the range is full volume", MATERIAL_WOOD, 10, MATERIAL_WOOD, 10, 600, "impact_wood", 2, 1.0f},
        {"stone at the metal range's top", MATERIAL_STONE, 20, MATERIAL_METAL, 20, 131, "impact_metal", 2,
         1.0f},
        {"no owner sounds like the ground", MATERIAL_WOOD, 10, kNoOwner, 10, 145, "impact_ground", 3, 0.5f},
        {"stone on no owner takes the default range", MATERIAL_STONE, 10, kNoOwner, 10, 145, "impact_ground",
         3, 0.5f},
        {"at the lower threshold", MATERIAL_WOOD, 10, MATERIAL_WOOD, 10, 40, nullptr, 0, 0},
        {"stone below its threshold", MATERIAL_STONE, 10, MATERIAL_STONE, 10, 99, nullptr, 0, 0},
        {"faster than 1000", MATERIAL_WOOD, 10, MATERIAL_WOOD, 10, 1001, nullptr, 0, 0},
        {"two bodies without owner", kNoOwner, 10, kNoOwner, 10, 145, nullptr, 0, 0},
    };
    for (const ImpactCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        audio().clearPlayed();
        impact(body(c.materialA, c.massA), body(c.materialB, c.massB), c.speed);
        world().playImpactSounds();
        if (!c.sound)
        {
            EXPECT_TRUE(audio().played().empty());
            continue;
        }
        // Stops the test on a wrong count, since the next line would otherwise read past the end
        // of an empty list.
        ASSERT_EQ(1u, audio().played().size());
        const RecordingAudioSystem::RecordedSound& sound = *audio().played()[0];
        const std::string base(c.sound);
        ASSERT_EQ(base, sound.m_name.substr(0, base.size()));
        // A row does not fix the variant, so the number after the base name is checked as a range.
        // std::stoi throws if no digits follow.
        const int variant = std::stoi(sound.m_name.substr(base.size()));
        EXPECT_GE(variant, 1);
        EXPECT_LE(variant, c.variants);
        EXPECT_NEAR(c.volume, sound.m_volume, 1e-4f);
        EXPECT_FALSE(sound.m_isLooping);
    }
}

TEST_F(ImpactSoundTest, GroundContactsAreSilentBecauseTheGroundHasInfiniteMass)
{
    // The first impact carries a force scaled by the ground's infinite mass, the second a finite
    // but huge one; neither may sound.
    impact(body(MATERIAL_STONE, 50), body(kInfinite, 0), 500);
    world().playImpactSounds();
    world().registerImpact(body(MATERIAL_STONE, 50), world().getGroundBody(), 1.0e9f);
    world().playImpactSounds();
    EXPECT_TRUE(audio().played().empty());
}

TEST_F(ImpactSoundTest, BombsAndTheirKindsAreSilentHere)
{
    cpBody* wood = body(MATERIAL_WOOD, 10);
    for (int kind = 0; kind < 2; ++kind)
    {
        Weft::Vector2f corners[4] = {{-5, -5}, {-5, 5}, {5, 5}, {5, -5}};
        cpBody* b = Physics::newBody(10.0f, 100.0f);
        cpShape* s = Physics::newPolyShape(b, corners, 4, Weft::Vector2f());
        // The smart pointer lets go of the bomb at the end of the round, after its impacts have
        // been played.
        Weft::SmartPtr<SpriteRigidBody> bomb(kind == 0 ? new Bomb(b, s, "", Weft::Vector2f())
                                                       : new BigBomb(b, s, "", Weft::Vector2f()));
        // Metal against wood at 145 plays wood at half volume in the pair table, so silence here
        // comes from the bomb's class and not from its material or speed.
        bomb->m_material = MATERIAL_METAL;
        // Both argument orders are tried, since a bomb may be either body of a contact.
        impact(wood, b, 145);
        impact(b, wood, 145);
        world().playImpactSounds();
        EXPECT_TRUE(audio().played().empty()) << kind;
    }
}

TEST_F(ImpactSoundTest, ImpactsOfAFrameSumPerMaterialAndPlayInMaterialOrder)
{
    for (int i = 0; i < 3; ++i)
        impact(body(MATERIAL_WOOD, 10), body(MATERIAL_WOOD, 10), 145);
    impact(body(MATERIAL_STONE, 10), body(MATERIAL_STONE, 10), 200);
    // This speed is 92.5, a quarter of the way from 40 to 250. It is registered last, yet its
    // sound plays first.
    impact(body(MATERIAL_FLESH, 10), body(MATERIAL_FLESH, 10), 40.0f + 210.0f * 0.25f);
    // The three wood impacts share one entry, which leaves three entries for five impacts.
    EXPECT_EQ(3u, world().getImpactVolumes().size());
    world().playImpactSounds();
    EXPECT_TRUE(world().getImpactVolumes().empty());

    ASSERT_EQ(3u, audio().played().size());
    EXPECT_EQ("impact_ground", audio().played()[0]->m_name.substr(0, 13));
    EXPECT_NEAR(0.25f, audio().played()[0]->m_volume, 1e-4f);
    EXPECT_EQ("impact_wood", audio().played()[1]->m_name.substr(0, 11));
    EXPECT_FLOAT_EQ(1.0f, audio().played()[1]->m_volume); // 1.5 summed, played at most at 1
    EXPECT_EQ("impact_stone", audio().played()[2]->m_name.substr(0, 12));
    EXPECT_NEAR(0.5f, audio().played()[2]->m_volume, 1e-4f);

    audio().clearPlayed();
    world().playImpactSounds();
    EXPECT_TRUE(audio().played().empty());
}

TEST_F(ImpactSoundTest, DiamondImpactsTakeARandomPitchOthersTheirOwn)
{
    for (int i = 0; i < 20; ++i)
    {
        impact(body(MATERIAL_DIAMOND, 10), body(MATERIAL_DIAMOND, 10), 250);
        impact(body(MATERIAL_METAL, 10), body(MATERIAL_METAL, 10), 100);
        world().playImpactSounds();
    }
    // Twenty frames with one diamond and one metal sound each.
    ASSERT_EQ(40u, audio().played().size());
    bool varied = false;
    for (const RecordingAudioSystem::RecordedSound* sound : audio().played())
    {
        if (sound->m_name == "impact_diamond1")
        {
            EXPECT_GE(sound->m_pitch, 0.75f);
            EXPECT_LT(sound->m_pitch, 2.0f);
            // One diamond pitch more than 0.001 away from the second sound of the first frame is
            // enough to show that the pitch varies.
            varied = varied || std::fabs(sound->m_pitch - audio().played()[1]->m_pitch) > 1e-3f;
        }
        else
        {
            EXPECT_FLOAT_EQ(1.0f, sound->m_pitch) << sound->m_name;
        }
    }
    EXPECT_TRUE(varied);
}

TEST_F(ImpactSoundTest, EqualThresholdsGiveFullVolumeInsteadOfDividingByZero)
{
    ConfigGVK* config = new ConfigGVK("config");
    // With both thresholds at 100, a speed of 145 would give the fraction 45 / 0.
    config->m_GAME_MIN_FORCE_FOR_SOUND_DEFAULT = 100.0f;
    config->m_GAME_MAX_FORCE_FOR_SOUND_DEFAULT = 100.0f;
    impact(body(MATERIAL_WOOD, 10), body(MATERIAL_WOOD, 10), 145);
    world().playImpactSounds();
    ASSERT_EQ(1u, audio().played().size());
    EXPECT_FLOAT_EQ(1.0f, audio().played()[0]->m_volume);

    audio().clearPlayed();
    // A speed equal to the threshold stays silent, so full volume begins just above it.
    impact(body(MATERIAL_WOOD, 10), body(MATERIAL_WOOD, 10), 100);
    world().playImpactSounds();
    EXPECT_TRUE(audio().played().empty());
    // Drops the config so that its equal thresholds do not carry over into later tests.
    ConfigGVK::releaseInstance();
}

TEST_F(ImpactSoundTest, AStoneDroppedOnAMetalFloorRingsOnceThroughTheContactPass)
{
    addBox(Weft::Vector2f(1000.0f, 420.0f), Weft::Vector2f(200.0f, 10.0f), 20.0f, MATERIAL_METAL, BODY_PIECE);
    // Lets the floor come to rest first; sounds from its own landing are then cleared and not
    // counted.
    stepFrames(20);
    audio().clearPlayed();
    addCircle(Weft::Vector2f(1000.0f, 250.0f), 8.0f, 20.0f, MATERIAL_STONE, BODY_STONE);
    stepFrames(40);
    const std::vector<RecordingAudioSystem::RecordedSound*> metal =
        audio().playedStartingWith("impact_metal");
    // Exactly one ring within the 40 frames: a contact that lasts or repeats must not sound anew.
    ASSERT_EQ(1u, metal.size()) << ::testing::PrintToString(audio().playedNames());
    EXPECT_GT(metal[0]->m_volume, 0.0f);
}

} // namespace
} // namespace GravelkeepTest
