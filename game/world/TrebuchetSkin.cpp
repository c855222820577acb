/*
 * Keeps the trebuchet looks in one constant table and hands out rows by skin id. The lookup goes
 * by position and does not read m_id, so rows may not be reordered or left out without changing
 * what an id shows. The returned pointer refers to static storage: callers never free it, and it
 * stays valid for the whole process.
 */
#include "game/world/TrebuchetSkin.h"

namespace Gravelkeep
{

namespace
{
// Machine set n and ammunition set n put the digit n before ".png"; set 0 has none. Skins 3 and
// 5 swap machine sets.
const TrebuchetSkin s_skins[kTrebuchetSkinCount] = {
    {0, "None", "trebuchet_arm.png", "trebuchet_balast.png", "trebuchet_foreground.png", "trebuchet_background.png",
     {"ammo_rockSmall.png", "ammo_clusterSmall.png", "ammo_rockMed.png", "ammo_clusterMedium.png",
      "ammo_rockLarge.png", "ammo_clusterLarge.png"},
     nullptr, 0.0f},
    {1, "Dirt Clods", "trebuchet_arm1.png", "trebuchet_balast1.png", "trebuchet_foreground1.png",
     "trebuchet_background1.png",
     {"ammo_rockSmall1.png", "ammo_clusterSmall1.png", "ammo_rockMed1.png", "ammo_clusterMedium1.png",
      "ammo_rockLarge1.png", "ammo_clusterLarge1.png"},
     "launchsound1", 0.8f},
    {2, "Kittens", "trebuchet_arm2.png", "trebuchet_balast2.png", "trebuchet_foreground2.png",
     "trebuchet_background2.png",
     {"ammo_rockSmall2.png", "ammo_clusterSmall2.png", "ammo_rockMed2.png", "ammo_clusterMedium2.png",
      "ammo_rockLarge2.png", "ammo_clusterLarge2.png"},
     "launchsound2", 0.8f},
    {3, "Moneybags", "trebuchet_arm5.png", "trebuchet_balast5.png", "trebuchet_foreground5.png",
     "trebuchet_background5.png",
     {"ammo_rockSmall3.png", "ammo_clusterSmall3.png", "ammo_rockMed3.png", "ammo_clusterMedium3.png",
      "ammo_rockLarge3.png", "ammo_clusterLarge3.png"},
     "launchsound3", 0.8f},
    {4, "Morningstar", "trebuchet_arm4.png", "trebuchet_balast4.png", "trebuchet_foreground4.png",
     "trebuchet_background4.png",
     {"ammo_rockSmall4.png", "ammo_clusterSmall4.png", "ammo_rockMed4.png", "ammo_clusterMedium4.png",
      "ammo_rockLarge4.png", "ammo_clusterLarge4.png"},
     "launchsound4", 0.8f},
    {5, "Victorian", "trebuchet_arm3.png", "trebuchet_balast3.png", "trebuchet_foreground3.png",
     "trebuchet_background3.png",
     {"ammo_rockSmall5.png", "ammo_clusterSmall5.png", "ammo_rockMed5.png", "ammo_clusterMedium5.png",
      "ammo_rockLarge5.png", "ammo_clusterLarge5.png"},
     "launchsound5", 0.8f},
    {6, "Golden Ornate", "trebuchet_arm6.png", "trebuchet_balast6.png", "trebuchet_foreground6.png",
     "trebuchet_background6.png",
     {"ammo_rockSmall6.png", "ammo_clusterSmall6.png", "ammo_rockMed6.png", "ammo_clusterMedium6.png",
      "ammo_rockLarge6.png", "ammo_clusterLarge6.png"},
     "launchsound6", 0.8f},
};
} // namespace

// A new skin needs its row at the end of the table and kTrebuchetSkinCount raised with it, since
// the count sets both the array's size and the range accepted here.
const TrebuchetSkin* getTrebuchetSkin(int id)
{
    // The range is tested before the address is taken: 6 gives the last row, while 7 and -1 give
    // null. Id 0 is a real row whose launch sound is null, so a non-null skin does not promise a
    // sound.
    return id >= 0 && id < kTrebuchetSkinCount ? &s_skins[id] : nullptr;
}

} // namespace Gravelkeep
