/*
 * Places counting wrappers in front of OpenGL ES 2 functions, fsync and rename by defining
 * functions of the same names in the executable. A call lands in the wrapper, which raises the
 * matching totals and passes the arguments on to the next definition, looked up through the
 * dynamic linker on the first call. The totals start at zero with the process and are not reset
 * here, so the cost of one stretch of code is the difference between two readings.
 */
#include "CallCounter.h"

#include <GLES2/gl2.h>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

namespace
{
// Plain integers without locking: the totals are exact as long as counted calls do not run on
// several threads at once.
uint64_t s_glCalls = 0;
uint64_t s_drawCalls = 0;
uint64_t s_textureBinds = 0;
uint64_t s_fsyncCalls = 0;
uint64_t s_renameCalls = 0;

// The definition this one stands in front of; resolved once per function.
void* nextDefinition(const char* name)
{
    // RTLD_NEXT searches only the objects that come after this one in the lookup order. A search
    // from the start would find the wrapper itself, and forwarding would recurse without end.
    void* next = dlsym(RTLD_NEXT, name);
    if (!next)
    {
        // Without a target the wrapper could only call through a null pointer, so the process
        // stops here with the function's name instead.
        std::fprintf(stderr, "call counter: no definition of %s after this executable\n", name);
        std::abort();
    }
    return next;
}
} // namespace

namespace WeftBench
{
uint64_t CallCounter::glCalls()
{
    return s_glCalls;
}
uint64_t CallCounter::drawCalls()
{
    return s_drawCalls;
}
uint64_t CallCounter::textureBinds()
{
    return s_textureBinds;
}
uint64_t CallCounter::fsyncCalls()
{
    return s_fsyncCalls;
}
uint64_t CallCounter::renameCalls()
{
    return s_renameCalls;
}
} // namespace WeftBench

// Defines one wrapper. params and args are whole parenthesised lists pasted in as they stand, and
// #name supplies the string for the lookup. The static pointer is initialised once, on the first
// call, so later calls pay only for the increments and the jump. Returning the call's result also
// works for void functions, as C++ allows a void expression there.
#define WEFT_COUNTED_GL_IN(ret, name, params, args, tally)                                                      \
    extern "C" GL_APICALL ret GL_APIENTRY name params                                                          \
    {                                                                                                            \
        typedef ret(GL_APIENTRY * Function) params;                                                              \
        static const Function next = reinterpret_cast<Function>(nextDefinition(#name));                          \
        ++s_glCalls;                                                                                             \
        ++tally;                                                                                                 \
        return next args;                                                                                        \
    }
namespace
{
// Nothing reads this value; it gives the macro's second increment a target, so that one macro body
// serves functions with and without a tally of their own.
uint64_t s_uncounted = 0; // the tally of the calls counted among all GL calls only
} // namespace
#define WEFT_COUNTED_GL(ret, name, params, args) WEFT_COUNTED_GL_IN(ret, name, params, args, s_uncounted)

// Each signature has to match the declaration in gl2.h, since both name the same C function. Only
// functions listed here are counted: one that is missing, such as glFinish or glBindFramebuffer,
// goes straight to the library and leaves the totals alone. One glBindTexture followed by one
// glDrawArrays adds 2 to the GL calls, 1 to the texture binds and 1 to the draw calls.
WEFT_COUNTED_GL(void, glActiveTexture, (GLenum texture), (texture))
WEFT_COUNTED_GL(void, glAttachShader, (GLuint program, GLuint shader), (program, shader))
WEFT_COUNTED_GL(void, glBindAttribLocation, (GLuint program, GLuint index, const GLchar* name),
                (program, index, name))
WEFT_COUNTED_GL(void, glBindBuffer, (GLenum target, GLuint buffer), (target, buffer))
WEFT_COUNTED_GL_IN(void, glBindTexture, (GLenum target, GLuint texture), (target, texture), s_textureBinds)
WEFT_COUNTED_GL(void, glBlendFunc, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor))
WEFT_COUNTED_GL(void, glBufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage),
                (target, size, data, usage))
