// The Direct3D 9 stand-in over OpenGL 3.3 core: the Direct3D object with SDL's displays as adapters, the
// device with its state, resources, draw calls, scenes and presentation, and the scripted faults of tests.
#include "platform/d3d9/d3d9_internal.h"

#include "platform/gl_format.h"
#include "platform/log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>

namespace Tovik::D3D9 {

namespace {

// Keeps a copy of the Direct3D device state and turns it into OpenGL state only when a draw or
// clear needs it. Draws and clears pass RecordsThisDraw, which may copy them into the frame's
// record; DrawNow and DrawIndexedNow then join adjoining draws into one pending GL call held by
// Core. Core::MakeCurrent flushes that call, so it comes before any change to GL objects. A
// present compares the frame's record with the one shown and may leave the window's picture alone.
// Changes of state raise stateSerial, which tells records and pending draws whether the state they
// were taken under still holds.
TestControls g_controls;
// When set, this answers every handle in ResolveWindow; when null, a handle is read as an SDL
// window id.
WindowResolver g_resolver = nullptr;
// The core whose context MakeCurrent last made current. A dying core clears it, and IsGlAvailable
// clears it after it has taken the current context away, so no later comparison meets a stale
// pointer.
Core* g_currentCore = nullptr;

// The counter is raised before it is handed out, so the first serial is 1. CaptureState leaves 0
// for an empty stage or for a texture that the frame itself draws into.
std::atomic<std::uint64_t> g_contentSerial{0};

// Logs a state setter's call for tests. The callers pass kind 0 for a render state, 1 for a
// sampler state and 2 for a texture stage state, and they log before they test whether the value
// changed, so repeated settings appear too. Once the fixed array is full, further calls are
// dropped.
void RecordCall(std::uint32_t kind, std::uint32_t stage, std::uint32_t state, std::uint32_t value)
{
    TestControls& c = g_controls;
    if (!c.recordCalls || c.callCount >= static_cast<int>(sizeof(c.calls) / sizeof(c.calls[0])))
        return;
    c.calls[c.callCount++] = {kind, stage, state, value};
}

} // namespace

std::uint64_t NextContentSerial()
{
    return ++g_contentSerial;
}

namespace {
bool IsImplicitBackBuffer(const Surface* s);
} // namespace

// Two records are the same when states, commands, vertices and indices match byte for byte. The
// sizes are compared first because memcmp reads this record's length from both sides, and the
// empty tests keep a possibly null data() away from memcmp. The byte comparison is why
// CaptureState zero-fills a state before filling it in.
bool FrameRecord::SameAs(const FrameRecord& other) const
{
    return states.size() == other.states.size() && commands.size() == other.commands.size() &&
           vertices == other.vertices && indices == other.indices &&
           (states.empty() ||
            std::memcmp(states.data(), other.states.data(), states.size() * sizeof(FrameState)) == 0) &&
           (commands.empty() ||
            std::memcmp(commands.data(), other.commands.data(), commands.size() * sizeof(FrameCommand)) == 0);
}

// A surface enters the targets only through a whole clear noted by RecordsThisDraw. True therefore
// means that the frame began this surface afresh and nothing older can show through its record.
bool FrameRecord::Draws(const Surface* target) const
{
    return std::any_of(targets.begin(), targets.end(), [&](const Target& t) { return t.surface == target; });
}

// Matches by texture and not by surface, since GetSurfaceLevel makes a new Surface for each call.
// CaptureState asks only about textures that are bound, never about null.
bool FrameRecord::DrewTexture(const Texture* texture) const
{
    return std::any_of(targets.begin(), targets.end(), [&](const Target& t) { return t.texture == texture; });
}

void FrameRecord::ReleaseReferences()
{
    // The flag stands for the whole record: deferring is switched on only between frames, so the
    // states of one record either all took references in TakeFrameState or none did. Clearing the
    // flag at the end lets FramePresented release early and Drop run later without releasing
    // twice. The implicit back buffer is passed over because TakeFrameState does not count it.
    if (!holdsReferences)
        return;
    for (const FrameState& s : states) {
        for (Texture* texture : s.textures)
            if (texture)
                texture->Release();
        if (!IsImplicitBackBuffer(s.target))
            s.target->Release();
    }
    holdsReferences = false;
}

void FrameRecord::Drop()
{
    // The references go first, because the states cleared next are the only list of what must be
    // released. Clearing the vectors keeps their memory for the following frames.
    ReleaseReferences();
    states.clear();
    commands.clear();
    vertices.clear();
    indices.clear();
    targets.clear();
    stateSerial = 0;
}

namespace {

int WatchWindowEvents(void* data, SDL_Event* event);
void ForgetFrames(DeviceState& d);
template <typename Impl>
void StartBuffer(Impl& b, const std::shared_ptr<Core>& core, std::uint32_t pool, std::uint32_t length,
                 std::uint32_t resourceType);

bool IsCompressed(std::uint32_t format)
{
    return format == FMT_DXT1 || format == FMT_DXT3 || format == FMT_DXT5;
}

std::uint32_t BlockBytes(std::uint32_t format)
{
    return format == FMT_DXT1 ? 8 : 16;
}

std::uint32_t PixelBytes(std::uint32_t format)
{
    return format == FMT_A8 ? 1 : 4;
}

// Row pitch and byte size of one level of a w x h image.
void LevelLayout(std::uint32_t format, std::uint32_t w, std::uint32_t h, std::uint32_t& pitch,
                 std::uint32_t& size)
{
    if (IsCompressed(format)) {
        // A compressed level is stored in whole 4x4 blocks. A 5x5 DXT1 level takes (5+3)/4 = 2
        // blocks each way, so the pitch is 2 * 8 = 16 bytes and the size 16 * 2 = 32. The pitch is
        // that of a row of blocks, not of a row of pixels.
        std::uint32_t bx = std::max(1u, (w + 3) / 4), by = std::max(1u, (h + 3) / 4);
        pitch = bx * BlockBytes(format);
        size = pitch * by;
    } else {
        // Plain rows are packed without padding: an A8 level 3 pixels wide has a pitch of 3. This
        // is why the uploads set GL_UNPACK_ALIGNMENT to 1; with GL's default of 4, such rows would
        // be read at the wrong places.
        pitch = w * PixelBytes(format);
        size = pitch * h;
    }
}

// Splits a packed ARGB colour into red, green, blue, alpha from 0 to 1, the order GL takes.
// 0x80FF0000 gives 1, 0, 0 and 128/255, about 0.502.
void ToColorValue(std::uint32_t argb, float out[4])
{
    out[0] = ((argb >> 16) & 0xFF) / 255.0f;
    out[1] = ((argb >> 8) & 0xFF) / 255.0f;
    out[2] = (argb & 0xFF) / 255.0f;
    out[3] = ((argb >> 24) & 0xFF) / 255.0f;
}

void Identity(float m[16])
{
    // In a row-by-row 4x4 array the diagonal sits at 0, 5, 10 and 15, which are the multiples of
    // 5.
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

// Row-major product for row vectors, so the transform in a is applied before the one in b. The
// result is written while a and b are still being read, so out must be a different array from
// both; PrepareDraw uses a temporary for world times view.
void Multiply(const float a[16], const float b[16], float out[16])
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float v = 0;
            for (int k = 0; k < 4; ++k)
                v += a[r * 4 + k] * b[k * 4 + c];
            out[r * 4 + c] = v;
        }
}

// The GL texture parameters of a format: internal format, upload format and type, and the swizzle.
struct GlFormat {
    GLint internal;
    GLenum format;
    GLenum type;
    // Sampling answers alpha 1 whatever the stored byte holds.
    bool alphaOne;
    // The single stored channel is the alpha; sampling answers white for the colour.
    bool alphaOnly;
};

// Chooses the GL storage for a format. Compressed formats have no upload format or type, since
// they go through the compressed upload calls. X8R8G8B8 has an unused byte: a render target gets
// storage without alpha, while a sampled texture keeps four channels and has its alpha forced to
// one by the swizzle. Any format not listed is treated as four 8-bit channels with alpha.
GlFormat GlFormatOf(std::uint32_t format, bool renderTarget)
{
    switch (format) {
    case FMT_A8:
        return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, false, true};
    case FMT_X8R8G8B8:
        return {renderTarget ? GL_RGB8 : GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, !renderTarget, false};
    case FMT_DXT1:
        return {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, false, false};
    case FMT_DXT3:
        return {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, false, false};
    case FMT_DXT5:
        return {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, false, false};
    default:
        return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, false, false};
    }
}

// Creates the texture with storage for every level, so that UploadLevel can later replace a level
// in place. The new texture stays bound to the active unit; PrepareDraw binds the stages it uses
// again for each prepared draw, so nothing has to be put back here. The context must be current.
GLuint MakeGlTexture(std::uint32_t format, std::uint32_t w, std::uint32_t h, std::uint32_t levels,
                     bool renderTarget)
{
    GlFunctions& gl = Gl();
    GlFormat f = GlFormatOf(format, renderTarget);
    GLuint tex = 0;
    gl.GenTextures(1, &tex);
    gl.BindTexture(GL_TEXTURE_2D, tex);
    // GL's default allows a far longer mip chain, and a texture whose chain stops early would
    // count as incomplete under a mipmap filter. With one level the highest level is 0.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels - 1));
    if (f.alphaOnly) {
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    }
    if (f.alphaOne)
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (std::uint32_t l = 0; l < levels; ++l) {
        std::uint32_t lw = std::max(1u, w >> l), lh = std::max(1u, h >> l);
        if (IsCompressed(format)) {
            std::uint32_t pitch, size;
            LevelLayout(format, lw, lh, pitch, size);
            std::vector<std::uint8_t> zero(size, 0);
            gl.CompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(l), static_cast<GLenum>(f.internal),
                                    static_cast<GLsizei>(lw), static_cast<GLsizei>(lh), 0,
                                    static_cast<GLsizei>(size), zero.data());
        } else {
            gl.TexImage2D(GL_TEXTURE_2D, static_cast<GLint>(l), f.internal, static_cast<GLsizei>(lw),
                          static_cast<GLsizei>(lh), 0, f.format, f.type, nullptr);
        }
    }
    return tex;
}

// Sends one whole level from the shadow copy to GL. The render-target flavour of the format is not
// asked for because only textures without that usage have a shadow. The caller makes the context
// current first, which also sends any pending draw that samples the old pixels.
void UploadLevel(Texture::Impl& t, std::uint32_t level)
{
    GlFunctions& gl = Gl();
    GlFormat f = GlFormatOf(t.format, false);
    std::uint32_t lw = std::max(1u, t.width >> level), lh = std::max(1u, t.height >> level);
    gl.BindTexture(GL_TEXTURE_2D, t.glTexture);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const std::vector<std::uint8_t>& data = t.shadow[level];
    if (IsCompressed(t.format))
        gl.CompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), static_cast<GLenum>(f.internal),
                                static_cast<GLsizei>(lw), static_cast<GLsizei>(lh), 0,
                                static_cast<GLsizei>(data.size()), data.data());
    else
        gl.TexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, static_cast<GLsizei>(lw),
                         static_cast<GLsizei>(lh), f.format, f.type, data.data());
}

// Unknown factors become GL_ONE. The two blend-factor cases use GL's constant colour, which
// PrepareDraw sets from RS_BLENDFACTOR along with them.
GLenum GlBlend(std::uint32_t v)
{
    switch (v) {
    case BLEND_ZERO:
        return GL_ZERO;
    case BLEND_ONE:
        return GL_ONE;
    case BLEND_SRCCOLOR:
        return GL_SRC_COLOR;
    case BLEND_INVSRCCOLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case BLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case BLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case BLEND_DESTALPHA:
        return GL_DST_ALPHA;
    case BLEND_INVDESTALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case BLEND_DESTCOLOR:
        return GL_DST_COLOR;
    case BLEND_INVDESTCOLOR:
        return GL_ONE_MINUS_DST_COLOR;
    case BLEND_SRCALPHASAT:
        return GL_SRC_ALPHA_SATURATE;
    case BLEND_BLENDFACTOR:
        return GL_CONSTANT_COLOR;
    case BLEND_INVBLENDFACTOR:
        return GL_ONE_MINUS_CONSTANT_COLOR;
    default:
        return GL_ONE;
    }
}

GLenum GlBlendOp(std::uint32_t v)
{
    switch (v) {
    case BLENDOP_SUBTRACT:
        return GL_FUNC_SUBTRACT;
    case BLENDOP_REVSUBTRACT:
        return GL_FUNC_REVERSE_SUBTRACT;
    case BLENDOP_MIN:
        return GL_MIN;
    case BLENDOP_MAX:
        return GL_MAX;
    default:
        return GL_FUNC_ADD;
    }
}

// The surface's GL colour texture (a texture level or a colour buffer), 0 for others.
GLuint ColorTextureOf(Surface* s, GLint* level)
{
    *level = 0;
    if (!s || !s->impl)
        return 0;
    if (s->impl->kind == Surface::Impl::ColorBuffer)
        return s->impl->glTexture;
    // A surface made from a texture level has no GL texture of its own; it answers the parent's
    // name and its own level. The reference it holds on the parent keeps that name valid.
    if (s->impl->kind == Surface::Impl::TextureLevel && s->impl->texture) {
        *level = static_cast<GLint>(s->impl->level);
        return s->impl->texture->impl->glTexture;
    }
    return 0;
}

// Binds the read framebuffer to a colour surface; false when it has no GL colour data.
bool BindForRead(DeviceState& d, Surface* s)
{
    GlFunctions& gl = Gl();
    GLint level = 0;
    GLuint tex = ColorTextureOf(s, &level);
    if (!tex)
        return false;
    // The surface is attached afresh on each call, so the read framebuffer needs no record of what
    // it holds. It stays bound for the ReadPixels or blit that follows.
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, d.readFramebuffer);
    gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, level);
    return gl.CheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// Makes an offscreen colour image that can be a render target. It is not entered in the default
// pool; Device::Reset judges whether the application still holds the back buffer by its reference
// count instead.
Surface* MakeColorBuffer(const std::shared_ptr<Core>& core, std::uint32_t w, std::uint32_t h,
                         std::uint32_t format)
{
    Surface* s = new Surface();
    s->impl = new Surface::Impl();
    s->impl->core = core;
    s->impl->kind = Surface::Impl::ColorBuffer;
    s->impl->glTexture = MakeGlTexture(format, w, h, 1, true);
    s->impl->desc = {format, RTYPE_SURFACE, USAGE_RENDERTARGET, POOL_DEFAULT, w, h};
    return s;
}

} // namespace

// ---- GL functions and core ----

