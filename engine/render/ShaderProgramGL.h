#pragma once
// A GL program of OpenGL ES 2 built from ShaderGL stages. The context must be current whenever it
// is created, linked, used or destroyed.
#include "engine/render/ShaderGL.h"
#include "engine/render/ShaderProgram.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Weft
{

class ShaderProgramGL : public ShaderProgram
{
    WEFT_DECLARE_CLASS(ShaderProgramGL)
public:
    explicit ShaderProgramGL(const std::string& name = s_defaultName);
    // The same, then both shaders attached.
    ShaderProgramGL(Shader* vertexShader, Shader* fragmentShader, const std::string& name = s_defaultName);
    ~ShaderProgramGL() override;

    bool isLinked() const override;
    Shader* createShader() override;
    // Writes the compile log to the standard error stream when the shader did not compile; the
    // shader is returned either way.
    Shader* createShaderFromFile(const std::string& fileName, Shader::Type type) override;
    size_t getShaderCount() const override;
    // Keeps a ShaderGL for the program's lifetime. Anything else, null, or a shader attached
    // already, is ignored.
    void attachShader(Shader* shader) override;
    int32_t getMaxVertexAttributes() const override;
    void bindAttributeLocation(uint32_t index, const std::string& name) override;
    // Links, then validates a linked program; both logs are appended to the program log.
    bool link() override;
    std::string getLog(bool clear) override;
    int32_t getUniformLocation(const std::string& name) const override;
    void setUniform(int32_t location, float value) override;
    void setUniform(int32_t location, Color value) override;
    void setUniform(int32_t location, const Vector2f& value) override;
    void setUniform(int32_t location, const Vector3f& value) override;
    void setUniform(int32_t location, const Vector4f& value) override;
    void setUniform(int32_t location, const Matrix4f& value) override;
    bool use() override;

    // Appends prefix and GL's program info log when GL has one; nothing at all otherwise.
    void appendLog(const std::string& prefix);

    // Read from data, this list only names shaders: nothing is attached to the GL program that way.
    std::vector<ShaderGL::Ptr> m_shaders;
    std::string m_log;
    uint32_t m_program = 0;
    bool m_isLinked = false;

private:
    // What GL holds for one uniform location of this program, as sent through setUniform.
    struct SentUniform
    {
        uint32_t kind = 0; // 0: nothing known
        float values[16];
    };

    // True when the program that receives uniforms now (the one last made current through use)
    // already holds exactly these values at location; otherwise records them as sent. Only
    // linked programs and locations from 0 up are tracked.
    template <uint32_t Count>
    static bool isAlreadySent(int32_t location, uint32_t kind, const float* values);
    // Forgets the locations and sent values (linking resets both in GL).
    void forgetUniforms() const;

    // Uniform locations by name, looked up in GL once per link of this GL program.
    mutable std::vector<std::pair<std::string, int32_t>> m_uniformLocations;
    mutable uint32_t m_uniformLocationsProgram = 0;
    mutable std::vector<SentUniform> m_sentUniforms;
};

} // namespace Weft
