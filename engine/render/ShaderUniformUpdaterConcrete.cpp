#include "engine/render/ShaderUniformUpdaterConcrete.h"

#include "engine/core/Color.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Property.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"
#include "engine/render/ShaderProgram.h"

namespace Weft
{

namespace
{
const char* const kClassName = "ShaderUniformUpdaterConcrete";
}

template <> const char* ShaderUniformUpdaterConcrete<float>::typeWord()
{
    return "float";
}
template <> const char* ShaderUniformUpdaterConcrete<Color>::typeWord()
{
    return "Color";
}
template <> const char* ShaderUniformUpdaterConcrete<Vector2f>::typeWord()
{
    return "Vector2f";
}
template <> const char* ShaderUniformUpdaterConcrete<Vector3f>::typeWord()
{
    return "Vector3f";
}
template <> const char* ShaderUniformUpdaterConcrete<Vector4f>::typeWord()
{
    return "Vector4f";
}
template <> const char* ShaderUniformUpdaterConcrete<Matrix4f>::typeWord()
{
    return "Matrix4f";
}

template <class T> ClassInfo* ShaderUniformUpdaterConcrete<T>::getClassInfoStatic()
{
    static ClassInfo* s_info = ClassBinding::build<ShaderUniformUpdaterConcrete<T>>(
        kClassName, ShaderUniformUpdater::getClassInfoStatic());
    return s_info;
}

template <class T> const char* ShaderUniformUpdaterConcrete<T>::getClassName() const
{
    return kClassName;
}

template <class T> const ClassInfo* ShaderUniformUpdaterConcrete<T>::getClassInfo() const
{
    return getClassInfoStatic();
}

template <class T> void ShaderUniformUpdaterConcrete<T>::bindClass(ClassInfo&) {}

template <class T>
ShaderUniformUpdaterConcrete<T>::ShaderUniformUpdaterConcrete(const std::string& name)
    : ShaderUniformUpdater(name)
{}

template <class T> std::string ShaderUniformUpdaterConcrete<T>::factoryName()
{
    return std::string(kClassName) + typeWord();
}

template <class T> bool ShaderUniformUpdaterConcrete<T>::fetchValue(T& value) const
{
    Object* object = m_pBoundObject.get();
    const ClassInfo* info = object->getClassInfo();
    if (m_isObjectMemberProperty)
    {
        const auto* declaration = dynamic_cast<const Property<T>*>(info->findProperty(m_objectMemberName));
        if (!declaration)
            return false;
        value = declaration->member(object);
        return true;
    }
    const auto* accessor = dynamic_cast<const SimpleAccessor<T>*>(info->findAccessor(m_objectMemberName));
    if (!accessor)
        return false;
    value = accessor->getValue(object);
    return true;
}

template <class T> void ShaderUniformUpdaterConcrete<T>::update(ShaderProgram* program)
{
    if (!program || !isBound())
        return;
    const int32_t location = program->getUniformLocation(m_uniformName);
    T value{};
    if (fetchValue(value))
        program->setUniform(location, value);
}

template class ShaderUniformUpdaterConcrete<float>;
template class ShaderUniformUpdaterConcrete<Color>;
template class ShaderUniformUpdaterConcrete<Vector2f>;
template class ShaderUniformUpdaterConcrete<Vector3f>;
template class ShaderUniformUpdaterConcrete<Vector4f>;
template class ShaderUniformUpdaterConcrete<Matrix4f>;

namespace
{
template <class T> ObjectFactoryBase* makeFactory()
{
    return new ObjectFactory<ShaderUniformUpdaterConcrete<T>>(
        ShaderUniformUpdaterConcrete<T>::factoryName(),
        ShaderUniformUpdaterConcrete<T>::getClassInfoStatic());
}

const ObjectFactoryRegistrar s_registrarFloat(makeFactory<float>());
const ObjectFactoryRegistrar s_registrarColor(makeFactory<Color>());
const ObjectFactoryRegistrar s_registrarVector2f(makeFactory<Vector2f>());
const ObjectFactoryRegistrar s_registrarVector3f(makeFactory<Vector3f>());
const ObjectFactoryRegistrar s_registrarVector4f(makeFactory<Vector4f>());
const ObjectFactoryRegistrar s_registrarMatrix4f(makeFactory<Matrix4f>());
} // namespace

} // namespace Weft
