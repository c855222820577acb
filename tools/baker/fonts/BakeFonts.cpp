// Bake group 'fonts': the glyph sheets, their advance tables and the proof sheet.
#include "common/Baker.h"
#include "data/FileWriter.h"
#include "fonts/FontProof.h"
#include "fonts/FontSheet.h"
#include "table/BundleTable.h"

#include <cstdio>

namespace Bake
{

// Bakes each sheet on its own and keeps going after a failure, so one run reports every bad font
// while the result still ends up false.
bool bakeGroup(const Context& context)
{
    bool ok = true;
    FontProof proof;
    for (const BundleFile& file : bundleGroup("fonts"))
    {
        if (file.kind != FileKind::Png)
            continue; // advance tables are written with their sheet
        FontStyle style;
        // The name is parsed into style first; the row must also name a metrics file, because its
        // path is needed for the write below.
        if (!FontStyle::fromSheetName(file.name, style) || !file.metricsFile)
        {
            std::fprintf(stderr, "ERROR: no font style in the name '%s'\n", file.name);
            ok = false;
            continue;
        }
        FontSheet sheet(file.width);
        if (!sheet.bake(style))
        {
            std::fprintf(stderr, "ERROR: font '%s': %s\n", file.name, sheet.error().c_str());
            ok = false;
            continue;
        }
        // The picture is written first, and the advance table is skipped if that fails.
        if (!writePng(context.bundlePath(file.name), sheet.sheet()) ||
            !writeBundleBytes(context.bundlePath(file.metricsFile), sheet.widths().data(), sheet.widths().size()))
        {
            std::fprintf(stderr, "ERROR: cannot write '%s'\n", file.name);
            ok = false;
            continue;
        }
        // Only the red channel decides whether ink counts as dark.
        const bool darkInk = style.ink.r < 0.5;
        proof.add(file.name, sheet.sheet(), sheet.widths(), darkInk, !style.hasGlow);
    }
    // The proof is written only when every sheet succeeded, so it never shows a partial set.
    if (ok && !proof.write(context.proofPath("fonts_proof.png")))
    {
        std::fprintf(stderr, "ERROR: cannot write the font proof sheet\n");
        ok = false;
    }
    return ok;
}

} // namespace Bake
