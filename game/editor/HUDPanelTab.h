#pragma once
// A tab of a HUD panel's tab and page pairs. Only its selection flag exists so far: the editor's
// palette gives it its button, frame and slide.
#include "engine/display/MovieClip.h"

#include <string>

namespace Gravelkeep
{

class HUDPanelTab : public Weft::MovieClip
{
    WEFT_DECLARE_CLASS(HUDPanelTab)
public:
    explicit HUDPanelTab(const std::string& name = s_defaultName);
    ~HUDPanelTab() override;

    virtual void setSelected(bool selected);

    bool isSelected() const { return m_isSelected; }

private:
    bool m_isSelected = false;
};

} // namespace Gravelkeep
