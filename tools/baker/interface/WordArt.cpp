// Lettered pictures of the word table (banners excepted, which their own art files draw).
#include "interface/ArtCatalogue.h"
#include "interface/Letters.h"
#include "interface/WordTable.h"

#include <algorithm>

namespace Bake
{
namespace Ui
{

namespace
{

// Pixels left clear between a word's ink (outline and halo included) and the picture's edges.
constexpr double kClearRoom = 4;

void letterButtonWord(Canvas& canvas, const WordImage& word, bool heading)
{
    cairo_t* cr = canvas.cr();
    const bool pressed = word.state == WordState::Pressed;
    const Ink ink = pressed ? Ink::giltPressed() : Ink::gilt();
    // Clear room beyond the outline on every side, and the pressed shift below.
    const double margin = ink.outline + kClearRoom;
    const double boxW = canvas.width() - 2 * margin, boxH = canvas.height() - 2 * margin - 1;
    const double size = Letters::fitLine(cr, Typeface::GaramondBold, word.text, boxW, boxH, heading ? 40 : 200);
    Letters::lineCentred(cr, Typeface::GaramondBold, size, word.text, 0, pressed ? 0.5 : -0.5, ink);
}

void letterLightLine(Canvas& canvas, const WordImage& word)
{
    cairo_t* cr = canvas.cr();
    Ink ink = Ink::cream();
    ink.halo = 2;
    ink.haloAlpha = 0.3;
    const double margin = ink.outline + ink.halo + kClearRoom;
    const double size = Letters::fitLine(cr, Typeface::GaramondBold, word.text, canvas.width() - 2 * margin,
                                         canvas.height() - 2 * margin, 40);
    Letters::lineCentred(cr, Typeface::GaramondBold, size, word.text, 0, 0, ink);
}

void letterQuill(Canvas& canvas, const WordImage& word)
{
    cairo_t* cr = canvas.cr();
    Ink ink = Ink::quill();
    // A faint parchment halo lifts the ink off mottled paper without looking outlined.
    ink.halo = 1.5;
    ink.haloColour = Palette::parchment.highlight;
    ink.haloAlpha = 0.6;
    const double margin = 4;
    const double lineStep = 1.1;
    const double width = canvas.width() - 2 * margin;
    const double size =
        Letters::fitBlock(cr, Typeface::Chancery, word.text, width, canvas.height() - 2 * margin, lineStep, 34);
    Letters::block(cr, Typeface::Chancery, size, word.text, width, 0, 0, lineStep, Align::Centre, ink);
}

void letterNumeral(Canvas& canvas, const WordImage& word)
{
    cairo_t* cr = canvas.cr();
    const Ink ink = Ink::gilt();
    const double margin = ink.outline + 2;
    const double boxW = canvas.width() - 2 * margin, boxH = canvas.height() - 2 * margin;
    // Fit the width, then stretch upright to the height: tall, heavy figures.
    const double size = Letters::fitLine(cr, Typeface::RomanBold, word.text, boxW, boxH, 200);
    Letters::setFace(cr, Typeface::RomanBold, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, word.text, &e);
    const double stretch = std::clamp(boxH / std::max(1.0, e.height), 1.0, 1.5);
    cairo_save(cr);
    cairo_scale(cr, 1, stretch);
    Ink thinner = ink;
    thinner.outline = ink.outline / stretch * 1.15;
    Letters::lineCentred(cr, Typeface::RomanBold, size, word.text, 0, 0, thinner);
    cairo_restore(cr);
}

} // namespace

void addWordArt(ArtCatalogue& catalogue)
{
    for (const WordImage& word : wordImages)
    {
        switch (word.style)
        {
        case WordStyle::Button:
        case WordStyle::Heading:
            catalogue.add(word.name, [&word](Canvas& canvas, Rng&) {
                letterButtonWord(canvas, word, word.style == WordStyle::Heading);
            });
            break;
        case WordStyle::Light:
            catalogue.add(word.name, [&word](Canvas& canvas, Rng&) { letterLightLine(canvas, word); });
            break;
        case WordStyle::Quill:
            catalogue.add(word.name, [&word](Canvas& canvas, Rng&) { letterQuill(canvas, word); });
            break;
        case WordStyle::Numeral:
            catalogue.add(word.name, [&word](Canvas& canvas, Rng&) { letterNumeral(canvas, word); });
            break;
        case WordStyle::Banner:
            break;
        }
    }
}

} // namespace Ui
} // namespace Bake
