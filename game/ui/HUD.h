#pragma once
// The screen host of the play, test and edit modes. It owns the right-hand meta panel (which the
// concrete HUD supplies) in the container "meta-host", lays it out from the design screen size
// and opens and closes it when the panel's arrow tab is tapped.
#include "engine/core/EventDispatcher.h"
#include "engine/display/EventTouch.h"
#include "game/ui/HUDPanelContainer.h"
#include "game/ui/HUDPanelMeta.h"
#include "game/ui/UIHost.h"

#include <string>

namespace Gravelkeep
{

class HUD : public UIHost
{
    WEFT_DECLARE_CLASS(HUD)
public:
    explicit HUD(const std::string& name = s_defaultName);
    ~HUD() override;

    // The meta panel, its container and layout, the tab's listener, then the host's own init
    // (which hides the HUD and collapses the panels at once). Subclasses add their children first.
    void init() override;
    // When hiding, the panels collapse (immediate) first.
    void setShown(bool show, bool immediate, bool hideWhenDone) override;

    // The keyframes of "meta-host" and the meta-host entries of "show" and "hide"; subclasses
    // extend it and call it first.
    virtual void layoutPanels();
    // Whether a touch outside the HUD's children still belongs to it.
    virtual bool capturesTouch(Weft::EventTouch& touch);
    virtual HUDPanelMeta* getMetaPanel() const;
    virtual void showMeta(bool immediate);
    virtual void hideMeta(bool immediate);
    virtual bool isMetaShown() const;
    virtual void hidePanels(bool immediate);
    // Opens or closes the meta panel; a tap while it travels is ignored.
    virtual void onMetaHideShowTapped(Weft::Event& event);
    // The concrete HUD's meta panel, named "meta".
    virtual HUDPanelMeta::Ptr createMetaPanel() = 0;

    HUDPanelContainer* getMetaHost() const { return m_pMetaHost.get(); }

    HUDPanelContainer::Ptr m_pMetaHost;
    HUDPanelMeta::Ptr m_pMetaPanel;
    Weft::Callback<HUD>::Ptr m_pCallbackMetaHideShowTapped;
};

} // namespace Gravelkeep
