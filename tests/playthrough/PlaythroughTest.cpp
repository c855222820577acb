// The game played from its start as a player plays it: the real application with its preloader,
// the OpenGL ES renderer on Mesa's offscreen surface, silent audio and a temporary settings
// folder; every step a touch at a named display object, frame by frame. A screenshot of each
// screen goes to the playthrough folder of the build, one subfolder per renderer.
#include "common/ImageIO.h"
#include "engine/display/SimpleButton.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/data/Universe.h"
#include "game/editor/HUDEditing.h"
#include "game/editor/InteractionModeEdit.h"
#include "game/editor/InteractionModeTest.h"
#include "game/flow/FrontEnd.h"
#include "game/flow/InteractionModeFrontEnd.h"
#include "game/flow/InteractionModePlay.h"
#include "game/flow/StageGVK.h"
#include "game/ui/HUDGame.h"
#include "game/world/Game.h"
#include "game/world/PieceSet.h"
#include "game/world/Trebuchet.h"
#include "game/world/World.h"
#include "platform/SettingsStore.h"
#include "playthrough/GamePlayer.h"
#include "support/GLTestSanitizerOptions.h"
#include "support/HeadlessGL.h"
#include "support/TempDataDir.h"
#include "support/UITestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#ifndef GRAVELKEEP_PLAYTHROUGH_DIR
#error "GRAVELKEEP_PLAYTHROUGH_DIR must name the screenshot folder"
#endif

using namespace Gravelkeep;
using namespace Weft;
using Playthrough::GamePlayer;
using Playthrough::HeadlessTablet;
using Playthrough::Screenshot;

