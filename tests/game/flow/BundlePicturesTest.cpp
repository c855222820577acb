// Every picture the game's screens name (the loading screen, the stage, the play HUD with its
// popup, victory screen, rank screen and palette) is a bundle file: in the preloader's manifest,
// or loaded on demand the first time it is shown.
#include "engine/core/Platform.h"
#include "game/flow/InteractionModePlay.h"
#include "game/flow/Preloader.h"
#include "support/GameStageFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace Weft;
using namespace Gravelkeep;

namespace
{

class BundlePicturesTest : public WeftTest::GameStageTest
{
};

TEST_F(BundlePicturesTest, EveryPictureTheScreensNameIsInTheManifestOrTheBundle)
{
    std::set<std::string> manifest;
    {
        Preloader preloader("Default.png");
        preloader.loadManifest(Platform::getResourcePath("manifest_preloader.xml"));
        manifest.insert(preloader.getTextureNames().begin(), preloader.getTextureNames().end());
    }
    ASSERT_FALSE(manifest.empty());

    createStage();
    LevelInfo::Ptr castle(new LevelInfo("castle"));
    castle->m_levelData = "1~c_k:150,392@0|";
    castle->m_shotsForBronze = 3;
    stage().playLevel(castle);
    HUDGame* hud = stage().getInteractionModePlay()->getHUD();
    hud->showMeta(true);
    hud->getPanelGame()->getAmmoSelector()->getPalette()->setAmmoTypes({0, 1, 2, 3, 4, 5, 6, 7}, 8);
    hud->showVictoryScreen(1, castle);
    hud->hideVictoryScreen();
    hud->showVictoryScreen(2, castle);
    hud->showPopup(UIHost::PK_YesNo, nullptr, nullptr, true);
    hud->setPopupDecoration(hud->getMetaPanel()->getMainMenuConfirmImage(), Vector2f(0, -18));
    step(20);

    size_t named = 0;
    for (const auto& entry : renderer().loaded())
    {
        ++named;
        EXPECT_TRUE(manifest.count(entry.first) || !Platform::getResourcePath(entry.first).empty())
            << entry.first << " is neither in the manifest nor in the bundle";
    }
    EXPECT_GT(named, 40u);
}

} // namespace
