#pragma once
// One frame as the player saw it: the colour buffer read back from the offscreen surface, saved
// as a PNG for people to look at, with a few checks of what it shows.
#include "engine/core/Vector2.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Playthrough
{

class Screenshot
{
public:
    // The current colour buffer of the headless context.
    static Screenshot grab();

    int width() const { return m_width; }
    int height() const { return m_height; }
    // RGB of a pixel, (0, 0) at the top left as the player sees it.
    uint32_t rgb(int x, int y) const;
    // RGB of the pixel at a stage point (origin at the screen's centre, y down).
    uint32_t rgbAt(const Weft::Vector2f& stagePoint) const;
    // Two colours the same within the tolerance of the checks.
    static bool alike(uint32_t a, uint32_t b);
    bool writePng(const std::string& path) const;

    // Distinct colours over a grid of samples: a blank or one-colour frame has one or two.
    size_t countColours() const;
    // The share of sampled opaque pixels of a bundle picture, drawn at scale with its centre at
    // centre (stage units, origin at the screen's centre, y down), that show on screen within a
    // small tolerance. -1 when the picture cannot be read.
    double likeness(const std::string& pictureName, const Weft::Vector2f& centre = Weft::Vector2f(0, 0),
                    float scale = 1.0f) const;
    // The share of samples inside a stage rectangle whose colour differs from the same pixel of
    // another screenshot.
    double changedFrom(const Screenshot& before, const Weft::Vector2f& centre,
                       const Weft::Vector2f& size) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_rgba; // top row first
};

} // namespace Playthrough
