// The entry point: the game's application on the stack, run until the platform loop ends,
// destroyed before returning so every destructor runs.
#include "engine/app/ApplicationDelegate.h"
#include "game/data/Achievements.h"
#include "game/flow/GravelkeepApp.h"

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

    Gravelkeep::Achievements::setGameServicesSource(&applicationGameServices);
    int result = 0;
    {
        Gravelkeep::GravelkeepApp application;
        result = application.run(argc, argv);
    }
    Gravelkeep::Achievements::setGameServicesSource(nullptr);
    return result;
}