bool GlFunctions::Load()
{
    // Code that makes a new context clears loaded first to force a new lookup; otherwise the entry
    // points found earlier are kept.
    if (loaded)
        return true;
    bool ok = true;
// Looks up one entry point per name and goes on after a miss. The table counts as loaded only when
// every name was found, so no caller can go on with a null function after a successful Load.
#define TOVIK_GL_LOAD(name)                                                                                  \
    name = reinterpret_cast<decltype(name)>(SDL_GL_GetProcAddress("gl" #name));                              \
    ok = ok && name != nullptr;
    TOVIK_GL_FUNCTIONS(TOVIK_GL_LOAD)
#undef TOVIK_GL_LOAD
    loaded = ok;
    return ok;
}

// One table serves the whole process, whichever device is in use.
GlFunctions& Gl()
{
    static GlFunctions functions;
    return functions;
}

// Makes this core's context current and sends the pending draw. Callers use it before they change,
// create or delete GL objects: the pending draw relies on the bindings and contents of the moment
// it was prepared, and a change made without the flush would alter it. Contexts are compared, not
// windows, so while a frame is drawn straight into the game's window the context stays current
// there. On failure nothing is flushed.
bool Core::MakeCurrent()
{
    if (g_currentCore != this || SDL_GL_GetCurrentContext() != context) {
        if (!window || !context || SDL_GL_MakeCurrent(window, context) != 0)
            return false;
        g_currentCore = this;
    }
    FlushDraw();
    return true;
}

// Issues the draw that DrawNow or DrawIndexedNow collected. An indexed draw gives its start as a
// byte offset into the bound index buffer: first index 6 with 2-byte indices is offset 12. The
// count of GL draws goes up even when tests skip the drawing, and the count of vertices is zeroed
// last so that a second flush does nothing.
void Core::FlushDraw()
{
    if (pending.count == 0)
        return;
    GlFunctions& gl = Gl();
    ++g_controls.glDraws;
    if (!g_controls.skipDraws) {
        if (pending.indexed)
            gl.DrawElementsBaseVertex(
                pending.mode, pending.count, pending.indexType,
                reinterpret_cast<const void*>(static_cast<std::uintptr_t>(pending.first) * pending.indexSize),
                pending.baseVertex);
        else
            gl.DrawArrays(pending.mode, pending.first, pending.count);
    }
    pending.count = 0;
}

// Surfaces, textures and buffers share ownership of the core, so it lives until the last of them
// is gone, even after the device. The context is deleted before the hidden window it was made on,
// and the last call gives back the SDL video start that CreateDevice made for this core.
Core::~Core()
{
    pending.count = 0; // the resources it drew from are gone
    if (g_currentCore == this)
        g_currentCore = nullptr;
    if (context)
        SDL_GL_DeleteContext(context);
    if (window)
        SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// ---- Unknown ----

std::uint32_t Unknown::AddRef()
{
    return ++m_refs;
}

std::uint32_t Unknown::Release()
{
    // The count is copied out because the object no longer exists after the delete, and reading
    // the member then would touch freed memory.
    std::uint32_t left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

// ---- test controls, module, windows ----

TestControls& Controls()
{
    return g_controls;
}

void ResetControls()
{
    g_controls = TestControls{};
}

namespace {
const char kModuleTag[] = "d3d9.dll";
}

// Answers a handle only for the expected name, in any letter case. The handle is the address of
// the name constant, and FindModuleFunction compares that address, so only a handle from here
// opens the function.
ModuleHandle LoadModule(const char* name)
{
    if (!name || SDL_strcasecmp(name, kModuleTag) != 0 || g_controls.moduleMissing)
        return nullptr;
    // The module stands for a working device: it opens only where an OpenGL context can be made.
    if (!IsGlAvailable())
        return nullptr;
    return kModuleTag;
}

void* FindModuleFunction(ModuleHandle module, const char* name)
{
    if (module != kModuleTag || !name || std::strcmp(name, "Direct3DCreate9") != 0)
        return nullptr;
    return reinterpret_cast<void*>(&Direct3DCreate);
}

// The handle is the address of a constant, so there is nothing to free.
void FreeModule(ModuleHandle) {}

void SetWindowResolver(WindowResolver resolver)
{
    g_resolver = resolver;
}

// Turns a handle into an SDL window, or null when there is none. Callers look the handle up each
// time they need the window: a window destroyed in the meantime then answers null, where a kept
// pointer would dangle.
void* ResolveWindow(WindowHandle window)
{
    if (!window)
        return nullptr;
    if (g_resolver)
        return g_resolver(window);
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return nullptr;
    return SDL_GetWindowFromID(static_cast<Uint32>(window));
}

// On failure the two sizes are left as they were, so callers that go on to test them set them to
// zero first.
bool GetWindowClientSize(WindowHandle window, int* width, int* height)
{
    SDL_Window* w = static_cast<SDL_Window*>(ResolveWindow(window));
    if (!w)
        return false;
    SDL_GetWindowSize(w, width, height);
    return true;
}

bool SetWindowClientSize(WindowHandle window, int width, int height)
{
    SDL_Window* w = static_cast<SDL_Window*>(ResolveWindow(window));
    if (!w || width <= 0 || height <= 0)
        return false;
    SDL_SetWindowSize(w, width, height);
    return true;
}

bool FocusWindow(WindowHandle window)
{
    SDL_Window* w = static_cast<SDL_Window*>(ResolveWindow(window));
    if (!w)
        return false;
    SDL_RaiseWindow(w);
    return true;
}

// Tries once whether a usable context can be made and remembers the answer for the rest of the
// process; a failed start of SDL video is remembered as no. The Direct3D object is created only to
// keep SDL video running during the trial.
bool IsGlAvailable()
{
    static int known = -1;
    if (known >= 0)
        return known == 1;
    known = 0;
    Direct3D* d3d = Direct3DCreate(SDK_VERSION);
    if (!d3d)
        return false;
    SDL_Window* w = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (w) {
        RequestGlSurfaceFormat();
        SDL_GLContext c = SDL_GL_CreateContext(w);
        if (c) {
            // Cleared before, so that Load really looks the functions up, and again after, because
            // this context is about to be deleted and the next one must do its own lookup.
            Gl().loaded = false;
            known = Gl().Load() ? 1 : 0;
            Gl().loaded = false;
            SDL_GL_MakeCurrent(nullptr, nullptr);
            SDL_GL_DeleteContext(c);
            // The trial has left no context current, so the note of the current core no longer
            // holds.
            g_currentCore = nullptr;
        }
        SDL_DestroyWindow(w);
    }
    d3d->Release();
    return known == 1;
}

// ---- Direct3D ----

Direct3D* Direct3DCreate(std::uint32_t sdkVersion)
{
    // Each Direct3D object holds one count on SDL's video subsystem, given back in its destructor.
    // SDL counts these starts, so video stays up while a device's core still holds its own.
    if (sdkVersion != SDK_VERSION)
        return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        TOVIK_LOG(nullptr, LOG_ERROR, "D3D9::Direct3DCreate", "SDL video cannot start: %s", SDL_GetError());
        return nullptr;
    }
    return new Direct3D();
}

Direct3D::~Direct3D()
{
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::uint32_t Direct3D::GetAdapterCount()
{
    int n = SDL_GetNumVideoDisplays();
    return n > 0 ? static_cast<std::uint32_t>(n) : 0;
}

Result Direct3D::GetAdapterIdentifier(std::uint32_t adapter, std::uint32_t, AdapterIdentifier* id)
{
    if (!id || adapter >= GetAdapterCount())
        return ERR_INVALID_CALL;
    *id = AdapterIdentifier{};
    std::snprintf(id->Driver, sizeof(id->Driver), "SDL %s / OpenGL", SDL_GetCurrentVideoDriver());
    const char* name = SDL_GetDisplayName(static_cast<int>(adapter));
    std::snprintf(id->Description, sizeof(id->Description), "%s", name ? name : "display");
    // Device names count from 1 while adapters count from 0: adapter 0 is DISPLAY1.
    std::snprintf(id->DeviceName, sizeof(id->DeviceName), "\\\\.\\DISPLAY%u", adapter + 1);
    SDL_version v;
    SDL_GetVersion(&v);
    // The version is packed into 16-bit halves: major and minor share the high part, and a patch
    // level of 4 becomes 0x00040000 in the low part.
    id->DriverVersionHighPart = (static_cast<std::uint32_t>(v.major) << 16) | v.minor;
    id->DriverVersionLowPart = static_cast<std::uint32_t>(v.patch) << 16;
    return RESULT_OK;
}

// The handle is the adapter number plus one, which leaves 0 free to mean no monitor.
MonitorHandle Direct3D::GetAdapterMonitor(std::uint32_t adapter)
{
    return adapter < GetAdapterCount() ? static_cast<MonitorHandle>(adapter + 1) : 0;
}

std::uint32_t Direct3D::GetAdapterModeCount(std::uint32_t adapter, std::uint32_t format)
{
    if (format != FMT_X8R8G8B8)
        return 0;
    // Scripted modes are answered before the display count is looked at, so tests of mode choice
    // do not depend on the displays of the machine.
    if (adapter == 0 && g_controls.fakeModes)
        return static_cast<std::uint32_t>(g_controls.modeCount);
    if (adapter >= GetAdapterCount())
        return 0;
    int n = SDL_GetNumDisplayModes(static_cast<int>(adapter));
    return n > 0 ? static_cast<std::uint32_t>(n) : 0;
}

Result Direct3D::EnumAdapterModes(std::uint32_t adapter, std::uint32_t format, std::uint32_t mode,
                                  DisplayModeDesc* desc)
{
    // The mode count is 0 for an unknown adapter or format, so this one test also refuses those.
    // Every index that passes lies inside the scripted list or SDL's own.
    if (!desc || mode >= GetAdapterModeCount(adapter, format))
        return ERR_INVALID_CALL;
    if (adapter == 0 && g_controls.fakeModes) {
        *desc = g_controls.modes[mode];
        return RESULT_OK;
    }
    SDL_DisplayMode m;
    if (SDL_GetDisplayMode(static_cast<int>(adapter), static_cast<int>(mode), &m) != 0)
        return ERR_INVALID_CALL;
    if (m.w <= 0 || m.h <= 0) {
        // A headless driver may report a mode without a size: answer the usual desktop size.
        m.w = 1024;
        m.h = 768;
    }
    desc->Width = static_cast<std::uint32_t>(m.w);
    desc->Height = static_cast<std::uint32_t>(m.h);
    // SDL reports a refresh rate of 0 when it does not know it; 60 is answered then.
    desc->RefreshRate = m.refresh_rate > 0 ? static_cast<std::uint32_t>(m.refresh_rate) : 60;
    desc->Format = FMT_X8R8G8B8;
    return RESULT_OK;
}

Result Direct3D::GetDeviceCaps(std::uint32_t adapter, std::uint32_t, Caps* caps)
{
    if (!caps || adapter >= GetAdapterCount())
        return ERR_INVALID_CALL;
    *caps = Caps{};
    caps->DevCaps = g_controls.noHardwareTnL ? 0u : static_cast<std::uint32_t>(DEVCAPS_HWTRANSFORMANDLIGHT);
    caps->PrimitiveMiscCaps = PMISCCAPS_PERSTAGECONSTANT;
    caps->TextureCaps = g_controls.pow2Only ? static_cast<std::uint32_t>(PTEXTURECAPS_POW2) : 0u;
    caps->CursorCaps = CURSORCAPS_COLOR;
    caps->PresentationIntervals =
        PRESENT_INTERVAL_IMMEDIATE |
        (g_controls.noVSync ? 0u : static_cast<std::uint32_t>(PRESENT_INTERVAL_ONE));
    // The size limit is the same 8192 that CreateTexture enforces, and the single render target
    // matches SetRenderTarget, which refuses any index but 0. Change these values together.
    caps->MaxTextureWidth = 8192;
    caps->MaxTextureHeight = 8192;
    caps->MaxSimultaneousTextures = kMaxStages;
    caps->NumSimultaneousRTs = 1;
    return RESULT_OK;
}

// Creates the device in stages: the scripted refusals, the back-buffer size, the core with its own
// hidden window and context, the fixed GL objects, then the implicit swap chain and the replay
// buffers. The flags and type are noted before they are checked, so tests can also see the
// attempts that were refused. The output pointer is null on each failure after the first check.
Result Direct3D::CreateDevice(std::uint32_t adapter, std::uint32_t deviceType, WindowHandle focusWindow,
                              std::uint32_t flags, PresentParameters* parameters, Device** device)
{
    if (!device || !parameters)
        return ERR_INVALID_CALL;
    *device = nullptr;
    g_controls.lastBehaviourFlags = flags;
    g_controls.lastDeviceType = deviceType;
    if (adapter >= GetAdapterCount() || (deviceType != DEVTYPE_HAL && deviceType != DEVTYPE_REF))
        return ERR_INVALID_CALL;
    if ((flags & CREATE_HARDWARE_VERTEXPROCESSING) && g_controls.failHardwareDevice)
        return ERR_NOT_AVAILABLE;
    if ((flags & CREATE_SOFTWARE_VERTEXPROCESSING) &&
        ((deviceType == DEVTYPE_HAL && g_controls.failSoftwareHal) ||
         (deviceType == DEVTYPE_REF && g_controls.failSoftwareRef)))
        return ERR_NOT_AVAILABLE;
    // A size of 0 in either direction means the client area of the device window, or of the focus
    // window when no device window is named. The size found is written back, so the caller learns
    // what was made.
    if (parameters->BackBufferWidth == 0 || parameters->BackBufferHeight == 0) {
        int w = 0, h = 0;
        WindowHandle wnd = parameters->hDeviceWindow ? parameters->hDeviceWindow : focusWindow;
        if (!GetWindowClientSize(wnd, &w, &h) || w <= 0 || h <= 0)
            return ERR_INVALID_CALL;
        parameters->BackBufferWidth = static_cast<std::uint32_t>(w);
        parameters->BackBufferHeight = static_cast<std::uint32_t>(h);
    }
    if (parameters->hDeviceWindow == 0)
        parameters->hDeviceWindow = focusWindow;

    auto core = std::make_shared<Core>();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return ERR_NOT_AVAILABLE;
    RequestGlSurfaceFormat();
    // The context is made on a small hidden window of its own. It therefore does not depend on the
    // life of the game's window, which may be closed or replaced while resources still exist.
    core->window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (core->window)
        core->context = SDL_GL_CreateContext(core->window);
    // The entry points belong to the GL library SDL loaded for this video session: look them up again.
    Gl().loaded = false;
    if (!core->context || !core->MakeCurrent() || !Gl().Load()) {
        TOVIK_LOG(nullptr, LOG_ERROR, "D3D9::CreateDevice", "no OpenGL 3.3 core context: %s", SDL_GetError());
        return ERR_NOT_AVAILABLE;
    }
    GlFunctions& gl = Gl();

    Device* dev = new Device();
    dev->state = new DeviceState();
    DeviceState& d = *dev->state;
    d.core = core;
    d.direct3D = this;
    // The device keeps the Direct3D object alive until its destructor releases it.
    AddRef();
    d.parameters = *parameters;
    d.behaviourFlags = flags;
    gl.GenFramebuffers(1, &d.framebuffer);
    gl.GenFramebuffers(1, &d.readFramebuffer);
    gl.GenVertexArrays(1, &d.vertexArray);
    gl.GenSamplers(kMaxStages, d.samplers);
    // A single opaque white pixel stands in for stages with no texture bound, so sampling such a
    // stage leaves a modulated colour unchanged.
    const std::uint32_t white = 0xFFFFFFFFu;
    gl.GenTextures(1, &d.whiteTexture);
    gl.BindTexture(GL_TEXTURE_2D, d.whiteTexture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &white);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);

    SwapChain* sc = new SwapChain();
    sc->impl = new SwapChain::Impl();
    sc->impl->core = core;
    // The chain keeps a plain pointer to the device and takes no reference. The device owns the
    // chain, so a counted pointer back would keep both alive for good.
    sc->impl->device = dev;
    sc->impl->parameters = d.parameters;
    sc->impl->implicit = true;
    sc->impl->backBuffer =
        MakeColorBuffer(core, d.parameters.BackBufferWidth, d.parameters.BackBufferHeight, FMT_X8R8G8B8);
    sc->impl->backBuffer->impl->implicitBackBuffer = true;
    d.swapChain = sc;
    d.SetDefaults();
    d.renderTarget = sc->impl->backBuffer;
    // The back buffer now has two holders, the swap chain and the render-target binding. Reset
    // gives up the binding and then expects a count of one.
    d.renderTarget->AddRef();
    // The buffers a deferred frame is drawn from: the layer's own, counted in no pool.
    d.frames.replayVertices = new VertexBuffer();
    d.frames.replayVertices->impl = new VertexBuffer::Impl();
    StartBuffer(*d.frames.replayVertices->impl, core, POOL_SYSTEMMEM, 4, RTYPE_VERTEXBUFFER);
    d.frames.replayIndices = new IndexBuffer();
    d.frames.replayIndices->impl = new IndexBuffer::Impl();
    // RecordDrawIndexed widens indices to 32 bits, so the replay buffer has that format whatever
    // the game's own index buffers use. The four bytes asked for are only a start;
    // FillReplayBuffer allocates what a frame needs.
    d.frames.replayIndices->impl->format = FMT_INDEX32;
    StartBuffer(*d.frames.replayIndices->impl, core, POOL_SYSTEMMEM, 4, RTYPE_INDEXBUFFER);
    // Lets Texture::UnlockRect, which knows only the core, reach the device to end a deferred
    // frame. The device's destructor sets it back to null.
    core->device = &d;
    // The watch gets a pointer into the device's state, so the destructor has to remove it, with
    // the same function and pointer, before that state is freed.
    SDL_AddEventWatch(WatchWindowEvents, &d.frames);
    *device = dev;
    return RESULT_OK;
}

// ---- device state ----

void DeviceState::SetDefaults()
{
    // Gives the state its starting values and lets go of the bound textures, stream and indices.
    // The render target and depth buffer are not touched; the callers deal with those. The
    // viewport and scissor come from the parameters, so Reset runs this again once the new size is
    // stored.
    std::fill(std::begin(renderStates), std::end(renderStates), 0u);
    renderStates[RS_ZENABLE] = parameters.EnableAutoDepthStencil ? 1 : 0;
    renderStates[RS_FILLMODE] = FILL_SOLID;
    renderStates[RS_ZWRITEENABLE] = 1;
    renderStates[RS_SRCBLEND] = BLEND_ONE;
    renderStates[RS_DESTBLEND] = BLEND_ZERO;
    renderStates[RS_CULLMODE] = CULL_CCW;
    renderStates[RS_ALPHAFUNC] = CMP_ALWAYS;
    renderStates[RS_TEXTUREFACTOR] = 0xFFFFFFFFu;
    renderStates[RS_LIGHTING] = 1;
    renderStates[RS_COLORVERTEX] = 1;
    renderStates[RS_BLENDOP] = BLENDOP_ADD;
    renderStates[RS_BLENDFACTOR] = 0xFFFFFFFFu;
    for (int s = 0; s < kMaxStages; ++s) {
        std::fill(std::begin(samplerStates[s]), std::end(samplerStates[s]), 0u);
        samplerStates[s][SAMP_ADDRESSU] = TADDRESS_WRAP;
        samplerStates[s][SAMP_ADDRESSV] = TADDRESS_WRAP;
        samplerStates[s][SAMP_MAGFILTER] = TEXF_POINT;
        samplerStates[s][SAMP_MINFILTER] = TEXF_POINT;
        samplerStates[s][SAMP_MIPFILTER] = TEXF_NONE;
        std::fill(std::begin(stageStates[s]), std::end(stageStates[s]), 0u);
        // Stage 0 multiplies the texture with the current colour and the later stages are off.
        // PrepareDraw stops at the first disabled stage, so one texture is used until the game
        // turns on more.
        stageStates[s][TSS_COLOROP] = s == 0 ? TOP_MODULATE : TOP_DISABLE;
        stageStates[s][TSS_ALPHAOP] = s == 0 ? TOP_SELECTARG1 : TOP_DISABLE;
        stageStates[s][TSS_COLORARG1] = TA_TEXTURE;
        stageStates[s][TSS_COLORARG2] = TA_CURRENT;
        stageStates[s][TSS_ALPHAARG1] = TA_TEXTURE;
        stageStates[s][TSS_ALPHAARG2] = TA_CURRENT;
        stageStates[s][TSS_TEXCOORDINDEX] = static_cast<std::uint32_t>(s);
    }
    Identity(world);
    Identity(view);
    Identity(projection);
    viewport = {0, 0, parameters.BackBufferWidth, parameters.BackBufferHeight, 0.0f, 1.0f};
    scissor = {0, 0, static_cast<std::int32_t>(parameters.BackBufferWidth),
               static_cast<std::int32_t>(parameters.BackBufferHeight)};
    material = Material{};
    for (auto& t : textures) {
        if (t)
            t->Release();
        t = nullptr;
    }
    if (stream)
        stream->Release();
    stream = nullptr;
    if (indices)
        indices->Release();
    indices = nullptr;
    fvf = 0;
    // Marks everything to be sent again, and the raised serial keeps a pending draw or a recorded
    // state from being taken for one made under the new values.
    samplersDirty = true;
    renderStatesDirty = true;
    layoutDirty = true;
    ++stateSerial;
}

// ---- Device ----

Device::~Device()
{
    if (!state)
        return;
    DeviceState& d = *state;
    // The watch goes first, so no window event can write into the frame records while they are
    // being taken apart.
    SDL_DelEventWatch(WatchWindowEvents, &d.frames);
    state->core->MakeCurrent();
    // Drops the records' references without drawing while the context is current, before the
    // resources themselves are let go.
    ForgetFrames(d);
    d.frames.replayVertices->Release();
    d.frames.replayIndices->Release();
    // Textures the application still holds keep the core alive. Their later UnlockRect must find
    // no device here, since the state is deleted below.
    d.core->device = nullptr;
    for (auto& t : d.textures)
        if (t)
            t->Release();
    if (d.stream)
        d.stream->Release();
    if (d.indices)
        d.indices->Release();
    if (d.renderTarget)
        d.renderTarget->Release();
    if (d.depthStencil)
        d.depthStencil->Release();
    if (d.swapChain)
        d.swapChain->Release();
    GlFunctions& gl = Gl();
    for (auto& p : d.programs)
        gl.DeleteProgram(p.second.id);
    gl.DeleteFramebuffers(1, &d.framebuffer);
    gl.DeleteFramebuffers(1, &d.readFramebuffer);
    gl.DeleteVertexArrays(1, &d.vertexArray);
    gl.DeleteSamplers(kMaxStages, d.samplers);
    gl.DeleteTextures(1, &d.whiteTexture);
    if (d.direct3D)
        d.direct3D->Release();
    // The state goes last because it holds the device's share of the core; the GL deletions above
    // need the context that the core owns.
    delete state;
}

Result Device::TestCooperativeLevel()
{
    TestControls& c = g_controls;
    // A scripted loss counts down with each poll. With 3 frames left the first two polls answer
    // lost and the third answers that the device can be reset. With a count of 0 the loss lasts
    // until the test changes it.
    if (c.cooperativeLevel == ERR_DEVICE_LOST && c.lostFramesLeft > 0 && --c.lostFramesLeft == 0)
        c.cooperativeLevel = ERR_DEVICE_NOT_RESET;
    return c.cooperativeLevel;
}

Result Device::Reset(PresentParameters* parameters)
{
    TestControls& c = g_controls;
    ++c.resetCalls;
    if (!parameters)
        return ERR_INVALID_CALL;
    // A positive count makes that many resets fail; a negative one is never counted down, so every
    // reset fails.
    if (c.failingResets != 0) {
        if (c.failingResets > 0)
            --c.failingResets;
        return ERR_DEVICE_LOST;
    }
    if (c.cooperativeLevel == ERR_DEVICE_LOST)
        return ERR_DEVICE_LOST;
    DeviceState& d = *state;
    // A reset drops the device's own bindings; like the device it stands for, it then needs every
    // default-pool object released by the application.
    d.core->MakeCurrent();
    // The records may hold references on render-target textures, and the defaults release the
    // device's own bindings. Both have to happen before the test below, or the device's own
    // references would look like the application's.
    ForgetFrames(d);
    d.SetDefaults();
    if (d.renderTarget)
        d.renderTarget->Release();
    d.renderTarget = nullptr;
    if (d.depthStencil)
        d.depthStencil->Release();
    d.depthStencil = nullptr;
    Surface* back = d.swapChain->impl->backBuffer;
    // With its binding released, the device expects the default pool to be empty and one reference
    // each on the swap chain and the back buffer. A higher count means that the application still
    // holds what it got from GetSwapChain or GetBackBuffer.
    const bool held = !d.core->defaultPool.empty() || d.swapChain->RefCount() > 1 || back->RefCount() > 1;
    if (held) {
        TOVIK_LOG(nullptr, LOG_ERROR, "D3D9::Device::Reset", "default-pool objects are still held");
        // A refused reset binds the back buffer again so that the device still has a render
        // target. The states already put to their defaults stay so, and the depth buffer stays
        // unbound.
        d.renderTarget = back;
        back->AddRef();
        return ERR_INVALID_CALL;
    }
    PresentParameters p = *parameters;
    if (p.BackBufferWidth == 0 || p.BackBufferHeight == 0) {
        int w = 0, h = 0;
        if (!GetWindowClientSize(p.hDeviceWindow ? p.hDeviceWindow : d.parameters.hDeviceWindow, &w, &h) ||
            w <= 0 || h <= 0)
            return ERR_INVALID_CALL;
        p.BackBufferWidth = static_cast<std::uint32_t>(w);
        p.BackBufferHeight = static_cast<std::uint32_t>(h);
        parameters->BackBufferWidth = p.BackBufferWidth;
        parameters->BackBufferHeight = p.BackBufferHeight;
    }
    if (!p.hDeviceWindow)
        p.hDeviceWindow = d.parameters.hDeviceWindow;
    // This was the last reference, so the old buffer and its GL texture are deleted here, before
    // the new one is created at the new size.
    d.swapChain->impl->backBuffer->Release();
    d.parameters = p;
    d.swapChain->impl->parameters = p;
    d.swapChain->impl->backBuffer =
        MakeColorBuffer(d.core, p.BackBufferWidth, p.BackBufferHeight, FMT_X8R8G8B8);
    d.swapChain->impl->backBuffer->impl->implicitBackBuffer = true;
    d.renderTarget = d.swapChain->impl->backBuffer;
    d.renderTarget->AddRef();
    // Run a second time because the viewport and scissor must cover the new back buffer; the first
    // run still used the old size.
    d.SetDefaults();
    d.inScene = false;
    // The next frame has to choose anew whether it can be drawn straight into the window, as the
    // window or the back buffer's size may have changed.
    d.frameChosen = false;
    d.windowFrame = false;
    d.frameWindow = nullptr;
    d.presentedWindow = nullptr;
    c.cooperativeLevel = RESULT_OK;
    return RESULT_OK;
}

Result Device::BeginScene()
{
    if (state->inScene)
        return ERR_INVALID_CALL;
    state->inScene = true;
    return RESULT_OK;
}

Result Device::EndScene()
{
    if (!state->inScene)
        return ERR_INVALID_CALL;
    state->inScene = false;
    return RESULT_OK;
}

namespace {

// The window of the implicit swap chain when its frame can be drawn straight into it: an OpenGL window
// whose drawable has the back buffer's size, on which the device's context can be made current.
SDL_Window* FrameWindowOf(DeviceState& d)
{
    if (d.depthStencil)
        return nullptr; // the window's framebuffer has no depth buffer
    // SDL's offscreen driver gives a window a surface of the size it was made with, which does not follow
    // later resizes: its windows show frames through the offscreen back buffer unless asked otherwise.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!g_controls.offscreenWindowFrames && driver && SDL_strcmp(driver, "offscreen") == 0)
        return nullptr;
    SDL_Window* window = static_cast<SDL_Window*>(ResolveWindow(d.parameters.hDeviceWindow));
    if (!window || !(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL))
        return nullptr;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    const SurfaceDesc& back = d.swapChain->impl->backBuffer->impl->desc;
    // Drawing straight into the window cannot stretch, so the sizes must match exactly. Otherwise
    // the frame goes to the offscreen back buffer and PresentFrame scales it.
    if (w != static_cast<int>(back.Width) || h != static_cast<int>(back.Height))
        return nullptr;
    // On success the context stays current on the game's window for the rest of the frame, as
    // framebuffer 0 means that window's framebuffer only then. On failure it returns to the hidden
    // window, so offscreen drawing can go on.
    if (SDL_GL_GetCurrentWindow() != window && SDL_GL_MakeCurrent(window, d.core->context) != 0) {
        SDL_GL_MakeCurrent(d.core->window, d.core->context);
        return nullptr;
    }
    return window;
}

// Chooses, at the frame's first use of the implicit back buffer, where the frame is drawn.
bool IsWindowFrame(DeviceState& d)
{
    // The choice stands until a present or a reset clears frameChosen. If it were made again
    // within a frame, the early draws could land in the window and the later ones offscreen. The
    // window last presented is forgotten here, because its picture is no longer the newest content
    // of the back buffer.
    if (!d.frameChosen) {
        d.frameChosen = true;
        d.presentedWindow = nullptr;
        d.frameWindow = FrameWindowOf(d);
        d.windowFrame = d.frameWindow != nullptr;
        if (d.windowFrame)
            ++g_controls.windowFrames;
    }
    return d.windowFrame;
}

bool IsImplicitBackBuffer(const Surface* s)
{
    return s && s->impl && s->impl->implicitBackBuffer;
}

// Turns GL's scissor test off, as copies of whole framebuffers need it.
void ScissorOff(DeviceState& d)
{
    if (d.glScissorOn)
        Gl().Disable(GL_SCISSOR_TEST);
    d.glScissorOn = false;
}

// The device's scissor rectangle clipped to the target, as GL's box (x, y, width, height): in the window's
// framebuffer rows count from the bottom.
void ScissorBox(const DeviceState& d, std::uint32_t targetWidth, std::uint32_t targetHeight, GLint box[4])
{
    // Each edge is clamped to the target, and the right and bottom edges no lower than the left
    // and top, so the size is never negative. On an 800x600 target, left 100, top 50, right 300
    // and bottom 250 give a box of 200 by 200 at x 100. Its y is 50 offscreen and 600 - 250 = 350
    // in the window. The 64-bit type allows signed edges to be compared with unsigned sizes.
    const std::int64_t w = targetWidth, h = targetHeight;
    const std::int64_t left = std::clamp<std::int64_t>(d.scissor.left, 0, w);
    const std::int64_t right = std::clamp<std::int64_t>(d.scissor.right, left, w);
    const std::int64_t top = std::clamp<std::int64_t>(d.scissor.top, 0, h);
    const std::int64_t bottom = std::clamp<std::int64_t>(d.scissor.bottom, top, h);
    box[0] = static_cast<GLint>(left);
    box[1] = static_cast<GLint>(d.drawingToWindow ? h - bottom : top);
    box[2] = static_cast<GLint>(right - left);
    box[3] = static_cast<GLint>(bottom - top);
}

// Sends the scissor test to GL as the device has it, unless GL has it already: on only while
// RS_SCISSORTESTENABLE is set.
void ApplyScissor(DeviceState& d, std::uint32_t targetWidth, std::uint32_t targetHeight)
{
    if (!d.renderStates[RS_SCISSORTESTENABLE]) {
        ScissorOff(d);
        return;
    }
    GlFunctions& gl = Gl();
    GLint box[4];
    ScissorBox(d, targetWidth, targetHeight, box);
    // The remembered box is relied on only while the test is on. ClearNow sends a box of its own
    // without noting it but leaves the test marked off, so the next draw that needs the test sends
    // the box again.
    if (!d.glScissorOn) {
        gl.Enable(GL_SCISSOR_TEST);
        d.glScissorOn = true;
    } else if (std::memcmp(box, d.glScissor, sizeof(box)) == 0) {
        return;
    }
    gl.Scissor(box[0], box[1], box[2], box[3]);
    std::memcpy(d.glScissor, box, sizeof(box));
}

// A frame begun in the window that can no longer be drawn there (a depth buffer was bound to it) goes on in
// the offscreen back buffer, which takes over what the window's framebuffer holds so far.
void LeaveWindowFrame(DeviceState& d)
{
    GlFunctions& gl = Gl();
    Surface* back = d.swapChain->impl->backBuffer;
    const GLint w = static_cast<GLint>(back->impl->desc.Width),
                h = static_cast<GLint>(back->impl->desc.Height);
    // Framebuffer 0 is the window's, as the context is still current there. The depth attachment
    // is taken off for the copy, and the attachments noted in the core are updated to match, so
    // BindTarget sees a difference and attaches the new depth buffer.
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, d.framebuffer);
    d.boundDraw = DeviceState::DrawOwnFramebuffer;
    gl.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, back->impl->glTexture,
                            0);
    gl.FramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    d.core->attachedTexture = back->impl->glTexture;
    d.core->attachedLevel = 0;
    d.core->attachedDepth = 0;
    // A blit obeys the scissor test, which would cut the copy down to the game's rectangle.
    ScissorOff(d);
    // The target's y range runs from h down to 0, which turns the picture over: the window stores
    // its bottom row first and the offscreen image its top row first.
    gl.BlitFramebuffer(0, 0, w, h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // frameChosen stays true, so the rest of this frame, its present included, keeps to the
    // offscreen buffer.
    d.windowFrame = false;
    d.frameWindow = nullptr;
}

// Sends the viewport to GL unless it is there already; in the window's framebuffer rows count from the
// bottom.
void ApplyViewport(DeviceState& d, std::uint32_t targetHeight)
{
    const Viewport& v = d.viewport;
    // With a target 600 high, a viewport at Y 100 of height 200 starts at row 100 offscreen, and
    // at 600 - 100 - 200 = 300 in the window.
    const GLint gv[4] = {static_cast<GLint>(v.X),
                         d.drawingToWindow ? static_cast<GLint>(targetHeight - v.Y - v.Height)
                                           : static_cast<GLint>(v.Y),
                         static_cast<GLint>(v.Width), static_cast<GLint>(v.Height)};
    if (!d.haveGlViewport || std::memcmp(gv, d.glViewport, sizeof(gv)) != 0) {
        Gl().Viewport(gv[0], gv[1], gv[2], gv[3]);
        std::memcpy(d.glViewport, gv, sizeof(gv));
        d.haveGlViewport = true;
    }
}

// Binds the draw framebuffer to the device's render target and sets the viewport; false without one.
bool BindTarget(DeviceState& d, std::uint32_t& width, std::uint32_t& height)
{
    GlFunctions& gl = Gl();
    bool toWindow = false;
    // A frame on the implicit back buffer goes to the window if IsWindowFrame allows it, unless a
    // depth buffer is bound, which the window's framebuffer cannot take. Other targets, such as
    // textures, use the device's own framebuffer even within a window frame.
    if (IsImplicitBackBuffer(d.renderTarget) && IsWindowFrame(d)) {
        if (d.depthStencil)
            LeaveWindowFrame(d);
        else
            toWindow = true;
    }
    if (toWindow != d.drawingToWindow) {
        d.drawingToWindow = toWindow;
        d.renderStatesDirty = true; // the winding that faces the viewer flips with the row order
    }
    if (toWindow) {
        if (d.boundDraw != DeviceState::DrawWindowFramebuffer) {
            gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            d.boundDraw = DeviceState::DrawWindowFramebuffer;
        }
        width = d.renderTarget->impl->desc.Width;
        height = d.renderTarget->impl->desc.Height;
        ApplyViewport(d, height);
        return true;
    }
    GLint level = 0;
    GLuint tex = ColorTextureOf(d.renderTarget, &level);
    if (!tex)
        return false;
    if (d.boundDraw != DeviceState::DrawOwnFramebuffer) {
        gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, d.framebuffer);
        d.boundDraw = DeviceState::DrawOwnFramebuffer;
    }
    GLuint depth = d.depthStencil && d.depthStencil->impl ? d.depthStencil->impl->glRenderbuffer : 0;
    Core& core = *d.core;
    if (tex != core.attachedTexture || level != core.attachedLevel || depth != core.attachedDepth) {
        gl.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, level);
        gl.FramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        // Zero matches no real texture, so if the framebuffer turns out incomplete, the next call
        // attaches again instead of taking the failed set for a working one.
        core.attachedTexture = 0;
        if (gl.CheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            return false;
        core.attachedTexture = tex;
        core.attachedLevel = level;
        core.attachedDepth = depth;
    }
    // The texture's pixels are about to change, so it gets a new serial, and a later frame that
    // samples it no longer compares equal to one that sampled the old picture. CaptureState leaves
    // out the serial for a texture that the same record draws, as it would differ in every frame.
    if (d.renderTarget->impl->kind == Surface::Impl::TextureLevel && d.renderTarget->impl->texture)
        d.renderTarget->impl->texture->impl->contentSerial = NextContentSerial();
    width = d.renderTarget->impl->desc.Width;
    height = d.renderTarget->impl->desc.Height;
    ApplyViewport(d, height);
    return true;
}

Result ClearNow(DeviceState& d, std::uint32_t flags, std::uint32_t color, float z)
{
    std::uint32_t w = 0, h = 0;
    // Making the context current sends the pending draw, so draws made before the clear reach the
    // target before it. BindTarget then updates glViewport, which the box below is built from.
    if (!d.core->MakeCurrent() || !BindTarget(d, w, h))
        return ERR_INVALID_CALL;
    GlFunctions& gl = Gl();
    // A clear covers the viewport, and only the scissor rectangle's part of it while the test is on.
    GLint box[4] = {d.glViewport[0], d.glViewport[1], d.glViewport[2], d.glViewport[3]};
    if (d.renderStates[RS_SCISSORTESTENABLE]) {
        GLint limit[4];
        ScissorBox(d, w, h, limit);
        // The box is the overlap of viewport and scissor, both already in GL's row order. If they
        // do not meet, the width or height becomes 0 and the clear touches nothing.
        const GLint x0 = std::max(box[0], limit[0]), y0 = std::max(box[1], limit[1]);
        const GLint x1 = std::min(box[0] + box[2], limit[0] + limit[2]);
        const GLint y1 = std::min(box[1] + box[3], limit[1] + limit[3]);
        box[0] = x0;
        box[1] = y0;
        box[2] = std::max(0, x1 - x0);
        box[3] = std::max(0, y1 - y0);
    }
    // GL's clear ignores the viewport, so the scissor test is used to hold it there even when the
    // game has the test off.
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(box[0], box[1], box[2], box[3]);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    GLbitfield mask = 0;
    if (flags & CLEAR_TARGET) {
        float c[4];
        ToColorValue(color, c);
        gl.ClearColor(c[0], c[1], c[2], c[3]);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & CLEAR_ZBUFFER) {
        // A clear obeys GL's depth mask, which may be off from an earlier draw. Marking the render
        // states dirty makes the next draw send the game's own setting again.
        gl.DepthMask(GL_TRUE);
        d.renderStatesDirty = true;
        mask |= GL_DEPTH_BUFFER_BIT;
        (void)z;
    }
    if (flags & CLEAR_STENCIL)
        mask |= GL_STENCIL_BUFFER_BIT;
    if (!g_controls.skipDraws)
        gl.Clear(mask);
    // The test is left off and noted as off, which makes ApplyScissor send its own box before the
    // next scissored draw.
    gl.Disable(GL_SCISSOR_TEST);
    d.glScissorOn = false;
    return RESULT_OK;
}

// ---- frames that repeat the one shown ----

GLenum GlPrimitive(std::uint32_t type, std::uint32_t count, std::uint32_t& vertices);
Result DrawNow(DeviceState& d, GLenum mode, std::uint32_t startVertex, std::uint32_t vertices);
Result DrawIndexedNow(DeviceState& d, GLenum mode, std::int32_t baseVertex, std::uint32_t startIndex,
                      std::uint32_t indices);

// The device state a draw or clear uses, zero-filled first so that two takes of one state compare equal.
void CaptureState(const DeviceState& d, FrameState& s, const FrameRecord* record)
{
    // The depth buffer, the vertex stream and the index buffer are not part of the state: recorded
    // draws have no depth buffer and keep their own copies of vertices and indices. DrawRecord
    // saves those bindings itself.
    std::memset(static_cast<void*>(&s), 0, sizeof(s));
    s.target = d.renderTarget;
    std::memcpy(s.renderStates, d.renderStates, sizeof(s.renderStates));
    std::memcpy(s.samplerStates, d.samplerStates, sizeof(s.samplerStates));
    std::memcpy(s.stageStates, d.stageStates, sizeof(s.stageStates));
    std::memcpy(s.world, d.world, sizeof(s.world));
    std::memcpy(s.view, d.view, sizeof(s.view));
    std::memcpy(s.projection, d.projection, sizeof(s.projection));
    s.viewport = d.viewport;
    s.scissor = d.scissor;
    s.material = d.material;
    for (int t = 0; t < kMaxStages; ++t) {
        s.textures[t] = d.textures[t];
        // Textures that the record itself draws are left with serial 0. Drawing gives them a new
        // serial in each frame, so two equal frames with a render-to-texture pass would otherwise
        // never match. A null record, as DrawRecord passes, notes the serial of every bound
        // texture.
        if (d.textures[t] && !(record && record->DrewTexture(d.textures[t])))
            s.textureSerials[t] = d.textures[t]->impl->contentSerial;
        s.stageMips[t] = d.stageMips[t] ? 1 : 0;
    }
    s.fvf = d.fvf;
    s.stride = d.streamStride;
}

// The state a recorded draw or clear uses: the last one taken while the device state is unchanged.
std::uint32_t TakeFrameState(DeviceState& d)
{
    FrameRepeat& f = d.frames;
    FrameRecord& r = f.current;
    // An equal serial means no state has changed since the last capture, so many draws share one
    // entry. A record with no states is tested first, as its stored serial means nothing.
    if (!r.states.empty() && r.stateSerial == d.stateSerial)
        return static_cast<std::uint32_t>(r.states.size() - 1);
    FrameState& s = r.states.emplace_back();
    CaptureState(d, s, &r);
    if (f.deferring) {
        // Drawn at the present at the latest: the record keeps its textures and targets until then.
        for (Texture* texture : s.textures) {
            if (!texture)
                continue;
            texture->AddRef();
            // Lets UnlockRect see that this texture's present pixels are still needed, and draw
            // the held frame before it replaces them.
            texture->impl->recordedInFrame = f.frameNumber;
        }
        if (!IsImplicitBackBuffer(s.target))
            s.target->AddRef();
        r.holdsReferences = true;
    }
    r.stateSerial = d.stateSerial;
    return static_cast<std::uint32_t>(r.states.size() - 1);
}

// Copies a run of vertices into the record at a multiple of its stride; answers its first vertex there.
std::uint32_t AppendVertices(FrameRecord& r, const std::uint8_t* from, std::size_t bytes,
                             std::uint32_t stride)
{
    // Rounds the end of the data up to a whole vertex. With 50 bytes stored and a stride of 24 the
    // run starts at (50 + 23) / 24 * 24 = 72, which is vertex 3. DrawRecord binds the copy at
    // offset 0, so a draw can reach its run only by such a vertex number. The gap is filled with
    // zeros and so compares equal. The stride must not be 0.
    const std::size_t at = (r.vertices.size() + stride - 1) / stride * stride;
    r.vertices.resize(at + bytes);
    std::memcpy(r.vertices.data() + at, from, bytes);
    return static_cast<std::uint32_t>(at / stride);
}

void RecordClear(DeviceState& d, std::uint32_t flags, std::uint32_t color, float z)
{
    FrameCommand c{};
    c.kind = FrameCommand::Clear;
    c.state = TakeFrameState(d);
    // For a clear, type carries the clear flags, and DrawRecord hands it back to ClearNow as such.
    // A draw keeps its primitive type there.
    c.type = flags;
    c.color = color;
    c.z = z;
    d.frames.current.commands.push_back(c);
}

// A draw's command, its state taken.
FrameCommand DrawCommand(DeviceState& d, FrameCommand::Kind kind, std::uint32_t type,
                         std::uint32_t primitiveCount)
{
    FrameCommand c{};
    c.kind = kind;
    c.state = TakeFrameState(d);
    c.type = type;
    c.count = primitiveCount;
    return c;
}

bool RecordDraw(DeviceState& d, std::uint32_t type, std::uint32_t startVertex, std::uint32_t primitiveCount,
                std::uint32_t vertices)
{
    const std::uint32_t stride = d.streamStride;
    // Without a stride the run cannot be placed in the record; the caller then ends the record and
    // draws directly.
    if (!stride)
        return false;
    FrameRecord& r = d.frames.current;
    FrameCommand c = DrawCommand(d, FrameCommand::Draw, type, primitiveCount);
    // Copying from the shadow freezes the vertices, so the game may rewrite its buffer while the
    // draw is still held back, and SameAs can see changed vertices. DrawPrimitive has checked
    // already that the run lies inside the buffer.
    c.first =
        AppendVertices(r, d.stream->impl->shadow.data() + d.streamOffset + std::size_t(startVertex) * stride,
                       std::size_t(vertices) * stride, stride);
    r.commands.push_back(c);
    return true;
}

// An indexed draw keeps the vertices its indices reach, from the lowest to the highest, and the indices
// as they are; its base vertex then points into the record's copy.
bool RecordDrawIndexed(DeviceState& d, std::uint32_t type, std::int32_t baseVertex, std::uint32_t startIndex,
                       std::uint32_t primitiveCount, std::uint32_t indices)
{
    const std::uint32_t stride = d.streamStride;
    if (!stride || indices == 0)
        return false;
    const IndexBuffer::Impl& ib = *d.indices->impl;
    const bool wide = ib.format == FMT_INDEX32;
    auto index = [&](std::uint32_t i) -> std::uint32_t {
        const std::uint8_t* at = ib.shadow.data() + std::size_t(startIndex + i) * (wide ? 4 : 2);
        if (wide) {
            std::uint32_t v;
            std::memcpy(&v, at, 4);
            return v;
        }
        std::uint16_t v;
        std::memcpy(&v, at, 2);
        return v;
    };
    // The lowest and highest index bound the vertices the draw can reach, so the record does not
    // copy the whole vertex buffer.
    std::uint32_t low = index(0), high = low;
    for (std::uint32_t i = 1; i < indices; ++i) {
        const std::uint32_t v = index(i);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // The sums are 64-bit and signed because the base vertex may be negative. The caller has
    // checked only the index range; the vertex range is tested here, before anything is copied,
    // and a false answer ends the record.
    const std::int64_t from = std::int64_t(d.streamOffset) + (std::int64_t(baseVertex) + low) * stride;
    const std::int64_t bytes = (std::int64_t(high) - low + 1) * stride;
    if (from < 0 || from + bytes > static_cast<std::int64_t>(d.stream->impl->shadow.size()))
        return false;
    FrameRecord& r = d.frames.current;
    FrameCommand c = DrawCommand(d, FrameCommand::DrawIndexed, type, primitiveCount);
    const std::uint32_t first =
        AppendVertices(r, d.stream->impl->shadow.data() + from, std::size_t(bytes), stride);
    // Keeps the indices valid in the copy. If the lowest index is 100 and its vertex lands at 40
    // in the record, the base vertex is 40 - 100 = -60, and index 100 then reaches vertex 40.
    c.baseVertex = static_cast<std::int32_t>(first) - static_cast<std::int32_t>(low);
    c.first = static_cast<std::uint32_t>(r.indices.size());
    for (std::uint32_t i = 0; i < indices; ++i)
        r.indices.push_back(index(i));
    r.commands.push_back(c);
    return true;
}

// Puts a recorded state into the device, marking what GL must be sent again.
void ApplyFrameState(DeviceState& d, const FrameState& s)
{
    if (std::memcmp(d.renderStates, s.renderStates, sizeof(s.renderStates)) != 0) {
        std::memcpy(d.renderStates, s.renderStates, sizeof(s.renderStates));
        d.renderStatesDirty = true;
    }
    bool mipsDiffer = false;
    for (int t = 0; t < kMaxStages; ++t) {
        // Pointers are put into the device without counting references. This holds only because
        // DrawRecord restores the live state afterwards; called on its own, this would leave the
        // device releasing textures and targets it never took.
        d.textures[t] = s.textures[t];
        mipsDiffer = mipsDiffer || d.stageMips[t] != (s.stageMips[t] != 0);
        d.stageMips[t] = s.stageMips[t] != 0;
    }
    if (mipsDiffer || std::memcmp(d.samplerStates, s.samplerStates, sizeof(s.samplerStates)) != 0) {
        std::memcpy(d.samplerStates, s.samplerStates, sizeof(s.samplerStates));
        d.samplersDirty = true;
    }
    std::memcpy(d.stageStates, s.stageStates, sizeof(s.stageStates));
    std::memcpy(d.world, s.world, sizeof(s.world));
    std::memcpy(d.view, s.view, sizeof(s.view));
    std::memcpy(d.projection, s.projection, sizeof(s.projection));
    d.renderTarget = s.target;
    d.viewport = s.viewport;
    d.scissor = s.scissor;
    d.material = s.material;
    if (d.fvf != s.fvf || d.streamStride != s.stride)
        d.layoutDirty = true;
    d.fvf = s.fvf;
    d.streamStride = s.stride;
    // The new serial keeps a draw of this state from being joined to a pending draw of the one
    // before.
    ++d.stateSerial;
}

template <typename Impl> void FillReplayBuffer(Impl& b, const void* data, std::size_t bytes)
{
    if (bytes == 0)
        return;
    // Only the GL buffer is filled; the shadow keeps its small starting size. The replay calls
    // DrawNow and DrawIndexedNow directly, so the size checks of the public draw calls, which look
    // at the shadow, are not reached.
    GlFunctions& gl = Gl();
    gl.BindBuffer(GL_COPY_WRITE_BUFFER, b.buffer);
    gl.BufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
}

// Draws a record into the targets it names, then gives the device back the state it had.
void DrawRecord(DeviceState& d, const FrameRecord& r)
{
    FrameRepeat& f = d.frames;
    if (r.commands.empty() || !d.core->MakeCurrent())
        return;
    FillReplayBuffer(*f.replayVertices->impl, r.vertices.data(), r.vertices.size());
    FillReplayBuffer(*f.replayIndices->impl, r.indices.data(), r.indices.size() * sizeof(std::uint32_t));
    // Saves what the replay overwrites: the captured state, and below it the bindings that a
    // FrameState does not hold. All of it comes back after the loop, so the game sees no change in
    // its settings.
    FrameState live;
    CaptureState(d, live, nullptr);
    Surface* const target = d.renderTarget;
    Surface* const depth = d.depthStencil;
    VertexBuffer* const stream = d.stream;
    const std::uint32_t streamOffset = d.streamOffset;
    IndexBuffer* const indices = d.indices;
    // Recorded draws were made without a depth buffer. One bound since then would be wrong for
    // them and would also take the frame out of the window.
    d.depthStencil = nullptr;
    d.stream = f.replayVertices;
    d.streamOffset = 0;
    d.indices = f.replayIndices;
    d.layoutDirty = true;
    // No command can have this state number, so the first command always applies its state. Later
    // commands that share a state skip the work.
    std::uint32_t applied = ~0u;
    for (const FrameCommand& c : r.commands) {
        if (c.state != applied) {
            ApplyFrameState(d, r.states[c.state]);
            applied = c.state;
        }
        if (c.kind == FrameCommand::Clear) {
            ClearNow(d, c.type, c.color, c.z);
            continue;
        }
        std::uint32_t n = 0;
        const GLenum mode = GlPrimitive(c.type, c.count, n);
        if (c.kind == FrameCommand::Draw)
            DrawNow(d, mode, c.first, n);
        else
            DrawIndexedNow(d, mode, c.baseVertex, c.first, n);
    }
    // The last draw may still be pending. It is sent while the replay buffers and recorded
    // textures are still in place.
    d.core->FlushDraw();
    ApplyFrameState(d, live);
    d.renderTarget = target;
    d.depthStencil = depth;
    d.stream = stream;
    d.streamOffset = streamOffset;
    d.indices = indices;
    d.layoutDirty = true;
}

// Draws the frame recorded so far when it is held back; the frame's draws then go to GL at once.
void DrawHeldFrame(DeviceState& d)
{
    FrameRepeat& f = d.frames;
    if (!f.deferring)
        return;
    // The record is drawn but not dropped, so a present can still compare it with the frame shown.
    // StopFrameRecord drops it as well.
    DrawRecord(d, f.current);
    f.deferring = false;
}

// Ends the frame's record: a deferred one is drawn now, as it stands, and the frame goes on drawing at
// once; it is no longer one that can repeat the frame shown.
void StopFrameRecord(DeviceState& d)
{
    DrawHeldFrame(d);
    d.frames.current.Drop();
    // Stays false until the next present, so the remaining draws of this frame go straight to GL
    // without being recorded.
    d.frames.comparable = false;
}

// Whether the draw or clear about to happen goes into the frame's record: one into the implicit back
// buffer or a render-target texture, without a depth buffer, in a frame nothing has taken out of its
// record, and either on a target the frame has cleared whole already or itself such a clear (wholeClear).
// Anything else stops the record.
bool RecordsThisDraw(DeviceState& d, bool wholeClear)
{
    FrameRecord& r = d.frames.current;
    if (!d.frames.comparable)
        return false;
    const Surface* target = d.renderTarget;
    const bool recordable = !d.depthStencil && target &&
                            (IsImplicitBackBuffer(target) ||
                             (target->impl->kind == Surface::Impl::TextureLevel && target->impl->texture));
    // The frame has already cleared this target whole, so the record alone decides its picture.
    // Without such a clear, pixels of an earlier frame could show through, and equal records would
    // not prove equal pictures.
    if (recordable && r.Draws(target))
        return true;
    if (recordable && wholeClear) {
        // This clear makes its target known; later draws into the same surface are then accepted
        // by the test above.
        r.targets.push_back({target, target->impl->texture});
        return true;
    }
    StopFrameRecord(d);
    return false;
}

// Forgets both records and the run of repeats, drawing nothing: for a reset, a lost device, the device's end.
void ForgetFrames(DeviceState& d)
{
    FrameRepeat& f = d.frames;
    f.current.Drop();
    f.shown.Drop();
    // The next frame starts anew: it is recorded but drawn at once, and cannot be left out, as
    // there is no valid frame to compare it with. The new frame number takes the marks off
    // textures recorded before.
    f.comparable = true;
    f.deferring = false;
    f.shownValid = false;
    f.repeats = 0;
    ++f.frameNumber;
}

int WatchWindowEvents(void* data, SDL_Event* event)
{
    // Events of any window count, not only the device's own; the cost is one frame drawn that
    // might have been left out. The handler only sets a flag, which LeaveRepeatedFrame reads and
    // clears in one step, as SDL may call a watch from another thread.
    if (event->type != SDL_WINDOWEVENT)
        return 1;
    switch (event->window.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
        static_cast<FrameRepeat*>(data)->windowChanged = true;
        break;
    default:
        break;
    }
    return 1;
}

} // namespace

// Checks the call, then records it, draws it or both. Clears by rectangle list are refused, as are
// depth and stencil clears with no depth buffer bound.
Result Device::Clear(std::uint32_t rectCount, const void*, std::uint32_t flags, std::uint32_t color, float z,
                     std::uint32_t)
{
    DeviceState& d = *state;
    if (rectCount != 0 || !d.core->MakeCurrent())
        return ERR_INVALID_CALL;
    if ((flags & (CLEAR_ZBUFFER | CLEAR_STENCIL)) && !d.depthStencil)
        return ERR_INVALID_CALL;
    const SurfaceDesc& whole = d.renderTarget->impl->desc;
    const Rect& limit = d.scissor;
    // The test being on does not matter by itself: a scissor rectangle that covers the whole
    // target limits nothing.
    const bool scissored = d.renderStates[RS_SCISSORTESTENABLE] &&
                           (limit.left > 0 || limit.top > 0 || limit.right < std::int64_t(whole.Width) ||
                            limit.bottom < std::int64_t(whole.Height));
    // Only a colour clear of the entire target counts as whole. On an 800x600 target, a viewport
    // of 400x600 makes it a partial one, which cannot open a record for that target.
    const bool wholeClear = (flags & CLEAR_TARGET) && !scissored && d.viewport.X == 0 && d.viewport.Y == 0 &&
                            d.viewport.Width == whole.Width && d.viewport.Height == whole.Height;
    if (RecordsThisDraw(d, wholeClear)) {
        RecordClear(d, flags, color, z);
        // While the frame is held back the record is enough. Otherwise the clear is both recorded,
        // for the comparison at the present, and carried out.
        if (d.frames.deferring)
            return RESULT_OK;
    }
    return ClearNow(d, flags, color, z);
}

namespace {

// Sets the window's swap interval from the presentation interval unless it has it already: vertical sync
// for every interval but "immediate", so a window the display can pace does not spin a core.
void ApplySwapInterval(DeviceState& d, SDL_Window* window, std::uint32_t presentationInterval)
{
    const int interval = presentationInterval == PRESENT_INTERVAL_IMMEDIATE ? 0 : 1;
    // SDL sets the interval for the window that is current, so the callers make the window current
    // first. Only the last window is remembered: presenting to two windows in turn sends the
    // interval each time.
    if (d.intervalWindow == window && d.swapInterval == interval)
        return;
    SDL_GL_SetSwapInterval(interval);
    d.intervalWindow = window;
    d.swapInterval = interval;
}

// The length of one refresh of the display the window is on; 60 Hz when the driver does not say.
std::chrono::steady_clock::duration RefreshPeriodOf(SDL_Window* window)
{
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    int rate = 0;
    // With no window the display index is negative, so the rate stays 0 and falls back to 60, a
    // period of about 16.7 ms. Rates above 1000 are not believed either.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0)
        rate = mode.refresh_rate;
    if (rate <= 0 || rate > 1000)
        rate = 60;
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::seconds(1)) / rate;
}

// A device presenting with vertical sync shows one frame per refresh at most, so a game that presents
// every frame sleeps between them. Drivers that ignore the swap interval (software OpenGL, virtual
// screens) return from the swap at once: the wait they skipped is made up here, up to one refresh after
// the previous present. Behind a driver that waited, the swap itself ended about one refresh after the
// previous one, so little or nothing is added.
// Only the device's own swap chain is paced: further windows' chains are shown in the same frame.
void WaitOutRefresh(DeviceState& d, SDL_Window* window, std::uint32_t presentationInterval)
{
    if (presentationInterval == PRESENT_INTERVAL_IMMEDIATE || !g_controls.waitForRefresh)
        return;
    using Clock = std::chrono::steady_clock;
    const Clock::duration period = RefreshPeriodOf(window);
    const Clock::time_point now = Clock::now();
    // Sleeps only when the next refresh is at most one period away. At 60 Hz a swap that returns 2
    // ms after the last refresh sleeps for about 14.7 ms.
    if (now < d.nextRefresh && d.nextRefresh - now <= period) {
        ++g_controls.refreshWaits;
        std::this_thread::sleep_until(d.nextRefresh);
        // The deadline moves on from the old deadline, not from the moment of waking, so small
        // oversleeps do not add up to a slower rate.
        d.nextRefresh += period;
    } else {
        // The first present, or one that came after a longer frame: the count starts again from now.
        d.nextRefresh = now + period;
    }
}

// A deferred frame that repeats the one on screen, presented by leaving that one there: nothing is drawn
// or swapped, and the present waits for the refresh as a swap would. A frame is drawn all the same when
// the window may have lost its picture, or when the picture shown was drawn a second or more ago.
bool LeaveRepeatedFrame(DeviceState& d, SwapChain::Impl& sc, WindowHandle overrideWindow)
{
    FrameRepeat& f = d.frames;
    // Only a deferred frame may be left out, since its draws have not reached GL. The cheap tests
    // come first and the comparison of the records last.
    if (!f.deferring || overrideWindow || !f.comparable || !f.shownValid || g_controls.drawRepeatedFrames)
        return false;
    // Reading the flag also clears it. That loses nothing, as the frame is then drawn and
    // presented and the window gets its picture back.
    if (f.windowChanged.exchange(false))
        return false;
    if (std::chrono::steady_clock::now() - f.lastDrawn >= std::chrono::seconds(1))
        return false;
    if (!f.current.Draws(sc.backBuffer) || !f.current.SameAs(f.shown))
        return false;
    ++g_controls.repeatedFrames;
    // Dropping the record releases its textures and targets. Deferring stays on, so the next frame
    // is held back too, and lastDrawn is not touched, so the one-second limit counts from the last
    // frame really drawn.
    f.current.Drop();
    ++f.frameNumber;
    d.frameChosen = false;
    WaitOutRefresh(d, static_cast<SDL_Window*>(ResolveWindow(sc.parameters.hDeviceWindow)),
                   sc.parameters.PresentationInterval);
    return true;
}

// After a present of the implicit swap chain: the frame becomes the one shown, and the next frame is only
// recorded when the last three presented were the same.
void FramePresented(DeviceState& d, bool shown)
{
    FrameRepeat& f = d.frames;
    // The record may become the shown one, which serves only for comparison. Its pointers are
    // compared but not followed after this, so it needs no references and does not keep the game's
    // textures alive.
    f.current.ReleaseReferences();
    // A frame presented while draws are skipped showed nothing of itself: it is no frame to repeat.
    const bool comparable = shown && f.comparable && !g_controls.skipDraws;
    if (comparable) {
        // Counts presents equal to the one before. Four equal frames give 0, 1 and 2 for the first
        // three, and at 2 the fourth is only recorded. A frame that differs sets the count back to
        // 0 and ends the deferring.
        f.repeats = f.shownValid && f.current.SameAs(f.shown) ? f.repeats + 1 : 0;
        // The frame just presented becomes the shown one, and the record swapped out is emptied
        // below, so its memory is used again without copying.
        std::swap(f.shown, f.current);
    } else {
        f.repeats = 0;
    }
    f.shownValid = comparable;
    f.current.Drop();
    f.lastDrawn = std::chrono::steady_clock::now();
    f.comparable = true;
    f.deferring = comparable && f.repeats >= 2 && !g_controls.drawRepeatedFrames;
    ++f.frameNumber;
}

Result PresentFrame(SwapChain::Impl& sc, WindowHandle overrideWindow);

Result PresentSwapChain(SwapChain::Impl& sc, WindowHandle overrideWindow)
{
    TestControls& c = g_controls;
    DeviceState& d = *sc.device->state;
    if (c.cooperativeLevel != RESULT_OK) {
        // The records of a lost device are dropped undrawn. Further swap chains take no part in
        // recording, so they leave the records alone.
        if (sc.implicit)
            ForgetFrames(d);
        return ERR_DEVICE_LOST;
    }
    ++c.presents;
    if (!sc.implicit)
        return PresentFrame(sc, overrideWindow);
    // The order counts: first see whether the frame can be left out, then draw what was held back,
    // then show it, and last update the history. A frame shown through an override window is
    // presented but does not count as the one on the device's own window.
    if (LeaveRepeatedFrame(d, sc, overrideWindow))
        return RESULT_OK;
    DrawHeldFrame(d);
    const Result result = PresentFrame(sc, overrideWindow);
    FramePresented(d, result == RESULT_OK && !overrideWindow);
    return result;
}

Result PresentFrame(SwapChain::Impl& sc, WindowHandle overrideWindow)
{
    DeviceState& d = *sc.device->state;
    if (!d.core->MakeCurrent())
        return ERR_INVALID_CALL;
    GlFunctions& gl = Gl();
    // A frame drawn in the window's own framebuffer is shown by swapping it.
    if (sc.implicit && !overrideWindow && IsWindowFrame(d)) {
        // The next frame chooses its place anew. This is done before the checks below, so every
        // way out leaves the choice open.
        d.frameChosen = false;
        // A window destroyed since the frame began has nothing left to show it on.
        if (ResolveWindow(sc.parameters.hDeviceWindow) != d.frameWindow)
            return RESULT_OK;
        ApplySwapInterval(d, d.frameWindow, sc.parameters.PresentationInterval);
        SDL_GL_SwapWindow(d.frameWindow);
        WaitOutRefresh(d, d.frameWindow, sc.parameters.PresentationInterval);
        // Remembered so that GetRenderTargetData can read the frame from the window after the
        // swap; the offscreen back buffer never received it.
        d.presentedWindow = d.frameWindow;
        return RESULT_OK;
    }
    if (sc.implicit)
        d.frameChosen = false;
    WindowHandle handle = overrideWindow ? overrideWindow : sc.parameters.hDeviceWindow;
    SDL_Window* window = static_cast<SDL_Window*>(ResolveWindow(handle));
    if (!window)
        return RESULT_OK; // nothing to show it on; the back buffer stays readable
    if (!BindForRead(d, sc.backBuffer))
        return ERR_INVALID_CALL;
    const GLint w = static_cast<GLint>(sc.backBuffer->impl->desc.Width);
    const GLint h = static_cast<GLint>(sc.backBuffer->impl->desc.Height);
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) {
        // The frame was drawn offscreen, or belongs to another window. The context moves to that
        // window for the copy and the swap, and goes back to the hidden window at the end.
        if (SDL_GL_MakeCurrent(window, d.core->context) == 0) {
            int ww = 0, wh = 0;
            SDL_GL_GetDrawableSize(window, &ww, &wh);
            GLuint fbo = 0;
            gl.GenFramebuffers(1, &fbo); // framebuffer objects are not shared between surfaces' states
            GLint level = 0;
            GLuint tex = ColorTextureOf(sc.backBuffer, &level);
            gl.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
            gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, level);
            gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            // The framebuffer bound for drawing was changed behind BindTarget's back, so the next
            // draw must bind its own again.
            d.boundDraw = DeviceState::DrawUnknown;
            if (!g_controls.skipDraws) {
                // A copy of the window's own size takes each pixel whole: filtering would only cost.
                const GLenum filter = w == ww && h == wh ? GL_NEAREST : GL_LINEAR;
                ScissorOff(d);
                // Stretches the back buffer over the whole drawable and turns it over, as the y
                // range of the target runs from wh down to 0. An 800x600 frame in a 1600x1200
                // drawable is doubled with linear filtering.
                gl.BlitFramebuffer(0, 0, w, h, 0, wh, ww, 0, GL_COLOR_BUFFER_BIT, filter);
            }
            ApplySwapInterval(d, window, sc.parameters.PresentationInterval);
            SDL_GL_SwapWindow(window);
            if (sc.implicit)
                WaitOutRefresh(d, window, sc.parameters.PresentationInterval);
            gl.DeleteFramebuffers(1, &fbo);
            SDL_GL_MakeCurrent(d.core->window, d.core->context);
        }
        return RESULT_OK;
    }
    // A window without OpenGL is shown through memory: the pixels are read back and scaled onto
    // the window's surface by SDL. The offscreen image is stored top row first, like an SDL
    // surface, so nothing is turned over.
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (!target)
        return RESULT_OK;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl.ReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    // The SDL surface uses the pixels in place and does not own them, so it is freed before the
    // vector goes out of scope.
    SDL_Surface* source =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (source) {
        SDL_BlitScaled(source, nullptr, target, nullptr);
        SDL_FreeSurface(source);
        SDL_UpdateWindowSurface(window);
        if (sc.implicit)
            WaitOutRefresh(d, window, sc.parameters.PresentationInterval);
    }
    return RESULT_OK;
}

} // namespace

