/*
 * Breaks fire and acid vials by handing contacts straight to onCollision(), then checks what
 * burned, corroded, died or was heard. vial() has the trebuchet make and launch a potion, piece()
 * puts a target near it, and breakOn() delivers the contact, so the effects can be read without a
 * physics step. Sounds and achievement progress add up within a test, so tests that read them
 * twice clear them in between. Corrosion is the part that needs stepped frames, because it ends by
 * update count.
 */
#include "game/data/Achievements.h"
#include "game/world/BodyTag.h"
#include "game/world/Character.h"
#include "game/world/Material.h"
#include "game/world/Physics.h"
#include "game/world/PieceDecoratorCorrode.h"
#include "game/world/PieceSet.h"
#include "game/world/PotionDissolver.h"
#include "game/world/PotionDissolverEffect.h"
#include "game/world/PotionFire.h"
#include "game/world/Trebuchet.h"
#include "support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace GravelkeepTest
{
namespace
{

using namespace Gravelkeep;

// Fire and acid vials made by the trebuchet where a test wants them, released, and broken by
// contacts handed to them as the World's dispatch would.
class PotionAbstractTest : public HeadlessWorldTest
{
protected:
    void SetUp() override
    {
        HeadlessWorldTest::SetUp();
        // Pictures of the pieces' body sizes, so that their boxes are what the catalogue says.
        setTextureSize("wall_wood.png", 18, 122);
        setTextureSize("wall_metal.jpg", 18, 122);
        setTextureSize("wall_diamond.png", 18, 122);
        world().getTrebuchet()->m_state = Trebuchet::TREBUCHET_RELEASED;
    }
    // The launch is reported by hand because no throw takes place: the vial is made at p with zero
    // velocity. The cast gives null for a stone type that is not a potion.
    PotionAbstract* vial(int type, const Weft::Vector2f& p)
    {
        Stone* s = world().getTrebuchet()->createStone(false, Trebuchet::getStoneInfo(type), p, Weft::Vector2f(), 50,
                                                       0.0f);
        s->onLaunched();
        return dynamic_cast<PotionAbstract*>(s);
    }
    // The smart pointer returned by createPiece() dies here, so the raw pointer is good just as
    // long as the world keeps the piece.
    Piece* piece(const char* code, const Weft::Vector2f& p)
    {
        return world().getPieceSet()->createPiece(code, p, -1, true, 0.0f).get();
    }
    // The effect is complete when this returns. The struck body matters for metal hits, while the
    // area of effect is taken around the vial.
    void breakOn(PotionAbstract* v, cpBody* other) { v->onCollision(v->getBody(), other, Weft::Vector2f(0, 100)); }
    // Matches whole names, so a sound with a suffix is not counted; playedStartingWith() serves
    // for those.
    int count(const std::string& sound) const
    {
        const std::vector<std::string> names = const_cast<PotionAbstractTest*>(this)->audio().playedNames();
        return static_cast<int>(std::count(names.begin(), names.end(), sound));
    }
    // Looks at direct children and leaves out those already marked, which may stay in the
    // container until a later frame. Classes derived from T count as well.
    template <class T> int countIn(Weft::DisplayObjectContainer& container)
    {
        int n = 0;
        for (int i = 0; i < container.getNumChildren(); ++i)
            if (dynamic_cast<T*>(container.getChildAt(i)) && !container.getChildAt(i)->isMarkedForDeletion())
                ++n;
        return n;
    }
    int64_t progress(int id) { return Achievements::getAchievement(id).m_progress; }
};

TEST_F(PotionAbstractTest, TheTrebuchetMakesEachVialWithItsRadius)
{
    PotionAbstract* fire = vial(STONE_BOMB_FIRE, {1000, 100});
    PotionAbstract* acid = vial(STONE_DISSOLVER, {1200, 100});
    ASSERT_TRUE(fire && acid);
    EXPECT_STREQ("PotionFire", fire->getClassName());
    EXPECT_STREQ("PotionDissolver", acid->getClassName());
    EXPECT_FLOAT_EQ(40.0f, fire->m_effectRadius);
    EXPECT_FLOAT_EQ(35.0f, acid->m_effectRadius);
    // A vial is tagged and made of the same stuff as an ordinary stone, so code that looks for
    // BODY_STONE finds it too.
    EXPECT_EQ(MATERIAL_STONE, fire->m_material);
    EXPECT_EQ(BODY_STONE, Physics::getTag(fire->getBody()));
    EXPECT_EQ("PotionAbstract", fire->getClassInfo()->getParent()->getName());
}

TEST_F(PotionAbstractTest, AFireVialIgnitesWhatItsSquareTouchesAndOnlyFizzlesFarFromEverything)
{
    // The wall is 18 wide, so its near edge is at 1030 - 9 = 1021, within the 1000 + 40 = 1040
    // that the fire reaches.
    Piece* wall = piece("w_w", {1030, 364});
    breakOn(vial(STONE_BOMB_FIRE, {1000, 364}), world().getGroundBody());
    EXPECT_TRUE(wall->isBurning());
    EXPECT_EQ(1, count("potion_shatter"));
    EXPECT_EQ(1, count("potion_fizzle"));

    audio().clearPlayed();
    // Here the near edge is at 2060 - 9 = 2051, beyond 2000 + 40 = 2040. With nothing in reach the
    // shatter sound is left out, but the vial fizzles and goes all the same.
    Piece* far = piece("w_w", {2060, 364});
    PotionAbstract* v = vial(STONE_BOMB_FIRE, {2000, 364});
    breakOn(v, world().getGroundBody());
    EXPECT_FALSE(far->isBurning());
    EXPECT_EQ(0, count("potion_shatter"));
    EXPECT_EQ(1, count("potion_fizzle"));
    EXPECT_TRUE(v->isMarkedForDeletion());
}

TEST_F(PotionAbstractTest, AVialBreaksOnceAndNeverInTheSlingOfAMachineNotReleased)
{
    Trebuchet& treb = *world().getTrebuchet();
    treb.m_state = Trebuchet::TREBUCHET_INACTIVE;
    world().loadLevelData("1~");
    treb.selectStoneType(STONE_BOMB_FIRE);
    // The vial the machine itself holds, unlike those from vial(), which have been launched.
    PotionAbstract* loaded = dynamic_cast<PotionAbstract*>(treb.m_pLoadedStone.get());
    ASSERT_NE(nullptr, loaded);
    for (int state : {Trebuchet::TREBUCHET_READY, Trebuchet::TREBUCHET_SWINGING})
    {
        treb.m_state = static_cast<Trebuchet::State>(state);
        breakOn(loaded, world().getGroundBody());
        EXPECT_FALSE(loaded->isMarkedForDeletion()) << state;
    }
    // A refused contact must be silent too, not merely leave the vial whole.
    EXPECT_TRUE(audio().playedStartingWith("potion_").empty());

    // A vial flying while the machine is ready again (reset after the throw) still breaks.
    PotionAbstract* flying = vial(STONE_DISSOLVER, {2000, 100});
    // The state is still TREBUCHET_SWINGING from the loop, so the machine's state alone does not
    // hold back a vial that has been launched.
    breakOn(flying, world().getGroundBody());
    EXPECT_TRUE(flying->isMarkedForDeletion());
    audio().clearPlayed();
    // No frame has run, so the marked vial still exists and can receive a second contact, as it
    // could when it touches two bodies in one step.
    breakOn(flying, world().getGroundBody());
    EXPECT_TRUE(audio().played().empty());
}

TEST_F(PotionAbstractTest, OnlyTheFireVialReportsMetalHitsOfThePieceItStruck)
{
    Piece* metal = piece("w_i", {1000, 364});
    // The contact names the metal wall itself; the hit is reported for the struck piece.
    breakOn(vial(STONE_BOMB_FIRE, {990, 364}), metal->getBody());
    EXPECT_EQ(1, progress(ACHIEVEMENT_METAL_HIT));
    EXPECT_TRUE(metal->m_wasHit);
    EXPECT_FALSE(metal->isBurning()); // metal does not burn
    // Progress goes back to zero while m_wasHit stays set on the wall, so the zero below shows
    // that the flag stops a second count.
    Achievements::reset(false);
    breakOn(vial(STONE_BOMB_FIRE, {990, 364}), metal->getBody());
    EXPECT_EQ(0, progress(ACHIEVEMENT_METAL_HIT)); // that wall counted already

    // A fresh wall, since the first one's flag would hide a hit reported by the acid vial.
    Piece* other = piece("w_i", {2000, 364});
    breakOn(vial(STONE_DISSOLVER, {1990, 364}), other->getBody());
    EXPECT_EQ(0, progress(ACHIEVEMENT_METAL_HIT));
    EXPECT_FALSE(other->m_wasHit);
}

TEST_F(PotionAbstractTest, AcidCorrodesWhatIsNeitherMetalNorDiamondUnderOneSkull)
{
    piece("w_i", {1000, 364});
    piece("w_d", {1020, 364});
    // Both walls lie within the 35 units around 1010, so the missing corrosion comes from their
    // materials and not from distance.
    PotionAbstract* hard = vial(STONE_DISSOLVER, {1010, 364});
    breakOn(hard, world().getGroundBody());
    EXPECT_EQ(1, count("potion_shatter")); // it found bodies
    EXPECT_EQ(0, countIn<PieceDecoratorCorrode>(layer("PieceDecorators")));
    EXPECT_EQ(0, countIn<PotionDissolverEffect>(game()));
    EXPECT_EQ(0, count("Magic_Spell_Appearance2"));

    audio().clearPlayed();
    // The walls stand 20 apart and are 18 wide, so they do not overlap. Together they span 1971 to
    // 2029, inside the acid's 1965 to 2035.
    for (float x : {1980.0f, 2000.0f, 2020.0f})
        piece("w_w", {x, 364});
    breakOn(vial(STONE_DISSOLVER, {2000, 364}), world().getGroundBody());
    EXPECT_EQ(3, countIn<PieceDecoratorCorrode>(layer("PieceDecorators")));
    // One skull for the whole vial, however many pieces corrode; the sound is likewise played
    // once.
    EXPECT_EQ(1, countIn<PotionDissolverEffect>(game()));
    ASSERT_EQ(1, count("Magic_Spell_Appearance2"));
    // The pitch varies from play to play, so its half-open range is checked instead of a value.
    // The assertion above guards the index.
    const float pitch = audio().playedStartingWith("Magic_Spell_Appearance2")[0]->m_pitch;
    EXPECT_GE(pitch, 0.75f);
    EXPECT_LT(pitch, 1.25f);
    // A breaking acid vial fizzles twice.
    EXPECT_EQ(1, count("potion_shatter"));
    EXPECT_EQ(2, count("potion_fizzle"));

    // The corroded pieces are gone after 3 s; the skull after 75 updates.
    stepFrames(76);
    EXPECT_EQ(0, countIn<PotionDissolverEffect>(game()));
    stepFrames(20);
    // 76 + 20 = 96 updates are past the 90 that 3 s take at 30 updates a second, so the three
    // wooden walls are gone from the five made.
    EXPECT_EQ(2, world().getPieceSet()->getPieceCount()); // the metal and the diamond wall
}

TEST_F(PotionAbstractTest, CharactersInRangeDieWhateverTheVial)
{
    for (int type : {STONE_BOMB_FIRE, STONE_DISSOLVER})
    {
        audio().clearPlayed();
        // Scaling the position by the type keeps the two kings at least 500 apart, out of reach of
        // each other's vial.
        Character* king = dynamic_cast<Character*>(piece("c_k", {500.0f * type, 392}));
        breakOn(vial(type, {500.0f * type - 10.0f, 392}), world().getGroundBody());
        EXPECT_TRUE(king->isDead()) << type;
        EXPECT_EQ(1u, audio().playedStartingWith("char_deathMale").size()) << type;
        if (type == STONE_DISSOLVER)
            EXPECT_EQ(1, countIn<PieceDecoratorCorrode>(layer("PieceDecorators"))); // the dead body too
        else
            EXPECT_TRUE(king->isBurning());
    }
}

TEST_F(PotionAbstractTest, AVialThatMeetsAProjectileInTheAirActsWhereItBroke)
{
    // The contact is with the flying stone, far above the ground, and the wall's edge at 1009 is
    // next to the vial at 1010. It burns although it was not the body struck.
    Piece* wall = piece("w_w", {1000, 300});
    SpriteRigidBody* stone = addCircle({1020, 300}, 8.0f, 20.0f, MATERIAL_STONE, BODY_STONE);
    breakOn(vial(STONE_BOMB_FIRE, {1010, 300}), stone->getBody());
    EXPECT_TRUE(wall->isBurning());
}

} // namespace
} // namespace GravelkeepTest
