#pragma once
// The meta panel of the play HUD: the base panel with a "RANKS" button that opens the rank screen.
#include "game/ui/HUDPanelMeta.h"

#include <string>

namespace Gravelkeep
{

class HUDPanelMetaGame : public HUDPanelMeta
{
    WEFT_DECLARE_CLASS(HUDPanelMetaGame)
public:
    explicit HUDPanelMetaGame(const std::string& name = s_defaultName);
    HUDPanelMetaGame(HUD* owner, const std::string& name);
    ~HUDPanelMetaGame() override;

    // Restarts the current mode (no button of this panel is bound to it).
    virtual void onResetTapped(Weft::Event& event);
    virtual void onRankTapped(Weft::Event& event);

    Weft::Callback<HUDPanelMetaGame>::Ptr m_pCallbackResetTapped;
    Weft::Callback<HUDPanelMetaGame>::Ptr m_pCallbackRankTapped;
};

} // namespace Gravelkeep