Result Device::Present(const void*, const void*, WindowHandle overrideWindow, const void*)
{
    return PresentSwapChain(*state->swapChain->impl, overrideWindow);
}

Result Device::GetSwapChain(std::uint32_t index, SwapChain** swapChain)
{
    if (!swapChain || index != 0)
        return ERR_INVALID_CALL;
    *swapChain = state->swapChain;
    state->swapChain->AddRef();
    return RESULT_OK;
}

Result Device::CreateAdditionalSwapChain(PresentParameters* parameters, SwapChain** swapChain)
{
    if (!parameters || !swapChain)
        return ERR_INVALID_CALL;
    *swapChain = nullptr;
    DeviceState& d = *state;
    PresentParameters p = *parameters;
    if (p.BackBufferWidth == 0 || p.BackBufferHeight == 0) {
        int w = 0, h = 0;
        if (!GetWindowClientSize(p.hDeviceWindow, &w, &h) || w <= 0 || h <= 0)
            return ERR_INVALID_CALL;
        p.BackBufferWidth = static_cast<std::uint32_t>(w);
        p.BackBufferHeight = static_cast<std::uint32_t>(h);
        parameters->BackBufferWidth = p.BackBufferWidth;
        parameters->BackBufferHeight = p.BackBufferHeight;
    }
    if (!d.core->MakeCurrent())
        return ERR_INVALID_CALL;
    SwapChain* sc = new SwapChain();
    sc->impl = new SwapChain::Impl();
    sc->impl->core = d.core;
    sc->impl->device = this;
    sc->impl->parameters = p;
    sc->impl->backBuffer = MakeColorBuffer(d.core, p.BackBufferWidth, p.BackBufferHeight, FMT_X8R8G8B8);
    // Listed in the default pool, so Reset fails until the application has released the chain. The
    // chain has only a plain pointer to the device, so it must not be presented once the device is
    // gone.
    d.core->defaultPool.insert(sc);
    *swapChain = sc;
    return RESULT_OK;
}

