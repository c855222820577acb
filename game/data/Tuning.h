#pragma once
// Reading one tuning value by its index, with the default given at the call: the value of the
// loaded ConfigGVK, or the default when there is none (tests that build widgets without one).
#include "game/data/ConfigGVK.h"

namespace Gravelkeep
{

typedef ConfigGVK::TuningIndex Tuning;

inline float tuningFloat(size_t index, float fallback)
{
    float value = fallback;
    if (const ConfigGVK* config = ConfigGVK::getInstance())
        config->getFloatByIndex(value, index, fallback);
    return value;
}

inline Weft::Vector2f tuningVector2(size_t index, const Weft::Vector2f& fallback)
{
    Weft::Vector2f value = fallback;
    if (const ConfigGVK* config = ConfigGVK::getInstance())
        config->getVector2ByIndex(value, index, fallback);
    return value;
}

inline int tuningInt(size_t index, int fallback)
{
    int value = fallback;
    if (const ConfigGVK* config = ConfigGVK::getInstance())
        config->getIntByIndex(value, index, fallback);
    return value;
}

inline Weft::Rectanglef tuningRect(size_t index, const Weft::Rectanglef& fallback)
{
    Weft::Rectanglef value = fallback;
    if (const ConfigGVK* config = ConfigGVK::getInstance())
        config->getRectByIndex(value, index, fallback);
    return value;
}

} // namespace Gravelkeep
