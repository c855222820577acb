#pragma once
// The uniform updater of one value type T. Every instance has the class name
// "ShaderUniformUpdaterConcrete"; each T has its own factory, "ShaderUniformUpdaterConcrete"
// followed by the type word: "float", "Color", "Vector2f", "Vector3f", "Vector4f", "Matrix4f".
#include "engine/render/ShaderUniformUpdater.h"

#include <string>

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
    // The value of the bound member or accessor; false when there is none of type T.
    bool fetchValue(T& value) const;
};

} // namespace Weft
