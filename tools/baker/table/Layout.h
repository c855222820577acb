#pragma once
// Layout shared by the art and "config.xml": every position the pictures are drawn to fit, in the
// centred 1024 by 768 design space (origin at the screen centre, y pointing down, stage units).
// Pictures are drawn at their pixel size centred on their sprite's pivot, so an art size here is
// also the size on screen. A value with a tuning member is written into "config.xml" from
// tuningOverrides(), so the art and the game can never disagree.
#include <vector>

namespace Bake
{
namespace Layout
{

struct Vec2
{
    float x, y;
};

struct Size
{
    int width, height;
};

constexpr Size screen{1024, 768};

// Boot: splash, loading bar and its frame.
namespace Boot
{
constexpr Size splash = screen;                // "Default.png"
constexpr int barSegmentWidth = 23;            // "loading_barSegment.png", exactly
constexpr int barSegmentHeight = 14;
constexpr float barLength = 403;               // full bar in stage units
constexpr float barX = -201;                   // left end of the bar
constexpr float barY = 240;                    // vertical centre of the bar, below the castle
constexpr Vec2 barPivot{barSegmentWidth / 2.0f, 0}; // keeps the left end fixed while x scales
constexpr float barMaxScaleX = barLength / barSegmentWidth;
constexpr Vec2 framePos{0, barY}; // "loading_frame.png" centre
constexpr Size frame{448, 40};
constexpr Size frameOpening{411, 20};          // clear window the bar shows through, centred
} // namespace Boot

// Main menu: the five buttons stand in one centred column.
namespace MainMenu
{
constexpr float buttonTop = -40;       // y of the first button
constexpr float buttonSpacing = 65;    // y step between buttons
constexpr float buttonScale = 1;
constexpr Size button{300, 58};        // "button_mainMenu_up.png" / "_down.png"
constexpr Size buttonLabel{220, 36};   // "text_NewGame_up.png" and the other word images
constexpr Size rankIcon{48, 48};       // "icon_rank_brown.png" / "icon_rank_white.png"
constexpr Vec2 copyrightPos{0, 334};   // "MainMenuCopyright.png"
constexpr Size copyright{560, 32};     // lettering about 14 px high
constexpr Vec2 creditsPos{0, 60};      // "credits.png" centre
// Below the title of the menu's background (its lowest ink at y -190) and clear of the back
// button's right end (x -336).
constexpr Size credits{640, 470};
constexpr Vec2 creditsBackPos{-411, 275};
} // namespace MainMenu

// The game view's repeating background tile. The game maps texture row v (0..1 down the tile,
// repeating) to world y = (v + offset) * halfScreenWidth / scale, whatever the camera does; the
// offset puts the ground line's row on the ground's top (world y 425).
namespace Background
{
constexpr int tileSize = 1024;        // every "bg*.jpg" / "background_*.jpg" tile is square
constexpr int groundRow = 832;        // sky and scenery above, a short band of earth below
constexpr float textureScale = 0.19f; // the tuning default, on both axes
constexpr float worldGroundY = 425;
constexpr float halfScreenWidth = screen.width / 2.0f;
constexpr float textureOffsetY()
{
    const float offset = worldGroundY * textureScale / halfScreenWidth - float(groundRow) / tileSize;
    return offset < 0 ? offset + 1 : offset;
}
constexpr Vec2 textureOffset{0, textureOffsetY()};
} // namespace Background

// Back button shared by the continent, region, area and rank screens.
constexpr Vec2 backButtonPos{-411, 276};
constexpr Size backButton{150, 64};    // "button_regionBack.png" / "_down.png"

// Rank screen: a horizontal strip of six cards; card r stands at (r * cardSpacing, 0).
// Card-relative positions are given in the card's own space (its centre at the origin).
namespace Rank
{
// Wide enough that the neighbours of the card on show lie wholly beyond the screen's edges.
constexpr float cardSpacing = 760;
constexpr Vec2 cardScale{1, 1};

constexpr Vec2 headerPos{0, -318};     // "ranks_header.png"
constexpr Size header{460, 84};
constexpr Size fader{200, 768};        // "ranks_fade0.png" (left), "ranks_fade1.png" (right)
// The faders' outer edges lie at x = -608.5 and +608.5 (placed by the game from their width).
constexpr float faderOuterEdge = 608.5f;

constexpr Vec2 descriptionBarPos{40, 318}; // "ach_bgbar.png"
constexpr Size descriptionBar{700, 44};
constexpr float descriptionTextSize = 24;  // left-aligned, font cell size
constexpr Vec2 descriptionTextPos{-294, 306}; // top left of the text line, inside the bar

constexpr Vec2 portraitPos{-95, -50};  // "rankimage<r>.png" / "rankimage<r>_locked.png"
constexpr Size portrait{200, 260};
constexpr Vec2 kingOffset{0, 0};       // extra offset of rank 5's portrait

constexpr Vec2 achieveHeaderPos{105, -160}; // "rank_toptext.png"
constexpr Size achieveHeader{200, 32};
constexpr Vec2 achieveOffset{0, 44};   // first row relative to the header
constexpr Vec2 achieveSpacing{0, 46};  // each next row
constexpr Size achieveRow{200, 40};    // "rank_achbg.png" and "rank_achbg_green.png"
constexpr float achieveLabelSize = 16; // centred label, font cell size
constexpr Vec2 achieveLabelPos{0, -8}; // top centre of the label, row-relative
constexpr Vec2 achieveInfoPos{-82, 0}; // "icon_achiev_info.png" / "icon_info_highlight.png"
constexpr Size achieveInfo{28, 28};
constexpr Vec2 achieveCheckBgPos{82, 0}; // "rank_checkbg.png", row-relative
constexpr Size checkBg{28, 28};
constexpr Vec2 checkPos{0, 0};         // "rank_check.png" inside its check background
constexpr Size check{24, 24};

constexpr Vec2 skinPos{0, 170};        // skin container, card-relative
constexpr Size skinFrame{400, 150};    // "rank_rigoutline.png" and "rank_rigoutline_locked.png"
constexpr Vec2 skinIconPos{-130, 0};   // "skinprevbg.png", skin-container-relative
constexpr Size skinIconBg{96, 96};
constexpr Vec2 skinIconScale{1.4f, 1.4f}; // the skin's large cluster picture on its background
constexpr Vec2 skinLabelPos{-60, -52}; // top left of the skin name (size 24)
constexpr Vec2 skinCheckPos{160, -40}; // "rank_checkbg.png" of the equipped tick
constexpr Vec2 skinButtonPos{40, 32};  // "but_equip.png"
constexpr Size equipButton{140, 44};

// Scrolling: a strip slower than snapMinSpeed (units per second) snaps to the nearest card
// within snapTime seconds; a finger resting longer than touchIdleTime before release stops it.
constexpr float snapMinSpeed = 240;
constexpr float snapTime = 0.35f;
constexpr float touchIdleTime = 0.12f;
} // namespace Rank

// Victory screen: the medal above the shot count, the OK button below it.
namespace Victory
{
constexpr float shotsCrushedFontSize = 28; // fits between the medal and the button
} // namespace Victory

// One tuning override written into "config.xml".
struct TuningValue
{
    enum class Type
    {
        Number, // F and I members
        Vector, // "(x, y)"
        Rect,   // "(minX, minY, maxX, maxY)"
    };
    const char* member; // exact tuning member name
    Type type;
    float v[4];
};

// Every layout value above that has a tuning member, in member index order.
const std::vector<TuningValue>& tuningOverrides();

} // namespace Layout
} // namespace Bake
