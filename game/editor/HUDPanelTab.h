#pragma once
// A tab of a HUD panel's tab and page pairs: a labelled button that slides 8 units to the right
// and shows its selection frame while it is the panel's selected tab. A tap on it asks the owning
// panel to select it.
#include "engine/core/EventDispatcher.h"
#include "engine/core/Vector2.h"
#include "engine/display/ButtonLabeled.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Sprite.h"

#include <string>

namespace Gravelkeep
{

class HUDPanel;

class HUDPanelTab : public Weft::MovieClip
{
    WEFT_DECLARE_CLASS(HUDPanelTab)
public:
    static const char* const s_labelUnselected;
    static const char* const s_labelSelected;

    // Without an owner (creation by class name).
    explicit HUDPanelTab(const std::string& name = s_defaultName);
    HUDPanelTab(HUDPanel* owner, const std::string& name);
    ~HUDPanelTab() override;

    // A new sprite "decoration" with the image at the position becomes the frame.
    virtual void setSelectionFrameImage(const std::string& image, const Weft::Vector2f& position);
    // Replaces the frame (removing the old one from the button); the new one starts invisible.
    virtual void setSelectionFrame(Weft::Sprite* frame);
    // The frame shows exactly while selected; the button slides over m_selectionTweenSeconds.
    virtual void setSelected(bool selected);
    virtual void onTapped(Weft::Event& event);

    // The button's child "icon" replaced by a new one with the image.
    void setIcon(const std::string& image);
    Weft::ButtonLabeled* getButton() const { return m_pButton.get(); }
    bool isSelected() const { return m_isSelected; }

    float m_selectionTweenSeconds = 0.24f;
    Weft::ButtonLabeled::Ptr m_pButton;
    Weft::Sprite::Ptr m_pSelectionFrame; // a child of the button; null until set
    Weft::WeakPtr<HUDPanel> m_pOwner;
    Weft::Callback<HUDPanelTab>::Ptr m_pCallbackTapped;

private:
    bool m_isSelected = false;
};

} // namespace Gravelkeep
