#include "platform/ImageDecoder.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <jerror.h>

namespace Weft
{
namespace Platform
{
namespace ImageDecoder
{

namespace
{
bool acceptableSize(std::uint64_t width, std::uint64_t height, std::uint32_t maxSide)
{
    return width > 0 && height > 0 && width <= maxSide && height <= maxSide;
}

bool isPng(const std::string& bytes)
{
    return bytes.size() >= 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) == 0;
}

bool isJpeg(const std::string& bytes)
{
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
}

void premultiply(std::vector<std::uint8_t>& pixels)
{
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
    {
        const unsigned alpha = pixels[i + 3];
        if (alpha == 255)
            continue;
        for (size_t c = 0; c < 3; ++c)
            pixels[i + c] = static_cast<std::uint8_t>((pixels[i + c] * alpha + 127) / 255);
    }
}

// libpng's simplified reader scrambles 16-bit interlaced images; those are read through the
// classic interface with the same conversions the simplified reader applies to other 16-bit
// images: a file without gamma taken as linear, output in sRGB, scaled to 8 bits, straight
// alpha (premultiplied afterwards like every image).
struct PngMemorySource
{
    const std::string* bytes;
    size_t position;
};

void readPngBytes(png_structp png, png_bytep out, png_size_t length)
{
    auto* source = static_cast<PngMemorySource*>(png_get_io_ptr(png));
    if (source->bytes->size() - source->position < length)
        png_error(png, "truncated");
    std::memcpy(out, source->bytes->data() + source->position, length);
    source->position += length;
}

void onPngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp)
{
    // Damage is handled by the result; the library's messages would only be noise.
}

// The decoder state lives outside the function that calls setjmp, so nothing it relies on after
// a jump is one of its own locals.
struct PngClassicContext
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngMemorySource source{nullptr, 0};
    std::vector<png_bytep> rows;
};

bool decodePngClassicInto(PngClassicContext& context, Image& image)
{
    if (setjmp(png_jmpbuf(context.png)))
    {
        image.pixels.clear();
        return false;
    }
    png_set_read_fn(context.png, &context.source, &readPngBytes);
    png_read_info(context.png, context.info);
    png_set_alpha_mode(context.png, PNG_ALPHA_PNG, PNG_GAMMA_LINEAR); // for a file without gamma
    png_set_alpha_mode(context.png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    png_set_expand(context.png);
    png_set_scale_16(context.png);
    png_set_gray_to_rgb(context.png);
    png_set_add_alpha(context.png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(context.png);
    png_read_update_info(context.png, context.info);
    if (png_get_image_width(context.png, context.info) != image.width ||
        png_get_image_height(context.png, context.info) != image.height ||
        png_get_rowbytes(context.png, context.info) != static_cast<size_t>(4) * image.width)
        return false;
    const size_t rowBytes = static_cast<size_t>(4) * image.width;
    image.pixels.assign(rowBytes * image.height, 0);
    for (std::uint32_t y = 0; y < image.height; ++y)
        context.rows.push_back(image.pixels.data() + rowBytes * y);
    png_read_image(context.png, context.rows.data());
    png_read_end(context.png, nullptr);
    return true;
}

bool decodePngClassic(const std::string& bytes, Image& image)
{
    PngClassicContext context;
    context.source.bytes = &bytes;
    context.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &onPngError, &onPngWarning);
    if (!context.png)
        return false;
    context.info = png_create_info_struct(context.png);
    bool decoded = false;
    try
    {
        decoded = context.info && decodePngClassicInto(context, image);
    }
    catch (const std::bad_alloc&)
    {
        // Only the pixel and row allocations throw, between libpng calls.
        decoded = false;
    }
    png_destroy_read_struct(&context.png, &context.info, nullptr);
    if (!decoded)
        image.pixels.clear();
    return decoded;
}

// After the signature, the IHDR chunk comes first (libpng insists): bit depth at byte 24,
// interlace method at byte 28.
bool isSixteenBitInterlaced(const std::string& bytes)
{
    return bytes.size() > 28 && static_cast<unsigned char>(bytes[24]) == 16 && bytes[28] != 0;
}

bool decodePng(const std::string& bytes, Image& image, std::uint32_t maxSide)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        return false;
    if (!acceptableSize(png.width, png.height, maxSide))
    {
        png_image_free(&png);
        return false;
    }
    image.width = png.width;
    image.height = png.height;
    if (isSixteenBitInterlaced(bytes))
    {
        png_image_free(&png);
        if (!decodePngClassic(bytes, image))
            return false;
        premultiply(image.pixels);
        return true;
    }
    png.format = PNG_FORMAT_RGBA;
    try
    {
        image.pixels.assign(static_cast<size_t>(4) * png.width * png.height, 0);
    }
    catch (const std::bad_alloc&)
    {
        png_image_free(&png);
        return false;
    }
    // finish_read frees the decoder's state whether it succeeds or not.
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr))
    {
        image.pixels.clear();
        return false;
    }
    premultiply(image.pixels);
    return true;
}

