/*
 * Runs a carousel of continent placards that can be dragged, flung or tapped. One angle, m_angle,
 * describes its whole state: layoutPlacards turns it into the position, scale and tint of the
 * placards and re-adds them to their host from rear to front, so the last child is the front one.
 * Touches change the angle or its velocity, and update lets a damped spring pull it to a rest
 * position while no drag is going on. rebuild reads which continents are unlocked and picks the
 * starting angle, so it has to run before the screen is of use. A tap on the front placard or the
 * go button ends in chooseFrontContinent, which tells the listeners.
 */
#include "game/ui/ContinentScreen.h"

#include "engine/core/Platform.h"
#include "engine/core/Property.h"
#include "engine/display/Stage.h"
#include "game/data/PlayerInfo.h"
#include "game/data/Tuning.h"
#include "game/data/Universe.h"
#include "game/ui/HUDPanelContainer.h"
#include "game/ui/ScreenKit.h"

#include <algorithm>
#include <cmath>

namespace Gravelkeep
{

namespace
{
// Below this the spring sees no displacement (single-precision epsilon).
constexpr float kSpringDeadZone = 1.1920929e-7f;
// The spring runs once per update without a time step, so these values are tied to the frame rate.
constexpr float kSpringStiffness = 0.005f; // per degree
constexpr float kSpringDamping = 0.1f;     // per frame
// In degrees per update, in both directions; it also limits how fast a drag can fling the
// carousel.
constexpr float kMaxAngularVelocity = 50.0f;
// A tapped side placard is thrown towards the front with this share of its angle per frame.
constexpr float kTapThrow = 0.11f;
const Weft::Color kDimmed(0xFF555555u);
const Weft::Color kFront(0xFFFFFFFFu);
} // namespace

WEFT_CLASS(ContinentScreen, Weft::MovieClip)
void ContinentScreen::bindClass(Weft::ClassInfo&) {}

// The callbacks are created in the initializer list because createPlacard and createGoButton
// register them. The placards get their front textures and lock state later, in rebuild.
ContinentScreen::ContinentScreen(const std::string& name)
    : Weft::MovieClip(name), m_pPlacardHost(new Weft::MovieClip("placardHost")),
      m_pContinentNameHost(new Weft::MovieClip("continentNameHost")),
      m_pUnlockHint(new Weft::Sprite("unlockHint")),
      m_pCallbackPlacardTouchBegin(
          new TouchCallback("onPlacardTouchBegin", this, &ContinentScreen::onPlacardTouchBegin)),
      m_pCallbackPlacardTouchEnd(
          new TouchCallback("onPlacardTouchEnd", this, &ContinentScreen::onPlacardTouchEnd)),
      m_pCallbackStageTouchEnd(new TouchCallback("onStageTouchEnd", this, &ContinentScreen::onStageTouchEnd)),
      m_pCallbackStageTouchMove(
          new TouchCallback("onStageTouchMove", this, &ContinentScreen::onStageTouchMove)),
      m_pCallbackContinueTapped(
          new TappedCallback("onContinueTapped", this, &ContinentScreen::onContinueTapped))
{
    stop();
    setTextureByName("ContinentScreen.jpg", false);
    m_pContinentNameHost->m_position = tuningVector2(Tuning::m_UI_CONTINENT_SELECTION_CONTINENT_NAME_POSITION,
                                                     Weft::Vector2f(0.0f, -229.0f));
    const float nameScale = tuningFloat(Tuning::m_UI_CONTINENT_SELECTION_CONTINENT_NAME_SCALE, 0.75f);
    m_pContinentNameHost->m_scale = Weft::Vector2f(nameScale, nameScale);
    m_pUnlockHint->m_position =
        tuningVector2(Tuning::m_UI_CONTINENT_SELECTION_UNLOCK_HINT_POSITION, Weft::Vector2f(0.0f, 234.0f));
    // Without a Universe there are no placards, and rebuild, update and layoutPlacards then return
    // before they touch the carousel.
    if (const Universe* universe = Universe::getInstance())
        for (size_t i = 0; i < universe->getContinentCount(); ++i)
            createPlacard(i);
    addChild(m_pPlacardHost);
    addChild(m_pContinentNameHost);
    createGoButton();
    addChild(m_pUnlockHint);
    addChild(ScreenKit::createBackButton());
}

ContinentScreen::~ContinentScreen()
{
    // A drag may be in progress when the screen goes. The stage would then hold callbacks bound to
    // a destroyed object, so both are taken off here.
    if (Weft::Stage* stage = Weft::Stage::getInstance())
    {
        stage->removeEventListener(Weft::Event::TouchMove, m_pCallbackStageTouchMove);
        stage->removeEventListener(Weft::Event::TouchEnd, m_pCallbackStageTouchEnd);
    }
}

// Index 0 gives "placardRegionA", index 1 "placardRegionB". The placard ends up in two places:
// m_placards keeps it in continent order, while its position among the host's children changes
// with each layout.
void ContinentScreen::createPlacard(size_t index)
{
    Placard* placard = new Placard(std::string("placardRegion") + static_cast<char>('A' + index));
    placard->m_continentIndex = index;
    Weft::Sprite* back = new Weft::Sprite("back");
    back->setTextureByName("placardBackingRegion.png", false);
    const float backScale = tuningFloat(Tuning::m_UI_CONTINENT_SCREEN_PLACARD_BACK_SCALE, 2.0f);
    back->m_scale = Weft::Vector2f(backScale, backScale);
    // Leaves touches to the front button, whose parent is compared with the front placard when a
    // tap ends.
    back->m_isTouchEnabled = false;
    Weft::SimpleButton* front = new Weft::SimpleButton("front");
    const float frontScale = tuningFloat(Tuning::m_UI_CONTINENT_SCREEN_PLACARD_FRONT_SCALE, 1.0f);
    front->m_scale = Weft::Vector2f(frontScale, frontScale);
    front->addEventListener(Weft::Event::TouchBegin, m_pCallbackPlacardTouchBegin, false);
    placard->addChild(back);
    placard->addChild(front);
    m_pPlacardHost->addChild(placard);
    // The slot is the continent index, which layoutPlacards uses to work out the placard's angle.
    if (m_placards.size() < index + 1)
        m_placards.resize(index + 1);
    m_placards[index] = placard;
}

// layoutPlacards uses this button without a null check, so it must exist before the first layout.
void ContinentScreen::createGoButton()
{
    m_pGoButton = new Weft::ButtonLabeled("go");
    Weft::MovieClip::Keyframe up;
    up.setTextureByName("button_mainMenu_up.png");
    Weft::MovieClip::Keyframe down;
    down.setTextureByName("button_mainMenu_down.png");
    // Disabled and idle share a face; the tinted label below is what sets them apart.
    m_pGoButton->setDisabledKeyframe(up);
    m_pGoButton->setOutKeyframe(up);
    m_pGoButton->setDownKeyframe(down);
    const char* const label = "text_AttackContinent_up.png";
    Weft::Sprite* disabled = new Weft::Sprite("disabled");
    disabled->setTextureByName(label, false);
    disabled->m_color = Weft::Color(0x33333333u);
    m_pGoButton->setDisabledLabel(disabled);
    Weft::Sprite* out = new Weft::Sprite("out");
    out->setTextureByName(label, false);
    m_pGoButton->setOutLabel(out);
    Weft::Sprite* pressed = new Weft::Sprite("down");
    pressed->setTextureByName(label, false);
    m_pGoButton->setDownLabel(pressed);
    m_pGoButton->reset();
    const float scale = tuningFloat(Tuning::m_UI_CONTINENT_SELECTION_BUTTON_ATTACK_SCALE, 1.0f);
    m_pGoButton->m_scale = Weft::Vector2f(scale, scale);
    m_pGoButton->m_position =
        tuningVector2(Tuning::m_UI_CONTINENT_SELECTION_BUTTON_ATTACK_POSITION, Weft::Vector2f(0.0f, 300.0f));
    m_pGoButton->addEventListener(Weft::Event::Tapped, m_pCallbackContinueTapped, false);
    addChild(m_pGoButton);
}

// Brings an angle into the range from -180 up to but not including 180, and turns infinity or NaN
// into 0 so that a bad value cannot stick in m_angle. For 190 the remainder of 370 is 10, which
// gives -170; for -190 it is -10, raised to 350, which gives 170.
float ContinentScreen::wrapDegrees(float degrees)
{
    if (!std::isfinite(degrees))
        return 0.0f;
    float wrapped = std::fmod(degrees + 180.0f, 360.0f);
    if (wrapped < 0.0f)
        wrapped += 360.0f;
    // Adding 360 to a tiny negative remainder can round to exactly 360, which would otherwise
    // return 180, outside the range.
    if (wrapped >= 360.0f)
        wrapped -= 360.0f;
    return wrapped - 180.0f;
}

// Two placards half a turn apart would rest at 0 and 180 degrees, where the sine is zero for both
// and one stands behind the other. Resting at -45 and 135 instead puts them on opposite sides.
float ContinentScreen::detentOffset() const
{
    return m_placards.size() == 2 ? -45.0f : 0.0f;
}

// Relies on the child order that layoutPlacards leaves behind, nearest last. Returns null for an
// empty host.
Placard* ContinentScreen::frontPlacard() const
{
    const int count = m_pPlacardHost->getNumChildren();
    return count > 0 ? dynamic_cast<Placard*>(m_pPlacardHost->getChildAt(count - 1)) : nullptr;
}

void ContinentScreen::rebuild()
{
    const size_t n = m_placards.size();
    // Without continents there is no detent to turn to.
    if (n == 0)
        return;
    const Universe* universe = Universe::getInstance();
    const PlayerInfo* player = PlayerInfo::getInstance();
    // A missing universe, player or continent counts as locked.
    auto isUnlocked = [&](size_t k) {
        const Continent* continent = universe ? universe->getContinent(k) : nullptr;
        return continent && player && player->isContinentUnlocked(continent);
    };
    // Counts the unlocked continents at the start of the list; one unlocked after a gap does not
    // move the starting angle.
    size_t firstLocked = 0;
    while (firstLocked < n && isUnlocked(firstLocked))
        ++firstLocked;
    // Places the last continent of that run 15 degrees off the front, from where the spring rolls
    // it into place. With four continents and the first two unlocked, firstLocked is 2 and the
    // angle 1 * 90 + 15 = 105; placard 1 sits 90 degrees back from that, at 15. With none unlocked
    // the angle is -75, which brings the last placard to 15.
    m_angle = (static_cast<float>(firstLocked) - 1.0f) * (360.0f / static_cast<float>(n)) + 15.0f;
    layoutPlacards();
    for (size_t k = 0; k < n; ++k)
    {
        Placard* placard = m_placards[k];
        placard->m_isUnlocked = isUnlocked(k);
        const Continent* continent = universe ? universe->getContinent(k) : nullptr;
        auto* front = dynamic_cast<Weft::Sprite*>(placard->getChildByName("front"));
        if (continent && front)
            front->setTextureByName((placard->m_isUnlocked ? continent->m_placardTextureName
                                                           : continent->m_placardDisabledTextureName)
                                        .c_str(),
                                    false);
    }
}

void ContinentScreen::update()
{
    // A host on its way out still reads restored until its tween ends: the carousel stands still
    // while the host travels in either direction.
    const auto* host = dynamic_cast<const HUDPanelContainer*>(getParent());
    // The base class update is held back as well. During a drag onStageTouchMove does the layout,
    // and the spring must not pull against the finger.
    if (!host || !host->isRestored() || host->isMinimizing() || !m_isVisible || m_color.value == 0 ||
        m_isDragging)
        return;
    Weft::MovieClip::update();
    const size_t n = m_placards.size();
    if (n == 0)
        return;
    const float step = 360.0f / static_cast<float>(n);
    // Rounds the angle to a whole step and then adds the rest offset. With four placards the step
    // is 90, so an angle of 50 gives floor(1.06) = 1 and a target of 90, hence d = -40.
    const float target = detentOffset() + std::floor(m_angle / step + 0.5f) * step;
    const float d = m_angle - target;
    // Also keeps the divisions by the absolute value of d away from zero.
    if (std::fabs(d) > kSpringDeadZone)
    {
        // With the signs worked out, the velocity loses 0.005 * d plus a tenth of itself. For d =
        // -40 from standstill it becomes 0.2, so the angle goes from 50 to 50.2 and on towards 90.
        const float force =
            std::fabs(d) * kSpringStiffness + (d * m_angularVelocity / std::fabs(d)) * kSpringDamping;
        m_angularVelocity -= (d / std::fabs(d)) * force;
    }
    m_angularVelocity = std::min(kMaxAngularVelocity, std::max(-kMaxAngularVelocity, m_angularVelocity));
    // Wrapping by full turns leaves the picture unchanged and keeps the angle small, so it does
    // not lose precision over many spins.
    m_angle = wrapDegrees(m_angle + m_angularVelocity);
    layoutPlacards();
}

// Derives the whole picture from m_angle and the lock flags, so it can be repeated at will after
// either changes. With fewer than two placards it returns at once and leaves name, hint and go
// button as they are.
void ContinentScreen::layoutPlacards()
{
    const size_t n = m_placards.size();
    if (n < 2)
        return;
    const Weft::Vector2f f =
        tuningVector2(Tuning::m_UI_CONTINENT_SCREEN_PLACARD_FRONT_OFFSET, Weft::Vector2f(0.0f, -8.0f));
    const Weft::Vector2f r =
        tuningVector2(Tuning::m_UI_CONTINENT_SCREEN_PLACARD_REAR_OFFSET, Weft::Vector2f(0.0f, 0.0f));
    const float lateral = tuningFloat(Tuning::m_UI_CONTINENT_SCREEN_PLACARD_MAX_LATERAL_OFFSET, 160.0f);
    const float nearScale = tuningFloat(Tuning::m_UI_CONTINENT_SCREEN_PLACARD_NEAR_SCALE, 0.8f);
    const float farScale = tuningFloat(Tuning::m_UI_CONTINENT_SCREEN_PLACARD_FAR_SCALE, 0.5f);
    const float pi = static_cast<float>(M_PI);
    std::vector<Placard*> sorted;
    for (size_t k = 0; k < n; ++k)
    {
        Placard* placard = m_placards[k];
        // Placard k sits k steps behind m_angle, so turning by one step brings the next continent
        // to the front.
        const float a = m_angle + (static_cast<float>(k) / static_cast<float>(n)) * -360.0f;
        const float radians = a / 180.0f * pi;
        const float s = std::sin(radians);
        const float c = std::cos(radians);
        // Runs from 0 at the front to 1 at the rear and blends offset and scale between the two.
        // At 90 degrees it is 0.5: with the values given here x is -160, y is -4 and the scale
        // 0.65.
        const float depth = (1.0f - c) / 2.0f;
        placard->m_position =
            Weft::Vector2f(-s * lateral + f.x + depth * (r.x - f.x), f.y + depth * (r.y - f.y));
        const float scale = nearScale + depth * (farScale - nearScale);
        placard->m_scale = Weft::Vector2f(scale, scale);
        // Dims the front placard too; it gets its full colour back once the sort has found it.
        placard->m_color = kDimmed;
        placard->m_angle = wrapDegrees(a);
        placard->m_depth = depth;
        sorted.push_back(placard);
    }
    // Rear placards come first and the nearest last, as frontPlacard expects. Being stable, the
    // sort keeps placards of equal depth in continent order, so they do not swap at random.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Placard* x, const Placard* y) { return x->m_depth > y->m_depth; });
    Placard* front = sorted.back();
    front->m_color = kFront;

    // Emptied first, so that the name of the previous front placard does not stay beside the new
    // one.
    while (m_pContinentNameHost->getNumChildren() > 0)
        m_pContinentNameHost->removeChildAt(0);
    m_pContinentNameHost->addChild(front->m_pContinentName);

    if (!front->m_isUnlocked)
    {
        std::string hint = "textUnlockHint";
        // Continents 0 and 1 share "textUnlockHint.png"; continent 2 uses "textUnlockHint2.png".
        // The suffix is a single character, so it is a digit for indices up to 9.
        if (front->m_continentIndex >= 2 && front->m_continentIndex != kNoContinent)
            hint += static_cast<char>('0' + front->m_continentIndex);
        m_pUnlockHint->setTextureByName((hint + ".png").c_str(), false);
    }
    m_pUnlockHint->m_isVisible = !front->m_isUnlocked;
    m_pGoButton->setEnabled(front->m_isUnlocked);

    // Taking the placards out and adding them again is what puts the new order into effect;
    // m_placards still holds them while the host is empty.
    while (m_pPlacardHost->getNumChildren() > 0)
        m_pPlacardHost->removeChildAt(0);
    for (Placard* placard : sorted)
        m_pPlacardHost->addChild(placard);
}

// Shared end of a tap on the front placard and on the go button. A locked front placard is
// ignored, which matters for the placard tap, since it does not pass through the button's enabled
// state.
void ContinentScreen::chooseFrontContinent()
{
    Placard* front = frontPlacard();
    if (!front || !front->m_isUnlocked)
        return;
    const auto it = std::find(m_placards.begin(), m_placards.end(), front);
    // Stored before the event goes out, so a listener can read which continent was chosen.
    m_frontIndex = it == m_placards.end() ? kNoContinent : static_cast<size_t>(it - m_placards.begin());
    Weft::SimpleButton::EventTapped event(m_pGoButton);
    dispatchEvent(event);
}

void ContinentScreen::onPlacardTouchBegin(Weft::EventTouch& e)
{
    // A second finger must not restart the drag: it would overwrite the touched button and the
    // start point of the first.
    if (m_isDragging)
        return;
    m_isDragging = true;
    // Stops a spinning carousel under the finger.
    m_angularVelocity = 0.0f;
    if (Weft::Stage* stage = Weft::Stage::getInstance())
    {
        // Move and end are watched on the stage, so the drag goes on when the finger leaves the
        // placard.
        stage->addEventListener(Weft::Event::TouchMove, m_pCallbackStageTouchMove, false);
        stage->addEventListener(Weft::Event::TouchEnd, m_pCallbackStageTouchEnd, false);
    }
    m_pTouchedButton = dynamic_cast<Weft::Sprite*>(e.m_pTarget);
    if (m_pTouchedButton)
        m_pTouchedButton->addEventListener(Weft::Event::TouchEnd, m_pCallbackPlacardTouchEnd, false);
    m_touchStartPosition = e.m_position;
    m_touchStartTime = Weft::Platform::getTimeSeconds();
}

void ContinentScreen::onStageTouchMove(Weft::EventTouch& e)
{
    // The near scale doubles as the drag's degrees per stage unit.
    const float degreesPerUnit = tuningFloat(Tuning::m_UI_CONTINENT_SCREEN_PLACARD_NEAR_SCALE, 0.8f);
    const float dx = e.m_position.x - e.m_previousPosition.x;
    // Keeps the speed of the latest move, with which update carries on after release. The minus
    // makes placards follow the finger: a move of 10 to the right at 0.8 turns the angle by -8,
    // and a placard at the front shifts about 22 units to the right.
    m_angularVelocity = -(degreesPerUnit * dx);
    m_angle -= degreesPerUnit * dx;
    layoutPlacards();
}

// Tells a tap from a drag for a finger lifted on the placard it began on. Both end the drag, but a
// tap also chooses the front continent or throws a side one forward.
void ContinentScreen::onPlacardTouchEnd(Weft::EventTouch& e)
{
    if (m_pTouchedButton)
        m_pTouchedButton->removeEventListener(Weft::Event::TouchEnd, m_pCallbackPlacardTouchEnd);
    // Difference of the two readings first: narrowed clock readings lose the fractions.
    const float elapsed = static_cast<float>(Weft::Platform::getTimeSeconds() - m_touchStartTime);
    const float maxTime = tuningFloat(Tuning::m_UI_CONTINENT_SCREEN_PLACARD_MAX_TAP_TIME, 0.5f);
    const float maxDistance = tuningFloat(Tuning::m_UI_CONTINENT_SCREEN_PLACARD_MAX_TAP_DRAG_DISTANCE, 10.0f);
    const float dx = e.m_position.x - m_touchStartPosition.x;
    const float dy = e.m_position.y - m_touchStartPosition.y;
    // Compares squares, which saves the root. With a limit of 10, a shift of 6 and 8 gives 100 and
    // still counts as a tap.
    const bool isTap = elapsed < maxTime && dx * dx + dy * dy <= maxDistance * maxDistance;
    if (isTap && m_pTouchedButton)
    {
        Placard* front = frontPlacard();
        if (front && m_pTouchedButton->getParent() == front)
        {
            chooseFrontContinent();
        }
        else
        {
            for (const Placard::Ptr& placard : m_placards)
                if (placard->getChildByName("front") == m_pTouchedButton.get())
                {
                    // Replaces the velocity left by small moves during the tap. The placard's
                    // angle is wrapped, so with rest offset 0 the throw takes the shorter way
                    // round: from 90 degrees it starts at -9.9 per frame, from -90 at 9.9.
                    m_angularVelocity = (detentOffset() - placard->m_angle) * kTapThrow;
                    break;
                }
        }
    }
    m_isDragging = false;
}

// Ends the drag wherever the finger is lifted, also when the touched placard gets no end event of
// its own.
void ContinentScreen::onStageTouchEnd(Weft::EventTouch& e)
{
    if (Weft::Stage* stage = Weft::Stage::getInstance())
    {
        stage->removeEventListener(Weft::Event::TouchMove, m_pCallbackStageTouchMove);
        stage->removeEventListener(Weft::Event::TouchEnd, m_pCallbackStageTouchEnd);
    }
    // If the finger was lifted on the button itself, its listener is left for onPlacardTouchEnd to
    // remove; taking it off here could lose the tap.
    if (m_pTouchedButton && e.m_pTarget != m_pTouchedButton.get())
        m_pTouchedButton->removeEventListener(Weft::Event::TouchEnd, m_pCallbackPlacardTouchEnd);
    m_isDragging = false;
}

void ContinentScreen::onContinueTapped(Weft::SimpleButton::EventTapped&)
{
    chooseFrontContinent();
}

} // namespace Gravelkeep
