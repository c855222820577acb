/*
 * Tests how PNG and JPEG files become four-byte pixels, how sizes are read from headers alone, and
 * how an image is stretched or padded to power-of-two storage. Most tests write a small file into
 * a resource folder of their own and load it by name through Platform; others hand bytes straight
 * to ImageDecoder. Damaged files are made from good ones by cutting or patching bytes, so it is
 * known exactly what is wrong with them. Output variables start with marker values, which shows
 * whether a failed call wrote to them.
 */
#include "engine/core/Platform.h"
#include "platform/ImageDecoder.h"
#include "support/TempResourceDir.h"
#include "support/TestImageFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

using namespace Weft;

namespace
{

// The pixel may have three or four bytes: the JPEG writer is given RGB and the PNG writer RGBA.
// The result has width * height * pixel.size() bytes.
std::vector<std::uint8_t> solid(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> pixel)
{
    std::vector<std::uint8_t> out;
    for (std::uint32_t i = 0; i < width * height; ++i)
        out.insert(out.end(), pixel.begin(), pixel.end());
    return out;
}

// The checksum that PNG chunks carry, over the bytes from begin up to but not including end. A
// test that patches a header has to renew it, or the file would be refused for its checksum and
// not for the patched value.
std::uint32_t crc32(const std::string& bytes, size_t begin, size_t end)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = begin; i < end; ++i)
    {
        // char may be signed; without the cast a byte of 0x80 or more would also flip the upper 24
        // bits.
        crc ^= static_cast<unsigned char>(bytes[i]);
        // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is mixed in only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putBigEndian(std::string& bytes, size_t at, std::uint32_t value)
{
    // PNG stores numbers with the highest byte first. The shifts run 24, 16, 8, 0, so 300 is
    // written as 00 00 01 2C.
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
}

// Images are resources: each test gets its own resource folder.
class ImageTest : public ::testing::Test
{
protected:
    std::string path(const std::string& name) const { return m_resources.getPath() + "/" + name; }

    std::string readBytes(const std::string& name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void writeBytes(const std::string& name, const std::string& bytes) const
    {
        std::ofstream out(path(name), std::ios::binary);
        out << bytes;
    }

    struct Loaded
    {
        // Platform hands over an array that the caller must free, so the array form of unique_ptr
        // takes it.
        std::unique_ptr<std::uint8_t[]> pixels;
        // 7 is neither a power of two nor a valid pixel size here, so a 7 found after a load means
        // that the output was not written.
        std::uint32_t width = 7, height = 7, bitsPerPixel = 7, bytesPerPixel = 7;
        // Rows are stored top first without gaps, four bytes to a pixel. There is no range check,
        // so x and y must lie inside the storage size and the pixels must not be null.
        std::uint8_t at(std::uint32_t x, std::uint32_t y, int channel) const
        {
            return pixels[(static_cast<size_t>(y) * width + x) * 4 + channel];
        }
    };

    Loaded load(const std::string& name) const
    {
        Loaded loaded;
        loaded.pixels.reset(Platform::loadImagePixels(name.c_str(), loaded.width, loaded.height,
                                                      loaded.bitsPerPixel, loaded.bytesPerPixel));
        return loaded;
    }

    void expectNoImage(const std::string& name) const
    {
        // The two functions fail in different ways: the load returns null and leaves all four
        // outputs alone, while getImageSize overwrites both of its outputs with 0.
        const Loaded loaded = load(name);
        EXPECT_EQ(loaded.pixels.get(), nullptr) << name;
        EXPECT_EQ(loaded.width, 7u);
        EXPECT_EQ(loaded.height, 7u);
        EXPECT_EQ(loaded.bitsPerPixel, 7u);
        EXPECT_EQ(loaded.bytesPerPixel, 7u);
        // Starting at 5 shows that the zeros below were really written.
        std::uint32_t width = 5, height = 5;
        Platform::getImageSize(name.c_str(), width, height);
        EXPECT_EQ(width, 0u) << name;
        EXPECT_EQ(height, 0u) << name;
    }

    WeftTest::TempResourceDir m_resources;
};

} // namespace

TEST(ImageDecoder, NextPowerOfTwo)
{
    // Exact powers stay as they are, other values go up to the next one, and 0 gives 1. 0x80000000
    // is the highest power that fits in 32 bits, so larger input has no answer and is not tried.
    const std::uint32_t cases[][2] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {64, 64}, {65, 128}, {100, 128},
                                      {16384, 16384}, {16385, 32768}, {0x80000000u, 0x80000000u}};
    for (const auto& c : cases)
        EXPECT_EQ(Platform::ImageDecoder::nextPowerOfTwo(c[0]), c[1]) << c[0];
}