// libjpeg reports fatal errors through a callback that must not return: jump back instead.
struct JpegErrorManager
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void onJpegFatalError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
}

void onJpegMessage(j_common_ptr)
{
    // Corrupt input is handled by the result; the library's messages would only be noise.
}

// A file that ends early is decoded by libjpeg as if its end marker followed, with a warning:
// that warning is a failure here (the image would be incomplete); other warnings are not.
void onJpegWarningOrTrace(j_common_ptr info, int level)
{
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        onJpegFatalError(info);
    if (level < 0)
        ++info->err->num_warnings;
}

// The decoder state lives outside the function that calls setjmp, so nothing it relies on
// after a jump is one of its own locals.
struct JpegContext
{
    jpeg_decompress_struct info;
    JpegErrorManager errors;
};

bool decodeJpegInto(JpegContext& context, const std::string& bytes, Image& image, std::uint32_t maxSide)
{
    jpeg_decompress_struct& info = context.info;
    info.err = jpeg_std_error(&context.errors.manager);
    context.errors.manager.error_exit = &onJpegFatalError;
    context.errors.manager.output_message = &onJpegMessage;
    context.errors.manager.emit_message = &onJpegWarningOrTrace;
    if (setjmp(context.errors.jump))
    {
        jpeg_destroy_decompress(&info);
        image.pixels.clear();
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK ||
        !acceptableSize(info.image_width, info.image_height, maxSide))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    image.width = info.image_width;
    image.height = info.image_height;
    // Grey, YCbCr and RGB convert to RGBA; CMYK files are not taken.
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK)
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    if (info.output_width != image.width || info.output_height != image.height || info.output_components != 4)
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(4) * image.width;
    image.pixels.assign(rowBytes * image.height, 0);
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW row = image.pixels.data() + rowBytes * info.output_scanline;
        if (jpeg_read_scanlines(&info, &row, 1) != 1)
            break;
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool decodeJpeg(const std::string& bytes, Image& image, std::uint32_t maxSide)
{
    JpegContext context;
    std::memset(&context, 0, sizeof context);
    try
    {
        return decodeJpegInto(context, bytes, image, maxSide);
    }
    catch (const std::bad_alloc&)
    {
        // Only the pixel allocation throws, after the decoder was created.
        jpeg_destroy_decompress(&context.info);
        image.pixels.clear();
        return false;
    }
}

// Source position of each target pixel centre on one axis, in 1/256 pixel.
struct Sample
{
    std::uint32_t first;
    std::uint32_t second;
    std::uint32_t weight; // of second, 0..255
};

std::vector<Sample> samplesFor(std::uint32_t source, std::uint32_t target)
{
    std::vector<Sample> samples(target);
    for (std::uint32_t i = 0; i < target; ++i)
    {
        const std::int64_t numerator =
            (2 * static_cast<std::int64_t>(i) + 1) * source * 256 - static_cast<std::int64_t>(target) * 256;
        std::int64_t position = numerator / (2 * static_cast<std::int64_t>(target));
        if (position < 0)
            position = 0;
        Sample& sample = samples[i];
        sample.first = static_cast<std::uint32_t>(position >> 8);
        sample.weight = static_cast<std::uint32_t>(position & 255);
        if (sample.first >= source - 1)
        {
            sample.first = source - 1;
            sample.weight = 0;
        }
        sample.second = sample.weight ? sample.first + 1 : sample.first;
    }
    return samples;
}
} // namespace

bool decode(const std::string& bytes, Image& image, std::uint32_t maxSide)
{
    image = Image();
    if (isPng(bytes))
        return decodePng(bytes, image, maxSide);
    if (isJpeg(bytes))
        return decodeJpeg(bytes, image, maxSide);
    return false;
}

namespace
{
std::uint32_t bigEndian32(const std::string& bytes, size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

std::uint32_t bigEndian16(const std::string& bytes, size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1]));
}

