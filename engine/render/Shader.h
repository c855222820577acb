#pragma once
// One GLSL stage (vertex or fragment) with its source text.
#include "engine/core/Object.h"

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

namespace Weft
{

class Shader : public Object
{
    WEFT_DECLARE_CLASS(Shader)
public:
    enum Type : int32_t
    {
        VertexShader = 0,
        FragmentShader = 1,
    };

    explicit Shader(const std::string& name = s_defaultName);
    ~Shader() override;

    virtual bool isCompiled() const = 0;
    // A copy of the compile log; clear empties it afterwards.
    virtual std::string getLog(bool clear) = 0;
    virtual void setSource(const std::string& source, Type type);
    // The whole text of the bundle file (empty when there is none), then compile.
    virtual void loadFromFile(const std::string& fileName, Type type);
    virtual void compile() = 0;

    Type m_type = VertexShader;
    std::string m_programSourceCode;
};

// The enumerant names "VertexShader" and "FragmentShader".
std::istream& operator>>(std::istream& in, Shader::Type& type);
std::ostream& operator<<(std::ostream& out, Shader::Type type);

} // namespace Weft