Result Device::GetBackBuffer(std::uint32_t swapChain, std::uint32_t index, std::uint32_t type,
                             Surface** surface)
{
    if (swapChain != 0)
        return ERR_INVALID_CALL;
    return state->swapChain->GetBackBuffer(index, type, surface);
}

Result Device::GetDepthStencilSurface(Surface** surface)
{
    if (!surface)
        return ERR_INVALID_CALL;
    *surface = state->depthStencil;
    if (!*surface)
        return ERR_NOT_AVAILABLE;
    (*surface)->AddRef();
    return RESULT_OK;
}

Result Device::SetDepthStencilSurface(Surface* surface)
{
    if (surface && (!surface->impl || surface->impl->kind != Surface::Impl::DepthBuffer))
        return ERR_INVALID_CALL;
    // The new surface is counted before the old one is released. In the other order, binding the
    // surface that is already bound could delete it in between.
    if (surface)
        surface->AddRef();
    if (state->depthStencil)
        state->depthStencil->Release();
    state->depthStencil = surface;
    ++state->stateSerial;
    return RESULT_OK;
}

Result Device::CreateDepthStencilSurface(std::uint32_t width, std::uint32_t height, std::uint32_t format,
                                         std::uint32_t, std::uint32_t, std::int32_t, Surface** surface, void*)
{
    if (!surface || width == 0 || height == 0 || format != FMT_D24S8 || !state->core->MakeCurrent())
        return ERR_INVALID_CALL;
    GlFunctions& gl = Gl();
    Surface* s = new Surface();
    s->impl = new Surface::Impl();
    s->impl->core = state->core;
    s->impl->kind = Surface::Impl::DepthBuffer;
    gl.GenRenderbuffers(1, &s->impl->glRenderbuffer);
    gl.BindRenderbuffer(GL_RENDERBUFFER, s->impl->glRenderbuffer);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, static_cast<GLsizei>(width),
                           static_cast<GLsizei>(height));
    s->impl->desc = {format, RTYPE_SURFACE, USAGE_DEPTHSTENCIL, POOL_DEFAULT, width, height};
    // Reset refuses to run while this surface exists, as for every entry of the default pool.
    state->core->defaultPool.insert(s);
    *surface = s;
    return RESULT_OK;
}

