#include "table/BundleTable.h"

#include "tools/campaign/CampaignTable.h"

namespace Bake
{

const std::vector<BundleFile>& bundleTable()
{
    // Each group keeps its rows in its own file.
    static const std::vector<BundleFile> table = [] {
        std::vector<BundleFile> rows = {
#include "table/rows_data.inc"
#include "table/rows_fonts.inc"
#include "table/rows_shaders.inc"
#include "table/rows_boot.inc"
#include "table/rows_world.inc"
#include "table/rows_interface.inc"
#include "table/rows_sounds.inc"
#include "table/rows_atlas.inc"
        };
        // The campaign's files follow from its own table: the campaign file with the data group,
        // its maps, placards and letters with the interface pictures.
        for (const Campaign::CampaignFile& file : Campaign::campaignFiles())
        {
            BundleFile row{file.name.c_str(), FileKind::Xml, "data"};
            row.description = file.description.c_str();
            if (!file.xml)
            {
                row.kind = file.jpeg ? FileKind::Jpeg : FileKind::Png;
                row.group = "interface";
                row.rule = SizeRule::Exact;
                row.width = file.size.width;
                row.height = file.size.height;
            }
            rows.push_back(row);
        }
        return rows;
    }();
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
