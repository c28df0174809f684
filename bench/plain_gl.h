// The plain OpenGL peer of the drawing benchmarks: the entry points it uses, looked up through SDL, and the
// smallest program that samples and blends coloured, textured quads given in pixels (top left origin).
#pragma once

#include <SDL.h>
#include <SDL_opengl.h>

#include "frame_wait.h"
#include "platform/gl_format.h"

#include <cmath>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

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
// Turns each list entry into a null function pointer named without its gl prefix. Load expands the
// same list, so an entry added there is both declared and looked up.
#define BENCH_GL_MEMBER(type, name) type name = nullptr;
    BENCH_GL_FUNCTIONS(BENCH_GL_MEMBER)
#undef BENCH_GL_MEMBER
    void(APIENTRY* GenTextures)(GLsizei, GLuint*) = nullptr;
    // This and its neighbours are written out instead of coming from the list, so a new one also
    // needs its own line in Load. APIENTRY gives the calling convention the driver expects.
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
    void(APIENTRY* DrawElements)(GLenum, GLsizei, GLenum, const void*) = nullptr;

    // Needs a current OpenGL context, which is why QuadContext::Open creates one first. A missing
    // entry point does not stop the lookups; it only makes the result false.
    bool Load()
    {
        bool ok = true;
        // The pointer's own type is taken from the member passed in, so the cast follows each
        // declaration.
        auto get = [&](auto& f, const char* name) {
            f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(SDL_GL_GetProcAddress(name));
            ok = ok && f != nullptr;
        };
// The name is turned into text and joined to the prefix: CreateShader is looked up as
// "glCreateShader".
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
        get(DrawElements, "glDrawElements");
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
    // The texel is multiplied by the vertex colour, so opaque white leaves the texture as it is
    // and a lower alpha fades it.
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
    // Attribute locations take effect at linking, so they are set before LinkProgram. The numbers
    // are those QuadContext::Open uses for its vertex layout.
    gl.BindAttribLocation(program, 0, "aPos");
    gl.BindAttribLocation(program, 1, "aColour");
    gl.BindAttribLocation(program, 2, "aTex");
    gl.LinkProgram(program);
    // Uniform calls act on the program in use, so this has to come before the two below.
    gl.UseProgram(program);
    // Unit 0 is the one QuadContext::Open binds its texture to.
    gl.Uniform1i(gl.GetUniformLocation(program, "uTex"), 0);
    // Scales pixels to the clip range and turns y over; the shader then adds (-1, 1). For 800 x
    // 600, pixel (0, 0) lands on (-1, 1) and (800, 600) on (1, -1). Width and height must not be
    // zero.
    gl.Uniform2f(gl.GetUniformLocation(program, "uScale"), 2.0f / width, -2.0f / height);
    return program;
}

// A vertex of the quad program: position in pixels, colour (0xAARRGGBB), texture coordinates.
struct QuadVertex {
    // The order and sizes matter: 8 bytes of position, 4 of colour, 8 of texture coordinates.
    // QuadContext::Open has the offsets 8 and 12 written in, so a change here must be made there
    // too.
    float x, y;
    uint32_t colour;
    float u, v;
};

// A hidden SDL window with an OpenGL 3.3 context, the quad program, one vertex buffer streamed each frame,
// an index buffer of two triangles a quad made once, and one texture, blending on.
struct QuadContext {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    PlainGl gl;
    // These names belong to the context and go with it in Close, which does not delete them one by
    // one.
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0, texture = 0;
    GLsizei indexCount = 0;

