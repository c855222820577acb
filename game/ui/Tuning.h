#pragma once
// Layout values of the screens: the tuning object's member at an index, or that member's declared
// default when no tuning object exists (screens built before start-up, tests). The default is the
// one written in the value table, so no screen repeats a number the table already holds.
#include "engine/core/Vector2.h"
#include "game/data/ConfigGVK.h"

#include <cstddef>

namespace Gravelkeep
{

class Tuning
{
public:
    typedef ConfigGVK::TuningIndex Index;

    static float getFloat(size_t index);
    static Weft::Vector2f getVector2(size_t index);
    static int getInt(size_t index);

    // The declared default of the member at index; the type's zero value for an index that names
    // no member of that type.
    template <class T>
    static T getDefault(size_t index);
};

} // namespace Gravelkeep
