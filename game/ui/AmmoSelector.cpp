/*
 * Shows the selected projectile type with a glow fitted around its picture, and owns the palette
 * from which another is chosen. A tap collects the player's stone types for the current continent,
 * hands them to the palette and makes it visible. The palette reports a choice back through
 * setSelectedAmmo and then closePalette. Whether the palette is open is stored nowhere but in its
 * visibility flag.
 */
#include "game/ui/AmmoSelector.h"

#include "engine/core/Property.h"
#include "game/data/PlayerInfo.h"
#include "game/data/Tuning.h"
#include "game/flow/StageGVK.h"
#include "game/world/Trebuchet.h"

#include <vector>

namespace Gravelkeep
{

namespace
{
// The glow shows this many units around the picture, 8 on each side.
const float s_glowMargin = 16.0f;
// Types 0 to 5 are the plain stones, which the skins draw themselves.
const int s_plainStoneTypes = 6;

// Falls back to skin 0 while there is no player.
int currentSkin()
{
    const PlayerInfo* player = PlayerInfo::getInstance();
    return player ? player->getCurrentSkin() : 0;
}
} // namespace

WEFT_CLASS(AmmoSelector, Weft::SimpleButton)
void AmmoSelector::bindClass(Weft::ClassInfo&) {}

AmmoSelector::AmmoSelector(const std::string& name)
    : Weft::SimpleButton(name), m_pSelectedAmmo(new Weft::Sprite("selectedAmmo")),
      m_pSelectedAmmoGlow(new Weft::Sprite("selectedAmmoGlow")),
      m_pAmmoPalette(new AmmoPalette(this, "ammoPalette"))
{
    Weft::Sprite::Ptr background(new Weft::Sprite("background"));
    background->setTextureByName("ammoSelectorBg.png", true);
    addChild(background);

    const float iconScale = tuningFloat(Tuning::m_UI_HUD_GAME_AMMO_SELECTOR_TYPE_ICON_SCALE, 0.65f);
    m_pSelectedAmmoGlow->setTextureByName("glowWhite32.png", true);
    // A provisional size, 1.5 * 0.65 = 0.975 by default, until setSelectedAmmo fits the glow to a
    // real picture.
    m_pSelectedAmmoGlow->m_scale = Weft::Vector2f(1.5f * iconScale, 1.5f * iconScale);
    addChild(m_pSelectedAmmoGlow);
    m_pSelectedAmmo->m_scale = Weft::Vector2f(iconScale, iconScale);
    addChild(m_pSelectedAmmo);

    const float paletteScale = tuningFloat(Tuning::m_UI_HUD_GAME_AMMO_PALETTE_SCALE, 0.75f);
    m_pAmmoPalette->m_scale = Weft::Vector2f(paletteScale, paletteScale);
    m_pAmmoPalette->setPosition(
        tuningVector2(Tuning::m_UI_HUD_GAME_AMMO_PALETTE_POSITION, Weft::Vector2f(-50.0f, -60.0f)));
    m_pAmmoPalette->m_isVisible = false;
    addChild(m_pAmmoPalette);
}

AmmoSelector::~AmmoSelector() = default;

// The range check comes first because type indexes both the skin's textures and the stone table. A
// plain stone whose skin is missing or has no picture for it falls through to the standard icon.
const char* AmmoSelector::pictureOf(int type, int skinId)
{
    if (type < STONE_SMALL || type >= STONE_NONE)
        return nullptr;
    if (type < s_plainStoneTypes)
        if (const TrebuchetSkin* skin = getTrebuchetSkin(skinId))
            if (const char* picture = skin->m_ammoTextures[type])
                return picture;
    return Trebuchet::getStoneInfo(type).m_iconTexture;
}

// A picture 48 units wide with a glow texture 32 wide gives (48 + 16) / 32 = 2. The zero check
// avoids a division by zero when the glow has no texture size.
Weft::Vector2f AmmoSelector::glowScaleAround(const Weft::Sprite& picture, const Weft::Sprite& glow)
{
    const Weft::Vector2f size = picture.getScaledSize();
    const Weft::Vector2f glowSize = glow.getTextureWindowSize();
    return Weft::Vector2f(glowSize.x > 0.0f ? (size.x + s_glowMargin) / glowSize.x : 1.0f,
                          glowSize.y > 0.0f ? (size.y + s_glowMargin) / glowSize.y : 1.0f);
}

// The picture is set before the glow, whose scale is measured from it.
void AmmoSelector::setSelectedAmmo(int type)
{
    m_selectedType = type;
    m_pSelectedAmmo->setTextureByName(pictureOf(type, currentSkin()), true);
    m_pSelectedAmmoGlow->m_scale = glowScaleAround(*m_pSelectedAmmo, *m_pSelectedAmmoGlow);
}

void AmmoSelector::onTapped()
{
    // Keeps the button alive if a listener releases it during the base call, as members are used
    // afterwards. An object with no references yet must not be wrapped, or dropping this pointer
    // would destroy it.
    const Ptr self = getReferenceCount() > 0 ? Ptr(this) : Ptr();
    Weft::SimpleButton::onTapped();
    if (!m_pAmmoPalette->m_isVisible)
    {
        openPalette();
        m_pAmmoPalette->m_isVisible = true;
    }
}

void AmmoSelector::openPalette()
{
    // Stays empty without a player, which leaves only the dismiss entry in the palette.
    std::vector<int> types;
    if (const PlayerInfo* player = PlayerInfo::getInstance())
    {
        const StageGVK* stage = StageGVK::getInstance();
        player->getAvailableStoneTypes(stage ? stage->getCurrentContinent() : nullptr, types);
    }
    m_pAmmoPalette->setAmmoTypes(types, m_selectedType);
}

void AmmoSelector::closePalette()
{
    m_pAmmoPalette->m_isVisible = false;
}

bool AmmoSelector::isPaletteOpen() const
{
    return m_pAmmoPalette->m_isVisible;
}

} // namespace Gravelkeep
