/*
 * Holds the description of a binding and tells whether it is complete. Both public bind functions
 * go through bind and differ only in the flag that says whether the name is a member or an
 * accessor; reading and sending the value is left to the derived class's update.
 */
#include "engine/render/ShaderUniformUpdater.h"

#include "engine/core/Property.h"

namespace Weft
{

WEFT_CLASS_NO_FACTORY(ShaderUniformUpdater, Object)
void ShaderUniformUpdater::bindClass(ClassInfo& info)
{
    WEFT_MEMBER("std::string", m_uniformName);
    WEFT_MEMBER("Object::WeakPtr", m_pBoundObject);
    WEFT_MEMBER("std::string", m_objectMemberName);
    // The default matches the initializer in the class; change both together.
    WEFT_MEMBER_DEFAULT("bool", m_isObjectMemberProperty, true);
}

ShaderUniformUpdater::ShaderUniformUpdater(const std::string& name) : Object(name, true) {}

ShaderUniformUpdater::~ShaderUniformUpdater() = default;

bool ShaderUniformUpdater::isBound() const
{
    // The weak pointer can turn null between two calls, so ask again before each use of the
    // object.
    return m_pBoundObject && !m_objectMemberName.empty() && !m_uniformName.empty();
}

void ShaderUniformUpdater::bind(const std::string& uniformName, const ObjectID& object,
                                const std::string& memberName, bool isProperty)
{
    // When nothing resolves, the names are stored all the same, but isBound stays false.
    m_pBoundObject = object.resolve();
    m_uniformName = uniformName;
    m_objectMemberName = memberName;
    m_isObjectMemberProperty = isProperty;
}

void ShaderUniformUpdater::bindProperty(ShaderProgram*, const std::string& uniformName,
                                        const ObjectID& object, const std::string& memberName)
{
    bind(uniformName, object, memberName, true);
}

void ShaderUniformUpdater::bindAccessor(ShaderProgram*, const std::string& uniformName,
                                        const ObjectID& object, const std::string& accessorName)
{
    bind(uniformName, object, accessorName, false);
}

} // namespace Weft
