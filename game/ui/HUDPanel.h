#pragma once
// The base of the HUD's panels: a movie clip with a weak link to its HUD and a list of tab and
// page pairs of which one is selected.
#include "engine/display/DisplayObject.h"
#include "engine/display/MovieClip.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Gravelkeep
{

class HUD;
class HUDPanelTab;

class HUDPanel : public Weft::MovieClip
{
    WEFT_DECLARE_CLASS(HUDPanel)
public:
    typedef std::pair<Weft::SmartPtr<HUDPanelTab>, Weft::DisplayObject::Ptr> TabPage;

    // Without an owner (creation by class name).
    explicit HUDPanel(const std::string& name = s_defaultName);
    HUDPanel(HUD* owner, const std::string& name);
    ~HUDPanel() override;

    // Appends the pair (both retained), then hides every page; the selection index stays.
    virtual void addTab(HUDPanelTab* tab, Weft::DisplayObject* page);
    virtual void selectTab(HUDPanelTab* tab);
    // Unselects the tab selected before, selects tab and shows only its page. A tab that is not
    // in the list selects nothing and leaves every page hidden.
    virtual void activateTab(HUDPanelTab* tab);

    // Null once the HUD is gone.
    HUD* getOwner() const;
    // The tab of the selected pair, or null.
    HUDPanelTab* getSelectedTab() const;
    int64_t getSelectedTabIndex() const { return m_selectedTabIndex; }
    const std::vector<TabPage>& getTabs() const { return m_tabs; }

    Weft::WeakPtr<HUD> m_pOwner;
    int64_t m_selectedTabIndex = 0; // the first pair counts as selected before any activation
    std::vector<TabPage> m_tabs;

private:
    bool isSelectionInList() const;
};

} // namespace Gravelkeep
