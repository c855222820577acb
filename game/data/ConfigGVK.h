#pragma once
// The game's tuning values: layout, editor limits, impact-sound forces, fire and play camera.
// Every member, its type and its default are written once, in ConfigGVKValues.inc.
#include "engine/core/Object.h"
#include "engine/core/Property.h"
#include "engine/core/Rectangle.h"
#include "engine/core/Singleton.h"
#include "engine/core/Vector2.h"

#include <cstddef>
#include <string>

// Member type and declared type text of each letter of the value table.
#define GRAVELKEEP_TUNING_TYPE_F float
#define GRAVELKEEP_TUNING_TYPE_V ::Weft::Vector2f
#define GRAVELKEEP_TUNING_TYPE_R ::Weft::Rectanglef
#define GRAVELKEEP_TUNING_TYPE_I int
#define GRAVELKEEP_TUNING_TYPE_S std::string
#define GRAVELKEEP_TUNING_TEXT_F "Weft::Number"
#define GRAVELKEEP_TUNING_TEXT_V "Weft::Vector2D"
#define GRAVELKEEP_TUNING_TEXT_R "Weft::Rect"
#define GRAVELKEEP_TUNING_TEXT_I "int"
#define GRAVELKEEP_TUNING_TEXT_S "std::string"

namespace Gravelkeep
{

class ConfigGVK : public Weft::Object, public Weft::ObjectSingleton<ConfigGVK>
{
    WEFT_DECLARE_CLASS(ConfigGVK)
public:
    // Index of each member, the one readers pass: ConfigGVK::TuningIndex::m_GAME_WIDE_ZOOM.
    struct TuningIndex
    {
        enum Value : size_t
        {
#define GRAVELKEEP_TUNING(letter, member, ...) member,
#include "game/data/ConfigGVKValues.inc"
#undef GRAVELKEEP_TUNING
            Count
        };
    };

    // Every member holds its declared default from here on, whether or not a file is loaded.
    explicit ConfigGVK(const std::string& name = s_defaultName);
    ~ConfigGVK() override;

    // Restores every default, then reads the "property" children of the file's root element
    // (any root name). A missing or malformed file leaves the defaults.
    void loadFromFile(const std::string& path);

    // out = the member at index when it has the getter's type, else fallback (also for an index
    // past the last member). Returns the member's declaration, or null when fallback was used.
    const Weft::Property<float>* getFloatByIndex(float& out, size_t index, const float& fallback) const;
    const Weft::Property<Weft::Vector2f>* getVector2ByIndex(Weft::Vector2f& out, size_t index,
                                                            const Weft::Vector2f& fallback) const;
    const Weft::Property<int>* getIntByIndex(int& out, size_t index, const int& fallback) const;
    const Weft::Property<Weft::Rectanglef>* getRectByIndex(Weft::Rectanglef& out, size_t index,
                                                           const Weft::Rectanglef& fallback) const;

#define GRAVELKEEP_TUNING(letter, member, ...) GRAVELKEEP_TUNING_TYPE_##letter member;
#include "game/data/ConfigGVKValues.inc"
#undef GRAVELKEEP_TUNING

private:
    template <class T>
    const Weft::Property<T>* getByIndex(T& out, size_t index, const T& fallback) const;
};

} // namespace Gravelkeep
