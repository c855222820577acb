#pragma once
// The program of the fixed-function pipeline: links at once, uses nothing, sends nothing, so that
// code written for programs runs unchanged there.
#include "engine/render/ShaderProgram.h"

namespace Weft
{

class ShaderProgramNull : public ShaderProgram
{
    WEFT_DECLARE_CLASS(ShaderProgramNull)
public:
    explicit ShaderProgramNull(const std::string& name = s_defaultName);

    bool isLinked() const override;
    // A new ShaderNull; nothing is loaded.
    Shader* createShader() override;
    Shader* createShaderFromFile(const std::string& fileName, Shader::Type type) override;
    size_t getShaderCount() const override;
    void attachShader(Shader* shader) override;
    int32_t getMaxVertexAttributes() const override;
    void bindAttributeLocation(uint32_t index, const std::string& name) override;
    // Always succeeds.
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

    bool m_isLinked = false;
};

} // namespace Weft
