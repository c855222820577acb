/*
 * Builds the play HUD's status bar and turns plain numbers into its texts and medal marks. The
 * owner constructor creates and places the children; an instance made by class name has none, so
 * the methods that use them test for null first. Shots and targets are pushed in by callers, while
 * the kill count is pulled from the world in update() and passed through setKilled. setTargets
 * stores the limits that setShots compares against, so the targets have to be set before the shots
 * for the marks to be right.
 */
#include "game/ui/HUDPanelGame.h"

#include "engine/core/Property.h"
#include "game/data/Tuning.h"
#include "game/world/PieceSet.h"
#include "game/world/World.h"

namespace Gravelkeep
{

namespace
{
const char* const s_font = "Kuenst480BT@24Bold_black_with_light_glow.png";

void placeText(Weft::TextField& text, float x, float y, float size, Weft::TextField::TextAlignment alignment)
{
    text.setFont(s_font);
    text.m_fontSize = size;
    text.setPosition(Weft::Vector2f(x, y));
    text.m_alignment = alignment;
}

// Marks start hidden because no medal is lost before a shot is counted; setShots reveals them
// later.
void placeMark(Weft::Sprite& mark, const Weft::Vector2f& position, float scale)
{
    mark.setTextureByName("MedalUnavailable.png", true);
    mark.m_scale = Weft::Vector2f(scale, scale);
    mark.setPosition(position);
    mark.m_isVisible = false;
}
} // namespace

WEFT_CLASS(HUDPanelGame, HUDPanel)
void HUDPanelGame::bindClass(Weft::ClassInfo&) {}

// Leaves the child pointers null, which is the case the null tests in the methods below are for.
HUDPanelGame::HUDPanelGame(const std::string& name) : HUDPanel(name) {}

HUDPanelGame::HUDPanelGame(HUD* owner, const std::string& name)
    : HUDPanel(owner, name), m_pShotsTaken(new Weft::TextField("shotsTaken")),
      m_pCharactersKilled(new Weft::TextField("charactersKilledDisplay")),
      m_pTargetGold(new Weft::TextField("targetGold")), m_pTargetSilver(new Weft::TextField("targetSilver")),
      m_pTargetBronze(new Weft::TextField("targetBronze")),
      m_pUnavailableGold(new Weft::Sprite("unavailableGold")),
      m_pUnavailableSilver(new Weft::Sprite("unavailableSilver")),
      m_pUnavailableBronze(new Weft::Sprite("unavailableBronze")),
      m_pOrvelGamesOverlay(new Weft::Sprite("orvelGamesOverlay")),
      m_pAmmoSelector(new AmmoSelector("ammoSelector"))
{
    setTextureByName("hudGame.png", true);
    const float size = tuningFloat(Tuning::m_UI_HUD_PANEL_GAME_FONT_SIZE, 30.0f);
    // One height and one font size serve all five texts, so they stay on a common line and differ
    // in x and alignment.
    const float y = tuningFloat(Tuning::m_UI_HUD_GAME_TEXT_LINE_Y, 2.0f);
    placeText(*m_pShotsTaken, tuningFloat(Tuning::m_UI_HUD_GAME_TEXT_SHOTS_TAKEN_X, -314.0f), y, size,
              Weft::TextField::TA_Right);
    placeText(*m_pCharactersKilled, tuningFloat(Tuning::m_UI_HUD_GAME_TEXT_CHARACTERS_KILLED_X, 130.0f), y,
              size, Weft::TextField::TA_Right);
    placeText(*m_pTargetGold, tuningFloat(Tuning::m_UI_HUD_GAME_TEXT_TARGET_GOLD_X, -156.0f), y, size,
              Weft::TextField::TA_Left);
    placeText(*m_pTargetSilver, tuningFloat(Tuning::m_UI_HUD_GAME_TEXT_TARGET_SILVER_X, -82.0f), y, size,
              Weft::TextField::TA_Left);
    placeText(*m_pTargetBronze, tuningFloat(Tuning::m_UI_HUD_GAME_TEXT_TARGET_BRONZE_X, -14.0f), y, size,
              Weft::TextField::TA_Left);
    const float markScale = tuningFloat(Tuning::m_UI_HUD_GAME_UNAVAILABLE_SCALE, 1.0f);
    placeMark(*m_pUnavailableGold,
              tuningVector2(Tuning::m_UI_HUD_GAME_UNAVAILABLE_GOLD_POSITION, Weft::Vector2f(-170.0f, 14.0f)),
              markScale);
    placeMark(*m_pUnavailableSilver,
              tuningVector2(Tuning::m_UI_HUD_GAME_UNAVAILABLE_SILVER_POSITION, Weft::Vector2f(-97.0f, 14.0f)),
              markScale);
    placeMark(*m_pUnavailableBronze,
              tuningVector2(Tuning::m_UI_HUD_GAME_UNAVAILABLE_BRONZE_POSITION, Weft::Vector2f(-26.0f, 14.0f)),
              markScale);
    // The overlay is not hidden here; it keeps its initial visibility until setTargets supplies
    // real limits and turns it off.
    m_pOrvelGamesOverlay->setTextureByName("orvelGamesOverlay.png", true);
    m_pOrvelGamesOverlay->setPosition(
        tuningVector2(Tuning::m_UI_HUD_GAME_ORVEL_GAMES_OVERLAY_POSITION, Weft::Vector2f(-291.0f, 14.0f)));
    m_pAmmoSelector->setPosition(
        tuningVector2(Tuning::m_UI_HUD_GAME_AMMO_SELECTOR_POSITION, Weft::Vector2f(320.0f, 4.0f)));

    addChild(m_pShotsTaken);
    addChild(m_pCharactersKilled);
    addChild(m_pTargetGold);
    addChild(m_pTargetSilver);
    addChild(m_pTargetBronze);
    addChild(m_pUnavailableGold);
    addChild(m_pUnavailableSilver);
    addChild(m_pUnavailableBronze);
    addChild(m_pOrvelGamesOverlay);
    addChild(m_pAmmoSelector);
}

HUDPanelGame::~HUDPanelGame() = default;

// Polls the castle instead of waiting for an event. With no world or no piece set the last text
// stays as it was, and an unchanged count costs two comparisons in setKilled.
void HUDPanelGame::update()
{
    if (World* world = World::getInstance())
        if (PieceSet* pieces = world->getPieceSet())
            setKilled(pieces->m_nInitialCharacters, pieces->getKilledCharacterCount());
    HUDPanel::update();
}

// Does not touch the marks: they keep their last visibility until the next setShots compares the
// new limits.
void HUDPanelGame::setTargets(int gold, int silver, int bronze)
{
    // The owner constructor creates all the children together, so testing one pointer covers the
    // overlay and the other two targets as well.
    if (!m_pTargetGold)
        return;
    m_pOrvelGamesOverlay->m_isVisible = false;
    m_shotsForGold = gold;
    m_shotsForSilver = silver;
    m_shotsForBronze = bronze;
    m_pTargetGold->m_text = std::to_string(gold);
    m_pTargetSilver->m_text = std::to_string(silver);
    m_pTargetBronze->m_text = std::to_string(bronze);
}

void HUDPanelGame::setShots(int shots)
{
    if (!m_pShotsTaken)
        return;
    // Exactly 1 takes the singular, so a fresh game reads "0 SHOTS".
    m_pShotsTaken->m_text = std::to_string(shots) + " SHOT" + (shots == 1 ? "" : "S");
    // The comparison is strict, so using up the limit exactly still earns the medal. With limits
    // 3, 5 and 8 and 5 shots, gold is marked (3 < 5) while silver (5 < 5) and bronze are not.
    // Before setTargets the limits are 0, and the first shot would mark all three.
    m_pUnavailableGold->m_isVisible = m_shotsForGold < shots;
    m_pUnavailableSilver->m_isVisible = m_shotsForSilver < shots;
    m_pUnavailableBronze->m_isVisible = m_shotsForBronze < shots;
}

// Called every frame from update(), so it compares with the numbers last shown before building a
// string. Those start at -1, which no real count equals, so even a first call with 0 and 0 writes
// its text.
void HUDPanelGame::setKilled(int total, int killed)
{
    if (!m_pCharactersKilled || (total == m_shownTotalCharacters && killed == m_shownKilledCharacters))
        return;
    m_pCharactersKilled->m_text = std::to_string(killed) + "/" + std::to_string(total) + " KILLED";
    // Stored after the text is written; a text changed elsewhere would not be noticed, because the
    // comparison above looks at these numbers alone.
    m_shownTotalCharacters = total;
    m_shownKilledCharacters = killed;
}

bool HUDPanelGame::isAmmoPaletteOpen() const
{
    // Without a selector the palette counts as closed.
    return m_pAmmoSelector && m_pAmmoSelector->isPaletteOpen();
}

void HUDPanelGame::closeAmmoPalette()
{
    if (m_pAmmoSelector)
        m_pAmmoSelector->closePalette();
}

} // namespace Gravelkeep
