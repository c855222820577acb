#pragma once
// A fresh object registry for the length of one benchmark function.
#include "engine/core/ObjectRegistry.h"

namespace WeftBench
{

class RegistryScope
{
public:
    RegistryScope() { new Weft::ObjectRegistry(); }
    ~RegistryScope() { Weft::ObjectRegistry::destroyInstance(); }
    RegistryScope(const RegistryScope&) = delete;
    RegistryScope& operator=(const RegistryScope&) = delete;
};

} // namespace WeftBench