Result Device::SetRenderTarget(std::uint32_t index, Surface* surface)
{
    if (index != 0 || !surface || !surface->impl)
        return ERR_INVALID_CALL;
    Surface::Impl& s = *surface->impl;
    // A texture level qualifies only if its texture was created as a render target; depth buffers
    // and system-memory surfaces do not.
    bool colour = s.kind == Surface::Impl::ColorBuffer ||
                  (s.kind == Surface::Impl::TextureLevel && (s.desc.Usage & USAGE_RENDERTARGET));
    if (!colour)
        return ERR_INVALID_CALL;
    surface->AddRef();
    if (state->renderTarget)
        state->renderTarget->Release();
    state->renderTarget = surface;
    ++state->stateSerial;
    // A new render target resets the viewport to its whole size.
    state->viewport = {0, 0, s.desc.Width, s.desc.Height, 0.0f, 1.0f};
    return RESULT_OK;
}

Result Device::GetRenderTargetData(Surface* renderTarget, Surface* destination)
{
    if (!renderTarget || !destination || !destination->impl ||
        destination->impl->kind != Surface::Impl::SystemMemory || !state->core->MakeCurrent())
        return ERR_INVALID_CALL;
    const SurfaceDesc& src = renderTarget->impl->desc;
    SurfaceDesc& dst = destination->impl->desc;
    // Pixels are copied one to one as 32-bit values, so the sizes must be equal and the
    // destination must have one of the two four-byte formats.
    if (src.Width != dst.Width || src.Height != dst.Height ||
        (dst.Format != FMT_X8R8G8B8 && dst.Format != FMT_A8R8G8B8))
        return ERR_INVALID_CALL;
    DeviceState& d = *state;
    // What is read must have been drawn: a deferred frame is drawn now.
    if (d.frames.deferring)
        StopFrameRecord(d);
    GlFunctions& gl = Gl();
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    // The back buffer's newest picture can be in three places: in the window being drawn, in the
    // window last presented, or in the offscreen buffer. The first two are tested here; for a
    // presented window the context must be current on it, since framebuffer 0 means the current
    // window.
    const bool drawing = d.frameChosen && d.windowFrame;
    const bool shown = !d.frameChosen && d.presentedWindow &&
                       ResolveWindow(d.parameters.hDeviceWindow) == d.presentedWindow &&
                       (SDL_GL_GetCurrentWindow() == d.presentedWindow ||
                        SDL_GL_MakeCurrent(d.presentedWindow, d.core->context) == 0);
    if (IsImplicitBackBuffer(renderTarget) && (drawing || shown)) {
        // The frame is in the window's framebuffer, bottom row first: the one being drawn in its back
        // buffer, or the one shown, in its front buffer where it has two.
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        GLint doubleBuffered = 0;
        if (shown)
            gl.GetIntegerv(GL_DOUBLEBUFFER, &doubleBuffered);
        gl.ReadBuffer(doubleBuffered ? GL_FRONT : GL_BACK);
        const std::size_t row = static_cast<std::size_t>(src.Width) * 4;
        std::vector<std::uint8_t> rows(row * src.Height);
        gl.ReadPixels(0, 0, static_cast<GLsizei>(src.Width), static_cast<GLsizei>(src.Height), GL_BGRA,
                      GL_UNSIGNED_BYTE, rows.data());
        // The back buffer is GL's usual source for reading, and LeaveWindowFrame relies on it for
        // its copy.
        gl.ReadBuffer(GL_BACK);
        // The window gives its bottom row first, so the rows are copied in reverse: with a height
        // of 600, row 0 of the destination comes from row 599.
        for (std::uint32_t y = 0; y < src.Height; ++y)
            std::memcpy(destination->impl->memory.data() + row * y, rows.data() + row * (src.Height - 1 - y),
                        row);
        return RESULT_OK;
    }
    if (!BindForRead(*state, renderTarget))
        return ERR_INVALID_CALL;
    gl.ReadPixels(0, 0, static_cast<GLsizei>(src.Width), static_cast<GLsizei>(src.Height), GL_BGRA,
                  GL_UNSIGNED_BYTE, destination->impl->memory.data());
    return RESULT_OK;
}

