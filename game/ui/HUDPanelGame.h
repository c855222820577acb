#pragma once
// The status bar along the bottom of the play HUD: shots taken, characters killed out of the
// castle's total, the three medal targets with a mark over each medal out of reach, and the
// ammunition selector. The killed count follows the world's castle by itself, every frame.
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "game/ui/AmmoSelector.h"
#include "game/ui/HUDPanel.h"

#include <cstdint>
#include <string>

namespace Gravelkeep
{

class HUDPanelGame : public HUDPanel
{
    WEFT_DECLARE_CLASS(HUDPanelGame)
public:
    // Creation by class name: no children.
    explicit HUDPanelGame(const std::string& name = s_defaultName);
    HUDPanelGame(HUD* owner, const std::string& name);
    ~HUDPanelGame() override;

    // The castle's killed and total characters, then the clip's own update.
    void update() override;

    // Hides the overlay and shows the three shot limits.
    void setTargets(int gold, int silver, int bronze);
    // "N SHOT" or "N SHOTS"; each medal's mark shows once its limit is below shots.
    void setShots(int shots);
    // "killed/total KILLED", written only when a number changed.
    void setKilled(int total, int killed);
    bool isAmmoPaletteOpen() const;
    void closeAmmoPalette();
    AmmoSelector* getAmmoSelector() const { return m_pAmmoSelector.get(); }

    int32_t m_shownTotalCharacters = -1;
    int32_t m_shownKilledCharacters = -1;
    int32_t m_shotsForGold = 0;
    int32_t m_shotsForSilver = 0;
    int32_t m_shotsForBronze = 0;
    Weft::TextField::Ptr m_pShotsTaken;
    Weft::TextField::Ptr m_pCharactersKilled;
    Weft::TextField::Ptr m_pTargetGold;
    Weft::TextField::Ptr m_pTargetSilver;
    Weft::TextField::Ptr m_pTargetBronze;
    Weft::Sprite::Ptr m_pUnavailableGold;
    Weft::Sprite::Ptr m_pUnavailableSilver;
    Weft::Sprite::Ptr m_pUnavailableBronze;
    Weft::Sprite::Ptr m_pOrvelGamesOverlay;
    AmmoSelector::Ptr m_pAmmoSelector;
};

} // namespace Gravelkeep