TEST_F(ImageTest, NonPowerOfTwoImageIsStretchedOverPowerOfTwoStorage)
{
    ASSERT_TRUE(WeftTest::writePngFile(path("wide.png"), 100, 50, solid(100, 50, {200, 100, 50, 255})));
    const Loaded loaded = load("wide.png");
    ASSERT_NE(loaded.pixels.get(), nullptr);
    EXPECT_EQ(loaded.width, 128u);
    EXPECT_EQ(loaded.height, 64u);
    EXPECT_EQ(loaded.bitsPerPixel, 32u);
    EXPECT_EQ(loaded.bytesPerPixel, 4u);
    // Stretched, not placed in a corner: the far corner holds the image too.
    for (std::uint32_t y : {0u, 49u, 63u})
    {
        // Columns 99 and 127 are the last of the image and of the storage, as rows 49 and 63 are
        // above. A single colour is unchanged by interpolation, so every sample must be exact.
        for (std::uint32_t x : {0u, 99u, 127u})
        {
            EXPECT_EQ(loaded.at(x, y, 0), 200);
            EXPECT_EQ(loaded.at(x, y, 1), 100);
            EXPECT_EQ(loaded.at(x, y, 2), 50);
            EXPECT_EQ(loaded.at(x, y, 3), 255);
        }
    }
    // The reported size is that of the image, 100 by 50, not that of its 128 by 64 storage.
    std::uint32_t width = 0, height = 0;
    Platform::getImageSize("wide.png", width, height);
    EXPECT_EQ(width, 100u);
    EXPECT_EQ(height, 50u);
}

TEST_F(ImageTest, StretchKeepsCornersAndInterpolatesBetween)
{
    // 3 by 1: black, black, white → 4 by 1.
    ASSERT_TRUE(WeftTest::writePngFile(path("ramp.png"), 3, 1,
                                       {0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255}));
    const Loaded loaded = load("ramp.png");
    ASSERT_NE(loaded.pixels.get(), nullptr);
    ASSERT_EQ(loaded.width, 4u);
    // The outer columns must keep the outer pixels. Column 1 falls between the two black pixels
    // and column 2 between black and white, so the values rise and column 2 is a grey.
    EXPECT_EQ(loaded.at(0, 0, 0), 0);
    EXPECT_EQ(loaded.at(3, 0, 0), 255);
    EXPECT_LT(loaded.at(1, 0, 0), loaded.at(2, 0, 0));
    EXPECT_GT(loaded.at(2, 0, 0), 0);
    EXPECT_LT(loaded.at(2, 0, 0), 255);
}

TEST_F(ImageTest, PowerOfTwoImageIsCopiedExactlyTopRowFirstAndPremultiplied)
{
    // 2 by 2: opaque red, half-transparent white / fully transparent green, opaque blue.
    ASSERT_TRUE(WeftTest::writePngFile(path("quad.png"), 2, 2,
                                       {255, 0, 0, 255, 255, 255, 255, 128, 0, 255, 0, 0, 0, 0, 255, 255}));
    const Loaded loaded = load("quad.png");
    ASSERT_NE(loaded.pixels.get(), nullptr);
    ASSERT_EQ(loaded.width, 2u);
    ASSERT_EQ(loaded.height, 2u);
    // Colours are multiplied by alpha: white at alpha 128 gives 255 * 128 / 255 = 128, and the
    // transparent green turns to zero altogether. Both sides are powers of two, so nothing is
    // interpolated and the bytes can be compared exactly.
    const std::uint8_t expected[16] = {255, 0, 0, 255, 128, 128, 128, 128, 0, 0, 0, 0, 0, 0, 255, 255};
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(loaded.pixels[i], expected[i]) << i;
}

