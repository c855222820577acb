/*
 * Places palette buttons in a grid and turns a tap on one of them into a page-wide choice. addItem
 * and setLayout both end in layoutItems, so positions and the common scale follow each change made
 * through them. One callback serves all the items: it brings a tap to onItemTapped, which clears
 * the choice on the others and then hands the event to the page's own listeners.
 */
#include "game/editor/PalettePage.h"

#include "engine/core/Property.h"
#include "game/editor/PaletteItem.h"

#include <algorithm>
#include <cmath>

namespace Gravelkeep
{

WEFT_CLASS(PalettePage, Weft::Sprite)
void PalettePage::bindClass(Weft::ClassInfo&) {}

PalettePage::PalettePage(const std::string& name)
    : Weft::Sprite(name),
      m_pCallbackItemTapped(new Weft::Callback<PalettePage, Weft::SimpleButton::EventTapped>(
          "onItemTapped", this, &PalettePage::onItemTapped))
{}

PalettePage::~PalettePage() = default;

void PalettePage::setLayout(int columns, const Weft::Rectangle<float>& area, const Weft::Vector2f& gap)
{
    m_nColumns = columns;
    m_gridArea = area;
    m_gap = gap;
    layoutItems();
}

void PalettePage::addItem(Weft::SimpleButton* item)
{
    if (!item)
        return;
    item->addEventListener(Weft::Event::Tapped, m_pCallbackItemTapped, false);
    addChild(item);
    m_vecItems.push_back(item);
    layoutItems();
}

void PalettePage::layoutItems()
{
    const int n = static_cast<int>(m_vecItems.size());
    // Fewer items than columns get wider cells: 2 items in 4 columns share the width as 2 cells.
    // An empty page or a column count below 1 ends here, before the divisions by cols.
    const int cols = std::min(m_nColumns, n);
    if (cols < 1)
        return;
    const int rows = static_cast<int>(std::ceil(static_cast<float>(n) / static_cast<float>(cols)));
    // With 5 items, 3 columns, a width of 320 and a gap of 10, a cell is (320 - 2 * 10) / 3 = 100
    // wide and the column centres lie at 50, 160 and 270 from the left edge.
    const float cellWidth = ((m_gridArea.maxX - m_gridArea.minX) - static_cast<float>(cols - 1) * m_gap.x) /
                            static_cast<float>(cols);
    const float cellHeight = ((m_gridArea.maxY - m_gridArea.minY) - static_cast<float>(rows - 1) * m_gap.y) /
                             static_cast<float>(rows);

    bool hasScale = false;
    float scale = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        Weft::SimpleButton* item = m_vecItems[static_cast<size_t>(i)];
        const int c = i % cols;
        const int r = i / cols;
        item->setPosition(Weft::Vector2f(
            m_gridArea.minX + cellWidth / 2.0f + static_cast<float>(c) * (cellWidth + m_gap.x),
            m_gridArea.minY + cellHeight / 2.0f + static_cast<float>(r) * (cellHeight + m_gap.y)));
        const PaletteItem* paletteItem = dynamic_cast<const PaletteItem*>(item);
        const Weft::Vector2f size = paletteItem ? paletteItem->getItemSize() : Weft::Vector2f(0.0f, 0.0f);
        if (size.x <= 0.0f || size.y <= 0.0f)
            continue;
        // In a 100 by 80 cell a 200 by 100 picture fits at min(0.5, 0.8) = 0.5. The smallest fit
        // wins, so the scale can be applied only after the whole loop.
        const float fit = std::min(cellWidth / size.x, cellHeight / size.y);
        scale = hasScale ? std::min(scale, fit) : fit;
        hasScale = true;
    }
    if (!hasScale)
        return;
    for (const Weft::SimpleButton::Ptr& item : m_vecItems)
        item->m_scale = Weft::Vector2f(scale, scale);
}

void PalettePage::onItemTapped(Weft::SimpleButton::EventTapped& event)
{
    // Keeps the page alive should a listener release it during the dispatch. A page nobody counts
    // yet gets no pointer, since letting go of that one would take its count back to zero.
    const Ptr self = getReferenceCount() > 0 ? Ptr(this) : Ptr();
    deselectAllExcept(event.m_pButton);
    dispatchEvent(event);
}

// Passing null deselects every palette item.
void PalettePage::deselectAllExcept(const Weft::SimpleButton* item)
{
    for (const Weft::SimpleButton::Ptr& other : m_vecItems)
        if (other.get() != item)
            if (PaletteItem* paletteItem = dynamic_cast<PaletteItem*>(other.get()))
                paletteItem->setSelected(false);
}

} // namespace Gravelkeep