Result Device::CreateOffscreenPlainSurface(std::uint32_t width, std::uint32_t height, std::uint32_t format,
                                           std::uint32_t pool, Surface** surface, void*)
{
    if (!surface || width == 0 || height == 0 || pool != POOL_SYSTEMMEM ||
        (format != FMT_X8R8G8B8 && format != FMT_A8R8G8B8))
        return ERR_INVALID_CALL;
    // The product is taken in 64 bits so that it cannot wrap. The limit of 2^28 pixels is 1 GiB at
    // four bytes each.
    if (static_cast<std::uint64_t>(width) * height > (1ull << 28))
        return RESULT_OUT_OF_MEMORY;
    Surface* s = new Surface();
    s->impl = new Surface::Impl();
    s->impl->core = state->core;
    s->impl->kind = Surface::Impl::SystemMemory;
    s->impl->desc = {format, RTYPE_SURFACE, 0, pool, width, height};
    s->impl->memory.assign(static_cast<std::size_t>(width) * height * 4, 0);
    *surface = s;
    return RESULT_OK;
}

Result Device::CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                             std::uint32_t usage, std::uint32_t format, std::uint32_t pool, Texture** texture,
                             void*)
{
    if (!texture)
        return ERR_INVALID_CALL;
    *texture = nullptr;
    if (width == 0 || height == 0 || width > 8192 || height > 8192)
        return ERR_INVALID_CALL;
    bool known = format == FMT_A8R8G8B8 || format == FMT_X8R8G8B8 || format == FMT_A8 || IsCompressed(format);
    if (!known)
        return ERR_INVALID_CALL;
    bool renderTarget = (usage & USAGE_RENDERTARGET) != 0;
    if (renderTarget && (pool != POOL_DEFAULT || IsCompressed(format) || format == FMT_A8))
        return ERR_INVALID_CALL;
    if (pool != POOL_DEFAULT && pool != POOL_MANAGED && pool != POOL_SYSTEMMEM)
        return ERR_INVALID_CALL;
    // Counts the levels down to 1x1 by the longer side: 256x64 has 256, 128 and so on to 1, which
    // is 9 levels. A request for 0 levels, or for more than exist, gets the full chain.
    std::uint32_t maxLevels = 1;
    while ((std::max(width, height) >> maxLevels) > 0)
        ++maxLevels;
    if (levels == 0 || levels > maxLevels)
        levels = maxLevels;
    if (!state->core->MakeCurrent())
        return ERR_INVALID_CALL;
    Texture* t = new Texture();
    t->impl = new Texture::Impl();
    Texture::Impl& ti = *t->impl;
    ti.core = state->core;
    ti.width = width;
    ti.height = height;
    ti.levels = levels;
    ti.format = format;
    ti.pool = pool;
    ti.usage = usage;
    ti.glTexture = MakeGlTexture(format, width, height, levels, renderTarget);
    ti.locked.assign(levels, 0);
    // Only textures that are not render targets get a shadow in memory. LockRect takes an empty
    // shadow as the sign that the texture cannot be locked.
    if (!renderTarget) {
        ti.shadow.resize(levels);
        for (std::uint32_t l = 0; l < levels; ++l) {
            std::uint32_t pitch, size;
            LevelLayout(format, std::max(1u, width >> l), std::max(1u, height >> l), pitch, size);
            ti.shadow[l].assign(size, 0);
            ti.bytes += size;
        }
    } else {
        ti.bytes = width * height * 4;
    }
    // Default-pool textures are listed because they hold up a reset. Managed ones are counted
    // instead, with the same byte count that the destructor takes off again, and Query::GetData
    // reports the totals.
    if (pool == POOL_DEFAULT)
        state->core->defaultPool.insert(t);
    if (pool == POOL_MANAGED) {
        ++state->core->managedCount[RTYPE_TEXTURE];
        state->core->managedBytes[RTYPE_TEXTURE] += ti.bytes;
    }
    *texture = t;
    return RESULT_OK;
}

namespace {

// Gives a new vertex or index buffer its zeroed shadow copy and GL buffer, and counts a managed one.
template <typename Impl>
void StartBuffer(Impl& b, const std::shared_ptr<Core>& core, std::uint32_t pool, std::uint32_t length,
                 std::uint32_t resourceType)
{
    GlFunctions& gl = Gl();
    b.core = core;
    b.pool = pool;
    b.shadow.assign(length, 0);
    gl.GenBuffers(1, &b.buffer);
    // The copy target is used because binding to it does not disturb the index buffer stored in
    // the current vertex array.
    gl.BindBuffer(GL_COPY_WRITE_BUFFER, b.buffer);
    gl.BufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(length), b.shadow.data(), GL_STATIC_DRAW);
    if (pool == POOL_MANAGED) {
        ++core->managedCount[resourceType];
        core->managedBytes[resourceType] += length;
    }
}

// Uncounts a managed buffer, deletes its GL buffer when the context is still there, and frees it.
template <typename Impl> void DestroyBuffer(Impl* b, std::uint32_t resourceType)
{
    if (!b)
        return;
    if (b->pool == POOL_MANAGED) {
        --b->core->managedCount[resourceType];
        b->core->managedBytes[resourceType] -= static_cast<std::uint32_t>(b->shadow.size());
    }
    // Making the context current also sends a pending draw that may still read from this buffer,
    // before the buffer is deleted.
    if (b->core->MakeCurrent())
        Gl().DeleteBuffers(1, &b->buffer);
    delete b;
}

} // namespace

Result Device::CreateVertexBuffer(std::uint32_t length, std::uint32_t, std::uint32_t fvf, std::uint32_t pool,
                                  VertexBuffer** buffer, void*)
{
    // The usage flags are ignored. The size is limited to 2^28 bytes, and the context must be
    // current before StartBuffer creates the GL buffer.
    if (!buffer || length == 0 || length > (1u << 28) || !state->core->MakeCurrent())
        return ERR_INVALID_CALL;
    VertexBuffer* b = new VertexBuffer();
    b->impl = new VertexBuffer::Impl();
    b->impl->fvf = fvf;
    StartBuffer(*b->impl, state->core, pool, length, RTYPE_VERTEXBUFFER);
    *buffer = b;
    return RESULT_OK;
}

Result Device::CreateIndexBuffer(std::uint32_t length, std::uint32_t, std::uint32_t format,
                                 std::uint32_t pool, IndexBuffer** buffer, void*)
{
    if (!buffer || length == 0 || length > (1u << 28) || (format != FMT_INDEX16 && format != FMT_INDEX32) ||
        !state->core->MakeCurrent())
        return ERR_INVALID_CALL;
    IndexBuffer* b = new IndexBuffer();
    b->impl = new IndexBuffer::Impl();
    b->impl->format = format;
    StartBuffer(*b->impl, state->core, pool, length, RTYPE_INDEXBUFFER);
    *buffer = b;
    return RESULT_OK;
}

Result Device::CreateQuery(std::uint32_t type, Query** query)
{
    if (type != QUERYTYPE_RESOURCEMANAGER)
        return ERR_NOT_AVAILABLE;
    if (!query) // asks whether the query type is supported
        return RESULT_OK;
    Query* q = new Query();
    // The query reads its numbers through the device, so it holds a reference until it is
    // destroyed.
    q->device = this;
    AddRef();
    *query = q;
    return RESULT_OK;
}

Result Device::SetRenderState(std::uint32_t rs, std::uint32_t value)
{
    if (rs >= 256)
        return ERR_INVALID_CALL;
    RecordCall(0, 0, rs, value);
    // Setting the same value again must not raise stateSerial: an unchanged serial is what lets
    // neighbouring draws join into one GL call and share one recorded state.
    if (state->renderStates[rs] == value)
        return RESULT_OK;
    state->renderStates[rs] = value;
    state->renderStatesDirty = true;
    ++state->stateSerial;
    return RESULT_OK;
}

Result Device::GetRenderState(std::uint32_t rs, std::uint32_t* value)
{
    if (rs >= 256 || !value)
        return ERR_INVALID_CALL;
    *value = state->renderStates[rs];
    return RESULT_OK;
}

Result Device::SetSamplerState(std::uint32_t sampler, std::uint32_t ss, std::uint32_t value)
{
    if (sampler >= kMaxStages || ss >= 14)
        return ERR_INVALID_CALL;
    RecordCall(1, sampler, ss, value);
    if (state->samplerStates[sampler][ss] == value)
        return RESULT_OK;
    state->samplerStates[sampler][ss] = value;
    state->samplersDirty = true;
    ++state->stateSerial;
    return RESULT_OK;
}

Result Device::SetTextureStageState(std::uint32_t stage, std::uint32_t tss, std::uint32_t value)
{
    if (stage >= kMaxStages || tss >= 33)
        return ERR_INVALID_CALL;
    RecordCall(2, stage, tss, value);
    // Stage states need no dirty flag of their own. PrepareDraw reads them afresh each time, and
    // the raised serial is enough to stop the next draw from joining the pending one and skipping
    // PrepareDraw.
    if (state->stageStates[stage][tss] != value)
        ++state->stateSerial;
    state->stageStates[stage][tss] = value;
    return RESULT_OK;
}

