/*
 * Holds the shader sources and turns a vertex and a fragment source into a linked program. build
 * compiles both, fixes the attribute places, links, and then looks up the uniforms that the
 * renderer sets before each draw. It has to run before use() or the location getters mean
 * anything.
 */
#include "platform/display/gl/Program.h"

#include <GLES2/gl2.h>

#include <stdexcept>
#include <string>

namespace pf::gl {

namespace shaders {

// uTransform holds the scale in xy and the offset in zw. On a target 800 units wide the x scale is
// 0.0025 and the offset -1, so x = 400 lands on 0, the middle.
const char* const VERTEX = R"(
attribute vec2 aPosition;
attribute vec2 aTexCoord;
attribute vec4 aColor;
uniform vec4 uTransform;
varying vec2 vTexCoord;
varying vec4 vColor;
void main() {
    gl_Position = vec4(aPosition * uTransform.xy + uTransform.zw, 0.0, 1.0);
    vTexCoord = aTexCoord;
    vColor = aColor;
}
)";

// A discarded pixel leaves the stencil unchanged too, which is how masks take their shape. An
// alpha test of 0 discards nothing.
const char* const PLAIN = R"(
precision mediump float;
uniform float uAlphaTest;
varying vec2 vTexCoord;
varying vec4 vColor;
void main() {
    if (vColor.a < uAlphaTest) discard;
    gl_FragColor = vColor;
}
)";

// Texture and vertex colour are both premultiplied, so their product is as well. The test looks at
// the product, so a faded vertex can push a pixel below the limit.
const char* const TEXTURED = R"(
precision mediump float;
uniform sampler2D uTexture;
uniform float uAlphaTest;
varying vec2 vTexCoord;
varying vec4 vColor;
void main() {
    vec4 color = texture2D(uTexture, vTexCoord) * vColor;
    if (color.a < uAlphaTest) discard;
    gl_FragColor = color;
}
)";

// Colours are premultiplied: the matrix works on straight colour, so it is divided out first and multiplied back.
const char* const FILTERED = R"(
precision mediump float;
uniform sampler2D uTexture;
uniform float uAlphaTest;
uniform mat4 uColorMatrix;
uniform vec4 uColorOffset;
varying vec2 vTexCoord;
varying vec4 vColor;
void main() {
    vec4 color = texture2D(uTexture, vTexCoord) * vColor;
    if (color.a < uAlphaTest) discard;
    if (color.a > 0.0) color.rgb /= color.a;
    color = clamp(uColorMatrix * color + uColorOffset, 0.0, 1.0);
    color.rgb *= color.a;
    gl_FragColor = color;
}
)";

} // namespace shaders

namespace {

GLuint compile(GLenum kind, std::string_view source)
{
    GLuint shader = glCreateShader(kind);
    // A string_view need not end in a zero, so the length is handed over with the text.
    const char* text = source.data();
    GLint length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("shader does not compile: ") + log);
    }
    return shader;
}

} // namespace

void Program::build(std::string_view vertexSource, std::string_view fragmentSource)
{
    GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
    _id = glCreateProgram();
    glAttachShader(_id, vertex);
    glAttachShader(_id, fragment);
    // Places take effect at linking, so they are bound before it. Being the same in each program,
    // they let the quad buffer set up its attributes without knowing which one is in use.
    glBindAttribLocation(_id, POSITION, "aPosition");
    glBindAttribLocation(_id, TEXCOORD, "aTexCoord");
    glBindAttribLocation(_id, COLOR, "aColor");
    glLinkProgram(_id);
    // GL keeps attached shaders until the program goes, so the names can be given up here whether
    // or not linking worked.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(_id, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetProgramInfoLog(_id, sizeof(log), nullptr, log);
        glDeleteProgram(_id);
        _id = 0;
        throw std::runtime_error(std::string("shader program does not link: ") + log);
    }
    // A uniform that the program lacks gives -1, and GL ignores values set at -1.
    _transform = glGetUniformLocation(_id, "uTransform");
    _alphaTest = glGetUniformLocation(_id, "uAlphaTest");
    _sampler = glGetUniformLocation(_id, "uTexture");
    _colorMatrix = glGetUniformLocation(_id, "uColorMatrix");
    _colorOffset = glGetUniformLocation(_id, "uColorOffset");
}

void Program::release()
{
    if (_id != 0) {
        glDeleteProgram(_id);
    }
    _id = 0;
}

void Program::forget()
{
    _id = 0;
}

void Program::use() const
{
    glUseProgram(_id);
}

} // namespace pf::gl
