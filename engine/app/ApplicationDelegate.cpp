#include "engine/app/ApplicationDelegate.h"

namespace Weft
{

ApplicationDelegate::~ApplicationDelegate() = default;

} // namespace Weft
