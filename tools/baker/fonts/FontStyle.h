#pragma once
// How one glyph sheet looks, read from its bundle name:
//   <family>@<size>[Bold][_<black|white>_with_<light|dark>_glow].png
// A name without the glow part is white glyphs without glow.
#include "common/Lettering.h"
#include "common/Style.h"

#include <string>

namespace Bake
{

struct FontStyle
{
    Typeface face = Typeface::Chancery;
    Rgb ink{1, 1, 1};
    bool hasGlow = false;
    Rgb glow{0, 0, 0};
    double glowOpacity = 0;  // glow alpha at full strength
    int glowSpread = 0;      // pixels the coverage is dilated by before blurring
    double glowBlur = 0;     // Gaussian sigma in pixels
    double embolden = 0;     // fraction of the em every outline of the face is thickened by
    double widthFactor = 1;  // below 1 a condensed cut of the face
    // Codes the face lacks come from a second face of the family (thickened to match).
    bool hasFallback = false;
    Typeface fallback = Typeface::Chancery;
    double fallbackEmbolden = 0; // fraction of the em
    bool fallbackDigits = false; // lining figures from the fallback: counters read better

    // Pixels the glow reaches beyond the glyph's own ink.
    int glowReach() const;

    // False when the name does not follow the pattern or names an unknown family.
    static bool fromSheetName(const std::string& name, FontStyle& out);
};

} // namespace Bake
