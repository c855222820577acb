#pragma once
// An image button of the editor's palette, named after what it stands for (a piece code or a
// background file name). Once chosen it glows red behind its picture at rest; an unchosen item
// glows only while pressed. A nearly invisible glow of the same size catches touches 20 units
// beyond the picture on every side.
#include "engine/core/Vector2.h"
#include "engine/display/ButtonLabeled.h"
#include "engine/display/Sprite.h"

#include <string>

namespace Gravelkeep
{

class PaletteItem : public Weft::ButtonLabeled
{
    WEFT_DECLARE_CLASS(PaletteItem)
public:
    explicit PaletteItem(const std::string& name = s_defaultName);
    ~PaletteItem() override;

    // Raises "Tapped" (the page and the palette handle it before this returns), then chosen.
    void onTapped() override;

    // Rebuilds the "down" and "out" states for the choice, with the glow and the catchment
    // scaled to reach 20 units beyond the picture.
    virtual void setSelected(bool selected);
    virtual void setIndicatorImage(const std::string& image);
    virtual void setItemImage(const std::string& image);

    // The picture's image size; (0, 0) without one.
    Weft::Vector2f getItemSize() const;
    bool isSelected() const { return m_isSelected; }

    Weft::Sprite::Ptr m_pItem;
    Weft::Sprite::Ptr m_pIndicator;
    Weft::Sprite::Ptr m_pTouchCatchment;

private:
    bool m_isSelected = false;
};

} // namespace Gravelkeep
