#pragma once

namespace Gravelkeep
{

// The kind of a physics body, kept with the body; 0 when never set.
enum BodyTag : int
{
    BODY_STONE = 1,
    BODY_BOMB = 2,
    BODY_PIECE = 3,
    BODY_CHARACTER = 4,
    BODY_TREBUCHET = 5,
    BODY_GROUND = 6,
};

} // namespace Gravelkeep
