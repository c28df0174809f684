// The Direct3D 9 stand-in: the subset of the Direct3D object, device, textures, surfaces, swap chains,
// buffers and queries that the renderer backend calls, drawn with OpenGL 3.3 core through an SDL2 context.
// Numeric values of formats, states and result codes are the documented Direct3D 9 ones.
#pragma once

#include <cstdint>

namespace Tovik::D3D9 {

using Result = std::int32_t;
using WindowHandle = std::uintptr_t; // a native window; see SetWindowResolver
using MonitorHandle = std::uintptr_t;

// Result codes.
constexpr Result RESULT_OK = 0;
constexpr Result RESULT_FALSE = 1;
constexpr Result RESULT_FAIL = static_cast<Result>(0x80004005u);
constexpr Result RESULT_OUT_OF_MEMORY = static_cast<Result>(0x8007000Eu);
constexpr Result ERR_OUT_OF_VIDEO_MEMORY = static_cast<Result>(0x8876017Cu);
constexpr Result ERR_DEVICE_LOST = static_cast<Result>(0x88760868u);
constexpr Result ERR_DEVICE_NOT_RESET = static_cast<Result>(0x88760869u);
constexpr Result ERR_NOT_AVAILABLE = static_cast<Result>(0x8876086Au);
constexpr Result ERR_INVALID_CALL = static_cast<Result>(0x8876086Cu);

inline bool Succeeded(Result r)
{
    return r >= 0;
}

constexpr std::uint32_t SDK_VERSION = 32;

// Formats.
enum : std::uint32_t {
    FMT_UNKNOWN = 0,
    FMT_A8R8G8B8 = 21,
    FMT_X8R8G8B8 = 22,
    FMT_A8 = 28,
    FMT_D24S8 = 75,
    FMT_INDEX16 = 101,
    FMT_INDEX32 = 102,
    FMT_DXT1 = 0x31545844, // "DXT1"
    FMT_DXT3 = 0x33545844,
    FMT_DXT5 = 0x35545844,
};

enum : std::uint32_t { POOL_DEFAULT = 0, POOL_MANAGED = 1, POOL_SYSTEMMEM = 2 };
enum : std::uint32_t {
    USAGE_RENDERTARGET = 0x1,
    USAGE_DEPTHSTENCIL = 0x2,
    USAGE_WRITEONLY = 0x8,
    USAGE_SOFTWAREPROCESSING = 0x10,
};
enum : std::uint32_t { LOCK_READONLY = 0x10 };

enum : std::uint32_t { DEVTYPE_HAL = 1, DEVTYPE_REF = 2 };
enum : std::uint32_t {
    CREATE_MULTITHREADED = 0x4,
    CREATE_SOFTWARE_VERTEXPROCESSING = 0x20,
    CREATE_HARDWARE_VERTEXPROCESSING = 0x40,
};
enum : std::uint32_t { PRESENT_INTERVAL_ONE = 0x1, PRESENT_INTERVAL_IMMEDIATE = 0x80000000u };
enum : std::uint32_t { SWAPEFFECT_DISCARD = 1 };
enum : std::uint32_t { BACKBUFFER_TYPE_MONO = 0 };
enum : std::uint32_t { CLEAR_TARGET = 1, CLEAR_ZBUFFER = 2, CLEAR_STENCIL = 4 };

// Capability bits.
enum : std::uint32_t {
    DEVCAPS_HWTRANSFORMANDLIGHT = 0x10000,
    PTEXTURECAPS_POW2 = 0x2,
    PTEXTURECAPS_NONPOW2CONDITIONAL = 0x100,
    CURSORCAPS_COLOR = 0x1,
    CURSORCAPS_LOWRES = 0x2,
    PMISCCAPS_PERSTAGECONSTANT = 0x8000,
};

// Render states and their values.
enum : std::uint32_t {
    RS_ZENABLE = 7,
    RS_FILLMODE = 8,
    RS_ZWRITEENABLE = 14,
    RS_ALPHATESTENABLE = 15,
    RS_SRCBLEND = 19,
    RS_DESTBLEND = 20,
    RS_CULLMODE = 22,
    RS_ALPHAREF = 24,
    RS_ALPHAFUNC = 25,
    RS_ALPHABLENDENABLE = 27,
    RS_TEXTUREFACTOR = 60,
    RS_LIGHTING = 137,
    RS_AMBIENT = 139,
    RS_COLORVERTEX = 141,
    RS_BLENDOP = 171,
    RS_SCISSORTESTENABLE = 174,
    RS_BLENDFACTOR = 193,
};
enum : std::uint32_t { FILL_POINT = 1, FILL_WIREFRAME = 2, FILL_SOLID = 3 };
enum : std::uint32_t { CULL_NONE = 1, CULL_CW = 2, CULL_CCW = 3 };
enum : std::uint32_t {
    CMP_NEVER = 1,
    CMP_LESS = 2,
    CMP_EQUAL = 3,
    CMP_LESSEQUAL = 4,
    CMP_GREATER = 5,
    CMP_NOTEQUAL = 6,
    CMP_GREATEREQUAL = 7,
    CMP_ALWAYS = 8,
};
enum : std::uint32_t {
    BLEND_ZERO = 1,
    BLEND_ONE = 2,
    BLEND_SRCCOLOR = 3,
    BLEND_INVSRCCOLOR = 4,
    BLEND_SRCALPHA = 5,
    BLEND_INVSRCALPHA = 6,
    BLEND_DESTALPHA = 7,
    BLEND_INVDESTALPHA = 8,
    BLEND_DESTCOLOR = 9,
    BLEND_INVDESTCOLOR = 10,
    BLEND_SRCALPHASAT = 11,
    BLEND_BLENDFACTOR = 14,
    BLEND_INVBLENDFACTOR = 15,
};
enum : std::uint32_t {
    BLENDOP_ADD = 1,
    BLENDOP_SUBTRACT = 2,
    BLENDOP_REVSUBTRACT = 3,
    BLENDOP_MIN = 4,
    BLENDOP_MAX = 5,
};

// Sampler states and values.
enum : std::uint32_t {
    SAMP_ADDRESSU = 1,
    SAMP_ADDRESSV = 2,
    SAMP_MAGFILTER = 5,
    SAMP_MINFILTER = 6,
    SAMP_MIPFILTER = 7
};
enum : std::uint32_t { TADDRESS_WRAP = 1, TADDRESS_MIRROR = 2, TADDRESS_CLAMP = 3 };
enum : std::uint32_t { TEXF_NONE = 0, TEXF_POINT = 1, TEXF_LINEAR = 2, TEXF_ANISOTROPIC = 3 };

// Texture-stage states, operations and arguments.
enum : std::uint32_t {
    TSS_COLOROP = 1,
    TSS_COLORARG1 = 2,
    TSS_COLORARG2 = 3,
    TSS_ALPHAOP = 4,
    TSS_ALPHAARG1 = 5,
    TSS_ALPHAARG2 = 6,
    TSS_TEXCOORDINDEX = 11,
    TSS_CONSTANT = 32,
};
enum : std::uint32_t {
    TOP_DISABLE = 1,
    TOP_SELECTARG1 = 2,
    TOP_SELECTARG2 = 3,
    TOP_MODULATE = 4,
    TOP_ADD = 7,
    TOP_SUBTRACT = 10,
};
enum : std::uint32_t {
    TA_DIFFUSE = 0,
    TA_CURRENT = 1,
    TA_TEXTURE = 2,
    TA_TFACTOR = 3,
    TA_SPECULAR = 4,
    TA_TEMP = 5,
    TA_CONSTANT = 6,
};

enum : std::uint32_t { TS_VIEW = 2, TS_PROJECTION = 3, TS_WORLD = 256 };
enum : std::uint32_t { PT_LINELIST = 2, PT_TRIANGLELIST = 4 };

// Flexible vertex format bits.
enum : std::uint32_t {
    FVF_XYZ = 0x2,
    FVF_NORMAL = 0x10,
    FVF_DIFFUSE = 0x40,
    FVF_SPECULAR = 0x80,
    FVF_TEXCOUNT_MASK = 0xF00,
    FVF_TEXCOUNT_SHIFT = 8,
    FVF_TEX1 = 0x100,
    FVF_TEX2 = 0x200,
};

enum : std::uint32_t { QUERYTYPE_RESOURCEMANAGER = 5 };
enum : std::uint32_t { ISSUE_END = 1 };
enum : std::uint32_t { GETDATA_FLUSH = 1 };
enum : std::uint32_t { RTYPE_SURFACE = 1, RTYPE_TEXTURE = 3, RTYPE_VERTEXBUFFER = 6, RTYPE_INDEXBUFFER = 7 };

constexpr int kMaxStages = 8;

struct PresentParameters {
    std::uint32_t BackBufferWidth = 0;
    std::uint32_t BackBufferHeight = 0;
    std::uint32_t BackBufferFormat = 0;
    std::uint32_t BackBufferCount = 0;
    std::uint32_t MultiSampleType = 0;
    std::uint32_t MultiSampleQuality = 0;
    std::uint32_t SwapEffect = 0;
    WindowHandle hDeviceWindow = 0;
    std::int32_t Windowed = 0;
    std::int32_t EnableAutoDepthStencil = 0;
    std::uint32_t AutoDepthStencilFormat = 0;
    std::uint32_t Flags = 0;
    std::uint32_t FullScreen_RefreshRateInHz = 0;
    std::uint32_t PresentationInterval = 0;
};

// The capability fields the backend reads.
struct Caps {
    std::uint32_t DevCaps = 0;
    std::uint32_t PrimitiveMiscCaps = 0;
    std::uint32_t TextureCaps = 0;
    std::uint32_t CursorCaps = 0;
    std::uint32_t PresentationIntervals = 0;
    std::uint32_t MaxTextureWidth = 0;
    std::uint32_t MaxTextureHeight = 0;
    std::uint32_t MaxSimultaneousTextures = 0;
    std::uint32_t NumSimultaneousRTs = 0;
};

struct AdapterIdentifier {
    char Driver[512] = {};
    char Description[512] = {};
    char DeviceName[32] = {};
    std::uint32_t DriverVersionLowPart = 0;
    std::uint32_t DriverVersionHighPart = 0;
    std::uint32_t VendorId = 0;
    std::uint32_t DeviceId = 0;
    std::uint32_t SubSysId = 0;
    std::uint32_t Revision = 0;
};

struct DisplayModeDesc {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::uint32_t RefreshRate = 0;
    std::uint32_t Format = 0;
};

struct Viewport {
    std::uint32_t X = 0;
    std::uint32_t Y = 0;
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    float MinZ = 0.0f;
    float MaxZ = 1.0f;
};

// A rectangle of a target's pixels, rows from the top: left <= x < right, top <= y < bottom.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

struct ColorValue {
    float r = 0, g = 0, b = 0, a = 0;
};

struct Material {
    ColorValue Diffuse;
    ColorValue Ambient;
    ColorValue Specular;
    ColorValue Emissive;
    float Power = 0;
};

struct LockedRect {
    std::int32_t Pitch = 0;
    void* pBits = nullptr;
};

struct SurfaceDesc {
    std::uint32_t Format = 0;
    std::uint32_t Type = RTYPE_SURFACE;
    std::uint32_t Usage = 0;
    std::uint32_t Pool = 0;
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
};

// One resource type's figures of the resource-manager query: 11 words.
struct ResourceStats {
    std::int32_t bThrashing = 0;
    std::uint32_t ApproxBytesDownloaded = 0;
    std::uint32_t NumEvicts = 0;
    std::uint32_t NumVidCreates = 0;
    std::uint32_t LastPri = 0;
    std::uint32_t NumUsed = 0;
    std::uint32_t NumUsedInVidMem = 0;
    std::uint32_t WorkingSet = 0;
    std::uint32_t WorkingSetBytes = 0;
    std::uint32_t TotalManaged = 0;
    std::uint32_t TotalBytes = 0;
};

// The resource-manager record: one ResourceStats per resource type 0..7 (352 bytes).
struct ResourceManagerInfo {
    ResourceStats stats[8];
};

class Device;
struct DeviceState;

// A reference-counted layer object. Release destroys it when the last reference goes.
class Unknown {
public:
    std::uint32_t AddRef();
    std::uint32_t Release();
    std::uint32_t RefCount() const { return m_refs; }

protected:
    Unknown() = default;
    virtual ~Unknown() = default;
    Unknown(const Unknown&) = delete;
    Unknown& operator=(const Unknown&) = delete;

private:
    std::uint32_t m_refs = 1;
};

class Surface : public Unknown {
public:
    Surface() = default;
    Result GetDesc(SurfaceDesc* desc);
    Result LockRect(LockedRect* locked, const void* rect, std::uint32_t flags);
    Result UnlockRect();