TEST_F(ImageTest, OpaqueJpegHasFullAlphaAndItsColours)
{
    // 16 by 16 needs no stretching, so any deviation comes from the JPEG coding itself, which is
    // lossy; hence the tolerance of 2 below.
    ASSERT_TRUE(WeftTest::writeJpegFile(path("photo.jpg"), 16, 16, solid(16, 16, {40, 120, 200})));
    const Loaded loaded = load("photo.jpg");
    ASSERT_NE(loaded.pixels.get(), nullptr);
    ASSERT_EQ(loaded.width, 16u);
    ASSERT_EQ(loaded.height, 16u);
    for (std::uint32_t i = 0; i < 16 * 16; ++i)
    {
        const std::uint32_t x = i % 16, y = i / 16;
        // JPEG has no alpha channel, so the decoder has to fill it in as opaque.
        ASSERT_EQ(loaded.at(x, y, 3), 255);
        ASSERT_NEAR(loaded.at(x, y, 0), 40, 2);
        ASSERT_NEAR(loaded.at(x, y, 1), 120, 2);
        ASSERT_NEAR(loaded.at(x, y, 2), 200, 2);
    }
    std::uint32_t width = 0, height = 0;
    Platform::getImageSize("photo.jpg", width, height);
    EXPECT_EQ(width, 16u);
}

TEST_F(ImageTest, NoImageForMissingGarbageAndTruncatedFiles)
{
    ASSERT_TRUE(WeftTest::writePngFile(path("good.png"), 8, 8, solid(8, 8, {1, 2, 3, 255})));
    ASSERT_TRUE(WeftTest::writeJpegFile(path("good.jpg"), 8, 8, solid(8, 8, {1, 2, 3})));
    const std::string png = readBytes("good.png");
    const std::string jpeg = readBytes("good.jpg");
    // Gives the name "../good.png" a real image to point at, so a refusal is about leaving the
    // resource folder and not about a missing file.
    std::ofstream(m_resources.getOutsidePath() + "/good.png", std::ios::binary) << png;
    writeBytes("garbage.png", "this is not an image at all");
    writeBytes("empty.png", "");
    // The first 8 bytes of a PNG are its signature, so this file looks like a PNG but has no
    // header chunk.
    writeBytes("header-only.png", png.substr(0, 8));
    writeBytes("truncated.png", png.substr(0, png.size() / 2));
    writeBytes("signature-only.jpg", jpeg.substr(0, 3));
    writeBytes("truncated-header.jpg", jpeg.substr(0, 40));
    // A photo-like body, cut in its compressed data or just before its end marker.
    std::vector<std::uint8_t> noise(64 * 64 * 3);
    // Such uneven values compress badly, which leaves a long body: cutting the file in half then
    // falls behind the header, in the compressed data.
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<std::uint8_t>((i * 7919u) ^ (i >> 3));
    ASSERT_TRUE(WeftTest::writeJpegFile(path("photo.jpg"), 64, 64, noise));
    const std::string photo = readBytes("photo.jpg");
    writeBytes("truncated-body.jpg", photo.substr(0, photo.size() / 2));
    writeBytes("truncated-tail.jpg", photo.substr(0, photo.size() - 2));
    for (const char* name : {"missing.png", "garbage.png", "empty.png", "header-only.png", "signature-only.jpg",
                             "truncated-header.jpg", "../good.png"})
        expectNoImage(name);
    // The header is whole and the body is not: no pixels, and the size the header gives.
    const struct
    {
        const char* name;
        std::uint32_t width, height;
    } cut[] = {{"truncated.png", 8, 8}, {"truncated-body.jpg", 64, 64}, {"truncated-tail.jpg", 64, 64}};
    for (const auto& c : cut)
    {
        EXPECT_EQ(load(c.name).pixels.get(), nullptr) << c.name;
        std::uint32_t width = 5, height = 5;
        Platform::getImageSize(c.name, width, height);
        EXPECT_EQ(width, c.width) << c.name;
        EXPECT_EQ(height, c.height) << c.name;
    }
}

