#include "game/editor/HUDPanelTab.h"

#include "engine/core/Property.h"

namespace Gravelkeep
{

WEFT_CLASS(HUDPanelTab, Weft::MovieClip)
void HUDPanelTab::bindClass(Weft::ClassInfo&)
{
}

HUDPanelTab::HUDPanelTab(const std::string& name) : Weft::MovieClip(name)
{
    stop();
}

HUDPanelTab::~HUDPanelTab() = default;

void HUDPanelTab::setSelected(bool selected)
{
    m_isSelected = selected;
}

} // namespace Gravelkeep
