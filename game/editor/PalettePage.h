#pragma once
// A page of the editor's palette: its item buttons laid out in a grid of equal cells over a
// given area, rows filling from the top, every item scaled by one common factor at which the
// largest of them just fits its cell. A tap on an item deselects the page's other items and is
// passed on as the same "Tapped" event from the page.
#include "engine/core/EventDispatcher.h"
#include "engine/core/Rectangle.h"
#include "engine/core/Vector2.h"
#include "engine/display/SimpleButton.h"
#include "engine/display/Sprite.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Gravelkeep
{

class PalettePage : public Weft::Sprite
{
    WEFT_DECLARE_CLASS(PalettePage)
public:
    explicit PalettePage(const std::string& name = s_defaultName);
    ~PalettePage() override;

    // Appended as the last child and laid out with the others.
    virtual void addItem(Weft::SimpleButton* item);
    virtual void onItemTapped(Weft::SimpleButton::EventTapped& event);

    void setLayout(int columns, const Weft::Rectangle<float>& area, const Weft::Vector2f& gap);
    // Places every item in its cell and gives all of them the common scale. Items whose picture
    // has no size take their cell but no part in the scale.
    void layoutItems();
    void deselectAllExcept(const Weft::SimpleButton* item);

    int32_t m_nColumns = 1;
    Weft::Rectangle<float> m_gridArea{0.0f, 0.0f, 0.0f, 0.0f};
    Weft::Vector2f m_gap;
    std::vector<Weft::SimpleButton::Ptr> m_vecItems; // every one a PaletteItem
    Weft::Callback<PalettePage, Weft::SimpleButton::EventTapped>::Ptr m_pCallbackItemTapped;
};

} // namespace Gravelkeep
