/*
 * Turns the command line into a ShellOptions value or an error text, and supplies the usage text.
 * The arguments are read from left to right into a local copy, which reaches the caller only when
 * the whole line is accepted. Frame counts go through parseFrameCount, which refuses anything but
 * plain digits.
 */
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
        // Tests before multiplying, so result * 10 + digit cannot wrap. At 1844674407370955161 a
        // further 5 still fits and gives UINT64_MAX, while a 6 is refused.
        if (result > (UINT64_MAX - digit) / 10)
            return false;
        result = result * 10 + digit;
    }
    value = result;
    // Zero is refused because a maxFrames of 0 means no limit.
    return result >= 1;
}
} // namespace

bool ShellOptions::parse(int argc, const char* const* argv, ShellOptions& options, std::string& error)
{
    ShellOptions parsed;
    for (int i = 1; i < argc; ++i)
    {
        // A null argument is read as empty text and then refused as unexpected.
        const char* argument = argv[i] ? argv[i] : "";
        if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0)
        {
            parsed.showHelp = true;
            // Leaving the loop still counts as success, so "--frames 5 --help" returns both
            // settings.
            break;
        }
        if (std::strcmp(argument, "--frames") != 0)
        {
            error = std::string(argument[0] == '-' ? "Unknown option '" : "Unexpected argument '") +
                    argument + "' (gravelkeep --help lists the options)";
            return false;
        }
        // When "--frames" comes last there is no value; the null is refused by parseFrameCount and
        // shown as '' in the message.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!parseFrameCount(value, parsed.maxFrames))
        {
            error = std::string("--frames takes a whole number of frames of at least 1, not '") +
                    (value ? value : "") + "'";
            return false;
        }
        // Skips the value just read. If "--frames" is repeated, the last one wins.
        ++i;
    }
    options = parsed;
    return true;
}

const char* ShellOptions::usage()
{
    return "Usage: gravelkeep [--frames N] [--help]\n"
           "A siege game for a touch screen; the window stands in for a 1024 by 768 tablet.\n"
           "\n"
           "Options:\n"
           "  --frames N    quit after N frames (N a whole number of at least 1)\n"
           "  -h, --help    print this text and exit\n"
           "\n"
           "Environment:\n"
           "  WEFT_RESOURCE_DIR    the bundle folder (default: \"bundle\" beside the program)\n"
           "  WEFT_USER_DATA_DIR   the user data folder: settings, achievement progress\n"
           "                       (default: ~/.local/share/gravelkeep)\n"
           "  SDL_VIDEODRIVER=offscreen   run without a display\n"
           "\n"
           "Controls:\n"
           "  left mouse button    one finger: press, drag, release\n"
           "  Shift + press        pin a still finger where you press; press and drag again\n"
           "                       for a second, moving finger; releasing Shift lifts it\n"
           "  S (on release)       shake the device\n"
           "  Ctrl+Z undo, Ctrl+Shift+Z or Ctrl+Y redo, Ctrl+X cut, Ctrl+C copy,\n"
           "  Ctrl+V paste, Ctrl+A select all, Delete or Backspace delete the selection\n"
           "  Leaving the window pauses; closing it, or Ctrl+C in the terminal, quits.\n";
}

} // namespace Weft
