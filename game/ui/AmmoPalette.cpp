/*
 * Builds and runs the grid of ammunition cells that an AmmoSelector owns. createButtons makes all
 * nine cells once; setAmmoTypes later gives them types and pictures through setButtonType, then
 * lets updateSkinIcons replace some pictures with the skin's. A tap on a cell reaches
 * onAmmoButtonTapped, which tells the trebuchet and the owner about the type and has the owner
 * close the palette. The owner is held weakly, because it already holds the palette, and it is
 * checked before each use.
 */
#include "game/ui/AmmoPalette.h"

#include "engine/core/Property.h"
#include "engine/display/Sprite.h"
#include "game/data/PlayerInfo.h"
#include "game/data/Tuning.h"
#include "game/ui/AmmoSelector.h"
#include "game/world/Trebuchet.h"
#include "game/world/World.h"

namespace Gravelkeep
{

namespace
{
// While the finger is down the cell's glow flashes this large.
const float s_pressedGlowScale = 6.0f;
// Only types below this index a skin's m_ammoTextures. AmmoSelector.cpp has its own copy of this
// number, and the two must agree or selector and palette would show different pictures.
const int s_plainStoneTypes = 6;

// Guards every lookup by type here: STONE_NONE and anything beyond it, or below STONE_SMALL, has
// no stone info to read.
bool isAmmunition(int type)
{
    return type >= STONE_SMALL && type < STONE_NONE;
}

// Null also when the child exists but is not a sprite, so callers test the result.
Weft::Sprite* childSprite(Weft::DisplayObjectContainer& button, const char* name)
{
    return dynamic_cast<Weft::Sprite*>(button.getChildByName(name));
}
} // namespace

WEFT_CLASS(AmmoPalette, Weft::MovieClip)
void AmmoPalette::bindClass(Weft::ClassInfo&) {}

AmmoPalette::AmmoPalette(const std::string& name) : Weft::MovieClip(name)
{
    stop();
}

// The owner passes itself in while its own constructor is still running, so the pointer is only
// stored here and nothing may be called on it yet.
AmmoPalette::AmmoPalette(AmmoSelector* owner, const std::string& name)
    : Weft::MovieClip(name), m_pOwner(owner),
      m_pCallbackAmmoButtonTapped(new Weft::Callback<AmmoPalette, Weft::SimpleButton::EventTapped>(
          "onAmmoButtonTapped", this, &AmmoPalette::onAmmoButtonTapped)),
      m_pCallbackDismissTapped(new Weft::Callback<AmmoPalette, Weft::SimpleButton::EventTapped>(
          "onDismissTapped", this, &AmmoPalette::onDismissTapped))
{
    stop();
    setTextureByName("ammoPaletteBg.png", true);
    createButtons();
}

AmmoPalette::~AmmoPalette() = default;

void AmmoPalette::createButtons()
{
    const Weft::Vector2f spacing =
        tuningVector2(Tuning::m_UI_HUD_GAME_AMMO_PALETTE_BUTTON_SPACING, Weft::Vector2f(75.0f, 75.0f));
    const Weft::Vector2f offset =
        tuningVector2(Tuning::m_UI_HUD_GAME_AMMO_PALETTE_BUTTON_OFFSET, Weft::Vector2f(-108.0f, -113.0f));
    const float unselected = tuningFloat(Tuning::m_UI_HUD_GAME_AMMO_PALETTE_UNSELECTED_BUTTON_SCALE, 0.9f);
    const float selected = tuningFloat(Tuning::m_UI_HUD_GAME_AMMO_PALETTE_SELECTED_BUTTON_SCALE, 1.0f);
    // The bound is inclusive: cells 0 to 7 hold types and cell 8 is the dismiss entry. getButton
    // finds a cell by its child index, so no other child may be added before these.
    for (int i = 0; i <= s_dismissCell; ++i)
    {
        AmmoPaletteButton::Ptr button(new AmmoPaletteButton());
        if (i < s_dismissCell)
        {
            button->setTextureByName("ammoPaletteButton.png", true);
            // Fills row by row, three to a row. With the default spacing and offset, cell 4 is
            // column 1, row 1, at (-108 + 75, -113 + 75) = (-33, -38).
            button->setPosition(Weft::Vector2f(offset.x + static_cast<float>(i % 3) * spacing.x,
                                               offset.y + static_cast<float>(i / 3) * spacing.y));
            button->m_scale = Weft::Vector2f(unselected, unselected);
            // Type cells stay hidden until setAmmoTypes has a type for them.
            button->m_isVisible = false;
        }
        else
        {
            button->setTextureByName("ammoPaletteButtonDark.png", true);
            button->setPosition(tuningVector2(Tuning::m_UI_HUD_GAME_AMMO_PALETTE_SELECTED_BUTTON_POSITION,
                                              Weft::Vector2f(67.0f, 79.0f)));
            button->m_scale = Weft::Vector2f(selected, selected);
        }
        // The dismiss cell shares this listener; its type STONE_NONE is what sends its taps to
        // onDismissTapped.
        button->addEventListener(Weft::Event::Tapped, m_pCallbackAmmoButtonTapped, false);
        addChild(button);
    }
}

AmmoPaletteButton* AmmoPalette::getButton(int index) const
{
    return dynamic_cast<AmmoPaletteButton*>(getChildAt(index));
}

void AmmoPalette::setButtonType(AmmoPaletteButton* button, int type)
{
    if (!button)
        return;
    Weft::Sprite* icon = childSprite(*button, "typeIcon");
    Weft::Sprite* glow = childSprite(*button, "glow");
    if (!icon || !glow)
        return;
    icon->setTextureByName(isAmmunition(type) ? Trebuchet::getStoneInfo(type).m_iconTexture : nullptr, true);
    glow->setTextureByName("glowWhite32.png", true);
    // Measures both sprites, so it has to come after both textures are set.
    glow->m_scale = AmmoSelector::glowScaleAround(*icon, *glow);

    // The keyframes copy the sprites' present state, so they are built only once texture and glow
    // scale are final. The down keyframe differs from the out keyframe in the glow's scale alone.
    Keyframe out;
    out.setChildState("glow", Weft::DisplayObjectState(*glow));
    out.setChildState("typeIcon", Weft::DisplayObjectState(*icon));
    Keyframe down = out;
    Weft::DisplayObjectState pressedGlow(*glow);
    pressedGlow.m_scale = Weft::Vector2f(s_pressedGlowScale, s_pressedGlowScale);
    down.setChildState("glow", pressedGlow);
    button->setOutKeyframe(out);
    button->setDownKeyframe(down);
}

// Drops unusable types first, so the cells fill without gaps; duplicates are kept. Three usable
// types fill cells 0 to 2, hide cells 3 to 7 and leave cell 8 as the dismiss entry.
void AmmoPalette::setAmmoTypes(const std::vector<int>& types, int current)
{
    std::vector<int> usable;
    for (int type : types)
        if (isAmmunition(type) && usable.size() < static_cast<size_t>(s_typeCells))
            usable.push_back(type);
    m_nEntries = static_cast<int32_t>(usable.size());
    for (int i = 0; i <= s_dismissCell; ++i)
    {
        AmmoPaletteButton* button = getButton(i);
        if (!button)
            continue;
        if (i < m_nEntries)
        {
            button->m_isVisible = true;
            button->m_ammoType = usable[static_cast<size_t>(i)];
            setButtonType(button, button->m_ammoType);
        }
        else if (i == s_dismissCell)
        {
            button->m_isVisible = true;
            // The cell shows the current type's picture but carries no type, so tapping it selects
            // nothing.
            button->m_ammoType = STONE_NONE;
            setButtonType(button, current);
        }
        else
        {
            button->m_isVisible = false;
        }
    }
    const PlayerInfo* player = PlayerInfo::getInstance();
    // Comes last because setButtonType has just put the standard icons on the cells. Without a
    // player, skin 0 is used.
    updateSkinIcons(player ? player->getCurrentSkin() : 0);
}

void AmmoPalette::updateSkinIcons(int skinId)
{
    const TrebuchetSkin* skin = getTrebuchetSkin(skinId);
    AmmoSelector* owner = m_pOwner.get();
    if (!skin)
        return;
    for (int i = 0; i <= s_dismissCell; ++i)
    {
        // Hidden cells may still carry a type from an earlier filling, so they are passed over.
        if (i >= m_nEntries && i != s_dismissCell)
            continue;
        AmmoPaletteButton* button = getButton(i);
        if (!button)
            continue;
        // The dismiss cell's own type is STONE_NONE, so its picture follows the owner's selection
        // instead.
        const int type =
            i < m_nEntries ? button->m_ammoType : (owner ? owner->getSelectedType() : STONE_NONE);
        if (type >= STONE_SMALL && type < s_plainStoneTypes && skin->m_ammoTextures[type])
            if (Weft::Sprite* icon = childSprite(*button, "typeIcon"))
                icon->setTextureByName(skin->m_ammoTextures[type], true);
    }
    // Setting the same type again makes the selector look up its picture and fit its glow anew.
    if (owner)
        owner->setSelectedAmmo(owner->getSelectedType());
}

void AmmoPalette::onAmmoButtonTapped(Weft::SimpleButton::EventTapped& event)
{
    AmmoPaletteButton* button = dynamic_cast<AmmoPaletteButton*>(event.m_pButton);
    // Catches the dismiss cell as well as a sender that is no palette cell.
    if (!button || !isAmmunition(button->m_ammoType))
    {
        onDismissTapped(event);
        return;
    }
    const int type = button->m_ammoType;
    if (World* world = World::getInstance())
        if (Trebuchet* trebuchet = world->getTrebuchet())
            trebuchet->selectStoneType(type);
    if (AmmoSelector* owner = m_pOwner.get())
    {
        owner->setSelectedAmmo(type);
        owner->closePalette();
    }
}

void AmmoPalette::onDismissTapped(Weft::SimpleButton::EventTapped&)
{
    if (AmmoSelector* owner = m_pOwner.get())
        owner->closePalette();
}

} // namespace Gravelkeep
