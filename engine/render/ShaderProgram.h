#pragma once
// A linked pair of shader stages that the renderer makes current before an object draws.
#include "engine/core/Object.h"

#include <string>

namespace Weft
{

class ShaderProgram : public Object
{
    WEFT_DECLARE_CLASS(ShaderProgram)
public:
    explicit ShaderProgram(const std::string& name = s_defaultName);
    ~ShaderProgram() override;
};

} // namespace Weft
