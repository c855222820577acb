#pragma once
// Small image files written for tests.
#include <cstdint>
#include <string>
#include <vector>

namespace WeftTest
{

// rgba: width × height pixels, straight (not premultiplied) alpha, top row first.
bool writePngFile(const std::string& path, std::uint32_t width, std::uint32_t height,
                  const std::vector<std::uint8_t>& rgba);

// samples: width × height pixels of channels 16-bit values each (1 grey, 2 grey and alpha,
// 3 RGB, 4 RGBA; straight alpha), top row first. gamma: the gAMA chunk's value, 0 for none.
bool writePng16File(const std::string& path, std::uint32_t width, std::uint32_t height, int channels,
                    const std::vector<std::uint16_t>& samples, bool interlaced, double gamma = 0.0);

// rgb: width × height pixels, top row first. quality 1..100.
bool writeJpegFile(const std::string& path, std::uint32_t width, std::uint32_t height,
                   const std::vector<std::uint8_t>& rgb, int quality = 100);

} // namespace WeftTest
