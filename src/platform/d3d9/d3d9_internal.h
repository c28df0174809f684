// Inner state of the Direct3D 9 stand-in: the OpenGL functions it loads through SDL, the device core
// shared by the device and its resources, and the resource records. Only the layer's sources include it.
#pragma once

#include "platform/d3d9/d3d9.h"

#define GL_GLEXT_PROTOTYPES 1
#include <SDL.h>
#include <SDL_opengl.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace Tovik::D3D9 {

// The OpenGL entry points the layer calls, loaded with SDL_GL_GetProcAddress (no link-time GL library).
// clang-format off
#define TOVIK_GL_FUNCTIONS(X)                                                                                \
    X(GetError)                                                                                              \
    X(GetString) X(GetIntegerv) X(Enable) X(Disable) X(Viewport) X(Scissor) X(ClearColor) X(Clear) X(        \
        BlendFunc) X(BlendEquation) X(BlendColor) X(CullFace) X(FrontFace) X(PolygonMode) X(DepthMask)       \
        X(DepthFunc) X(ColorMask) X(ReadBuffer) X(ReadPixels) X(PixelStorei) X(Finish) X(Flush) X(GenTextures) X(          \
            DeleteTextures) X(BindTexture) X(TexImage2D) X(TexSubImage2D) X(TexParameteri) X(ActiveTexture)  \
            X(CompressedTexImage2D) X(GenFramebuffers) X(DeleteFramebuffers) X(BindFramebuffer)              \
                X(FramebufferTexture2D) X(FramebufferRenderbuffer) X(CheckFramebufferStatus)                 \
                    X(BlitFramebuffer) X(GenRenderbuffers) X(DeleteRenderbuffers) X(BindRenderbuffer)        \
                        X(RenderbufferStorage) X(GenBuffers) X(DeleteBuffers) X(BindBuffer) X(BufferData)    \
                            X(BufferSubData) X(GenVertexArrays) X(DeleteVertexArrays) X(BindVertexArray)     \
                                X(EnableVertexAttribArray) X(DisableVertexAttribArray)                       \
                                    X(VertexAttribPointer) X(VertexAttrib4f) X(CreateShader) X(ShaderSource) \
                                        X(CompileShader) X(GetShaderiv) X(GetShaderInfoLog) X(DeleteShader)  \
                                            X(CreateProgram) X(AttachShader) X(BindAttribLocation)           \
                                                X(BindFragDataLocation) X(LinkProgram) X(GetProgramiv)       \
                                                    X(GetProgramInfoLog) X(DeleteProgram) X(UseProgram)      \
                                                        X(GetUniformLocation) X(Uniform1i) X(Uniform1f)      \
                                                            X(Uniform2f) X(Uniform4fv) X(UniformMatrix4fv)   \
                                                                X(DrawArrays) X(DrawElementsBaseVertex)      \
                                                                    X(GenSamplers) X(DeleteSamplers)         \
                                                                        X(BindSampler) X(SamplerParameteri)
// clang-format on

struct GlFunctions {
#define TOVIK_GL_MEMBER(name) decltype(&::gl##name) name = nullptr;
    TOVIK_GL_FUNCTIONS(TOVIK_GL_MEMBER)
#undef TOVIK_GL_MEMBER
    bool Load();
    bool loaded = false;
};

GlFunctions& Gl();

// The fixed-function state that selects one generated program.
struct ProgramKey {
    struct Stage {
        std::uint8_t colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2, texCoord, pad;
    };
    Stage stages[kMaxStages] = {};
    std::uint8_t stageCount = 0;
    std::uint8_t lighting = 0;
    std::uint8_t diffuse = 0;     // the vertex carries a diffuse colour
    std::uint8_t texSets = 0;     // texture-coordinate sets in the vertex
    std::uint8_t alphaFunc = 0;   // 0: no alpha test
    std::uint8_t colorVertex = 0; // lighting takes the vertex colour as diffuse material

    std::string Bytes() const;
};