TEST_F(ImageTest, SizesComeFromTheHeadersAlone)
{
    ASSERT_TRUE(WeftTest::writePngFile(path("wide.png"), 100, 50, solid(100, 50, {1, 2, 3, 255})));
    ASSERT_TRUE(WeftTest::writeJpegFile(path("tall.jpg"), 24, 40, solid(24, 40, {1, 2, 3})));
    const std::string png = readBytes("wide.png");
    const std::string jpeg = readBytes("tall.jpg");
    // An application segment of 300 bytes and fill bytes before the frame header.
    std::string segment = "\xFF\xFF\xFF\xE1";
    segment += static_cast<char>(0x01);
    segment += static_cast<char>(0x2C);
    segment += std::string(298, 'x');
    std::string badCrc = png;
    // Byte 17 belongs to the width, which fills bytes 16 to 19. Flipping its low bit turns 100
    // into 65636, and the stored checksum no longer matches.
    badCrc[17] = static_cast<char>(badCrc[17] ^ 1);
    // A PNG header ends after 33 bytes: 8 of signature, then 4 of length, 4 of type, 13 of data
    // and 4 of checksum. The extra JPEG segment goes in at 2, right behind the start marker.
    // Cutting 6 bytes after the start of the frame marker ends inside the height. Texts with a
    // zero byte are given their length, as they would otherwise stop there.
    const struct
    {
        const char* what;
        std::string bytes;
        std::uint32_t width, height;
    } cases[] = {
        {"png", png, 100, 50},
        {"png header alone", png.substr(0, 33), 100, 50},
        {"png header one byte short", png.substr(0, 32), 0, 0},
        {"png with a damaged header", badCrc, 0, 0},
        {"jpeg", jpeg, 24, 40},
        {"jpeg with a segment before its frame", jpeg.substr(0, 2) + segment + jpeg.substr(2), 24, 40},
        {"jpeg cut inside its frame header", jpeg.substr(0, jpeg.find("\xFF\xC0") + 6), 0, 0},
        {"jpeg without a frame before its scan", std::string("\xFF\xD8\xFF\xDA\x00\x02", 6), 0, 0},
        {"jpeg with a segment running past the end", std::string("\xFF\xD8\xFF\xE0\xFF\xFF", 6), 0, 0},
        {"neither", "GIF89a and so on", 0, 0},
    };
    for (const auto& c : cases)
    {
        std::uint32_t width = 7, height = 7;
        // The size comes back only on success. A width of 0 in the table stands for a refusal,
        // after which both outputs must still be 7.
        const bool found = Platform::ImageDecoder::readSize(c.bytes, width, height, Platform::kMaxImageSide);
        EXPECT_EQ(found, c.width != 0) << c.what;
        EXPECT_EQ(width, found ? c.width : 7u) << c.what;
        EXPECT_EQ(height, found ? c.height : 7u) << c.what;
    }
}

