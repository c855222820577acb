/*
 * Finds a stone type by the place of its name in a list, which must therefore keep the enum's
 * order.
 */
#include "game/world/StoneType.h"

#include <strings.h>

namespace Gravelkeep
{

int stoneTypeFromString(const std::string& text)
{
    static const char* const names[] = {
        "STONE_SMALL",  "STONE_SMALL_CLUSTER", "STONE_MEDIUM",    "STONE_MEDIUM_CLUSTER", "STONE_LARGE",
        "STONE_LARGE_CLUSTER", "STONE_BOMB", "STONE_BOMB_CLUSTER", "STONE_POTION",       "STONE_BOMB_FIRE",
        "STONE_BOMB_BIG", "STONE_DISSOLVER",  "STONE_MURDER_OF_CROWS", "STONE_MOONSTONE",
    };
    // The length test rejects text with an embedded null character, where strcasecmp would stop
    // early.
    for (int i = 0; i < int(sizeof names / sizeof names[0]); ++i)
        if (text.size() == std::char_traits<char>::length(names[i]) && strcasecmp(text.c_str(), names[i]) == 0)
            return i;
    return STONE_SMALL;
}

} // namespace Gravelkeep