// The uniform values a program was last given; a draw sends only those that differ.
struct ProgramUniforms {
    float wvp[16];
    float pixelShift[2];
    float flipY; // -1 into a texture (top row first), 1 into the window's framebuffer (bottom row first)
    float ambient[4], matDiffuse[4], matAmbient[4], matEmissive[4], tfactor[4];
    float constants[kMaxStages * 4];
    float alphaRef;
};

struct Program {
    GLuint id = 0;
    GLint wvp = -1, pixelShift = -1, flipY = -1, ambient = -1, matDiffuse = -1, matAmbient = -1,
          matEmissive = -1;
    GLint tfactor = -1, constants = -1, alphaRef = -1;
    bool haveUniforms = false; // sent holds what GL has
    ProgramUniforms sent = {};
};

// Builds and links the program of a key; id 0 on failure (logged).
Program BuildProgram(const ProgramKey& key);
// The source texts, for diagnostics.
std::string VertexSource(const ProgramKey& key);
std::string FragmentSource(const ProgramKey& key);

struct TextureRecord;
struct SurfaceRecord;

// One GL draw call recorded but not yet issued, so that the next draw can extend it when nothing between
// them changed: a run of draws of consecutive ranges that share every state becomes one GL draw, with the
// primitives in the same order.
struct PendingDraw {
    GLenum mode = 0;
    GLsizei count = 0; // vertices or indices; 0: nothing pending
    GLint first = 0;   // first vertex, or first index
    bool indexed = false;
    GLenum indexType = 0;
    std::uint32_t indexSize = 0;
    GLint baseVertex = 0;
    const void* stream = nullptr;  // the vertex buffer drawn from
    const void* indices = nullptr; // the index buffer drawn from
    std::uint64_t stateSerial = 0; // the device state the draw was prepared with
};

// The GL context and everything that must outlive the device while resources still hold GL objects.
struct Core {
    SDL_Window* window = nullptr; // hidden window that owns the context
    SDL_GLContext context = nullptr;
    // Makes the context current and issues the pending draw: every GL use but the recording of a draw
    // goes through here, so the pending draw always runs on the GL state it was prepared with.
    bool MakeCurrent();
    void FlushDraw();
    PendingDraw pending;
    struct DeviceState* device = nullptr; // the device drawing on this context, while it lives
    ~Core();

    // Managed figures for the resource-manager query, by resource type.
    std::uint32_t managedCount[8] = {};
    std::uint32_t managedBytes[8] = {};
    // Default-pool objects alive now; Reset refuses while any exists.
    std::set<const void*> defaultPool;
    // The attachments of the device's draw framebuffer; a deleted texture or buffer clears them.
    GLuint attachedTexture = 0;
    GLint attachedLevel = -1;
    GLuint attachedDepth = 0;
    void Forget(GLuint texture, GLuint renderbuffer)
    {
        if ((texture && texture == attachedTexture) || (renderbuffer && renderbuffer == attachedDepth))
            attachedTexture = attachedDepth = 0;
    }
};

struct Surface::Impl {
    std::shared_ptr<Core> core;
    enum Kind { TextureLevel, ColorBuffer, SystemMemory, DepthBuffer } kind = SystemMemory;
    Texture* texture = nullptr; // TextureLevel: the texture (referenced)
    std::uint32_t level = 0;
    GLuint glTexture = 0;      // ColorBuffer: colour texture (owned)
    GLuint glRenderbuffer = 0; // DepthBuffer (owned)
    SurfaceDesc desc;
    std::vector<std::uint8_t> memory; // SystemMemory pixels
    bool locked = false;
    bool implicitBackBuffer = false;
};

// A serial from one counter shared by every texture: a texture takes a new one when it is made and each time
// its pixels change, so two draws that name the same texture and serial sample the same pixels.
std::uint64_t NextContentSerial();

