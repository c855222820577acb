// PNG and JPEG decoding through the image loader: any bytes decode or are refused; a decoded
// image has the pixel storage its size claims, premultiplied, and the size its header gives.
// Header sizes alone are read from any bytes.
#include "FuzzTarget.h"

#include "platform/ImageDecoder.h"

#include <string>
#include <vector>

using namespace Weft::Platform;
using GravelkeepFuzz::fuzzCheck;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    uint32_t headerWidth = 0;
    uint32_t headerHeight = 0;
    const bool hasHeader = ImageDecoder::readSize(bytes, headerWidth, headerHeight, 4096);
    ImageDecoder::Image image;
    if (!ImageDecoder::decode(bytes, image, 4096))
        return 0;
    fuzzCheck(hasHeader && headerWidth == image.width && headerHeight == image.height,
              "decoded size differs from the header's");
    std::vector<uint8_t> padded(size_t(ImageDecoder::nextPowerOfTwo(image.width)) *
                                ImageDecoder::nextPowerOfTwo(image.height) * 4);
    ImageDecoder::pad(image, ImageDecoder::nextPowerOfTwo(image.width), ImageDecoder::nextPowerOfTwo(image.height),
                      padded.data());
    fuzzCheck(image.width > 0 && image.height > 0, "decoded image with an empty side");
    fuzzCheck(image.pixels.size() == uint64_t(image.width) * image.height * 4, "pixel storage does not match the size");
    for (size_t i = 0; i + 3 < image.pixels.size(); i += 4)
    {
        const uint8_t alpha = image.pixels[i + 3];
        fuzzCheck(image.pixels[i] <= alpha && image.pixels[i + 1] <= alpha && image.pixels[i + 2] <= alpha,
                  "colour above alpha in a premultiplied pixel");
    }
    return 0;
}
