#pragma once
// The pictures of the loading screen, drawn to the boot layout (table/Layout.h): the splash
// (with the bar's empty track painted where the frame's opening lies), the bar segment and
// the frame that is drawn over the bar.
#include <cairo.h>

namespace Bake
{

// Each returns a new ARGB32 surface of the picture's size; the caller destroys it.
cairo_surface_t* drawSplash();
cairo_surface_t* drawBarSegment();
cairo_surface_t* drawLoadingFrame();

// The loading screen as the game composes it, the bar `fraction` full (for the proof sheet).
cairo_surface_t* drawLoadingScreen(cairo_surface_t* splash, cairo_surface_t* segment, cairo_surface_t* frame,
                                   double fraction);

} // namespace Bake
