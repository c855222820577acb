#include "table/BundleTable.h"

namespace Bake
{

const std::vector<BundleFile>& bundleTable()
{
    // Each group keeps its rows in its own file.
    static const std::vector<BundleFile> table = {
#include "table/rows_data.inc"
#include "table/rows_fonts.inc"
#include "table/rows_shaders.inc"
#include "table/rows_boot.inc"
#include "table/rows_world.inc"
#include "table/rows_interface.inc"
#include "table/rows_sounds.inc"
    };
    return table;
}

std::vector<BundleFile> bundleGroup(const std::string& group)
{
    std::vector<BundleFile> rows;
    for (const BundleFile& file : bundleTable())
        if (group == file.group)
            rows.push_back(file);
    return rows;
}

const BundleFile* findBundleFile(const std::string& name)
{
    for (const BundleFile& file : bundleTable())
        if (name == file.name)
            return &file;
    return nullptr;
}

} // namespace Bake
