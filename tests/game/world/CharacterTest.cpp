/*
 * Puts characters into a headless world and drives the ways they die: a falling wall, a contact
 * while tilted, fire, a direct die() and a crowd of roosting crows. Pieces come from the world's
 * PieceSet by code, and the effects are read back from recorded sounds, renderer calls, display
 * layers and achievement progress. The falling-wall cases place the pieces first, then set
 * m_nInitialCharacters from the current count, and only then step frames. Tests that take a
 * character out of its layer or have it destroyed hold a SmartPtr to it, since the helper hands
 * out a raw pointer.
 */
#include "game/world/Character.h"
#include "engine/display/ParticleEmitter.h"
#include "game/data/Achievements.h"
#include "game/data/PlayerInfo.h"
#include "game/data/Universe.h"
#include "game/world/Bird.h"
#include "game/world/Flock.h"
#include "game/world/Physics.h"
#include "game/world/PieceSet.h"
#include "support/HeadlessWorld.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace GravelkeepTest
{
namespace
{

using namespace Gravelkeep;

class CharacterTest : public HeadlessWorldTest
{
protected:
    PieceSet& set() { return *world().getPieceSet(); }
    // Gives null when the code makes a piece that is not a Character. The pointer owns nothing, so
    // it is good only while the world or the test holds the piece.
    Character* character(const char* code, float x, float y, float angle = 0.0f)
    {
        return dynamic_cast<Character*>(set().createPiece(code, Weft::Vector2f(x, y), -1, true, angle).get());
    }
    int64_t progress(int id) { return Achievements::getAchievement(id).m_progress; }
    // Matches on the prefix shared by the male and female cries, so an empty result means that no
    // death was heard at all.
    std::vector<std::string> deathCries() const
    {
        std::vector<std::string> names;
        for (const auto* sound : m_pAudioView->playedStartingWith("char_death"))
            names.push_back(sound->m_name);
        return names;
    }
    void SetUp() override
    {
        HeadlessWorldTest::SetUp();
        m_pAudioView = &audio();
    }
    // Crows made by hand, held by the test (the display list does not matter to the character).
    std::vector<Bird::Ptr> perch(Character& on, int count)
    {
        std::vector<Bird::Ptr> birds;
        for (int i = 0; i < count; ++i)
        {
            birds.emplace_back(new Bird(""));
            // Both sides of the link are set by hand: the bird knows its perch and the character
            // has the bird on its list. The crow tests later check that the perch is cleared when
            // the birds leave.
            birds.back()->m_pPerch = &on;
            on.addRoostingBird(birds.back().get());
        }
        return birds;
    }

    // Not owned, and null until SetUp has run. It gives the const deathCries() a way to the
    // recording.
    WeftTest::RecordingAudioSystem* m_pAudioView = nullptr;
};

TEST_F(CharacterTest, ListensToItsOwnContactsAndBurnsFourTimesSooner)
{
    Character* king = character("c_k", 1000, 392);
    EXPECT_EQ(std::vector<World::CollisionListener*>{king}, world().getCollisionListeners(king->getBody()));
    // The fire test below depends on this limit: its heat has to come out above 10.
    EXPECT_FLOAT_EQ(10.0f, king->m_flammabilityThreshold);
    EXPECT_EQ(20u, king->m_nMinBirdsForDeath);
    EXPECT_DOUBLE_EQ(7.0, king->m_durationFirstRoostToDeathCheck);
    EXPECT_FALSE(king->isDead());
    EXPECT_STREQ("Character", king->getClassName());
    EXPECT_EQ("Piece", king->getClassInfo()->getParent()->getName());
}

TEST_F(CharacterTest, TheCharacterTable)
{
    struct Row
    {
        const char* code;
        bool isMale;
        const char* dead;
    };
    const Row rows[] = {
        {"c_k", true, "character_kingDead.png"},      {"c_q", false, "character_queenDead.png"},
        {"c_p", false, "character_princessDead.png"}, {"c_s", true, "character_soldierDead.png"},
        {"c_n", true, "character_knightDead.png"},
    };
    for (const Row& row : rows)
    {
        const CharacterInfo* info = Character::getCharacterInfo(row.code);
        ASSERT_NE(nullptr, info) << row.code;
        EXPECT_EQ(row.isMale, info->m_isMale) << row.code;
        EXPECT_EQ(row.dead, info->m_deadTexture) << row.code;
    }
    // A code that is no character gives null, not a default entry.
    EXPECT_EQ(nullptr, Character::getCharacterInfo("w_w"));
    // The lookup has to work again straight after a reset, without any set-up call in between.
    Character::resetInfoTable();
    EXPECT_NE(nullptr, Character::getCharacterInfo("c_q"));
}

TEST_F(CharacterTest, StandingOnTheGroundOrOnAFloorItLives)
{
    Character* onGround = character("c_k", 1000, 392);
    set().createPiece("fl_w", Weft::Vector2f(1300, 420), -1, true, 0.0f);
    // Ten units higher than the king, because the floor piece lies between this character and the
    // ground.
    Character* onFloor = character("c_q", 1300, 382);
    set().m_nInitialCharacters = set().getCharacterCount();
    stepFrames(60);
    EXPECT_FALSE(onGround->isDead());
    EXPECT_FALSE(onFloor->isDead());
    EXPECT_TRUE(deathCries().empty());
    EXPECT_EQ(0, set().getKilledCharacterCount());
}

TEST_F(CharacterTest, AKingUnderAFallingWallDiesWithACryBloodAndHisDeadPicture)
{
    Character* king = character("c_k", 1000, 392);
    set().createPiece("w_w", Weft::Vector2f(1000, 250), -1, true, 90.0f);
    set().m_nInitialCharacters = set().getCharacterCount();
    stepFrames(60);
    ASSERT_TRUE(king->isDead());
    const std::vector<std::string> cries = deathCries();
    ASSERT_EQ(1u, cries.size());
    EXPECT_EQ("char_deathMale", cries[0].substr(0, 14));
    // The name ends in the number of the variant, after the 14 letters of "char_deathMale"; a name
    // ending in 3 gives 3 here.
    const int digit = std::stoi(cries[0].substr(14));
    EXPECT_GE(digit, 1);
    EXPECT_LE(digit, 4);
    EXPECT_EQ("character_kingDead.png", king->getTexture()->getName());
    // Full white means the dead picture is shown undimmed, unlike the fading of a character that
    // crows are eating.
    EXPECT_EQ(Weft::Color(0xFFFFFFFFu), king->m_color);
    EXPECT_EQ(1, set().getKilledCharacterCount());
    EXPECT_EQ(1, set().getCharacterCount()); // the body stays
    // One death moves all three achievements on by one; they do not wait for each other.
    for (int id : {ACHIEVEMENT_CHARACTERS_1, ACHIEVEMENT_CHARACTERS_2, ACHIEVEMENT_CHARACTERS_3})
        EXPECT_EQ(1, progress(id)) << id;
}

// A single write reports several steps. Counting only the rename makes one finished file count
// once.
bool countFileWrite(Weft::Platform::SettingsStore::WriteStep step, void* count)
{
    if (step == Weft::Platform::SettingsStore::WS_Renamed)
        ++*static_cast<int*>(count);
    return true;
}

TEST_F(CharacterTest, AKillInsideTheWorldStepWritesNothingUntilTheProgressIsFlushed)
{
    Universe::Ptr universe(new Universe("universe"));
    PlayerInfo::Ptr player(new PlayerInfo("playerInfo"));
    int writes = 0;
    // The hook keeps the address of a local variable, so it has to be taken out before this test
    // returns.
    Weft::Platform::SettingsStore::getInstance().setWriteStepHook(&countFileWrite, &writes);
    Character* king = character("c_k", 1000, 392);
    set().createPiece("w_w", Weft::Vector2f(1000, 250), -1, true, 90.0f);
    set().m_nInitialCharacters = set().getCharacterCount();
    stepFrames(60);
    EXPECT_TRUE(king->isDead());
    // The death happened during the steps above, yet it only marked the progress as unsaved.
    EXPECT_EQ(0, writes);
    EXPECT_TRUE(player->hasUnsavedAchievementProgress());

    player->flushAchievementProgress();
    EXPECT_EQ(1, writes);
    EXPECT_FALSE(player->hasUnsavedAchievementProgress());
    player->flushAchievementProgress(); // nothing pending
    EXPECT_EQ(1, writes);
    Weft::Platform::SettingsStore::getInstance().setWriteStepHook(nullptr, nullptr);
    // Both the test's reference and the singleton are let go before a new PlayerInfo is made. The
    // value checked below therefore has to come from the store, not from memory.
    player = nullptr;
    PlayerInfo::releaseInstance();
    PlayerInfo::Ptr again(new PlayerInfo("playerInfo"));
    EXPECT_EQ(1, again->getSavedAchievementProgress(ACHIEVEMENT_CHARACTERS_1));
    again = nullptr;
    PlayerInfo::releaseInstance();
    universe = nullptr;
    Universe::releaseInstance();
}

TEST_F(CharacterTest, ThePicturesOfADeathLoadWithTheCharacterNotInsideTheStepThatKillsIt)
{
    // Reduces the renderer's log to the loads of the two pictures a death needs, in the order they
    // were asked for. Other textures are ignored.
    const auto picturesOfDeath = [this] {
        std::vector<std::string> names;
        for (const std::string& call : renderer().callsNamed({"loadTexture"}))
            for (const char* name : {"character_kingDead.png", "particle_blood.png"})
                if (call.find(name) != std::string::npos)
                    names.push_back(name);
        return names;
    };
    renderer().clearCalls();
    Character* king = character("c_k", 1000, 392);
    // Creating the character is enough to load both pictures; no frame has been stepped yet.
    EXPECT_EQ((std::vector<std::string>{"character_kingDead.png", "particle_blood.png"}), picturesOfDeath());
    set().createPiece("w_w", Weft::Vector2f(1000, 250), -1, true, 90.0f);
    set().m_nInitialCharacters = set().getCharacterCount();
    renderer().clearCalls();
    // The frames are stepped by hand here, since the log has to be read between the update and the
    // drawing. The loop ends at the death, or after 60 frames if none comes.
    for (int frame = 0; frame < 60 && !king->isDead(); ++frame)
    {
        clock().advanceSeconds(1.0 / 30.0);
        stage().update();
        // Checked before drawing and with a log emptied after the previous frame, so a load found
        // here could only come from this update.
        EXPECT_TRUE(picturesOfDeath().empty()) << frame;
        renderer().renderDisplayList(&stage());
        renderer().clearCalls();
    }
    ASSERT_TRUE(king->isDead());
    EXPECT_EQ("character_kingDead.png", king->getTexture()->getName());
    auto* blood = dynamic_cast<Weft::ParticleEmitter*>(layer("Pieces").getChildByName("blood"));
    ASSERT_NE(nullptr, blood);
    // The emitter must already hold its texture in the frame of the death, although nothing was
    // loaded in that frame.
    ASSERT_NE(nullptr, blood->m_pParticleTexture.get());
    EXPECT_EQ("particle_blood.png", blood->m_pParticleTexture->getName());
}

TEST_F(CharacterTest, BloodSpurtsInTheCharactersLayerAndGoesWhenItsParticlesDo)
{
    Character* queen = character("c_q", 1000, 392);
    queen->die(false);
    Weft::ParticleEmitter* blood =
        dynamic_cast<Weft::ParticleEmitter*>(layer("Pieces").getChildByName("blood"));
    ASSERT_NE(nullptr, blood);
    EXPECT_EQ(queen->m_position, blood->m_position);
    // All five particles exist at once and spawning has already stopped, so the emitter can only
    // run empty.
    EXPECT_EQ(5u, blood->m_vecParticles.size());
    EXPECT_TRUE(blood->isSpawningStopped());
    EXPECT_EQ("char_deathFemale", deathCries().at(0).substr(0, 16));
    stepFrames(20); // 0.3 s of particle life, then the emitter removes itself
    EXPECT_EQ(nullptr, layer("Pieces").getChildByName("blood"));
}

TEST_F(CharacterTest, ATiltedCharacterDiesAtItsNextContactEvenFromBelow)
{
    // Starting angles of 5 and 4 degrees lie on either side of the limit. Nothing falls on either
    // character, so the ground is the only thing they touch.
    Character* tilted = character("c_s", 1000, 392, 5.0f);
    Character* upright = character("c_n", 1200, 392, 4.0f);
    stepFrames(2);
    EXPECT_TRUE(tilted->isDead());
    EXPECT_FALSE(upright->isDead());
    // A full turn is not wrapped: it counts as tilted.
    Character* turned = character("c_p", 1400, 392, 360.0f);
    stepFrames(2);
    EXPECT_TRUE(turned->isDead());
}

TEST_F(CharacterTest, FireKillsEvenWhenTheIgnitionItselfDoesNothing)
{
    Character* king = character("c_k", 1000, 392);
    // Without insulation the ignition does not take hold, which separates the two effects: the
    // king is not burning but is dead all the same.
    king->m_insulation = 0.0f;
    king->ignite(100.0f);
    EXPECT_FALSE(king->isBurning());
    EXPECT_TRUE(king->isDead());

    Character* queen = character("c_q", 1200, 392);
    // Here the heat does set the character alight, so burning and death are both expected.
    queen->applyHeat(2000.0f); // 12 > 10
    EXPECT_TRUE(queen->isBurning());
    EXPECT_TRUE(queen->isDead());
}

TEST_F(CharacterTest, ASecondDeathPlaysNothingAndCountsNothing)
{
    Character* king = character("c_k", 1000, 392);
    king->die(false);
    king->die(false);
    // The other argument makes no difference once the character is dead: it is not marked for
    // deletion, as an eaten one is.
    king->die(true);
    EXPECT_EQ(1u, deathCries().size());
    EXPECT_EQ(1, progress(ACHIEVEMENT_CHARACTERS_1));
    EXPECT_FALSE(king->isMarkedForDeletion());
}

TEST_F(CharacterTest, ACharacterOffTheDisplayListDiesWithoutBlood)
{
    Character* king = character("c_k", 1000, 392);
    // Keeps the king alive when the layer drops its reference; otherwise die() could be called on
    // a destroyed object.
    Weft::SmartPtr<Character> held(king);
    layer("Pieces").removeChild(king);
    king->die(false);
    EXPECT_TRUE(king->isDead());
    // The blood goes into the layer the character is in, and this character has none.
    EXPECT_EQ(nullptr, layer("Pieces").getChildByName("blood"));
}

TEST_F(CharacterTest, TwentyCrowsEatItAfterSevenSecondsNineteenGiveUp)
{
    // Nineteen is one short of m_nMinBirdsForDeath and twenty just reaches it. The kings stand at
    // x = 2900 and x = 3000, so the two runs do not share a place.
    for (int birds : {19, 20})
    {
        Character* king = character("c_k", 1000.0f + 100.0f * birds, 392);
        // The eaten king is taken out of the piece set, but the checks after that still read it.
        Weft::SmartPtr<Character> held(king);
        stepFrames(1);
        const double start = stage().getTime();
        std::vector<Bird::Ptr> crows = perch(*king, birds);
        EXPECT_DOUBLE_EQ(start, king->m_firstRoostTime);
        // Halfway, a full character fades; one short of full does not.
        stepFrames(105);
        // 105 frames of 1/30 s are 3.5 s, half of the 7 s wait, hence a progress of 0.5. With 19
        // birds the progress stays at 0 however much time has passed.
        if (birds == 20)
        {
            EXPECT_NEAR(0.5f, king->getBirdDeathProgress(), 0.01f);
            EXPECT_NE(Weft::Color(0xFFFFFFFFu), king->m_color);
            // Red falls together with alpha, so the fade scales the colour as well as the opacity.
            EXPECT_EQ(king->m_color.a(), king->m_color.r());
        }
        else
        {
            EXPECT_FLOAT_EQ(0.0f, king->getBirdDeathProgress());
            EXPECT_EQ(Weft::Color(0xFFFFFFFFu), king->m_color);
        }
        // Brings the total to 212 frames, about 7.07 s, just past the 7 s at which the character
        // is either eaten or left.
        stepFrames(107);
        if (birds == 20)
        {
            EXPECT_TRUE(king->isDead());
            EXPECT_TRUE(king->isMarkedForDeletion());
            EXPECT_EQ(-1, set().indexOfPiece(king));
            EXPECT_TRUE(deathCries().empty()); // eaten silently
        }
        else
        {
            EXPECT_FALSE(king->isDead());
            EXPECT_TRUE(king->m_roostingBirds.empty());
            // Back to 0, the value for no roost, so that a later crowd starts a new wait.
            EXPECT_EQ(0.0, king->m_firstRoostTime);
        }
        // Either way the crows left together.
        Flock* flock = crows[0]->m_pFlock.get();
        // The first crow's flock stands for all of them: the size and the loop below show that no
        // crow left in a flock of its own.
        ASSERT_NE(nullptr, flock);
        EXPECT_EQ(static_cast<size_t>(birds), flock->m_members.size());
        for (const Bird::Ptr& crow : crows)
        {
            EXPECT_EQ(flock, crow->m_pFlock.get());
            EXPECT_EQ(nullptr, crow->m_pPerch.get());
            EXPECT_FALSE(crow->m_isInterestedInCharacters);
        }
    }
    // Only the king with 19 crows is still counted. An eaten character leaves the set, while a
    // crushed one stays in it.
    EXPECT_EQ(1, set().getCharacterCount());
}

TEST_F(CharacterTest, TheFirstCrowsPerchNearTheHeadLaterOnesLower)
{
    // Set before the king is created, so that his size, and with it the range of perches, is
    // known: 24 wide and 66 high around the centre.
    setTextureSize("characters_king.png", 24, 66);
    Character* king = character("c_k", 1000, 392);
    std::vector<Bird::Ptr> crows = perch(*king, 25);
    const float h = 66.0f;
    for (size_t i = 0; i < crows.size(); ++i)
    {
        const Weft::Vector2f p = crows[i]->m_perchOffset;
        EXPECT_GE(p.x, -12.0f);
        EXPECT_LT(p.x, 12.0f);
        // The share of the 20 birds needed, counting this one. Birds 21 to 25 get more than 1 and
        // may sit at any height.
        const float r = static_cast<float>(i + 1) / 20.0f;
        if (r > 1.0f)
        {
            EXPECT_GE(p.y, -h / 2.0f);
            EXPECT_LT(p.y, h / 2.0f);
        }
        else
        {
            // The height moves down with r, give or take a twentieth of h. The first crow has r =
            // 0.05, so 3.3 - 33 = -29.7, and lands between -33 and -26.4, at the top. The tenth
            // has r = 0.5 and lands within 3.3 of the middle.
            EXPECT_GE(p.y, h * r - h / 2.0f - h / 20.0f - 1e-4f) << i;
            EXPECT_LT(p.y, h * r - h / 2.0f + h / 20.0f + 1e-4f) << i;
        }
    }
}

TEST_F(CharacterTest, ACharacterThatGoesSendsItsCrowsOff)
{
    // Declared outside the block so that the crows outlive the king and can be examined after he
    // is gone.
    std::vector<Bird::Ptr> crows;
    {
        // This reference keeps the king in existence through destroyPiece() and the frame after
        // it; it is released at the end of the block.
        Weft::SmartPtr<Character> king(character("c_k", 1000, 392));
        crows = perch(*king, 3);
        set().destroyPiece(king.get());
        stepFrames(1);
    }
    for (const Bird::Ptr& crow : crows)
        EXPECT_NE(nullptr, crow->m_pFlock.get());
}

} // namespace
} // namespace GravelkeepTest
