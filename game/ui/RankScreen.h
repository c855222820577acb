#pragma once
// The player's six ranks as a strip of cards that the finger scrolls and that snaps to whole
// cards. A card shows the rank's portrait, its four achievements with a progress bar and a tick
// each, and the trebuchet skin the rank unlocks; a complete rank shows its full portrait and a
// skin that can be equipped. Tapping an achievement shows its description and progress under the
// strip. The strip moves with every touch of the stage, shown or not; speeds are stage units per
// frame, gesture times are platform monotonic seconds. The cards redraw on every achievement event.
#include "engine/display/BarSprite.h"
#include "engine/display/EventTouch.h"
#include "engine/display/MovieClip.h"
#include "engine/display/SimpleButton.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "game/data/IAchievementEventListener.h"

#include <string>
#include <vector>

namespace Gravelkeep
{

class RankScreen : public Weft::MovieClip, public IAchievementEventListener
{
    WEFT_DECLARE_CLASS(RankScreen)
public:
    typedef Weft::Callback<RankScreen, Weft::EventTouch> TouchCallback;
    typedef Weft::Callback<RankScreen, Weft::SimpleButton::EventTapped> TappedCallback;

    static constexpr int kRankCount = 6;
    static constexpr int kAchievementsPerRank = 4;
    static constexpr int kNoAchievement = -1;
    // A touch that travels farther than this is a drag, not a tap.
    static constexpr float kTapTravel = 3.0f;

    enum SnapState : int
    {
        SS_Free = 0,
        SS_Snapping = 1,
    };

    explicit RankScreen(const std::string& name = s_defaultName);
    ~RankScreen() override;

    virtual void redrawCards();
    virtual void onStageTouchBegin(Weft::EventTouch& e);
    virtual void onStageTouchEnd(Weft::EventTouch& e);
    virtual void onStageTouchMove(Weft::EventTouch& e);
    virtual void onButtonTouchBegin(Weft::EventTouch& e);
    virtual void onButtonTouchEnd(Weft::EventTouch& e);
    virtual void onButtonResetAchievements(Weft::SimpleButton::EventTapped& e);
    virtual void onButtonUnlockAchievement(Weft::SimpleButton::EventTapped& e);

    // Scrolling and snapping; the children are not updated.
    void update() override;
    void onAchievementEvent(int event, void* data) override;

    // Stops the strip where it is, redraws the cards and the selected description.
    void rebuild();
    // Index 4 x rank + position in the rank; anything outside 0 to 23 is ignored.
    void showAchievementInfo(int index);
    // The skin, or no skin when it is the equipped one.
    void equipSkin(int skin);

    TouchCallback::Ptr m_pCallbackStageTouchBegin;
    TouchCallback::Ptr m_pCallbackStageTouchEnd;
    TouchCallback::Ptr m_pCallbackStageTouchMove;
    TouchCallback::Ptr m_pCallbackButtonTouchBegin;
    TouchCallback::Ptr m_pCallbackButtonTouchEnd;
    TappedCallback::Ptr m_pCallbackButtonResetAchievements;
    TappedCallback::Ptr m_pCallbackButtonUnlockAchievement;
    Weft::Sprite::Ptr m_pRankContainer;
    std::vector<Weft::Sprite::Ptr> m_cards; // index = rank
    Weft::TextField::Ptr m_pAchieveDesc;
    int m_selectedAchievement = kNoAchievement;
    float m_minScrollX = 0.0f; // -5 card spacings
    float m_maxScrollX = 0.0f;
    float m_grabOffset = 0.0f; // finger x minus container x at the start of a drag
    float m_scrollVelocity = 0.0f;
    float m_touchTravel = 0.0f; // horizontal, since the touch began
    double m_lastTouchTime = 0.0;
    float m_snapStartX = 0.0f;
    float m_snapDelta = 0.0f;
    bool m_isTouching = false;
    int m_snapState = SS_Free;
    double m_snapStartTime = 0.0;
    Weft::DisplayObject* m_pPressed = nullptr; // compared only, never followed

private:
    Weft::Sprite* createCard(int rank);
    Weft::Sprite* createAchievementRow(int index, int achievement);
    Weft::Sprite* createSkinContainer(int rank);
    // The information icon of an achievement row, or null.
    Weft::Sprite* findInfoIcon(int index) const;
    static float cardSpacing();
    // The bar under the strip describes an achievement of the card on show: its first one, unless
    // one of that card is selected already.
    void describeRank(int rank);
};

} // namespace Gravelkeep
