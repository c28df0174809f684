// The fixed-function emulation of the Direct3D 9 stand-in: GLSL programs generated from the enabled
// texture stages, the vertex layout, lighting and the alpha test, one program for each such combination.
#include "platform/d3d9/d3d9_internal.h"

#include "platform/log.h"

#include <cstdio>

namespace Tovik::D3D9 {

// Turns a ProgramKey into a linked OpenGL program. BuildProgram gets GLSL text from VertexSource
// and FragmentSource, compiles and links it, then stores the uniform locations and ties samplers
// to texture units. Both generators must be given the same key, since the varyings one writes are
// the inputs the other reads. Bytes flattens a key into a string that covers only the stages in
// use, so keys can be compared by content.
std::string ProgramKey::Bytes() const
{
    std::string s(reinterpret_cast<const char*>(stages), sizeof(Stage) * stageCount);
    s += static_cast<char>(stageCount);
    s += static_cast<char>(lighting);
    s += static_cast<char>(diffuse);
    s += static_cast<char>(texSets);
    s += static_cast<char>(alphaFunc);
    s += static_cast<char>(colorVertex);
    return s;
}

std::string VertexSource(const ProgramKey& key)
{
    std::string s = "#version 330 core\n"
                    "in vec3 aPos;\n"
                    "uniform mat4 uWvp;\nuniform vec2 uPixelShift;\nuniform float uFlipY;\n"
                    "uniform vec4 uAmbient;\nuniform vec4 uMatDiffuse;\nuniform vec4 uMatAmbient;\n"
                    "uniform vec4 uMatEmissive;\n"
                    "out vec4 vDiffuse;\n";
    if (key.diffuse)
        s += "in vec4 aDiffuse;\n";
    // FragmentSource declares its inputs with the same names and the same texSets bound; the two
    // loops must change together or the program no longer links.
    for (int i = 0; i < key.texSets; ++i) {
        s += "in vec2 aTex" + std::to_string(i) + ";\n";
        s += "out vec2 vTex" + std::to_string(i) + ";\n";
    }
    // Points are row vectors multiplied on the left: the uploaded row-major matrix is the column-major
    // transpose GLSL expects. An offscreen image is kept with its top row first in memory, so there y is
    // flipped (the window's own framebuffer keeps its bottom row first and is drawn unflipped), and the
    // shift puts pixel centres on integer coordinates as the device's rasteriser does.
    s += "void main() {\n"
         "  vec4 p = uWvp * vec4(aPos, 1.0);\n"
         "  p.y = uFlipY * p.y;\n"
         "  p.xy += uPixelShift * p.w;\n"
         "  gl_Position = p;\n";
    // Lighting here is emissive plus ambient light, with no light directions. The vertex colour
    // then supplies at most the alpha, and only when colorVertex is set; otherwise the alpha is
    // the material's.
    if (key.lighting) {
        std::string material = key.diffuse && key.colorVertex ? "aDiffuse" : "uMatDiffuse";
        s += "  vDiffuse = vec4(clamp(uMatEmissive.rgb + uAmbient.rgb * uMatAmbient.rgb, 0.0, 1.0), " +
             material + ".a);\n";
    } else {
        // Without lighting or a vertex colour the diffuse input is opaque white, which leaves a
        // texture unchanged when a stage modulates with it.
        s += key.diffuse ? "  vDiffuse = aDiffuse;\n" : "  vDiffuse = vec4(1.0);\n";
    }
    for (int i = 0; i < key.texSets; ++i)
        s += "  vTex" + std::to_string(i) + " = aTex" + std::to_string(i) + ";\n";
    s += "}\n";
    return s;
}

namespace {

// Gives the GLSL term for one stage argument. The low four bits of arg pick the source and swz
// picks the channels: TA_CONSTANT in stage 1 with ".rgb" becomes "uConst[1].rgb". The names cur
// and tex0, tex1 and so on are locals that FragmentSource declares before it uses the term.
std::string Arg(std::uint32_t arg, int stage, const char* swz)
{
    std::string st = std::to_string(stage);
    std::string v;
    switch (arg & 0xF) {
    case TA_DIFFUSE:
        v = "vDiffuse";
        break;
    case TA_CURRENT:
        v = "cur";
        break;
    case TA_TEXTURE:
        v = "tex" + st;
        break;
    case TA_TFACTOR:
        v = "uTFactor";
        break;
    case TA_CONSTANT:
        v = "uConst[" + st + "]";
        break;
    default:
        v = "vec4(0.0)";
        break; // specular and temporary registers hold nothing here
    }
    return v + swz;
}

// Joins two terms into an expression without parentheses, so the caller has to enclose it, as
// FragmentSource does with clamp. An operation not listed passes its first argument through.
std::string Op(std::uint32_t op, const std::string& a, const std::string& b)
{
    switch (op) {
    case TOP_SELECTARG1:
        return a;
    case TOP_SELECTARG2:
        return b;
    case TOP_MODULATE:
        return a + " * " + b;
    case TOP_ADD:
        return a + " + " + b;
    case TOP_SUBTRACT:
        return a + " - " + b;
    default:
        return a;
    }
}

// Must answer true whenever Op could return text that names the stage's texture, because the
// sampler declaration and the fetch both depend on it. An argument that a SELECTARG operation
// ignores does not count, so such a stage needs no sampler.
bool UsesTexture(const ProgramKey::Stage& st)
{
    auto t = [](std::uint8_t a) { return (a & 0xF) == TA_TEXTURE; };
    bool color = st.colorOp != TOP_SELECTARG2 ? t(st.colorArg1) : false;
    color = color || (st.colorOp != TOP_SELECTARG1 && t(st.colorArg2));
    bool alpha = st.alphaOp != TOP_DISABLE && ((st.alphaOp != TOP_SELECTARG2 && t(st.alphaArg1)) ||
                                               (st.alphaOp != TOP_SELECTARG1 && t(st.alphaArg2)));
    return color || alpha;
}

const char* Compare(std::uint32_t func)
{
    switch (func) {
    case CMP_NEVER:
        return "false";
    case CMP_LESS:
        return "a < r";
    case CMP_EQUAL:
        // Alpha arrives in steps of 1/255, so half a step of tolerance absorbs float rounding
        // without confusing neighbours: 128/255 equals a reference of 128/255, while 129/255 is a
        // full step away and does not.
        return "abs(a - r) < 0.5 / 255.0";
    case CMP_LESSEQUAL:
        return "a <= r + 0.5 / 255.0";
    case CMP_GREATER:
        return "a > r + 0.5 / 255.0";
    case CMP_NOTEQUAL:
        return "abs(a - r) >= 0.5 / 255.0";
    case CMP_GREATEREQUAL:
        return "a >= r - 0.5 / 255.0";
    default:
        return "true";
    }
}

} // namespace

std::string FragmentSource(const ProgramKey& key)
{
    std::string s = "#version 330 core\n"
                    "in vec4 vDiffuse;\n"
                    "uniform vec4 uTFactor;\nuniform vec4 uConst[8];\nuniform float uAlphaRef;\n"
                    "out vec4 fragColor;\n";
    for (int i = 0; i < key.texSets; ++i)
        s += "in vec2 vTex" + std::to_string(i) + ";\n";
    for (int i = 0; i < key.stageCount; ++i)
        if (UsesTexture(key.stages[i]))
            s += "uniform sampler2D uTex" + std::to_string(i) + ";\n";
    // The running colour starts as the diffuse colour, so TA_CURRENT in stage 0 reads the same
    // value as TA_DIFFUSE.
    s += "void main() {\n  vec4 cur = vDiffuse;\n";
    for (int i = 0; i < key.stageCount; ++i) {
        const ProgramKey::Stage& st = key.stages[i];
        std::string n = std::to_string(i);
        // Each stage gets its own GLSL block, which lets c and a be declared again in the next
        // one.
        s += "  {\n";
        if (UsesTexture(st)) {
            // A stage may name a coordinate set that the vertices lack. Its varying would be
            // undeclared and the shader would not compile, so such a stage samples at the fixed
            // point (0, 0).
            std::string coord =
                st.texCoord < key.texSets ? "vTex" + std::to_string(st.texCoord) : "vec2(0.0)";
            s += "    vec4 tex" + n + " = texture(uTex" + n + ", " + coord + ");\n";
        } else {
            s += "    vec4 tex" + n + " = vec4(1.0);\n";
        }
        // Clamping after each stage affects the result: 0.8 + 0.5 is cut to 1.0, and a following
        // stage that subtracts 0.3 gives 0.7, not 1.0.
        s += "    vec3 c = clamp(" +
             Op(st.colorOp, Arg(st.colorArg1, i, ".rgb"), Arg(st.colorArg2, i, ".rgb")) + ", 0.0, 1.0);\n";
        if (st.alphaOp == TOP_DISABLE)
            s += "    float a = cur.a;\n";
        else
            s += "    float a = clamp(" +
                 Op(st.alphaOp, Arg(st.alphaArg1, i, ".a"), Arg(st.alphaArg2, i, ".a")) + ", 0.0, 1.0);\n";
        // cur is replaced only after both c and a are computed, so the alpha expression still sees
        // the previous stage's result.
        s += "    cur = vec4(c, a);\n  }\n";
    }
    if (key.alphaFunc) {
        // Rounds alpha to the nearest 8-bit level before the test: 0.502 * 255 + 0.5 is 128.51,
        // which becomes 128/255. The reference has to be on the same 0 to 1 scale.
        s += "  float a = floor(cur.a * 255.0 + 0.5) / 255.0;\n  float r = uAlphaRef;\n";
        s += std::string("  if (!(") + Compare(key.alphaFunc) + ")) discard;\n";
    }
    s += "  fragColor = cur;\n}\n";
    return s;
}

namespace {

// Returns 0 after logging when the source does not compile; otherwise the caller owns the shader
// and must delete it.
GLuint Compile(GLenum type, const std::string& source)
{
    GlFunctions& gl = Gl();
    GLuint shader = gl.CreateShader(type);
    const char* text = source.c_str();
    gl.ShaderSource(shader, 1, &text, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl.GetShaderInfoLog(shader, sizeof(log), nullptr, log);
        TOVIK_LOG(nullptr, LOG_ERROR, "D3D9::BuildProgram", "shader does not compile: %s", log);
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

Program BuildProgram(const ProgramKey& key)
{
    GlFunctions& gl = Gl();
    Program p;
    GLuint vs = Compile(GL_VERTEX_SHADER, VertexSource(key));
    GLuint fs = Compile(GL_FRAGMENT_SHADER, FragmentSource(key));
    // Both shaders are compiled before this check, so one call logs the errors of both. Whichever
    // did compile is released here.
    if (!vs || !fs) {
        if (vs)
            gl.DeleteShader(vs);
        if (fs)
            gl.DeleteShader(fs);
        return p;
    }
    GLuint id = gl.CreateProgram();
    gl.AttachShader(id, vs);
    gl.AttachShader(id, fs);
    // Attribute and output locations take effect at link time, so they are bound before
    // LinkProgram. Fixed numbers give an attribute the same location in every program, and binding
    // a name the shader does not declare, such as aDiffuse without a vertex colour, is allowed.
    gl.BindAttribLocation(id, 0, "aPos");
    gl.BindAttribLocation(id, 2, "aDiffuse");
    gl.BindAttribLocation(id, 4, "aTex0");
    gl.BindAttribLocation(id, 5, "aTex1");
    gl.BindFragDataLocation(id, 0, "fragColor");
    gl.LinkProgram(id);
    // The program keeps attached shaders alive; deleting them now means they go when the program
    // does.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl.GetProgramInfoLog(id, sizeof(log), nullptr, log);
        TOVIK_LOG(nullptr, LOG_ERROR, "D3D9::BuildProgram", "program does not link: %s", log);
        gl.DeleteProgram(id);
        return p;
    }
    p.id = id;
    // A uniform the linker dropped as unused gets location -1, which the glUniform calls ignore,
    // so uploads need not know which key built the program.
    p.wvp = gl.GetUniformLocation(id, "uWvp");
    p.pixelShift = gl.GetUniformLocation(id, "uPixelShift");
    p.flipY = gl.GetUniformLocation(id, "uFlipY");
    p.ambient = gl.GetUniformLocation(id, "uAmbient");
    p.matDiffuse = gl.GetUniformLocation(id, "uMatDiffuse");
    p.matAmbient = gl.GetUniformLocation(id, "uMatAmbient");
    p.matEmissive = gl.GetUniformLocation(id, "uMatEmissive");
    p.tfactor = gl.GetUniformLocation(id, "uTFactor");
    p.constants = gl.GetUniformLocation(id, "uConst");
    p.alphaRef = gl.GetUniformLocation(id, "uAlphaRef");
    // Uniform1i writes to the current program, so this one is made current, and it remains so
    // after the return.
    gl.UseProgram(id);
    // Stage i samples texture unit i. A stage without a sampler has location -1 and is skipped.
    for (int i = 0; i < key.stageCount; ++i) {
        std::string name = "uTex" + std::to_string(i);
        GLint loc = gl.GetUniformLocation(id, name.c_str());
        if (loc >= 0)
            gl.Uniform1i(loc, i);
    }
    return p;
}

} // namespace Tovik::D3D9