TEST_F(ImageTest, StorageLayoutsKeepTheImageUnscaledOrStretchIt)
{
    // 3 by 2, every pixel its own: red, green, blue / white, black, half-transparent grey.
    const std::vector<std::uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                              255, 255, 255, 255, 0, 0, 0, 255, 100, 100, 100, 128};
    ASSERT_TRUE(WeftTest::writePngFile(path("six.png"), 3, 2, pixels));
    std::vector<std::uint8_t> premultiplied = pixels;
    // The sixth pixel starts at byte 5 * 4 = 20 and is the only one that is not opaque. Its colour
    // becomes (100 * 128 + 127) / 255 = 50 in whole numbers.
    for (int c = 0; c < 3; ++c)
        premultiplied[20 + c] = static_cast<std::uint8_t>((100 * 128 + 127) / 255);
    // Gives the expected pixel by image coordinates, in rows of 3.
    const auto texel = [&](std::uint32_t x, std::uint32_t y) {
        const size_t at = (static_cast<size_t>(y) * 3 + x) * 4;
        return std::vector<std::uint8_t>(premultiplied.begin() + at, premultiplied.begin() + at + 4);
    };
    // The width of 3 grows to 4 in both power-of-two layouts, while the height of 2 is already a
    // power of two and stays.
    const struct
    {
        Platform::ImageStorage storage;
        std::uint32_t width, height;
    } cases[] = {{Platform::IS_OwnSize, 3, 2}, {Platform::IS_PowerOfTwoPadded, 4, 2},
                 {Platform::IS_PowerOfTwoStretched, 4, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.storage);
        std::uint32_t imageWidth = 0, imageHeight = 0, width = 0, height = 0;
        const std::unique_ptr<std::uint8_t[]> out(
            Platform::loadImage("six.png", c.storage, imageWidth, imageHeight, width, height));
        ASSERT_NE(out.get(), nullptr);
        EXPECT_EQ(imageWidth, 3u);
        EXPECT_EQ(imageHeight, 2u);
        ASSERT_EQ(width, c.width);
        ASSERT_EQ(height, c.height);
        // Reads the loaded storage, whose rows may be 4 wide, so it steps by the storage width and
        // not by the image's 3.
        const auto at = [&](std::uint32_t x, std::uint32_t y) {
            const std::uint8_t* p = out.get() + (static_cast<size_t>(y) * width + x) * 4;
            return std::vector<std::uint8_t>(p, p + 4);
        };
        if (c.storage == Platform::IS_PowerOfTwoStretched)
        {
            // The same as loadImagePixels gives.
            const Loaded stretched = load("six.png");
            // 32 bytes are the whole storage: 4 by 2 pixels of 4 bytes.
            EXPECT_TRUE(std::equal(out.get(), out.get() + 32, stretched.pixels.get()));
            continue;
        }
        for (std::uint32_t y = 0; y < 2; ++y)
            for (std::uint32_t x = 0; x < 3; ++x)
                EXPECT_EQ(at(x, y), texel(x, y)) << x << "," << y;
        // Padding repeats the last column.
        if (width == 4)
        {
            EXPECT_EQ(at(3, 0), texel(2, 0));
            EXPECT_EQ(at(3, 1), texel(2, 1));
        }
    }
    // A file that is no image leaves every output as it was.
    writeBytes("none.png", "nothing");
    std::uint32_t imageWidth = 9, imageHeight = 9, width = 9, height = 9;
    EXPECT_EQ(Platform::loadImage("none.png", Platform::IS_OwnSize, imageWidth, imageHeight, width, height), nullptr);
    EXPECT_EQ(imageWidth + imageHeight + width + height, 36u);
}

