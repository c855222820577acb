/*
 * Looks up a picture's row in the bundle table, checks the picture's size against that row and
 * only then writes the file. Both write() overloads end in the Image one, which reports a failure
 * on stderr and returns false. Names that were written are kept in a set behind a mutex, since
 * several threads may share one sink.
 */
#include "world/ArtSink.h"

#include <cstdio>
#include <cstring>

namespace Bake
{

const BundleFile* ArtSink::row(const std::string& name) const
{
    const BundleFile* file = findBundleFile(name);
    if (!file || std::strcmp(file->group, "world") != 0)
        return nullptr;
    return file;
}

bool ArtSink::sizeOf(const std::string& name, int& width, int& height) const
{
    const BundleFile* file = row(name);
    if (!file)
        return false;
    width = file->width;
    height = file->height;
    return true;
}

Canvas ArtSink::canvasFor(const std::string& name) const
{
    // sizeOf() leaves both values alone when it fails, so 1 x 1 stays for an unknown name.
    int w = 1, h = 1;
    sizeOf(name, w, h);
    return Canvas(w, h);
}

bool ArtSink::wasWritten(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_written.count(name) != 0;
}

bool ArtSink::meetsRule(const BundleFile& row, int width, int height)
{
    if (width <= 0 || height <= 0)
        return false;
    switch (row.rule)
    {
    case SizeRule::Any:
        return true;
    case SizeRule::Exact:
        return width == row.width && height == row.height;
    case SizeRule::Width:
        return width == row.width;
    case SizeRule::About:
        // Each side may be from half to twice the row's: a row of 100 takes 50 to 200.
        return width * 2 >= row.width && width <= row.width * 2 && height * 2 >= row.height &&
               height <= row.height * 2;
    }
    return false;
}

bool ArtSink::write(const std::string& name, const Canvas& canvas) const
{
    return write(name, canvas.image());
}

bool ArtSink::write(const std::string& name, const Image& image) const
{
    const BundleFile* file = row(name);
    if (!file)
    {
        std::fprintf(stderr, "world: '%s' is not a world file of the bundle table\n", name.c_str());
        return false;
    }
    if (!meetsRule(*file, image.width, image.height))
    {
        std::fprintf(stderr, "world: '%s' is %d x %d, its row asks for %d x %d\n", name.c_str(), image.width,
                     image.height, file->width, file->height);
        return false;
    }
    const std::string path = m_context.bundlePath(name);
    const bool ok = file->kind == FileKind::Jpeg ? writeJpeg(path, image, 90)
                    : file->kind == FileKind::Png ? writePng(path, image)
                                                   : false;
    if (!ok)
    {
        std::fprintf(stderr, "world: could not write '%s'\n", path.c_str());
        return false;
    }
    // The lock covers only the set, so encoding runs outside it, and a name enters only after its
    // file was written.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_written.insert(name);
    return true;
}

} // namespace Bake
