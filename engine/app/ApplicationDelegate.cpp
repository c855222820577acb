/*
 * Gives the delegate base its destructor and an endMainLoop that ignores the status.
 */
#include "engine/app/ApplicationDelegate.h"

namespace Weft
{

ApplicationDelegate::~ApplicationDelegate() = default;

void ApplicationDelegate::endMainLoop(int) {}

} // namespace Weft
