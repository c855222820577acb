#pragma once
// The panel the area screen opens over its map for one castle: its name, the shot limits of the
// three medals, the player's best result with the medal it earned, and the close and play buttons,
// whose "Tapped" listeners the caller hands in each time it fills the panel. It knows nothing of
// the campaign: the caller passes plain values.
#include "engine/display/ButtonLabeled.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"

#include <string>

namespace Gravelkeep
{

class CastleInfoDisplay : public Weft::MovieClip
{
    WEFT_DECLARE_CLASS(CastleInfoDisplay)
public:
    typedef Weft::EventDispatcher::CallbackFunctionAbstract CallbackFunctionAbstract;

    explicit CastleInfoDisplay(const std::string& name = s_defaultName);
    ~CastleInfoDisplay() override;

    // bestShots -1: never crushed. Each button keeps at most one listener from this panel: a
    // callback already attached stays, another one replaces it, null leaves the button without.
    void setInfo(const std::string& castleName, int shotsForGold, int shotsForSilver, int shotsForBronze,
                 int bestShots, CallbackFunctionAbstract* closeCallback,
                 CallbackFunctionAbstract* playCallback);
    std::string getCastleName() const;

    Weft::TextField::Ptr m_pCastleName;
    Weft::TextField::Ptr m_pShotsForGold;
    Weft::TextField::Ptr m_pShotsForSilver;
    Weft::TextField::Ptr m_pShotsForBronze;
    Weft::TextField::Ptr m_pMinShotsDefeated;
    Weft::Sprite::Ptr m_pEarnedMedal;
    Weft::ButtonLabeled::Ptr m_pButtonClose;
    Weft::ButtonLabeled::Ptr m_pButtonPlay;
    // Owned by the caller; a callback that dies clears its link.
    Weft::WeakPtr<CallbackFunctionAbstract> m_pCloseCallback;
    Weft::WeakPtr<CallbackFunctionAbstract> m_pPlayCallback;

private:
    static void attach(Weft::SimpleButton& button, Weft::WeakPtr<CallbackFunctionAbstract>& stored,
                       CallbackFunctionAbstract* callback);
};

} // namespace Gravelkeep
