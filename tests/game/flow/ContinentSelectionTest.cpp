// The trebuchet of a castle entered through the game stage reads and keeps the player's last
// projectile choice of that castle's continent, not the one kept for castles outside the campaign.
#include "game/data/PlayerInfo.h"
#include "game/data/StoneType.h"
#include "game/data/Universe.h"
#include "game/world/Trebuchet.h"
#include "game/world/World.h"
#include "support/GameStageFixture.h"

#include <gtest/gtest.h>

using namespace Weft;
using namespace Gravelkeep;

namespace
{

const char* const s_campaign = R"(<universe><continents>
  <object class="Continent" name="Arcturia"><areas>
    <object class="ContinentArea" name="Meadow"><levels>
      <object class="LevelInfo" name="loneKing">
        <property name="levelData">1~c_k:257,392@0|</property>
      </object>
    </levels></object>
  </areas></object>
</continents></universe>)";

using ContinentSelectionTest = WeftTest::GameStageTest;

TEST_F(ContinentSelectionTest, TheTrebuchetUsesTheSelectionOfItsCastlesContinent)
{
    loadCampaign(s_campaign);
    Continent* continent = Universe::getInstance()->getContinent(0);
    LevelInfo* castle = continent->getArea(0)->getLevel(0);
    createStage();
    step(16);
    PlayerInfo* player = PlayerInfo::getInstance();
    ASSERT_NE(player, nullptr);
    player->setLastSelectedStoneType(continent, STONE_MEDIUM);
    player->setLastSelectedStoneType(nullptr, STONE_LARGE);

    stage().playLevel(castle);
    step(8);
    Trebuchet* trebuchet = World::getInstance()->getTrebuchet();
    ASSERT_NE(trebuchet, nullptr);
    EXPECT_EQ(continent, trebuchet->getContinent());
    EXPECT_EQ(STONE_MEDIUM, trebuchet->getSelectedStoneType());

    trebuchet->selectStoneType(STONE_BOMB); // what the ammunition palette does
    EXPECT_EQ(STONE_BOMB, player->getLastSelectedStoneType(continent));
    EXPECT_EQ(STONE_LARGE, player->getLastSelectedStoneType(nullptr));

    // A castle outside the campaign reads the other record.
    LevelInfo::Ptr loose(new LevelInfo("loose"));
    loose->m_levelData = "1~c_k:257,392@0|";
    stage().playLevel(loose.get());
    step(8);
    trebuchet = World::getInstance()->getTrebuchet();
    ASSERT_NE(trebuchet, nullptr);
    EXPECT_EQ(nullptr, trebuchet->getContinent());
    EXPECT_EQ(STONE_LARGE, trebuchet->getSelectedStoneType());
}

} // namespace
