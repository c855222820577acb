#pragma once
// The meta panel of the test mode: the play panel's buttons and an "EDIT" button that goes back
// to the editor with the castle as it was before the test.
#include "game/ui/HUDPanelMetaGame.h"

#include <string>

namespace Gravelkeep
{

class HUDPanelMetaTesting : public HUDPanelMetaGame
{
    WEFT_DECLARE_CLASS(HUDPanelMetaTesting)
public:
    // Creation by class name: no children, no callbacks.
    explicit HUDPanelMetaTesting(const std::string& name = s_defaultName);
    HUDPanelMetaTesting(HUD* owner, const std::string& name);
    ~HUDPanelMetaTesting() override;

    std::string getMainMenuConfirmImage() const override;
    virtual void onEditTapped(Weft::Event& event);

    Weft::Callback<HUDPanelMetaTesting>::Ptr m_pCallbackEditTapped;
};

} // namespace Gravelkeep
