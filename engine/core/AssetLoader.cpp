/*
 * Keeps the path unresolved and resolves it anew on each call, so a path replaced by the setter or
 * a property takes effect.
 */
#include "engine/core/AssetLoader.h"

#include "engine/core/Platform.h"
#include "engine/core/Property.h"

namespace Weft
{

WEFT_CLASS_NO_FACTORY(AssetLoader, Object)
void AssetLoader::bindClass(ClassInfo& info)
{
    WEFT_MEMBER("std::string", m_strFilePath);
}

AssetLoader::AssetLoader(const std::string& name) : Object(name, false), m_strFilePath(name) {}

std::string AssetLoader::resolveFilePath() const
{
    return Platform::getResourcePath(m_strFilePath);
}

} // namespace Weft