WEFT_COUNTED_GL(void, glClear, (GLbitfield mask), (mask))
WEFT_COUNTED_GL(void, glClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a))
WEFT_COUNTED_GL(void, glCompileShader, (GLuint shader), (shader))
WEFT_COUNTED_GL(GLuint, glCreateProgram, (void), ())
WEFT_COUNTED_GL(GLuint, glCreateShader, (GLenum type), (type))
WEFT_COUNTED_GL(void, glDeleteBuffers, (GLsizei n, const GLuint* buffers), (n, buffers))
WEFT_COUNTED_GL(void, glDeleteProgram, (GLuint program), (program))
WEFT_COUNTED_GL(void, glDeleteShader, (GLuint shader), (shader))
WEFT_COUNTED_GL(void, glDeleteTextures, (GLsizei n, const GLuint* textures), (n, textures))
WEFT_COUNTED_GL(void, glDisable, (GLenum cap), (cap))
WEFT_COUNTED_GL(void, glDisableVertexAttribArray, (GLuint index), (index))
WEFT_COUNTED_GL_IN(void, glDrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count), s_drawCalls)
WEFT_COUNTED_GL_IN(void, glDrawElements, (GLenum mode, GLsizei count, GLenum type, const void* indices),
                   (mode, count, type, indices), s_drawCalls)
WEFT_COUNTED_GL(void, glEnable, (GLenum cap), (cap))
WEFT_COUNTED_GL(void, glEnableVertexAttribArray, (GLuint index), (index))
WEFT_COUNTED_GL(void, glGenBuffers, (GLsizei n, GLuint* buffers), (n, buffers))
WEFT_COUNTED_GL(void, glGenTextures, (GLsizei n, GLuint* textures), (n, textures))
WEFT_COUNTED_GL(void, glGetActiveUniform,
                (GLuint program, GLuint index, GLsizei bufSize, GLsizei* length, GLint* size, GLenum* type,
                 GLchar* name),
                (program, index, bufSize, length, size, type, name))
WEFT_COUNTED_GL(void, glGetFloatv, (GLenum pname, GLfloat* data), (pname, data))
WEFT_COUNTED_GL(void, glGetIntegerv, (GLenum pname, GLint* data), (pname, data))
WEFT_COUNTED_GL(void, glGetProgramInfoLog, (GLuint program, GLsizei bufSize, GLsizei* length, GLchar* log),
                (program, bufSize, length, log))
WEFT_COUNTED_GL(void, glGetProgramiv, (GLuint program, GLenum pname, GLint* params), (program, pname, params))
WEFT_COUNTED_GL(void, glGetShaderInfoLog, (GLuint shader, GLsizei bufSize, GLsizei* length, GLchar* log),
                (shader, bufSize, length, log))
WEFT_COUNTED_GL(void, glGetShaderiv, (GLuint shader, GLenum pname, GLint* params), (shader, pname, params))
WEFT_COUNTED_GL(GLint, glGetUniformLocation, (GLuint program, const GLchar* name), (program, name))
WEFT_COUNTED_GL(GLboolean, glIsTexture, (GLuint texture), (texture))
WEFT_COUNTED_GL(void, glLinkProgram, (GLuint program), (program))
WEFT_COUNTED_GL(void, glShaderSource,
                (GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length),
                (shader, count, string, length))
WEFT_COUNTED_GL(void, glTexImage2D,
                (GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border,
                 GLenum format, GLenum type, const void* pixels),
                (target, level, internalformat, width, height, border, format, type, pixels))
WEFT_COUNTED_GL(void, glTexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param))
WEFT_COUNTED_GL(void, glUniform1f, (GLint location, GLfloat v0), (location, v0))
WEFT_COUNTED_GL(void, glUniform2f, (GLint location, GLfloat v0, GLfloat v1), (location, v0, v1))
WEFT_COUNTED_GL(void, glUniform3f, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2), (location, v0, v1, v2))
WEFT_COUNTED_GL(void, glUniform4f, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3),
                (location, v0, v1, v2, v3))
WEFT_COUNTED_GL(void, glUniformMatrix4fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value),
                (location, count, transpose, value))
WEFT_COUNTED_GL(void, glUseProgram, (GLuint program), (program))
WEFT_COUNTED_GL(void, glValidateProgram, (GLuint program), (program))
WEFT_COUNTED_GL(void, glVertexAttribPointer,
                (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* pointer),
                (index, size, type, normalized, stride, pointer))
WEFT_COUNTED_GL(void, glViewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))

extern "C" int fsync(int fd)
{
    // The count rises before the call is forwarded, so failed calls count too, and nothing runs
    // afterwards that could disturb the errno the caller reads.
    typedef int (*Function)(int);
    static const Function next = reinterpret_cast<Function>(nextDefinition("fsync"));
    ++s_fsyncCalls;
    return next(fd);
}

// The noexcept mirrors the C library's own declaration, which <cstdio> brings in; a definition
// with a different exception specification may be rejected. fsync is declared without one, hence
// the difference between the two wrappers.
extern "C" int rename(const char* from, const char* to) noexcept
{
    typedef int (*Function)(const char*, const char*);
    static const Function next = reinterpret_cast<Function>(nextDefinition("rename"));
    ++s_renameCalls;
    return next(from, to);
}
