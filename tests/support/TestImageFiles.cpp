#include "support/TestImageFiles.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>

namespace WeftTest
{

bool writePngFile(const std::string& path, std::uint32_t width, std::uint32_t height,
                  const std::vector<std::uint8_t>& rgba)
{
    if (rgba.size() != static_cast<size_t>(4) * width * height)
        return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

namespace
{
// libpng reports errors by a jump back to png_jmpbuf: the state that must survive it lives here.
struct PngWriter
{
    FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<std::uint8_t> bytes;
    std::vector<png_bytep> rows;
};

bool writePng16(PngWriter& writer, std::uint32_t width, std::uint32_t height, int channels,
                const std::vector<std::uint16_t>& samples, bool interlaced, double gamma)
{
    if (setjmp(png_jmpbuf(writer.png)))
        return false;
    static const int colourTypes[] = {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA, PNG_COLOR_TYPE_RGB,
                                      PNG_COLOR_TYPE_RGBA};
    png_init_io(writer.png, writer.file);
    png_set_IHDR(writer.png, writer.info, width, height, 16, colourTypes[channels - 1],
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (gamma > 0.0)
        png_set_gAMA(writer.png, writer.info, gamma);
    png_write_info(writer.png, writer.info);
    // 16-bit samples are stored most significant byte first.
    writer.bytes.resize(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i)
    {
        writer.bytes[2 * i] = static_cast<std::uint8_t>(samples[i] >> 8);
        writer.bytes[2 * i + 1] = static_cast<std::uint8_t>(samples[i] & 0xFF);
    }
    const size_t rowBytes = static_cast<size_t>(2) * channels * width;
    for (std::uint32_t y = 0; y < height; ++y)
        writer.rows.push_back(writer.bytes.data() + rowBytes * y);
    png_write_image(writer.png, writer.rows.data());
    png_write_end(writer.png, writer.info);
    return true;
}
} // namespace

bool writePng16File(const std::string& path, std::uint32_t width, std::uint32_t height, int channels,
                    const std::vector<std::uint16_t>& samples, bool interlaced, double gamma)
{
    if (channels < 1 || channels > 4 || samples.size() != static_cast<size_t>(channels) * width * height)
        return false;
    PngWriter writer;
    writer.file = std::fopen(path.c_str(), "wb");
    if (!writer.file)
        return false;
    writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    writer.info = writer.png ? png_create_info_struct(writer.png) : nullptr;
    const bool written = writer.info && writePng16(writer, width, height, channels, samples, interlaced, gamma);
    png_destroy_write_struct(&writer.png, &writer.info);
    return std::fclose(writer.file) == 0 && written;
}

bool writeJpegFile(const std::string& path, std::uint32_t width, std::uint32_t height,
                   const std::vector<std::uint8_t>& rgb, int quality)
{
    if (rgb.size() != static_cast<size_t>(3) * width * height)
        return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + static_cast<size_t>(3) * width * info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0;
}

} // namespace WeftTest
