#include "fonts/FontStyle.h"

#include <cmath>

namespace Bake
{

namespace
{
constexpr Rgb blackInk = rgbHex(0x120C08);
constexpr Rgb whiteInk = rgbHex(0xFFFFFF);
constexpr Rgb creamGlow = Palette::parchment.highlight;
constexpr Rgb darkGlow = rgbHex(0x1A110A);
constexpr Rgb softDarkGlow = Palette::outline;
constexpr double kScriptEmbolden = 0.035;
constexpr double kLabelWidthFactor = 0.8;

bool consume(std::string& text, const std::string& prefix)
{
    if (text.compare(0, prefix.size(), prefix) != 0)
        return false;
    text.erase(0, prefix.size());
    return true;
}
} // namespace

int FontStyle::glowReach() const
{
    if (!hasGlow)
        return 0;
    // The blur kernel is cut at 2.5 sigma.
    return glowSpread + int(std::ceil(2.5 * glowBlur));
}

bool FontStyle::fromSheetName(const std::string& name, FontStyle& out)
{
    out = FontStyle();
    const std::string suffix = ".png";
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    std::string rest = name.substr(0, name.size() - suffix.size());
    const size_t at = rest.find('@');
    if (at == std::string::npos)
        return false;
    const std::string family = rest.substr(0, at);
    rest.erase(0, at + 1);
    size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9')
        ++digits;
    if (digits == 0)
        return false;
    rest.erase(0, digits);
    const bool bold = consume(rest, "Bold");

    if (family == "Kuenst480BT")
    {
        // Script capitals read badly in upper-case headings and button labels: the bold cut and
        // the glowing cuts (labels, counters, hints over the game) are a calligraphic roman; only
        // the plain cut, the letters' hand, is the script.
        const bool script = !bold && rest.empty();
        out.face = script ? Typeface::Chancery : Typeface::RomanBold;
        // The script's hairlines vanish at this size: thickened to stems of at least 2 px.
        out.embolden = script ? kScriptEmbolden : 0;
        // The glowing cuts label buttons of 100 units at 24: "MAIN MENU" must fit one.
        out.widthFactor = !script && !bold ? kLabelWidthFactor : 1;
    }
    else if (family == "AdobeGaramondPro")
    {
        out.face = bold ? Typeface::GaramondBold : Typeface::GaramondRegular;
        // The packaged bold cut is a small subset with old-style figures only.
        out.hasFallback = bold;
        out.fallback = Typeface::GaramondRegular;
        out.fallbackEmbolden = 0.03;
        out.fallbackDigits = bold;
    }
    else
    {
        return false;
    }

    if (rest.empty())
    {
        out.ink = whiteInk;
        return true;
    }
    bool blackGlyphs = false;
    if (consume(rest, "_black"))
        blackGlyphs = true;
    else if (!consume(rest, "_white"))
        return false;
    out.ink = blackGlyphs ? blackInk : whiteInk;
    out.hasGlow = true;
    if (rest == "_with_light_glow")
    {
        out.glow = creamGlow;
        out.glowOpacity = 0.95;
        out.glowSpread = 1;
        out.glowBlur = 0.8;
    }
    else if (rest == "_with_dark_glow" && !blackGlyphs)
    {
        out.glow = darkGlow;
        out.glowOpacity = 0.9;
        out.glowSpread = 1;
        out.glowBlur = 0.8;
    }
    else if (rest == "_with_dark_glow")
    {
        // Dark on dark: a soft shadow rather than an outline.
        out.glow = softDarkGlow;
        out.glowOpacity = 0.65;
        out.glowSpread = 0;
        out.glowBlur = 1.2;
    }
    else
    {
        return false;
    }
    return true;
}

} // namespace Bake