    struct Impl;
    Impl* impl = nullptr;

private:
    friend class Device;
    friend class Texture;
    friend class SwapChain;
    ~Surface() override;
};

class Texture : public Unknown {
public:
    Texture() = default;
    std::uint32_t GetLevelCount();
    Result GetLevelDesc(std::uint32_t level, SurfaceDesc* desc);
    Result LockRect(std::uint32_t level, LockedRect* locked, const void* rect, std::uint32_t flags);
    Result UnlockRect(std::uint32_t level);
    Result GetSurfaceLevel(std::uint32_t level, Surface** surface);

    struct Impl;
    Impl* impl = nullptr;

private:
    friend class Device;
    ~Texture() override;
};

class SwapChain : public Unknown {
public:
    SwapChain() = default;
    Result Present(const void* srcRect, const void* dstRect, WindowHandle overrideWindow,
                   const void* dirtyRegion, std::uint32_t flags);
    Result GetBackBuffer(std::uint32_t index, std::uint32_t type, Surface** surface);

    struct Impl;
    Impl* impl = nullptr;

private:
    friend class Device;
    ~SwapChain() override;
};

class VertexBuffer : public Unknown {
public:
    VertexBuffer() = default;
    Result Lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t flags);
    Result Unlock();

    struct Impl;
    Impl* impl = nullptr;

private:
    friend class Device;
    ~VertexBuffer() override;
};