TEST_F(ImageTest, APrefetchedImageLoadsAsOneDecodedOnTheSpot)
{
    const std::vector<std::uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 9, 8, 7, 255};
    ASSERT_TRUE(WeftTest::writePngFile(path("four.png"), 2, 2, pixels));
    writeBytes("none.png", "nothing");
    // Gives the pixels, or an empty vector for a failed load. The four sizes are the image's width
    // and height, then the storage's; each is set to 9 first, so a failure shows as four nines on
    // both routes.
    const auto load = [](const char* name, Platform::ImageStorage storage, std::vector<std::uint32_t>& sizes) {
        sizes.assign(4, 9);
        const std::unique_ptr<std::uint8_t[]> out(
            Platform::loadImage(name, storage, sizes[0], sizes[1], sizes[2], sizes[3]));
        return out ? std::vector<std::uint8_t>(out.get(), out.get() + 4 * sizes[2] * sizes[3])
                   : std::vector<std::uint8_t>();
    };
    for (const char* name : {"four.png", "none.png", "missing.png"})
        for (const Platform::ImageStorage storage : {Platform::IS_OwnSize, Platform::IS_PowerOfTwoPadded})
        {
            SCOPED_TRACE(name);
            std::vector<std::uint32_t> directSizes, prefetchedSizes;
            // The direct load has to come first, while nothing is prefetched for this name; the
            // load after the prefetch can then take the prepared result.
            const std::vector<std::uint8_t> direct = load(name, storage, directSizes);
            Platform::prefetchImages({name});
            const std::vector<std::uint8_t> prefetched = load(name, storage, prefetchedSizes);
            EXPECT_EQ(prefetched, direct);
            EXPECT_EQ(prefetchedSizes, directSizes);
            // Without this check the comparison would also pass if both routes failed on the good
            // file.
            EXPECT_EQ(direct.empty(), std::string(name) != "four.png");
        }
    // A prefetch nobody takes is dropped by the discard: the next load reads the file again.
    Platform::prefetchImages({"four.png"});
    Platform::discardPrefetchedImages();
    // The file changes after the prefetch, so a result left over from it would give pixels, while
    // a fresh read gives none.
    writeBytes("four.png", "no longer an image");
    std::vector<std::uint32_t> sizes;
    EXPECT_TRUE(load("four.png", Platform::IS_OwnSize, sizes).empty());
}

TEST(ImageDecoder, PaddingRepeatsTheLastRowAndColumn)
{
    Platform::ImageDecoder::Image image;
    image.width = 1;
    image.height = 2;
    image.pixels = {1, 2, 3, 4, 5, 6, 7, 8};
    // pad writes into storage the caller provides: 2 wide, 4 high and 4 bytes a pixel, 32 bytes in
    // all.
    std::uint8_t target[4 * 2 * 4];
    // The last pixel of each row fills column 1, and the second image row is repeated in rows 2
    // and 3.
    Platform::ImageDecoder::pad(image, 2, 4, target);
    const std::uint8_t expected[] = {1, 2, 3, 4, 1, 2, 3, 4, 5, 6, 7, 8, 5, 6, 7, 8,
                                     5, 6, 7, 8, 5, 6, 7, 8, 5, 6, 7, 8, 5, 6, 7, 8};
    EXPECT_TRUE(std::equal(target, target + sizeof target, expected));
}

TEST_F(ImageTest, TruncatedImageBodiesAtEveryLengthNeverCrash)
{
    ASSERT_TRUE(WeftTest::writePngFile(path("good.png"), 5, 3, solid(5, 3, {9, 8, 7, 100})));
    ASSERT_TRUE(WeftTest::writeJpegFile(path("good.jpg"), 5, 3, solid(5, 3, {9, 8, 7})));
    // 60 samples are 5 by 3 pixels with 4 channels; the last argument asks for an interlaced file.
    ASSERT_TRUE(WeftTest::writePng16File(path("deep.png"), 5, 3, 4, std::vector<std::uint16_t>(60, 40000), true));
    for (const char* name : {"good.png", "good.jpg", "deep.png"})
    {
        const std::string bytes = readBytes(name);
        for (size_t length = 0; length < bytes.size(); ++length)
        {
            writeBytes("cut", bytes.substr(0, length));
            Loaded loaded = load("cut.");
            if (loaded.pixels)
            {
                // A decoder may fill in a cut-off tail; the storage is still the right size.
                EXPECT_EQ(loaded.width, 8u);
                EXPECT_EQ(loaded.height, 4u);
            }
        }
    }
}

