#pragma once
// The uniform updater of one value type T. Every instance has the class name
// "ShaderUniformUpdaterConcrete"; each T has its own factory, "ShaderUniformUpdaterConcrete"
// followed by the type word: "float", "Color", "Vector2f", "Vector3f", "Vector4f", "Matrix4f".
#include "engine/render/ShaderUniformUpdater.h"

#include <cstdint>
#include <string>
#include <typeinfo>

namespace Weft
{

template <class T> class ShaderUniformUpdaterConcrete : public ShaderUniformUpdater
{
    WEFT_DECLARE_CLASS(ShaderUniformUpdaterConcrete)
public:
    explicit ShaderUniformUpdaterConcrete(const std::string& name = s_defaultName);

    // Nothing is sent unless the updater is bound, its object alive and its class has the named
    // member or accessor of exactly the type T.
    void update(ShaderProgram* program) override;

    // The registry name of this form's factory.
    static std::string factoryName();
    static const char* typeWord();

private:
    // Finds the bound member or accessor of type T in the object's class; false when there is none.
    bool findSource(Object* object) const;

    // The declaration or accessor found last, for the class, name and kind it was looked up by;
    // looked up again when any of them (or any class's declarations) changed.
    mutable const std::type_info* m_pFoundForType = nullptr;
    mutable std::string m_foundName;
    mutable bool m_foundAsProperty = false;
    mutable uint64_t m_foundAtDeclarationCount = 0;
    mutable const void* m_pFound = nullptr;
    // The uniform's location in the program it was looked up in, for that program's layout.
    const ShaderProgram* m_pLocatedIn = nullptr;
    uint64_t m_locatedInLayout = 0;
    std::string m_locatedName;
    int32_t m_location = -1;
};

} // namespace Weft
