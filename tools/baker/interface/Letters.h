#pragma once
// Lettering with cairo from our free faces: single lines fitted into a box, wrapped blocks,
// gilt or ink fills with the dark outline that keeps words legible over any picture.
#include "common/Lettering.h"
#include "common/Style.h"

#include <cairo.h>
#include <string>
#include <vector>

namespace Bake
{
namespace Ui
{

// How lettering is filled: a vertical gradient over the ink box, an outline of `outline`
// pixels outside the glyphs (0 for none) and a soft halo behind (0 for none).
struct Ink
{
    Rgb top, middle, bottom;
    double outline = 2.0;
    Rgb outlineColour = Palette::outline;
    double outlineAlpha = 0.92;
    Rgb haloColour = Palette::outline;
    double halo = 0; // halo width in pixels beyond the outline
    double haloAlpha = 0.35;

    static Ink gilt();
    static Ink giltPressed(); // lighter, for the pressed state
    static Ink cream();
    static Ink quill(); // dark brown ink, no outline
    static Ink plain(const Rgb& colour, double outline = 0);
};

enum class Align
{
    Left,
    Centre,
    Right,
};

class Letters
{
public:
    // Fetches every face once, before threads draw with them.
    static bool loadFaces();

    static void setFace(cairo_t* cr, Typeface face, double size);
    // Largest size (at most maxSize) at which the line's ink fits maxWidth by maxHeight.
    static double fitLine(cairo_t* cr, Typeface face, const std::string& text, double maxWidth, double maxHeight,
                          double maxSize);
    // One line with its ink box centred on (cx, cy).
    static void lineCentred(cairo_t* cr, Typeface face, double size, const std::string& text, double cx, double cy,
                            const Ink& ink);
    // One line on a baseline, aligned on x by its advance width.
    static void lineAt(cairo_t* cr, Typeface face, double size, const std::string& text, double x, double baseline,
                       Align align, const Ink& ink);
    // Width of the line's advance at the face and size.
    static double advance(cairo_t* cr, Typeface face, double size, const std::string& text);

    // Breaks text into lines no wider than maxWidth ('\n' always breaks).
    static std::vector<std::string> wrap(cairo_t* cr, Typeface face, double size, const std::string& text,
                                         double maxWidth);
    // Largest size at which the wrapped text fits the box, lines `lineStep` sizes apart.
    static double fitBlock(cairo_t* cr, Typeface face, const std::string& text, double maxWidth, double maxHeight,
                           double lineStep, double maxSize);
    // Wrapped lines, the block's ink centred vertically on cy; x is the left edge, centre or
    // right edge of the lines by align.
    static void block(cairo_t* cr, Typeface face, double size, const std::string& text, double maxWidth, double x,
                      double cy, double lineStep, Align align, const Ink& ink);

    // Fills the current path (text outlines) with the ink; the gradient spans top..bottom.
    static void paintPath(cairo_t* cr, const Ink& ink, double top, double bottom);
};

} // namespace Ui
} // namespace Bake
