#pragma once
// The world art: castle pieces, characters, projectiles and skins, the trebuchet, effects and
// background tiles. Each part adds its drawing jobs; the group runs them on several threads.
#include "common/Paint.h"
#include "common/Rng.h"
#include "world/ArtSink.h"

#include <functional>
#include <string>
#include <vector>

namespace Bake
{

// One unit of work: writes one or more files through the sink. Jobs share nothing, so they may run
// in any order on any thread; each seeds its generators from its file names.
struct ArtJob
{
    std::string name;
    std::function<bool(const ArtSink&)> run;
};

// A job that draws one picture of its table size with a generator seeded by the name.
ArtJob drawJob(const std::string& name, std::function<void(Canvas&, Rng&)> draw);

void addPieceJobs(std::vector<ArtJob>& jobs);
void addProjectileJobs(std::vector<ArtJob>& jobs);
void addTrebuchetJobs(std::vector<ArtJob>& jobs);
void addEffectJobs(std::vector<ArtJob>& jobs);
void addTutorialJobs(std::vector<ArtJob>& jobs);
void addBackgroundJobs(std::vector<ArtJob>& jobs);

} // namespace Bake
