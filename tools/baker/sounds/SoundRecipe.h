#pragma once
// One recipe per bundle sound. Every random choice draws on the generator handed in, which is
// seeded with the file's name: the same recipe gives the same bytes on every bake.
#include "common/Rng.h"
#include "sounds/Clip.h"

#include <functional>
#include <string>
#include <vector>

namespace Bake::Synth
{

struct SoundRecipe
{
    std::string name; // the sound's name; its bundle file is name + ".caf"
    double peak;      // ceiling of the peaks after levelling to the group's loudness, of full scale
    // Loops return exactly one seamless period; other sounds may carry a silent tail (trimmed).
    std::function<Clip(Rng&)> render;
    // Written exactly as rendered, at the recipe's own level: no levelling, trimming or edge
    // fades. For sounds that play on into one another and so must match sample for sample.
    bool asRendered = false;
};

// One group per source file.
std::vector<SoundRecipe> ambienceRecipes();
std::vector<SoundRecipe> impactRecipes();
std::vector<SoundRecipe> voiceRecipes();     // death cries, kitten, crows
std::vector<SoundRecipe> machineRecipes();   // fire, trebuchet, skin launches, fuse, bombs
std::vector<SoundRecipe> magicRecipes();     // potions, moonstone, crow egg
std::vector<SoundRecipe> musicRecipes();     // menu theme and horns
std::vector<SoundRecipe> interfaceRecipes(); // page, click, equip

std::vector<SoundRecipe> allSoundRecipes();

} // namespace Bake::Synth