TEST_F(ImageTest, SixteenBitInterlacedImagesDecodeAsTheirNonInterlacedTwins)
{
    const std::uint32_t kSide = 16; // a power of two: the pixels are copied, not stretched
    // One to four channels are grey, grey with alpha, RGB and RGBA, so the odd counts are the
    // kinds without alpha.
    for (int channels = 1; channels <= 4; ++channels)
    {
        for (double gamma : {0.0, 1.0, 0.45455})
        {
            SCOPED_TRACE("channels " + std::to_string(channels) + " gamma " + std::to_string(gamma));
            std::vector<std::uint16_t> samples(static_cast<size_t>(channels) * kSide * kSide);
            // A fixed start value gives the same samples on every run, and adding the channel
            // count makes each kind differ.
            std::uint32_t state = 12345u + channels;
            for (std::uint16_t& sample : samples)
            {
                // Unsigned arithmetic wraps by definition, so the overflow of this generator is
                // harmless.
                state = state * 1103515245u + 12345u;
                // The lowest bits of such a generator repeat after a few steps, so the sample is
                // taken from bits 8 to 23.
                sample = static_cast<std::uint16_t>(state >> 8);
            }
            ASSERT_TRUE(WeftTest::writePng16File(path("plain.png"), kSide, kSide, channels, samples, false, gamma));
            ASSERT_TRUE(WeftTest::writePng16File(path("interlaced.png"), kSide, kSide, channels, samples, true, gamma));
            // Both files hold the same samples and differ only in interlacing, so the plain one
            // serves as the reference and no expected pixels have to be worked out for each gamma.
            Platform::ImageDecoder::Image plain;
            Platform::ImageDecoder::Image interlaced;
            ASSERT_TRUE(Platform::ImageDecoder::decode(readBytes("plain.png"), plain, Platform::kMaxImageSide));
            ASSERT_TRUE(
                Platform::ImageDecoder::decode(readBytes("interlaced.png"), interlaced, Platform::kMaxImageSide));
            EXPECT_EQ(interlaced.width, kSide);
            EXPECT_EQ(interlaced.height, kSide);
            ASSERT_EQ(interlaced.pixels.size(), plain.pixels.size());
            // Counting the differences gives one failure with their number, where a check on every
            // byte could give over a thousand.
            size_t differing = 0;
            for (size_t i = 0; i < plain.pixels.size(); ++i)
                differing += plain.pixels[i] != interlaced.pixels[i];
            EXPECT_EQ(differing, 0u);
            // Opaque kinds stay opaque.
            if (channels % 2 == 1)
            {
                // Byte 3 is the alpha of the first pixel.
                EXPECT_EQ(interlaced.pixels[3], 255);
            }

            const std::string bytes = readBytes("interlaced.png");
            // The early passes of an interlaced file already cover the whole picture coarsely, but
            // half a file must still be refused and not passed off as a full image.
            Platform::ImageDecoder::Image cut;
            EXPECT_FALSE(Platform::ImageDecoder::decode(bytes.substr(0, bytes.size() / 2), cut, Platform::kMaxImageSide));
        }
    }
}

TEST_F(ImageTest, ZeroAndAbsurdSizesGiveNoImage)
{
    ASSERT_TRUE(WeftTest::writePngFile(path("small.png"), 4, 4, solid(4, 4, {0, 0, 0, 255})));
    const std::string png = readBytes("small.png");
    // IHDR: width at byte 16, height at 20, CRC over bytes 12..29 stored at 29.
    const std::uint32_t sizes[][2] = {{0, 4}, {4, 0}, {Platform::kMaxImageSide + 1, 4},
                                      {4, Platform::kMaxImageSide + 1}, {0x7FFFFFFFu, 0x7FFFFFFFu},
                                      {0xFFFFFFFFu, 1}};
    // The table tries zero and one past the limit on either side, and sizes whose pixel count or
    // byte count does not fit in 32 bits. The image data stays that of the 4 by 4 file, so the
    // refusal has to come from the header.
    for (const auto& size : sizes)
    {
        std::string patched = png;
        putBigEndian(patched, 16, size[0]);
        putBigEndian(patched, 20, size[1]);
        // This comes last because it covers the two values just written. With the old checksum
        // every case would be refused as damaged and the size limits would go untested.
        putBigEndian(patched, 29, crc32(patched, 12, 29));
        writeBytes("huge.png", patched);
        expectNoImage("huge.png");
    }
}
