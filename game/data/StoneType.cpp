/*
 * Holds the constant ammunition and trebuchet skin tables and turns names or numbers from data
 * into values that fit them. A StoneType doubles as the row index of the ammunition table, so the
 * enum, the name list and the rows must keep one order. The row getter hands out a bare pointer
 * with no bounds check, so an index from data has to go through one of the two converting
 * functions first. The skin lookup checks its own range and answers null instead.
 */
#include "game/data/StoneType.h"

#include <strings.h>

namespace Gravelkeep
{

int stoneTypeFromString(const std::string& text)
{
    // The position found is returned as the type, so a new name goes at its enumerant's value.
    // STONE_NONE is left out and therefore ends in the fallback.
    static const char* const names[] = {
        "STONE_SMALL",  "STONE_SMALL_CLUSTER", "STONE_MEDIUM",    "STONE_MEDIUM_CLUSTER", "STONE_LARGE",
        "STONE_LARGE_CLUSTER", "STONE_BOMB", "STONE_BOMB_CLUSTER", "STONE_POTION",       "STONE_BOMB_FIRE",
        "STONE_BOMB_BIG", "STONE_DISSOLVER",  "STONE_MURDER_OF_CROWS", "STONE_MOONSTONE",
    };
    // strcasecmp stops at the first null character; comparing lengths first rejects a text that
    // has more characters after an embedded one. For example, "stone_potion" matches at i = 8,
    // which is STONE_POTION.
    for (int i = 0; i < int(sizeof names / sizeof names[0]); ++i)
        if (text.size() == std::char_traits<char>::length(names[i]) && strcasecmp(text.c_str(), names[i]) == 0)
            return i;
    return STONE_SMALL;
}

int validStoneType(int stoneType)
{
    // STONE_NONE (14) is outside the range too, so it becomes 0 just as -1 does.
    return stoneType >= STONE_SMALL && stoneType <= STONE_MOONSTONE ? stoneType : STONE_SMALL;
}

const StoneInfo* getStoneInfoRows()
{
    // A cluster's row names the single stone's type first: row 3 is {2, 3, ...}, three projectiles
    // of type 2.
    static const StoneInfo rows[] = {
        {0, 1, 20, 800, 8, "ammo_rockSmall.png", "ammo_rockSmall.png", "ammo_rockSmall.png", 1.0f, 0},
        {0, 3, 20, 800, 18, "ammo_rockSmall.png", "ammo_clusterSmall.png", "ammo_clusterSmall.png", 1.0f, 0},
        {2, 1, 35, 1250, 13, "ammo_rockMed.png", "ammo_rockMed.png", "ammo_rockMed.png", 1.0f, 0},
        {2, 3, 35, 1250, 23, "ammo_rockMed.png", "ammo_clusterMedium.png", "ammo_clusterMedium.png", 1.0f, 0},
        {4, 1, 60, 2150, 16, "ammo_rockLarge.png", "ammo_rockLarge.png", "ammo_rockLarge.png", 1.0f, 0},
        {4, 3, 60, 2150, 26, "ammo_rockLarge.png", "ammo_clusterLarge.png", "ammo_clusterLarge.png", 1.0f, 0},
        {6, 1, 10, 400, 8, "ammo_bomb.png", "ammo_bomb.png", "ammo_bomb.png", 1.0f, 0},
        {6, 3, 10, 400, 18, "ammo_bomb.png", "ammo_clusterBomb.png", "ammo_clusterBomb.png", 1.0f, 0},
        {8, 1, 1, 120, 12, "ammo_potion.png", "ammo_potion.png", "ammo_potion.png", 1.0f, 0},
        {9, 1, 1, 120, 15, "PotionFire.png", "PotionFire.png", "PotionFire.png", 1.0f, 0},
        {10, 1, 10, 450, 18, "ammo_bomb.png", "ammo_bomb.png", "ammo_bomb.png", 2.0f, 0},
        {11, 1, 1, 120, 13, "PotionDissolver.png", "PotionDissolver.png", "PotionDissolver_with_Liquid.png", 1.0f, 0},
        {12, 1, 10, 500, 16, "ammo_murder_of_crows.png", "ammo_murder_of_crows.png", "ammo_murder_of_crows.png",
         1.0f, 0},
        {13, 1, 10, 450, 16, "ammo_moonstone.png", "ammo_moonstone.png", "ammo_moonstone_glowing.png", 0.9f, 0},
    };
    return rows;
}

namespace
{

// Machine set n and ammunition set n put the digit n before ".png"; set 0 has none.
#define GRAVELKEEP_MACHINE(n)                                                                                   \
    "trebuchet_arm" n ".png", "trebuchet_balast" n ".png", "trebuchet_foreground" n ".png",                     \
        "trebuchet_background" n ".png"
// Adjacent literals are joined, so n must be a string literal: "2" gives "ammo_rockSmall2.png".
// The order is that of types 0 to 5.
#define GRAVELKEEP_AMMO(n)                                                                                      \
    {                                                                                                           \
        "ammo_rockSmall" n ".png", "ammo_clusterSmall" n ".png", "ammo_rockMed" n ".png",                       \
            "ammo_clusterMedium" n ".png", "ammo_rockLarge" n ".png", "ammo_clusterLarge" n ".png"              \
    }

// Skins 3 and 5 take each other's machine pictures; their ammunition and sounds follow their ids.
const TrebuchetSkin kSkins[kTrebuchetSkinCount] = {
    {0, "None", GRAVELKEEP_MACHINE(""), GRAVELKEEP_AMMO(""), nullptr, 0.0f},
    {1, "Dirt Clods", GRAVELKEEP_MACHINE("1"), GRAVELKEEP_AMMO("1"), "launchsound1", 0.8f},
    {2, "Kittens", GRAVELKEEP_MACHINE("2"), GRAVELKEEP_AMMO("2"), "launchsound2", 0.8f},
    {3, "Moneybags", GRAVELKEEP_MACHINE("5"), GRAVELKEEP_AMMO("3"), "launchsound3", 0.8f},
    {4, "Morningstar", GRAVELKEEP_MACHINE("4"), GRAVELKEEP_AMMO("4"), "launchsound4", 0.8f},
    {5, "Victorian", GRAVELKEEP_MACHINE("3"), GRAVELKEEP_AMMO("5"), "launchsound5", 0.8f},
    {6, "Golden Ornate", GRAVELKEEP_MACHINE("6"), GRAVELKEEP_AMMO("6"), "launchsound6", 0.8f},
};

#undef GRAVELKEEP_MACHINE
#undef GRAVELKEEP_AMMO

} // namespace

const TrebuchetSkin* getTrebuchetSkin(int id)
{
    // The id is used directly as the index, so kSkins must stay sorted by id without gaps.
    return id >= 0 && id < kTrebuchetSkinCount ? &kSkins[id] : nullptr;
}

} // namespace Gravelkeep
