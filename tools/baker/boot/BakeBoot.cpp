// Bake group 'boot': the splash and the loading bar, plus a proof of the loading screen.
#include "boot/BootArt.h"
#include "common/Baker.h"
#include "common/ImageIO.h"
#include "table/BundleTable.h"

#include <cstdio>
#include <string>

namespace Bake
{

namespace
{
// The picture of one row; null for a row this group cannot draw.
cairo_surface_t* pictureOf(const std::string& name)
{
    // The match is exact and case-sensitive, and each hit draws a new surface that bakeGroup has
    // to destroy.
    if (name == "Default.png")
        return drawSplash();
    if (name == "loading_barSegment.png")
        return drawBarSegment();
    if (name == "loading_frame.png")
        return drawLoadingFrame();
    return nullptr;
}
} // namespace

bool bakeGroup(const Context& context)
{
    // A bad row clears this flag but the loop goes on, so one run reports all of them.
    bool ok = true;
    for (const BundleFile& file : bundleGroup("boot"))
    {
        cairo_surface_t* picture = pictureOf(file.name);
        if (!picture)
        {
            std::fprintf(stderr, "ERROR: no picture for '%s'\n", file.name);
            ok = false;
            continue;
        }
        const int w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
        // A picture of the wrong size is never written: 62 by 20 drawn for a 64 by 20 row is
        // reported, and the file already in the bundle stays untouched.
        if (w != file.width || h != file.height)
        {
            std::fprintf(stderr, "ERROR: '%s' is %d by %d, its row says %d by %d\n", file.name, w, h, file.width,
                         file.height);
            ok = false;
        }
        else if (!writePng(context.bundlePath(file.name), picture))
        {
            std::fprintf(stderr, "ERROR: cannot write '%s'\n", file.name);
            ok = false;
        }
        // Both error branches above still reach this line; only a null picture skips it, having
        // nothing to free.
        cairo_surface_destroy(picture);
    }
    if (!ok)
        return false;

    // The loop has freed its pictures, so the proof draws its own, and only once every row is in
    // the bundle.
    cairo_surface_t* splash = drawSplash();
    cairo_surface_t* segment = drawBarSegment();
    cairo_surface_t* frame = drawLoadingFrame();
    cairo_surface_t* screen = drawLoadingScreen(splash, segment, frame, 0.6);
    ok = writePng(context.proofPath("loading_screen_proof.png"), screen);
    for (cairo_surface_t* s : {splash, segment, frame, screen})
        cairo_surface_destroy(s);
    if (!ok)
        std::fprintf(stderr, "ERROR: cannot write the loading screen proof\n");
    return ok;
}

} // namespace Bake
