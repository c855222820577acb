/*
 * Turns touches into the movement of a strip of rank cards and keeps the cards in step with the
 * achievements. Stage touch handlers move m_pRankContainer and leave a velocity behind; update
 * then lets the strip glide, pulls it back from beyond the ends and eases it onto the nearest
 * card. The row and button handlers share m_pPressed and m_touchTravel with the stage handlers,
 * which is how a tap is told from a drag. The create methods name the children, and redrawing and
 * tap handling find them again by those names. Construction reads no progress, so call rebuild
 * before relying on what the cards show.
 */
#include "game/ui/RankScreen.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Platform.h"
#include "engine/core/Property.h"
#include "engine/display/Stage.h"
#include "game/data/Achievements.h"
#include "game/data/PlayerInfo.h"
#include "game/data/StoneType.h"
#include "game/data/Tuning.h"
#include "game/data/Universe.h"
#include "game/flow/InteractionModePlay.h"
#include "game/flow/StageGVK.h"
#include "game/ui/HUDGame.h"
#include "game/ui/ScreenKit.h"
#include "game/world/Game.h"
#include "game/world/Trebuchet.h"
#include "game/world/World.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Gravelkeep
{

namespace
{
const char* const kWhiteFont = "AdobeGaramondPro@24Bold_white_with_dark_glow.png";
const char* const kInfoIcon = "icon_achiev_info.png";
const char* const kInfoIconSelected = "icon_info_highlight.png";
// The number after the prefix is written when a row is built and read back when it is tapped.
// onButtonTouchEnd also looks for the literal "achieve", so a changed prefix must still contain
// it.
const std::string kAchievementPrefix = "achieve_"; // rows and their information icons
const std::string kEquipPrefix = "btn_equip_";
// The fader images' inner edges stand this far from the centre.
constexpr float kFaderEdge = 608.5f;
// The snap's minimum speed is given per second; velocities are per frame.
constexpr float kSnapSpeedPerFrame = 0.016666668f;
// Resistance beyond the ends reaches one card spacing this many spacings out.
constexpr float kResistanceSpan = 2.5f;
// Cards farther than this many spacings from the centre are hidden.
constexpr float kVisibleSpan = 1.5f;
// The continent achievements 6 to 11: two per continent, the even one for defeating every castle,
// the odd one for crushing every castle with gold.
constexpr int kFirstContinentAchievement = ACHIEVEMENT_PACK_1;
constexpr int kLastContinentAchievement = ACHIEVEMENT_PACK_3_CRUSHED;

// Only the parent's child list keeps the sprite; the returned pointer serves to finish its setup,
// and later code looks it up by name.
Weft::Sprite* addSprite(Weft::DisplayObjectContainer* parent, const char* name, const char* texture,
                        const Weft::Vector2f& position)
{
    Weft::Sprite* sprite = new Weft::Sprite(name);
    sprite->setTextureByName(texture, false);
    sprite->m_position = position;
    parent->addChild(sprite);
    return sprite;
}

void setSpriteTexture(Weft::DisplayObject* object, const char* texture)
{
    if (Weft::Sprite* sprite = dynamic_cast<Weft::Sprite*>(object))
        sprite->setTextureByName(texture, false);
}

// Accepts null and objects that hold no children, returning null for both, so calls can be nested
// to walk down several levels with a single check at the end.
Weft::DisplayObject* childOf(Weft::DisplayObject* parent, const std::string& name)
{
    Weft::DisplayObjectContainer* container = dynamic_cast<Weft::DisplayObjectContainer*>(parent);
    return container ? container->getChildByName(name) : nullptr;
}

// The whole number that follows the prefix, when the name has one and nothing else after it.
bool numberAfter(const std::string& name, size_t prefixLength, int& number)
{
    // At most nine digits are accepted: 999999999 still fits an int, so the conversion below
    // cannot overflow.
    if (name.size() <= prefixLength || name.size() > prefixLength + 9)
        return false;
    const std::string digits = name.substr(prefixLength);
    // A sign is refused as well, so the result is never negative and callers need to check only
    // the upper bound.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    number = std::atoi(digits.c_str());
    return true;
}

void playSound(const char* name)
{
    if (Weft::AudioSystem* audio = Weft::AudioSystem::getInstance())
        audio->playSound(name, false, 1.0f);
}

// Maps a strip-wide index to an achievement id: index 14 is rank 3, position 2. The index must
// already lie in 0 to 23, as nothing is checked here.
int achievementOf(int index)
{
    return Achievements::getRank(index / RankScreen::kAchievementsPerRank)
        .m_achievements[index % RankScreen::kAchievementsPerRank];
}
} // namespace

WEFT_CLASS(RankScreen, Weft::MovieClip)
void RankScreen::bindClass(Weft::ClassInfo&) {}

// The callbacks are made in the initialiser list because createCard, called in the body, hands the
// button ones to each row and equip button.
RankScreen::RankScreen(const std::string& name)
    : Weft::MovieClip(name), m_pCallbackStageTouchBegin(new TouchCallback("onStageTouchBegin", this,
                                                                          &RankScreen::onStageTouchBegin)),
      m_pCallbackStageTouchEnd(new TouchCallback("onStageTouchEnd", this, &RankScreen::onStageTouchEnd)),
      m_pCallbackStageTouchMove(new TouchCallback("onStageTouchMove", this, &RankScreen::onStageTouchMove)),
      m_pCallbackButtonTouchBegin(
          new TouchCallback("onButtonTouchBegin", this, &RankScreen::onButtonTouchBegin)),
      m_pCallbackButtonTouchEnd(new TouchCallback("onButtonTouchEnd", this, &RankScreen::onButtonTouchEnd)),
      m_pCallbackButtonResetAchievements(
          new TappedCallback("onButtonResetAchievements", this, &RankScreen::onButtonResetAchievements)),
      m_pCallbackButtonUnlockAchievement(
          new TappedCallback("onButtonUnlockAchievement", this, &RankScreen::onButtonUnlockAchievement)),
      m_pRankContainer(new Weft::Sprite("rank_container"))
{
    stop();
    setTextureByName("ranks_bg.png", false);

    addChild(m_pRankContainer);
    for (int r = 0; r < kRankCount; ++r)
    {
        m_cards.push_back(createCard(r));
        m_pRankContainer->addChild(m_cards.back());
    }

    addSprite(this, "header", "ranks_header.png",
              tuningVector2(Tuning::m_UI_RANK_HEADER, Weft::Vector2f(0, 0)));
    Weft::Sprite* left = addSprite(this, "left_fader", "ranks_fade0.png", Weft::Vector2f(0, 0));
    // The two faders mirror each other: an image 100 wide puts the left one at -558.5 and the
    // right one at 558.5. Neither takes touches, so they do not block the cards at the edges.
    left->m_position = Weft::Vector2f(left->getTextureWindowSize().x / 2.0f - kFaderEdge, 0.0f);
    left->m_isTouchEnabled = false;
    Weft::Sprite* right = addSprite(this, "right_fader", "ranks_fade1.png", Weft::Vector2f(0, 0));
    right->m_position = Weft::Vector2f(kFaderEdge - right->getTextureWindowSize().x / 2.0f, 0.0f);
    right->m_isTouchEnabled = false;
    addSprite(this, "description_bg", "ach_bgbar.png",
              tuningVector2(Tuning::m_UI_RANK_ACHIEVE_BG_POS, Weft::Vector2f(0, 0)));
    addChild(ScreenKit::createBackButton());

    m_pAchieveDesc = new Weft::TextField("achieve_desc");
    m_pAchieveDesc->setFont(kWhiteFont);
    m_pAchieveDesc->m_fontSize = tuningFloat(Tuning::m_UI_RANK_ACHIEVE_INFO_SIZE, 24.0f);
    m_pAchieveDesc->m_position = tuningVector2(Tuning::m_UI_RANK_ACHIEVE_INFO_POS, Weft::Vector2f(0, 0));
    addChild(m_pAchieveDesc);

    // The container moves left to bring later cards to the centre, so the range is negative: with
    // 400 between cards it runs from -2000 for the last card to 0 for the first.
    m_minScrollX = -static_cast<float>(kRankCount - 1) * cardSpacing();
    m_maxScrollX = 0.0f;

    if (Weft::Stage* stage = Weft::Stage::getInstance())
    {
        stage->addEventListener(Weft::Event::TouchMove, m_pCallbackStageTouchMove, false);
        stage->addEventListener(Weft::Event::TouchBegin, m_pCallbackStageTouchBegin, false);
        stage->addEventListener(Weft::Event::TouchEnd, m_pCallbackStageTouchEnd, false);
    }
    // Registered once the cards exist, because an achievement event leads straight to redrawCards.
    Achievements::addListener(this);
}

RankScreen::~RankScreen()
{
    // The achievements hold a plain pointer to this screen and the stage holds callbacks bound to
    // it, so both must let go before the object is gone. The stage may already be missing by then.
    Achievements::removeListener(this);
    if (Weft::Stage* stage = Weft::Stage::getInstance())
    {
        stage->removeEventListener(Weft::Event::TouchMove, m_pCallbackStageTouchMove);
        stage->removeEventListener(Weft::Event::TouchBegin, m_pCallbackStageTouchBegin);
        stage->removeEventListener(Weft::Event::TouchEnd, m_pCallbackStageTouchEnd);
    }
}

float RankScreen::cardSpacing()
{
    return tuningFloat(Tuning::m_UI_RANK_CARD_SPACING, 0.0f);
}

Weft::Sprite* RankScreen::createCard(int rank)
{
    Weft::Sprite* card = new Weft::Sprite("rank_" + std::to_string(rank));
    card->m_position = Weft::Vector2f(static_cast<float>(rank) * cardSpacing(), 0.0f);

    Weft::Vector2f portrait = tuningVector2(Tuning::m_UI_RANK_CARD_PORTRAIT_POS, Weft::Vector2f(0, 0));
    if (rank == kRankCount - 1)
        portrait += tuningVector2(Tuning::m_UI_RANK_KING_OFFSET, Weft::Vector2f(0, 0));
    // Every card starts with the locked portrait; redrawCards swaps the picture once all four
    // achievements of the rank are complete.
    addSprite(card, "portrait", ("rankimage" + std::to_string(rank) + "_locked.png").c_str(), portrait);

    const Weft::Vector2f header =
        tuningVector2(Tuning::m_UI_RANK_CARD_ACHIEVE_HEADER_POS, Weft::Vector2f(0, 0));
    addSprite(card, "achieve_label", "rank_toptext.png", header);
    const Weft::Vector2f offset =
        tuningVector2(Tuning::m_UI_RANK_CARD_ACHIEVE_OFFSET_POS, Weft::Vector2f(0, 0));
    const Weft::Vector2f spacing =
        tuningVector2(Tuning::m_UI_RANK_CARD_ACHIEVE_SPACING, Weft::Vector2f(0, 0));
    const RankInfo& info = Achievements::getRank(rank);
    for (int i = 0; i < kAchievementsPerRank; ++i)
    {
        Weft::Sprite* row = createAchievementRow(rank * kAchievementsPerRank + i, info.m_achievements[i]);
        row->m_position = header + offset + spacing * static_cast<float>(i);
        card->addChild(row);
    }

    card->addChild(createSkinContainer(rank));
    return card;
}

Weft::Sprite* RankScreen::createAchievementRow(int index, int achievement)
{
    // The row and its information icon share this name, so a tap on either yields the same index,
    // and findInfoIcon looks the name up twice, first in the card and then in the row.
    const std::string name = kAchievementPrefix + std::to_string(index);
    Weft::Sprite* row = new Weft::Sprite(name);
    row->setTextureByName("rank_achbg.png", false);
    row->addEventListener(Weft::Event::TouchBegin, m_pCallbackButtonTouchBegin, false);
    row->addEventListener(Weft::Event::TouchEnd, m_pCallbackButtonTouchEnd, false);

    Weft::BarSprite* progress = new Weft::BarSprite("progress");
    progress->setTextureByName("rank_achbg_green.png", false);
    const float width = progress->getTextureWindowSize().x;
    progress->m_pivot = Weft::Vector2f(width / 2.0f, 0.0f);
    progress->m_position = Weft::Vector2f(-width / 2.0f, 0.0f);
    progress->m_isTouchEnabled = false;
    progress->m_fraction = 0.0f;
    row->addChild(progress);

    // The label and the tick take no touches, so a tap on them reaches the row.
    Weft::TextField* label = new Weft::TextField("label");
    label->setFont(kWhiteFont);
    label->m_fontSize = tuningFloat(Tuning::m_UI_RANK_CARD_ACHIEVE_LABEL_SIZE, 1.0f);
    label->m_alignment = Weft::TextField::TA_Centered;
    label->m_position = tuningVector2(Tuning::m_UI_RANK_CARD_ACHIEVE_LABEL_POS, Weft::Vector2f(0, 0));
    label->m_text = Achievements::getNameAndDescription(achievement).m_name;
    label->m_isTouchEnabled = false;
    row->addChild(label);

    Weft::Sprite* icon =
        addSprite(row, name.c_str(), kInfoIcon,
                  tuningVector2(Tuning::m_UI_RANK_CARD_ACHIEVE_INFO_POS, Weft::Vector2f(0, 0)));
    icon->addEventListener(Weft::Event::TouchBegin, m_pCallbackButtonTouchBegin, false);
    icon->addEventListener(Weft::Event::TouchEnd, m_pCallbackButtonTouchEnd, false);

    Weft::Sprite* checkBg =
        addSprite(row, "check_bg", "rank_checkbg.png",
                  tuningVector2(Tuning::m_UI_RANK_CARD_ACHIEVE_CHECK_BG_POS, Weft::Vector2f(0, 0)));
    checkBg->m_isTouchEnabled = false;
    Weft::Sprite* check =
        addSprite(checkBg, "check", "rank_check.png",
                  tuningVector2(Tuning::m_UI_RANK_CARD_ACHIEVE_CHECK_POS, Weft::Vector2f(0, 0)));
    check->m_isTouchEnabled = false;
    return row;
}

// Builds both looks of the skin side by side, "unlocked" hidden and "locked" shown. redrawCards
// shows one of the two and finds the parts by the names given here, so renaming one means changing
// both methods.
Weft::Sprite* RankScreen::createSkinContainer(int rank)
{
    Weft::Sprite* container = new Weft::Sprite("skin_container");
    container->m_position = tuningVector2(Tuning::m_UI_RANK_CARD_SKIN_POS, Weft::Vector2f(0, 0));
    const TrebuchetSkin* skin = getTrebuchetSkin(Achievements::getRank(rank).m_skin);

    Weft::Sprite* unlocked = new Weft::Sprite("unlocked");
    unlocked->m_isVisible = false;
    Weft::Sprite* iconBg =
        addSprite(unlocked, "icon_bg", "skinprevbg.png",
                  tuningVector2(Tuning::m_UI_RANK_CARD_SKIN_ICON_POS, Weft::Vector2f(0, 0)));
    Weft::Sprite* icon =
        addSprite(iconBg, "icon", skin ? skin->m_ammoTextures[5] : nullptr, Weft::Vector2f(0, 0));
    icon->m_scale = tuningVector2(Tuning::m_UI_RANK_CARD_SKIN_ICON_SCALE, Weft::Vector2f(1, 1));
    Weft::Sprite* checkBg =
        addSprite(unlocked, "check_bg", "rank_checkbg.png",
                  tuningVector2(Tuning::m_UI_RANK_CARD_SKIN_CHECK_POS, Weft::Vector2f(0, 0)));
    Weft::Sprite* check =
        addSprite(checkBg, "check", "rank_check.png",
                  tuningVector2(Tuning::m_UI_RANK_CARD_ACHIEVE_CHECK_POS, Weft::Vector2f(0, 0)));
    check->m_isVisible = false;
    addSprite(unlocked, "frame", "rank_rigoutline.png", Weft::Vector2f(0, 0));
    Weft::TextField* label = new Weft::TextField("label");
    label->setFont(kWhiteFont);
    label->m_fontSize = 24.0f;
    label->m_position = tuningVector2(Tuning::m_UI_RANK_CARD_SKIN_LABEL_POS, Weft::Vector2f(0, 0));
    // Text cannot be made from a null pointer, so a missing skin or a skin without a name gets an
    // empty label.
    label->m_text = skin && skin->m_name ? skin->m_name : "";
    unlocked->addChild(label);
    // The button's name carries the rank, not the skin; onButtonTouchEnd looks the skin up from
    // the rank when it is tapped.
    Weft::Sprite* equip =
        addSprite(unlocked, (kEquipPrefix + std::to_string(rank)).c_str(), "but_equip.png",
                  tuningVector2(Tuning::m_UI_RANK_CARD_SKIN_BUTTON_POS, Weft::Vector2f(0, 0)));
    equip->addEventListener(Weft::Event::TouchBegin, m_pCallbackButtonTouchBegin, false);
    equip->addEventListener(Weft::Event::TouchEnd, m_pCallbackButtonTouchEnd, false);
    container->addChild(unlocked);

    addSprite(container, "locked", "rank_rigoutline_locked.png", Weft::Vector2f(0, 0));
    return container;
}

// The strip keeps its position here, but with no velocity and a free state the next update starts
// a snap if it lies within the ends. The selected description is written again first because its
// progress may have changed; describeRank then replaces it if it belongs to another card. At -820
// with a spacing of 400 the card on show is 2.
void RankScreen::rebuild()
{
    m_scrollVelocity = 0.0f;
    m_isTouching = false;
    m_snapState = SS_Free;
    redrawCards();
    if (m_selectedAchievement != kNoAchievement)
        showAchievementInfo(m_selectedAchievement);
    const float spacing = cardSpacing();
    describeRank(spacing != 0.0f ? int(std::round(std::fabs(m_pRankContainer->m_position.x) / spacing)) : 0);
}

// With rank 2, a selected index 9 stays because 9 / 4 is 2, while index 5 gives way to index 8.
// Ranks outside 0 to 5 are clamped first.
void RankScreen::describeRank(int rank)
{
    rank = std::max(0, std::min(kRankCount - 1, rank));
    if (m_selectedAchievement == kNoAchievement || m_selectedAchievement / 4 != rank)
        showAchievementInfo(4 * rank);
}

// Brings ticks, bars, portraits and skins up to date from the achievements and the player's
// current skin. Parts that cannot be found are skipped, and the description under the strip is
// left alone.
void RankScreen::redrawCards()
{
    const PlayerInfo* player = PlayerInfo::getInstance();
    const int currentSkin = player ? player->getCurrentSkin() : 0;
    for (int r = 0; r < kRankCount && r < static_cast<int>(m_cards.size()); ++r)
    {
        Weft::Sprite* card = m_cards[r];
        const RankInfo& rank = Achievements::getRank(r);
        bool allComplete = true;
        for (int i = 0; i < kAchievementsPerRank; ++i)
        {
            const Achievement a = Achievements::getAchievement(rank.m_achievements[i]);
            const bool complete = a.m_progress >= a.m_goal;
            allComplete = allComplete && complete;
            Weft::DisplayObject* row =
                childOf(card, kAchievementPrefix + std::to_string(r * kAchievementsPerRank + i));
            if (Weft::DisplayObject* check = childOf(childOf(row, "check_bg"), "check"))
                check->m_isVisible = complete;
            if (Weft::BarSprite* bar = dynamic_cast<Weft::BarSprite*>(childOf(row, "progress")))
            {
                // A goal of 0 is met at once.
                const double fraction =
                    a.m_goal > 0 ? static_cast<double>(a.m_progress) / static_cast<double>(a.m_goal) : 1.0;
                // Progress 3 of 4 fills 0.75 of the bar; progress past the goal stays at 1 and a
                // negative one at 0.
                bar->m_fraction = static_cast<float>(std::min(1.0, std::max(0.0, fraction)));
            }
        }
        const std::string portrait = "rankimage" + std::to_string(r) + (allComplete ? ".png" : "_locked.png");
        setSpriteTexture(childOf(card, "portrait"), portrait.c_str());

        Weft::DisplayObject* skins = childOf(card, "skin_container");
        Weft::DisplayObject* unlocked = childOf(skins, "unlocked");
        if (Weft::DisplayObject* locked = childOf(skins, "locked"))
            locked->m_isVisible = !allComplete;
        if (unlocked)
            unlocked->m_isVisible = allComplete;
        // The tick marks the equipped skin, so it needs both a complete rank and a match with the
        // current skin. At most one look of the container is visible, and this tick sits in the
        // unlocked one.
        if (Weft::DisplayObject* check = childOf(childOf(unlocked, "check_bg"), "check"))
            check->m_isVisible = allComplete && rank.m_skin == currentSkin;
    }
}

// Returns null for kNoAchievement too, so showAchievementInfo can ask for the previous icon
// without first checking whether anything was selected.
Weft::Sprite* RankScreen::findInfoIcon(int index) const
{
    if (index < 0 || index >= kRankCount * kAchievementsPerRank ||
        index / kAchievementsPerRank >= static_cast<int>(m_cards.size()))
        return nullptr;
    const std::string name = kAchievementPrefix + std::to_string(index);
    return dynamic_cast<Weft::Sprite*>(childOf(childOf(m_cards[index / kAchievementsPerRank], name), name));
}

void RankScreen::showAchievementInfo(int index)
{
    if (index < 0 || index >= kRankCount * kAchievementsPerRank)
        return;
    // The old icon must be reset before m_selectedAchievement is overwritten, or it could no
    // longer be found. Highlighting comes last, so choosing the same achievement again leaves its
    // icon highlighted.
    if (Weft::Sprite* previous = findInfoIcon(m_selectedAchievement))
        previous->setTextureByName(kInfoIcon, false);
    m_selectedAchievement = index;

    const int k = achievementOf(index);
    const Achievement a = Achievements::getAchievement(k);
    std::string text = Achievements::getNameAndDescription(k).m_description;
    // Counted goals show the achievement's own progress, such as "3/10". A goal below 2 would say
    // little, so the continent achievements count castles from the player's records instead, and
    // the rest show the description alone.
    if (a.m_goal >= 2)
    {
        text += "    " + std::to_string(a.m_progress) + "/" + std::to_string(a.m_goal);
    }
    else if (k >= kFirstContinentAchievement && k <= kLastContinentAchievement)
    {
        // Id 9 gives (9 - 6) / 2 = 1, the second continent, and the odd remainder selects gold. A
        // continent index past the universe's count adds no text.
        const size_t c = static_cast<size_t>(k - kFirstContinentAchievement) / 2;
        const bool gold = (k - kFirstContinentAchievement) % 2 == 1;
        const Universe* universe = Universe::getInstance();
        const PlayerInfo* player = PlayerInfo::getInstance();
        if (universe && player && c < universe->getContinentCount())
        {
            const Continent* continent = universe->getContinent(c);
            const size_t count = player->countCastlesWithMedal(
                gold ? Accomplishment::Gold : Accomplishment::Bronze, continent);
            text += "    " + std::to_string(count) + "/" + std::to_string(continent->getLevelCount()) +
                    (gold ? " Gold Medals" : " Castles Defeated");
        }
    }
    if (m_pAchieveDesc)
        m_pAchieveDesc->m_text = text;
    if (Weft::Sprite* icon = findInfoIcon(index))
        icon->setTextureByName(kInfoIconSelected, false);
}

// Works as a toggle: equipping the current skin falls back to skin 0. Without player data nothing
// changes.
void RankScreen::equipSkin(int skin)
{
    PlayerInfo* player = PlayerInfo::getInstance();
    if (!player)
        return;
    const int chosen = skin == player->getCurrentSkin() ? 0 : skin;
    player->setCurrentSkin(chosen);
    // The castle on show wears it at once; the next castle reads it from the progress.
    if (StageGVK* stage = StageGVK::getInstance())
    {
        // Each link in these chains may be null, for instance when no castle is on show, and then
        // that update is skipped while the player's choice still stands.
        const Game* game = stage->getGame();
        const World* world = game ? game->getWorld() : nullptr;
        if (Trebuchet* trebuchet = world ? world->getTrebuchet() : nullptr)
            trebuchet->applySkin(chosen);
        // The play HUD's palette shows the stones in the skin's pictures.
        const InteractionModePlay* play = stage->getInteractionModePlay();
        const HUDGame* hud = play ? play->getHUD() : nullptr;
        const HUDPanelGame* panel = hud ? hud->getPanelGame() : nullptr;
        const AmmoSelector* selector = panel ? panel->getAmmoSelector() : nullptr;
        if (AmmoPalette* palette = selector ? selector->getPalette() : nullptr)
            palette->updateSkinIcons(chosen);
    }
    // Must follow setCurrentSkin, since the redraw reads the current skin to place the tick.
    redrawCards();
}

// A second finger is ignored while one is down, so it cannot shift the grab point. Freeing the
// snap state lets a touch catch the strip in the middle of a snap.
void RankScreen::onStageTouchBegin(Weft::EventTouch& e)
{
    if (m_isTouching)
        return;
    m_lastTouchTime = Weft::Platform::getTimeSeconds();
    m_scrollVelocity = 0.0f;
    m_touchTravel = 0.0f;
    m_isTouching = true;
    m_snapState = SS_Free;
    // A finger at 100 on a strip at -400 stores 500; moving the finger to 60 then puts the strip
    // at -440, without a jump at the start.
    m_grabOffset = globalToLocal(e.m_position).x - m_pRankContainer->m_position.x;
}

void RankScreen::onStageTouchMove(Weft::EventTouch& e)
{
    if (!m_isTouching)
        return;
    const float fingerX = globalToLocal(e.m_position).x;
    // Both positions are converted to this screen's coordinates, so the difference is in the same
    // units as the strip's position. It becomes the velocity that update carries on with after
    // release.
    const float d = fingerX - globalToLocal(e.m_previousPosition).x;
    m_touchTravel += std::fabs(d);
    m_scrollVelocity = d;
    // A press on a row or button holds the strip still until the finger has travelled more than
    // kTapTravel, so a slightly unsteady tap does not nudge it. After that the strip catches up
    // with the finger, because its position comes from the grab offset and not from summed steps.
    if (m_pPressed && m_touchTravel <= kTapTravel)
        return;
    m_lastTouchTime = Weft::Platform::getTimeSeconds();
    float x = fingerX - m_grabOffset;
    const float spacing = cardSpacing();
    // Beyond either end the strip follows the finger ever more reluctantly, at most one spacing.
    auto resistance = [spacing](float beyond) {
        return spacing != 0.0f ? std::min(1.0f, std::max(0.0f, beyond / (kResistanceSpan * spacing))) : 0.0f;
    };
    // With a spacing of 400, a finger 500 past the end gives 500 / 1000 = 0.5 and moves the strip
    // 200 past it; from 1000 onwards it stays at 400.
    if (x < m_minScrollX)
        x = m_minScrollX - resistance(m_minScrollX - x) * spacing;
    else if (x > m_maxScrollX)
        x = m_maxScrollX + resistance(x - m_maxScrollX) * spacing;
    m_pRankContainer->m_position = Weft::Vector2f(x, 0.0f);
}

// A finger that rested for the idle time before lifting leaves no glide, while a quick release
// keeps the last velocity. Clearing m_pPressed here means a tap counts only if the button handler
// hears the end of the touch before the stage does.
void RankScreen::onStageTouchEnd(Weft::EventTouch&)
{
    if (m_isTouching && Weft::Platform::getTimeSeconds() - m_lastTouchTime >=
                            tuningFloat(Tuning::m_UI_RANK_TOUCH_MOVE_IDLE_TIME, 0.0f))
        m_scrollVelocity = 0.0f;
    m_snapState = SS_Free;
    m_isTouching = false;
    m_pPressed = nullptr;
}

// Stores the object that was touched, not the one listening, so a press on an icon is still the
// icon when its row hears the same event.
void RankScreen::onButtonTouchBegin(Weft::EventTouch& e)
{
    m_pPressed = dynamic_cast<Weft::DisplayObject*>(e.m_pTarget);
}

// A tap must end on the object where it began, with no more than kTapTravel of sideways movement.
// The name then decides the action, and a malformed or out-of-range number returns before any
// sound is played.
void RankScreen::onButtonTouchEnd(Weft::EventTouch& e)
{
    Weft::DisplayObject* target = dynamic_cast<Weft::DisplayObject*>(e.m_pTarget);
    if (!target || m_touchTravel > kTapTravel || target != m_pPressed)
        return;
    // A row hears the touch on its way to the icon and back: act on the first delivery only.
    m_pPressed = nullptr;
    const std::string& name = target->getName();
    int number = 0;
    if (name.find("achieve") != std::string::npos)
    {
        if (!numberAfter(name, kAchievementPrefix.size(), number) ||
            number >= kRankCount * kAchievementsPerRank)
            return;
        playSound("tap_achieve_info");
        showAchievementInfo(number);
    }
    else if (name.find("btn_equip") != std::string::npos)
    {
        if (!numberAfter(name, kEquipPrefix.size(), number) || number >= kRankCount)
            return;
        playSound("equip_skin");
        equipSkin(Achievements::getRank(number).m_skin);
    }
}

void RankScreen::onButtonResetAchievements(Weft::SimpleButton::EventTapped&)
{
    Achievements::reset(true);
    redrawCards();
}

void RankScreen::onButtonUnlockAchievement(Weft::SimpleButton::EventTapped&)
{
    if (m_selectedAchievement == kNoAchievement)
        return;
    const int k = achievementOf(m_selectedAchievement);
    const Achievement a = Achievements::getAchievement(k);
    // Passes the whole goal, not just the missing part, and leaves an achievement that has reached
    // its goal alone.
    if (a.m_progress < a.m_goal)
        Achievements::addProgress(k, a.m_goal);
    redrawCards();
}

// The kind of event does not matter, as the redraw reads everything afresh.
void RankScreen::onAchievementEvent(int, void*)
{
    redrawCards();
}

// Meant to run once per frame: the glide adds the velocity without scaling it by elapsed time,
// whereas the snap follows the clock. The velocity fades during a touch as well, but the strip is
// moved here only when no finger holds it.
void RankScreen::update()
{
    const float spacing = cardSpacing();
    const double now = Weft::Platform::getTimeSeconds();
    m_scrollVelocity *= tuningFloat(Tuning::m_UI_RANK_SCROLL_DECELLERATION, 0.9499f);

    if (m_snapState == SS_Free && !m_isTouching)
    {
        const float before = m_pRankContainer->m_position.x;
        float x = before + m_scrollVelocity;
        const float pull =
            std::min(1.0f, std::max(0.0f, tuningFloat(Tuning::m_UI_RANK_SCROLL_OOB_DECELLERATION, 0.55f)));
        if (x > m_maxScrollX)
        {
            // With the fallback of 0.55, a strip 100 past the end is at 55 after one update and at
            // 30.25 after the next. Clearing the velocity stops a glide from pushing it out again.
            x = m_maxScrollX + pull * (x - m_maxScrollX);
            m_scrollVelocity = 0.0f;
        }
        else if (x < m_minScrollX)
        {
            x = m_minScrollX - pull * (m_minScrollX - x);
            m_scrollVelocity = 0.0f;
        }
        else if (std::fabs(m_scrollVelocity) <=
                 tuningFloat(Tuning::m_UI_RANK_SNAP_MIN_SPEED, 0.0f) * kSnapSpeedPerFrame)
        {
            // Reached only within the ends and at low speed: a tuned 60 per second allows 1 unit
            // per frame. The state then stays SS_Snapping, holding the strip on its card, until a
            // touch or rebuild frees it.
            m_snapState = SS_Snapping;
            m_scrollVelocity = 0.0f;
            // The nearest card to where the strip stood, counted from the first.
            float card = spacing != 0.0f ? std::round(std::fabs(before) / spacing) : 0.0f;
            card = std::min(static_cast<float>(kRankCount - 1), card);
            m_snapStartX = x;
            // With 400 between cards, a strip resting at -900 is 2.25 cards along, so card 2 is
            // chosen, the target is -800 and the delta is 100.
            m_snapDelta = -card * spacing - x;
            m_snapStartTime = now;
            describeRank(static_cast<int>(card));
        }
        m_pRankContainer->m_position.x = x;
    }

    if (m_snapState == SS_Snapping)
    {
        const float snapTime = tuningFloat(Tuning::m_UI_RANK_SNAP_TIME, 0.0f);
        // A snap time of 0 (or less) snaps at once.
        const double t = snapTime > 0.0f ? std::min((now - m_snapStartTime) / snapTime, 1.0) : 1.0;
        // A cubic ease-out, quick at first and slowing into the card: t = 0.5 already covers 0.875
        // of the way, and t = 1 gives exactly 1, which lands on the target.
        const double eased = (t - 1.0) * (t - 1.0) * (t - 1.0) + 1.0;
        m_pRankContainer->m_position.x = m_snapStartX + m_snapDelta * static_cast<float>(eased);
    }

    // With a spacing of 400 the limit is 600 either side, so a settled strip shows its centre card
    // and the neighbours at -400 and 400, and hides those at 800.
    const float h = kVisibleSpan * spacing;
    for (const Weft::Sprite::Ptr& card : m_cards)
    {
        const float x = m_pRankContainer->localToParent(card->m_position).x;
        card->m_isVisible = x >= -h && x <= h;
    }
}

} // namespace Gravelkeep
