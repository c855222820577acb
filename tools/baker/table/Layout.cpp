/*
 * Gathers the layout constants into one list of named tuning values, so that the positions the art
 * is drawn to and the values handed out come from the same place. Two small helpers wrap a scalar
 * or a Vec2 in the common record, tagging it with its type, and tuningOverrides() builds the list
 * from them on its first call. Later calls return the same list.
 */
#include "table/Layout.h"

namespace Bake
{
namespace Layout
{

namespace
{
using T = TuningValue::Type;

// A number uses only the first of the four value slots; the rest are zeroed, and the type tag
// tells a reader how many count.
constexpr TuningValue number(const char* member, float value)
{
    return {member, T::Number, {value, 0, 0, 0}};
}
// The first two slots hold x and y, in that order.
constexpr TuningValue vector(const char* member, Vec2 value)
{
    return {member, T::Vector, {value.x, value.y, 0, 0}};
}
} // namespace

// Members are named by plain strings, so the compiler does not catch a misspelt one. To change a
// value, edit its constant in the layout header; add a row here only for a member that is not
// listed yet.
const std::vector<TuningValue>& tuningOverrides()
{
    // The rank screen's defaults are all 0 (cards stacked, snapping divided by zero): the
    // whole card layout comes from here. The background's offset follows the tile's ground
    // row. The rest restate defaults the art was drawn to.
    static const std::vector<TuningValue> values = {
        vector("m_UI_POS_CREDITS", MainMenu::creditsPos),
        vector("m_UI_POS_BACK_BUTTON", backButtonPos),
        vector("m_UI_CREDITS_BACK_BUTTON_POSITION", MainMenu::creditsBackPos),
        number("m_UI_PRELOADER_BAR_X", Boot::barX),
        number("m_UI_PRELOADER_BAR_Y", Boot::barY),
        vector("m_UI_PRELOADER_FRAME_POS", Boot::framePos),
        number("m_UI_LOADING_BAR_MAX_SCALE_X", Boot::barMaxScaleX),
        vector("m_UI_LOADING_BAR_PIVOT", Boot::barPivot),
        number("m_UI_MAIN_MENU_BUTTON_SPACING", MainMenu::buttonSpacing),
        number("m_UI_MAIN_MENU_BUTTON_TOP_OFFSET", MainMenu::buttonTop),
        number("m_UI_MAIN_MENU_BUTTON_SCALE", MainMenu::buttonScale),
        vector("m_UI_MAIN_MENU_COPYRIGHT_POSITION", MainMenu::copyrightPos),
        number("m_UI_HUD_GAME_VICTORY_SCREEN_TEXT_SHOTS_CRUSHED_FONT_SIZE", Victory::shotsCrushedFontSize),
        vector("m_GAME_BACKGROUND_TEXTURE_OFFSET", Background::textureOffset),
        number("m_UI_RANK_SNAP_MIN_SPEED", Rank::snapMinSpeed),
        number("m_UI_RANK_SNAP_TIME", Rank::snapTime),
        number("m_UI_RANK_TOUCH_MOVE_IDLE_TIME", Rank::touchIdleTime),
        vector("m_UI_RANK_KING_OFFSET", Rank::kingOffset),
        vector("m_UI_RANK_HEADER", Rank::headerPos),
        vector("m_UI_RANK_ACHIEVE_INFO_POS", Rank::descriptionTextPos),
        number("m_UI_RANK_ACHIEVE_INFO_SIZE", Rank::descriptionTextSize),
        vector("m_UI_RANK_ACHIEVE_BG_POS", Rank::descriptionBarPos),
        number("m_UI_RANK_CARD_SPACING", Rank::cardSpacing),
        vector("m_UI_RANK_CARD_SCALE", Rank::cardScale),
        vector("m_UI_RANK_CARD_PORTRAIT_POS", Rank::portraitPos),
        vector("m_UI_RANK_CARD_ACHIEVE_HEADER_POS", Rank::achieveHeaderPos),
        vector("m_UI_RANK_CARD_ACHIEVE_OFFSET_POS", Rank::achieveOffset),
        vector("m_UI_RANK_CARD_ACHIEVE_SPACING", Rank::achieveSpacing),
        number("m_UI_RANK_CARD_ACHIEVE_LABEL_SIZE", Rank::achieveLabelSize),
        vector("m_UI_RANK_CARD_ACHIEVE_LABEL_POS", Rank::achieveLabelPos),
        vector("m_UI_RANK_CARD_ACHIEVE_INFO_POS", Rank::achieveInfoPos),
        vector("m_UI_RANK_CARD_ACHIEVE_CHECK_BG_POS", Rank::achieveCheckBgPos),
        vector("m_UI_RANK_CARD_ACHIEVE_CHECK_POS", Rank::checkPos),
        vector("m_UI_RANK_CARD_SKIN_POS", Rank::skinPos),
        vector("m_UI_RANK_CARD_SKIN_LABEL_POS", Rank::skinLabelPos),
        vector("m_UI_RANK_CARD_SKIN_CHECK_POS", Rank::skinCheckPos),
        vector("m_UI_RANK_CARD_SKIN_BUTTON_POS", Rank::skinButtonPos),
        vector("m_UI_RANK_CARD_SKIN_ICON_POS", Rank::skinIconPos),
        vector("m_UI_RANK_CARD_SKIN_ICON_SCALE", Rank::skinIconScale),
    };
    // The static list lives until the program ends, so callers may keep the reference, and const
    // stops them altering what the others see.
    return values;
}

} // namespace Layout
} // namespace Bake
