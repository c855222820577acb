#pragma once
#include <string>

namespace Gravelkeep
{

// Ammunition kinds; the campaign and the progress store keep these values only.
enum StoneType : int
{
    STONE_SMALL = 0,
    STONE_SMALL_CLUSTER,
    STONE_MEDIUM,
    STONE_MEDIUM_CLUSTER,
    STONE_LARGE,
    STONE_LARGE_CLUSTER,
    STONE_BOMB,
    STONE_BOMB_CLUSTER,
    STONE_POTION,
    STONE_BOMB_FIRE,
    STONE_BOMB_BIG,
    STONE_DISSOLVER,
    STONE_MURDER_OF_CROWS,
    STONE_MOONSTONE,
    STONE_NONE,
};

// Enumerant name ignoring case; anything else (STONE_NONE included) is STONE_SMALL.
int stoneTypeFromString(const std::string& text);

} // namespace Gravelkeep
