#pragma once
// The layout size of the screen in stage units, from the application; without one (widgets
// built in tests) the virtual tablet's.
#include "engine/app/Application.h"
#include "engine/core/Vector2.h"

namespace Gravelkeep
{

inline Weft::Vector2f designScreenSize()
{
    if (const Weft::Application* application = Weft::Application::getInstance())
        return application->getDesignScreenSize();
    return Weft::Application::designScreenSize(
        Weft::Vector2<int>(static_cast<int>(Weft::Application::kBootStageWidth),
                           static_cast<int>(Weft::Application::kBootStageHeight)),
        true);
}

} // namespace Gravelkeep