class IndexBuffer : public Unknown {
public:
    IndexBuffer() = default;
    Result Lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t flags);
    Result Unlock();

    struct Impl;
    Impl* impl = nullptr;

private:
    friend class Device;
    ~IndexBuffer() override;
};

class Query : public Unknown {
public:
    Query() = default;
    Result Issue(std::uint32_t flags);
    // RESULT_OK with the data, RESULT_FALSE while the answer is not ready.
    Result GetData(void* data, std::uint32_t size, std::uint32_t flags);

    Device* device = nullptr;
    bool issued = false;

private:
    friend class Device;
    ~Query() override;
};

class Device : public Unknown {
public:
    Device() = default;
    Result TestCooperativeLevel();
    Result Reset(PresentParameters* parameters);
    Result BeginScene();
    Result EndScene();
    Result Clear(std::uint32_t rectCount, const void* rects, std::uint32_t flags, std::uint32_t color,
                 float z, std::uint32_t stencil);
    Result Present(const void* srcRect, const void* dstRect, WindowHandle overrideWindow,
                   const void* dirtyRegion);

    Result GetSwapChain(std::uint32_t index, SwapChain** swapChain);
    Result CreateAdditionalSwapChain(PresentParameters* parameters, SwapChain** swapChain);
    Result GetBackBuffer(std::uint32_t swapChain, std::uint32_t index, std::uint32_t type, Surface** surface);
    Result GetDepthStencilSurface(Surface** surface);
    Result SetDepthStencilSurface(Surface* surface);
    Result CreateDepthStencilSurface(std::uint32_t width, std::uint32_t height, std::uint32_t format,
                                     std::uint32_t multiSample, std::uint32_t quality, std::int32_t discard,
                                     Surface** surface, void* shared);
    Result SetRenderTarget(std::uint32_t index, Surface* surface);
    Result GetRenderTargetData(Surface* renderTarget, Surface* destination);
    Result CreateOffscreenPlainSurface(std::uint32_t width, std::uint32_t height, std::uint32_t format,
                                       std::uint32_t pool, Surface** surface, void* shared);

