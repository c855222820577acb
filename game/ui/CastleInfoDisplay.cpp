/*
 * Builds a castle's info panel once, with its layout read from tuning values, and refills it on
 * demand. The constructor creates the text fields, the medal sprite and both buttons but leaves
 * the texts, the medal and the button listeners to setInfo, so the panel shows no castle data
 * until that has run. setInfo writes the numbers, picks the medal from the same limits it
 * displays, and passes the two callbacks on to attach. That helper keeps a weak link per button in
 * step with the listener registered on it, and the destructor uses it with null to unregister
 * both.
 */
#include "game/ui/CastleInfoDisplay.h"

#include "engine/core/Property.h"
#include "game/data/LevelInfo.h"
#include "game/data/Tuning.h"

#include <string>

namespace Gravelkeep
{

namespace
{
const char* const kFont = "AdobeGaramondPro@24Bold_black_with_dark_glow.png";

Weft::MovieClip::Keyframe textured(const char* texture)
{
    Weft::MovieClip::Keyframe keyframe;
    keyframe.setTextureByName(texture);
    return keyframe;
}

// Hands back a bare new sprite and keeps no pointer to it; the callers here pass it straight to a
// button's label setter. The one scale value serves both axes, so the lettering keeps its
// proportions.
Weft::Sprite* label(const char* name, const char* texture, float scale)
{
    Weft::Sprite* sprite = new Weft::Sprite(name);
    sprite->setTextureByName(texture, true);
    sprite->m_scale = Weft::Vector2f(scale, scale);
    return sprite;
}

// Sets font, place and size but not the text, which stays as the field was constructed until
// setInfo writes it.
void setUpText(Weft::TextField& field, const Weft::Vector2f& position, float fontSize)
{
    field.setFont(kFont);
    field.m_position = position;
    field.m_fontSize = fontSize;
}
} // namespace

WEFT_CLASS(CastleInfoDisplay, Weft::MovieClip)
void CastleInfoDisplay::bindClass(Weft::ClassInfo&) {}

CastleInfoDisplay::CastleInfoDisplay(const std::string& name)
    : Weft::MovieClip(name), m_pCastleName(new Weft::TextField("castleName")),
      m_pShotsForGold(new Weft::TextField("shotsForGold")),
      m_pShotsForSilver(new Weft::TextField("shotsForSilver")),
      m_pShotsForBronze(new Weft::TextField("shotsForBronze")),
      m_pMinShotsDefeated(new Weft::TextField("minShotsDefeated")),
      m_pEarnedMedal(new Weft::Sprite("earnedMedal")), m_pButtonClose(new Weft::ButtonLabeled("buttonClose")),
      m_pButtonPlay(new Weft::ButtonLabeled("buttonPlay"))
{
    stop();
    setTextureByName("campaignMap_infoPanel.png", true);
    addChild(m_pCastleName);
    addChild(m_pShotsForGold);
    addChild(m_pShotsForSilver);
    addChild(m_pShotsForBronze);
    addChild(m_pMinShotsDefeated);
    addChild(m_pEarnedMedal);
    addChild(m_pButtonClose);
    addChild(m_pButtonPlay);

    setUpText(*m_pCastleName,
              tuningVector2(Tuning::m_UI_CASTLE_INFO_TEXT_CASTLE_NAME, Weft::Vector2f(-128.0f, -68.0f)),
              tuningFloat(Tuning::m_UI_CASTLE_INFO_TEXT_CASTLE_NAME_FONT_SIZE, 24.0f));
    m_pCastleName->m_lineHeight = 0.8f;
    setUpText(*m_pShotsForGold,
              tuningVector2(Tuning::m_UI_CASTLE_INFO_SHOTS_FOR_GOLD, Weft::Vector2f(-100.0f, -12.0f)),
              tuningFloat(Tuning::m_UI_CASTLE_INFO_SHOTS_FOR_GOLD_FONT_SIZE, 24.0f));
    setUpText(*m_pShotsForSilver,
              tuningVector2(Tuning::m_UI_CASTLE_INFO_SHOTS_FOR_SILVER, Weft::Vector2f(-52.0f, -12.0f)),
              tuningFloat(Tuning::m_UI_CASTLE_INFO_SHOTS_FOR_SILVER_FONT_SIZE, 24.0f));
    setUpText(*m_pShotsForBronze,
              tuningVector2(Tuning::m_UI_CASTLE_INFO_SHOTS_FOR_BRONZE, Weft::Vector2f(-2.0f, -12.0f)),
              tuningFloat(Tuning::m_UI_CASTLE_INFO_SHOTS_FOR_BRONZE_FONT_SIZE, 24.0f));
    setUpText(*m_pMinShotsDefeated,
              tuningVector2(Tuning::m_UI_CASTLE_INFO_MIN_SHOTS_DEFEATED, Weft::Vector2f(62.0f, 15.0f)),
              tuningFloat(Tuning::m_UI_CASTLE_INFO_MIN_SHOTS_DEFEATED_FONT_SIZE, 16.0f));
    // The width of this text changes with the count and with "shot" or "shots", so it is centred
    // where the other fields keep their default alignment.
    m_pMinShotsDefeated->m_alignment = Weft::TextField::TA_Centered;

    m_pEarnedMedal->m_position =
        tuningVector2(Tuning::m_UI_CASTLE_INFO_EARNED_MEDAL_POSITION, Weft::Vector2f(95.8462f, -40.3077f));
    const float medalScale = tuningFloat(Tuning::m_UI_CASTLE_INFO_EARNED_MEDAL_SCALE, 1.0f);
    m_pEarnedMedal->m_scale = Weft::Vector2f(medalScale, medalScale);

    m_pButtonClose->m_position =
        tuningVector2(Tuning::m_UI_CASTLE_INFO_BUTTON_CLOSE_POSITION, Weft::Vector2f(-78.0f, 55.0f));
    m_pButtonClose->setOutKeyframe(textured("btn_normal.png"));
    m_pButtonClose->setDownKeyframe(textured("btn_down.png"));
    m_pButtonClose->setOutLabel(label("out", "textClose_up.png", 1.0f));
    m_pButtonClose->setDownLabel(label("down", "textClose_down.png", 1.0f));
    // Comes after the faces and labels of both states have been handed over; the play button below
    // follows the same order.
    m_pButtonClose->reset();

    m_pButtonPlay->m_position =
        tuningVector2(Tuning::m_UI_CASTLE_INFO_BUTTON_PLAY_POSITION, Weft::Vector2f(62.0f, 55.0f));
    m_pButtonPlay->m_scale = Weft::Vector2f(1.1f, 1.1f);
    m_pButtonPlay->setOutKeyframe(textured("btn_test_up.png"));
    m_pButtonPlay->setDownKeyframe(textured("btn_test_down.png"));
    m_pButtonPlay->setOutLabel(label("out", "text_attack_down.png", 0.9f));
    m_pButtonPlay->setDownLabel(label("down", "text_attack_down.png", 0.9f));
    m_pButtonPlay->reset();
}

CastleInfoDisplay::~CastleInfoDisplay()
{
    // The callbacks belong to the caller and the buttons are shared handles, so both may outlive
    // the panel. Passing null takes the listeners off while the weak links still tell which ones
    // they are.
    attach(*m_pButtonClose, m_pCloseCallback, nullptr);
    attach(*m_pButtonPlay, m_pPlayCallback, nullptr);
}

// Moves a button from the listener remembered in stored to callback. With A remembered, passing A
// changes nothing, passing B removes A and adds B, and passing null just removes A. The link must
// be the one that belongs to this button, or the wrong listener would be looked up.
void CastleInfoDisplay::attach(Weft::SimpleButton& button, Weft::WeakPtr<CallbackFunctionAbstract>& stored,
                               CallbackFunctionAbstract* callback)
{
    // Refilling the panel with the same callback ends here, so it is not registered a second time.
    // Null passed while nothing is linked ends here too.
    if (stored.get() == callback)
        return;
    // A callback that has died in the meantime reads as null, and then there is no pointer left to
    // remove.
    if (CallbackFunctionAbstract* previous = stored.get())
        button.removeEventListener(Weft::Event::Tapped, previous);
    stored = callback;
    if (callback)
        button.addEventListener(Weft::Event::Tapped, callback, false);
}

// Can be called again for another castle: texts, medal and listeners are each overwritten, so
// nothing of the previous castle remains. The three limits are used twice, as displayed numbers
// and as the thresholds for the medal.
void CastleInfoDisplay::setInfo(const std::string& castleName, int shotsForGold, int shotsForSilver,
                                int shotsForBronze, int bestShots, CallbackFunctionAbstract* closeCallback,
                                CallbackFunctionAbstract* playCallback)
{
    m_pCastleName->m_text = castleName;
    m_pShotsForGold->m_text = std::to_string(shotsForGold);
    m_pShotsForSilver->m_text = std::to_string(shotsForSilver);
    m_pShotsForBronze->m_text = std::to_string(shotsForBronze);

    // Stays null unless a medal was earned, so a medal from the castle shown before is not carried
    // over.
    const char* medal = nullptr;
    // Tests for below zero, so a result of 0 still counts as one and reads "0 shots"; 1 reads "1
    // shot" and 2 reads "2 shots".
    if (bestShots < 0)
    {
        m_pMinShotsDefeated->m_text.clear();
    }
    else
    {
        m_pMinShotsDefeated->m_text = std::to_string(bestShots) + (bestShots == 1 ? " shot" : " shots");
        switch (MedalLimits{shotsForGold, shotsForSilver, shotsForBronze}.medalFor(bestShots))
        {
        case Accomplishment::Gold:
            medal = "medalGold_large.png";
            break;
        case Accomplishment::Silver:
            medal = "medalSilver_large.png";
            break;
        case Accomplishment::Bronze:
            medal = "medalBronze_large.png";
            break;
        // A castle beaten without a medal still shows its shot count; the texture name stays null
        // as it does for a castle without a result.
        case Accomplishment::None:
            break;
        }
    }
    // Runs on each call, also with null, because the sprite is reused from castle to castle.
    m_pEarnedMedal->setTextureByName(medal, true);

    attach(*m_pButtonClose, m_pCloseCallback, closeCallback);
    attach(*m_pButtonPlay, m_pPlayCallback, playCallback);
}

std::string CastleInfoDisplay::getCastleName() const
{
    return m_pCastleName->m_text;
}

} // namespace Gravelkeep
