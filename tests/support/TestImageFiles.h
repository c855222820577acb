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

// rgb: width × height pixels, top row first. quality 1..100.
bool writeJpegFile(const std::string& path, std::uint32_t width, std::uint32_t height,
                   const std::vector<std::uint8_t>& rgb, int quality = 100);

} // namespace WeftTest
