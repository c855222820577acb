#pragma once
// The map of one continent with one placard button per area: how many of the area's castles are
// crushed out of how many and, once every castle holds a medal, the lowest medal they all share.
// Placards of locked areas are hidden. A placard's "Tapped" is passed on, unchanged, to the
// screen's own "Tapped" listeners (the front end), so the placard (named like its area) is the
// event's button; the screen's other buttons do not reach those listeners.
#include "engine/display/Font.h"
#include "engine/display/MovieClip.h"
#include "engine/display/SimpleButton.h"
#include "engine/display/Sprite.h"
#include "game/data/Continent.h"

#include <string>

namespace Gravelkeep
{

class RegionScreen : public Weft::MovieClip
{
    WEFT_DECLARE_CLASS(RegionScreen)
public:
    explicit RegionScreen(const std::string& name = s_defaultName);
    ~RegionScreen() override;

    virtual void onPlacardTapped(Weft::SimpleButton::EventTapped& e);

    // A new placard container for the continent's areas, then rebuild. Null leaves the screen
    // without placards.
    void setContinent(Continent* continent);
    // Placard visibility, counts and medals from the current progress; nothing without a continent.
    void rebuild();
    void addPlacard(ContinentArea* area);
    void updateArea(ContinentArea* area);

    Weft::Font::Ptr m_pFont; // keeps the placard font loaded
    Continent::Ptr m_pContinent;
    Weft::Sprite::Ptr m_pPlacardContainer;
    Weft::Callback<RegionScreen, Weft::SimpleButton::EventTapped>::Ptr m_pCallbackPlacardTapped;

private:
    static std::string countText(const ContinentArea* area);
};

} // namespace Gravelkeep