    Result CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels, std::uint32_t usage,
                         std::uint32_t format, std::uint32_t pool, Texture** texture, void* shared);
    Result CreateVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf,
                              std::uint32_t pool, VertexBuffer** buffer, void* shared);
    Result CreateIndexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t format,
                             std::uint32_t pool, IndexBuffer** buffer, void* shared);
    Result CreateQuery(std::uint32_t type, Query** query);

    Result SetRenderState(std::uint32_t state, std::uint32_t value);
    Result GetRenderState(std::uint32_t state, std::uint32_t* value);
    Result SetSamplerState(std::uint32_t sampler, std::uint32_t state, std::uint32_t value);
    Result SetTextureStageState(std::uint32_t stage, std::uint32_t state, std::uint32_t value);
    Result SetTransform(std::uint32_t state, const float* matrix16);
    Result SetViewport(const Viewport* viewport);
    Result GetViewport(Viewport* viewport);
    // The rectangle draws and clears are limited to while RS_SCISSORTESTENABLE is set.
    Result SetScissorRect(const Rect* rect);
    Result GetScissorRect(Rect* rect);
    Result SetMaterial(const Material* material);
    Result SetTexture(std::uint32_t stage, Texture* texture);
    Result SetStreamSource(std::uint32_t stream, VertexBuffer* buffer, std::uint32_t offset,
                           std::uint32_t stride);
    Result SetIndices(IndexBuffer* buffer);
    Result SetFVF(std::uint32_t fvf);

    Result DrawPrimitive(std::uint32_t type, std::uint32_t startVertex, std::uint32_t primitiveCount);
    Result DrawIndexedPrimitive(std::uint32_t type, std::int32_t baseVertex, std::uint32_t minIndex,
                                std::uint32_t vertexCount, std::uint32_t startIndex,
                                std::uint32_t primitiveCount);

    DeviceState* state = nullptr;

