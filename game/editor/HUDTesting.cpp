/*
 * Changes one step of the play HUD, the making of its meta panel, so that the test mode's panel is
 * created with this HUD as owner.
 */
#include "game/editor/HUDTesting.h"

#include "engine/core/Property.h"
#include "game/editor/HUDPanelMetaTesting.h"

namespace Gravelkeep
{

WEFT_CLASS(HUDTesting, HUDGame)
void HUDTesting::bindClass(Weft::ClassInfo&)
{
}

HUDTesting::HUDTesting(const std::string& name) : HUDGame(name)
{
}

HUDTesting::~HUDTesting() = default;

HUDPanelMeta::Ptr HUDTesting::createMetaPanel()
{
    return HUDPanelMeta::Ptr(new HUDPanelMetaTesting(this, "meta"));
}

} // namespace Gravelkeep
