/*
 * Pairs picture file names with the sizes the layout table gives them, so that a bundle row can be
 * held against the layout itself rather than a second copy of the numbers. The list is built on
 * the first call and then handed out by const reference. Its sizes come straight from the Layout
 * constants, so a change there reaches the list at the next compile. The up and down states of a
 * button share one constant and so cannot drift apart in size.
 */
#pragma once
// Interface pictures whose size the layout table fixes: their bundle rows must agree with it.
#include "table/Layout.h"

#include <vector>

namespace Bake
{
namespace Ui
{

struct LayoutSize
{
    // Points at a string literal in the table below, so it stays valid for the whole run and
    // nobody frees it.
    const char* name;
    Layout::Size size;
};

// Being inline, the function has one static list for the whole program, however many sources
// include the header.
inline const std::vector<LayoutSize>& layoutSizes()
{
    namespace M = Layout::MainMenu;
    namespace R = Layout::Rank;
    // Initialised once, even if several threads make the first call together. Nothing checks for a
    // repeated name, so keep one row for each picture.
    static const std::vector<LayoutSize> sizes = {
        {"mainMenu_bg.jpg", Layout::screen},
        {"introScreenBackground.jpg", Layout::screen},
        {"endScreenBackground.jpg", Layout::screen},
        {"ContinentScreen.jpg", Layout::screen},
        {"userMaps_bg.jpg", Layout::screen},
        {"button_mainMenu_up.png", M::button},
        {"button_mainMenu_down.png", M::button},
        {"text_NewGame_up.png", M::buttonLabel},
        {"text_NewGame_down.png", M::buttonLabel},
        {"text_Continue_up.png", M::buttonLabel},
        {"text_Continue_down.png", M::buttonLabel},
        {"text_Create_up.png", M::buttonLabel},
        {"text_Create_down.png", M::buttonLabel},
        {"text_Credits_up.png", M::buttonLabel},
        {"text_Credits_down.png", M::buttonLabel},
        {"text_AttackContinent_up.png", M::buttonLabel},
        {"icon_rank_brown.png", M::rankIcon},
        {"icon_rank_white.png", M::rankIcon},
        {"MainMenuCopyright.png", M::copyright},
        {"credits.png", M::credits},
        {"button_regionBack.png", Layout::backButton},
        {"button_regionBack_down.png", Layout::backButton},
        {"ranks_bg.png", Layout::screen},
        {"ranks_header.png", R::header},
        {"ranks_fade0.png", R::fader},
        {"ranks_fade1.png", R::fader},
        {"ach_bgbar.png", R::descriptionBar},
        {"rank_toptext.png", R::achieveHeader},
        {"rank_achbg.png", R::achieveRow},
        {"rank_achbg_green.png", R::achieveRow},
        {"icon_achiev_info.png", R::achieveInfo},
        {"icon_info_highlight.png", R::achieveInfo},
        {"rank_checkbg.png", R::checkBg},
        {"rank_check.png", R::check},
        {"skinprevbg.png", R::skinIconBg},
        {"rank_rigoutline.png", R::skinFrame},
        {"rank_rigoutline_locked.png", R::skinFrame},
        {"but_equip.png", R::equipButton},
        {"rankimage0.png", R::portrait},
        {"rankimage1.png", R::portrait},
        {"rankimage2.png", R::portrait},
        {"rankimage3.png", R::portrait},
        {"rankimage4.png", R::portrait},
        {"rankimage5.png", R::portrait},
        {"rankimage0_locked.png", R::portrait},
        {"rankimage1_locked.png", R::portrait},
        {"rankimage2_locked.png", R::portrait},
        {"rankimage3_locked.png", R::portrait},
        {"rankimage4_locked.png", R::portrait},
        {"rankimage5_locked.png", R::portrait},
    };
    return sizes;
}

} // namespace Ui
} // namespace Bake
