// The interface group: front end, play HUD, popups, rank screen and editor pictures.
#include "common/Baker.h"
#include "common/ImageIO.h"
#include "interface/ArtCatalogue.h"
#include "interface/LayoutSizes.h"
#include "interface/Letters.h"
#include "table/BundleTable.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace Bake
{

namespace
{

// Draws the pictures of one bundle group in memory, writes them out as PNG or JPEG, then has proof
// sheets made from the finished bundle. bakeGroup fills a catalogue of painters, checks it against
// the bundle table and the layout sizes, and then lets worker threads call bakeOne for the rows.
// The checks must come first, because bakeOne calls the painter it looks up without testing that
// one was found. Problems are printed to stderr and come back as false.
const char* const groupName = "interface";

// Every row needs a painter and every painter a row of this group, so the table stays the one
// list of names.
bool catalogueMatchesTable(const Ui::ArtCatalogue& catalogue, const std::vector<BundleFile>& rows)
{
    // Collects the result instead of returning early, so a single run lists all the mismatches.
    bool ok = true;
    for (const std::string& name : catalogue.duplicates())
    {
        std::fprintf(stderr, "ERROR: interface picture '%s' has two painters\n", name.c_str());
        ok = false;
    }
    for (const BundleFile& row : rows)
    {
        if (!catalogue.find(row.name))
        {
            std::fprintf(stderr, "ERROR: no painter for interface picture '%s'\n", row.name);
            ok = false;
        }
        // bakeOne sizes its canvas from these fields and writes whatever is not JPEG as PNG, so
        // other kinds and empty sizes must stop here.
        if ((row.kind != FileKind::Png && row.kind != FileKind::Jpeg) || row.width <= 0 || row.height <= 0)
        {
            std::fprintf(stderr, "ERROR: interface row '%s' is not a sized picture\n", row.name);
            ok = false;
        }
    }
    for (const std::string& name : catalogue.names())
    {
        const BundleFile* row = findBundleFile(name);
        // The lookup is by name alone, so a row found may belong to another group. The null test
        // has to precede the read of row->group.
        if (!row || std::strcmp(row->group, groupName) != 0)
        {
            std::fprintf(stderr, "ERROR: painter '%s' has no row in the interface group\n", name.c_str());
            ok = false;
        }
    }
    return ok;
}

// Pictures placed by the layout table are drawn at the size it was laid out for.
bool tableMatchesLayout()
{
    bool ok = true;
    for (const Ui::LayoutSize& entry : Ui::layoutSizes())
    {
        const BundleFile* row = findBundleFile(entry.name);
        if (!row || row->width != entry.size.width || row->height != entry.size.height)
        {
            std::fprintf(stderr, "ERROR: interface row '%s' does not have the layout's size %dx%d\n", entry.name,
                         entry.size.width, entry.size.height);
            ok = false;
        }
    }
    return ok;
}

bool bakeOne(const Ui::ArtCatalogue& catalogue, const BundleFile& row, const Context& context)
{
    Canvas canvas(row.width, row.height);
    cairo_t* cr = canvas.cr();
    // Puts the origin at the picture's centre: a 100x40 picture runs from -50 to 50 across and
    // from -20 to 20 down.
    cairo_translate(cr, row.width / 2.0, row.height / 2.0);
    Rng rng(row.name);
    (*catalogue.find(row.name))(canvas, rng);
    // A cairo context keeps its first error and ignores later drawing, so one test after the
    // painter covers all its calls.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
    {
        std::fprintf(stderr, "ERROR: drawing '%s': %s\n", row.name, cairo_status_to_string(cairo_status(cr)));
        return false;
    }
    const std::string path = context.bundlePath(row.name);
    const bool written =
        row.kind == FileKind::Jpeg ? writeJpeg(path, canvas.surface(), 92) : writePng(path, canvas.surface());
    if (!written)
        std::fprintf(stderr, "ERROR: cannot write '%s'\n", path.c_str());
    return written;
}

} // namespace

bool bakeGroup(const Context& context)
{
    const auto start = std::chrono::steady_clock::now();
    if (!Ui::Letters::loadFaces())
        std::fprintf(stderr, "WARNING: a font file is missing; lettering falls back to the system serif\n");

    Ui::ArtCatalogue catalogue;
    Ui::addWordArt(catalogue);
    Ui::addHudArt(catalogue);
    Ui::addFrontEndArt(catalogue);
    Ui::addCampaignArt(catalogue);
    Ui::addCampaignMaps(catalogue);
    Ui::addPortraitArt(catalogue);
    Ui::addRankArt(catalogue);
    Ui::addEditorArt(catalogue);

    const std::vector<BundleFile> rows = bundleGroup(groupName);
    if (!catalogueMatchesTable(catalogue, rows) || !tableMatchesLayout())
        return false;

    // Files are independent and each has its own generator, so the bytes do not depend on
    // which thread draws which file.
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    // hardware_concurrency may return 0 when the count is unknown; the clamp makes that 1 thread,
    // and turns 16 into 8.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            // The atomic increment hands each index to exactly one worker. A failed picture does
            // not stop the rest, so their errors are reported too.
            for (size_t i = next++; i < rows.size(); i = next++)
                if (!bakeOne(catalogue, rows[i], context))
                    failed = true;
        });
    // The workers hold references to locals of this function, and the proofs need finished files,
    // so all must be joined before going on.
    for (std::thread& worker : workers)
        worker.join();
    if (failed)
        return false;

    // Paths follow the table's order, not the order in which the threads finished.
    std::vector<std::string> paths;
    for (const BundleFile& row : rows)
        paths.push_back(context.bundlePath(row.name));
    if (!writeContactSheet(context.proofPath("contact_interface.png"), paths, 200))
    {
        std::fprintf(stderr, "ERROR: cannot write the interface contact sheet\n");
        return false;
    }
    if (!Ui::writeCampaignProof(context.bundleDir, context.proofPath("campaign_screens.png")))
    {
        std::fprintf(stderr, "ERROR: cannot write the campaign screens proof\n");
        return false;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("interface: %zu pictures in %.1f s\n", rows.size(), seconds);
    return true;
}

} // namespace Bake
