#pragma once
// The shader of a pipeline without shaders: always compiled, never logs.
#include "engine/render/Shader.h"

namespace Weft
{

class ShaderNull : public Shader
{
    WEFT_DECLARE_CLASS(ShaderNull)
public:
    explicit ShaderNull(const std::string& name = s_defaultName);

    bool isCompiled() const override;
    std::string getLog(bool clear) override;
    void compile() override;
};

} // namespace Weft
