#pragma once
// The proof sheet of every font: sample lines set exactly as the game's text fields set them
// (each byte's cell drawn at the field's font size, advanced by its width), for people to review.
#include "common/ImageIO.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Bake
{

class FontProof
{
public:
    // `tintBlack`: the game draws this font tinted black (white glyphs meant for parchment).
    void add(const std::string& name, const Image& sheet, const std::array<uint8_t, 256>& widths,
             bool darkInk, bool tintBlack);
    bool write(const std::string& path) const;

private:
    struct Entry
    {
        std::string name;
        Image sheet;
        std::array<uint8_t, 256> widths;
        bool darkInk;
        bool tintBlack;
    };
    std::vector<Entry> m_entries;
};

} // namespace Bake
