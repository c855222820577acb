/*
 * Measures what a display tree draws and reports layout faults as text. The constructor walks the
 * tree once through collect, which turns texts and buttons that show on the screen into items with
 * a box of their ink; faults then compares those stored boxes, so a later move of an object needs
 * a new check. Ink is found in the alpha of the picture files, and both pictures and results stay
 * in static maps for the life of the process. Items hold plain pointers, so the tree must outlive
 * the check.
 */
#include "playthrough/LayoutCheck.h"

#include "common/ImageIO.h"
#include "engine/core/Platform.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/MovieClip.h"
#include "engine/display/SimpleButton.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

using namespace Weft;

namespace Playthrough
{

namespace
{
// Boxes that share less than this (stage units) on either axis only touch.
const float kTouching = 1.0f;
// A pixel at least this opaque is ink rather than glow or shadow.
const uint8_t kInkAlpha = 128;

// Minima above maxima mark a box as empty, and the first widen with a real box replaces all four
// values: min(1e30, 5) is 5, max(-1e30, 9) is 9.
Rectangle<float> emptyBox()
{
    return Rectangle<float>(1e30f, 1e30f, -1e30f, -1e30f);
}

bool isEmpty(const Rectangle<float>& r)
{
    return r.minX > r.maxX || r.minY > r.maxY;
}

void widen(Rectangle<float>& box, const Rectangle<float>& r)
{
    box.minX = std::min(box.minX, r.minX);
    box.minY = std::min(box.minY, r.minY);
    box.maxX = std::max(box.maxX, r.maxX);
    box.maxY = std::max(box.maxY, r.maxY);
}

// A local rectangle of the object as the screen box around its four corners.
Rectangle<float> onScreen(const DisplayObject& object, const Rectangle<float>& local)
{
    Rectangle<float> box = emptyBox();
    // Under a rotation any corner can be the outermost, so two opposite ones are not enough: a 10
    // by 10 square turned by 45 degrees needs a box about 14.1 wide.
    for (const Vector2f& corner : {Vector2f(local.minX, local.minY), Vector2f(local.maxX, local.minY),
                                   Vector2f(local.minX, local.maxY), Vector2f(local.maxX, local.maxY)})
    {
        const Vector2f p = object.localToGlobal(corner);
        widen(box, Rectangle<float>(p.x, p.y, p.x, p.y));
    }
    return box;
}

// A bundle picture, read once.
const Bake::Image& picture(const std::string& name)
{
    static std::map<std::string, Bake::Image> pictures;
    auto found = pictures.find(name);
    if (found == pictures.end())
    {
        Bake::Image image;
        Bake::readImage(Platform::getResourcePath(name), image);
        // The image is stored whether or not the read succeeded, so each file is tried once.
        // References into a std::map stay valid as it grows, so the result may be kept.
        found = pictures.emplace(name, std::move(image)).first;
    }
    return found->second;
}

// The box of a picture's ink inside a window of it (texture units), as shares of the window
// {left, top, right, bottom}; the whole window when the picture cannot be read, empty when it has
// no ink there.
Rectangle<float> inkIn(const std::string& name, const Rectangle<float>& window)
{
    static std::map<std::string, Rectangle<float>> known;
    char key[64];
    // The window belongs to the key because one font sheet is measured cell by cell.
    std::snprintf(key, sizeof key, "|%g,%g,%g,%g", window.minX, window.minY, window.maxX, window.maxY);
    const auto cached = known.find(name + key);
    if (cached != known.end())
        return cached->second;
    const Bake::Image& image = picture(name);
    Rectangle<float> share(0, 0, 1, 1);
    if (image.width > 0 && image.height > 0)
    {
        // Rounding outward counts pixels that lie only partly in the window.
        const int x0 = int(std::floor(window.minX * image.width));
        const int y0 = int(std::floor(window.minY * image.height));
        const int x1 = std::min(image.width, int(std::ceil(window.maxX * image.width)));
        const int y1 = std::min(image.height, int(std::ceil(window.maxY * image.height)));
        // The limits start inside out, so right stays below left when no pixel is ink.
        int left = x1, top = y1, right = x0 - 1, bottom = y0 - 1;
        for (int y = std::max(0, y0); y < y1; ++y)
            for (int x = std::max(0, x0); x < x1; ++x)
                if (image.rgba[(size_t(y) * image.width + x) * 4 + 3] >= kInkAlpha)
                {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        const float w = float(std::max(1, x1 - x0));
        const float h = float(std::max(1, y1 - y0));
        // right and bottom are the last ink pixels, hence the + 1 to reach their far edge. In a
        // window 16 pixels wide, ink in columns 2 to 9 gives the shares 0.125 to 0.625.
        share = right < left ? emptyBox()
                             : Rectangle<float>((left - x0) / w, (top - y0) / h, (right + 1 - x0) / w,
                                                (bottom + 1 - y0) / h);
    }
    known[name + key] = share;
    return share;
}

bool hasText(const TextField& field)
{
    return field.m_pFont && field.m_text.find_first_not_of(" \t\r\n") != std::string::npos;
}

// The rows of a glyph cell that its ink spans, as shares of the cell's height {top, bottom};
// {1, 0} for a glyph without ink.
std::pair<float, float> glyphInk(const Texture& sheet, uint8_t c)
{
    // The sheet is a grid of 16 by 16 cells in order of character code. 'A' is 65, so column 1 and
    // row 4: 0.0625 to 0.125 across, 0.25 to 0.3125 down.
    const Rectangle<float> ink =
        inkIn(sheet.getName(), Rectangle<float>((c & 15) / 16.0f, (c >> 4) / 16.0f, ((c & 15) + 1) / 16.0f,
                                                ((c >> 4) + 1) / 16.0f));
    return isEmpty(ink) ? std::make_pair(1.0f, 0.0f) : std::make_pair(ink.minY, ink.maxY);
}

// The field's box with its top and bottom drawn in to the ink of its glyphs (a one-line text; a
// taller one keeps its cells).
Rectangle<float> textInk(TextField& field)
{
    Rectangle<float> box = field.getBounds();
    const SmartPtr<Texture> sheet = field.m_pFont ? field.m_pFont->getTexture() : SmartPtr<Texture>();
    // The ink rows below are gathered over the whole text without regard to lines, so they fit a
    // single line only. At font size 20 and line height 1.2 a box taller than 36 is returned as it
    // is.
    if (!sheet || box.maxY - box.minY > field.m_fontSize * field.m_lineHeight * 1.5f)
        return box;
    float top = 1.0f;
    float bottom = 0.0f;
    for (const char c : field.m_text)
    {
        const std::pair<float, float> ink = glyphInk(*sheet, uint8_t(c));
        top = std::min(top, ink.first);
        bottom = std::max(bottom, ink.second);
    }
    // Glyphs without ink leave top at 1 and bottom at 0, and the box unchanged. Otherwise ink from
    // 0.2 to 0.8 at font size 20 lowers the top by 4 and leaves a height of 12.
    if (bottom > top)
    {
        box.minY += top * field.m_fontSize;
        box.maxY = box.minY + (bottom - top) * field.m_fontSize;
    }
    return box;
}

// The tallest glyph of the field's text as drawn, in screen pixels (stage units on the tablet).
float glyphHeight(TextField& field)
{
    // The font is used without a test, so the field must have passed hasText, as it has in
    // collect.
    const SmartPtr<Texture> sheet = field.m_pFont->getTexture();
    if (!sheet)
        return 0.0f;
    float tallest = 0.0f;
    for (const char c : field.m_text)
    {
        const std::pair<float, float> ink = glyphInk(*sheet, uint8_t(c));
        tallest = std::max(tallest, ink.second - ink.first);
    }
    const Vector2f top = field.localToGlobal(Vector2f(0.0f, 0.0f));
    const Vector2f bottom = field.localToGlobal(Vector2f(0.0f, field.m_fontSize));
    // The length of the transformed line takes in scale and rotation. Ink over half the cell at
    // font size 24 and scale 0.75 gives 9 pixels, which just meets kMinGlyphHeight.
    return tallest * std::hypot(bottom.x - top.x, bottom.y - top.y);
}

// What the object and its drawn descendants cover on the screen; a part that lies wholly outside
// the screen (a piece tucked away beyond the edge) is not seen and does not count.
Rectangle<float> drawnBox(DisplayObject& object, const Rectangle<float>& screen)
{
    const auto seen = [&screen](const Rectangle<float>& r) {
        return !isEmpty(r) && r.maxX > screen.minX && r.minX < screen.maxX && r.maxY > screen.minY &&
               r.minY < screen.maxY;
    };
    Rectangle<float> box = emptyBox();
    if (!object.isRenderable())
        return box;
    if (TextField* field = dynamic_cast<TextField*>(&object))
    {
        if (hasText(*field) && seen(onScreen(object, textInk(*field))))
            widen(box, onScreen(object, textInk(*field)));
        return box;
    }
    if (Sprite* sprite = dynamic_cast<Sprite*>(&object))
        if (sprite->getTexture())
        {
            // The whole image is drawn, whatever the texture window.
            const Texture& texture = *sprite->getTexture();
            const Vector2f size(float(texture.m_imageWidth), float(texture.m_imageHeight));
            const Rectangle<float> ink = inkIn(texture.getName(), Rectangle<float>(0, 0, 1, 1));
            if (!isEmpty(ink))
            {
                // The image is centred on the pivot in local space: 100 wide with the pivot at 0
                // it starts at -50, and ink from share 0.1 starts at -40.
                const float left = sprite->m_pivot.x - size.x * 0.5f;
                const float top = sprite->m_pivot.y - size.y * 0.5f;
                const Rectangle<float> part =
                    onScreen(object, Rectangle<float>(left + ink.minX * size.x, top + ink.minY * size.y,
                                                      left + ink.maxX * size.x, top + ink.maxY * size.y));
                if (seen(part))
                    widen(box, part);
            }
        }
    if (DisplayObjectContainer* container = dynamic_cast<DisplayObjectContainer*>(&object))
        for (const DisplayObject::Ptr& child : container->getChildren())
        {
            // Each part is held against the screen by itself, so one tucked away outside does not
            // stretch the box of its parent.
            const Rectangle<float> r = drawnBox(*child, screen);
            if (!isEmpty(r))
                widen(box, r);
        }
    return box;
}

bool overlap(const Rectangle<float>& a, const Rectangle<float>& b)
{
    // Both axes must share more than kTouching. A box ending at 10 and one starting at 9 share
    // exactly 1 and pass; a gap gives a negative share.
    return std::min(a.maxX, b.maxX) - std::max(a.minX, b.minX) > kTouching &&
           std::min(a.maxY, b.maxY) - std::max(a.minY, b.minY) > kTouching;
}

std::string describe(const Rectangle<float>& r)
{
    char text[96];
    std::snprintf(text, sizeof text, "[%.0f, %.0f to %.0f, %.0f]", r.minX, r.minY, r.maxX, r.maxY);
    return text;
}

std::string label(const LayoutCheck::Item& item)
{
    std::string text = item.path;
    if (const TextField* field = dynamic_cast<const TextField*>(item.object))
        text += " \"" + field->m_text + "\"";
    return text + " " + describe(item.box);
}
} // namespace

LayoutCheck::LayoutCheck(DisplayObject& root, float width, float height) : m_width(width), m_height(height)
{
    collect(root, "", false);
}

void LayoutCheck::collect(DisplayObject& object, const std::string& path, bool moving)
{
    if (!object.isRenderable())
        return;
    // The flag is passed by value, so a tween marks everything below the clip but not its
    // siblings.
    if (const MovieClip* clip = dynamic_cast<const MovieClip*>(&object))
        moving = moving || clip->isTweening();
    TextField* field = dynamic_cast<TextField*>(&object);
    if ((field && hasText(*field)) || dynamic_cast<SimpleButton*>(&object))
    {
        Item item;
        item.object = &object;
        item.path = path;
        item.box = drawnBox(object, Rectangle<float>(-m_width / 2, -m_height / 2, m_width / 2, m_height / 2));
        item.isText = field != nullptr;
        item.isMoving = moving;
        // This also ends the walk here, so the children of an item that shows nothing are not
        // collected.
        if (isEmpty(item.box))
            return;
        if (field)
            item.glyphHeight = glyphHeight(*field);
        m_items.push_back(item);
    }
    // The root's own name is left out: its child is "a", the next level "a/b". Children of a
    // button are visited too, so a text inside it becomes an item of its own.
    if (DisplayObjectContainer* container = dynamic_cast<DisplayObjectContainer*>(&object))
        for (const DisplayObject::Ptr& child : container->getChildren())
            collect(*child, (path.empty() ? "" : path + "/") + child->getName(), moving);
}

std::vector<std::string> LayoutCheck::faults() const
{
    std::vector<std::string> found;
    const float left = -m_width / 2;
    const float top = -m_height / 2;
    for (size_t i = 0; i < m_items.size(); ++i)
    {
        const Item& item = m_items[i];
        // At a width of 1024 a box may reach from -513 to 513. Moving items are spared this test
        // only; glyph height and overlap still count for them.
        if (!item.isMoving && (item.box.minX < left - kTouching || item.box.minY < top - kTouching ||
                               item.box.maxX > -left + kTouching || item.box.maxY > -top + kTouching))
            found.push_back(label(item) + " is cut by the screen's edge");
        if (item.isText && item.glyphHeight < kMinGlyphHeight)
        {
            char height[32];
            std::snprintf(height, sizeof height, "%.1f", item.glyphHeight);
            found.push_back(label(item) + " has glyphs " + height + " pixels high");
        }
        for (size_t j = i + 1; j < m_items.size(); ++j)
        {
            const Item& other = m_items[j];
            // Only siblings are compared, so a button and the text inside it are no fault.
            // Starting j after i reports each pair once.
            if (item.object->getParent() == other.object->getParent() && overlap(item.box, other.box))
                found.push_back(label(item) + " overlaps " + label(other));
        }
    }
    return found;
}

} // namespace Playthrough