Result Device::SetTransform(std::uint32_t ts, const float* m)
{
    if (!m)
        return ERR_INVALID_CALL;
    float* dst = ts == TS_WORLD        ? state->world
                 : ts == TS_VIEW       ? state->view
                 : ts == TS_PROJECTION ? state->projection
                                       : nullptr;
    if (!dst)
        return ERR_INVALID_CALL;
    if (std::memcmp(dst, m, sizeof(float) * 16) != 0)
        ++state->stateSerial;
    std::memcpy(dst, m, sizeof(float) * 16);
    return RESULT_OK;
}

Result Device::SetViewport(const Viewport* viewport)
{
    if (!viewport || !state->renderTarget)
        return ERR_INVALID_CALL;
    const SurfaceDesc& t = state->renderTarget->impl->desc;
    // The viewport must have a size and lie inside the current render target, so a larger one can
    // be set only after the larger target. ApplyViewport relies on this when it counts rows from
    // the bottom.
    if (viewport->Width == 0 || viewport->Height == 0 || viewport->X + viewport->Width > t.Width ||
        viewport->Y + viewport->Height > t.Height)
        return ERR_INVALID_CALL;
    state->viewport = *viewport;
    ++state->stateSerial;
    return RESULT_OK;
}

Result Device::GetViewport(Viewport* viewport)
{
    if (!viewport)
        return ERR_INVALID_CALL;
    *viewport = state->viewport;
    return RESULT_OK;
}

Result Device::SetScissorRect(const Rect* rect)
{
    if (!rect || rect->left > rect->right || rect->top > rect->bottom)
        return ERR_INVALID_CALL;
    // An equal rectangle changes nothing. The rectangle may reach beyond the target; ScissorBox
    // clips it when it is used.
    if (std::memcmp(rect, &state->scissor, sizeof(Rect)) == 0)
        return RESULT_OK;
    state->scissor = *rect;
    ++state->stateSerial;
    return RESULT_OK;
}

Result Device::GetScissorRect(Rect* rect)
{
    if (!rect)
        return ERR_INVALID_CALL;
    *rect = state->scissor;
    return RESULT_OK;
}

Result Device::SetMaterial(const Material* material)
{
    if (!material)
        return ERR_INVALID_CALL;
    state->material = *material;
    ++state->stateSerial;
    return RESULT_OK;
}

Result Device::SetTexture(std::uint32_t stage, Texture* texture)
{
    if (stage >= kMaxStages)
        return ERR_INVALID_CALL;
    if (state->textures[stage] == texture)
        return RESULT_OK;
    ++state->stateSerial;
    if (texture)
        texture->AddRef();
    if (state->textures[stage])
        state->textures[stage]->Release();
    state->textures[stage] = texture;
    // Whether a mipmap filter may be used depends on the texture as well as on the sampler state.
    // The samplers are sent again only when a stage changes between a texture with one level and
    // one with more.
    const bool mips = texture && texture->impl->levels > 1;
    if (mips != state->stageMips[stage]) {
        state->stageMips[stage] = mips;
        state->samplersDirty = true;
    }
    return RESULT_OK;
}

Result Device::SetStreamSource(std::uint32_t stream, VertexBuffer* buffer, std::uint32_t offset,
                               std::uint32_t stride)
{
    if (stream != 0)
        return ERR_INVALID_CALL;
    if (state->stream == buffer && state->streamOffset == offset && state->streamStride == stride)
        return RESULT_OK;
    ++state->stateSerial;
    if (buffer)
        buffer->AddRef();
    if (state->stream)
        state->stream->Release();
    state->stream = buffer;
    state->streamOffset = offset;
    state->streamStride = stride;
    // GL's attribute pointers hold the buffer, offset and stride together, so a change of any one
    // of them means setting the pointers again.
    state->layoutDirty = true;
    return RESULT_OK;
}

Result Device::SetIndices(IndexBuffer* buffer)
{
    // No layout flag is needed here: DrawIndexedNow binds the index buffer itself each time it
    // prepares a draw.
    if (state->indices == buffer)
        return RESULT_OK;
    ++state->stateSerial;
    if (buffer)
        buffer->AddRef();
    if (state->indices)
        state->indices->Release();
    state->indices = buffer;
    return RESULT_OK;
}

Result Device::SetFVF(std::uint32_t fvf)
{
    // The vertex layout starts with three floats of position in every case, so a format without
    // one is refused.
    if ((fvf & FVF_XYZ) == 0)
        return ERR_INVALID_CALL;
    if (state->fvf != fvf) {
        state->layoutDirty = true;
        ++state->stateSerial;
    }
    state->fvf = fvf;
    return RESULT_OK;
}

namespace {

GLint GlFilter(std::uint32_t filter, std::uint32_t mip, bool hasMips)
{
    // Filters above linear are treated as linear. The mip part is added only for a texture that
    // has further levels and a mip filter that is on: linear with a point mip filter becomes
    // GL_LINEAR_MIPMAP_NEAREST.
    bool linear = filter >= TEXF_LINEAR;
    if (!hasMips || mip == TEXF_NONE)
        return linear ? GL_LINEAR : GL_NEAREST;
    if (mip == TEXF_POINT)
        return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

GLint GlAddress(std::uint32_t a)
{
    // Any mode other than clamp or mirror repeats the texture.
    return a == TADDRESS_CLAMP ? GL_CLAMP_TO_EDGE : a == TADDRESS_MIRROR ? GL_MIRRORED_REPEAT : GL_REPEAT;
}

// Applies the device state to GL and selects the program; false when nothing can be drawn.
bool PrepareDraw(DeviceState& d)
{
    GlFunctions& gl = Gl();
    std::uint32_t tw = 0, th = 0;
    // The order matters: making the context current sends the previous draw before any of its
    // state is replaced, and BindTarget settles whether the frame goes to the window, which the
    // scissor, the winding and the vertical flip below depend on.
    if (!d.stream || !d.core->MakeCurrent() || !BindTarget(d, tw, th))
        return false;
    ApplyScissor(d, tw, th);
    const std::uint32_t fvf = d.fvf;
    const std::uint32_t* rs = d.renderStates;

    // The key gathers the states that change the shader itself, while values such as colours and
    // matrices are uniforms. At most two sets of texture coordinates are used, and an alpha
    // function of 0 means no alpha test.
    ProgramKey key;
    key.lighting = rs[RS_LIGHTING] ? 1 : 0;
    key.diffuse = (fvf & FVF_DIFFUSE) ? 1 : 0;
    key.texSets = static_cast<std::uint8_t>(std::min(2u, (fvf & FVF_TEXCOUNT_MASK) >> FVF_TEXCOUNT_SHIFT));
    key.colorVertex = rs[RS_COLORVERTEX] ? 1 : 0;
    key.alphaFunc = rs[RS_ALPHATESTENABLE] ? static_cast<std::uint8_t>(rs[RS_ALPHAFUNC]) : 0;
    for (int s = 0; s < kMaxStages; ++s) {
        const std::uint32_t* ts = d.stageStates[s];
        // The first disabled stage ends the chain, and stages after it are ignored even when they
        // are set.
        if (ts[TSS_COLOROP] == TOP_DISABLE)
            break;
        ProgramKey::Stage& st = key.stages[s];
        st.colorOp = static_cast<std::uint8_t>(ts[TSS_COLOROP]);
        st.colorArg1 = static_cast<std::uint8_t>(ts[TSS_COLORARG1]);
        st.colorArg2 = static_cast<std::uint8_t>(ts[TSS_COLORARG2]);
        st.alphaOp = static_cast<std::uint8_t>(ts[TSS_ALPHAOP]);
        st.alphaArg1 = static_cast<std::uint8_t>(ts[TSS_ALPHAARG1]);
        st.alphaArg2 = static_cast<std::uint8_t>(ts[TSS_ALPHAARG2]);
        st.texCoord = static_cast<std::uint8_t>(ts[TSS_TEXCOORDINDEX] & 0xFF);
        key.stageCount = static_cast<std::uint8_t>(s + 1);
    }
    // Three steps, cheapest first: the key of the last draw, then the map of programs built so
    // far, then building a new one. A program without an id stays in the map, so its draws fail
    // below without building it again.
    if (!d.haveLastKey || std::memcmp(&key, &d.lastKey, sizeof(key)) != 0) {
        std::string bytes = key.Bytes();
        auto it = d.programs.find(bytes);
        if (it == d.programs.end()) {
            it = d.programs.emplace(bytes, BuildProgram(key)).first;
            d.usedProgram = 0; // building selects the new program
        }
        d.lastProgram = &it->second;
        d.lastKey = key;
        d.haveLastKey = true;
    }
    Program& p = *d.lastProgram;
    if (!p.id)
        return false;
    if (d.usedProgram != p.id) {
        gl.UseProgram(p.id);
        d.usedProgram = p.id;
    }

    // Uniforms keep their values in the program: send only those that changed since its last draw.
    ProgramUniforms u;
    float wv[16];
    Multiply(d.world, d.view, wv);
    Multiply(wv, d.projection, u.wvp);
    // Direct3D 9 has pixel centres at whole coordinates and GL at halves, so the picture is moved
    // by half a pixel. Clip space is 2 wide, so in a viewport of 800 a pixel is 0.0025 and the
    // shift is 1/800 = 0.00125.
    u.pixelShift[0] = 1.0f / static_cast<float>(d.viewport.Width);
    u.pixelShift[1] = 1.0f / static_cast<float>(d.viewport.Height);
    u.flipY = -1.0f;
    if (d.drawingToWindow) {
        // Unflipped, the same pixel centres lie on the other side in y.
        u.flipY = 1.0f;
        u.pixelShift[1] = -u.pixelShift[1];
    }
    ToColorValue(rs[RS_AMBIENT], u.ambient);
    std::memcpy(u.matDiffuse, &d.material.Diffuse.r, sizeof(u.matDiffuse));
    std::memcpy(u.matAmbient, &d.material.Ambient.r, sizeof(u.matAmbient));
    std::memcpy(u.matEmissive, &d.material.Emissive.r, sizeof(u.matEmissive));
    ToColorValue(rs[RS_TEXTUREFACTOR], u.tfactor);
    for (int s = 0; s < kMaxStages; ++s)
        ToColorValue(d.stageStates[s][TSS_CONSTANT], u.constants + s * 4);
    u.alphaRef = static_cast<float>(rs[RS_ALPHAREF] & 0xFF) / 255.0f;
    const bool all = !p.haveUniforms;
    ProgramUniforms& sent = p.sent;
    // Compares a value with the one last sent to this program and notes the new one when it
    // differs. On a program's first draw nothing has been sent, so everything counts as changed.
    auto changed = [all](const float* now, float* before, std::size_t count) {
        if (!all && std::memcmp(now, before, count * sizeof(float)) == 0)
            return false;
        std::memcpy(before, now, count * sizeof(float));
        return true;
    };
    if (changed(u.wvp, sent.wvp, 16))
        gl.UniformMatrix4fv(p.wvp, 1, GL_FALSE, u.wvp);
    if (changed(u.pixelShift, sent.pixelShift, 2))
        gl.Uniform2f(p.pixelShift, u.pixelShift[0], u.pixelShift[1]);
    if (changed(&u.flipY, &sent.flipY, 1))
        gl.Uniform1f(p.flipY, u.flipY);
    if (changed(u.ambient, sent.ambient, 4))
        gl.Uniform4fv(p.ambient, 1, u.ambient);
    if (changed(u.matDiffuse, sent.matDiffuse, 4))
        gl.Uniform4fv(p.matDiffuse, 1, u.matDiffuse);
    if (changed(u.matAmbient, sent.matAmbient, 4))
        gl.Uniform4fv(p.matAmbient, 1, u.matAmbient);
    if (changed(u.matEmissive, sent.matEmissive, 4))
        gl.Uniform4fv(p.matEmissive, 1, u.matEmissive);
    if (changed(u.tfactor, sent.tfactor, 4))
        gl.Uniform4fv(p.tfactor, 1, u.tfactor);
    if (changed(u.constants, sent.constants, kMaxStages * 4))
        gl.Uniform4fv(p.constants, kMaxStages, u.constants);
    if (changed(&u.alphaRef, &sent.alphaRef, 1))
        gl.Uniform1f(p.alphaRef, u.alphaRef);
    p.haveUniforms = true;

    for (int s = 0; s < key.stageCount; ++s) {
        gl.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(s));
        Texture* t = d.textures[s];
        // Bound for each prepared draw because creating and uploading textures also binds them. A
        // stage in use without a texture gets the white pixel.
        gl.BindTexture(GL_TEXTURE_2D, t ? t->impl->glTexture : d.whiteTexture);
    }
    // Filter and address modes live in sampler objects, one per stage, so one texture can be used
    // with different modes on two stages.
    if (d.samplersDirty) {
        for (int s = 0; s < kMaxStages; ++s) {
            const std::uint32_t* ss = d.samplerStates[s];
            GLuint sampler = d.samplers[s];
            gl.SamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER,
                                 GlFilter(ss[SAMP_MINFILTER], ss[SAMP_MIPFILTER], d.stageMips[s]));
            gl.SamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER,
                                 GlFilter(ss[SAMP_MAGFILTER], TEXF_NONE, false));
            gl.SamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GlAddress(ss[SAMP_ADDRESSU]));
            gl.SamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GlAddress(ss[SAMP_ADDRESSV]));
            gl.BindSampler(static_cast<GLuint>(s), sampler);
        }
        d.samplersDirty = false;
    }
    // Leaves unit 0 active, so that later texture creation and uploads bind on that unit.
    gl.ActiveTexture(GL_TEXTURE0);

    if (d.renderStatesDirty) {
        d.renderStatesDirty = false;
        if (rs[RS_ALPHABLENDENABLE]) {
            gl.Enable(GL_BLEND);
            gl.BlendFunc(GlBlend(rs[RS_SRCBLEND]), GlBlend(rs[RS_DESTBLEND]));
            gl.BlendEquation(GlBlendOp(rs[RS_BLENDOP]));
            float c[4];
            ToColorValue(rs[RS_BLENDFACTOR], c);
            gl.BlendColor(c[0], c[1], c[2], c[3]);
        } else {
            gl.Disable(GL_BLEND);
        }
        // An offscreen image is stored top row first, so a triangle clockwise on screen is counter-clockwise
        // to GL there; in the window's framebuffer it stays clockwise.
        gl.FrontFace(d.drawingToWindow ? GL_CW : GL_CCW);
        // With the winding set above, GL's front face is a triangle that is clockwise on screen.
        // Culling clockwise ones therefore drops the front faces, and any other culling mode drops
        // the back faces.
        if (rs[RS_CULLMODE] == CULL_NONE) {
            gl.Disable(GL_CULL_FACE);
        } else {
            gl.Enable(GL_CULL_FACE);
            gl.CullFace(rs[RS_CULLMODE] == CULL_CW ? GL_FRONT : GL_BACK);
        }
        gl.PolygonMode(GL_FRONT_AND_BACK, rs[RS_FILLMODE] == FILL_POINT       ? GL_POINT
                                          : rs[RS_FILLMODE] == FILL_WIREFRAME ? GL_LINE
                                                                              : GL_FILL);
        // The depth test needs both the render state and a bound depth buffer. The comparison is
        // fixed at less or equal.
        if (rs[RS_ZENABLE] && d.depthStencil) {
            gl.Enable(GL_DEPTH_TEST);
            gl.DepthFunc(GL_LEQUAL);
        } else {
            gl.Disable(GL_DEPTH_TEST);
        }
        gl.DepthMask(rs[RS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    }

    // Vertex layout from the flexible vertex format.
    gl.BindVertexArray(d.vertexArray);
    // The vertex array keeps the attribute pointers, so they are set again only when the buffer,
    // offset, stride or vertex format has changed.
    if (!d.layoutDirty)
        return true;
    d.layoutDirty = false;
    gl.BindBuffer(GL_ARRAY_BUFFER, d.stream->impl->buffer);
    const std::uint32_t stride = d.streamStride;
    std::uintptr_t offset = d.streamOffset;
    // Six slots cover position, normal, two colours and two texture sets. All are switched off
    // first, so none from the last format goes on reading the new buffer.
    for (GLuint a = 0; a < 6; ++a)
        gl.DisableVertexAttribArray(a);
    // Each call places one attribute at the running offset and moves on by its size, so the calls
    // must follow the order of the fields in the vertex. Position, diffuse and one texture set lie
    // at 0, 12 and 16, which makes 24 bytes.
    auto attrib = [&](GLuint index, GLint size, GLenum type, GLboolean normalised, std::uint32_t bytes) {
        gl.EnableVertexAttribArray(index);
        gl.VertexAttribPointer(index, size, type, normalised, static_cast<GLsizei>(stride),
                               reinterpret_cast<const void*>(offset));
        offset += bytes;
    };
    attrib(0, 3, GL_FLOAT, GL_FALSE, 12);
    if (fvf & FVF_NORMAL)
        attrib(1, 3, GL_FLOAT, GL_FALSE, 12);
    // GL_BGRA puts the bytes of a packed ARGB colour into red, green, blue, alpha order, scaled to
    // 0 to 1.
    if (fvf & FVF_DIFFUSE)
        attrib(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4);
    if (fvf & FVF_SPECULAR)
        attrib(3, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4);
    for (GLuint t = 0; t < key.texSets; ++t)
        attrib(4 + t, 2, GL_FLOAT, GL_FALSE, 8);
    return true;
}

// Answers the GL mode and the number of vertices: 5 triangles need 15. Only lists are known, and
// lists are what allows two draws to be joined by adding their counts. Any other type answers 0,
// which the draw calls refuse.
GLenum GlPrimitive(std::uint32_t type, std::uint32_t count, std::uint32_t& vertices)
{
    if (type == PT_TRIANGLELIST) {
        vertices = count * 3;
        return GL_TRIANGLES;
    }
    if (type == PT_LINELIST) {
        vertices = count * 2;
        return GL_LINES;
    }
    vertices = 0;
    return 0;
}

} // namespace

