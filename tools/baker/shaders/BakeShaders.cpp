// Bake group 'shaders': the sources of the built-in shader programs.
#include "common/Baker.h"
#include "data/FileWriter.h"
#include "shaders/ShaderSources.h"
#include "table/BundleTable.h"

#include <cstdio>

namespace Bake
{

bool bakeGroup(const Context& context)
{
    bool ok = true;
    for (const BundleFile& file : bundleGroup("shaders"))
    {
        const char* source = shaderSource(file.name);
        if (!source || !writeBundleText(context.bundlePath(file.name), source))
        {
            std::fprintf(stderr, "ERROR: cannot write the shader '%s'\n", file.name);
            ok = false;
        }
    }
    return ok;
}

} // namespace Bake
