#include "platform/ShellOptions.h"

#include <cstring>

namespace Weft
{

namespace
{
// Decimal digits only, no sign, no overflow.
bool parseFrameCount(const char* text, uint64_t& value)
{
    if (!text || !*text)
        return false;
    uint64_t result = 0;
    for (const char* c = text; *c; ++c)
    {
        if (*c < '0' || *c > '9')
            return false;
        const uint64_t digit = static_cast<uint64_t>(*c - '0');
        if (result > (UINT64_MAX - digit) / 10)
            return false;
        result = result * 10 + digit;
    }
    value = result;
    return result >= 1;
}
} // namespace

bool ShellOptions::parse(int argc, const char* const* argv, ShellOptions& options, std::string& error)
{
    ShellOptions parsed;
    for (int i = 1; i < argc; ++i)
    {
        const char* argument = argv[i];
        if (!argument || std::strcmp(argument, "--frames") != 0)
            continue;
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!parseFrameCount(value, parsed.maxFrames))
        {
            error = std::string("--frames takes a whole number of frames of at least 1, not '") +
                    (value ? value : "") + "'";
            return false;
        }
        ++i;
    }
    options = parsed;
    return true;
}

} // namespace Weft
