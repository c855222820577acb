// The platform log: one line per message on the standard error stream.
#include "engine/core/Platform.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace Weft
{
namespace Platform
{

void logLine(const char* format, ...)
{
    if (!format)
        return;
    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string line;
    if (length > 0)
    {
        line.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(&line[0], line.size(), format, args);
        line.resize(static_cast<size_t>(length));
    }
    va_end(args);

    // A value with line breaks must not forge further log lines.
    for (char& c : line)
    {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

} // namespace Platform
} // namespace Weft
