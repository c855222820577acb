// The settings-store file reader: any bytes parse or are refused without a crash, and whatever
// parses writes back to exactly the bytes it was read from.
#include "FuzzTarget.h"

#include "platform/StoreFileFormat.h"

#include <string>

using namespace Weft::Platform;
using GravelkeepFuzz::fuzzCheck;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string key;
    StoreDictionaryPtr dictionary;
    if (!StoreFileFormat::parse(bytes, key, dictionary))
        return 0;
    fuzzCheck(dictionary != nullptr, "parsed store file without a dictionary");
    fuzzCheck(StoreFileFormat::write(key, *dictionary) == bytes, "store file does not write back byte for byte");
    return 0;
}
