#pragma once
// A linked pair of shader stages and the uniform updaters that feed it before every draw. The
// renderer makes a program current before an object draws; ShaderProgramGL is the OpenGL ES 2
// form and ShaderProgramNull the inert one of the fixed-function pipeline.
#include "engine/core/Color.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectID.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderUniformUpdater.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Weft
{

class ShaderProgram : public Object
{
    WEFT_DECLARE_CLASS(ShaderProgram)
public:
    explicit ShaderProgram(const std::string& name = s_defaultName);
    ~ShaderProgram() override;

    // The base is created by no factory; its operations are those of a program that does
    // nothing (never linked, no shaders, no uniforms), which the concrete forms replace.
    virtual bool isLinked() const;
    // Attaches a shader made from each file, then links; binds no attribute location.
    virtual bool loadFromFiles(const std::string& vertexFile, const std::string& fragmentFile);
    // A new empty shader of the program's kind with a generated name; the caller takes it over.
    virtual Shader* createShader();
    // The same, loaded from the bundle file and compiled.
    virtual Shader* createShaderFromFile(const std::string& fileName, Shader::Type type);
    virtual size_t getShaderCount() const;
    virtual void attachShader(Shader* shader);
    virtual int32_t getMaxVertexAttributes() const;
    // Takes effect at the next link.
    virtual void bindAttributeLocation(uint32_t index, const std::string& name);
    virtual bool link();
    // A copy of the program log; clear empties it afterwards.
    virtual std::string getLog(bool clear);
    // -1 (ES 2) or 0 (null program) when there is no such uniform.
    virtual int32_t getUniformLocation(const std::string& name) const;
    virtual void setUniform(int32_t location, float value);
    // The four channels, each divided by 255.
    virtual void setUniform(int32_t location, Color value);
    virtual void setUniform(int32_t location, const Vector2f& value);
    virtual void setUniform(int32_t location, const Vector3f& value);
    virtual void setUniform(int32_t location, const Vector4f& value);
    virtual void setUniform(int32_t location, const Matrix4f& value);
    virtual bool use();
    // Every updater, in binding order, sends its value to this program.
    virtual void updateUniforms();

    // Binds uniformName to the named accessor of the object, through a new updater of the
    // class "ShaderUniformUpdaterConcrete" + the type word of T (Matrix4f, Color, float,
    // Vector2f, Vector3f, Vector4f) made by the registry, owned by this program from now on.
    template <class T>
    void bindUniformToAccessor(const std::string& uniformName, const ObjectID& object,
                               const std::string& accessorName);

    std::vector<SmartPtr<ShaderUniformUpdater>> m_uniformUpdaters;

protected:
    // Called whenever uniform locations may have changed (a link): uniform updaters look their
    // location up again. Each call gives a value never given before in this run.
    void changeUniformLayout() const;

private:
    template <class T>
    friend class ShaderUniformUpdaterConcrete;
    // 0 until the first change: locations are not remembered for such a program.
    mutable uint64_t m_uniformLayout = 0;

    // The registry's new updater of that class, appended and bound to the accessor; nothing when
    // the class cannot be made.
    void bindUniformToAccessorOfClass(const char* updaterClass, const std::string& uniformName,
                                      const ObjectID& object, const std::string& accessorName);
};

} // namespace Weft
