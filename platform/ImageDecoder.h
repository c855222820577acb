#pragma once
// PNG and JPEG decoding into premultiplied RGBA, sizes from the file headers, and laying images
// out on power-of-two storage.
#include <cstdint>
#include <string>
#include <vector>

namespace Weft
{
namespace Platform
{
namespace ImageDecoder
{

struct Image
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels; // RGBA, premultiplied, top row first
};

// Decodes a PNG or JPEG held in bytes. False for anything that is not a decodable image, and
// for sides of 0 or beyond maxSide.
bool decode(const std::string& bytes, Image& image, std::uint32_t maxSide);

// The image's size from its header (PNG IHDR, JPEG start of frame) without decoding it. False
// when the bytes hold no such header, and for sides of 0 or beyond maxSide.
bool readSize(const std::string& bytes, std::uint32_t& width, std::uint32_t& height, std::uint32_t maxSide);

// Smallest power of two not below value (1 for 0 and 1); value must not exceed 2^31.
std::uint32_t nextPowerOfTwo(std::uint32_t value);

// Fills target (width × height × 4 bytes) with image stretched over it, bilinear, pixel
// centres aligned; a side that already matches is copied exactly.
void stretch(const Image& image, std::uint32_t width, std::uint32_t height, std::uint8_t* target);

// Fills target (width × height × 4 bytes, at least the image's size) with image in its top-left
// corner, unscaled; the last column and row repeat into the rest, so that filtering at the
// image's edges samples what clamping to them would.
void pad(const Image& image, std::uint32_t width, std::uint32_t height, std::uint8_t* target);

} // namespace ImageDecoder
} // namespace Platform
} // namespace Weft
