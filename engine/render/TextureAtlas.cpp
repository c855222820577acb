/*
 * Answers whether an image was packed into an atlas sheet, and turns a texture into that part of
 * the sheet. The XML description is parsed on the first look-up into one map shared by all callers
 * under a mutex, and parsed again when the resource folder changes or after a reset. loadRegion
 * looks the image up, has the renderer load the sheet and hands both rectangles to the texture. A
 * failure gives false, which TextureLoader answers by loading the image's own file.
 */
#include "engine/render/TextureAtlas.h"

#include "engine/core/Platform.h"
#include "engine/core/XmlLoading.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <tinyxml.h>

#include <map>
#include <mutex>

namespace Weft
{
namespace TextureAtlas
{

namespace
{
// Sheets are at most this large on a side: what every GL ES context takes.
const uint32_t kMaxSheetSide = 2048;

struct Description
{
    // Set after an attempt even if it found no file, so a bundle without an atlas is not searched
    // again at each look-up.
    bool isRead = false;
    std::string directory; // the resource folder it was read from
    std::map<std::string, Region> regions;
};

Description& description()
{
    static Description s_description;
    return s_description;
}

std::mutex& descriptionMutex()
{
    static std::mutex s_mutex;
    return s_mutex;
}

// The limit itself is accepted; on failure value is left unchanged.
bool readSide(const TiXmlElement& element, const char* name, uint32_t limit, uint32_t& value)
{
    int number = -1;
    if (element.QueryIntAttribute(name, &number) != TIXML_SUCCESS || number < 0 ||
        static_cast<uint32_t>(number) > limit)
        return false;
    value = static_cast<uint32_t>(number);
    return true;
}

// A region whose rectangles lie inside its sheet, its image not empty; false for anything else.
bool readRegion(const TiXmlElement& image, const Region& sheet, Region& region)
{
    uint32_t x = 0, y = 0, width = 0, height = 0, inkX = 0, inkY = 0, inkWidth = 0, inkHeight = 0;
    // Each number is first checked against its side, at most 2048, so the sums below cannot wrap.
    // On a sheet 1024 wide, x 1020 with width 18 passes both single checks but ends at 1038 and is
    // refused.
    if (!readSide(image, "x", sheet.sheetWidth, x) || !readSide(image, "y", sheet.sheetHeight, y) ||
        !readSide(image, "width", sheet.sheetWidth, width) ||
        !readSide(image, "height", sheet.sheetHeight, height) || width == 0 || height == 0 ||
        x + width > sheet.sheetWidth || y + height > sheet.sheetHeight ||
        !readSide(image, "inkX", width, inkX) || !readSide(image, "inkY", height, inkY) ||
        !readSide(image, "inkWidth", width, inkWidth) || !readSide(image, "inkHeight", height, inkHeight) ||
        inkX + inkWidth > width || inkY + inkHeight > height)
        return false;
    region = sheet;
    region.rect = Rectangle<uint32_t>(x, y, x + width, y + height);
    if (inkWidth == 0 || inkHeight == 0)
        region.ink = Rectangle<uint32_t>();
    else
        region.ink = Rectangle<uint32_t>(inkX, inkY, inkX + inkWidth, inkY + inkHeight);
    return true;
}

// The caller holds the mutex. Clearing first means a missing or unparsable file leaves an empty
// map, not the previous folder's regions.
void read(Description& target)
{
    target.regions.clear();
    const std::string path = Platform::getResourcePath(kDescriptionFile);
    if (path.empty())
        return;
    TiXmlDocument document;
    const TiXmlElement* root = loadXMLDocument(path.c_str(), document);
    if (!root)
        return;
    for (const TiXmlElement* sheet = root->FirstChildElement("sheet"); sheet;
         sheet = sheet->NextSiblingElement("sheet"))
    {
        Region base;
        const char* file = sheet->Attribute("file");
        if (!file || !*file || !readSide(*sheet, "width", kMaxSheetSide, base.sheetWidth) ||
            !readSide(*sheet, "height", kMaxSheetSide, base.sheetHeight))
        {
            Platform::logLine("WARNING: %s: a sheet without its file or size is left out.", kDescriptionFile);
            continue;
        }
        base.sheet = file;
        for (const TiXmlElement* image = sheet->FirstChildElement("image"); image;
             image = image->NextSiblingElement("image"))
        {
            const char* name = image->Attribute("name");
            Region region;
            if (!name || !*name || !readRegion(*image, base, region))
            {
                Platform::logLine(
                    "WARNING: %s: an image of %s without a name or a rectangle inside it is left out.",
                    kDescriptionFile, file);
                continue;
            }
            // A name packed twice keeps its first place; a sheet is never a region.
            if (base.sheet != name)
                target.regions.emplace(name, region);
        }
    }
}
} // namespace

bool findRegion(const std::string& imageName, Region& region)
{
    // Held through the read, so a second thread waits for the full map instead of seeing it half
    // built.
    const std::lock_guard<std::mutex> lock(descriptionMutex());
    Description& current = description();
    const std::string directory = Platform::getResourceDirectory();
    if (!current.isRead || current.directory != directory)
    {
        read(current);
        current.isRead = true;
        current.directory = directory;
    }
    const auto found = current.regions.find(imageName);
    if (found == current.regions.end())
        return false;
    // A copy, since a later read or reset destroys the map's entries once the lock is gone.
    region = found->second;
    return true;
}

bool loadRegion(Texture& texture, const std::string& imageName)
{
    Region region;
    Renderer* renderer = Renderer::getInstance();
    if (!renderer || !findRegion(imageName, region) || region.sheet == texture.getName())
        return false;
    // The mutex is free again by now: it is not recursive, and loading the sheet may come back
    // here through TextureLoader.
    const SmartPtr<Texture> sheet = renderer->loadTexture(region.sheet, Color(0u), false);
    // The rectangles are texel positions at the described size, so on a sheet of another size they
    // would cut out the wrong part.
    if (!sheet || sheet->m_imageWidth != region.sheetWidth || sheet->m_imageHeight != region.sheetHeight)
        return false;
    return texture.useSheetRegion(sheet.get(), region.rect, region.ink, imageName);
}

void reset()
{
    const std::lock_guard<std::mutex> lock(descriptionMutex());
    description() = Description();
}

} // namespace TextureAtlas
} // namespace Weft
