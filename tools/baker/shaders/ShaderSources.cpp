/*
 * Holds the GLSL text of a textured and an untextured program and hands it out by file name.
 * bakeGroup asks for the files of the bundle group 'shaders', writes out the text it gets and
 * reports a null as an error, so a new file in that group needs a branch in shaderSource. Comments
 * inside the raw strings are part of the written files.
 */
#include "shaders/ShaderSources.h"

namespace Bake
{

namespace
{

const char* const kTexturedVertex = R"(// Textured drawing: every sprite, glyph, particle and background.
attribute vec4 position;
attribute vec2 texCoord;

uniform mat4 projectionMatrix;
uniform mat4 modelViewMatrix;
uniform mat4 textureMatrix;

varying vec2 v_texCoord;

void main()
{
    // w = 1 so the texture matrix's translation applies (glyph cells, scrolling tiles).
    v_texCoord = (textureMatrix * vec4(texCoord, 0.0, 1.0)).xy;
    gl_Position = projectionMatrix * modelViewMatrix * position;
}
)";

// With a texel red of 0.8 and a colour red of 0.5, modulating gives 0.4 and adding gives 1.0 after
// the clamp.
const char* const kTexturedFragment = R"(// Texture on unit 0 and the premultiplied drawing colour, combined like the fixed-function
// texture environment: modulated (material_add 0) or added (material_add 1: the colour's red,
// green and blue added to the texel's, saturating, alpha still multiplied).
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif

uniform sampler2D u_texture;
uniform vec4 material_color;
uniform float material_add;

varying vec2 v_texCoord;

void main()
{
    vec4 texel = texture2D(u_texture, v_texCoord);
    vec4 modulated = texel * material_color;
    vec4 added = vec4(min(texel.rgb + material_color.rgb, 1.0), texel.a * material_color.a);
    gl_FragColor = mix(modulated, added, material_add);
}
)";

const char* const kUntexturedVertex = R"(// Untextured drawing: vector graphics and flat quads.
attribute vec4 position;

uniform mat4 projectionMatrix;
uniform mat4 modelViewMatrix;

void main()
{
    gl_Position = projectionMatrix * modelViewMatrix * position;
}
)";

const char* const kUntexturedFragment = R"(// The premultiplied drawing colour alone.
precision mediump float;

uniform vec4 material_color;

void main()
{
    gl_FragColor = material_color;
}
)";

} // namespace

// The match is exact, including case. The result points at a string literal, which lasts for the
// whole run and must not be freed.
const char* shaderSource(const std::string& fileName)
{
    if (fileName == "PlainVanilla.vsh")
        return kTexturedVertex;
    if (fileName == "PlainVanilla.fsh")
        return kTexturedFragment;
    if (fileName == "PlainVanillaUntextured.vsh")
        return kUntexturedVertex;
    if (fileName == "PlainVanillaUntextured.fsh")
        return kUntexturedFragment;
    return nullptr;
}

} // namespace Bake
