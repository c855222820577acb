/*
 * Measures text with cairo, turns it into outline paths and paints those paths with an Ink.
 * Positions are worked out from the measured ink or the advance width, and the drawing methods for
 * lines and blocks all end in paintPath. The fitting methods only measure and return a size, which
 * the caller passes on to a drawing method. The face and size live in the cairo context, so
 * setFace must run before anything is measured. The font faces are shared statics, filled on first
 * use; loadFaces fills them before threads start.
 */
#include "interface/Letters.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Bake
{
namespace Ui
{

namespace
{

// Both the face cache and loadFaces walk this list. A Typeface left out of it is not found in the
// cache and is drawn with the fallback face.
constexpr Typeface allFaces[] = {Typeface::Chancery, Typeface::RomanBold, Typeface::GaramondBold,
                                 Typeface::GaramondRegular, Typeface::GaramondItalic};

// A missing font file must not stop the bake: fall back to fontconfig's serif.
cairo_font_face_t* fallbackFace()
{
    // Created once and kept for the whole run, so that loadFaces can recognise the fallback by
    // comparing pointers.
    static cairo_font_face_t* face =
        cairo_toy_font_face_create("serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    return face;
}

// Every face fetched once, under the thread-safe static initialisation: the shared cache of
// Lettering is not safe to fill from several threads.
cairo_font_face_t* faceFor(Typeface face)
{
    static const std::map<Typeface, cairo_font_face_t*> faces = [] {
        std::map<Typeface, cairo_font_face_t*> loaded;
        for (Typeface f : allFaces)
            loaded[f] = Lettering::cairoFace(f);
        return loaded;
    }();
    const auto found = faces.find(face);
    return found != faces.end() && found->second ? found->second : fallbackFace();
}

// Edges of the inked area relative to the text origin on the baseline. The y axis points down, so
// top is negative for letters standing on the line.
struct LineInk
{
    double top, bottom, left, right;
};

// Measures with whatever face and size the context holds at the moment, so call it after setFace.
// Text without ink gives four equal edges or an empty box.
LineInk inkOf(cairo_t* cr, const std::string& text)
{
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return {e.y_bearing, e.y_bearing + e.height, e.x_bearing, e.x_bearing + e.width};
}

} // namespace

Ink Ink::gilt()
{
    return {rgbHex(0xF7DC7A), rgbHex(0xD4A93A), rgbHex(0x9A7420)};
}

Ink Ink::giltPressed()
{
    return {rgbHex(0xFFF8DC), rgbHex(0xFBE9A6), rgbHex(0xE2BE5A)};
}

Ink Ink::cream()
{
    return {rgbHex(0xFBF4E2), rgbHex(0xF0E2BE), rgbHex(0xD9C08C)};
}

Ink Ink::quill()
{
    Ink ink{rgbHex(0x3A2414), rgbHex(0x2F1C10), rgbHex(0x24150B)};
    ink.outline = 0;
    return ink;
}

// Three equal gradient stops make a flat fill, so paintPath needs no separate case for a single
// colour.
Ink Ink::plain(const Rgb& colour, double outline)
{
    Ink ink{colour, colour, colour};
    ink.outline = outline;
    return ink;
}

// Returns false if at least one face had to be replaced by the fallback; lettering still works
// then. The first faceFor call fills the whole cache, which is why one run of this before the
// threads start is enough.
bool Letters::loadFaces()
{
    bool all = true;
    for (Typeface face : allFaces)
        all = faceFor(face) != fallbackFace() && all;
    return all;
}

void Letters::setFace(cairo_t* cr, Typeface face, double size)
{
    cairo_set_font_face(cr, faceFor(face));
    cairo_set_font_size(cr, size);
    // Unhinted outlines: the same shapes whatever the size, and no dependence on the machine.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    // The context keeps its own copy of the options, so this one can be released at once.
    cairo_font_options_destroy(options);
}

// Measures once at size 100 and scales, which works because unhinted outlines grow in proportion
// to the size. Ink 400 wide and 80 high at size 100, put into a 200 by 60 box, gives the smaller
// of 50 and 75, so 50. The context is left at size 100, so the size must be set again before
// drawing.
double Letters::fitLine(cairo_t* cr, Typeface face, const std::string& text, double maxWidth, double maxHeight,
                        double maxSize)
{
    setFace(cr, face, 100);
    const LineInk ink = inkOf(cr, text);
    const double w = ink.right - ink.left, h = ink.bottom - ink.top;
    // Empty or blank text has no ink to divide by, and it fits at whatever size is allowed.
    if (w <= 0 || h <= 0)
        return maxSize;
    return std::min({maxSize, 100 * maxWidth / w, 100 * maxHeight / h});
}

void Letters::lineCentred(cairo_t* cr, Typeface face, double size, const std::string& text, double cx, double cy,
                          const Ink& ink)
{
    setFace(cr, face, size);
    const LineInk box = inkOf(cr, text);
    // The origin is moved so that the ink, not the advance, is centred. With ink from 2 to 102 and
    // cx 200, x becomes 148 and the ink covers 150 to 250.
    const double x = cx - (box.left + box.right) / 2;
    const double y = cy - (box.top + box.bottom) / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    paintPath(cr, ink, y + box.top, y + box.bottom);
}

// Unlike the ink width, the advance counts the space around the glyphs and any trailing blanks. It
// also leaves the face and size set, which lineAt relies on when it calls inkOf next.
double Letters::advance(cairo_t* cr, Typeface face, double size, const std::string& text)
{
    setFace(cr, face, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return e.x_advance;
}

void Letters::lineAt(cairo_t* cr, Typeface face, double size, const std::string& text, double x, double baseline,
                     Align align, const Ink& ink)
{
    const double width = advance(cr, face, size, text);
    const double left = align == Align::Left ? x : align == Align::Centre ? x - width / 2 : x - width;
    const LineInk box = inkOf(cr, text);
    cairo_new_path(cr);
    cairo_move_to(cr, left, baseline);
    cairo_text_path(cr, text.c_str());
    paintPath(cr, ink, baseline + box.top, baseline + box.bottom);
}

// Breaks greedily: a word joins the line while the advance still fits, otherwise it starts the
// next one. A word wider than maxWidth is kept whole on a line of its own.
std::vector<std::string> Letters::wrap(cairo_t* cr, Typeface face, double size, const std::string& text,
                                       double maxWidth)
{
    setFace(cr, face, size);
    std::vector<std::string> lines;
    size_t start = 0;
    // The comparison includes the end of the text, so empty text gives one empty line and a
    // closing newline gives an empty last line.
    while (start <= text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string paragraph = text.substr(start, end - start);
        std::string line;
        size_t p = 0;
        while (p < paragraph.size())
        {
            size_t q = paragraph.find(' ', p);
            if (q == std::string::npos)
                q = paragraph.size();
            const std::string word = paragraph.substr(p, q - p);
            const std::string candidate = line.empty() ? word : line + " " + word;
            cairo_text_extents_t e;
            cairo_text_extents(cr, candidate.c_str(), &e);
            if (!line.empty() && e.x_advance > maxWidth)
            {
                lines.push_back(line);
                line = word;
            }
            else
                line = candidate;
            p = q + 1;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Tries sizes downward in steps of 0.25, wrapping again each time, because the breaks change with
// the size and the result cannot simply be scaled as in fitLine. If nothing above 4 fits, 4 is
// returned without a test, so the text may then overflow.
double Letters::fitBlock(cairo_t* cr, Typeface face, const std::string& text, double maxWidth, double maxHeight,
                         double lineStep, double maxSize)
{
    for (double size = maxSize; size > 4; size -= 0.25)
    {
        const std::vector<std::string> lines = wrap(cr, face, size, text, maxWidth);
        double top = 1e9, bottom = -1e9, widest = 0;
        for (size_t k = 0; k < lines.size(); ++k)
        {
            const LineInk ink = inkOf(cr, lines[k]);
            const double baseline = double(k) * lineStep * size;
            top = std::min(top, baseline + ink.top);
            bottom = std::max(bottom, baseline + ink.bottom);
            // Width runs from the origin, or from the ink's left edge if that hangs out further.
            // Ink from -3 to 97 counts as 100, ink from 2 to 97 as 97.
            widest = std::max(widest, ink.right - std::min(0.0, ink.left));
        }
        if (widest <= maxWidth && bottom - top <= maxHeight)
            return size;
    }
    return 4;
}

// Works in two passes: the first finds the height of the ink with the first baseline at 0, the
// second shifts all lines by one amount. Pass the same maxWidth and lineStep as to fitBlock, or
// the lines break differently from those it measured.
void Letters::block(cairo_t* cr, Typeface face, double size, const std::string& text, double maxWidth, double x,
                    double cy, double lineStep, Align align, const Ink& ink)
{
    const std::vector<std::string> lines = wrap(cr, face, size, text, maxWidth);
    double top = 1e9, bottom = -1e9;
    for (size_t k = 0; k < lines.size(); ++k)
    {
        const LineInk box = inkOf(cr, lines[k]);
        top = std::min(top, double(k) * lineStep * size + box.top);
        bottom = std::max(bottom, double(k) * lineStep * size + box.bottom);
    }
    if (lines.empty() || bottom < top)
        return;
    const double shift = cy - (top + bottom) / 2;
    // All lines go into one path, so one gradient spans the block and no line's outline is painted
    // over its neighbour's fill.
    cairo_new_path(cr);
    for (size_t k = 0; k < lines.size(); ++k)
    {
        cairo_text_extents_t e;
        cairo_text_extents(cr, lines[k].c_str(), &e);
        const double left = align == Align::Left ? x : align == Align::Centre ? x - e.x_advance / 2 : x - e.x_advance;
        cairo_move_to(cr, left, shift + double(k) * lineStep * size);
        cairo_text_path(cr, lines[k].c_str());
    }
    paintPath(cr, ink, shift + top, shift + bottom);
}

// Paints from the back forward: halo, outline, fill. Strokes lie half inside the path, so their
// widths are doubled and the fill then covers the inner half. The path is used up, since
// cairo_restore does not bring it back.
void Letters::paintPath(cairo_t* cr, const Ink& ink, double top, double bottom)
{
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (ink.halo > 0)
    {
        // Two soft rings: the halo fades outward instead of ending in a hard edge.
        for (int ring = 2; ring >= 1; --ring)
        {
            cairo_set_source_rgba(cr, ink.haloColour.r, ink.haloColour.g, ink.haloColour.b, ink.haloAlpha / 2);
            // With outline 2 and halo 4 the rings are 12 and 8 wide. The inner zone is covered by
            // both and so comes out darker.
            cairo_set_line_width(cr, 2 * (ink.outline + ink.halo * ring / 2));
            cairo_stroke_preserve(cr);
        }
    }
    if (ink.outline > 0)
    {
        cairo_set_source_rgba(cr, ink.outlineColour.r, ink.outlineColour.g, ink.outlineColour.b, ink.outlineAlpha);
        cairo_set_line_width(cr, 2 * ink.outline);
        cairo_stroke_preserve(cr);
    }
    // The gradient is at least one unit long, so ink with no height does not collapse it to a
    // point.
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, top, 0, std::max(bottom, top + 1));
    cairo_pattern_add_color_stop_rgb(fill, 0, ink.top.r, ink.top.g, ink.top.b);
    cairo_pattern_add_color_stop_rgb(fill, 0.5, ink.middle.r, ink.middle.g, ink.middle.b);
    cairo_pattern_add_color_stop_rgb(fill, 1, ink.bottom.r, ink.bottom.g, ink.bottom.b);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    cairo_restore(cr);
}

} // namespace Ui
} // namespace Bake
