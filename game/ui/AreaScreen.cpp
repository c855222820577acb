/*
 * Shows an area's map with a button for each castle, and a castle information panel that grows out
 * of the tapped icon. setArea builds the icons and names each after its level index;
 * onCastleIconTapped reads the index back from the name and stores it as the selection. The play
 * button later resolves that index through selectedLevel, so index and area have to stay in step.
 * The panel sits in a host that is minimized or restored, and touches are enabled only while it is
 * meant to be open.
 */
#include "game/ui/AreaScreen.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Property.h"
#include "game/data/PlayerInfo.h"
#include "game/data/Tuning.h"
#include "game/flow/StageGVK.h"
#include "game/ui/ScreenKit.h"

#include <cstdlib>

namespace Gravelkeep
{

WEFT_CLASS(AreaScreen, Weft::MovieClip)
void AreaScreen::bindClass(Weft::ClassInfo&) {}

AreaScreen::AreaScreen(const std::string& name)
    : Weft::MovieClip(name), m_pCastleInfoHost(new HUDPanelContainer("castleInfoHost")),
      m_pCastleInfo(new CastleInfoDisplay("castleInfo")),
      m_pCallbackCastleIconTapped(
          new TappedCallback("onCastleIconTapped", this, &AreaScreen::onCastleIconTapped)),
      m_pCallbackCloseTapped(new TappedCallback("onCastleInfoDisplayCloseButtonTapped", this,
                                                &AreaScreen::onCastleInfoDisplayCloseButtonTapped)),
      m_pCallbackPlayTapped(new TappedCallback("onCastleInfoDisplayPlayButtonTapped", this,
                                               &AreaScreen::onCastleInfoDisplayPlayButtonTapped))
{
    stop();
    addChild(ScreenKit::createBackButton());
    m_pCastleInfoHost->addChild(m_pCastleInfo);
    // A placeholder spot; each tap that opens the panel moves the minimized state to the tapped
    // icon.
    m_pCastleInfoHost->setMinimizedState(
        ScreenKit::single("castleInfo", Weft::Vector2f(0, 0), 0.01f, -10.0f, Weft::Color(0xFFFFFFFFu)));
    m_pCastleInfoHost->setRestoredState(
        ScreenKit::single("castleInfo", Weft::Vector2f(0, 0), 1.0f, 0.0f, Weft::Color(0xFFFFFFFFu)));
    addChild(m_pCastleInfoHost);
    // Zero seconds, so the screen starts with the panel already folded and deaf to touches.
    hideCastleInfo(0.0);
}

void AreaScreen::hideCastleInfo(double seconds)
{
    // Parked at its icon the panel is tiny but opaque: it must not take that icon's taps.
    m_pCastleInfoHost->m_isTouchEnabled = false;
    m_pCastleInfoHost->minimize(seconds);
}

AreaScreen::~AreaScreen() = default;

void AreaScreen::update()
{
    // isRestoring keeps the host drawn from the first moment of opening, when it may still count
    // as minimized.
    m_pCastleInfoHost->m_isVisible = !m_pCastleInfoHost->isMinimized() || m_pCastleInfoHost->isRestoring();
    Weft::MovieClip::update();
}

void AreaScreen::setArea(ContinentArea* area)
{
    if (!area)
        return;
    setTextureByName(area->m_areaMapTextureName.c_str(), false);
    // The host is taken out here and added again after the icons, which keeps the panel above
    // them.
    removeChild(m_pCastleInfoHost);
    for (const Weft::SimpleButton::Ptr& icon : m_castleIcons)
        removeChild(icon);
    m_castleIcons.clear();
    // Must be compared before m_pArea is replaced. Rebuilding the same area keeps the selection,
    // so an open panel's play button still works after a refresh.
    if (area != m_pArea.get())
        m_selectedLevelIndex = kNoSelection;
    m_pArea = area;
    for (size_t i = 0; i < area->getLevelCount(); ++i)
    {
        Weft::SimpleButton* icon = createCastleIcon(i);
        addChild(icon);
        m_castleIcons.push_back(icon);
    }
    addChild(m_pCastleInfoHost);
}

// Makes the icon for a level of m_pArea, which therefore has to be set already. The decimal index
// becomes the button's name, and onCastleIconTapped depends on that form. Adding the icon to the
// screen and to m_castleIcons is left to setArea.
Weft::SimpleButton* AreaScreen::createCastleIcon(size_t index)
{
    Weft::SimpleButton* icon = new Weft::SimpleButton(std::to_string(index));
    icon->addEventListener(Weft::Event::Tapped, m_pCallbackCastleIconTapped, false);
    const LevelInfo* level = m_pArea->getLevel(index);
    const char* texture = "campaignMap_castle.png";
    const PlayerInfo* player = PlayerInfo::getInstance();
    if (player && player->isCastleCrushed(level))
    {
        texture = "campaignMap_castleCrushed.png";
        const int best = player->getMinShotsCrushed(level);
        // A castle can be crushed without a medal: when the best shot count earns none, only the
        // crushed picture shows.
        const Accomplishment::Medal earned = level->getMedalLimits().medalFor(best);
        if (earned != Accomplishment::None)
        {
            Weft::Sprite* medal = new Weft::Sprite("medal");
            medal->m_position =
                tuningVector2(Tuning::m_UI_CASTLE_ICON_MEDAL_POSITION, Weft::Vector2f(0.0f, 24.0f));
            const float medalScale = tuningFloat(Tuning::m_UI_CASTLE_ICON_MEDAL_SCALE, 0.75f);
            medal->m_scale = Weft::Vector2f(medalScale, medalScale);
            icon->addChild(medal);
            medal->setTextureByName(earned == Accomplishment::Gold     ? "interface_medalGold.png"
                                    : earned == Accomplishment::Silver ? "interface_medalSilver.png"
                                                                       : "interface_medalBronze.png",
                                    false);
        }
    }
    icon->setTextureByName(texture, true);
    icon->m_position = level->m_castleLocationOnAreaMap;
    const float scale = tuningFloat(Tuning::m_UI_CASTLE_ICON_SCALE, 0.75f);
    icon->m_scale = Weft::Vector2f(scale, scale);
    // A disabled castle stays on the map, tinted and without touches, so it cannot be selected.
    if (level->m_isCastleDisabled)
    {
        icon->m_color = Weft::Color(0x55555555u);
        icon->m_isTouchEnabled = false;
    }
    return icon;
}

void AreaScreen::rebuild()
{
    // Passing the same area keeps the selection, and before the first setArea the null pointer is
    // ignored there.
    setArea(m_pArea);
}

LevelInfo* AreaScreen::selectedLevel() const
{
    if (!m_pArea || m_selectedLevelIndex == kNoSelection)
        return nullptr;
    return m_pArea->getLevel(m_selectedLevelIndex);
}

void AreaScreen::onCastleIconTapped(Weft::SimpleButton::EventTapped& e)
{
    // Cleared first, so a tap that cannot be resolved leaves no older castle for the play button
    // to start.
    m_selectedLevelIndex = kNoSelection;
    if (!e.m_pButton)
        return;
    const std::string& name = e.m_pButton->getName();
    char* end = nullptr;
    const unsigned long long index = std::strtoull(name.c_str(), &end, 10);
    // The whole name must be a number: "12" selects level 12, while "12a" stops the parse at the
    // 'a' and selects nothing.
    if (!name.empty() && end && *end == '\0')
        m_selectedLevelIndex = static_cast<size_t>(index);
    const LevelInfo* level = selectedLevel();
    if (!level)
        return;
    // Tapping the castle whose panel is already up changes nothing, so the opening animation does
    // not start over.
    if (!m_pCastleInfoHost->isMinimized() && m_pCastleInfo->getCastleName() == level->m_levelName)
        return;
    const PlayerInfo* player = PlayerInfo::getInstance();
    // Without a player, -1 is passed as the best shot count.
    m_pCastleInfo->setInfo(level->m_levelName, level->m_shotsForGold, level->m_shotsForSilver,
                           level->m_shotsForBronze, player ? player->getMinShotsCrushed(level) : -1,
                           m_pCallbackCloseTapped, m_pCallbackPlayTapped);
    m_pCastleInfoHost->setMinimizedState(
        ScreenKit::single("castleInfo", e.m_pButton->m_position, 0.01f, -10.0f, Weft::Color(0xFFFFFFFFu)));
    // Jumps to the new icon's position at once, so that restore grows the panel from there and not
    // from where it was last. Touches, switched off by hideCastleInfo, come back on before it
    // opens.
    m_pCastleInfoHost->minimize(0.0);
    m_pCastleInfoHost->m_isTouchEnabled = true;
    m_pCastleInfoHost->restore(0.2);
    ScreenKit::playPageTurn();
}

void AreaScreen::onCastleInfoDisplayCloseButtonTapped(Weft::SimpleButton::EventTapped&)
{
    ScreenKit::playPageTurn();
    hideCastleInfo(0.2);
}

void AreaScreen::onCastleInfoDisplayPlayButtonTapped(Weft::SimpleButton::EventTapped&)
{
    hideCastleInfo(0.2);
    LevelInfo* level = selectedLevel();
    // Without a stage or a resolved selection the panel just folds away.
    if (StageGVK* stage = StageGVK::getInstance())
        if (level)
            stage->playLevel(level);
}

} // namespace Gravelkeep
