// Bake group 'data': the asset catalogue, the start-up file, the tuning file, the campaign and
// the manifests of the boot preloader and of a castle.
#include "common/Baker.h"
#include "data/DataFiles.h"
#include "data/FileWriter.h"
#include "table/BundleTable.h"

#include <cstdio>
#include <string>

namespace Bake
{

namespace
{
// The text of one row of the group; false for a row this group cannot make.
bool textOf(const std::string& name, std::string& text)
{
    if (name == "assets.xml")
        text = assetsXml();
    else if (name == "appConfig.xml")
        text = appConfigXml();
    else if (name == "config.xml")
        text = configXml();
    else if (name == "universe.xml")
        text = universeXml();
    else if (name == "manifest_preloader.xml")
        text = manifestPreloaderXml();
    else if (name == "manifest_castle.xml")
        text = manifestCastleXml();
    else
        return false;
    return true;
}
} // namespace

bool bakeGroup(const Context& context)
{
    bool ok = true;
    for (const BundleFile& file : bundleGroup("data"))
    {
        std::string text;
        if (!textOf(file.name, text))
        {
            std::fprintf(stderr, "ERROR: no writer for '%s'\n", file.name);
            ok = false;
        }
        else if (!writeBundleText(context.bundlePath(file.name), text))
        {
            std::fprintf(stderr, "ERROR: cannot write '%s'\n", file.name);
            ok = false;
        }
    }
    return ok;
}

} // namespace Bake
