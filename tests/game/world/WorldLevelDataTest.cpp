/*
 * Checks how a level text becomes a background, an ambient loop and castle pieces, and how saving
 * turns the world back into text. The tests that load several texts go through the same round:
 * dropGame(), a new Game on the stage, loadLevelData(), the checks, then the view comes off the
 * stage. Sounds are read from the recording audio system, so a loop that starts, stops or never
 * begins shows up as a record.
 */
#include "game/world/Game.h"
#include "game/world/PieceSet.h"
#include "game/world/Trebuchet.h"
#include "game/world/World.h"
#include "support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace GravelkeepTest
{
namespace
{

using namespace Gravelkeep;
using WeftTest::RecordingAudioSystem;

class WorldLevelDataTest : public HeadlessWorldTest
{
};

TEST_F(WorldLevelDataTest, ABackgroundShowsItsPictureAndLoopsItsAmbience)
{
    struct Case
    {
        // An int, so a failing case prints a number; an int8_t would be streamed as a character.
        int index;
        const char* texture;
        const char* sound;
    };
    // Indices 20 and -1 lie outside the pictures and fall back to the same picture and sound as
    // index 1.
    const Case cases[] = {
        {0, "background_dawn.jpg", "sound_ambience_day"},
        {1, "bgTile.jpg", "sound_ambience_day"},
        {4, "background_night.jpg", "sound_ambience_night"},
        {11, "bg_island.jpg", "Beach"},
        {14, "bg_volcano.jpg", "BurningValley"},
        {15, "bg_city.jpg", "ambient_city"},
        {19, "bg_jungleMountain.jpg", "sound_ambience_day"},
        {20, "bgTile.jpg", "sound_ambience_day"},
        {-1, "bgTile.jpg", "sound_ambience_day"},
    };
    for (const Case& c : cases)
    {
        // Without this the loops of earlier cases would still be listed, and played()[0] would be
        // the first case's sound.
        audio().clearPlayed();
        world().setBackground(static_cast<int8_t>(c.index));
        EXPECT_EQ(c.texture, game().getBackgroundTileName()) << c.index;
        ASSERT_EQ(1u, audio().played().size()) << c.index;
        const RecordingAudioSystem::RecordedSound& loop = *audio().played()[0];
        EXPECT_EQ(c.sound, loop.m_name);
        EXPECT_TRUE(loop.m_isLooping);
        EXPECT_FLOAT_EQ(1.0f, loop.m_volume);
        // Compares addresses: the world must hold the very loop that was started, since that is
        // what it later stops.
        EXPECT_EQ(&loop, world().getAmbientSound());
    }
}

TEST_F(WorldLevelDataTest, ANewAmbientLoopStopsThePreviousOne)
{
    world().setBackground(3);
    // This pointer is read again after the loop has stopped, so the test relies on the recording
    // audio system keeping stopped sounds.
    RecordingAudioSystem::RecordedSound* first = audio().played().back();
    world().setBackground(4);
    EXPECT_TRUE(first->m_wasStopped);
    RecordingAudioSystem::RecordedSound* second = audio().played().back();
    EXPECT_TRUE(second->m_isPlaying);
    world().stopAmbientSound();
    EXPECT_TRUE(second->m_wasStopped);
    EXPECT_EQ(nullptr, world().getAmbientSound());
}

TEST_F(WorldLevelDataTest, TheWorldStopsItsAmbienceWhenItGoes)
{
    world().setBackground(7);
    RecordingAudioSystem::RecordedSound* loop = audio().played().back();
    dropGame();
    EXPECT_TRUE(loop->m_wasStopped);
}

TEST_F(WorldLevelDataTest, ABackgroundFieldIsReadOnlyBeforeTheFirstTilde)
{
    struct Case
    {
        const char* text;
        const char* texture;
        const char* sound; // null: no ambient loop
    };
    // The number is cut to its low byte: 256 becomes 0, the dawn picture, and 300 becomes 44,
    // which has no picture. An empty number before the tilde reads as 0. Without a tilde there is
    // no background field, so the default picture stays and no loop starts. A later tilde is
    // ignored.
    const Case cases[] = {
        {"5~", "bg_desert1.jpg", "sound_ambience_day"},
        {"", "bgTile.jpg", nullptr},
        {"w_w:0,364", "bgTile.jpg", nullptr},
        {"~", "background_dawn.jpg", "sound_ambience_day"},
        {"256~", "background_dawn.jpg", "sound_ambience_day"},
        {"300~", "bgTile.jpg", "sound_ambience_day"},
        {"3~w_w:0,364|~", "background_dusk.jpg", "sound_ambience_day"},
    };
    for (const Case& c : cases)
    {
        // A loop left from the previous row would make getAmbientSound() non-null in the rows that
        // expect silence.
        dropGame();
        audio().clearPlayed();
        Game::Ptr view(new Game("view"));
        stage().addChild(view.get());
        world().loadLevelData(c.text);
        EXPECT_EQ(c.texture, view->getBackgroundTileName()) << c.text;
        if (c.sound)
        {
            ASSERT_EQ(1u, audio().played().size()) << c.text;
            EXPECT_EQ(c.sound, audio().played()[0]->m_name);
        }
        else
        {
            EXPECT_TRUE(audio().played().empty()) << c.text;
            EXPECT_EQ(nullptr, world().getAmbientSound());
        }
        stage().removeChild(view.get());
    }
}

TEST_F(WorldLevelDataTest, SavingWritesTheBackgroundIndexOfThePicture)
{
    std::string text;
    world().saveLevelData(text);
    // A new game shows the default picture, which saves as index 1.
    EXPECT_EQ("1~", text);
    for (int index : {0, 2, 5, 19})
    {
        world().setBackground(static_cast<int8_t>(index));
        // The same string is passed each time, so saving must replace its contents rather than
        // append to them.
        world().saveLevelData(text);
        EXPECT_EQ(std::to_string(index) + "~", text);
    }
    // The index is looked up from the picture the game shows now, not remembered from
    // setBackground(); a picture without an index saves as 1.
    game().setBackgroundTile("something_else.png");
    world().saveLevelData(text);
    EXPECT_EQ("1~", text);
}

TEST_F(WorldLevelDataTest, ACastleSavedRightAfterLoadingGivesBackTheSameString)
{
    // Fractions, negative angles and angles beyond a full turn must come back as written: 540 is
    // not reduced to 180. The row with only "0~" must save no piece records.
    const char* const castles[] = {
        "3~w_w:-50,364@0|fl_w:-4,324@90|c_k:-20,392@0|",
        "14~p_t:100,250@-30|p_s:120.5,380.25@180|zz:7,8@540|c_n:-1350,392@0|",
        "0~",
        "19~fs_d:-0.5,420@-0.5|",
    };
    for (const char* castle : castles)
    {
        dropGame();
        Game::Ptr view(new Game("view"));
        stage().addChild(view.get());
        world().loadLevelData(castle);
        std::string saved;
        world().saveLevelData(saved);
        EXPECT_EQ(castle, saved);
        stage().removeChild(view.get());
    }
}

TEST_F(WorldLevelDataTest, EveryMalformedCastleLeavesTheWorldEmpty)
{
    // One bad record discards the good ones before it, as in the row ending in "x". The value 1e30
    // fits a float and is still refused as a position, while 1e39 is beyond the float range.
    const char* const castles[] = {
        "",
        "5~",
        "w_w:0,364 |",
        "w_w:0,364@|",
        "w_w:0,364|c_k:5,392@0|x",
        "w_w:0,364||c_k:5,392",
        "7~w_w 0,364|",
        "w_w:nan,364|",
        "w_w:0,inf|",
        "w_w:1e30,364|",
        "w_w:0,364@1e39|",
    };
    for (const char* castle : castles)
    {
        dropGame();
        Game::Ptr view(new Game("view"));
        stage().addChild(view.get());
        // A marker value: a load that places pieces counts the characters anew, so 7 survives only
        // if the count was left untouched.
        world().getPieceSet()->m_nInitialCharacters = 7;
        world().loadLevelData(castle);
        EXPECT_EQ(0, world().getPieceSet()->getPieceCount()) << castle;
        EXPECT_EQ(7, world().getPieceSet()->m_nInitialCharacters) << castle;
        EXPECT_EQ(Trebuchet::TREBUCHET_READY, world().getTrebuchet()->m_state) << castle;
        stepFrames(1);
        stage().removeChild(view.get());
    }
}

TEST_F(WorldLevelDataTest, ALevelTextOfMorePiecesThanACastleMayHaveIsRefusedWithAnErrorLine)
{
    const auto pile = [](size_t n, const std::string& record) {
        std::string text = "19~";
        for (size_t i = 0; i < n; ++i)
            text += record;
        return text;
    };
    // The first two rows sit on either side of the limit. The expected message spells out 120, so
    // changing kMaxPieces means changing that text too.
    const struct
    {
        size_t pieces;
        const char* record;
        bool loads;
    } cases[] = {
        {PieceSet::kMaxPieces, "c_k:150,260@0|", true},
        {PieceSet::kMaxPieces + 1, "c_k:150,260@0|", false},
        {3000, "c_k:150,260@0|", false}, // characters stacked at one spot
        {20000, "w_w:0,364@0|", false},
    };
    for (const auto& c : cases)
    {
        dropGame();
        Game::Ptr view(new Game("view"));
        stage().addChild(view.get());
        testing::internal::CaptureStderr();
        world().loadLevelData(pile(c.pieces, c.record));
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(world().getPieceSet()->getPieceCount(), c.loads ? static_cast<int>(c.pieces) : 0) << c.pieces;
        EXPECT_EQ(log, c.loads ? std::string()
                               : "ERROR: World: the level text holds " + std::to_string(c.pieces) +
                                     " pieces, more than the 120 a castle may have. Nothing is loaded.\n")
            << c.pieces;
        // The background is set all the same, as for a malformed castle.
        EXPECT_EQ("bg_jungleMountain.jpg", game().getBackgroundTileName());
        // For the accepted row this also runs the physics with the full number of pieces stacked
        // at one spot.
        stepFrames(2);
        stage().removeChild(view.get());
    }
}

TEST_F(WorldLevelDataTest, RecordsLoadAtTheirPlacesInOrder)
{
    world().loadLevelData("w_w:0,364");
    PieceSet& set = *world().getPieceSet();
    ASSERT_EQ(1, set.getPieceCount());
    // Record positions are relative to x 1350, so x 0 lands at 1350; y is taken as it is. The
    // final bar and the angle may be left out, the angle then being 0.
    EXPECT_EQ(Weft::Vector2f(1350.0f, 364.0f), set.getPiece(0, nullptr)->m_position);
    EXPECT_FLOAT_EQ(0.0f, set.getPiece(0, nullptr)->m_rotationDegrees);
    EXPECT_EQ("bgTile.jpg", game().getBackgroundTileName());
    EXPECT_EQ(nullptr, world().getAmbientSound());
    EXPECT_EQ(0, set.m_nInitialCharacters);

    // Loading again adds after the pieces already there; the characters are counted anew.
    world().loadLevelData("w_s:10,364@45junk|c_q:40,392|c_k:60,392");
    // One piece from the first load plus three new ones. The angle "45junk" reads as 45, because
    // reading stops where the number ends.
    ASSERT_EQ(4, set.getPieceCount());
    EXPECT_EQ("w_s", set.getPiece(1, nullptr)->getCode());
    EXPECT_FLOAT_EQ(45.0f, set.getPiece(1, nullptr)->m_rotationDegrees);
    EXPECT_EQ("c_q", set.getPiece(2, nullptr)->getCode());
    EXPECT_EQ("c_k", set.getPiece(3, nullptr)->getCode());
    // Only c_q and c_k count as characters; w_s does not.
    EXPECT_EQ(2, set.m_nInitialCharacters);
    // The layer's child order matches the order in the set.
    EXPECT_EQ(layer("Pieces").getChildAt(3), set.getPiece(3, nullptr));
}

} // namespace
} // namespace GravelkeepTest
