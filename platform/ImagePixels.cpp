// The image services: size queries and pixels on power-of-two storage.
#include "engine/core/Platform.h"
#include "platform/FileSystem.h"
#include "platform/ImageDecoder.h"

#include <new>

namespace Weft
{
namespace Platform
{

namespace
{
// Compressed images of our largest texture stay far below this.
const std::uint64_t kMaxImageFileBytes = 256ull << 20;

bool decodeResource(const char* fileName, ImageDecoder::Image& image)
{
    const std::string path = getResourcePath(fileName ? fileName : "");
    if (path.empty())
        return false;
    std::string bytes;
    if (FileSystem::readRegularFile(path, bytes, kMaxImageFileBytes) != FileSystem::RR_Read)
        return false;
    return ImageDecoder::decode(bytes, image, kMaxImageSide);
}
} // namespace

std::uint8_t* loadImagePixels(const char* fileName, std::uint32_t& width, std::uint32_t& height,
                              std::uint32_t& bitsPerPixel, std::uint32_t& bytesPerPixel)
{
    ImageDecoder::Image image;
    if (!decodeResource(fileName, image))
        return nullptr;
    // kMaxImageSide is a power of two, so the storage stays within it.
    const std::uint32_t storageWidth = ImageDecoder::nextPowerOfTwo(image.width);
    const std::uint32_t storageHeight = ImageDecoder::nextPowerOfTwo(image.height);
    const std::uint64_t byteCount = 4ull * storageWidth * storageHeight;
    std::uint8_t* pixels = new (std::nothrow) std::uint8_t[static_cast<size_t>(byteCount)];
    if (!pixels)
        return nullptr;
    ImageDecoder::stretch(image, storageWidth, storageHeight, pixels);
    width = storageWidth;
    height = storageHeight;
    bitsPerPixel = 32;
    bytesPerPixel = 4;
    return pixels;
}

void getImageSize(const char* fileName, std::uint32_t& width, std::uint32_t& height)
{
    // A full decode, so the size is only reported for an image loadImagePixels would give.
    ImageDecoder::Image image;
    if (decodeResource(fileName, image))
    {
        width = image.width;
        height = image.height;
    }
    else
    {
        width = 0;
        height = 0;
    }
}

} // namespace Platform
} // namespace Weft
