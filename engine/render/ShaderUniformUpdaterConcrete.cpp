/*
 * Copies the current value of a reflected member or accessor into a shader uniform, once per call
 * of update. That call first refreshes the remembered uniform location, then has findSource
 * refresh the remembered descriptor, and reads the object through it. Both are kept with the keys
 * they were looked up by, so an unchanged binding costs comparisons instead of lookups by name.
 * The templates are defined here, so the instantiations and factories at the end fix which value
 * types exist.
 */
#include "engine/render/ShaderUniformUpdaterConcrete.h"

#include "engine/core/Color.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Property.h"
#include "engine/core/SameText.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"
#include "engine/render/ShaderProgram.h"

#include <typeinfo>

namespace Weft
{

namespace
{
const char* const kClassName = "ShaderUniformUpdaterConcrete";
}

// There is no general typeWord: a new value type needs a specialization here, placed before its
// first use, as well as an instantiation and a registrar below.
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
    // Built on the first call, after the parent's info, so the registrars below can ask for it
    // during static initialization. Each T has its own ClassInfo although all share one class
    // name.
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
    // For Vector3f this gives "ShaderUniformUpdaterConcreteVector3f", which keeps the factories
    // apart where the class name cannot.
    return std::string(kClassName) + typeWord();
}

// The object must not be null, since typeid dereferences it; update makes sure of that through
// isBound.
template <class T> bool ShaderUniformUpdaterConcrete<T>::findSource(Object* object) const
{
    // One class of object always has one descriptor: the class is recognised by its type.
    const std::type_info& type = typeid(*object);
    if (m_pFound && m_pFoundForType && *m_pFoundForType == type && m_isObjectMemberProperty == m_foundAsProperty &&
        m_foundAtDeclarationCount == ClassInfo::getDeclarationCount() && sameText(m_objectMemberName, m_foundName))
        return true;
    // The casts give null for an unknown name and also for a value of another type, such as a
    // Color property looked up with T = float.
    const ClassInfo* info = object->getClassInfo();
    // Only what was found is kept: a name that found nothing is looked up again next time.
    if (m_isObjectMemberProperty)
        m_pFound = dynamic_cast<const Property<T>*>(info->findProperty(m_objectMemberName));
    else
        m_pFound = dynamic_cast<const SimpleAccessor<T>*>(info->findAccessor(m_objectMemberName));
    // The old keys may stay: m_pFound is null now, which alone makes the test at the top fail next
    // time.
    if (!m_pFound)
        return false;
    m_pFoundForType = &type;
    m_foundAsProperty = m_isObjectMemberProperty;
    m_foundAtDeclarationCount = ClassInfo::getDeclarationCount();
    m_foundName = m_objectMemberName;
    return true;
}

template <class T> void ShaderUniformUpdaterConcrete<T>::update(ShaderProgram* program)
{
    if (!program || !isBound())
        return;
    // The location is asked for once per program layout (a program that never linked is asked
    // every time).
    if (program != m_pLocatedIn || program->m_uniformLayout != m_locatedInLayout || program->m_uniformLayout == 0 ||
        !sameText(m_uniformName, m_locatedName))
    {
        // The answer is kept even when the program has no such uniform. If the layout number was 3
        // at the lookup and is 4 now, the location is asked for again.
        m_location = program->getUniformLocation(m_uniformName);
        m_pLocatedIn = program;
        m_locatedInLayout = program->m_uniformLayout;
        m_locatedName = m_uniformName;
    }
    Object* object = m_pBoundObject.get();
    if (!findSource(object))
        return;
    // m_pFound is an untyped pointer, so it must be cast back to exactly the type it was stored
    // as; m_foundAsProperty records which. The type T then selects the setUniform overload.
    if (m_foundAsProperty)
        program->setUniform(m_location, static_cast<const Property<T>*>(m_pFound)->member(object));
    else
        program->setUniform(m_location, static_cast<const SimpleAccessor<T>*>(m_pFound)->getValue(object));
}

// Other source files see only the declarations, so they can link against these types and no
// others.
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

// These run during static initialization; the class name and type words they use are constants,
// ready by then.
const ObjectFactoryRegistrar s_registrarFloat(makeFactory<float>());
const ObjectFactoryRegistrar s_registrarColor(makeFactory<Color>());
const ObjectFactoryRegistrar s_registrarVector2f(makeFactory<Vector2f>());
const ObjectFactoryRegistrar s_registrarVector3f(makeFactory<Vector3f>());
const ObjectFactoryRegistrar s_registrarVector4f(makeFactory<Vector4f>());
const ObjectFactoryRegistrar s_registrarMatrix4f(makeFactory<Matrix4f>());
} // namespace

} // namespace Weft