struct Texture::Impl {
    std::shared_ptr<Core> core;
    GLuint glTexture = 0;
    std::uint64_t contentSerial = NextContentSerial();
    std::uint64_t recordedInFrame = 0; // the number of the frame whose held record draws with it
    std::uint32_t width = 0, height = 0, levels = 1, format = 0, pool = 0, usage = 0;
    std::vector<std::vector<std::uint8_t>> shadow; // per level, for lockable textures
    std::vector<std::uint8_t> locked;
    std::uint32_t bytes = 0;
};

struct SwapChain::Impl {
    std::shared_ptr<Core> core;
    Device* device = nullptr;
    PresentParameters parameters;
    Surface* backBuffer = nullptr; // owned reference
    bool implicit = false;
};

struct VertexBuffer::Impl {
    std::shared_ptr<Core> core;
    GLuint buffer = 0;
    std::vector<std::uint8_t> shadow;
    std::uint32_t fvf = 0;
    std::uint32_t pool = POOL_MANAGED;
    bool locked = false;
    std::uint32_t lockOffset = 0, lockSize = 0;
};

struct IndexBuffer::Impl {
    std::shared_ptr<Core> core;
    GLuint buffer = 0;
    std::vector<std::uint8_t> shadow;
    std::uint32_t format = FMT_INDEX16;
    std::uint32_t pool = POOL_MANAGED;
    bool locked = false;
    std::uint32_t lockOffset = 0, lockSize = 0;
};

// What a recorded draw or clear used, taken when a frame's record meets a changed state. Compared byte
// for byte (it is zero-filled before it is written, padding included): textures count by address and
// content serial, never by what they hold now; a texture the frame itself drew before counts as serial 0,
// since its pixels then follow from the record alone.
struct FrameState {
    Surface* target; // the implicit back buffer, or a texture's level
    std::uint32_t renderStates[256];
    std::uint32_t samplerStates[kMaxStages][14];
    std::uint32_t stageStates[kMaxStages][33];
    float world[16], view[16], projection[16];
    Viewport viewport;
    Rect scissor;
    Material material;
    Texture* textures[kMaxStages];
    std::uint64_t textureSerials[kMaxStages];
    std::uint8_t stageMips[kMaxStages];
    std::uint32_t fvf;
    std::uint32_t stride;
};

static_assert(std::is_trivially_copyable_v<FrameState>);

struct FrameCommand {
    enum Kind : std::uint32_t { Clear, Draw, DrawIndexed } kind;
    std::uint32_t state; // into FrameRecord::states
    std::uint32_t type;  // primitive type, or the clear's flags
    std::uint32_t count; // primitives
    std::uint32_t first; // Draw: first vertex of the record's vertices; DrawIndexed: first index
    std::int32_t baseVertex;
    std::uint32_t color;
    float z;
};

// The draws and clears of one frame, into the implicit back buffer and into render-target textures, with
// copies of the vertices and indices they drew: enough to tell whether a frame repeats the one on screen,
// and to draw it later. Every target's first command in the frame clears the whole of it, so that drawing
// the frame again gives the same pictures whatever the targets held.
struct FrameRecord {
    std::vector<FrameState> states;
    std::vector<FrameCommand> commands;
    std::vector<std::uint8_t> vertices; // each draw's run starts at a multiple of its stride
    std::vector<std::uint32_t> indices;
    struct Target {
        const Surface* surface;
        const Texture* texture; // the texture of a texture's level; compared, never followed
    };
    std::vector<Target> targets;   // the targets drawn so far, each first cleared whole
    std::uint64_t stateSerial = 0; // the device state the last of states was taken from
    bool holdsReferences = false;  // its textures and targets are referenced until it is drawn or dropped

    bool SameAs(const FrameRecord& other) const;
    bool Draws(const Surface* target) const;
    bool DrewTexture(const Texture* texture) const;
    void ReleaseReferences();
    void Drop(); // releases and empties
};

