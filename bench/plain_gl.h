// The plain OpenGL peer of the drawing benchmarks: the entry points it uses, looked up through SDL, and the
// smallest program that samples and blends coloured, textured quads given in pixels (top left origin).
#pragma once

#include <SDL.h>
#include <SDL_opengl.h>

#include <type_traits>
#include <utility>

namespace BenchGl {

// clang-format off
#define BENCH_GL_FUNCTIONS(X) \
    X(PFNGLCREATESHADERPROC, CreateShader) \
    X(PFNGLSHADERSOURCEPROC, ShaderSource) \
    X(PFNGLCOMPILESHADERPROC, CompileShader) \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram) \
    X(PFNGLATTACHSHADERPROC, AttachShader) \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation) \
    X(PFNGLLINKPROGRAMPROC, LinkProgram) \
    X(PFNGLUSEPROGRAMPROC, UseProgram) \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation) \
    X(PFNGLUNIFORM1IPROC, Uniform1i) \
    X(PFNGLUNIFORM2FPROC, Uniform2f) \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays) \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray) \
    X(PFNGLGENBUFFERSPROC, GenBuffers) \
    X(PFNGLBINDBUFFERPROC, BindBuffer) \
    X(PFNGLBUFFERDATAPROC, BufferData) \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray) \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer) \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)
// clang-format on

struct PlainGl {
#define BENCH_GL_MEMBER(type, name) type name = nullptr;
    BENCH_GL_FUNCTIONS(BENCH_GL_MEMBER)
#undef BENCH_GL_MEMBER
    void(APIENTRY* GenTextures)(GLsizei, GLuint*) = nullptr;
    void(APIENTRY* BindTexture)(GLenum, GLuint) = nullptr;
    void(APIENTRY* TexImage2D)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum,
                               const void*) = nullptr;
    void(APIENTRY* TexParameteri)(GLenum, GLenum, GLint) = nullptr;
    void(APIENTRY* Enable)(GLenum) = nullptr;
    void(APIENTRY* BlendFunc)(GLenum, GLenum) = nullptr;
    void(APIENTRY* Viewport)(GLint, GLint, GLsizei, GLsizei) = nullptr;
    void(APIENTRY* ClearColor)(GLfloat, GLfloat, GLfloat, GLfloat) = nullptr;
    void(APIENTRY* Clear)(GLbitfield) = nullptr;
    void(APIENTRY* DrawArrays)(GLenum, GLint, GLsizei) = nullptr;
    void(APIENTRY* Finish)() = nullptr;

    bool Load()
    {
        bool ok = true;
        auto get = [&](auto& f, const char* name) {
            f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(SDL_GL_GetProcAddress(name));
            ok = ok && f != nullptr;
        };
#define BENCH_GL_LOAD(type, name) get(name, "gl" #name);
        BENCH_GL_FUNCTIONS(BENCH_GL_LOAD)
#undef BENCH_GL_LOAD
        get(GenTextures, "glGenTextures");
        get(BindTexture, "glBindTexture");
        get(TexImage2D, "glTexImage2D");
        get(TexParameteri, "glTexParameteri");
        get(Enable, "glEnable");
        get(BlendFunc, "glBlendFunc");
        get(Viewport, "glViewport");
        get(ClearColor, "glClearColor");
        get(Clear, "glClear");
        get(DrawArrays, "glDrawArrays");
        get(Finish, "glFinish");
        return ok;
    }
};

// Builds, links and binds the quad program with attributes 0 position, 1 colour, 2 texture coordinates,
// for a target of the given size in pixels.
inline GLuint UseQuadProgram(PlainGl& gl, float width, float height)
{
    const char* vertexSource = "#version 330 core\n"
                               "in vec2 aPos; in vec4 aColour; in vec2 aTex;\n"
                               "uniform vec2 uScale;\n"
                               "out vec4 vColour; out vec2 vTex;\n"
                               "void main() {\n"
                               "  gl_Position = vec4(aPos * uScale + vec2(-1.0, 1.0), 0.0, 1.0);\n"
                               "  vColour = aColour; vTex = aTex;\n"
                               "}\n";
    const char* fragmentSource =
        "#version 330 core\n"
        "in vec4 vColour; in vec2 vTex; uniform sampler2D uTex; out vec4 outColour;\n"
        "void main() { outColour = vColour * texture(uTex, vTex); }\n";
    GLuint program = gl.CreateProgram();
    for (auto [type, source] : {std::pair{GLenum(GL_VERTEX_SHADER), vertexSource},
                                std::pair{GLenum(GL_FRAGMENT_SHADER), fragmentSource}}) {
        GLuint shader = gl.CreateShader(type);
        gl.ShaderSource(shader, 1, &source, nullptr);
        gl.CompileShader(shader);
        gl.AttachShader(program, shader);
    }
    gl.BindAttribLocation(program, 0, "aPos");
    gl.BindAttribLocation(program, 1, "aColour");
    gl.BindAttribLocation(program, 2, "aTex");
    gl.LinkProgram(program);
    gl.UseProgram(program);
    gl.Uniform1i(gl.GetUniformLocation(program, "uTex"), 0);
    gl.Uniform2f(gl.GetUniformLocation(program, "uScale"), 2.0f / width, -2.0f / height);
    return program;
}

} // namespace BenchGl
