// The entry point: the game's application on the stack, run until the platform loop ends,
// destroyed before returning so every destructor runs.
#include "engine/app/ApplicationDelegate.h"
#include "game/data/Achievements.h"
#include "game/flow/GravelkeepApp.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace
{
// The achievements reach the game service through the application, once launching made one.
Weft::GameServices* applicationGameServices()
{
    const Weft::Application* application = Weft::Application::getInstance();
    return application ? application->getGameServices() : nullptr;
}
} // namespace

int main(int argc, char** argv)
{
    // Help and refused arguments are answered before the application prints anything.
    const int answered = Weft::Platform::answerCommandLine(argc, argv);
    if (answered >= 0)
        return answered;

#ifdef __GLIBC__
    // Decoded images and sounds are large blocks freed right after their upload. A fixed threshold
    // keeps each in its own mapping, so freeing it returns the memory at once; glibc would raise
    // the threshold after the first such free and keep the later ones resident in its heap.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    Gravelkeep::Achievements::setGameServicesSource(&applicationGameServices);
    int result = 0;
    {
        Gravelkeep::GravelkeepApp application;
        result = application.run(argc, argv);
    }
    Gravelkeep::Achievements::setGameServicesSource(nullptr);
    return result;
}
