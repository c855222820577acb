/*
 * Shows one continent's map with a tappable placard for each of its areas. setContinent builds the
 * placards, and rebuild then refreshes visibility, castle counts and medals from the player's
 * progress without creating anything. Placards are found again by area name, so the names within a
 * continent must differ. Call rebuild whenever progress may have changed; before a continent is
 * set it does nothing.
 */
#include "game/ui/RegionScreen.h"

#include "engine/core/Property.h"
#include "engine/display/TextField.h"
#include "game/data/PlayerInfo.h"
#include "game/data/Tuning.h"
#include "game/ui/ScreenKit.h"

namespace Gravelkeep
{

namespace
{
const char* const kPlacardFont = "AdobeGaramondPro@24Bold_white_with_dark_glow.png";
}

WEFT_CLASS(RegionScreen, Weft::MovieClip)
void RegionScreen::bindClass(Weft::ClassInfo&) {}

RegionScreen::RegionScreen(const std::string& name)
    : Weft::MovieClip(name),
      m_pCallbackPlacardTapped(new Weft::Callback<RegionScreen, Weft::SimpleButton::EventTapped>(
          "onPlacardTapped", this, &RegionScreen::onPlacardTapped))
{
    stop();
    addChild(ScreenKit::createBackButton());
    m_pFont = Weft::Font::get(kPlacardFont);
}

RegionScreen::~RegionScreen() = default;

// Gives text such as "3 of 8", or "0 of 8" when there is no player data. The area must not be
// null.
std::string RegionScreen::countText(const ContinentArea* area)
{
    const PlayerInfo* player = PlayerInfo::getInstance();
    const size_t crushed = player ? player->countCastlesCrushedInArea(area, Accomplishment::None) : 0;
    return std::to_string(crushed) + " of " + std::to_string(area->getLevelCount());
}

// Throws away the old container with all its placards, so nothing of the previous continent
// remains. A null continent leaves an empty container and the previous background picture.
void RegionScreen::setContinent(Continent* continent)
{
    m_pContinent = continent;
    if (m_pPlacardContainer)
        removeChild(m_pPlacardContainer);
    m_pPlacardContainer = new Weft::Sprite("placardContainer");
    addChild(m_pPlacardContainer);
    if (!continent)
        return;
    setTextureByName(continent->m_regionMapTextureName.c_str(), false);
    for (const ContinentArea::Ptr& area : continent->m_areas)
        addPlacard(area);
    rebuild();
}

void RegionScreen::addPlacard(ContinentArea* area)
{
    Weft::SimpleButton* placard = new Weft::SimpleButton(area->getName());
    placard->setTextureByName(area->m_placardTextureName.c_str(), false);
    placard->m_position = area->m_placardLocation;
    placard->addEventListener(Weft::Event::Tapped, m_pCallbackPlacardTapped, false);

    Weft::TextField* count = new Weft::TextField("castlesCrushed");
    count->setFont(kPlacardFont);
    count->m_fontSize = tuningFloat(Tuning::m_UI_REGION_SCREEN_CASTLES_CRUSHED_FONT_SIZE, 24.0f);
    count->m_position =
        tuningVector2(Tuning::m_UI_REGION_SCREEN_CASTLES_CRUSHED_POSITION, Weft::Vector2f(-8.0f, 16.0f));
    count->m_alignment = Weft::TextField::TA_Centered;
    count->m_text = countText(area);
    placard->addChild(count);

    Weft::Sprite* medal = new Weft::Sprite("medal");
    // A placard of 100 by 60 puts the medal at (45, 25). Its picture is chosen later, in
    // updateArea.
    const Weft::Vector2f size = placard->getScaledSize();
    medal->m_position = Weft::Vector2f(size.x / 2 - 5, size.y / 2 - 5);
    placard->addChild(medal);

    m_pPlacardContainer->addChild(placard);
}

void RegionScreen::rebuild()
{
    if (!m_pContinent)
        return;
    for (const ContinentArea::Ptr& area : m_pContinent->m_areas)
        updateArea(area);
}

// Without player data or a matching placard everything stays as it was. A locked area is hidden
// and its count and medal are not refreshed until it is unlocked.
void RegionScreen::updateArea(ContinentArea* area)
{
    const PlayerInfo* player = PlayerInfo::getInstance();
    Weft::DisplayObject* placard =
        m_pPlacardContainer ? m_pPlacardContainer->getChildByName(area->getName()) : nullptr;
    Weft::Sprite* holder = dynamic_cast<Weft::Sprite*>(placard);
    if (!holder || !player)
        return;
    holder->m_isVisible = player->isAreaUnlocked(area);
    if (!holder->m_isVisible)
        return;
    if (auto* count = dynamic_cast<Weft::TextField*>(holder->getChildByName("castlesCrushed")))
        count->m_text = countText(area);
    auto* medal = dynamic_cast<Weft::Sprite*>(holder->getChildByName("medal"));
    if (!medal)
        return;
    const size_t castles = area->getLevelCount();
    // Medals are tried from best to worst and the count must match every castle: with 8 castles, 5
    // at gold and 8 at silver, the area shows silver.
    const char* texture = nullptr;
    if (player->countCastlesCrushedInArea(area, Accomplishment::Gold) == castles)
        texture = "interface_medalGold.png";
    else if (player->countCastlesCrushedInArea(area, Accomplishment::Silver) == castles)
        texture = "interface_medalSilver.png";
    else if (player->countCastlesCrushedInArea(area, Accomplishment::Bronze) == castles)
        texture = "interface_medalBronze.png";
    medal->m_isVisible = texture != nullptr;
    if (texture)
        medal->setTextureByName(texture, false);
}

// Sends the tap on from the screen itself, so listeners can register once here although
// setContinent replaces the placards.
void RegionScreen::onPlacardTapped(Weft::SimpleButton::EventTapped& e)
{
    dispatchEvent(e);
}

} // namespace Gravelkeep
