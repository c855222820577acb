#pragma once
// Ties one uniform of a shader program to one value of one object, found by name through
// reflection: a reflected member (found in the object's class or its parents, any letter case) or
// a named accessor (found in the object's own class only). The object is held weakly.
#include "engine/core/Object.h"
#include "engine/core/ObjectID.h"

#include <string>

namespace Weft
{

class ShaderProgram;

class ShaderUniformUpdater : public Object
{
    WEFT_DECLARE_CLASS(ShaderUniformUpdater)
public:
    explicit ShaderUniformUpdater(const std::string& name = s_defaultName);
    ~ShaderUniformUpdater() override;

    // The object is alive and both names are given.
    virtual bool isBound() const;
    // The object is looked up once, now: one that does not exist yet is never bound later.
    // The program is not used.
    virtual void bindProperty(ShaderProgram* program, const std::string& uniformName, const ObjectID& object,
                              const std::string& memberName);
    virtual void bindAccessor(ShaderProgram* program, const std::string& uniformName, const ObjectID& object,
                              const std::string& accessorName);
    // Reads the current value and sends it to the program's uniform of that name.
    virtual void update(ShaderProgram* program) = 0;

    std::string m_uniformName;
    Weft::WeakPtr<Object> m_pBoundObject;
    std::string m_objectMemberName;
    bool m_isObjectMemberProperty = true; // false: m_objectMemberName names an accessor

private:
    void bind(const std::string& uniformName, const ObjectID& object, const std::string& memberName,
              bool isProperty);
};

} // namespace Weft
