// Tutorial hint cards: parchment with a gesture icon and the hint lettered in the bold serif.
#include "world/WorldArt.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <sstream>

namespace Bake
{

using namespace Paint;

namespace
{

// The bold serif of the menus (Debian's fonts-ebgaramond, or URW C059 as a stand-in). The face is
// opened once and kept for the whole bake, since cairo may hold it in its caches until exit.
cairo_font_face_t* letteringFace()
{
    static std::once_flag once;
    static FT_Library library = nullptr;
    static FT_Face face = nullptr;
    static cairo_font_face_t* cairoFace = nullptr;
    std::call_once(once, [] {
        if (FT_Init_FreeType(&library) != 0)
            return;
        for (const char* path : {"/usr/share/fonts/opentype/ebgaramond/EBGaramond12-Bold.otf",
                                 "/usr/share/fonts/opentype/ebgaramond/EBGaramond-Bold.otf",
                                 "/usr/share/fonts/opentype/urw-base35/C059-Bold.otf"})
            if (std::filesystem::exists(path) && FT_New_Face(library, path, 0, &face) == 0)
                break;
        if (face)
            cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    });
    return cairoFace;
}

// Greedy word wrap into lines no wider than width.
std::vector<std::string> wrap(cairo_t* cr, const std::string& text, double width)
{
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word, line;
    while (words >> word)
    {
        const std::string candidate = line.empty() ? word : line + " " + word;
        cairo_text_extents_t ext;
        cairo_text_extents(cr, candidate.c_str(), &ext);
        if (!line.empty() && ext.x_advance > width)
        {
            lines.push_back(line);
            line = word;
        }
        else
            line = candidate;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

void tapIcon(cairo_t* cr, double cx, double cy, int kind)
{
    const Rgb ink = rgbHex(0x6E4523);
    // Ripples of a tap.
    for (int i = 1; i <= 2; ++i)
    {
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy + 10, 5 + i * 5, M_PI * 1.1, M_PI * 1.9);
        setColor(cr, ink, 0.7 - i * 0.2);
        cairo_set_line_width(cr, 2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    // A pointing finger.
    cairo_new_path(cr);
    roundedRectPath(cr, cx - 4.5, cy + 6, 9, 26, 4.5);
    roundedRectPath(cr, cx - 5, cy + 22, 20, 18, 6);
    ShadeStyle st;
    st.highlightWidth = 1.5;
    st.shadowWidth = 2;
    st.outlineWidth = 1.6;
    shadedFill(cr, swatchFrom(rgbHex(0xF2C49B), 0.3, 0.3), st);
    if (kind == 1)
    {
        // Swing: an arc with an arrow head.
        cairo_new_path(cr);
        cairo_arc(cr, cx + 2, cy + 30, 30, M_PI * 1.18, M_PI * 1.62);
        setColor(cr, Palette::bannerRed.base);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        const double a = M_PI * 1.62;
        const double ex = cx + 2 + std::cos(a) * 30, ey = cy + 30 + std::sin(a) * 30;
        cairo_new_path(cr);
        polygonPath(cr, {{ex + 5, ey + 1}, {ex - 3, ey - 4}, {ex - 1, ey + 5}});
        setColor(cr, Palette::bannerRed.base);
        cairo_fill(cr);
    }
    else if (kind == 2)
    {
        // Reload: a circling arrow.
        cairo_new_path(cr);
        cairo_arc(cr, cx + 18, cy - 6, 8, M_PI * 0.2, M_PI * 1.7);
        setColor(cr, Palette::bannerRed.base);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        const double a = M_PI * 1.7;
        const double ex = cx + 18 + std::cos(a) * 8, ey = cy - 6 + std::sin(a) * 8;
        cairo_new_path(cr);
        polygonPath(cr, {{ex + 5, ey + 2}, {ex - 1, ey - 5}, {ex - 3, ey + 4}});
        setColor(cr, Palette::bannerRed.base);
        cairo_fill(cr);
    }
}

// cardWidth: the card's share of the picture's width, from its left edge; the rest stays clear.
bool drawHint(const ArtSink& sink, const std::string& name, const std::string& text, int kind,
              double cardWidth = 1.0)
{
    cairo_font_face_t* face = letteringFace();
    if (!face)
    {
        std::fprintf(stderr, "world: no bold serif font found for '%s'\n", name.c_str());
        return false;
    }
    Canvas canvas = sink.canvasFor(name);
    cairo_t* cr = canvas.cr();
    Rng rng(name);
    const double w = canvas.width() * cardWidth, h = canvas.height();
    // Card with burnt edges and a soft drop shadow.
    cairo_new_path(cr);
    roundedRectPath(cr, 5, 6, w - 8, h - 9, 10);
    setColor(cr, Palette::outline, 0.25);
    cairo_fill(cr);
    cairo_new_path(cr);
    roundedRectPath(cr, 2, 2, w - 8, h - 9, 10);
    cairo_path_t* card = cairo_copy_path(cr);
    fillBase(cr, Palette::parchment, 0.06);
    cairo_save(cr);
    cairo_clip(cr);
    speckle(cr, rng, 0, 0, w, h, Palette::parchment.shadow, Palette::parchment.highlight, 0.25, 160, 1.2);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, card);
    cairo_path_destroy(card);
    lightBand(cr, Palette::parchment.detail, 5, 0.55, false);
    lightBand(cr, Palette::parchment.detail, 3, 0.35, true);
    strokeOutline(cr, 2.0);
    cairo_new_path(cr);
    // A full card has the finger on the left and the lettering beside it; a narrow one stacks
    // the lettering under the finger.
    const bool narrow = cardWidth < 1.0;
    tapIcon(cr, narrow ? w / 2 : 38, narrow ? 24 : 40, kind);

    // Lettering: the largest size at which the text fits its area in three lines.
    const double left = narrow ? 12 : 76, right = w - 14, top = narrow ? 68 : 10, bottom = h - 14;
    cairo_set_font_face(cr, face);
    double size = 26;
    std::vector<std::string> lines;
    cairo_font_extents_t fe;
    for (; size > 10; size -= 1)
    {
        cairo_set_font_size(cr, size);
        lines = wrap(cr, text, right - left);
        cairo_font_extents(cr, &fe);
        bool fits = lines.size() <= 3 && fe.height * lines.size() <= bottom - top;
        for (const std::string& line : lines)
        {
            cairo_text_extents_t ext;
            cairo_text_extents(cr, line.c_str(), &ext);
            fits = fits && ext.x_advance <= right - left;
        }
        if (fits)
            break;
    }
    const double lineHeight = fe.height * 0.95;
    double y = top + (bottom - top - lineHeight * lines.size()) / 2 + fe.ascent;
    for (const std::string& line : lines)
    {
        cairo_text_extents_t ext;
        cairo_text_extents(cr, line.c_str(), &ext);
        const double x = left + (right - left - ext.x_advance) / 2;
        cairo_new_path(cr);
        cairo_move_to(cr, x, y);
        cairo_text_path(cr, line.c_str());
        setColor(cr, Palette::parchment.highlight, 0.9);
        cairo_set_line_width(cr, 3);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        setColor(cr, rgbHex(0x3A2A1C));
        cairo_fill(cr);
        y += lineHeight;
    }
    return sink.write(name, canvas);
}

} // namespace

void addTutorialJobs(std::vector<ArtJob>& jobs)
{
    // One job for the three cards: they share the font face.
    jobs.push_back({"TutorialGame00.png", [](const ArtSink& sink) {
                        return drawHint(sink, "TutorialGame00.png", "Tap to go to your trebuchet", 0) &&
                               drawHint(sink, "TutorialGame01.png", "Tap to swing, tap again to release", 1) &&
                               // Shown from the trebuchet's view, where the picture's right
                               // half would run past the screen's right edge: a half card.
                               drawHint(sink, "TutorialGame02.png", "Tap to reload", 2, 0.5);
                    }});
}

} // namespace Bake
