// Texture and loader parts that need no GL: the colour-key pass, the asset figures of a texture
// that was never uploaded, and the loader's reflected member.
#include "engine/core/Property.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLoader.h"
#include "support/RegistryFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace Weft;

namespace
{

class TextureAsset : public WeftTest::RegistryTest
{
};

typedef std::vector<uint8_t> Pixels;

TEST(ColorKey, KeysExactlyThePixelsOfTheKeysColourWhateverTheirAlpha)
{
    // Four pixels: magenta opaque, magenta half alpha, near magenta, black.
    const Pixels decoded = {255, 0, 255, 255, 255, 0, 255, 128, 254, 0, 255, 255, 0, 0, 0, 255};
    const struct
    {
        uint32_t key;
        Pixels expected;
    } cases[] = {
        {0x00000000u, decoded}, // 0: no key, not even for black
        {0xFFFF00FFu, {0, 0, 0, 0, 0, 0, 0, 0, 254, 0, 255, 255, 0, 0, 0, 255}},
        {0x01FF00FFu, {0, 0, 0, 0, 0, 0, 0, 0, 254, 0, 255, 255, 0, 0, 0, 255}}, // alpha not compared
        {0xFF000000u, {255, 0, 255, 255, 255, 0, 255, 128, 254, 0, 255, 255, 0, 0, 0, 0}}, // black keys black
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.key);
        Pixels pixels = decoded;
        Texture::applyColorKey(pixels.data(), 4, Color(c.key));
        EXPECT_EQ(pixels, c.expected);
    }
}

TEST(ColorKey, NothingHappensForANullBufferOrNoPixels)
{
    Texture::applyColorKey(nullptr, 4, Color(0xFFFF00FFu));
    Pixels pixels = {255, 0, 255, 255};
    Texture::applyColorKey(pixels.data(), 0, Color(0xFFFF00FFu));
    EXPECT_EQ(pixels, (Pixels{255, 0, 255, 255}));
}

TEST_F(TextureAsset, NewTextureIsEmptyAndNotLoaded)
{
    Texture texture("t");
    EXPECT_EQ(texture.m_textureName, 0u);
    EXPECT_EQ(texture.m_width, 0u);
    EXPECT_EQ(texture.m_imageHeight, 0u);
    EXPECT_EQ(texture.getLoadProgress(), 0.0f);
    EXPECT_FALSE(texture.isLoaded());
    EXPECT_EQ(texture.getMemorySize(), 0u);
    texture.m_width = 128;
    texture.m_height = 64;
    EXPECT_EQ(texture.getMemorySize(), 32768u);
    EXPECT_EQ(texture.getClassInfo()->getParent(), Asset::getClassInfoStatic());
    EXPECT_TRUE(registry().getFactories().count("Texture"));
}

TEST_F(TextureAsset, LoaderReadsItsFileAndColourKeyFromTheCatalogueAndIsNotRegistered)
{
    const SmartPtr<TextureLoader> loader = SmartPtr<TextureLoader>::dynamicCast(
        registry().createObject("TextureLoader", "castle.png", nullptr, false));
    ASSERT_TRUE(loader);
    EXPECT_FALSE(loader->isRegistered());
    EXPECT_EQ(loader->getFilePath(), "castle.png");
    EXPECT_EQ(loader->m_colorKey, Color(0u));
    const PropertyAbstract* key = TextureLoader::getClassInfoStatic()->findProperty("m_colorKey");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->getTypeName(), "Color");
    key->setValueFromString(loader.get(), "0xffff00ff");
    EXPECT_EQ(loader->m_colorKey, Color(0xFFFF00FFu));
}

TEST_F(TextureAsset, LoaderLeavesAnythingButATextureAlone)
{
    TextureLoader loader("x.png");
    loader.load(nullptr);
}

} // namespace