namespace
{

const std::string kMainMenu = "frontEnd/mainMenu/main-container/";
const std::string kGoForth = "frontEnd/goForthHost/goForth/goForthButton";
const std::string kContinentGo = "frontEnd/continentScreenHost/continentScreen/go";
const std::string kRegionPlacards = "frontEnd/regionScreenHost/regionScreen/placardContainer/";
const std::string kAreaScreen = "frontEnd/areaScreenHost/areaScreen/";
const std::string kCastleInfoHost = kAreaScreen + "castleInfoHost";
const std::string kCastleInfo = kCastleInfoHost + "/castleInfo/";
const std::string kCredits = "frontEnd/mainMenu/credits-screen";
const std::string kRankScreen = "frontEnd/rankScreenHost/rankScreen/";
const std::string kVictoryScreen = "hudGame/victoryScreenHost/victoryScreen";
const std::string kEditor = "HUDEditing/";
const std::string kToolBar = kEditor + "buttonDisplay/";
const std::string kPalette = kEditor + "palette-host/palette/";

// The longest wait for a screen to come to rest: every tween of the menus ends within a second.
const int kSettleFrames = 60;
// From the arming tap to the releasing one: a small stone thrown from there brings the first
// castle down.
const int kSwingFrames = 37;
// The longest flight of a stone and fall of a castle.
const int kShotFrames = 150;
// A child's exit status when it cannot make its context.
const int kNoContext = 77;
// Set in the fresh process that plays through the ES 1 renderer.
const char* const kChildVariable = "GRAVELKEEP_PLAYTHROUGH_CHILD";

// The folder of one run's screenshots, emptied of an earlier run's.
std::string freshShotFolder(const std::string& run)
{
    const std::string folder = std::string(GRAVELKEEP_PLAYTHROUGH_DIR) + "/" + run;
    WeftTest::removeTree(folder);
    return folder;
}

HUDPanelContainer* hostAt(GamePlayer& player, const std::string& path)
{
    return dynamic_cast<HUDPanelContainer*>(player.find(path));
}

// The splash gone and every host of the menus at rest.
bool menusAtRest(GamePlayer& player)
{
    StageGVK& stage = player.stage();
    const FrontEnd& frontEnd = *stage.getFrontEnd();
    if (stage.m_pDefaultPNGHost || frontEnd.isTweening())
        return false;
    for (const HUDPanelContainer* host :
         {frontEnd.m_pGoForthHost.get(), frontEnd.m_pContinentScreenHost.get(),
          frontEnd.m_pRegionScreenHost.get(), frontEnd.m_pAreaScreenHost.get(),
          frontEnd.m_pRankScreenHost.get(), frontEnd.m_pContinentRewardScreenHost.get(),
          hostAt(player, kCastleInfoHost)})
        if (host->isTweening())
            return false;
    return true;
}

// Taps at a named object, then lets the menus come to rest.
void tapAndSettle(GamePlayer& player, const std::string& path)
{
    ASSERT_TRUE(player.tap(path)) << path << " is not on screen";
    ASSERT_TRUE(player.runUntil([&] { return menusAtRest(player); }, kSettleFrames)) << "after " << path;
}

FrontEnd::State frontEndState(GamePlayer& player)
{
    return player.stage().getFrontEnd()->m_currentState;
}

// How much of a named sprite's own picture shows where it stands (drawn at its own size).
double pictureShows(GamePlayer& player, const Screenshot& shot, const std::string& path)
{
    const Sprite* sprite = dynamic_cast<Sprite*>(player.find(path));
    if (!sprite || !sprite->getTexture())
    {
        ADD_FAILURE() << path << " has no picture";
        return 0.0;
    }
    return shot.likeness(sprite->getTexture()->getName(), sprite->localToGlobal(sprite->m_pivot));
}

std::string castleText()
{
    std::string text;
    World::getInstance()->saveLevelData(text);
    return text;
}

int pieceCount()
{
    return World::getInstance()->getPieceSet()->getPieceCount();
}

// A tap on the world at a point of the game view's space.
void tapWorld(GamePlayer& player, const Vector2f& gamePoint)
{
    player.tapAt(Game::getInstance()->localToGlobal(gamePoint));
}

// Boot, main menu, NEW GAME, the letter, the continents, the first region, its first area, the
// first castle's information and its play button: the castle is on show in play mode.
void walkToTheFirstCastle(GamePlayer& player)
{
    ASSERT_TRUE(player.boot());
    const Universe& universe = *Universe::getInstance();
    ASSERT_GT(universe.getContinentCount(), 0u);
    const Continent& continent = *universe.getContinent(0);
    ASSERT_GT(continent.getAreaCount(), 0u);
    const ContinentArea& area = *continent.getArea(0);
    ASSERT_GT(area.getLevelCount(), 0u);

    // A touch at a stage point arrives there.
    const Vector2f arrived = Renderer::getInstance()->unproject(player.toPixels(Vector2f(-300, 200)));
    EXPECT_NEAR(arrived.x, -300.0f, 0.01f);
    EXPECT_NEAR(arrived.y, 200.0f, 0.01f);

    ASSERT_TRUE(player.runUntil([&] { return menusAtRest(player); }, kSettleFrames));
    EXPECT_EQ(player.stage().getCurrentMode(), player.stage().getInteractionModeFrontEnd());
    Screenshot shot = player.shoot("main-menu");
    EXPECT_GT(shot.countColours(), 16u);
    EXPECT_GT(shot.likeness("mainMenu_bg.jpg"), 0.6);
    // Without progress CONTINUE is dimmed.
    const Vector2f continuePlace = player.find(kMainMenu + "continue")->localToGlobal(Vector2f(0, 0));
    EXPECT_LT(shot.likeness("text_Continue_up.png", continuePlace), 0.2);

    tapAndSettle(player, kMainMenu + "newGame");
    EXPECT_EQ(frontEndState(player), FrontEnd::FS_GoForth);
    shot = player.shoot("go-forth-letter");
    EXPECT_GT(shot.likeness("introScreenBackground.jpg"), 0.6);
    EXPECT_LT(shot.likeness("mainMenu_bg.jpg"), 0.4);

    tapAndSettle(player, kGoForth);
    EXPECT_EQ(frontEndState(player), FrontEnd::FS_ContinentScreen);
    shot = player.shoot("continents");
    EXPECT_GT(shot.likeness("ContinentScreen.jpg"), 0.6);

    tapAndSettle(player, kContinentGo);
    EXPECT_EQ(frontEndState(player), FrontEnd::FS_RegionScreen);
    shot = player.shoot("region");
    EXPECT_GT(shot.likeness(continent.m_regionMapTextureName), 0.6);
    EXPECT_LT(shot.likeness("ContinentScreen.jpg"), 0.4);

    tapAndSettle(player, kRegionPlacards + area.getName());
    EXPECT_EQ(frontEndState(player), FrontEnd::FS_AreaScreen);
    shot = player.shoot("area");
    EXPECT_GT(shot.likeness(area.m_areaMapTextureName), 0.6);
    EXPECT_LT(shot.likeness(continent.m_regionMapTextureName), 0.4);

    tapAndSettle(player, kAreaScreen + "0");
    EXPECT_TRUE(hostAt(player, kCastleInfoHost)->isRestored());
    shot = player.shoot("castle-information");
    EXPECT_GT(pictureShows(player, shot, kCastleInfoHost + "/castleInfo"), 0.6);
    EXPECT_GT(shot.likeness(area.m_areaMapTextureName), 0.3);

    ASSERT_TRUE(player.tap(kCastleInfo + "buttonPlay"));
    StageGVK& stage = player.stage();
    EXPECT_EQ(stage.getCurrentMode(), stage.getInteractionModePlay());
    EXPECT_EQ(stage.m_currentLevelBeingPlayed.get(), area.getLevel(0));
    // The menus slide away; the world stays.
    ASSERT_TRUE(player.runUntil([&] { return !stage.getFrontEnd()->isTweening(); }, kSettleFrames));
    ASSERT_NE(stage.getGame(), nullptr);
    ASSERT_NE(World::getInstance(), nullptr);
    EXPECT_GT(World::getInstance()->getPieceSet()->getCharacterCount(), 0);
    shot = player.shoot("castle");
    EXPECT_GT(shot.countColours(), 16u);
    EXPECT_LT(shot.likeness(area.m_areaMapTextureName), 0.4);
}

// A HUD's meta panel opened by its tab, when it is closed.
void openMeta(GamePlayer& player, HUD& hud)
{
    if (hud.isMetaShown())
        return;
    ASSERT_TRUE(player.tap(hud, "meta-host/meta/hide-show"));
    ASSERT_TRUE(player.runUntilAtRest(hud, kSettleFrames));
    EXPECT_TRUE(hud.isMetaShown());
}

// Where a finger lands on a layer of the world: the middle of what it draws.
Vector2f onLayer(const char* layer)
{
    return WeftTest::centreOnStage(*Game::getInstance()->getLayer(layer));
}

// Shot after shot, each swung for the same time, until the castle's last character is dead;
// then the victory screen with its medal.
void playUntilTheCastleFalls(GamePlayer& player)
{
    InteractionModePlay& play = *player.stage().getInteractionModePlay();
    const LevelInfo& castle = *player.stage().m_currentLevelBeingPlayed;
    Trebuchet& trebuchet = *World::getInstance()->getTrebuchet();
    HUDGame& hud = *play.getHUD();

    // The first tap leaves the view of the castle for the trebuchet.
    player.tapAt(onLayer("Pieces"));
    player.run(kSettleFrames);
    Screenshot shot = player.shoot("trebuchet");
    EXPECT_GT(shot.countColours(), 16u);
    EXPECT_GT(pictureShows(player, shot, "hudGame/panelGameHost/panelGame"), 0.6);

    // The meta panel, and its RANKS over the castle.
    openMeta(player, hud);
    player.shoot("play-meta");
    ASSERT_TRUE(player.tap(hud, "meta-host/meta/rank"));
    ASSERT_TRUE(player.runUntilAtRest(hud, kSettleFrames));
    EXPECT_TRUE(player.find(hud, "panelRankScreen/rankScreen")->isRenderable());
    player.shoot("play-ranks");
    ASSERT_TRUE(player.tap(hud, "panelRankScreen/rankScreen/back"));
    ASSERT_TRUE(player.runUntilAtRest(hud, kSettleFrames));
    EXPECT_FALSE(hud.isMetaShown());

    for (int shots = 1; !play.hasWon() && shots <= castle.m_shotsForBronze; ++shots)
    {
        ASSERT_EQ(trebuchet.m_state, Trebuchet::TREBUCHET_READY) << "shot " << shots;
        const Vector2f machine = onLayer("Trebuchet");
        player.press(machine);
        player.run(1);
        player.lift();
        player.run(kSwingFrames - 1);
        ASSERT_EQ(trebuchet.m_state, Trebuchet::TREBUCHET_SWINGING) << "shot " << shots;
        player.press(machine);
        player.run(1);
        player.lift();
        EXPECT_EQ(trebuchet.m_state, Trebuchet::TREBUCHET_RELEASED);
        EXPECT_EQ(play.getShots(), shots);
        if (shots == 1)
        {
            player.run(15);
            shot = player.shoot("first-stone-in-flight");
            EXPECT_GT(shot.countColours(), 16u);
        }
        if (!player.runUntil([&] { return play.hasWon(); }, kShotFrames))
        {
            // The stone has landed and the castle still stands: reload.
            player.tapAt(onLayer("Trebuchet"));
            player.run(kSettleFrames / 2);
        }
    }
    ASSERT_TRUE(play.hasWon()) << "the castle stands after " << play.getShots() << " shots";
    const Screenshot crushed = player.shoot("castle-crushed");

    // Two seconds later the result is recorded and the victory screen fades in over the world.
    HUDPanelContainer& victoryHost = *hud.getVictoryScreenHost();
    ASSERT_TRUE(player.runUntil([&] { return victoryHost.isRestored(); }, 3 * kSettleFrames));
    EXPECT_EQ(PlayerInfo::getInstance()->getMinShotsCrushed(&castle), play.getShots());
    shot = player.shoot("victory");
    const Sprite& victory = *hud.getVictoryScreen();
    ASSERT_NE(victory.getTexture(), nullptr);
    EXPECT_EQ(victory.getTexture()->getName(), "VictoryScreen_full.png");
    const Sprite* medal = dynamic_cast<Sprite*>(player.find(kVictoryScreen + "/medal"));
    ASSERT_NE(medal, nullptr);
    EXPECT_TRUE(medal->isRenderable());
    ASSERT_NE(medal->getTexture(), nullptr);
    EXPECT_EQ(medal->getTexture()->getName(), play.getShots() <= castle.m_shotsForGold ? "medalGold_large.png"
                                              : play.getShots() <= castle.m_shotsForSilver
                                                  ? "medalSilver_large.png"
                                                  : "medalBronze_large.png");
    const TextField* text = dynamic_cast<TextField*>(player.find(kVictoryScreen + "/shotsCrushed"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_text, "CASTLE CRUSHED IN " + std::to_string(play.getShots()) +
                                (play.getShots() == 1 ? " SHOT" : " SHOTS"));
    const Vector2f size = victory.getTextureWindowSize();
    EXPECT_GT(shot.changedFrom(crushed, victory.localToGlobal(victory.m_pivot), size * 0.8f), 0.6);
}

// The victory screen's continue: back to the area's map, the castle shown crushed with its medal.
void continueToTheCrushedCastle(GamePlayer& player)
{
    StageGVK& stage = player.stage();
    ASSERT_TRUE(player.tap(kVictoryScreen + "/continue"));
    EXPECT_EQ(stage.getCurrentMode(), stage.getInteractionModeFrontEnd());
    ASSERT_TRUE(player.runUntil([&] { return menusAtRest(player) && !stage.getGame(); }, 2 * kSettleFrames));
    EXPECT_EQ(frontEndState(player), FrontEnd::FS_AreaScreen);
    const Screenshot shot = player.shoot("area-castle-crushed");
    const Sprite* icon = dynamic_cast<Sprite*>(player.find(kAreaScreen + "0"));
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->getTexture(), nullptr);
    EXPECT_EQ(icon->getTexture()->getName(), "campaignMap_castleCrushed.png");
    EXPECT_NE(player.find(kAreaScreen + "0/medal"), nullptr);
    const Vector2f where = icon->localToGlobal(icon->m_pivot);
    EXPECT_GT(shot.likeness("campaignMap_castleCrushed.png", where, icon->m_scale.x), 0.35);
    EXPECT_LT(shot.likeness("campaignMap_castle.png", where, icon->m_scale.x), 0.2);
}

// After a fresh start on the same settings the main menu offers CONTINUE first, and it leads to
// the continents.
void findContinueAfterAFreshStart(GamePlayer& player)
{
    ASSERT_TRUE(player.boot());
    ASSERT_TRUE(player.runUntil([&] { return menusAtRest(player); }, kSettleFrames));
    const Screenshot shot = player.shoot("main-menu-with-progress");
    EXPECT_GT(shot.likeness("mainMenu_bg.jpg"), 0.6);
    const SimpleButton* continueButton = dynamic_cast<SimpleButton*>(player.find(kMainMenu + "continue"));
    const DisplayObject* newGame = player.find(kMainMenu + "newGame");
    ASSERT_NE(continueButton, nullptr);
    ASSERT_NE(newGame, nullptr);
    EXPECT_TRUE(continueButton->isEnabled());
    EXPECT_LT(continueButton->m_position.y, newGame->m_position.y);
    EXPECT_GT(pictureShows(player, shot, kMainMenu + "continue/out"), 0.6);

    tapAndSettle(player, kMainMenu + "credits");
    EXPECT_GT(pictureShows(player, player.shoot("credits"), kCredits), 0.6);
    tapAndSettle(player, kCredits + "/credits-back");
    EXPECT_TRUE(player.find(kMainMenu + "newGame")->isRenderable());

    tapAndSettle(player, kMainMenu + "rank");
    EXPECT_EQ(frontEndState(player), FrontEnd::FS_RankScreen);
    player.shoot("ranks");
    // An achievement's information, then the strip swiped on to the next rank.
    tapAndSettle(player, kRankScreen + "rank_container/rank_0/achieve_0/achieve_0");
    const TextField* description = dynamic_cast<TextField*>(player.find(kRankScreen + "achieve_desc"));
    ASSERT_NE(description, nullptr);
    EXPECT_FALSE(description->m_text.empty());
    player.shoot("ranks-achievement");
    const std::string shownFirst = description->m_text;
    // Slowly, so the strip comes to rest at the next card.
    player.swipe(Vector2f(300, -60), Vector2f(-300, -60), 40);
    player.run(kSettleFrames);
    EXPECT_TRUE(player.find(kRankScreen + "rank_container/rank_1")->isRenderable());
    EXPECT_NE(description->m_text, shownFirst);
    player.shoot("ranks-swiped");
    tapAndSettle(player, kRankScreen + "back");
    EXPECT_EQ(frontEndState(player), FrontEnd::FS_MainMenu);

    tapAndSettle(player, kMainMenu + "continue");
    EXPECT_EQ(frontEndState(player), FrontEnd::FS_ContinentScreen);
    EXPECT_GT(player.shoot("continents-again").likeness("ContinentScreen.jpg"), 0.6);
    tapAndSettle(player, "frontEnd/continentScreenHost/continentScreen/back");
    EXPECT_EQ(frontEndState(player), FrontEnd::FS_MainMenu);
}

// A tab of the palette and an item on its page.
void choosePiece(GamePlayer& player, const std::string& tab, const std::string& code)
{
    ASSERT_TRUE(player.tap(kPalette + "tab-host/" + tab + "-tab/button"));
    player.run(10);
    ASSERT_TRUE(player.tap(kPalette + tab + "-page/" + code + "/item"));
    player.run(10);
}

// From the main menu's CREATE into the editor: two walls and a board on them from the palette,
// an undo and a redo. built receives the castle's level text.
void buildACastleInTheEditor(GamePlayer& player, std::string& built)
{
    tapAndSettle(player, kMainMenu + "edit");
    StageGVK& stage = player.stage();
    ASSERT_EQ(stage.getCurrentMode(), stage.getInteractionModeEdit());
    ASSERT_TRUE(player.runUntil([&] { return !stage.getFrontEnd()->isTweening(); }, kSettleFrames));
    EXPECT_EQ(pieceCount(), 0);
    const Screenshot empty = player.shoot("editor");
    EXPECT_GT(empty.countColours(), 16u);
    EXPECT_LT(empty.likeness("mainMenu_bg.jpg"), 0.4);
    EXPECT_GT(pictureShows(player, empty, kEditor + "buttonDisplay"), 0.6);
    // The closed palette's edge, between two of its tabs, is the palette's, not the world's.
    player.tapAt(Vector2f(-508.0f, -316.0f));
    player.run(10);
    EXPECT_EQ(pieceCount(), 0);
    const Vector2f wall(1500.0f, 364.0f);
    const Vector2f board(1550.0f, 298.0f);
    const auto onScreen = [](const Vector2f& gamePoint) {
        return Game::getInstance()->localToGlobal(gamePoint);
    };

    choosePiece(player, "walls", "w_w");
    tapWorld(player, wall);
    tapWorld(player, wall + Vector2f(100.0f, 0.0f));
    choosePiece(player, "floors", "fl_w");
    tapWorld(player, board);
    player.run(10);
    ASSERT_EQ(pieceCount(), 3) << castleText();
    built = castleText();
    Screenshot shot = player.shoot("editor-castle");
    EXPECT_FALSE(Screenshot::alike(shot.rgbAt(onScreen(wall)), empty.rgbAt(onScreen(wall))));
    EXPECT_FALSE(Screenshot::alike(shot.rgbAt(onScreen(board)), empty.rgbAt(onScreen(board))));

    ASSERT_TRUE(player.tap(kToolBar + "buttonUndo"));
    player.run(10);
    EXPECT_EQ(pieceCount(), 2);
    shot = player.shoot("editor-undone");
    EXPECT_TRUE(Screenshot::alike(shot.rgbAt(onScreen(board)), empty.rgbAt(onScreen(board))));
    EXPECT_FALSE(Screenshot::alike(shot.rgbAt(onScreen(wall)), empty.rgbAt(onScreen(wall))));

    ASSERT_TRUE(player.tap(kToolBar + "buttonRedo"));
    player.run(10);
    EXPECT_EQ(castleText(), built);
    shot = player.shoot("editor-redone");
    EXPECT_FALSE(Screenshot::alike(shot.rgbAt(onScreen(board)), empty.rgbAt(onScreen(board))));
}

// A button of a HUD's meta panel, the panel opened first when it is closed.
void tapMeta(GamePlayer& player, HUD& hud, const std::string& button)
{
    openMeta(player, hud);
    ASSERT_TRUE(hud.isMetaShown());
    ASSERT_TRUE(player.tap(hud, "meta-host/meta/" + button)) << button;
    ASSERT_TRUE(player.runUntilAtRest(hud, kSettleFrames)) << "after " << button;
}

// One stone swung for the same time as in the campaign.
void fireOneStone(GamePlayer& player)
{
    const Vector2f machine = onLayer("Trebuchet");
    player.press(machine);
    player.run(1);
    player.lift();
    player.run(kSwingFrames - 1);
    player.press(machine);
    player.run(1);
    player.lift();
}

// SAVE into the first slot, TEST with one stone at the castle, EDIT back to the castle as it
// was, and MAIN MENU.
void saveTestAndLeaveTheEditor(GamePlayer& player, const std::string& built)
{
    StageGVK& stage = player.stage();
    InteractionModeEdit& edit = *stage.getInteractionModeEdit();
    HUDEditing& hud = *edit.getHUD();
    ASSERT_FALSE(stage.isUserLevelSlotUsed(0));
    openMeta(player, hud);
    player.shoot("editor-meta");
    tapMeta(player, hud, "save");
    Screenshot shot = player.shoot("slots-to-save-into");
    EXPECT_GT(pictureShows(player, shot, "HUDEditing/map-selection-host/map-selection"), 0.6);
    ASSERT_TRUE(player.tap(hud, "map-selection-host/map-selection/map0"));
    ASSERT_TRUE(player.runUntilAtRest(hud, kSettleFrames));
    EXPECT_TRUE(stage.isUserLevelSlotUsed(0));
    EXPECT_FALSE(hud.isPopupOpen());

    tapMeta(player, hud, "test");
    ASSERT_EQ(stage.getCurrentMode(), stage.getInteractionModeTest());
    InteractionModeTest& test = *stage.getInteractionModeTest();
    HUDGame& testHud = *test.getHUD();
    // The castle as it was built, from then on in the world's hands.
    EXPECT_EQ(stage.getSavedLevelState(), built);
    ASSERT_TRUE(player.runUntilAtRest(testHud, kSettleFrames));
    shot = player.shoot("test");
    EXPECT_GT(shot.countColours(), 16u);
    EXPECT_GT(shot.likeness("hudGame.png",
                            player.find(testHud, "panelGameHost/panelGame")->localToGlobal(Vector2f(0, 0))),
              0.6);
    player.tapAt(onLayer("Pieces"));
    player.run(kSettleFrames);
    fireOneStone(player);
    player.run(kShotFrames / 2);
    EXPECT_EQ(test.getShots(), 1);
    const Screenshot thrown = player.shoot("test-stone-thrown");
    // The camera has pulled back to follow the stone: earth (more red than blue) below the pieces
    // lying on the ground, down to the last row beside the HUD.
    for (int x : {4, 990, 1018})
    {
        const uint32_t rgb = thrown.rgb(x, thrown.height() - 3);
        EXPECT_GT((rgb >> 16) & 0xFF, rgb & 0xFF) << std::hex << rgb << " at x " << x;
    }
    player.run(kShotFrames);
    shot = player.shoot("test-after-a-shot");
    // A castle on trial has no medal limits: the overlay covers the medal slots and their marks.
    const std::string panel = "panelGameHost/panelGame/";
    const Sprite* overlay = dynamic_cast<Sprite*>(player.find(testHud, panel + "orvelGamesOverlay"));
    ASSERT_TRUE(overlay && overlay->getTexture());
    const Vector2f overlayCentre = overlay->localToGlobal(overlay->m_pivot);
    EXPECT_GT(shot.likeness(overlay->getTexture()->getName(), overlayCentre), 0.6);
    for (const char* mark : {"unavailableGold", "unavailableSilver", "unavailableBronze"})
    {
        const Vector2f at = player.find(testHud, panel + mark)->localToGlobal(Vector2f(0, 0));
        EXPECT_LT(shot.likeness("MedalUnavailable.png", at), 0.2) << mark << " shows";
    }
    openMeta(player, testHud);
    player.shoot("test-meta");

    tapMeta(player, testHud, "edit");
    ASSERT_EQ(stage.getCurrentMode(), &edit);
    ASSERT_TRUE(player.runUntilAtRest(hud, kSettleFrames));
    EXPECT_EQ(castleText(), built);
    shot = player.shoot("editor-after-test");
    EXPECT_GT(pictureShows(player, shot, kEditor + "buttonDisplay"), 0.6);

    tapMeta(player, hud, "mainMenu");
    ASSERT_TRUE(hud.isPopupOpen());
    shot = player.shoot("leave-the-editor");
    EXPECT_GT(pictureShows(player, shot, kEditor + "popupHost/popup"), 0.6);
    const Sprite* question = dynamic_cast<Sprite*>(player.find(hud, "popupHost/popup/decoration"));
    ASSERT_TRUE(question && question->getTexture());
    EXPECT_EQ(question->getTexture()->getName(), "MessageConfirmMainMenuEdit.png");
    ASSERT_TRUE(player.tap(hud, "popupHost/popup/Yes"));
    EXPECT_EQ(stage.getCurrentMode(), stage.getInteractionModeFrontEnd());
    ASSERT_TRUE(player.runUntil([&] { return menusAtRest(player) && !stage.getGame(); }, 2 * kSettleFrames));
    EXPECT_EQ(frontEndState(player), FrontEnd::FS_MainMenu);
    EXPECT_GT(player.shoot("main-menu-after-the-editor").likeness("mainMenu_bg.jpg"), 0.6);
}

// After a fresh start the editor's LOAD offers the first slot, and it holds the castle.
void loadTheSavedCastle(GamePlayer& player, const std::string& built)
{
    ASSERT_TRUE(player.boot());
    ASSERT_TRUE(player.runUntil([&] { return menusAtRest(player); }, kSettleFrames));
    tapAndSettle(player, kMainMenu + "edit");
    StageGVK& stage = player.stage();
    ASSERT_EQ(stage.getCurrentMode(), stage.getInteractionModeEdit());
    HUDEditing& hud = *stage.getInteractionModeEdit()->getHUD();
    ASSERT_TRUE(player.runUntilAtRest(hud, kSettleFrames));
    EXPECT_EQ(pieceCount(), 0);
    const Screenshot empty = player.shoot("editor-after-a-fresh-start");

    tapMeta(player, hud, "load");
    const auto* slot = dynamic_cast<SimpleButton*>(player.find(hud, "map-selection-host/map-selection/map0"));
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->isEnabled());
    const auto* other =
        dynamic_cast<SimpleButton*>(player.find(hud, "map-selection-host/map-selection/map1"));
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->isEnabled());
    EXPECT_GT(pictureShows(player, player.shoot("slots-to-load-from"),
                           kEditor + "map-selection-host/map-selection"),
              0.6);
    ASSERT_TRUE(player.tap(hud, "map-selection-host/map-selection/map0"));
    ASSERT_TRUE(player.runUntilAtRest(hud, kSettleFrames));
    ASSERT_TRUE(hud.isPopupOpen());
    ASSERT_TRUE(player.tap(hud, "popupHost/popup/Yes"));
    ASSERT_TRUE(player.runUntilAtRest(hud, kSettleFrames));
    EXPECT_EQ(castleText(), built);
    const Screenshot shot = player.shoot("editor-castle-loaded");
    const Vector2f wall = Game::getInstance()->localToGlobal(Vector2f(1500.0f, 364.0f));
    EXPECT_FALSE(Screenshot::alike(shot.rgbAt(wall), empty.rgbAt(wall)));
}

