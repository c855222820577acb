/*
 * Adds one button to the shared menu panel and forwards its taps, as well as restart requests, to
 * the stage; with no stage present both handlers do nothing.
 */
#include "game/ui/HUDPanelMetaGame.h"

#include "engine/core/Property.h"
#include "game/flow/StageGVK.h"

namespace Gravelkeep
{

WEFT_CLASS(HUDPanelMetaGame, HUDPanelMeta)
void HUDPanelMetaGame::bindClass(Weft::ClassInfo&) {}

HUDPanelMetaGame::HUDPanelMetaGame(const std::string& name) : HUDPanelMeta(name) {}

HUDPanelMetaGame::HUDPanelMetaGame(HUD* owner, const std::string& name)
    : HUDPanelMeta(owner, name), m_pCallbackResetTapped(new Weft::Callback<HUDPanelMetaGame>(
                                     "onResetTapped", this, &HUDPanelMetaGame::onResetTapped)),
      m_pCallbackRankTapped(
          new Weft::Callback<HUDPanelMetaGame>("onRankTapped", this, &HUDPanelMetaGame::onRankTapped))
{
    // The base constructor has already used row 0 for "mainMenu", so this button falls into row 1.
    // Its callback comes from the initializer list and therefore exists by now.
    addButton("rank", "btn_normal.png", "btn_down.png", "btn_disabled.png", "RANKS", m_pCallbackRankTapped,
              true);
}

HUDPanelMetaGame::~HUDPanelMetaGame() = default;

void HUDPanelMetaGame::onResetTapped(Weft::Event&)
{
    if (StageGVK* stage = StageGVK::getInstance())
        stage->restartCurrentMode();
}

void HUDPanelMetaGame::onRankTapped(Weft::Event&)
{
    if (StageGVK* stage = StageGVK::getInstance())
        stage->showRankScreen();
}

} // namespace Gravelkeep
