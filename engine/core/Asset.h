#pragma once
// A loadable resource (texture, font, decoded sound) named by its class and object name.
#include "engine/core/Object.h"

#include <cstddef>
#include <string>

namespace Weft
{

class Asset : public Object
{
    WEFT_DECLARE_CLASS(Asset)
public:
    // Assets are registered: one live asset per class and name, found again by later requests.
    explicit Asset(const std::string& name = s_defaultName);

    // Bytes the asset holds; the purge by size takes the largest first.
    virtual size_t getMemorySize() const = 0;
    // From 0 to 1.
    virtual float getLoadProgress() const = 0;
    virtual bool isLoaded() const;
};

} // namespace Weft
