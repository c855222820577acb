#pragma once
// Shared entry of every bake group program.
#include <string>

namespace Bake
{

struct Context
{
    std::string bundleDir; // the game's resource folder
    std::string proofDir;  // contact sheets and listening pages for people to review

    std::string bundlePath(const std::string& name) const { return bundleDir + "/" + name; }
    std::string proofPath(const std::string& name) const { return proofDir + "/" + name; }
};

// Defined once per group (tools/baker/<group>/); returns false when a file could not be written.
bool bakeGroup(const Context& context);

} // namespace Bake
