/*
 * Turns packed hex colours into fractions of one at compile time and groups them into named sets
 * of four, so drawing code can shade a whole surface from a single value. The conversion function
 * feeds every colour constant below it. Because everything is constexpr, the values need no
 * start-up order and can be used in other constants.
 */
#pragma once
// The shared look of every baked picture: palette and light direction.
#include <cstdint>

namespace Bake
{

struct Rgb
{
    double r, g, b;
};

constexpr Rgb rgbHex(uint32_t hex)
{
    // Each byte is masked out and divided by 255.0, so 0xff gives exactly 1. For 0xA8743F the
    // bytes 168, 116 and 63 become about 0.659, 0.455 and 0.247.
    return {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0};
}

// base / highlight / shadow (and a detail colour) of one surface.
struct Swatch
{
    Rgb base, highlight, shadow, detail;
};

namespace Palette
{
constexpr Rgb outline = rgbHex(0x2B1D12);
constexpr double outlineAlpha = 0.8;
constexpr double outlineWidth = 1.5; // pixels at game scale

constexpr Swatch wood{rgbHex(0xA8743F), rgbHex(0xD19A5B), rgbHex(0x6E4523), rgbHex(0x8A5A2E)};
constexpr Swatch stone{rgbHex(0x9A9790), rgbHex(0xC4C1B8), rgbHex(0x66645E), rgbHex(0x57544D)};
constexpr Swatch metal{rgbHex(0x6F7C86), rgbHex(0xAEBBC4), rgbHex(0x3E474E), rgbHex(0xD8DEE2)};
constexpr Swatch diamond{rgbHex(0x8FE3F0), rgbHex(0xE9FBFF), rgbHex(0x4BA7C4), rgbHex(0x8FE3F0)};
constexpr Swatch parchment{rgbHex(0xEAD9B0), rgbHex(0xF6ECD2), rgbHex(0xC9AE77), rgbHex(0x8C6A3A)};
constexpr Swatch gilt{rgbHex(0xD4A93A), rgbHex(0xF7DC7A), rgbHex(0x8A6A1C), rgbHex(0x8A6A1C)};
constexpr Swatch silver{rgbHex(0xB9BEC4), rgbHex(0xF0F3F6), rgbHex(0x7C8288), rgbHex(0x7C8288)};
constexpr Swatch bronze{rgbHex(0xB87333), rgbHex(0xE1A067), rgbHex(0x7A4A1F), rgbHex(0x7A4A1F)};
constexpr Swatch bannerRed{rgbHex(0x8E2B22), rgbHex(0xC14A3A), rgbHex(0x5A1812), rgbHex(0x5A1812)};

constexpr Rgb nightSkyTop = rgbHex(0x18223F), nightSkyBottom = rgbHex(0x3A4D7A);
constexpr Rgb daySkyTop = rgbHex(0x8CC3E8), daySkyBottom = rgbHex(0xE8F3FA);
} // namespace Palette

} // namespace Bake
