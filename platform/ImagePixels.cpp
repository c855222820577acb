// The image services: size queries from the file headers and pixels laid out on texture storage.
#include "engine/core/Platform.h"
#include "platform/FileSystem.h"
#include "platform/ImageDecoder.h"
#include "platform/Prefetch.h"

#include <cstring>
#include <new>

namespace Weft
{
namespace Platform
{

namespace
{
// Compressed images of our largest texture stay far below this.
const std::uint64_t kMaxImageFileBytes = 256ull << 20;

// An empty path fails at once; that is what getResourcePath returns for a name it can't resolve,
// so callers pass its result on unchecked.
bool readFile(const std::string& path, std::string& bytes)
{
    return !path.empty() && FileSystem::readRegularFile(path, bytes, kMaxImageFileBytes) == FileSystem::RR_Read;
}

// A null name is treated as an empty one, which resolves to no path and so reads as a failure.
bool readResource(const char* fileName, std::string& bytes)
{
    return readFile(getResourcePath(fileName ? fileName : ""), bytes);
}

// A decoded image, or none (decoded false) for a file that is missing or not an image.
struct Decoded
{
    bool decoded = false;
    ImageDecoder::Image image;
};

// Runs on a background thread when prefetched, so it works only on its argument and locals.
// Reading and decoding failures both end as decoded false.
Decoded decodeFile(const std::string& path)
{
    Decoded result;
    std::string bytes;
    result.decoded = readFile(path, bytes) && ImageDecoder::decode(bytes, result.image, kMaxImageSide);
    return result;
}

// Shared by prefetching, loading and discarding; built on first use.
Prefetch<Decoded>& prefetched()
{
    static Prefetch<Decoded> s_prefetched;
    return s_prefetched;
}
} // namespace

void prefetchImages(const std::vector<std::string>& fileNames)
{
    for (const std::string& fileName : fileNames)
    {
        // The resolved path is the key, and loadImage must build it the same way to find the
        // piece. Names without a file start no work.
        const std::string path = getResourcePath(fileName);
        if (!path.empty())
            prefetched().start(path, [path] { return decodeFile(path); });
    }
}

void discardPrefetchedImages()
{
    prefetched().discard();
}

// The caller owns the returned array and frees it with delete[]. On null the four sizes are left
// unwritten.
std::uint8_t* loadImage(const char* fileName, ImageStorage storage, std::uint32_t& imageWidth,
                        std::uint32_t& imageHeight, std::uint32_t& storageWidth, std::uint32_t& storageHeight)
{
    const std::string path = getResourcePath(fileName ? fileName : "");
    Decoded decoded;
    // Taking removes the piece, so a second load of the same file decodes it again. A prefetched
    // failure is also taken as the answer, without another attempt.
    if (!prefetched().take(path, decoded))
        decoded = decodeFile(path);
    if (!decoded.decoded)
        return nullptr;
    const ImageDecoder::Image& image = decoded.image;
    // kMaxImageSide is a power of two, so the storage stays within it.
    const bool ownSize = storage == IS_OwnSize;
    // For example, a 300 × 200 image gets 512 × 256 storage, or 300 × 200 with IS_OwnSize.
    const std::uint32_t width = ownSize ? image.width : ImageDecoder::nextPowerOfTwo(image.width);
    const std::uint32_t height = ownSize ? image.height : ImageDecoder::nextPowerOfTwo(image.height);
    // The 4ull makes the product 64-bit; 512 × 256 gives 524288 bytes.
    const std::uint64_t byteCount = 4ull * width * height;
    std::uint8_t* pixels = new (std::nothrow) std::uint8_t[static_cast<size_t>(byteCount)];
    if (!pixels)
        return nullptr;
    // Covers IS_OwnSize and images whose sides are powers of two already, so stretch and pad see
    // only storage that differs from the image.
    if (width == image.width && height == image.height)
        std::memcpy(pixels, image.pixels.data(), static_cast<size_t>(byteCount));
    else if (storage == IS_PowerOfTwoPadded)
        ImageDecoder::pad(image, width, height, pixels);
    else
        ImageDecoder::stretch(image, width, height, pixels);
    imageWidth = image.width;
    imageHeight = image.height;
    storageWidth = width;
    storageHeight = height;
    return pixels;
}

// Reports the storage size, not the image's own: a 300 × 200 file yields 512 × 256. On null no
// output is written.
std::uint8_t* loadImagePixels(const char* fileName, std::uint32_t& width, std::uint32_t& height,
                              std::uint32_t& bitsPerPixel, std::uint32_t& bytesPerPixel)
{
    std::uint32_t imageWidth = 0;
    std::uint32_t imageHeight = 0;
    std::uint8_t* pixels = loadImage(fileName, IS_PowerOfTwoStretched, imageWidth, imageHeight, width, height);
    if (pixels)
    {
        bitsPerPixel = 32;
        bytesPerPixel = 4;
    }
    return pixels;
}

void getImageSize(const char* fileName, std::uint32_t& width, std::uint32_t& height)
{
    std::string bytes;
    // readSize may not have run, or may have failed, so both outputs are zeroed below.
    if (!readResource(fileName, bytes) || !ImageDecoder::readSize(bytes, width, height, kMaxImageSide))
    {
        width = 0;
        height = 0;
    }
}

} // namespace Platform
} // namespace Weft
