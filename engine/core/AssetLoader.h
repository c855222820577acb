#pragma once
// Fills one asset from its file. The loader class of an asset class is that class name followed by
// "Loader" ("Texture" gives "TextureLoader"); the asset manager finds loaders by that name.
#include "engine/core/Object.h"

#include <string>

namespace Weft
{

class Asset;

class AssetLoader : public Object
{
    WEFT_DECLARE_CLASS(AssetLoader)
public:
    // Never registered. The file path starts as the given name (not a generated one).
    explicit AssetLoader(const std::string& name = s_defaultName);

    // Fills asset from the file; called again on every load request for the same asset.
    virtual void load(Asset* asset) = 0;

    const std::string& getFilePath() const { return m_strFilePath; }
    void setFilePath(const std::string& filePath) { m_strFilePath = filePath; }

    // The file path resolved inside the resource folder; empty when it is not there or would leave
    // the folder (absolute, or with ".." components). The path comes from data: loaders open files
    // only through this (or through platform services that resolve the same way).
    std::string resolveFilePath() const;

protected:
    std::string m_strFilePath;
};

} // namespace Weft
