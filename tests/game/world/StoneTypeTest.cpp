/*
 * Pins the contents of two lookup tables against literal rows: the stone types, reached through
 * the Trebuchet, and the trebuchet skins. Both are indexed by a plain number, and the row order
 * below is that number. They treat bad input differently: an unknown stone type falls back to the
 * small stone, while an unknown skin id yields a null pointer. The stone table is filled on first
 * lookup and shared by the whole process, so its test empties it before checking how it is built.
 */
#include "game/data/StoneType.h"
#include "game/world/Trebuchet.h"

#include <gtest/gtest.h>

#include <string>

namespace GravelkeepTest
{
namespace
{

using namespace Gravelkeep;

TEST(StoneType, TheStoneTypeTable)
{
    // The flight picture is the one a released stone shows, and the sling picture the one shown
    // while loaded. They differ for clusters, which hang in the sling as one bundle and fly as
    // separate stones.
    struct Row
    {
        int kind, count;
        float mass, ballast, radius;
        const char *flight, *sling, *icon;
        float scale;
    };
    // A cluster's kind is the type number of the single stone it splits into: type 3 has kind 2
    // and count 3, so it becomes three stones like type 2. Its mass and ballast equal those of the
    // single stone, while its radius is 10 larger, for example 23 against 13.
    const Row rows[] = {
        {0, 1, 20, 800, 8, "ammo_rockSmall.png", "ammo_rockSmall.png", "ammo_rockSmall.png", 1.0f},
        {0, 3, 20, 800, 18, "ammo_rockSmall.png", "ammo_clusterSmall.png", "ammo_clusterSmall.png", 1.0f},
        {2, 1, 35, 1250, 13, "ammo_rockMed.png", "ammo_rockMed.png", "ammo_rockMed.png", 1.0f},
        {2, 3, 35, 1250, 23, "ammo_rockMed.png", "ammo_clusterMedium.png", "ammo_clusterMedium.png", 1.0f},
        {4, 1, 60, 2150, 16, "ammo_rockLarge.png", "ammo_rockLarge.png", "ammo_rockLarge.png", 1.0f},
        {4, 3, 60, 2150, 26, "ammo_rockLarge.png", "ammo_clusterLarge.png", "ammo_clusterLarge.png", 1.0f},
        {6, 1, 10, 400, 8, "ammo_bomb.png", "ammo_bomb.png", "ammo_bomb.png", 1.0f},
        {6, 3, 10, 400, 18, "ammo_bomb.png", "ammo_clusterBomb.png", "ammo_clusterBomb.png", 1.0f},
        {8, 1, 1, 120, 12, "ammo_potion.png", "ammo_potion.png", "ammo_potion.png", 1.0f},
        {9, 1, 1, 120, 15, "PotionFire.png", "PotionFire.png", "PotionFire.png", 1.0f},
        {10, 1, 10, 450, 18, "ammo_bomb.png", "ammo_bomb.png", "ammo_bomb.png", 2.0f},
        {11, 1, 1, 120, 13, "PotionDissolver.png", "PotionDissolver.png", "PotionDissolver_with_Liquid.png",
         1.0f},
        {12, 1, 10, 500, 16, "ammo_murder_of_crows.png", "ammo_murder_of_crows.png",
         "ammo_murder_of_crows.png", 1.0f},
        {13, 1, 10, 450, 16, "ammo_moonstone.png", "ammo_moonstone.png", "ammo_moonstone_glowing.png", 0.9f},
    };
    // Another test in the same process may already have caused the table to be built, and then the
    // size check below would not see it empty.
    Trebuchet::resetStoneInfoTable();
    EXPECT_EQ(0u, Trebuchet::getStoneInfoTableSize());
    for (int type = 0; type < 14; ++type)
    {
        SCOPED_TRACE(type);
        const StoneInfo& info = Trebuchet::getStoneInfo(type);
        EXPECT_EQ(14u, Trebuchet::getStoneInfoTableSize()); // built whole by the first lookup
        const Row& row = rows[type];
        EXPECT_EQ(row.kind, info.m_kind);
        EXPECT_EQ(row.count, info.m_count);
        EXPECT_FLOAT_EQ(row.mass, info.m_mass);
        EXPECT_FLOAT_EQ(row.ballast, info.m_ballastMass);
        EXPECT_FLOAT_EQ(row.radius, info.m_radius);
        EXPECT_STREQ(row.flight, info.m_texture);
        EXPECT_STREQ(row.sling, info.m_slingTexture);
        EXPECT_STREQ(row.icon, info.m_iconTexture);
        EXPECT_FLOAT_EQ(row.scale, info.m_scale);
        EXPECT_EQ(0, info.m_vertexCount);
    }
    // Addresses are compared rather than values, so this also catches a rebuild that moves the
    // entries while references to them are held.
    const StoneInfo* first = &Trebuchet::getStoneInfo(STONE_MOONSTONE);
    Trebuchet::buildStoneInfoTable();
    EXPECT_EQ(first, &Trebuchet::getStoneInfo(STONE_MOONSTONE)); // a second build changes nothing
    // A type from outside (a stored selection) outside 0 to 13 reads as STONE_SMALL.
    for (int bad : {-1, 14, 1000})
        EXPECT_EQ(&Trebuchet::getStoneInfo(STONE_SMALL), &Trebuchet::getStoneInfo(bad)) << bad;
    // The same fallback as a function on the number itself: STONE_NONE becomes the small stone,
    // and a valid type passes through unchanged.
    EXPECT_EQ(STONE_SMALL, validStoneType(STONE_NONE));
    EXPECT_EQ(STONE_MOONSTONE, validStoneType(STONE_MOONSTONE));
}

TEST(StoneType, TheSkinTable)
{
    // Machine and ammunition pictures carry separate digits because they do not always agree.
    struct Row
    {
        const char* name;
        const char* machine; // the digit before ".png"
        const char* ammo;
        const char* sound;
        float volume;
    };
    // The ammunition digit follows the skin id, but the machine digit does not: id 3 uses machine
    // pictures 5 and ammunition pictures 3, and id 5 uses 3 and 5. Deriving one from the other
    // would show the wrong machine.
    const Row rows[] = {
        {"None", "", "", nullptr, 0.0f},
        {"Dirt Clods", "1", "1", "launchsound1", 0.8f},
        {"Kittens", "2", "2", "launchsound2", 0.8f},
        {"Moneybags", "5", "3", "launchsound3", 0.8f},
        {"Morningstar", "4", "4", "launchsound4", 0.8f},
        {"Victorian", "3", "5", "launchsound5", 0.8f},
        {"Golden Ornate", "6", "6", "launchsound6", 0.8f},
    };
    // In the order of stone types 0 to 5, so the index doubles as the type. Skin 3 with type 1
    // gives "ammo_clusterSmall3.png".
    const char* const ammo[6] = {"ammo_rockSmall",     "ammo_clusterSmall", "ammo_rockMed",
                                 "ammo_clusterMedium", "ammo_rockLarge",    "ammo_clusterLarge"};
    for (int id = 0; id < 7; ++id)
    {
        SCOPED_TRACE(id);
        const TrebuchetSkin* skin = getTrebuchetSkin(id);
        // Fatal on null, because the lines below dereference the pointer.
        ASSERT_NE(nullptr, skin);
        const Row& row = rows[id];
        // For skin 0 this is empty, so the names come out without a digit, as in
        // "trebuchet_arm.png".
        const std::string m(row.machine);
        EXPECT_EQ(id, skin->m_id);
        EXPECT_STREQ(row.name, skin->m_name);
        EXPECT_EQ("trebuchet_arm" + m + ".png", skin->m_armTexture);
        EXPECT_EQ("trebuchet_balast" + m + ".png", skin->m_ballastTexture);
        EXPECT_EQ("trebuchet_foreground" + m + ".png", skin->m_foregroundTexture);
        EXPECT_EQ("trebuchet_background" + m + ".png", skin->m_backgroundTexture);
        for (int type = 0; type < 6; ++type)
            EXPECT_EQ(std::string(ammo[type]) + row.ammo + ".png", skin->m_ammoTextures[type]) << type;
        // A skin without a launch sound holds a null pointer, not an empty name, so code that
        // plays the sound has to test for it.
        if (row.sound)
        {
            EXPECT_STREQ(row.sound, skin->m_launchSound);
        }
        else
        {
            EXPECT_EQ(nullptr, skin->m_launchSound);
        }
        EXPECT_FLOAT_EQ(row.volume, skin->m_launchVolume);
    }
    // There is no fallback here, so a caller with an id from outside has to deal with null itself.
    EXPECT_EQ(nullptr, getTrebuchetSkin(7));
    EXPECT_EQ(nullptr, getTrebuchetSkin(-1));
    // Skin 0's ammunition pictures are those of the stone-type table.
    for (int type = 0; type < 6; ++type)
        EXPECT_STREQ(Trebuchet::getStoneInfo(type).m_slingTexture, getTrebuchetSkin(0)->m_ammoTextures[type]);
}

} // namespace
} // namespace GravelkeepTest