// The whole game once, through one renderer: from the first start to the crushed first castle;
// a fresh start on the same settings, a castle built, saved and tested in the editor; another
// fresh start to load it again.
void playTheGame(const std::string& rendererClass, const std::string& run)
{
    WeftTest::TempDataDir data;
    const std::string folder = freshShotFolder(run);
    int nextShot = 1;
    {
        GamePlayer player(rendererClass, folder);
        walkToTheFirstCastle(player);
        if (::testing::Test::HasFatalFailure())
            return;
        playUntilTheCastleFalls(player);
        if (::testing::Test::HasFatalFailure())
            return;
        continueToTheCrushedCastle(player);
        if (::testing::Test::HasFatalFailure())
            return;
        nextShot = player.nextShot();
    }
    std::string built;
    {
        // Nothing that was not written out survives the quit.
        Platform::SettingsStore::getInstance().reset();
        GamePlayer player(rendererClass, folder, nextShot);
        findContinueAfterAFreshStart(player);
        if (::testing::Test::HasFatalFailure())
            return;
        buildACastleInTheEditor(player, built);
        if (::testing::Test::HasFatalFailure())
            return;
        saveTestAndLeaveTheEditor(player, built);
        if (::testing::Test::HasFatalFailure())
            return;
        nextShot = player.nextShot();
    }
    Platform::SettingsStore::getInstance().reset();
    GamePlayer player(rendererClass, folder, nextShot);
    loadTheSavedCastle(player, built);
}

