/*
 * Supplies the do-nothing defaults of a shader program and the uniform feeding that concrete
 * programs share. loadFromFiles is a fixed sequence over virtual calls: create and attach the
 * vertex stage, then the fragment stage, then link, so a subclass changes the steps and not their
 * order. Binding a uniform makes an updater through the object registry and appends it to
 * m_uniformUpdaters. updateUniforms later walks that list and passes this program to each updater,
 * which sends its value back through setUniform.
 */
#include "engine/render/ShaderProgram.h"

#include "engine/core/ObjectRegistry.h"
#include "engine/core/Property.h"
#include "engine/render/ShaderUniformUpdater.h"
#include "engine/render/ShaderUniformUpdaterConcrete.h"

namespace Weft
{

WEFT_CLASS_NO_FACTORY(ShaderProgram, Object)
void ShaderProgram::bindClass(ClassInfo&) {}

ShaderProgram::ShaderProgram(const std::string& name) : Object(name, true) {}

ShaderProgram::~ShaderProgram() = default;

void ShaderProgram::changeUniformLayout() const
{
    // One counter serves all programs, so two programs never share a layout number. If A links,
    // then B, then A again, they get 1, 2 and 3. Counting up before the assignment keeps 0 for a
    // program whose layout never changed.
    static uint64_t s_nLayouts = 0;
    m_uniformLayout = ++s_nLayouts;
}

bool ShaderProgram::isLinked() const
{
    return false;
}

bool ShaderProgram::loadFromFiles(const std::string& vertexFile, const std::string& fragmentFile)
{
    // Held for the call: a program that keeps no shaders (the null one) lets them go again.
    const SmartPtr<Shader> vertex = createShaderFromFile(vertexFile, Shader::VertexShader);
    attachShader(vertex.get());
    const SmartPtr<Shader> fragment = createShaderFromFile(fragmentFile, Shader::FragmentShader);
    attachShader(fragment.get());
    // Both stages must be attached by now, since linking combines what is attached at that moment.
    // The base versions create null shaders and link to false, so the call gives false there.
    return link();
}

Shader* ShaderProgram::createShader()
{
    return nullptr;
}

Shader* ShaderProgram::createShaderFromFile(const std::string&, Shader::Type)
{
    return nullptr;
}

size_t ShaderProgram::getShaderCount() const
{
    return 0;
}

void ShaderProgram::attachShader(Shader*) {}

int32_t ShaderProgram::getMaxVertexAttributes() const
{
    return 0;
}

void ShaderProgram::bindAttributeLocation(uint32_t, const std::string&) {}

bool ShaderProgram::link()
{
    return false;
}

std::string ShaderProgram::getLog(bool)
{
    return std::string();
}

int32_t ShaderProgram::getUniformLocation(const std::string&) const
{
    return 0;
}

void ShaderProgram::setUniform(int32_t, float) {}

void ShaderProgram::setUniform(int32_t, Color) {}

void ShaderProgram::setUniform(int32_t, const Vector2f&) {}

void ShaderProgram::setUniform(int32_t, const Vector3f&) {}

void ShaderProgram::setUniform(int32_t, const Vector4f&) {}

void ShaderProgram::setUniform(int32_t, const Matrix4f&) {}

bool ShaderProgram::use()
{
    return true;
}

void ShaderProgram::updateUniforms()
{
    // Updaters only read values and send uniforms; none adds or removes updaters.
    for (const SmartPtr<ShaderUniformUpdater>& updater : m_uniformUpdaters)
        if (updater)
            updater->update(this);
}

void ShaderProgram::bindUniformToAccessorOfClass(const char* updaterClass, const std::string& uniformName,
                                                 const ObjectID& object, const std::string& accessorName)
{
    ObjectRegistry* registry = ObjectRegistry::s_pInstance;
    if (!registry)
        return;
    Object* created = registry->createObject(updaterClass, std::string(), nullptr, false);
    // Null both when the registry made nothing and when it made an object that is not an updater.
    SmartPtr<ShaderUniformUpdater> updater = SmartPtr<ShaderUniformUpdater>::dynamicCast(created);
    if (!updater)
    {
        // With a count of 0 nobody owns the rejected object, so it would leak if it were not
        // destroyed here. One that has references is left to its holders.
        if (created && created->getReferenceCount() == 0)
            ObjectRegistry::destroyObject(created);
        return;
    }
    // Binding the same uniform twice keeps both updaters, and the later one sends last.
    updater->bindAccessor(this, uniformName, object, accessorName);
    m_uniformUpdaters.push_back(updater);
}

template <class T>
void ShaderProgram::bindUniformToAccessor(const std::string& uniformName, const ObjectID& object,
                                          const std::string& accessorName)
{
    // Kept in a local so that the pointer from c_str() stays valid during the call below.
    const std::string updaterClass = ShaderUniformUpdaterConcrete<T>::factoryName();
    bindUniformToAccessorOfClass(updaterClass.c_str(), uniformName, object, accessorName);
}

// The template body is visible only in this source file, so other files can link against just the
// types instantiated here. A further T needs its own line in this list.
template void ShaderProgram::bindUniformToAccessor<float>(const std::string&, const ObjectID&,
                                                          const std::string&);
template void ShaderProgram::bindUniformToAccessor<Color>(const std::string&, const ObjectID&,
                                                          const std::string&);
template void ShaderProgram::bindUniformToAccessor<Vector2f>(const std::string&, const ObjectID&,
                                                             const std::string&);
template void ShaderProgram::bindUniformToAccessor<Vector3f>(const std::string&, const ObjectID&,
                                                             const std::string&);
template void ShaderProgram::bindUniformToAccessor<Vector4f>(const std::string&, const ObjectID&,
                                                             const std::string&);
template void ShaderProgram::bindUniformToAccessor<Matrix4f>(const std::string&, const ObjectID&,
                                                             const std::string&);

} // namespace Weft
