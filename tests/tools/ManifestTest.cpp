// The boot preloader's manifest in the bundle, read by the game's own preloader: every name in
// it is a bundle file, nothing in it is warned about, and sounds that overlap themselves get voices.
#include "engine/core/Platform.h"
#include "game/flow/Preloader.h"
#include "support/RegistryFixture.h"
#include "table/BundleTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace
{

class ManifestTest : public WeftTest::RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        ::testing::internal::CaptureStderr();
        m_preloader.reset(new Gravelkeep::Preloader("Default.png"));
        m_preloader->loadManifest(Weft::Platform::getResourcePath("manifest_preloader.xml"));
        m_printed = ::testing::internal::GetCapturedStderr();
    }
    void TearDown() override
    {
        m_preloader.reset();
        RegistryTest::TearDown();
    }

    std::unique_ptr<Gravelkeep::Preloader> m_preloader;
    std::string m_printed;
};

TEST_F(ManifestTest, ReadsWithoutAnyMessage)
{
    EXPECT_EQ(m_printed, "");
    EXPECT_FALSE(m_preloader->getTextureNames().empty());
    EXPECT_FALSE(m_preloader->getSoundRequests().empty());
}

TEST_F(ManifestTest, EveryTextureIsABundlePicture)
{
    std::set<std::string> seen;
    for (const std::string& name : m_preloader->getTextureNames())
    {
        const Bake::BundleFile* file = Bake::findBundleFile(name);
        ASSERT_NE(file, nullptr) << name;
        EXPECT_TRUE(file->kind == Bake::FileKind::Png || file->kind == Bake::FileKind::Jpeg) << name;
        EXPECT_FALSE(Weft::Platform::getResourcePath(name).empty()) << name;
        EXPECT_TRUE(seen.insert(name).second) << name << " listed twice";
    }
}

TEST_F(ManifestTest, EverySoundIsABundleSoundWithItsVoices)
{
    std::set<std::string> seen;
    for (const Gravelkeep::Preloader::SoundRequest& request : m_preloader->getSoundRequests())
    {
        const Bake::BundleFile* file = Bake::findBundleFile(request.name + ".caf");
        ASSERT_NE(file, nullptr) << request.name;
        EXPECT_EQ(file->kind, Bake::FileKind::Caf) << request.name;
        EXPECT_FALSE(Weft::Platform::getBundleResourcePath(request.name.c_str(), "caf").empty())
            << request.name;
        EXPECT_GE(request.capacity, 1u) << request.name;
        EXPECT_LT(request.capacity, Gravelkeep::Preloader::s_capacityWarningThreshold) << request.name;
        EXPECT_TRUE(seen.insert(request.name).second) << request.name << " listed twice";
    }
    EXPECT_EQ(m_preloader->getSoundRequests().front().name, "music_mainMenu");
}