// The chunk CRC of PNG (ISO 3309), bit by bit: it only ever runs over one header chunk.
std::uint32_t pngCrc(const unsigned char* bytes, size_t count)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < count; ++i)
    {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Signature, then the IHDR chunk: length 13, type, width and height (big-endian), and its CRC.
bool readPngSize(const std::string& bytes, std::uint32_t& width, std::uint32_t& height)
{
    if (bytes.size() < 33 || bigEndian32(bytes, 8) != 13 || bytes.compare(12, 4, "IHDR") != 0)
        return false;
    const auto* chunk = reinterpret_cast<const unsigned char*>(bytes.data()) + 12;
    if (pngCrc(chunk, 17) != bigEndian32(bytes, 29))
        return false;
    width = bigEndian32(bytes, 16);
    height = bigEndian32(bytes, 20);
    return true;
}

// Walks the marker segments up to the first start of frame (SOF0 to SOF15 but DHT, JPG and
// DAC), whose body holds the precision, then height and width.
bool readJpegSize(const std::string& bytes, std::uint32_t& width, std::uint32_t& height)
{
    size_t at = 2;
    while (at + 4 <= bytes.size())
    {
        if (static_cast<unsigned char>(bytes[at]) != 0xFF)
            return false;
        const unsigned marker = static_cast<unsigned char>(bytes[at + 1]);
        if (marker == 0xFF)
        {
            ++at; // fill byte
            continue;
        }
        // Markers without a length: TEM, RSTn, SOI, EOI; the scan starts before any frame.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
        {
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA)
            return false;
        const std::uint32_t length = bigEndian16(bytes, at + 2);
        if (length < 2)
            return false;
        const bool isFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (isFrame)
        {
            if (length < 7 || at + 9 > bytes.size())
                return false;
            height = bigEndian16(bytes, at + 5);
            width = bigEndian16(bytes, at + 7);
            return true;
        }
        at += 2 + static_cast<size_t>(length);
    }
    return false;
}
} // namespace

bool readSize(const std::string& bytes, std::uint32_t& width, std::uint32_t& height, std::uint32_t maxSide)
{
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    const bool found = (isPng(bytes) && readPngSize(bytes, w, h)) || (isJpeg(bytes) && readJpegSize(bytes, w, h));
    if (!found || !acceptableSize(w, h, maxSide))
        return false;
    width = w;
    height = h;
    return true;
}

std::uint32_t nextPowerOfTwo(std::uint32_t value)
{
    if (value <= 1)
        return 1;
    --value;
    value |= value >> 1;
    value |= value >> 2;
    value |= value >> 4;
    value |= value >> 8;
    value |= value >> 16;
    return value + 1;
}

void stretch(const Image& image, std::uint32_t width, std::uint32_t height, std::uint8_t* target)
{
    const size_t sourceRow = static_cast<size_t>(4) * image.width;
    const size_t targetRow = static_cast<size_t>(4) * width;
    if (width == image.width && height == image.height)
    {
        std::memcpy(target, image.pixels.data(), sourceRow * height);
        return;
    }
    const std::vector<Sample> columns = samplesFor(image.width, width);
    const std::vector<Sample> rows = samplesFor(image.height, height);
    const std::uint8_t* source = image.pixels.data();
    for (std::uint32_t y = 0; y < height; ++y)
    {
        const Sample& row = rows[y];
        const std::uint8_t* upper = source + sourceRow * row.first;
        const std::uint8_t* lower = source + sourceRow * row.second;
        std::uint8_t* out = target + targetRow * y;
        for (std::uint32_t x = 0; x < width; ++x)
        {
            const Sample& column = columns[x];
            const size_t left = static_cast<size_t>(4) * column.first;
            const size_t right = static_cast<size_t>(4) * column.second;
            const std::uint32_t wx = column.weight;
            const std::uint32_t wy = row.weight;
            for (size_t c = 0; c < 4; ++c)
            {
                const std::uint32_t top = upper[left + c] * (256 - wx) + upper[right + c] * wx;
                const std::uint32_t bottom = lower[left + c] * (256 - wx) + lower[right + c] * wx;
                const std::uint32_t value = (top * (256 - wy) + bottom * wy + 32768) >> 16;
                out[static_cast<size_t>(4) * x + c] = static_cast<std::uint8_t>(value);
            }
        }
    }
}

void pad(const Image& image, std::uint32_t width, std::uint32_t height, std::uint8_t* target)
{
    const size_t sourceRow = static_cast<size_t>(4) * image.width;
    const size_t targetRow = static_cast<size_t>(4) * width;
    for (std::uint32_t y = 0; y < image.height; ++y)
    {
        std::uint8_t* out = target + targetRow * y;
        std::memcpy(out, image.pixels.data() + sourceRow * y, sourceRow);
        const std::uint8_t* last = out + sourceRow - 4;
        for (std::uint32_t x = image.width; x < width; ++x)
            std::memcpy(out + static_cast<size_t>(4) * x, last, 4);
    }
    const std::uint8_t* lastRow = target + targetRow * (image.height - 1);
    for (std::uint32_t y = image.height; y < height; ++y)
        std::memcpy(target + targetRow * y, lastRow, targetRow);
}

} // namespace ImageDecoder
} // namespace Platform
} // namespace Weft
