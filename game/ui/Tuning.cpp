/*
 * Reads layout numbers by member index in two stages: the getters first fetch the declared default
 * through the class information, which needs no ConfigGVK object, then let a live object overwrite
 * it.
 */
#include "game/ui/Tuning.h"

#include "engine/core/Property.h"

namespace Gravelkeep
{

template <class T>
T Tuning::getDefault(size_t index)
{
    // The cast gives null when the member has another type, so such an index ends in T{} instead
    // of a misread value.
    const auto* declaration =
        dynamic_cast<const Weft::Property<T>*>(ConfigGVK::getClassInfoStatic()->getProperty(index));
    return declaration && declaration->hasDefault() ? declaration->getDefault() : T{};
}

// The template's body is visible only in this file, so a further type needs its own line here to
// link.
template float Tuning::getDefault<float>(size_t);
template Weft::Vector2f Tuning::getDefault<Weft::Vector2f>(size_t);
template int Tuning::getDefault<int>(size_t);

float Tuning::getFloat(size_t index)
{
    const float fallback = getDefault<float>(index);
    float value = fallback;
    if (const ConfigGVK* config = ConfigGVK::getInstance())
        config->getFloatByIndex(value, index, fallback);
    return value;
}

Weft::Vector2f Tuning::getVector2(size_t index)
{
    const Weft::Vector2f fallback = getDefault<Weft::Vector2f>(index);
    Weft::Vector2f value = fallback;
    if (const ConfigGVK* config = ConfigGVK::getInstance())
        config->getVector2ByIndex(value, index, fallback);
    return value;
}

int Tuning::getInt(size_t index)
{
    const int fallback = getDefault<int>(index);
    int value = fallback;
    if (const ConfigGVK* config = ConfigGVK::getInstance())
        config->getIntByIndex(value, index, fallback);
    return value;
}

} // namespace Gravelkeep
