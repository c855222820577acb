#pragma once
// The one table of every file the bundle holds: the baker writes them, the manifest and
// catalogue writers list them, the tests check them.
#include <string>
#include <vector>

namespace Bake
{

enum class FileKind
{
    Png,
    Jpeg,
    FontWidths, // 256-byte glyph advance table
    Caf,        // 16-bit PCM sound
    Xml,
    Text,       // shaders and other plain text
};

enum class SizeRule
{
    Any,     // no size constraint
    Exact,   // width and height exactly as given
    About,   // within a factor of two of the given size
    Width,   // exact width, any height
};

struct BundleFile
{
    const char* name;   // exact bundle file name
    FileKind kind;
    const char* group;  // the bake group that writes it
    SizeRule rule = SizeRule::Any;
    int width = 0;      // pixels (images)
    int height = 0;
    int channels = 0;   // sounds: 1 mono, 2 stereo
    bool loop = false;  // sounds: seamless loop
    const char* description = ""; // what it shows or sounds like
    // Asset catalogue ("assets.xml"): the asset class of this file's entry, or null when the
    // engine finds the file by name alone (textures and sounds need no entry).
    const char* assetClass = nullptr;
    const char* metricsFile = nullptr; // fonts: the glyph-width file the entry names
};

// Every file: the groups in order, then the campaign's files.
const std::vector<BundleFile>& bundleTable();
// The files of one group.
std::vector<BundleFile> bundleGroup(const std::string& group);
// The entry of a name, or null.
const BundleFile* findBundleFile(const std::string& name);

} // namespace Bake