namespace {

// Issues a draw of startVertex.. of the bound stream: extends the pending draw when nothing changed between
// them, else prepares the state and makes this the pending one.
Result DrawNow(DeviceState& d, GLenum mode, std::uint32_t startVertex, std::uint32_t vertices)
{
    // A draw joins the pending one only if it starts where that one ends, under the same state:
    // vertices 0 to 5 followed by a draw from 6 become one call. A buffer or texture written in
    // between has already flushed the pending draw through MakeCurrent, so its count is 0 and
    // nothing is joined across the change.
    PendingDraw& pending = d.core->pending;
    if (pending.count && !pending.indexed && pending.mode == mode && pending.stateSerial == d.stateSerial &&
        pending.stream == d.stream && pending.first + pending.count == static_cast<GLint>(startVertex)) {
        pending.count += static_cast<GLsizei>(vertices);
        return RESULT_OK;
    }
    if (!PrepareDraw(d))
        return ERR_INVALID_CALL;
    // PrepareDraw has flushed the old pending draw, so it can be overwritten. This one is sent by
    // the next MakeCurrent or FlushDraw.
    pending = PendingDraw{};
    pending.mode = mode;
    pending.first = static_cast<GLint>(startVertex);
    pending.count = static_cast<GLsizei>(vertices);
    pending.stream = d.stream;
    pending.stateSerial = d.stateSerial;
    return RESULT_OK;
}

Result DrawIndexedNow(DeviceState& d, GLenum mode, std::int32_t baseVertex, std::uint32_t startIndex,
                      std::uint32_t indices)
{
    const std::uint32_t size = d.indices->impl->format == FMT_INDEX32 ? 4 : 2;
    PendingDraw& pending = d.core->pending;
    // Besides the conditions for plain draws, the index buffer, index size and base vertex must
    // match, since one GL call has only one of each.
    if (pending.count && pending.indexed && pending.mode == mode && pending.stateSerial == d.stateSerial &&
        pending.stream == d.stream && pending.indices == d.indices && pending.indexSize == size &&
        pending.baseVertex == baseVertex && pending.first + pending.count == static_cast<GLint>(startIndex)) {
        pending.count += static_cast<GLsizei>(indices);
        return RESULT_OK;
    }
    if (!PrepareDraw(d))
        return ERR_INVALID_CALL;
    // GL stores the index buffer binding in the vertex array, so this has to come after
    // PrepareDraw has bound the device's own.
    Gl().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.indices->impl->buffer);
    pending = PendingDraw{};
    pending.mode = mode;
    pending.indexed = true;
    pending.first = static_cast<GLint>(startIndex);
    pending.count = static_cast<GLsizei>(indices);
    pending.indexType = size == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
    pending.indexSize = size;
    pending.baseVertex = baseVertex;
    pending.stream = d.stream;
    pending.indices = d.indices;
    pending.stateSerial = d.stateSerial;
    return RESULT_OK;
}

} // namespace

Result Device::DrawPrimitive(std::uint32_t type, std::uint32_t startVertex, std::uint32_t primitiveCount)
{
    DeviceState& d = *state;
    std::uint32_t vertices = 0;
    GLenum mode = GlPrimitive(type, primitiveCount, vertices);
    if (!mode || !d.inScene || !d.stream)
        return ERR_INVALID_CALL;
    // The whole run must lie inside the buffer. RecordDraw copies it from the shadow without a
    // check of its own.
    if (d.streamStride &&
        d.streamOffset + static_cast<std::uint64_t>(startVertex + vertices) * d.streamStride >
            d.stream->impl->shadow.size())
        return ERR_INVALID_CALL;
    // Counts the game's draw calls, whether they are drawn now or held back. The count is taken
    // back only if the draw fails at once.
    ++g_controls.drawCalls;
    if (RecordsThisDraw(d, false)) {
        // If the draw cannot be recorded, the record is ended, which draws anything held back, and
        // then this draw goes straight to GL. The order of the game's draws is kept.
        if (!RecordDraw(d, type, startVertex, primitiveCount, vertices))
            StopFrameRecord(d);
        else if (d.frames.deferring)
            return RESULT_OK;
    }
    const Result result = DrawNow(d, mode, startVertex, vertices);
    if (result != RESULT_OK)
        --g_controls.drawCalls;
    return result;
}

// The vertex range given by the caller is ignored; RecordDrawIndexed works out the range from the
// indices themselves. As in DrawPrimitive, a draw is recorded, drawn at once or both.
Result Device::DrawIndexedPrimitive(std::uint32_t type, std::int32_t baseVertex, std::uint32_t, std::uint32_t,
                                    std::uint32_t startIndex, std::uint32_t primitiveCount)
{
    DeviceState& d = *state;
    std::uint32_t indices = 0;
    GLenum mode = GlPrimitive(type, primitiveCount, indices);
    if (!mode || !d.inScene || !d.indices || !d.stream)
        return ERR_INVALID_CALL;
    std::uint32_t size = d.indices->impl->format == FMT_INDEX32 ? 4 : 2;
    if (static_cast<std::uint64_t>(startIndex + indices) * size > d.indices->impl->shadow.size())
        return ERR_INVALID_CALL;
    ++g_controls.drawCalls;
    if (RecordsThisDraw(d, false)) {
        if (!RecordDrawIndexed(d, type, baseVertex, startIndex, primitiveCount, indices))
            StopFrameRecord(d);
        else if (d.frames.deferring)
            return RESULT_OK;
    }
    const Result result = DrawIndexedNow(d, mode, baseVertex, startIndex, indices);
    if (result != RESULT_OK)
        --g_controls.drawCalls;
    return result;
}

// ---- swap chains ----

SwapChain::~SwapChain()
{
    if (!impl)
        return;
    // Chains from CreateAdditionalSwapChain are listed in the pool. For the implicit chain, which
    // is not, the erase does nothing.
    impl->core->defaultPool.erase(this);
    if (impl->backBuffer)
        impl->backBuffer->Release();
    delete impl;
}

Result SwapChain::Present(const void*, const void*, WindowHandle overrideWindow, const void*, std::uint32_t)
{
    return PresentSwapChain(*impl, overrideWindow);
}

Result SwapChain::GetBackBuffer(std::uint32_t index, std::uint32_t, Surface** surface)
{
    if (!surface || index != 0)
        return ERR_INVALID_CALL;
    *surface = impl->backBuffer;
    // The caller gets a reference of its own and must release it before a reset, which checks the
    // back buffer's count.
    impl->backBuffer->AddRef();
    return RESULT_OK;
}

// ---- surfaces ----

Surface::~Surface()
{
    if (!impl)
        return;
    impl->core->defaultPool.erase(this);
    // The core notes which names are attached to the draw framebuffer. It is told before the names
    // are deleted, since GL may give the same number to a new object.
    impl->core->Forget(impl->glTexture, impl->glRenderbuffer);
    if (impl->core->MakeCurrent()) {
        if (impl->glTexture)
            Gl().DeleteTextures(1, &impl->glTexture);
        if (impl->glRenderbuffer)
            Gl().DeleteRenderbuffers(1, &impl->glRenderbuffer);
    }
    // Gives back the reference taken in GetSurfaceLevel. Surfaces of other kinds have no texture
    // here.
    if (impl->texture)
        impl->texture->Release();
    delete impl;
}

Result Surface::GetDesc(SurfaceDesc* desc)
{
    if (!desc)
        return ERR_INVALID_CALL;
    *desc = impl->desc;
    return RESULT_OK;
}

Result Surface::LockRect(LockedRect* locked, const void* rect, std::uint32_t flags)
{
    if (!locked || rect || impl->locked)
        return ERR_INVALID_CALL;
    // A texture level has no memory of its own, so the lock is passed to its texture. The
    // surface's own flag is set only when that succeeds, so a failed lock can be tried again.
    if (impl->kind == Surface::Impl::TextureLevel)
        return impl->texture->LockRect(impl->level, locked, nullptr, flags) == RESULT_OK
                   ? (impl->locked = true, RESULT_OK)
                   : ERR_INVALID_CALL;
    if (impl->kind != Surface::Impl::SystemMemory)
        return ERR_INVALID_CALL;
    locked->pBits = impl->memory.data();
    locked->Pitch = static_cast<std::int32_t>(impl->desc.Width * 4);
    impl->locked = true;
    return RESULT_OK;
}

Result Surface::UnlockRect()
{
    if (!impl->locked)
        return ERR_INVALID_CALL;
    impl->locked = false;
    if (impl->kind == Surface::Impl::TextureLevel)
        return impl->texture->UnlockRect(impl->level);
    return RESULT_OK;
}

// ---- textures ----

Texture::~Texture()
{
    if (!impl)
        return;
    Core& core = *impl->core;
    core.defaultPool.erase(this);
    core.Forget(impl->glTexture, 0);
    if (impl->pool == POOL_MANAGED) {
        --core.managedCount[RTYPE_TEXTURE];
        core.managedBytes[RTYPE_TEXTURE] -= impl->bytes;
    }
    // Making the context current sends a pending draw that may sample this texture before the
    // texture goes.
    if (core.MakeCurrent() && impl->glTexture)
        Gl().DeleteTextures(1, &impl->glTexture);
    delete impl;
}

std::uint32_t Texture::GetLevelCount()
{
    return impl->levels;
}

Result Texture::GetLevelDesc(std::uint32_t level, SurfaceDesc* desc)
{
    if (!desc || level >= impl->levels)
        return ERR_INVALID_CALL;
    *desc = {impl->format,
             RTYPE_SURFACE,
             impl->usage,
             impl->pool,
             std::max(1u, impl->width >> level),
             std::max(1u, impl->height >> level)};
    return RESULT_OK;
}

Result Texture::LockRect(std::uint32_t level, LockedRect* locked, const void* rect, std::uint32_t)
{
    // Whole levels only, one lock at a time for each level, and no render targets, as they have no
    // shadow. The pointer is into the shadow copy; GL sees the new pixels when the level is
    // unlocked.
    if (!locked || rect || level >= impl->levels || impl->shadow.empty() || impl->locked[level])
        return ERR_INVALID_CALL;
    std::uint32_t pitch, size;
    LevelLayout(impl->format, std::max(1u, impl->width >> level), std::max(1u, impl->height >> level), pitch,
                size);
    locked->pBits = impl->shadow[level].data();
    locked->Pitch = static_cast<std::int32_t>(pitch);
    impl->locked[level] = 1;
    return RESULT_OK;
}

Result Texture::UnlockRect(std::uint32_t level)
{
    if (level >= impl->levels || !impl->locked[level])
        return ERR_INVALID_CALL;
    impl->locked[level] = 0;
    // Sends any pending draw first, so draws made before the unlock still use the old pixels.
    if (!impl->core->MakeCurrent())
        return ERR_INVALID_CALL;
    // A deferred frame that draws with the old pixels is drawn before they change.
    if (DeviceState* device = impl->core->device;
        device && device->frames.deferring && impl->recordedInFrame == device->frames.frameNumber)
        StopFrameRecord(*device);
    UploadLevel(*impl, level);
    // The new serial makes the next frame that uses this texture differ from the one shown, so it
    // is drawn even when all its commands are the same.
    impl->contentSerial = NextContentSerial();
    return RESULT_OK;
}

Result Texture::GetSurfaceLevel(std::uint32_t level, Surface** surface)
{
    if (!surface || level >= impl->levels)
        return ERR_INVALID_CALL;
    Surface* s = new Surface();
    s->impl = new Surface::Impl();
    s->impl->core = impl->core;
    s->impl->kind = Surface::Impl::TextureLevel;
    // The surface keeps its texture alive through the reference taken next. Each call makes a new
    // surface, so two surfaces of one level have different addresses.
    s->impl->texture = this;
    AddRef();
    s->impl->level = level;
    GetLevelDesc(level, &s->impl->desc);
    *surface = s;
    return RESULT_OK;
}

// ---- buffers ----

namespace {

template <typename Impl> Result LockBuffer(Impl& b, std::uint32_t offset, std::uint32_t size, void** data)
{
    if (!data || b.locked || offset > b.shadow.size())
        return ERR_INVALID_CALL;
    // A size of 0 means everything from the offset to the end. The sum below is taken in 64 bits,
    // so a large offset and size cannot wrap past the test.
    if (size == 0)
        size = static_cast<std::uint32_t>(b.shadow.size()) - offset;
    if (static_cast<std::uint64_t>(offset) + size > b.shadow.size())
        return ERR_INVALID_CALL;
    b.locked = true;
    b.lockOffset = offset;
    b.lockSize = size;
    *data = b.shadow.data() + offset;
    return RESULT_OK;
}

template <typename Impl> Result UnlockBuffer(Impl& b)
{
    const GLenum target = GL_COPY_WRITE_BUFFER;
    if (!b.locked)
        return ERR_INVALID_CALL;
    b.locked = false;
    // Draws that read the old contents are sent before the range is replaced. A held-back frame
    // needs no such care, as its record has its own copy of the vertices and indices.
    if (!b.core->MakeCurrent())
        return ERR_INVALID_CALL;
    GlFunctions& gl = Gl();
    gl.BindBuffer(target, b.buffer);
    // Only the locked range is uploaded; the rest of the GL buffer already equals the shadow.
    gl.BufferSubData(target, static_cast<GLintptr>(b.lockOffset), static_cast<GLsizeiptr>(b.lockSize),
                     b.shadow.data() + b.lockOffset);
    return RESULT_OK;
}

} // namespace

VertexBuffer::~VertexBuffer()
{
    DestroyBuffer(impl, RTYPE_VERTEXBUFFER);
}

Result VertexBuffer::Lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t)
{
    return LockBuffer(*impl, offset, size, data);
}

Result VertexBuffer::Unlock()
{
    return UnlockBuffer(*impl);
}

IndexBuffer::~IndexBuffer()
{
    DestroyBuffer(impl, RTYPE_INDEXBUFFER);
}

Result IndexBuffer::Lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t)
{
    return LockBuffer(*impl, offset, size, data);
}

Result IndexBuffer::Unlock()
{
    return UnlockBuffer(*impl);
}

// ---- queries ----

Query::~Query()
{
    if (device)
        device->Release();
}

Result Query::Issue(std::uint32_t flags)
{
    if (flags != ISSUE_END)
        return ERR_INVALID_CALL;
    issued = true;
    return RESULT_OK;
}

Result Query::GetData(void* data, std::uint32_t size, std::uint32_t)
{
    // Until Issue has been called there is no answer, and this is reported as not ready and not as
    // an error.
    if (!issued)
        return RESULT_FALSE;
    if (!data || size < sizeof(ResourceManagerInfo))
        return ERR_INVALID_CALL;
    ResourceManagerInfo info;
    const Core& core = *device->state->core;
    // Fills in the three kinds of resource that are counted. All managed ones are reported as
    // being in the working set, because no part of this layer evicts any.
    for (std::uint32_t type : {RTYPE_TEXTURE, RTYPE_VERTEXBUFFER, RTYPE_INDEXBUFFER}) {
        info.stats[type].TotalManaged = core.managedCount[type];
        info.stats[type].TotalBytes = core.managedBytes[type];
        info.stats[type].WorkingSet = core.managedCount[type];
        info.stats[type].WorkingSetBytes = core.managedBytes[type];
    }
    std::memcpy(data, &info, sizeof(info));
    return RESULT_OK;
}

} // namespace Tovik::D3D9
