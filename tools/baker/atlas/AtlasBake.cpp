// bake_atlas: packs the small pictures of a frame of play (castle pieces, characters, ammunition,
// the trebuchet's arm and ballast, particles) into one sheet, so that the renderer draws them
// from one texture, and describes where each one went in "atlas.xml". The pictures keep their own
// files too (one that must repeat is loaded from it). Runs after the world group has written
// them; every placed picture is checked to decode, on the sheet, to exactly the texels of its
// own file, padding included.
#include "common/Baker.h"
#include "common/ImageIO.h"
#include "table/BundleTable.h"

#include "platform/ImageDecoder.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Bake
{

namespace
{

namespace Decoder = Weft::Platform::ImageDecoder;

const char* const kSheetName = "atlas_play.png";
const char* const kDescriptionName = "atlas.xml";
// Texels around each picture repeating its edge, so that linear filtering anywhere within the
// picture samples what clamping its own texture would.
const int kPadding = 2;
const int kMaxSide = 2048;

// World pictures that are not packed: backgrounds and tiles repeat or fill the screen, the large
// or many-framed ones would make the sheet much larger than the few of them shown at once, and
// the large clusters of the trebuchet skins are the skins' icons in the front end, which would
// otherwise load the whole sheet as the game starts.
bool isPacked(const BundleFile& row)
{
    static const char* const kLeftOut[] = {
        "bg",           "background",           "explosion_",          "galaxy_",
        "TutorialGame", "trebuchet_background", "trebuchet_foreground"};
    const std::string name = row.name;
    if (row.kind != FileKind::Png && row.kind != FileKind::Jpeg)
        return false;
    const std::string skinIcon = "ammo_clusterLarge";
    if (name.rfind(skinIcon, 0) == 0 && name.size() > skinIcon.size() &&
        std::isdigit(static_cast<unsigned char>(name[skinIcon.size()])))
        return false;
    return std::none_of(std::begin(kLeftOut), std::end(kLeftOut),
                        [&name](const char* prefix) { return name.rfind(prefix, 0) == 0; });
}

struct Picture
{
    std::string name;
    Image straight;         // RGBA as the file holds it (what the game's decoder premultiplies)
    Decoder::Image decoded; // as the game decodes it
    int x = 0, y = 0;       // on the sheet
    int inkX = 0, inkY = 0, inkWidth = 0, inkHeight = 0;
};

bool readFileBytes(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

uint8_t premultiplied(uint8_t value, uint8_t alpha)
{
    return alpha == 255 ? value : static_cast<uint8_t>((value * alpha + 127) / 255);
}

bool readPicture(const Context& context, const BundleFile& row, Picture& picture)
{
    const std::string path = context.bundlePath(row.name);
    std::string bytes;
    if (!readFileBytes(path, bytes) || !Decoder::decode(bytes, picture.decoded, kMaxSide))
        return false;
    picture.name = row.name;
    if (row.kind == FileKind::Jpeg)
    {
        // Opaque: premultiplying changes nothing.
        picture.straight.width = int(picture.decoded.width);
        picture.straight.height = int(picture.decoded.height);
        picture.straight.rgba = picture.decoded.pixels;
    }
    else if (!readPng(path, picture.straight))
        return false;
    if (picture.straight.width != int(picture.decoded.width) ||
        picture.straight.height != int(picture.decoded.height))
        return false;
    // The sheet holds straight texels; the game premultiplies them as it would the file's.
    const std::vector<uint8_t>& s = picture.straight.rgba;
    for (size_t i = 0; i + 3 < s.size(); i += 4)
        for (size_t c = 0; c < 4; ++c)
            if ((c == 3 ? s[i + 3] : premultiplied(s[i + c], s[i + 3])) != picture.decoded.pixels[i + c])
                return false;
    // The texels whose alpha is not 0.
    int left = picture.straight.width, top = picture.straight.height, right = -1, bottom = -1;
    for (int y = 0; y < picture.straight.height; ++y)
        for (int x = 0; x < picture.straight.width; ++x)
            if (s[(size_t(y) * picture.straight.width + x) * 4 + 3] != 0)
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right >= 0)
    {
        picture.inkX = left;
        picture.inkY = top;
        picture.inkWidth = right - left + 1;
        picture.inkHeight = bottom - top + 1;
    }
    return true;
}

// Rows of pictures, tallest first, each picture in a cell of its size plus the padding on every
// side; false when they do not fit.
bool pack(std::vector<Picture*>& pictures, int width, int height)
{
    int x = 0, y = 0, rowHeight = 0;
    for (Picture* picture : pictures)
    {
        const int cellWidth = picture->straight.width + 2 * kPadding;
        const int cellHeight = picture->straight.height + 2 * kPadding;
        if (cellWidth > width)
            return false;
        if (x + cellWidth > width)
        {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        if (y + cellHeight > height)
            return false;
        picture->x = x + kPadding;
        picture->y = y + kPadding;
        x += cellWidth;
        rowHeight = std::max(rowHeight, cellHeight);
    }
    return true;
}

// Visits every texel of a picture's place on the sheet, its padding included, with the offset
// (dx, dy) from the picture's corner, the index of the picture's texel it holds (the nearest edge
// texel in the padding) and the sheet texel's index; stops when visit returns false.
template <class Visit> bool forEachPaddedTexel(const Picture& picture, int sheetWidth, Visit visit)
{
    const int w = picture.straight.width, h = picture.straight.height;
    for (int dy = -kPadding; dy < h + kPadding; ++dy)
        for (int dx = -kPadding; dx < w + kPadding; ++dx)
        {
            const int sx = std::min(std::max(dx, 0), w - 1);
            const int sy = std::min(std::max(dy, 0), h - 1);
            if (!visit(dx, dy, size_t(sy) * w + sx, size_t(picture.y + dy) * sheetWidth + picture.x + dx))
                return false;
        }
    return true;
}

// Each picture with its padding: the nearest edge texel repeated outwards.
Image drawSheet(const std::vector<Picture*>& pictures, int width, int height)
{
    Image sheet;
    sheet.width = width;
    sheet.height = height;
    sheet.rgba.assign(size_t(width) * height * 4, 0);
    for (const Picture* picture : pictures)
        forEachPaddedTexel(*picture, width, [&](int, int, size_t own, size_t on) {
            const uint8_t* from = &picture->straight.rgba[own * 4];
            std::copy(from, from + 4, &sheet.rgba[on * 4]);
            return true;
        });
    return sheet;
}

// The sheet as the game decodes it holds, for every picture and its padding, the texels of the
// picture's own file as the game decodes them (the nearest edge texel in the padding).
bool sheetMatches(const std::string& path, const std::vector<Picture*>& pictures, int width, int height)
{
    std::string bytes;
    Decoder::Image sheet;
    if (!readFileBytes(path, bytes) || !Decoder::decode(bytes, sheet, kMaxSide) ||
        int(sheet.width) != width || int(sheet.height) != height)
        return false;
    for (const Picture* picture : pictures)
    {
        const bool matches = forEachPaddedTexel(*picture, width, [&](int dx, int dy, size_t own, size_t on) {
            const uint8_t* texel = &picture->decoded.pixels[own * 4];
            if (std::equal(texel, texel + 4, &sheet.pixels[on * 4]))
                return true;
            std::fprintf(stderr, "atlas: '%s' differs on the sheet at (%d, %d)\n", picture->name.c_str(), dx, dy);
            return false;
        });
        if (!matches)
            return false;
    }
    return true;
}

std::string description(const std::vector<Picture>& pictures, int width, int height)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<atlas>\n";
    xml += "    <sheet file=\"" + std::string(kSheetName) + "\" width=\"" + std::to_string(width) +
           "\" height=\"" + std::to_string(height) + "\">\n";
    for (const Picture& p : pictures)
        xml += "        <image name=\"" + p.name + "\" x=\"" + std::to_string(p.x) + "\" y=\"" +
               std::to_string(p.y) + "\" width=\"" + std::to_string(p.straight.width) + "\" height=\"" +
               std::to_string(p.straight.height) + "\" inkX=\"" + std::to_string(p.inkX) + "\" inkY=\"" +
               std::to_string(p.inkY) + "\" inkWidth=\"" + std::to_string(p.inkWidth) + "\" inkHeight=\"" +
               std::to_string(p.inkHeight) + "\"/>\n";
    xml += "    </sheet>\n</atlas>\n";
    return xml;
}

} // namespace

bool bakeGroup(const Context& context)
{
    std::vector<Picture> pictures;
    for (const BundleFile& row : bundleGroup("world"))
    {
        if (!isPacked(row))
            continue;
        Picture picture;
        if (!readPicture(context, row, picture))
        {
            std::fprintf(stderr, "atlas: cannot read '%s' as the game decodes it\n", row.name);
            return false;
        }
        pictures.push_back(std::move(picture));
    }
    // Tallest first, then widest, then by name: the same sheet on every bake.
    std::vector<Picture*> order;
    for (Picture& picture : pictures)
        order.push_back(&picture);
    std::stable_sort(order.begin(), order.end(), [](const Picture* a, const Picture* b) {
        if (a->straight.height != b->straight.height)
            return a->straight.height > b->straight.height;
        if (a->straight.width != b->straight.width)
            return a->straight.width > b->straight.width;
        return a->name < b->name;
    });
    // The smallest power-of-two sheet they fit on, the squarest (never taller than wide) first.
    int width = 0, height = 0;
    for (int area = 64 * 64; area <= kMaxSide * kMaxSide && width == 0; area *= 2)
        for (int w = 64; w <= kMaxSide; w *= 2)
        {
            const int h = area / w;
            if (h < 64 || h > kMaxSide || h > w)
                continue;
            if (pack(order, w, h))
            {
                width = w;
                height = h;
                break;
            }
        }
    if (width == 0)
    {
        std::fprintf(stderr, "atlas: the pictures do not fit on a %d x %d sheet\n", kMaxSide, kMaxSide);
        return false;
    }
    pack(order, width, height);
    const BundleFile* sheetRow = findBundleFile(kSheetName);
    if (!sheetRow || sheetRow->width != width || sheetRow->height != height)
    {
        std::fprintf(stderr, "atlas: the sheet packs at %d x %d; its table row says otherwise\n", width,
                     height);
        return false;
    }
    const std::string sheetPath = context.bundlePath(kSheetName);
    if (!writePng(sheetPath, drawSheet(order, width, height)) ||
        !sheetMatches(sheetPath, order, width, height))
    {
        std::fprintf(stderr, "atlas: could not write '%s' as its pictures decode\n", kSheetName);
        return false;
    }
    std::ofstream out(context.bundlePath(kDescriptionName), std::ios::binary | std::ios::trunc);
    out << description(pictures, width, height);
    out.close();
    if (!out)
    {
        std::fprintf(stderr, "atlas: could not write '%s'\n", kDescriptionName);
        return false;
    }
    std::fprintf(stderr, "atlas: %zu pictures on a %d x %d sheet\n", pictures.size(), width, height);
    return true;
}

} // namespace Bake