    // False without an OpenGL 3.3 context.
    bool Open(int width, int height, const uint32_t* pixels, int textureWidth, int textureHeight,
              size_t maxQuads)
    {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        // SDL applies OpenGL attributes when the window and context are created, so the format is
        // requested before either.
        Tovik::RequestGlSurfaceFormat();
        window = SDL_CreateWindow("plain", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        context = window ? SDL_GL_CreateContext(window) : nullptr;
        if (!context || !gl.Load())
            return false;
        UseQuadProgram(gl, float(width), float(height));
        gl.GenVertexArrays(1, &vao);
        // The vertex array records the attribute layout and the index buffer, so it is bound
        // before them. It and the vertex buffer stay bound for good, and Draw relies on that:
        // binding others in this context would break it.
        gl.BindVertexArray(vao);
        gl.GenBuffers(1, &vertexBuffer);
        gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), nullptr);
        gl.EnableVertexAttribArray(1);
        // A 0xAARRGGBB value lies in little-endian memory as blue, green, red, alpha. GL_BGRA as
        // the size puts the channels back in order, and GL_TRUE, which it requires, maps 0..255 to
        // 0..1.
        gl.VertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(QuadVertex),
                               reinterpret_cast<const void*>(8));
        gl.EnableVertexAttribArray(2);
        gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                               reinterpret_cast<const void*>(12));
        std::vector<uint32_t> indices;
        // Corners are numbered as AppendQuad writes them: top left, top right, bottom left, bottom
        // right. Quad 1 becomes 4, 5, 6 and 5, 7, 6, two triangles sharing the diagonal from 5 to
        // 6.
        for (uint32_t q = 0; q < uint32_t(maxQuads); ++q)
            for (uint32_t corner : {0u, 1u, 2u, 1u, 3u, 2u})
                indices.push_back(q * 4 + corner);
        gl.GenBuffers(1, &indexBuffer);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                      GL_STATIC_DRAW);
        gl.ActiveTexture(GL_TEXTURE0);
        gl.GenTextures(1, &texture);
        gl.BindTexture(GL_TEXTURE_2D, texture);
        // The pixels are 0xAARRGGBB like the vertex colours, textureWidth * textureHeight of them,
        // rows without padding.
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, textureWidth, textureHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                      pixels);
        // The default minifying filter wants mipmaps. Only level 0 is filled, so without this line
        // the texture would be incomplete and not sample properly.
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.Enable(GL_BLEND);
        // Blends with plain alpha: colours are expected not to be multiplied by their alpha
        // beforehand.
        gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl.Viewport(0, 0, width, height);
        gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        return true;
    }

    // Clears, uploads the quads' corners (four vertices a quad) and draws them in one call, then waits for
    // the frame to be drawn.
    void Draw(const std::vector<QuadVertex>& vertices)
    {
        // Gives the buffer a new store each frame, so the driver need not wait for an earlier draw
        // to finish with the old one. Pass at most maxQuads * 4 vertices, since the index buffer
        // covers no more.
        gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(QuadVertex)), vertices.data(),
                      GL_STREAM_DRAW);
        gl.Clear(GL_COLOR_BUFFER_BIT);
        // Six indices for every four vertices: 40 vertices draw 60 indices, and an incomplete last
        // quad is left out. The null pointer means offset 0 in the bound index buffer.
        gl.DrawElements(GL_TRIANGLES, GLsizei(vertices.size() / 4 * 6), GL_UNSIGNED_INT, nullptr);
        TovikBench::WaitForFrame();
    }

    // Copes with null handles, so it can also follow an Open that returned false. The context goes
    // before its window. SDL counts subsystem starts, so call this once for each Open.
    void Close()
    {
        if (context)
            SDL_GL_DeleteContext(context);
        if (window)
            SDL_DestroyWindow(window);
        context = nullptr;
        window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// The four corners of a w x h quad centred on (x, y), turned by rotation (radians), with its texture's
// rectangle (u0, v0) .. (u1, v1).
inline void AppendQuad(std::vector<QuadVertex>& out, float x, float y, float w, float h, float rotation,
                       uint32_t colour, float u0 = 0.0f, float v0 = 0.0f, float u1 = 1.0f, float v1 = 1.0f)
{
    const float hw = w * 0.5f, hh = h * 0.5f;
    const float co = std::cos(rotation), si = std::sin(rotation);
    // Each corner is its offset from the centre, turned and then moved to (x, y). As y points
    // down, a positive angle turns clockwise on screen: with w = 4, h = 2 and a quarter turn, the
    // top left corner goes from (-2, -1) to (1, -2). The row by row order must match the indices
    // made in QuadContext::Open.
    out.push_back({x - hw * co + hh * si, y - hw * si - hh * co, colour, u0, v0});
    out.push_back({x + hw * co + hh * si, y + hw * si - hh * co, colour, u1, v0});
    out.push_back({x - hw * co - hh * si, y - hw * si + hh * co, colour, u0, v1});
    out.push_back({x + hw * co - hh * si, y + hw * si + hh * co, colour, u1, v1});
}

} // namespace BenchGl
