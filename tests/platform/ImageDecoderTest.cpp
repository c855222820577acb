#include "engine/core/Platform.h"
#include "platform/ImageDecoder.h"
#include "support/TempResourceDir.h"
#include "support/TestImageFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

using namespace Weft;

namespace
{

std::vector<std::uint8_t> solid(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> pixel)
{
    std::vector<std::uint8_t> out;
    for (std::uint32_t i = 0; i < width * height; ++i)
        out.insert(out.end(), pixel.begin(), pixel.end());
    return out;
}

std::uint32_t crc32(const std::string& bytes, size_t begin, size_t end)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = begin; i < end; ++i)
    {
        crc ^= static_cast<unsigned char>(bytes[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putBigEndian(std::string& bytes, size_t at, std::uint32_t value)
{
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
        std::unique_ptr<std::uint8_t[]> pixels;
        std::uint32_t width = 7, height = 7, bitsPerPixel = 7, bytesPerPixel = 7;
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
        const Loaded loaded = load(name);
        EXPECT_EQ(loaded.pixels.get(), nullptr) << name;
        EXPECT_EQ(loaded.width, 7u);
        EXPECT_EQ(loaded.height, 7u);
        EXPECT_EQ(loaded.bitsPerPixel, 7u);
        EXPECT_EQ(loaded.bytesPerPixel, 7u);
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
        for (std::uint32_t x : {0u, 99u, 127u})
        {
            EXPECT_EQ(loaded.at(x, y, 0), 200);
            EXPECT_EQ(loaded.at(x, y, 1), 100);
            EXPECT_EQ(loaded.at(x, y, 2), 50);
            EXPECT_EQ(loaded.at(x, y, 3), 255);
        }
    }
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
    const std::uint8_t expected[16] = {255, 0, 0, 255, 128, 128, 128, 128, 0, 0, 0, 0, 0, 0, 255, 255};
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(loaded.pixels[i], expected[i]) << i;
}

TEST_F(ImageTest, OpaqueJpegHasFullAlphaAndItsColours)
{
    ASSERT_TRUE(WeftTest::writeJpegFile(path("photo.jpg"), 16, 16, solid(16, 16, {40, 120, 200})));
    const Loaded loaded = load("photo.jpg");
    ASSERT_NE(loaded.pixels.get(), nullptr);
    ASSERT_EQ(loaded.width, 16u);
    ASSERT_EQ(loaded.height, 16u);
    for (std::uint32_t i = 0; i < 16 * 16; ++i)
    {
        const std::uint32_t x = i % 16, y = i / 16;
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
    std::ofstream(m_resources.getOutsidePath() + "/good.png", std::ios::binary) << png;
    writeBytes("garbage.png", "this is not an image at all");
    writeBytes("empty.png", "");
    writeBytes("header-only.png", png.substr(0, 8));
    writeBytes("truncated.png", png.substr(0, png.size() / 2));
    writeBytes("signature-only.jpg", jpeg.substr(0, 3));
    writeBytes("truncated-header.jpg", jpeg.substr(0, 40));
    // A photo-like body, cut in its compressed data or just before its end marker.
    std::vector<std::uint8_t> noise(64 * 64 * 3);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<std::uint8_t>((i * 7919u) ^ (i >> 3));
    ASSERT_TRUE(WeftTest::writeJpegFile(path("photo.jpg"), 64, 64, noise));
    const std::string photo = readBytes("photo.jpg");
    writeBytes("truncated-body.jpg", photo.substr(0, photo.size() / 2));
    writeBytes("truncated-tail.jpg", photo.substr(0, photo.size() - 2));
    for (const char* name : {"missing.png", "garbage.png", "empty.png", "header-only.png", "truncated.png",
                             "signature-only.jpg", "truncated-header.jpg", "truncated-body.jpg",
                             "truncated-tail.jpg", "../good.png"})
        expectNoImage(name);
}

TEST_F(ImageTest, TruncatedImageBodiesAtEveryLengthNeverCrash)
{
    ASSERT_TRUE(WeftTest::writePngFile(path("good.png"), 5, 3, solid(5, 3, {9, 8, 7, 100})));
    ASSERT_TRUE(WeftTest::writeJpegFile(path("good.jpg"), 5, 3, solid(5, 3, {9, 8, 7})));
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
    for (int channels = 1; channels <= 4; ++channels)
    {
        for (double gamma : {0.0, 1.0, 0.45455})
        {
            SCOPED_TRACE("channels " + std::to_string(channels) + " gamma " + std::to_string(gamma));
            std::vector<std::uint16_t> samples(static_cast<size_t>(channels) * kSide * kSide);
            std::uint32_t state = 12345u + channels;
            for (std::uint16_t& sample : samples)
            {
                state = state * 1103515245u + 12345u;
                sample = static_cast<std::uint16_t>(state >> 8);
            }
            ASSERT_TRUE(WeftTest::writePng16File(path("plain.png"), kSide, kSide, channels, samples, false, gamma));
            ASSERT_TRUE(WeftTest::writePng16File(path("interlaced.png"), kSide, kSide, channels, samples, true, gamma));
            Platform::ImageDecoder::Image plain;
            Platform::ImageDecoder::Image interlaced;
            ASSERT_TRUE(Platform::ImageDecoder::decode(readBytes("plain.png"), plain, Platform::kMaxImageSide));
            ASSERT_TRUE(
                Platform::ImageDecoder::decode(readBytes("interlaced.png"), interlaced, Platform::kMaxImageSide));
            EXPECT_EQ(interlaced.width, kSide);
            EXPECT_EQ(interlaced.height, kSide);
            ASSERT_EQ(interlaced.pixels.size(), plain.pixels.size());
            size_t differing = 0;
            for (size_t i = 0; i < plain.pixels.size(); ++i)
                differing += plain.pixels[i] != interlaced.pixels[i];
            EXPECT_EQ(differing, 0u);
            // Opaque kinds stay opaque.
            if (channels % 2 == 1)
            {
                EXPECT_EQ(interlaced.pixels[3], 255);
            }

            const std::string bytes = readBytes("interlaced.png");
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
    for (const auto& size : sizes)
    {
        std::string patched = png;
        putBigEndian(patched, 16, size[0]);
        putBigEndian(patched, 20, size[1]);
        putBigEndian(patched, 29, crc32(patched, 12, 29));
        writeBytes("huge.png", patched);
        expectNoImage("huge.png");
    }
}
