#pragma once
// The start-up data files, as text.
#include <string>

namespace Bake
{

// "assets.xml": one catalogue entry per bundle file whose row names an asset class.
std::string assetsXml();
// "appConfig.xml": renderers in order of preference, frame rate, stage and window size.
std::string appConfigXml();
// "config.xml": the tuning values of the layout table.
std::string configXml();
// "universe.xml": the campaign table as continents, areas and castles.
std::string universeXml();
// "manifest_preloader.xml": what the boot preloader loads before the first menu, from the table:
// the art of the main menu, the popup and the area screen's castle panel, then the menu music and
// the page turn.
std::string manifestPreloaderXml();
// "manifest_castle.xml", loaded when a castle opens: the art of play's projectiles and effects,
// then the sounds of play and of coming back from a castle with their voice counts.
std::string manifestCastleXml();
// The voices the preloader gives a sound's buffer (its name without ".caf"): several for sounds
// that overlap themselves (impacts, death cries, explosions, crows), else 1; 0 for a sound whose
// pool its player makes itself, which the manifest leaves out.
int preloadVoices(const std::string& soundName);

// Shortest text that reads back as the same float ("17.52174", "-201", "0.35").
std::string numberText(float value);
// Escapes the five XML special characters.
std::string xmlEscape(const std::string& text);

} // namespace Bake
