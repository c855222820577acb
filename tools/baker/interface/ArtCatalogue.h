#pragma once
// Which painter draws which interface picture. Each art file registers its painters; the bake
// pairs them with the bundle table's rows, which give every picture its size.
#include "common/Paint.h"
#include "common/Rng.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Bake
{
namespace Ui
{

// Draws one picture on a canvas of the table's size; the context's origin is the picture's
// centre (the pivot of the sprite that shows it), y down, one unit per pixel.
using Painter = std::function<void(Canvas& canvas, Rng& rng)>;

class ArtCatalogue
{
public:
    void add(const std::string& name, Painter painter);
    // Null when no painter has the name.
    const Painter* find(const std::string& name) const;
    std::vector<std::string> names() const;
    // A name added twice: set by add, reported by the bake.
    const std::vector<std::string>& duplicates() const { return m_duplicates; }

private:
    std::map<std::string, Painter> m_painters;
    std::vector<std::string> m_duplicates;
};

// The art files, one call each.
void addWordArt(ArtCatalogue& catalogue);
void addHudArt(ArtCatalogue& catalogue);
void addFrontEndArt(ArtCatalogue& catalogue);
void addCampaignArt(ArtCatalogue& catalogue);
void addCampaignMaps(ArtCatalogue& catalogue);
// The region and area screens composed as the game shows them, for people to review.
bool writeCampaignProof(const std::string& bundleDir, const std::string& path);
void addPortraitArt(ArtCatalogue& catalogue);
void addRankArt(ArtCatalogue& catalogue);
void addEditorArt(ArtCatalogue& catalogue);

} // namespace Ui
} // namespace Bake
