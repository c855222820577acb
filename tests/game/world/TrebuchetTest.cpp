/*
 * Runs the trebuchet in a headless world with real physics and checks its parts, its states and
 * the stones it releases. Loading a level makes it ready with a stone in the sling; startSwing,
 * release and reset then take it through swinging and released and back to ready. The chosen stone
 * type and the skin are kept apart from what is loaded, so the tests also check when a choice
 * takes effect. The last test compares simulated flights with a separate calculation from the
 * state at release.
 */
#include "game/world/Trebuchet.h"
#include "game/data/Achievements.h"
#include "game/data/PlayerInfo.h"
#include "game/world/BodyGeometry.h"
#include "game/world/BodyTag.h"
#include "game/world/Character.h"
#include "game/world/Material.h"
#include "game/world/Physics.h"
#include "game/world/PieceSet.h"
#include "support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace GravelkeepTest
{
namespace
{

using namespace Gravelkeep;

class TrebuchetTest : public HeadlessWorldTest
{
protected:
    // The base class has to create the game first, since world() is used right after. Loading a
    // level is what brings the machine out of its inactive state.
    void SetUp() override
    {
        HeadlessWorldTest::SetUp();
        world().loadLevelData("1~");
    }
    // The player data is a shared instance that one of the tests creates. Left in place, its
    // stored skin and stone type would carry over into the machines of later tests.
    void TearDown() override
    {
        PlayerInfo::releaseInstance();
        HeadlessWorldTest::TearDown();
    }
    Trebuchet& treb() { return *world().getTrebuchet(); }
    int64_t progress(int id) { return Achievements::getAchievement(id).m_progress; }
    // A stone marked for deletion can stay in the layer until the next update, so marked ones are
    // left out. The order is that of the layer's children, which the cluster test relies on to
    // match stones with their directions.
    std::vector<Stone*> stonesInLayer()
    {
        std::vector<Stone*> stones;
        for (const auto& child : treb().getLayer("Stones")->getChildren())
            if (auto* stone = dynamic_cast<Stone*>(child.get()))
                if (!stone->isMarkedForDeletion())
                    stones.push_back(stone);
        return stones;
    }
    // A manual or automatic shot of the type: reset, swing for swingFrames, release.
    Stone* shoot(int type, bool automatic = false, int swingFrames = 33)
    {
        // Selecting and then resetting works from any active state. A ready machine loads the type
        // at once and ignores the reset; after a release the selection is just remembered, and the
        // reset loads it.
        treb().selectStoneType(type);
        treb().reset();
        stepFrames(2);
        treb().startSwing();
        stepFrames(swingFrames);
        return treb().release(automatic);
    }
    // A missing sprite or texture gives an empty name, so the comparison fails with a message
    // instead of crashing.
    std::string textureOf(const Weft::Sprite* sprite)
    {
        return sprite && sprite->getTexture() ? sprite->getTexture()->getName() : std::string();
    }
};

TEST_F(TrebuchetTest, TheFirstLevelBuildsTheMachineReadyAndLoaded)
{
    Trebuchet& t = treb();
    EXPECT_TRUE(t.isInitialized());
    EXPECT_EQ(Trebuchet::TREBUCHET_READY, t.m_state);
    // The expected positions of the machine's parts below are this pivot itself or fixed offsets
    // from it.
    const Weft::Vector2f p(270.0f, 270.0f);
    EXPECT_EQ(p, t.m_pivot);

    ASSERT_EQ(game().getLayer("Trebuchet"), t.m_pHost.get());
    const char* const layers[] = {"Background", "Ropes", "Counter", "Arm", "Stones", "Foreground"};
    ASSERT_EQ(6, t.m_pHost->getNumChildren());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(layers[i], t.m_pHost->getChildAt(i)->getName());

    // The arm: held at -45 degrees with its moment put aside.
    Weft::Vector2f box[4];
    makeBoxVertices(250.0f, 16.0f, box);
    EXPECT_FLOAT_EQ(40.0f, Physics::getMass(t.m_pArmBody));
    // With an infinite moment no torque can turn the arm, so the counterweight hangs on it without
    // starting the swing. The real moment is kept in the body's record, ready for startSwing to
    // put back.
    EXPECT_TRUE(std::isinf(Physics::getMoment(t.m_pArmBody)));
    EXPECT_FLOAT_EQ(Physics::momentForPoly(40.0f, box, 4, Weft::Vector2f(-75.0f, 0.0f)),
                    Physics::getRecord(t.m_pArmBody)->m_savedMoment);
    EXPECT_NEAR(-0.7853982f, Physics::getAngle(t.m_pArmBody), 1e-6f);
    EXPECT_EQ(p, Physics::getPosition(t.m_pArmBody));
    EXPECT_EQ("trebuchet_arm.png", textureOf(t.m_pArmSprite.get()));
    EXPECT_EQ(Weft::Vector2f(-75.0f, 0.0f), t.m_pArmSprite->m_pivot);
    EXPECT_EQ(Weft::Vector2f(0.7f, 0.7f), t.m_pArmSprite->m_scale);
    EXPECT_EQ(t.getLayer("Arm"), t.m_pArmSprite->getParent());

    // The counterweight: 0.9 of the small stone's ballast, the moment of 750.
    makeBoxVertices(60.0f, 70.0f, box);
    // 0.9 x 800 = 720. The moment is worked out from 750 instead, so it must not be derived from
    // the body's mass.
    EXPECT_FLOAT_EQ(720.0f, Physics::getMass(t.m_pCounterweightBody));
    EXPECT_FLOAT_EQ(Physics::momentForPoly(750.0f, box, 4, Weft::Vector2f(0.0f, -17.5f)),
                    Physics::getMoment(t.m_pCounterweightBody));
    EXPECT_EQ(p + Weft::Vector2f(34.0f, 17.0f), Physics::getPosition(t.m_pCounterweightBody));
    EXPECT_EQ("trebuchet_balast.png", textureOf(t.m_pCounterweightSprite.get()));
    EXPECT_EQ(Weft::Vector2f(0.0f, -27.0f), t.m_pCounterweightSprite->m_pivot);
    EXPECT_EQ(t.getLayer("Counter"), t.m_pCounterweightSprite->getParent());
    for (cpBody* body : {t.m_pArmBody, t.m_pCounterweightBody})
        EXPECT_EQ(BODY_TREBUCHET, Physics::getTag(body));
    // Shapes that share a nonzero group do not collide with each other in Chipmunk, which lets the
    // arm and the counterweight overlap at the pivot.
    for (cpShape* shape : {t.m_pArmShape, t.m_pCounterweightShape})
        EXPECT_EQ(1u, Physics::getGroup(shape));

    EXPECT_EQ(Weft::Vector2f(270.0f, 370.0f), t.m_pBackgroundSprite->m_position);
    EXPECT_EQ(Weft::Vector2f(270.0f, 350.0f), t.m_pForegroundSprite->m_position);
    EXPECT_EQ(Weft::Vector2f(0.85f, 0.85f), t.m_pForegroundSprite->m_scale);
    EXPECT_EQ("trebuchet_background.png", textureOf(t.m_pBackgroundSprite.get()));
    EXPECT_EQ("trebuchet_foreground.png", textureOf(t.m_pForegroundSprite.get()));

    // The joints must have been added to the space as well as created, or they would hold nothing
    // together.
    for (cpConstraint* joint : {t.m_pPivotJoint, t.m_pCounterweightJoint, t.m_pSlingJoint})
        EXPECT_TRUE(Physics::containsConstraint(world().getSpace(), joint));

    // The small stone in the sling, in group 1 with the machine, with its rope.
    ASSERT_TRUE(t.m_pLoadedStone);
    Stone& stone = *t.m_pLoadedStone;
    // This is (220, 400). With a radius of 8 the stone reaches down to 408 and so hangs clear of
    // the ground, whose top is at 425.
    EXPECT_EQ(p + Weft::Vector2f(-50.0f, 130.0f), Physics::getPosition(stone.getBody()));
    EXPECT_EQ(1u, Physics::getGroup(stone.getShape()));
    EXPECT_EQ(BODY_STONE, Physics::getTag(stone.getBody()));
    EXPECT_EQ(MATERIAL_STONE, stone.m_material);
    EXPECT_EQ(0, stone.m_kind);
    EXPECT_FLOAT_EQ(20.0f, Physics::getMass(stone.getBody()));
    // The moment of a solid disc, m x r x r / 2: 20 x 64 / 2 = 640.
    EXPECT_FLOAT_EQ(20.0f * 8.0f * 8.0f / 2.0f, Physics::getMoment(stone.getBody()));
    EXPECT_EQ(t.getLayer("Stones"), stone.getParent());
    ASSERT_TRUE(t.m_pRope);
    EXPECT_EQ(t.getLayer("Ropes"), t.m_pRope->getParent());
    // The rope's first end is fixed to the arm sprite at a point in the arm's own coordinates, so
    // it follows the arm as it turns. The other end follows the stone.
    EXPECT_EQ(t.m_pArmSprite.get(), t.m_pRope->m_pAnchorObjects[0]);
    EXPECT_EQ(Weft::Vector2f(-220.0f, 0.0f), t.m_pRope->m_anchorPoints[0]);
    EXPECT_EQ(&stone, t.m_pRope->m_pAnchorObjects[1]);
}

TEST_F(TrebuchetTest, AViewWithoutALevelHasAnInactiveMachine)
{
    // The fixture's game has a level loaded, so it is dropped and a fresh one made that has none.
    dropGame();
    Game::Ptr view(new Game("view"));
    Trebuchet& t = *view->getWorld()->getTrebuchet();
    EXPECT_EQ(Trebuchet::TREBUCHET_INACTIVE, t.m_state);
    EXPECT_EQ(nullptr, t.m_pArmBody);
    EXPECT_EQ(6, t.m_pHost->getNumChildren());
    // Without a level there are no bodies, so each of these calls has to return without touching
    // one. The selection is still recorded, but nothing moves the machine out of the inactive
    // state.
    EXPECT_EQ(nullptr, t.startSwing());
    EXPECT_EQ(nullptr, t.release(false));
    t.reset();
    t.selectStoneType(4);
    t.applySkin(2);
    EXPECT_EQ(Trebuchet::TREBUCHET_INACTIVE, t.m_state);
    EXPECT_EQ(4, t.getSelectedStoneType());
}

TEST_F(TrebuchetTest, SwingReleaseAndResetGoRoundTheStates)
{
    Trebuchet& t = treb();
    Stone* loaded = t.m_pLoadedStone.get();
    t.reset(); // ready already: nothing
    EXPECT_EQ(loaded, t.m_pLoadedStone.get());

    audio().clearPlayed();
    EXPECT_EQ(loaded, t.startSwing());
    EXPECT_EQ(Trebuchet::TREBUCHET_SWINGING, t.m_state);
    // A finite moment again: the saved value is back and the counterweight can now turn the arm.
    EXPECT_FALSE(std::isinf(Physics::getMoment(t.m_pArmBody)));
    // Starting the swing takes the stone out of the machine's group 1 and gives it a group of its
    // own. The stone loaded by the later reset starts in group 1 again.
    EXPECT_EQ(2u, Physics::getGroup(loaded->getShape()));
    EXPECT_EQ(std::vector<std::string>{"trebuchet_armStart"}, audio().playedNames());
    EXPECT_EQ(loaded, t.startSwing()); // swinging already
    stepFrames(20);

    audio().clearPlayed();
    EXPECT_EQ(loaded, t.release(false));
    EXPECT_EQ(Trebuchet::TREBUCHET_RELEASED, t.m_state);
    EXPECT_FALSE(t.m_pLoadedStone);
    EXPECT_FALSE(t.m_pRope);
    // The joint and the rope must go together with the loaded stone, since both are attached to
    // it.
    EXPECT_EQ(nullptr, t.m_pSlingJoint);
    EXPECT_EQ(0, t.getLayer("Ropes")->getNumChildren());
    EXPECT_TRUE(loaded->m_isLaunched);
    // The launch position is taken at the moment of release, not from where the stone was loaded.
    // Throw distances are measured from it.
    EXPECT_FLOAT_EQ(Physics::getPosition(loaded->getBody()).x, loaded->m_launchX);
    EXPECT_EQ(std::vector<std::string>{"trebuchet_release"}, audio().playedNames());
    EXPECT_EQ(1u, t.m_nShotsThisLevel);
    // A type sets the bit one above its number: the small stone is type 0 and sets bit 1, giving a
    // mask of 2.
    EXPECT_EQ(1u << 1, t.m_usedStoneTypesMask);
    EXPECT_EQ(nullptr, t.release(false)); // released already: nothing changes
    EXPECT_EQ(1u, t.m_nShotsThisLevel);

    t.reset();
    EXPECT_EQ(Trebuchet::TREBUCHET_READY, t.m_state);
    EXPECT_TRUE(std::isinf(Physics::getMoment(t.m_pArmBody)));
    ASSERT_TRUE(t.m_pLoadedStone);
    // The old stone is still alive in its layer, so the new one cannot have been given the same
    // address and the comparison is meaningful.
    EXPECT_NE(loaded, t.m_pLoadedStone.get());
    EXPECT_EQ(1u, Physics::getGroup(t.m_pLoadedStone->getShape()));
    EXPECT_FALSE(loaded->isMarkedForDeletion()); // a reset leaves the stones in flight alone
    EXPECT_EQ(nullptr, t.release(false));        // ready: there is no swing to release
    // A new level starts the count again.
    world().loadLevelData("1~");
    EXPECT_EQ(0u, t.m_nShotsThisLevel);
    EXPECT_EQ(0u, t.m_usedStoneTypesMask);
}

TEST_F(TrebuchetTest, OnlyAManualReleaseReportsShotsAndBackSwings)
{
    // An automatic shot counts towards the level's shots and its mask of used types, but must
    // leave the player's achievements alone.
    shoot(STONE_MEDIUM, true);
    EXPECT_EQ(0, progress(ACHIEVEMENT_SHOTS_1));
    EXPECT_EQ(0, progress(ACHIEVEMENT_BACK_SWING));
    EXPECT_EQ(1u, treb().m_nShotsThisLevel);
    EXPECT_EQ(1u << (STONE_MEDIUM + 1), treb().m_usedStoneTypesMask);

    shoot(STONE_LARGE, false);
    // The three shot achievements advance together from one release. They stand at 1, not 2,
    // because the automatic shot before was not reported.
    for (int id : {ACHIEVEMENT_SHOTS_1, ACHIEVEMENT_SHOTS_2, ACHIEVEMENT_SHOTS_3})
        EXPECT_EQ(1, progress(id)) << id;
    EXPECT_EQ(0, progress(ACHIEVEMENT_BACK_SWING)); // still swinging forwards
    EXPECT_EQ(2u, treb().m_nShotsThisLevel);
    EXPECT_EQ((1u << (STONE_MEDIUM + 1)) | (1u << (STONE_LARGE + 1)), treb().m_usedStoneTypesMask);

    treb().reset();
    treb().startSwing();
    stepFrames(5);
    // Stopping the arm by hand gives the limiting case: an angular velocity of exactly zero
    // already counts as a back swing. No frame may be stepped between this and the release, or the
    // counterweight would set the arm moving again.
    Physics::setAngularVelocity(treb().m_pArmBody, 0.0f);
    treb().release(false);
    EXPECT_EQ(1, progress(ACHIEVEMENT_BACK_SWING));
}

TEST_F(TrebuchetTest, AClusterSplitsIntoThreeStonesFiveDegreesApart)
{
    Trebuchet& t = treb();
    // The machine is ready, so the bundle is loaded at once and can be fetched on the next line.
    t.selectStoneType(STONE_SMALL_CLUSTER);
    Stone* bundle = t.m_pLoadedStone.get();
    EXPECT_FLOAT_EQ(18.0f * 18.0f * 20.0f / 2.0f, Physics::getMoment(bundle->getBody()));
    t.startSwing();
    stepFrames(10);
    const float v = 400.0f;
    // A plain horizontal velocity makes the three expected directions easy to write down. It is
    // set after the last step, so neither gravity nor the sling can change it before the release.
    Physics::setVelocity(bundle->getBody(), Weft::Vector2f(v, 0.0f));
    Physics::setAngularVelocity(bundle->getBody(), 2.0f);
    const Weft::Vector2f p = Physics::getPosition(bundle->getBody());
    // Read before the release, which hands out one group per stone starting here and moves the
    // counter on by three.
    const int group = t.m_nextCollisionGroup;
    Stone* first = t.release(false);
    const std::vector<Stone*> stones = stonesInLayer();
    ASSERT_EQ(3u, stones.size());
    EXPECT_EQ(stones[0], first);
    // Five degrees in radians. The first stone keeps the bundle's direction and the others turn by
    // plus and minus this angle: at 400 the sideways part is about 34.9 and the forward part about
    // 398.5, so the speed is unchanged.
    const float a = 0.0872665f;
    const Weft::Vector2f expected[3] = {
        {v, 0.0f}, {v * std::cos(a), v * std::sin(a)}, {v * std::cos(a), -v * std::sin(a)}};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(p, Physics::getPosition(stones[i]->getBody())) << i;
        EXPECT_NEAR(expected[i].x, Physics::getVelocity(stones[i]->getBody()).x, 1e-3f) << i;
        EXPECT_NEAR(expected[i].y, Physics::getVelocity(stones[i]->getBody()).y, 1e-3f) << i;
        EXPECT_FLOAT_EQ(2.0f, Physics::getAngularVelocity(stones[i]->getBody()));
        // Each stone gets a different group, so the three can collide with one another. They start
        // on the same point and are pushed apart by it.
        EXPECT_EQ(static_cast<uintptr_t>(group + i), Physics::getGroup(stones[i]->getShape())) << i;
        EXPECT_EQ(0, stones[i]->m_kind);
        // Each of the three is a full small stone with radius 8 and mass 20, not a third of the
        // bundle.
        EXPECT_FLOAT_EQ(8.0f * 8.0f * 20.0f / 2.0f, Physics::getMoment(stones[i]->getBody()));
        EXPECT_EQ("ammo_rockSmall.png", textureOf(stones[i]));
        EXPECT_TRUE(stones[i]->m_isLaunched);
    }
    EXPECT_EQ(group + 3, t.m_nextCollisionGroup);
    // Three stones, but one shot, recorded under the cluster's type and not under that of the
    // small stones it became.
    EXPECT_EQ(1u, t.m_nShotsThisLevel);
    EXPECT_EQ(1u << (STONE_SMALL_CLUSTER + 1), t.m_usedStoneTypesMask);
    EXPECT_EQ(3u, t.m_stonesInFlight.size());
    stepFrames(1); // the bundle and its sling are gone cleanly
    EXPECT_EQ(3u, stonesInLayer().size());
}

TEST_F(TrebuchetTest, AtMostSixReleasedStonesExist)
{
    Trebuchet& t = treb();
    for (int i = 0; i < 5; ++i)
        shoot(STONE_SMALL, false, 10);
    EXPECT_EQ(5u, t.m_stonesInFlight.size());
    // Weak pointers follow the stones without keeping them alive, so a deletion can be seen as an
    // empty pointer.
    std::vector<Stone::WeakPtr> firstTwo{t.m_stonesInFlight[0], t.m_stonesInFlight[1]};
    // A cluster appends three and drops the two oldest.
    shoot(STONE_SMALL_CLUSTER, false, 10);
    // 5 + 3 = 8 entries against a limit of 6, so the two oldest go. They are marked during the
    // release itself and leave the layer with the next update.
    EXPECT_EQ(6u, t.m_stonesInFlight.size());
    EXPECT_TRUE(firstTwo[0]->isMarkedForDeletion());
    EXPECT_TRUE(firstTwo[1]->isMarkedForDeletion());
    stepFrames(1);
    EXPECT_EQ(6u, stonesInLayer().size());

    // A stone that is already gone frees no place, and the list still drops its entry.
    Stone::WeakPtr oldest = t.m_stonesInFlight[0];
    Stone::WeakPtr second = t.m_stonesInFlight[1];
    // The list now has six entries, the first of them empty. The next shot makes seven, and
    // dropping the oldest removes the empty one, so the second stone survives. Five living stones
    // and the new one make the six counted at the end.
    oldest->markForDeletion();
    stepFrames(1);
    EXPECT_FALSE(oldest);
    shoot(STONE_SMALL, false, 10);
    EXPECT_EQ(6u, t.m_stonesInFlight.size());
    EXPECT_FALSE(second->isMarkedForDeletion());
    stepFrames(1);
    EXPECT_EQ(6u, stonesInLayer().size());
}

TEST_F(TrebuchetTest, TheCounterweightWeighsNineTenthsOfTheBallast)
{
    struct Case
    {
        int type;
        float mass;
    };
    // 0.9 x 2150 = 1935, 0.9 x 120 = 108 and 0.9 x 1250 = 1125. Going from heavy to light and up
    // again shows that the mass comes from the table each time and not from the previous value.
    const Case cases[] = {{STONE_LARGE, 1935.0f}, {STONE_POTION, 108.0f}, {STONE_MEDIUM, 1125.0f}};
    for (const Case& c : cases)
    {
        // No reset is needed, because a ready machine reloads and changes its counterweight as
        // soon as a type is selected.
        treb().selectStoneType(c.type);
        EXPECT_FLOAT_EQ(c.mass, Physics::getMass(treb().m_pCounterweightBody)) << c.type;
        EXPECT_EQ(c.type, treb().m_loadedStoneType);
    }
}

TEST_F(TrebuchetTest, ChoosingWhileSwingingOnlyRemembersTheType)
{
    Trebuchet& t = treb();
    Stone* loaded = t.m_pLoadedStone.get();
    t.startSwing();
    // Changing the load now would pull the stone out of a moving sling and change the
    // counterweight in mid-swing. The selected and the loaded type may therefore differ until the
    // next reset.
    t.selectStoneType(STONE_LARGE);
    EXPECT_EQ(STONE_LARGE, t.getSelectedStoneType());
    EXPECT_EQ(loaded, t.m_pLoadedStone.get());
    EXPECT_EQ(STONE_SMALL, t.m_loadedStoneType);
    t.release(false);
    // A released machine has nothing in the sling, so this choice also waits; the reset loads it
    // and forgets the large stone chosen before.
    t.selectStoneType(STONE_MEDIUM);
    t.reset();
    EXPECT_EQ(STONE_MEDIUM, t.m_loadedStoneType);
    EXPECT_FLOAT_EQ(35.0f, Physics::getMass(t.m_pLoadedStone->getBody()));
    t.selectStoneType(99); // from outside: an unknown type is the small stone
    EXPECT_EQ(STONE_SMALL, t.getSelectedStoneType());
    EXPECT_EQ(STONE_SMALL, t.m_loadedStoneType);
}

TEST_F(TrebuchetTest, ASkinRepaintsTheMachineAndThePlainStones)
{
    Trebuchet& t = treb();
    // The machine is ready, so the stone already in the sling is repainted along with the parts.
    t.applySkin(1);
    EXPECT_EQ(1, t.m_skinId);
    EXPECT_EQ("trebuchet_arm1.png", textureOf(t.m_pArmSprite.get()));
    EXPECT_EQ("trebuchet_balast1.png", textureOf(t.m_pCounterweightSprite.get()));
    EXPECT_EQ("trebuchet_foreground1.png", textureOf(t.m_pForegroundSprite.get()));
    EXPECT_EQ("trebuchet_background1.png", textureOf(t.m_pBackgroundSprite.get()));
    EXPECT_EQ("ammo_rockSmall1.png", textureOf(t.m_pLoadedStone.get()));

    t.selectStoneType(STONE_SMALL_CLUSTER);
    EXPECT_EQ("ammo_clusterSmall1.png", textureOf(t.m_pLoadedStone.get()));
    audio().clearPlayed();
    t.startSwing();
    stepFrames(10);
    t.release(false);
    // The bundle had its own skinned picture. The stones it splits into take the skin's picture
    // for a single small stone instead.
    for (Stone* stone : stonesInLayer())
        EXPECT_EQ("ammo_rockSmall1.png", textureOf(stone));
    const auto launches = audio().playedStartingWith("launchsound");
    // One launch sound for the release, not one for each of the three stones. The assertion is
    // fatal because the first entry is read next.
    ASSERT_EQ(1u, launches.size());
    EXPECT_EQ("launchsound1", launches[0]->m_name);
    EXPECT_FLOAT_EQ(0.8f, launches[0]->m_volume);

    // A single stone released shows the skin's picture of its size; a bomb keeps its own and no
    // skin sound plays for it.
    Stone* single = shoot(STONE_LARGE, false, 10);
    EXPECT_EQ("ammo_rockLarge1.png", textureOf(single));
    audio().clearPlayed();
    Stone* bomb = shoot(STONE_BOMB, false, 10);
    EXPECT_EQ("ammo_bomb.png", textureOf(bomb));
    EXPECT_EQ(BODY_BOMB, Physics::getTag(bomb->getBody()));
    EXPECT_EQ(MATERIAL_METAL, bomb->m_material);
    EXPECT_TRUE(audio().playedStartingWith("launchsound").empty());
    // An automatic release plays no skin sound either.
    audio().clearPlayed();
    shoot(STONE_SMALL, true, 10);
    EXPECT_TRUE(audio().playedStartingWith("launchsound").empty());

    // Skin 0 uses the table's pictures; an unknown id (from stored progress) is skin 0.
    for (int skin : {0, 9, -3})
    {
        // The release just before left the sling empty, so the first pass needs a reset to have a
        // loaded stone to look at. Skin 1 is then applied first, so that the return to the plain
        // pictures is a visible change.
        t.reset();
        t.applySkin(1);
        t.applySkin(skin);
        EXPECT_EQ(0, t.m_skinId) << skin;
        EXPECT_EQ("trebuchet_arm.png", textureOf(t.m_pArmSprite.get())) << skin;
        EXPECT_EQ("ammo_rockSmall.png", textureOf(t.m_pLoadedStone.get())) << skin;
    }
    // A new level applies the skin again.
    t.applySkin(3);
    world().loadLevelData("1~");
    // Skin 3 uses the machine pictures numbered 5, so the digit here is not the skin id.
    EXPECT_EQ("trebuchet_arm5.png", textureOf(t.m_pArmSprite.get()));
}

TEST_F(TrebuchetTest, TheSelectionAndTheSkinComeFromTheStoredProgress)
{
    // Created before the new game, because its trebuchet reads the stored skin and stone type
    // while the level loads.
    PlayerInfo* player = new PlayerInfo("playerInfo");
    player->setCurrentSkin(2);
    player->setLastSelectedStoneType(nullptr, STONE_LARGE);
    dropGame();
    Game::Ptr view(new Game("view"));
    stage().addChild(view.get());
    view->getWorld()->loadLevelData("1~");
    Trebuchet& t = *view->getWorld()->getTrebuchet();
    EXPECT_EQ(STONE_LARGE, t.getSelectedStoneType());
    EXPECT_EQ(STONE_LARGE, t.m_loadedStoneType);
    EXPECT_EQ(2, t.m_skinId);
    t.selectStoneType(STONE_MEDIUM);
    // The link works both ways: a choice made on the machine is written back to the player data.
    EXPECT_EQ(STONE_MEDIUM, player->getLastSelectedStoneType(nullptr));
    stage().removeChild(view.get());
}

TEST_F(TrebuchetTest, TheViewCanGoMidSwingWithStonesInFlight)
{
    // Leaves three stones in flight. The reset and the new swing add a loaded stone with its rope
    // and sling joint, so the game is dropped while all of these exist together.
    shoot(STONE_MEDIUM_CLUSTER, false, 20);
    treb().reset();
    treb().startSwing();
    stepFrames(3);
    dropGame(); // joints first, then the bodies they join
    EXPECT_EQ(nullptr, World::getInstance());
}

// The release state predicts the flight: the space's own integration (per substep the position
// moves by the velocity / 60, then the velocity keeps 0.88^(1/60) and gains gravity / 60), up to
// the substep in which the circle reaches the ground's top.
float predictLanding(Weft::Vector2f p, Weft::Vector2f v, float radius)
{
    // The velocity keeps 0.88 of itself over a whole second; the 60th root spreads that over 60
    // substeps.
    const double keep = std::pow(0.88, 1.0 / 60.0);
    double x = p.x, y = p.y, vx = v.x, vy = v.y;
    // 6000 substeps are 100 seconds of flight, a bound that ends the loop even if the ground is
    // never reached.
    for (int step = 0; step < 6000; ++step)
    {
        // The position moves by the old velocity before that is updated. Swapping the two steps
        // would add gravity one substep too early and shift the predicted landing.
        x += vx / 60.0;
        y += vy / 60.0;
        // The y axis points down, so falling increases y and gravity is positive. The circle
        // touches when its lower edge reaches 425: a stone of radius 8 stops at y = 417.
        if (y + radius >= 425.0)
            break;
        vx = vx * keep;
        vy = vy * keep + 500.0 / 60.0;
    }
    return static_cast<float>(x);
}

TEST_F(TrebuchetTest, EveryOrdinaryShotLandsWhereItsReleasePredictsAndKillsAKingThere)
{
    for (int type = STONE_SMALL; type <= STONE_LARGE_CLUSTER; ++type)
    {
        SCOPED_TRACE(type);
        for (bool withKing : {false, true})
        {
            // Stones from earlier shots could lie where this one lands or be hit on the way. Some
            // entries may already be empty, hence the check; the step that follows lets the marked
            // stones be removed.
            for (const Stone::WeakPtr& old : treb().m_stonesInFlight)
                if (old)
                    old->markForDeletion();
            stepFrames(1);
            Stone* stone = shoot(type);
            ASSERT_NE(nullptr, stone);
            // The radius is looked up by the released stone's kind, not by the type that was shot.
            // For the small cluster that gives the 8 of a single stone and not the 18 of the
            // bundle, which no longer exists.
            const float radius = Trebuchet::getStoneInfo(stone->m_kind).m_radius;
            const float landing = predictLanding(Physics::getPosition(stone->getBody()),
                                                 Physics::getVelocity(stone->getBody()), radius);
            // The machine's pivot is at x = 270, so this rules out shots that drop at its feet or
            // fly backwards.
            EXPECT_GT(landing, 500.0f);
            // Holds the stone so that its fields can still be read if it is removed from the world
            // during the flight.
            Weft::SmartPtr<Stone> held(stone);
            if (!withKing)
            {
                // At most 300 frames, so a stone that never lands fails the assertion below
                // instead of hanging the test.
                for (int f = 0; f < 300 && !stone->m_hasLanded; ++f)
                    stepFrames(1);
                ASSERT_TRUE(stone->m_hasLanded);
                // A cluster's three stones start on one point and push apart a little first.
                const float tolerance = Trebuchet::getStoneInfo(type).m_count > 1 ? 30.0f : 10.0f;
                // For a cluster the stone followed is the first of the three, which keeps the
                // bundle's direction, so the same prediction applies to it.
                EXPECT_NEAR(landing, Physics::getPosition(stone->getBody()).x, tolerance);
                continue;
            }
            // The cast is needed because the death of the king is asked of a Character, while
            // createPiece hands back a piece.
            Character* king = dynamic_cast<Character*>(
                world()
                    .getPieceSet()
                    ->createPiece("c_k", Weft::Vector2f(landing, 392.0f), -1, true, 0.0f)
                    .get());
            // Keeps the king valid through his death, so that isDead and the final clean-up can
            // still use him.
            Weft::SmartPtr<Character> kingHeld(king);
            for (int f = 0; f < 300 && !king->isDead(); ++f)
                stepFrames(1);
            EXPECT_TRUE(king->isDead());
            // Shows that the stone itself reached a piece, so the death is not put down to some
            // other cause.
            EXPECT_GE(stone->m_nPieceHits, 1);
            // The king stands at the landing point of this type. Left there, he could stop the
            // stones of the types that follow.
            world().getPieceSet()->destroyPiece(king);
        }
    }
}

} // namespace
} // namespace GravelkeepTest
