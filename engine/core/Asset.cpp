/*
 * Derives the default loaded state from progress alone, so a subclass need only report 1 when it
 * is ready.
 */
#include "engine/core/Asset.h"

#include "engine/core/Property.h"

namespace Weft
{

WEFT_CLASS_NO_FACTORY(Asset, Object)
void Asset::bindClass(ClassInfo&) {}

Asset::Asset(const std::string& name) : Object(name, true) {}

bool Asset::isLoaded() const
{
    return getLoadProgress() >= 1.0f;
}

} // namespace Weft
