#pragma once
// The atlas description of the bundle ("atlas.xml"): which images were packed by the baker into
// which sheets, and where. A texture loaded by the file name of a packed image becomes a region
// of its sheet, so that quads of several such images draw from one GL texture. The description
// is read once per resource folder; without one (or with one that does not parse) every image
// loads from its own file.
//   <atlas>
//     <sheet file="atlas_play_0.png" width="1024" height="512">
//       <image name="wall_wood.png" x="2" y="2" width="18" height="122"
//              inkX="0" inkY="0" inkWidth="18" inkHeight="122"/>
//     </sheet>
//   </atlas>
// ink is the rectangle of the image's texels whose alpha is not 0 (inkWidth 0: none).
#include "engine/core/Rectangle.h"

#include <cstdint>
#include <string>

namespace Weft
{

class Texture;

namespace TextureAtlas
{

static constexpr const char* kDescriptionFile = "atlas.xml";

struct Region
{
    std::string sheet;       // the sheet's bundle file
    uint32_t sheetWidth = 0; // its size, as described
    uint32_t sheetHeight = 0;
    Rectangle<uint32_t> rect; // the image's texels on the sheet (max exclusive)
    Rectangle<uint32_t> ink;  // relative to the image (max exclusive; empty: none)
};

// The region of the image of that bundle file name in the current resource folder's atlas;
// false when it was not packed.
bool findRegion(const std::string& imageName, Region& region);

// Makes texture the region of the image of that name, loading the sheet through the renderer
// (unretained: the regions hold it). False, leaving the texture alone, when the image was not
// packed, there is no renderer, or the sheet does not load at its described size.
bool loadRegion(Texture& texture, const std::string& imageName);

// Forgets the description read, so that the next look-up reads it again.
void reset();

} // namespace TextureAtlas
} // namespace Weft
