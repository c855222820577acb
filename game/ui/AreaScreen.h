#pragma once
// The map of one campaign area with one icon per castle: crushed or not, and the medal of the best
// result when it lies within the castle's bronze limit. A tapped icon opens the castle information
// panel, zoomed out of the icon; its play button starts that castle, its close button folds the
// panel back into the icon.
#include "engine/display/MovieClip.h"
#include "engine/display/SimpleButton.h"
#include "game/data/ContinentArea.h"
#include "game/ui/CastleInfoDisplay.h"
#include "game/ui/HUDPanelContainer.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Gravelkeep
{

class AreaScreen : public Weft::MovieClip
{
    WEFT_DECLARE_CLASS(AreaScreen)
public:
    typedef Weft::Callback<AreaScreen, Weft::SimpleButton::EventTapped> TappedCallback;
    static constexpr size_t kNoSelection = static_cast<size_t>(-1);

    explicit AreaScreen(const std::string& name = s_defaultName);
    ~AreaScreen() override;

    // The panel's host is drawn only while the panel is up or on its way: folded away it would
    // show as a speck where it was parked.
    void update() override;

    virtual void onCastleIconTapped(Weft::SimpleButton::EventTapped& e);
    virtual void onCastleInfoDisplayCloseButtonTapped(Weft::SimpleButton::EventTapped& e);
    virtual void onCastleInfoDisplayPlayButtonTapped(Weft::SimpleButton::EventTapped& e);

    // Rebuilds the icons for the area; the panel keeps its state and stays above them. Showing
    // another area forgets the castle last tapped, so play never starts a castle of an area that
    // is not shown. Null is ignored.
    void setArea(ContinentArea* area);
    // setArea with the area shown, for the current progress; nothing before the first setArea.
    void rebuild();

    ContinentArea::Ptr m_pArea;
    std::vector<Weft::SimpleButton::Ptr> m_castleIcons;
    HUDPanelContainer::Ptr m_pCastleInfoHost;
    CastleInfoDisplay::Ptr m_pCastleInfo;
    size_t m_selectedLevelIndex = kNoSelection; // within m_pArea
    TappedCallback::Ptr m_pCallbackCastleIconTapped;
    TappedCallback::Ptr m_pCallbackCloseTapped;
    TappedCallback::Ptr m_pCallbackPlayTapped;

private:
    Weft::SimpleButton* createCastleIcon(size_t index);
    // Minimizes the panel's host, which stops taking touches until the panel opens again.
    void hideCastleInfo(double seconds);
    // The castle of the last tap in the area shown, or null.
    LevelInfo* selectedLevel() const;
};

} // namespace Gravelkeep