TEST_F(ManifestTest, ListsTheFirstScreensArtAndSoundsAndLeavesTheRestForLater)
{
    const std::vector<std::string>& textures = m_preloader->getTextureNames();
    const auto listed = [&textures](const std::string& name) {
        return std::find(textures.begin(), textures.end(), name) != textures.end();
    };
    // The main menu, the popup and the area screen's castle panel, built with the front end.
    for (const char* menu : {"mainMenu_bg.jpg", "popup_bg.png", "btn_normal.png", "textYes_up.png",
                             "button_regionBack.png", "campaignMap_infoPanel.png",
                             "AdobeGaramondPro@24Bold_black_with_dark_glow.png"})
        EXPECT_TRUE(listed(menu)) << menu;
    // Loaded on demand (the other screens when first opened, the HUDs of play and edit, the
    // credits, the letters, what a screen shows only once opened): still in the bundle.
    for (const char* hud :
         {"hudGame.png", "VictoryScreen_full.png", "rightPanelBackground.png", "editor_guide.png",
          "mapButton_up.png", "MessageConfirmMainMenuGame.png", "credits.png", "endScreenBackground.jpg",
          "rankimage5.png", "placardRegion_Arcturia.png", "MessageConfirmNewGame.png",
          "Kuenst480BT@24Bold_black_with_light_glow.png", "Kuenst480BT@24.png", "introScreenBackground.jpg",
          "ContinentScreen.jpg", "placardBackingRegion.png", "ranks_bg.png", "rankimage5_locked.png"})
    {
        EXPECT_FALSE(listed(hud)) << hud;
        EXPECT_FALSE(Weft::Platform::getResourcePath(hud).empty()) << hud;
    }
    // The world's art comes with the first castle.
    for (const Bake::BundleFile& file : Bake::bundleGroup("world"))
        EXPECT_FALSE(listed(file.name)) << file.name;

    // The sounds of play and of the return to the menus come with the first castle, from its own
    // manifest; together the two list every sound once but the fire's, which makes its own pool of
    // 16, and the rank screen's two, which load on their first tap there.
    ::testing::internal::CaptureStderr();
    Gravelkeep::Preloader castle("Default.png");
    castle.loadManifest(Weft::Platform::getResourcePath("manifest_castle.xml"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // The art of the projectiles and effects comes with the castle too, not inside one of its
    // frames; the castle's own pieces and background come with its level text.
    std::set<std::string> effects;
    for (const std::string& name : castle.getTextureNames())
    {
        const Bake::BundleFile* file = Bake::findBundleFile(name);
        ASSERT_NE(file, nullptr) << name;
        EXPECT_EQ(std::string(file->group), "world") << name;
        EXPECT_TRUE(effects.insert(name).second) << name << " listed twice";
        EXPECT_FALSE(listed(name)) << name;
    }
    for (const char* effect : {"explosion_0001.png", "explosion_0033.png", "crow_soaring.png", "DustCloud.png",
                               "galaxy_swirl.png", "flame_particle.png", "chunk_wood.png", "ammo_bomb.png",
                               "character_kingDead.png", "particle_smoke.png"})
        EXPECT_EQ(effects.count(effect), 1u) << effect;
    for (const char* castleArt : {"bg_city.jpg", "wall_wood.png", "characters_king.png", "trebuchet_arm.png"})
        EXPECT_EQ(effects.count(castleArt), 0u) << castleArt;
    std::set<std::string> boot;
    std::set<std::string> play;
    for (const Gravelkeep::Preloader::SoundRequest& request : m_preloader->getSoundRequests())
        boot.insert(request.name);
    for (const Gravelkeep::Preloader::SoundRequest& request : castle.getSoundRequests())
    {
        EXPECT_EQ(boot.count(request.name), 0u) << request.name;
        EXPECT_TRUE(play.insert(request.name).second) << request.name << " listed twice";
        EXPECT_FALSE(Weft::Platform::getBundleResourcePath(request.name.c_str(), "caf").empty()) << request.name;
    }
    EXPECT_EQ(boot.count("Fire_Torch_Loop1") + play.count("Fire_Torch_Loop1"), 0u);
    for (const char* rank : {"tap_achieve_info", "equip_skin"})
        EXPECT_EQ(boot.count(rank) + play.count(rank), 0u) << rank;
    EXPECT_EQ(boot.size() + play.size() + 3, Bake::bundleGroup("sounds").size());
    EXPECT_EQ(boot, (std::set<std::string>{"music_mainMenu", "pageTurn"}));
    for (const char* castleSound : {"music_mainMenu_ending", "BattleHorn", "WinHorn", "EndHorn"})
        EXPECT_EQ(play.count(castleSound), 1u) << castleSound;
    const auto capacity = [](const Gravelkeep::Preloader& manifest, const std::string& name) -> size_t {
        for (const Gravelkeep::Preloader::SoundRequest& request : manifest.getSoundRequests())
            if (request.name == name)
                return request.capacity;
        return 0;
    };
    EXPECT_EQ(capacity(castle, "impact_stone1"), 4u);
    EXPECT_EQ(capacity(castle, "bomb1"), 3u);
    EXPECT_EQ(capacity(castle, "BattleHorn"), 1u);
}

} // namespace
