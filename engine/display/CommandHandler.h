#pragma once

namespace Weft
{

// Marks a class that the application's edit commands may be handed to; no data, no operations.
class CommandHandler
{
};

} // namespace Weft
