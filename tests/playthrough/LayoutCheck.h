#pragma once
// What a player can read and press on one screen: every visible text field with text and every
// visible button, with the box it draws on the screen. The checks: each lies wholly inside the
// screen (one wholly outside is put away, not seen; one sliding in or out may be cut), no two with
// the same parent overlap, and no text is drawn with glyphs shorter than a player can read. Boxes
// are those of the ink: opaque pixels of the pictures, the glyphs' ink rows of the texts.
#include "engine/core/Rectangle.h"
#include "engine/display/DisplayObject.h"

#include <string>
#include <vector>

namespace Playthrough
{

class LayoutCheck
{
public:
    struct Item
    {
        Weft::DisplayObject* object = nullptr;
        std::string path;              // object names from the root
        Weft::Rectangle<float> box;    // on the screen, stage units (origin at the centre, y down)
        float glyphHeight = 0.0f;      // texts only: the tallest glyph's ink, screen pixels
        bool isText = false;
        bool isMoving = false; // under a movie clip in a tween: it may be on its way off the screen
    };

    static constexpr float kMinGlyphHeight = 9.0f;

    // Collects the items under root on a screen of width by height stage units.
    LayoutCheck(Weft::DisplayObject& root, float width, float height);

    const std::vector<Item>& items() const { return m_items; }
    // One line per fault; empty when the screen is laid out well.
    std::vector<std::string> faults() const;

private:
    void collect(Weft::DisplayObject& object, const std::string& path, bool moving);

    float m_width;
    float m_height;
    std::vector<Item> m_items;
};

} // namespace Playthrough
