#pragma once
// Writing baked pictures. Cairo surfaces hold premultiplied ARGB32; PNG files get straight alpha
// (the game's decoder premultiplies), JPEG files are opaque.
#include <cairo.h>
#include <cstdint>
#include <string>
#include <vector>

namespace Bake
{

// A straight-alpha RGBA picture, top row first.
struct Image
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Converts a cairo image surface (flushed here) into straight-alpha RGBA.
Image imageFromSurface(cairo_surface_t* surface);

bool writePng(const std::string& path, const Image& image);
bool writePng(const std::string& path, cairo_surface_t* surface);
// Alpha is dropped (composited over black where not opaque); quality 0..100.
bool writeJpeg(const std::string& path, const Image& image, int quality = 90);
bool writeJpeg(const std::string& path, cairo_surface_t* surface, int quality = 90);

// Reading back, for contact sheets and tests. False when the file cannot be decoded.
bool readPng(const std::string& path, Image& out);
bool readJpeg(const std::string& path, Image& out);
// By file name ending (.png, .jpg).
bool readImage(const std::string& path, Image& out);

// Writes one sheet of thumbnails with their names beneath, for people to review the look.
bool writeContactSheet(const std::string& path, const std::vector<std::string>& imagePaths,
                       int cellSize = 160);

} // namespace Bake