private:
    friend class Direct3D;
    ~Device() override;
};

class Direct3D : public Unknown {
public:
    Direct3D() = default;
    std::uint32_t GetAdapterCount();
    Result GetAdapterIdentifier(std::uint32_t adapter, std::uint32_t flags, AdapterIdentifier* identifier);
    MonitorHandle GetAdapterMonitor(std::uint32_t adapter);
    std::uint32_t GetAdapterModeCount(std::uint32_t adapter, std::uint32_t format);
    Result EnumAdapterModes(std::uint32_t adapter, std::uint32_t format, std::uint32_t mode,
                            DisplayModeDesc* desc);
    Result GetDeviceCaps(std::uint32_t adapter, std::uint32_t deviceType, Caps* caps);
    Result CreateDevice(std::uint32_t adapter, std::uint32_t deviceType, WindowHandle focusWindow,
                        std::uint32_t behaviourFlags, PresentParameters* parameters, Device** device);

private:
    ~Direct3D() override;
};

// Makes the Direct3D object; null when the SDK version is not SDK_VERSION or SDL's video cannot start.
Direct3D* Direct3DCreate(std::uint32_t sdkVersion);

// The run-time module of the layer: "d3d9.dll" opens where an OpenGL 3.3 core context can be made;
// "Direct3DCreate9" is the one function it has.
using ModuleHandle = const void*;
using CreateProc = Direct3D* (*)(std::uint32_t sdkVersion);
ModuleHandle LoadModule(const char* name);
void* FindModuleFunction(ModuleHandle module, const char* name);
void FreeModule(ModuleHandle module);