// The test that runs the game through the ES 1 renderer in a fresh copy of this executable: this
// process may hold the OpenGL ES 2 context already (one context per process).
const char* const kES1Test = "Playthrough.TheWholeGameOnOpenGLES1";

enum class ChildRun
{
    Passed,
    Failed,
    NoContext,
};

// Plays the game through the ES 1 renderer in a child process.
ChildRun playThroughES1InAChild()
{
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::setenv(kChildVariable, "1", 1);
        const std::string filter = std::string("--gtest_filter=") + kES1Test;
        ::execl("/proc/self/exe", "/proc/self/exe", filter.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (pid < 0)
    {
        ADD_FAILURE() << "cannot start the ES 1 run";
        return ChildRun::Failed;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR)
    {}
    if (!WIFEXITED(status))
    {
        ADD_FAILURE() << "the ES 1 run was killed by signal " << WTERMSIG(status);
        return ChildRun::Failed;
    }
    if (WEXITSTATUS(status) == kNoContext)
        return ChildRun::NoContext;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the ES 1 run failed (its output is above)";
    return WEXITSTATUS(status) == 0 ? ChildRun::Passed : ChildRun::Failed;
}

// The PNG files of a folder, by name.
std::vector<std::string> picturesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str()))
    {
        while (const dirent* entry = ::readdir(dir))
        {
            const std::string name = entry->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0)
                names.push_back(name);
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The two renderers draw every screen alike: at most 0.05 % of the pixels of a screenshot differ
// between them by more than 2 % in a channel.
void expectTheRenderersAgree()
{
    const std::string es1 = std::string(GRAVELKEEP_PLAYTHROUGH_DIR) + "/es1/";
    const std::string es2 = std::string(GRAVELKEEP_PLAYTHROUGH_DIR) + "/es2/";
    const std::vector<std::string> names = picturesIn(es2);
    EXPECT_GT(names.size(), 20u);
    for (const std::string& name : names)
    {
        Bake::Image one;
        Bake::Image two;
        ASSERT_TRUE(Bake::readPng(es2 + name, two)) << name;
        if (!Bake::readPng(es1 + name, one))
        {
            ADD_FAILURE() << name << " was not shot through ES 1";
            continue;
        }
        ASSERT_EQ(one.width, two.width) << name;
        ASSERT_EQ(one.height, two.height) << name;
        const size_t pixels = size_t(one.width) * one.height;
        size_t differing = 0;
        for (size_t i = 0; i < pixels; ++i)
            for (size_t c = 0; c < 3; ++c)
                if (std::abs(int(one.rgba[i * 4 + c]) - int(two.rgba[i * 4 + c])) > 255 * 2 / 100)
                {
                    ++differing;
                    break;
                }
        EXPECT_LE(differing, pixels * 5 / 10000) << name << ": " << differing << " pixels differ";
    }
}

TEST(Playthrough, TheWholeGameOnOpenGLES2)
{
    if (!WeftTest::HeadlessGL::ensure(2, HeadlessTablet::kWidth, HeadlessTablet::kHeight))
        GTEST_SKIP() << "no headless OpenGL ES 2 context on this machine";
    playTheGame("RendererGLES2", "es2");
    if (::testing::Test::HasFailure())
        return;
    // Then the same game through ES 1, screen by screen alike.
    if (playThroughES1InAChild() == ChildRun::Passed)
        expectTheRenderersAgree();
}

TEST(Playthrough, TheWholeGameOnOpenGLES1)
{
    if (std::getenv(kChildVariable))
    {
        if (!WeftTest::HeadlessGL::ensure(1, HeadlessTablet::kWidth, HeadlessTablet::kHeight))
            std::_Exit(kNoContext);
        playTheGame("RendererGLES1", "es1");
        return;
    }
    if (playThroughES1InAChild() == ChildRun::NoContext)
        GTEST_SKIP() << "no headless OpenGL ES 1 context on this machine";
}

} // namespace
