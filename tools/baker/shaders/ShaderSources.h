#pragma once
// GLSL ES 1.00 sources of the two built-in programs. They give the image of the fixed-function
// pipeline in modulate mode: attributes "position" (location 0) and "texCoord" (location 1),
// uniforms "projectionMatrix", "modelViewMatrix", "textureMatrix" and "material_color".
#include <string>

namespace Bake
{

// The source of a shader file of the bundle, or null for a name that is no shader.
const char* shaderSource(const std::string& fileName);

} // namespace Bake
