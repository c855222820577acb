#pragma once
// The level editor's heads-up display: the HUD base (show and hide, popup, right-hand meta panel)
// with the palette sliding in from the left, the grid of user-level slots dropping in from the
// top, the coin row at the bottom, the tool bar at the top, an info button that opens the editor
// guide, and the rotation gizmo orbiting the selection, whose ring is drawn in the game view.
// Opening the meta panel closes the palette and opening the palette closes the meta panel.
#include "engine/core/EventDispatcher.h"
#include "engine/core/Vector2.h"
#include "engine/display/SimpleButton.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "game/editor/CoinDisplay.h"
#include "game/editor/GizmoButtonRotate.h"
#include "game/editor/HUDEditingButtonDisplay.h"
#include "game/editor/HUDPanelPalette.h"
#include "game/editor/HUDPanelUserMapSelection.h"
#include "game/ui/HUD.h"
#include "game/ui/HUDPanelContainer.h"

#include <list>
#include <string>
#include <vector>

namespace Gravelkeep
{

class Piece;

class HUDEditing : public HUD
{
    WEFT_DECLARE_CLASS(HUDEditing)
public:
    // The orbit's radius never exceeds this, in game-view units.
    static constexpr float s_maxGizmoRadius = 400.0f;

    // Builds the widgets; init adds them.
    explicit HUDEditing(const std::string& name = s_defaultName);
    ~HUDEditing() override;

    // The display tree and its keyframes; the HUD is left hidden with every panel collapsed.
    void init() override;
    void showMeta(bool immediate) override;
    void hidePanels(bool immediate) override;
    void onMetaHideShowTapped(Weft::Event& event) override;
    HUDPanelMeta::Ptr createMetaPanel() override;
    // Putting the HUD away for a popup puts the gizmo and its ring away too.
    void showPopup(int kind, Weft::EventDispatcher::CallbackFunctionAbstract* onOkOrYes,
                   Weft::EventDispatcher::CallbackFunctionAbstract* onNo, bool hideHost) override;

    // A reversed row of n coins, centred on its host.
    virtual void setCoinCount(int n);
    // The first n coins bright, the others dimmed.
    virtual void setCoinsRemaining(int n);
    virtual HUDPanelUserMapSelection* getMapSelection() const;
    // Showing the grid slides the HUD to its "hide" layout but keeps it visible.
    virtual void showMapSelection(bool show, bool immediate);
    // A Yes/No popup with the text as its message; No closes it.
    virtual void askConfirmation(const std::string& text,
                                 Weft::EventDispatcher::CallbackFunctionAbstract* onConfirmed);
    virtual void showPalette(bool immediate);
    virtual bool isPaletteShown() const;
    virtual void onPopupDenied(Weft::Event& event);
    virtual void onButtonShowInfo(Weft::Event& event);
    virtual void onButtonHideInfo(Weft::Event& event);

    GizmoButtonRotate::Ptr getGizmo() const { return m_pGizmo; }
    HUDPanelPalette::Ptr getPalette() const { return m_pPalette; }
    HUDEditingButtonDisplay* getButtonDisplay() const { return m_pButtonDisplay.get(); }
    CoinDisplay* getCoinDisplay() const { return m_pCoinDisplay.get(); }
    // Hidden, and its ring erased when the game view exists.
    void hideGizmo();
    void showGizmo(const std::list<Piece*>& selection);
    // Centres the orbit on the smallest circle round the selected pieces' corners and draws the
    // ring; an empty selection, or an open popup, hides the gizmo.
    void placeGizmo(const std::list<Piece*>& selection);
    // The smallest circle holding every finite point: (0, 0) and 0 without one, the point and 0
    // for one. Expected linear time.
    static void minimumEnclosingCircle(const std::vector<Weft::Vector2f>& points, Weft::Vector2f& centre,
                                       float& radius);

    HUDPanelContainer::Ptr m_pPaletteHost;
    HUDPanelPalette::Ptr m_pPalette;
    HUDPanelContainer::Ptr m_pMapSelectionHost;
    HUDPanelUserMapSelection::Ptr m_pMapSelection;
    HUDPanelContainer::Ptr m_pCoinDisplayHost;
    CoinDisplay::Ptr m_pCoinDisplay;
    HUDEditingButtonDisplay::Ptr m_pButtonDisplay; // null until init
    Weft::SimpleButton::Ptr m_pInfoButton;
    Weft::Sprite::Ptr m_pInfoScreen;
    Weft::TextField::Ptr m_pConfirmationText;
    Weft::Sprite::Ptr m_pGizmoHost;
    GizmoButtonRotate::Ptr m_pGizmo;
    Weft::Callback<HUDEditing>::Ptr m_pCallbackPopupDenied;
    Weft::Callback<HUDEditing>::Ptr m_pCallbackButtonShowInfo;
    Weft::Callback<HUDEditing>::Ptr m_pCallbackButtonHideInfo;

private:
    double panelSeconds(bool immediate) const;
    // The game view's canvas of the ring, or null.
    static Weft::Sprite* gizmoCanvas();
};

} // namespace Gravelkeep
