/*
 * Builds the tuning object from one table of values and answers typed reads of it by index. The
 * table is expanded to bind each member with its default, and its order also gives the indices
 * that readers pass, so a read goes from index to declaration to member without a name lookup.
 * Construction and loading both put the defaults in place first, so a file needs to hold just the
 * values it changes.
 */
#include "game/data/ConfigGVK.h"

#include "engine/core/XmlLoading.h"

#include <tinyxml.h>

namespace Gravelkeep
{

WEFT_CLASS(ConfigGVK, Weft::Object)
void ConfigGVK::bindClass(Weft::ClassInfo& info)
{
#define GRAVELKEEP_TUNING(letter, member, ...)                                                               \
    WEFT_MEMBER_DEFAULT(GRAVELKEEP_TUNING_TEXT_##letter, member,                                             \
                        GRAVELKEEP_TUNING_TYPE_##letter(__VA_ARGS__));
#include "game/data/ConfigGVKValues.inc"
#undef GRAVELKEEP_TUNING
}

ConfigGVK::ConfigGVK(const std::string& name) : Weft::Object(name, true)
{
    // A reader that runs before any file is loaded must still see the declared values.
    applyDefaults();
    installSingleton();
}

ConfigGVK::~ConfigGVK() = default;

void ConfigGVK::loadFromFile(const std::string& path)
{
    // The document owns the elements that root points into, so it has to outlive the loadFromXml
    // call below.
    TiXmlDocument document;
    const TiXmlElement* root = Weft::loadXMLDocument(path.c_str(), document);
    // A second load starts from the defaults again.
    applyDefaults();
    if (root)
        loadFromXml(root);
}

template <class T>
const Weft::Property<T>* ConfigGVK::getByIndex(T& out, size_t index, const T& fallback) const
{
    // Constant time: one index into the declaration list and one down-cast; readers call this
    // on every impact.
    const auto* declaration = dynamic_cast<const Weft::Property<T>*>(getClassInfo()->getProperty(index));
    // The cast gives null both for an index with no declaration and for a member of another type,
    // so asking for an int member as a float yields the fallback, not a conversion.
    if (!declaration)
    {
        out = fallback;
        return nullptr;
    }
    out = declaration->member(this);
    return declaration;
}

const Weft::Property<float>* ConfigGVK::getFloatByIndex(float& out, size_t index, const float& fallback) const
{
    return getByIndex(out, index, fallback);
}

const Weft::Property<Weft::Vector2f>* ConfigGVK::getVector2ByIndex(Weft::Vector2f& out, size_t index,
                                                                   const Weft::Vector2f& fallback) const
{
    return getByIndex(out, index, fallback);
}

const Weft::Property<int>* ConfigGVK::getIntByIndex(int& out, size_t index, const int& fallback) const
{
    return getByIndex(out, index, fallback);
}

const Weft::Property<Weft::Rectanglef>* ConfigGVK::getRectByIndex(Weft::Rectanglef& out, size_t index,
                                                                  const Weft::Rectanglef& fallback) const
{
    return getByIndex(out, index, fallback);
}

} // namespace Gravelkeep
