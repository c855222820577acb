/*
 * Packs four 8-bit channels into one 32-bit value and unpacks them by shift and mask, so a colour
 * copies and compares as a single integer. The arithmetic and text operators work on that same
 * packed form.
 */
#pragma once
#include <cstdint>
#include <istream>
#include <ostream>

namespace Weft
{

// Packed 0xAARRGGBB.
struct Color
{
    // Zero is black with zero alpha, not opaque black.
    uint32_t value = 0;

    constexpr Color() = default;
    constexpr explicit Color(uint32_t argb) : value(argb) {}
    static constexpr Color fromChannels(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
    {
        // Channels are masked, not clamped: 256 becomes 0 and 257 becomes 1.
        return Color(((a & 0xff) << 24) | ((r & 0xff) << 16) | ((g & 0xff) << 8) | (b & 0xff));
    }

    constexpr uint32_t a() const { return (value >> 24) & 0xff; }
    constexpr uint32_t r() const { return (value >> 16) & 0xff; }
    constexpr uint32_t g() const { return (value >> 8) & 0xff; }
    constexpr uint32_t b() const { return value & 0xff; }

    Color lerp(Color other, float t) const;
    Color operator*(Color other) const; // modulate
    Color operator+(Color other) const; // saturating
    Color operator-(Color other) const; // saturating
    Color operator*(float s) const;     // scale, clamped to [0, 255] per channel

    // Alpha takes part, so two colours with zero alpha but different red are unequal.
    bool operator==(Color o) const { return value == o.value; }
    bool operator!=(Color o) const { return value != o.value; }

    static const Color White;
    static const Color Black;
    static const Color Transparent;
};

// Text form: "0x" followed by eight hexadecimal digits.
std::istream& operator>>(std::istream& in, Color& c);
std::ostream& operator<<(std::ostream& out, Color c);

} // namespace Weft