// Native windows: the engine's window handle is turned into an SDL_Window* by this resolver. The default
// one reads the handle as an SDL window id.
using WindowResolver = void* (*)(WindowHandle window);
void SetWindowResolver(WindowResolver resolver);
// The SDL window behind a handle (as void* so that callers need no SDL header), or null.
void* ResolveWindow(WindowHandle window);
// The client size of a native window; false when it does not resolve.
bool GetWindowClientSize(WindowHandle window, int* width, int* height);
// Sets the client size of a native window.
bool SetWindowClientSize(WindowHandle window, int width, int height);
// Raises the window and gives it the input focus; false when it does not resolve.
bool FocusWindow(WindowHandle window);

// Test controls: the scripted faults and the adapter picture that the layer answers with.
struct TestControls {
    // While not RESULT_OK, TestCooperativeLevel answers it (ERR_DEVICE_LOST or ERR_DEVICE_NOT_RESET); a
    // successful Reset clears ERR_DEVICE_NOT_RESET. A lost device answers ERR_DEVICE_NOT_RESET once
    // lostFramesLeft reaches 0, counted down by each TestCooperativeLevel.
    Result cooperativeLevel = RESULT_OK;
    int lostFramesLeft = 0;
    // Resets that fail with ERR_DEVICE_LOST before one succeeds; negative: every reset fails.
    int failingResets = 0;
    int resetCalls = 0;
    // CreateDevice fails for these (behaviour-flag bit set, device type) combinations.
    bool failHardwareDevice = false; // CREATE_HARDWARE_VERTEXPROCESSING
    bool failSoftwareHal = false;    // CREATE_SOFTWARE_VERTEXPROCESSING on DEVTYPE_HAL
    bool failSoftwareRef = false;    // CREATE_SOFTWARE_VERTEXPROCESSING on DEVTYPE_REF
    std::uint32_t lastBehaviourFlags = 0;
    std::uint32_t lastDeviceType = 0;
    // Capability overrides.
    bool noVSync = false;
    bool noHardwareTnL = false;
    bool pow2Only = false;
    // When set, adapter 0 reports these modes instead of SDL's.
    bool fakeModes = false;
    DisplayModeDesc modes[16];
    int modeCount = 0;
    // When set, the module "d3d9.dll" does not open.
    bool moduleMissing = false;
    // Every SetRenderState, SetSamplerState and SetTextureStageState call, while recordCalls is set.
    bool recordCalls = false;
    struct StateCall {
        std::uint32_t kind; // 0 render state, 1 sampler state, 2 texture-stage state
        std::uint32_t stage;
        std::uint32_t state;
        std::uint32_t value;
    };
    StateCall calls[256];
    int callCount = 0;
    std::uint32_t drawCalls = 0;
    std::uint32_t presents = 0;
    // OpenGL draw calls issued: consecutive draws that share every state are issued as one.
    std::uint32_t glDraws = 0;
    // Frames of the implicit back buffer drawn straight into the device window's own framebuffer.
    std::uint32_t windowFrames = 0;
    // On SDL's offscreen driver frames go into the window too (for windows that keep the size they were
    // made with; the driver's surfaces do not follow resizes).
    bool offscreenWindowFrames = false;
    // A present with vertical sync shows at most one frame per refresh of the display, also where the
    // driver does not wait; tests that play many frames on a clock of their own turn the wait off.
    bool waitForRefresh = true;
    // Presents that waited for the refresh themselves, because the swap returned before it.
    std::uint32_t refreshWaits = 0;
    // While set, draw calls are counted and batched as ever but not handed to OpenGL, and clears and the
    // copy of a presented frame into its window are left out, so that nothing is rasterised: for tests that
    // play many frames and look at none of their pictures. Everything else (states, resources, render
    // targets, presents and their counts) goes on as usual, so the program sees the same frames.
    bool skipDraws = false;
    // Presents of the implicit swap chain that left a frame on screen because the one presented repeated it
    // (nothing drawn, nothing swapped); while drawRepeatedFrames is set every frame is drawn.
    std::uint32_t repeatedFrames = 0;
    bool drawRepeatedFrames = false;
};
TestControls& Controls();
void ResetControls();

// True when an OpenGL 3.3 core context can be made here (SDL's video and a GL driver); tests skip without.
bool IsGlAvailable();

} // namespace Tovik::D3D9
