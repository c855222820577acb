/*
 * Keeps one tab of a list selected and its page visible. The selection is an index into the pairs,
 * checked against the list's size whenever it is used, so an empty list or an index of -1 reads as
 * no selection. addTab leaves the pages hidden, so a page appears only after activateTab, which
 * selectTab forwards to.
 */
#include "game/ui/HUDPanel.h"

#include "engine/core/Property.h"
#include "engine/display/DisplayObjectContainer.h"
#include "game/editor/HUDPanelTab.h"
#include "game/ui/HUD.h"

namespace Gravelkeep
{

WEFT_CLASS(HUDPanel, Weft::MovieClip)
void HUDPanel::bindClass(Weft::ClassInfo&) {}

HUDPanel::HUDPanel(const std::string& name) : Weft::MovieClip(name) {}

HUDPanel::HUDPanel(HUD* owner, const std::string& name) : Weft::MovieClip(name), m_pOwner(owner)
{
    stop();
}

HUDPanel::~HUDPanel() = default;

HUD* HUDPanel::getOwner() const
{
    return m_pOwner.get();
}

bool HUDPanel::isSelectionInList() const
{
    return m_selectedTabIndex >= 0 && static_cast<uint64_t>(m_selectedTabIndex) < m_tabs.size();
}

HUDPanelTab* HUDPanel::getSelectedTab() const
{
    return isSelectionInList() ? m_tabs[static_cast<size_t>(m_selectedTabIndex)].first.get() : nullptr;
}

void HUDPanel::addTab(HUDPanelTab* tab, Weft::DisplayObject* page)
{
    m_tabs.emplace_back(tab, page);
    for (const TabPage& pair : m_tabs)
        if (pair.second)
            pair.second->m_isVisible = false;
}

void HUDPanel::selectTab(HUDPanelTab* tab)
{
    activateTab(tab);
}

void HUDPanel::activateTab(HUDPanelTab* tab)
{
    // Holds a reference to the tab until the method returns, whatever the calls below release.
    const Weft::SmartPtr<HUDPanelTab> keep(tab);
    if (HUDPanelTab* old = getSelectedTab())
    {
        // Selecting the current tab again skips the unselecting. Otherwise the two swap places
        // only if the old one is in front: old at 3 and new at 1 become 1 and 3.
        if (old != tab)
        {
            // The newly selected tab is drawn above the old one.
            if (Weft::DisplayObjectContainer* container = tab ? tab->getParent() : nullptr)
                if (container->getChildIndex(old) > container->getChildIndex(tab))
                    container->swapChildren(old, tab);
            old->setSelected(false);
        }
    }

    // A null or unknown tab leaves -1. If a tab was added twice, the first pair wins.
    m_selectedTabIndex = -1;
    for (size_t i = 0; i < m_tabs.size(); ++i)
    {
        if (tab && m_tabs[i].first.get() == tab)
        {
            m_selectedTabIndex = static_cast<int64_t>(i);
            break;
        }
    }

    const TabPage* selected =
        isSelectionInList() ? &m_tabs[static_cast<size_t>(m_selectedTabIndex)] : nullptr;
    if (selected)
        selected->first->setSelected(true);
    // Hiding comes before showing, so a page shared by several tabs still ends up visible.
    for (const TabPage& pair : m_tabs)
        if (pair.second)
            pair.second->m_isVisible = false;
    if (selected && selected->second)
        selected->second->m_isVisible = true;
}

} // namespace Gravelkeep