// Frames that repeat the one on screen are not drawn again. Each frame of the implicit back buffer is
// recorded as it is drawn; once frames have repeated, the next one is only recorded, and drawn at its
// present only when it differs from the one shown (or when the window may have lost it).
struct FrameRepeat {
    FrameRecord current;
    FrameRecord shown;      // the last presented frame, when it was comparable
    bool comparable = true; // the current frame went wholly into its record
    bool deferring = false; // the current frame's record is not drawn yet
    bool shownValid = false;
    int repeats = 0; // presented frames in a row that repeated the one before
    std::uint64_t frameNumber = 1;
    std::atomic<bool> windowChanged{false}; // set from SDL's event watch: exposed, resized, restored
    std::chrono::steady_clock::time_point lastDrawn{};
    VertexBuffer* replayVertices = nullptr; // the buffers a deferred record is drawn from
    IndexBuffer* replayIndices = nullptr;
};

struct DeviceState {
    std::shared_ptr<Core> core;
    Direct3D* direct3D = nullptr;
    PresentParameters parameters;
    std::uint32_t behaviourFlags = 0;
    SwapChain* swapChain = nullptr; // implicit swap chain (owned)
    Surface* renderTarget = nullptr;
    Surface* depthStencil = nullptr;
    bool inScene = false;

    std::uint32_t renderStates[256] = {};
    std::uint32_t samplerStates[kMaxStages][14] = {};
    std::uint32_t stageStates[kMaxStages][33] = {};
    float world[16], view[16], projection[16];
    Viewport viewport;
    Rect scissor;
    Material material;
    Texture* textures[kMaxStages] = {};
    VertexBuffer* stream = nullptr;
    std::uint32_t streamOffset = 0, streamStride = 0;
    IndexBuffer* indices = nullptr;
    std::uint32_t fvf = 0;

    GLuint framebuffer = 0; // draws into renderTarget
    GLuint readFramebuffer = 0;
    GLuint vertexArray = 0;
    GLuint samplers[kMaxStages] = {};
    GLuint whiteTexture = 0;
    std::map<std::string, Program> programs;
    // What the last draw left in GL, so that unchanged state is not sent again.
    bool samplersDirty = true;
    bool renderStatesDirty = true;
    bool layoutDirty = true;
    bool haveLastKey = false;
    ProgramKey lastKey;
    Program* lastProgram = nullptr;
    GLuint usedProgram = 0; // the program glUseProgram last selected
    // What GL_DRAW_FRAMEBUFFER holds: unknown, our framebuffer, or the window's own.
    enum BoundDraw { DrawUnknown, DrawOwnFramebuffer, DrawWindowFramebuffer } boundDraw = DrawUnknown;
    GLint glViewport[4] = {}; // the viewport last given to GL
    bool haveGlViewport = false;
    // What the last draw left of the scissor test in GL: whether it is on, and its rectangle.
    bool glScissorOn = false;
    GLint glScissor[4] = {};
    bool stageMips[kMaxStages] = {};

    // Bumped by every change of the state a draw uses; a draw extends the pending one only when this is
    // still what the pending one was prepared with.
    std::uint64_t stateSerial = 1;
    // A frame of the implicit back buffer is drawn straight into the device window's own framebuffer when
    // that window has an OpenGL surface of the back buffer's size (and no depth buffer is bound); else into
    // the offscreen back buffer, which Present copies to the window. Chosen at the frame's first use of the
    // back buffer, kept until it is presented.
    bool frameChosen = false;
    bool windowFrame = false;
    SDL_Window* frameWindow = nullptr;
    bool drawingToWindow = false; // the bound target is the window's framebuffer
    // The last frame was shown from the window's framebuffer and no frame has begun since: reading the
    // back buffer reads the frame the window shows.
    SDL_Window* presentedWindow = nullptr;
    SDL_Window* intervalWindow = nullptr; // the window whose swap interval was last set, and to what
    int swapInterval = -1;
    // When the next frame presented with vertical sync may be shown at the earliest: one refresh after the
    // last one (see WaitOutRefresh).
    std::chrono::steady_clock::time_point nextRefresh{};
    FrameRepeat frames;

    void SetDefaults();
};

} // namespace Tovik::D3D9
