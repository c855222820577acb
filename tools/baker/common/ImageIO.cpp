/*
 * Moves pictures between cairo surfaces, Image buffers and PNG or JPEG files, and lays image files
 * out on a labelled contact sheet. Cairo pixels are premultiplied 32-bit words, while an Image
 * holds R, G, B, A bytes with straight alpha and no row padding. Surfaces therefore pass through
 * imageFromSurface before they are written, and the contact sheet premultiplies again what
 * readImage loads. Writers go through OutFile and must commit for the final file to appear.
 * Readers return false on failure, and their output is to be used only on true.
 */
#include "common/ImageIO.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace Bake
{

// Expects an image surface with 32-bit pixels, ARGB32 or RGB24; the loop reads one word per pixel.
Image imageFromSurface(cairo_surface_t* surface)
{
    // Drawing still pending in cairo has to reach memory before the pixels are read directly.
    cairo_surface_flush(surface);
    Image image;
    image.width = cairo_image_surface_get_width(surface);
    image.height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    image.rgba.resize(size_t(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y)
    {
        // The stride is in bytes and may exceed width * 4, so rows are found by it and not by the
        // width.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < image.width; ++x)
        {
            const uint32_t p = row[x];
            // The top byte of an RGB24 pixel is unused and may hold anything, so such pixels count
            // as opaque.
            uint32_t a = format == CAIRO_FORMAT_RGB24 ? 255 : (p >> 24) & 0xff;
            uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            // Opaque pixels need no change and alpha 0 would divide by zero. For the rest, a
            // stored 64 at alpha 128 gives (64 * 255 + 64) / 128 = 128. The cap at 255 catches a
            // colour larger than its alpha.
            if (a != 0 && a != 255)
            {
                // Un-premultiply, rounding to nearest.
                r = std::min<uint32_t>(255, (r * 255 + a / 2) / a);
                g = std::min<uint32_t>(255, (g * 255 + a / 2) / a);
                b = std::min<uint32_t>(255, (b * 255 + a / 2) / a);
            }
            else if (a == 0)
            {
                r = g = b = 0;
            }
            uint8_t* out = &image.rgba[(size_t(y) * image.width + x) * 4];
            out[0] = uint8_t(r);
            out[1] = uint8_t(g);
            out[2] = uint8_t(b);
            out[3] = uint8_t(a);
        }
    }
    return image;
}

namespace
{

// Writes to a temporary name and renames, so a failed bake never leaves half a file.
struct OutFile
{
    explicit OutFile(const std::string& path) : finalPath(path), tempPath(path + ".tmp")
    {
        // The stream is null when the file cannot be opened; users check that before they write or
        // commit.
        file = std::fopen(tempPath.c_str(), "wb");
    }
    ~OutFile()
    {
        // The stream is still open here only if commit was not called, so an early return in a
        // writer discards the temporary file.
        if (file)
        {
            std::fclose(file);
            std::remove(tempPath.c_str());
        }
    }
    bool commit()
    {
        const bool ok = std::fflush(file) == 0 && std::fclose(file) == 0;
        // Cleared so the destructor does not close the stream again.
        file = nullptr;
        if (!ok || std::rename(tempPath.c_str(), finalPath.c_str()) != 0)
        {
            std::remove(tempPath.c_str());
            return false;
        }
        return true;
    }
    std::string finalPath, tempPath;
    FILE* file = nullptr;
};

} // namespace

bool writePng(const std::string& path, const Image& image)
{
    if (image.width <= 0 || image.height <= 0)
        return false;
    OutFile out(path);
    if (!out.file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info)
    {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Libpng reports errors by jumping back here. `out` is created before this point, so the
    // return destroys it and removes the temporary file.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out.file);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    // Row filters cheap to undo: Paeth and average rows decode at about half the speed.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE | PNG_FILTER_SUB | PNG_FILTER_UP);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, const_cast<png_bytep>(&image.rgba[size_t(y) * image.width * 4]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out.commit();
}

bool writePng(const std::string& path, cairo_surface_t* surface)
{
    return writePng(path, imageFromSurface(surface));
}

bool writeJpeg(const std::string& path, const Image& image, int quality)
{
    if (image.width <= 0 || image.height <= 0)
        return false;
    OutFile out(path);
    if (!out.file)
        return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out.file);
    cinfo.image_width = image.width;
    cinfo.image_height = image.height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; they also set a quality, so the
    // caller's quality comes after.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(image.width) * 3);
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (cinfo.next_scanline < cinfo.image_height)
    {
        const uint8_t* src = &image.rgba[size_t(cinfo.next_scanline) * image.width * 4];
        for (int x = 0; x < image.width; ++x)
        {
            // JPEG has no alpha, so colours are blended onto black: 200 at alpha 128 becomes 200 *
            // 128 / 255 = 100.
            const unsigned a = src[x * 4 + 3];
            for (int c = 0; c < 3; ++c)
                row[x * 3 + c] = uint8_t(src[x * 4 + c] * a / 255);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return out.commit();
}

bool writeJpeg(const std::string& path, cairo_surface_t* surface, int quality)
{
    return writeJpeg(path, imageFromSurface(surface), quality);
}

bool readPng(const std::string& path, Image& out)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    // Asking for RGBA makes libpng convert grey, palette and other layouts to it. It must be set
    // before PNG_IMAGE_SIZE, which computes the buffer size from the format.
    image.format = PNG_FORMAT_RGBA;
    out.width = int(image.width);
    out.height = int(image.height);
    out.rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr))
    {
        png_image_free(&image);
        return false;
    }
    return true;
}

namespace
{
struct JpegError
{
    // Must stay the first member: libjpeg hands back a pointer to it, which onJpegError casts to
    // the whole JpegError.
    jpeg_error_mgr mgr;
    jmp_buf jump;
};
// An error_exit handler must not return to libjpeg, and the default one ends the process; this one
// jumps back into readJpeg, which then returns false.
void onJpegError(j_common_ptr cinfo)
{
    longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}
} // namespace

bool readJpeg(const std::string& path, Image& out)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = onJpegError;
    if (setjmp(err.jump))
    {
        jpeg_destroy_decompress(&cinfo);
        std::fclose(file);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    // Reading the header picks a default output colour space, so this is set after it and before
    // decompression starts.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    out.width = int(cinfo.output_width);
    out.height = int(cinfo.output_height);
    // Filling with 255 makes every pixel opaque; the loop below writes only the three colour
    // bytes.
    out.rgba.assign(size_t(out.width) * out.height * 4, 255);
    std::vector<uint8_t> row(size_t(out.width) * 3);
    while (cinfo.output_scanline < cinfo.output_height)
    {
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        const size_t y = cinfo.output_scanline;
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 3; ++c)
                out.rgba[(y * out.width + x) * 4 + c] = row[x * 3 + c];
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    return true;
}

bool readImage(const std::string& path, Image& out)
{
    // The extension alone picks the reader and its case matters: "a.PNG" is refused.
    const std::string ext = std::filesystem::path(path).extension().string();
    if (ext == ".png")
        return readPng(path, out);
    if (ext == ".jpg" || ext == ".jpeg")
        return readJpeg(path, out);
    return false;
}

bool writeContactSheet(const std::string& path, const std::vector<std::string>& imagePaths, int cellSize)
{
    if (imagePaths.empty() || cellSize < 32)
        return false;
    const int columns = std::min<int>(int(imagePaths.size()), 10);
    // Rounds up so a partial last row gets its place: 23 images in 10 columns give (23 + 9) / 10 =
    // 3 rows.
    const int rows = int((imagePaths.size() + columns - 1) / columns);
    const int labelHeight = 14;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, columns * cellSize,
                                                        rows * (cellSize + labelHeight));
    cairo_t* cr = cairo_create(sheet);
    // Checkerboard shows transparency.
    for (int y = 0; y < rows * (cellSize + labelHeight); y += 8)
        for (int x = 0; x < columns * cellSize; x += 8)
        {
            const double v = ((x / 8 + y / 8) & 1) ? 0.78 : 0.86;
            cairo_set_source_rgb(cr, v, v, v);
            cairo_rectangle(cr, x, y, 8, 8);
            cairo_fill(cr);
        }
    for (size_t i = 0; i < imagePaths.size(); ++i)
    {
        const int cx = int(i % columns) * cellSize;
        const int cy = int(i / columns) * (cellSize + labelHeight);
        Image image;
        // An image that cannot be read leaves its cell as bare checkerboard, but it still gets its
        // label and the sheet is still written.
        if (readImage(imagePaths[i], image) && image.width > 0 && image.height > 0)
        {
            // Premultiply into a cairo surface.
            cairo_surface_t* pic = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
            unsigned char* data = cairo_image_surface_get_data(pic);
            const int stride = cairo_image_surface_get_stride(pic);
            for (int y = 0; y < image.height; ++y)
                for (int x = 0; x < image.width; ++x)
                {
                    const uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
                    const uint32_t a = p[3];
                    const uint32_t v = (a << 24) | ((p[0] * a / 255) << 16) | ((p[1] * a / 255) << 8) |
                                       (p[2] * a / 255);
                    reinterpret_cast<uint32_t*>(data + size_t(y) * stride)[x] = v;
                }
            // The pixels were written behind cairo's back, so it must be told before it uses the
            // surface as a source.
            cairo_surface_mark_dirty(pic);
            // Shrinks to leave at least 4 pixels on each side, but never enlarges. In a cell of
            // 128, a 200 by 100 image scales by 0.6 to 120 by 60 and is offset by 4 and 34.
            const double scale = std::min(1.0, double(cellSize - 8) / std::max(image.width, image.height));
            cairo_save(cr);
            cairo_translate(cr, cx + (cellSize - image.width * scale) / 2, cy + (cellSize - image.height * scale) / 2);
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, pic, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_surface_destroy(pic);
        }
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 10);
        // The baseline sits 10 pixels down in the 14-pixel strip under the cell, leaving room for
        // descenders.
        cairo_move_to(cr, cx + 2, cy + cellSize + 10);
        cairo_show_text(cr, std::filesystem::path(imagePaths[i]).filename().string().c_str());
    }
    cairo_destroy(cr);
    const bool ok = writePng(path, sheet);
    cairo_surface_destroy(sheet);
    return ok;
}

} // namespace Bake
