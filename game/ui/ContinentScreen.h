#pragma once
// The campaign's entry: a carousel of one placard per continent turning about a vertical axis.
// A horizontal drag spins it, a tap on a placard brings it to the front, and a damped spring
// settles it on one detent per placard. Tapping the front placard again, or "go", chooses that
// continent: the screen dispatches "Tapped" (for "go") on itself, and only then, so the front end
// listening on the screen hears nothing of its buttons' own taps. Angles are degrees, the angular
// velocity degrees per frame; the tap test runs on the platform clock.
#include "engine/display/ButtonLabeled.h"
#include "engine/display/MovieClip.h"
#include "engine/display/SimpleButton.h"
#include "engine/display/Sprite.h"
#include "game/ui/Placard.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Gravelkeep
{

class ContinentScreen : public Weft::MovieClip
{
    WEFT_DECLARE_CLASS(ContinentScreen)
public:
    typedef Weft::Callback<ContinentScreen, Weft::EventTouch> TouchCallback;
    typedef Weft::Callback<ContinentScreen, Weft::SimpleButton::EventTapped> TappedCallback;
    static constexpr size_t kNoContinent = static_cast<size_t>(-1);

    // One placard per continent of the campaign loaded now.
    explicit ContinentScreen(const std::string& name = s_defaultName);
    ~ContinentScreen() override;

    // The carousel step; only while the host is restored, the screen shown and no drag runs.
    void update() override;

    virtual void onPlacardTouchBegin(Weft::EventTouch& e);
    virtual void onPlacardTouchEnd(Weft::EventTouch& e);
    virtual void onStageTouchEnd(Weft::EventTouch& e);
    virtual void onStageTouchMove(Weft::EventTouch& e);
    virtual void onContinueTapped(Weft::SimpleButton::EventTapped& e);

    // Unlock state from the progress, and the last unlocked continent 15 degrees off the front.
    void rebuild();
    void layoutPlacards();
    void chooseFrontContinent();
    // Wrapped into [-180, 180) in constant time; a non-finite angle becomes 0.
    static float wrapDegrees(float degrees);

    Weft::MovieClip::Ptr m_pPlacardHost;  // children back to front
    std::vector<Placard::Ptr> m_placards; // index = continent index
    size_t m_frontIndex = kNoContinent;   // the continent last chosen
    Weft::MovieClip::Ptr m_pContinentNameHost;
    Weft::Sprite::Ptr m_pUnlockHint;
    float m_angle = 15.0f;
    float m_angularVelocity = 0.0f;
    bool m_isDragging = false;
    Weft::Vector2f m_touchStartPosition;
    double m_touchStartTime = 0.0; // platform seconds
    Weft::Sprite::Ptr m_pTouchedButton;
    Weft::ButtonLabeled::Ptr m_pGoButton;
    TouchCallback::Ptr m_pCallbackPlacardTouchBegin;
    TouchCallback::Ptr m_pCallbackPlacardTouchEnd;
    TouchCallback::Ptr m_pCallbackStageTouchEnd;
    TouchCallback::Ptr m_pCallbackStageTouchMove;
    TappedCallback::Ptr m_pCallbackContinueTapped;

private:
    void createPlacard(size_t index);
    void createGoButton();
    // The placards' detents are offset by -45 degrees when there are two.
    float detentOffset() const;
    Placard* frontPlacard() const;
};

} // namespace Gravelkeep
