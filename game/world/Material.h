#pragma once

namespace Gravelkeep
{

// What a rigid body is made of: chooses impact sounds, flammability, acid drips.
enum Material : int
{
    MATERIAL_FLESH = 1,
    MATERIAL_GROUND = 2, // also every body without an owner
    MATERIAL_WOOD = 3,
    MATERIAL_STONE = 4,
    MATERIAL_METAL = 5,
    MATERIAL_DIAMOND = 6,
};

} // namespace Gravelkeep
