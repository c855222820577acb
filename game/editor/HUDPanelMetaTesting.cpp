/*
 * Adds an edit button to the inherited play panel and sends its tap to the stage, which goes to
 * edit mode.
 */
#include "game/editor/HUDPanelMetaTesting.h"

#include "engine/core/Property.h"
#include "game/flow/StageGVK.h"

namespace Gravelkeep
{

namespace
{
const int s_editRow = 4;
} // namespace

WEFT_CLASS(HUDPanelMetaTesting, HUDPanelMetaGame)
void HUDPanelMetaTesting::bindClass(Weft::ClassInfo&)
{
}

HUDPanelMetaTesting::HUDPanelMetaTesting(const std::string& name) : HUDPanelMetaGame(name)
{
}

HUDPanelMetaTesting::HUDPanelMetaTesting(HUD* owner, const std::string& name)
    : HUDPanelMetaGame(owner, name),
      m_pCallbackEditTapped(
          new Weft::Callback<HUDPanelMetaTesting>("onEditTapped", this, &HUDPanelMetaTesting::onEditTapped))
{
    addButton("edit", "btn_edit_up.png", "btn_edit_down.png", "btn_edit_up.png", "EDIT", m_pCallbackEditTapped,
              false, s_editRow);
}

HUDPanelMetaTesting::~HUDPanelMetaTesting() = default;

std::string HUDPanelMetaTesting::getMainMenuConfirmImage() const
{
    return "MessageConfirmMainMenuEdit.png";
}

void HUDPanelMetaTesting::onEditTapped(Weft::Event&)
{
    // The mode change may release this panel while its handler still runs, so self keeps a
    // reference until the end. With a count of zero no Ptr is taken, as dropping it again could
    // delete the object.
    const Ptr self = getReferenceCount() > 0 ? Ptr(this) : Ptr();
    if (StageGVK* stage = StageGVK::getInstance())
        stage->goToEditMode();
}

} // namespace Gravelkeep
