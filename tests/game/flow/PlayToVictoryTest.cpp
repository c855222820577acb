// A castle of the campaign played from the first tap to the victory screen, by touches at the
// world and at the HUD's buttons through the stage's touch entry, frame by frame; the result is
// then found in the settings store by the progress of a fresh start.
#include "engine/core/SharedObject.h"
#include "engine/display/TextField.h"
#include "game/flow/InteractionModeFrontEnd.h"
#include "game/flow/InteractionModePlay.h"
#include "game/world/Game.h"
#include "game/world/PieceSet.h"
#include "game/world/World.h"
#include "support/GameStageFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace Weft;
using namespace Gravelkeep;

namespace
{

// One area of one castle: a king alone where a stone released 27 frames into the swing comes down.
const char* const s_campaign = R"(<universe><continents>
  <object class="Continent" name="Arcturia"><areas>
    <object class="ContinentArea" name="Meadow"><levels>
      <object class="LevelInfo" name="loneKing">
        <property name="levelName">The Lone King</property>
        <property name="shotsForGold">1</property>
        <property name="shotsForSilver">2</property>
        <property name="shotsForBronze">3</property>
        <property name="levelData">1~c_k:257,392@0|</property>
      </object>
    </levels></object>
  </areas></object>
</continents></universe>)";

// Frames from the arming tap to the releasing tap.
const int s_swingFrames = 27;

class PlayToVictoryTest : public WeftTest::GameStageTest
{
protected:
    // A tap over the world: the middle of the game view's background.
    void tapWorld()
    {
        Game* game = Game::getInstance();
        ASSERT_NE(game, nullptr);
        touches().tap(WeftTest::centreOnStage(*game->getLayer("background")));
    }
};

TEST_F(PlayToVictoryTest, ACastleIsCrushedWithOneShotAndTheGoldMedalIsKept)
{
    loadCampaign(s_campaign);
    LevelInfo* castle = Universe::getInstance()->getContinent(0)->getArea(0)->getLevel(0);
    ASSERT_NE(castle, nullptr);
    createStage();
    step(16); // the splash has faded
    // The area screen's play button does this.
    stage().playLevel(castle);
    InteractionModePlay* play = stage().getInteractionModePlay();
    HUDGame* hud = play->getHUD();
    step(8); // the HUD has slid in
    ASSERT_EQ(World::getInstance()->getPieceSet()->m_nInitialCharacters, 1);

    tapWorld(); // leaves the view of the castle for the trebuchet
    tapWorld(); // arms
    step(s_swingFrames);
    tapWorld(); // releases
    ASSERT_EQ(play->getShots(), 1);

    int frames = 0;
    while (!hud->getVictoryScreenHost()->isRestored() && frames < 30 * 20)
    {
        step();
        ++frames;
    }
    ASSERT_TRUE(hud->getVictoryScreenHost()->isRestored()) << "no victory within 20 s";
    EXPECT_TRUE(play->hasWon());
    EXPECT_EQ(World::getInstance()->getPieceSet()->getKilledCharacterCount(), 1);
    EXPECT_NE(audio().findBuffer("WinHorn"), nullptr);
    DisplayObject* medal = find(hud, "victoryScreenHost/victoryScreen/medal");
    ASSERT_NE(medal, nullptr);
    EXPECT_EQ(dynamic_cast<Sprite*>(medal)->getTexture()->getName(), "medalGold_large.png");
    EXPECT_EQ(dynamic_cast<TextField*>(find(hud, "victoryScreenHost/victoryScreen/shotsCrushed"))->m_text,
              "CASTLE CRUSHED IN 1 SHOT");

    touches().tap(*find(hud, "victoryScreenHost/victoryScreen/continue"));
    EXPECT_EQ(stage().getCurrentMode(), static_cast<InteractionMode*>(stage().getInteractionModeFrontEnd()));
    step(20);
    EXPECT_EQ(Game::getInstance(), nullptr);

    // A fresh start reads the result back from the settings store.
    destroyStage();
    restartProgress();
    EXPECT_TRUE(m_pPlayerInfo->isCastleCrushed(castle));
    EXPECT_EQ(m_pPlayerInfo->getMinShotsCrushed(castle), 1);
    EXPECT_EQ(m_pPlayerInfo->countCastlesWithMedal(Accomplishment::Gold, nullptr), 1u);
    SharedObject::Ptr stored = SharedObject::getLocal("castles-crushed");
    int shots = 0;
    ASSERT_TRUE(PlayerInfo::readInt(stored->getData().m_children["Meadow"].m_children["0"], "minShotsCrushed",
                                    shots));
    EXPECT_EQ(shots, 1);
}

} // namespace
