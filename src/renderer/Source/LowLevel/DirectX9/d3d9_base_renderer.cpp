// The Direct3D 9 backend's device and frame: creation with its fall-backs, display modes, window and full
// screen, BeginScene/Clear/EndScene, device loss, reset and reload, the device-side state setters, the
// buffer bindings and factories, and the draw calls.
#include "renderer/Source/LowLevel/DirectX9/d3d9_base_renderer.h"

#include "platform/heap_reuse.h"
#include "platform/log.h"
#include "platform/win32/win32_window.h"
#include "renderer/Source/LowLevel/DirectX9/d3d9_buffers.h"
#include "renderer/Source/LowLevel/DirectX9/d3d9_module.h"
#include "renderer/Source/LowLevel/DirectX9/d3d9_renderer_target.h"
#include "renderer/Source/LowLevel/DirectX9/d3d9_texture.h"

#include <algorithm>
#include <cstring>

namespace Tovik {

using namespace D3D9;

// Runs rendering on one Direct3D 9 device, from its creation through loss and reset to its
// release. BeginScene takes the lock, tests the device and resets or reloads it when needed;
// EndScene presents the frame and gives the lock back, and draw calls work only in between.
// Render-state setters record a value in m_cache and send it to the device, while separate members
// hold the wanted state that is sent again after a reset. A reset must be framed by FreeD3DData
// before it and ReloadResources after it, which is what ChangePresentPars does.
#define TOVIK_CHECK_DX(call) CheckDXCall((call), __FILE__, __func__, __LINE__)

namespace {

// Shortens __FILE__ to the part from "Source/LowLevel/" on, so log lines don't carry the build
// directory. A path without that part, or one written with backslashes, is returned whole.
const char* SourcePath(const char* file)
{
    const char* p = std::strstr(file, "Source/LowLevel/");
    return p ? p : file;
}

const char* YesNo(bool v)
{
    return v ? "Yes" : "No";
}

const char* ErrorName(Result r)
{
    // Failure codes have the top bit set and are negative as a Result, so the value is compared as
    // unsigned to match the labels.
    switch (static_cast<std::uint32_t>(r)) {
    case 0x88760868u:
        return "D3DERR_DEVICELOST";
    case 0x8876017Cu:
        return "D3DERR_OUTOFVIDEOMEMORY";
    case 0x8876086Au:
        return "D3DERR_NOTAVAILABLE";
    case 0x8876086Cu:
        return "D3DERR_INVALIDCALL";
    default:
        return "Unknown";
    }
}

// Indexed by BlendFactor. The device values jump from 10 to 14, so adding one, as the fill mode
// and blend operation do, wouldn't work here: index 9 gives 10, but index 10 gives 14.
const std::uint32_t kBlendValues[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14, 15};

std::uint32_t BlendValue(BlendFactor f)
{
    // A factor past the table's end becomes BLEND_ONE instead of reading outside the array.
    return f < 12 ? kBlendValues[f] : static_cast<std::uint32_t>(D3D9::BLEND_ONE);
}

std::uint32_t CullValue(CullMode m)
{
    return m == CULL_CLOCKWISE           ? D3D9::CULL_CW
           : m == CULL_COUNTER_CLOCKWISE ? D3D9::CULL_CCW
                                         : D3D9::CULL_NONE;
}

std::uint32_t FilterValue(TextureFilter f)
{
    return f == FILTER_LINEAR ? TEXF_LINEAR : TEXF_POINT;
}

bool SameViewport(const D3D9::Viewport& v, int x, int y, int w, int h)
{
    // The record is unsigned but the request is signed. Casting back makes a stored -1
    // (0xFFFFFFFF) equal to a requested -1, so the same viewport isn't taken for a new one.
    return static_cast<int>(v.X) == x && static_cast<int>(v.Y) == y && static_cast<int>(v.Width) == w &&
           static_cast<int>(v.Height) == h;
}

void CopyDriverStats(RendererDriverStats& out, const ResourceStats& in)
{
    out.thrashing = static_cast<uint32_t>(in.bThrashing);
    out.bytesDownloaded = in.ApproxBytesDownloaded;
    out.evictions = in.NumEvicts;
    out.videoCreates = in.NumVidCreates;
    out.lastPriority = in.LastPri;
    out.used = in.NumUsed;
    out.usedInVideoMemory = in.NumUsedInVidMem;
    out.workingSet = in.WorkingSet;
    out.workingSetBytes = in.WorkingSetBytes;
    out.totalManaged = in.TotalManaged;
    out.totalBytes = in.TotalBytes;
}

} // namespace

// Gives null both when no renderer is current and when the current one belongs to another backend,
// so callers must test the result.
cD3D9BaseRenderer* GetCurrentD3D9Renderer()
{
    cRendererCommon* r = cRendererCommon::GetCurrentRenderer();
    if (!r || r->GetRendererType() != RENDERER_DIRECT3D9)
        return nullptr;
    return dynamic_cast<cD3D9BaseRenderer*>(r);
}

uint32_t cD3D9BaseRenderer::PackColor(const color& c)
{
    // Scales 0..1 to 0..255 and truncates, so 0.5 gives 127. Going through int64_t keeps the
    // conversion of a negative channel defined, which a direct cast to unsigned wouldn't.
    auto part = [](float v) { return static_cast<uint32_t>(static_cast<int64_t>(v * 255.0f)); };
    // Alpha takes the top byte, then red, green and blue: r 1, g 0.5, b 0, a 1 packs to
    // 0xFFFF7F00. The masks keep a channel above 1 from spilling into its neighbour; alpha needs
    // none, as the shift drops its higher bits.
    return (part(c.a) << 24) | ((part(c.r) & 0xFF) << 16) | ((part(c.g) & 0xFF) << 8) | (part(c.b) & 0xFF);
}

cD3D9BaseRenderer::cD3D9BaseRenderer()
{
    m_resourceStats = ResourceManagerInfo{};
    // ForceRenderState sends this white material to the device.
    m_material.Diffuse = {1, 1, 1, 1};
    m_material.Ambient = {1, 1, 1, 1};
}

cD3D9BaseRenderer::~cD3D9BaseRenderer()
{
    // Returns early when the device has already been released by hand.
    ReleaseDevice();
}

// ---- creation ----

bool cD3D9BaseRenderer::CheckDXCall(Result result, const char* file, const char* function, int line)
{
    // Only negative results are failures; positive ones such as S_FALSE count as success.
    if (result >= 0)
        return true;
    TOVIK_LOG(this, LOG_ERROR, "cD3D9BaseRenderer::CheckDXCall",
              "DirectX error in function '%s', line %d  (file %s)", function, line, SourcePath(file));
    return false;
}

bool cD3D9BaseRenderer::CreateD3D()
{
    // Keeps the existing object, so a repeated call neither creates a second one nor leaks the
    // first.
    if (m_direct3D)
        return true;
    // A reference to the handle shared by the backend: setting it to null below clears it for the
    // other users too, so none of them keeps a module that was just freed.
    ModuleHandle& module = D3D9ModuleHandle();
    if (!module) {
        TOVIK_LOG(this, LOG_ERROR, "cD3D9BaseRenderer::CreateD3D", "Failed to load d3d9.dll module.");
        return false;
    }
    auto create = reinterpret_cast<CreateProc>(FindModuleFunction(module, "Direct3DCreate9"));
    if (!create) {
        TOVIK_LOG(this, LOG_ERROR, "cD3D9BaseRenderer::CreateD3D",
                  "Failed to import \"Direct3DCreate9\" from d3d9.dll module.");
        FreeModule(module);
        module = nullptr;
        return false;
    }
    m_direct3D = create(SDK_VERSION);
    if (!m_direct3D) {
        FreeModule(module);
        module = nullptr;
        return false;
    }
    return true;
}

bool cD3D9BaseRenderer::SelectDeviceInitMode(uint32_t& behaviourFlags, uint32_t& adapter,
                                             uint32_t& deviceType)
{
    // Chooses from m_caps, so GetDeviceCaps must have run before. The result is always adapter 0
    // and the HAL device; only the vertex processing varies.
    behaviourFlags = CREATE_HARDWARE_VERTEXPROCESSING;
    adapter = 0;
    deviceType = DEVTYPE_HAL;
    if (!(m_caps.DevCaps & DEVCAPS_HWTRANSFORMANDLIGHT)) {
        TOVIK_LOG(this, LOG_INFO, "cD3D9BaseRenderer::SelectDeviceInitMode",
                  "Driver does'n support hardware T&L - using software mode");
        behaviourFlags = CREATE_SOFTWARE_VERTEXPROCESSING;
    }
    // Makes Direct3D guard its own calls, as resources can be created or released on threads other
    // than the one drawing.
    behaviourFlags |= CREATE_MULTITHREADED;
    return true;
}

bool cD3D9BaseRenderer::CreateDevice(uint32_t behaviourFlags, uint32_t adapter, uint32_t deviceType)
{
    TOVIK_LOG(this, LOG_INFO, "cD3D9BaseRenderer::CreateDevice",
              "CreateDevice with %08X , %d , %dx%d , Format 0x%08X , %08X", behaviourFlags, adapter,
              m_presentParameters.BackBufferWidth, m_presentParameters.BackBufferHeight,
              m_presentParameters.BackBufferFormat, deviceType);
    // Takes m_presentParameters by address, because Direct3D may write the back buffer values it
    // settled on into it.
    Result r = m_direct3D->CreateDevice(adapter, deviceType, m_window, behaviourFlags, &m_presentParameters,
                                        &m_device);
    if (r < 0) {
        TOVIK_LOG(this, LOG_ERROR, "cD3D9BaseRenderer::CreateDevice", "    Error : %s", ErrorName(r));
        // Other methods test m_device to learn whether a device exists, so a failed attempt must
        // leave it null.
        m_device = nullptr;
        return false;
    }
    return true;
}

bool cD3D9BaseRenderer::Init(const OsData& window, int width, int height)
{
    // Needs a Windows window with a real handle. Anything else is turned down before the first
    // Direct3D object is made.
    const auto* win = dynamic_cast<const OsWinData*>(&window);
    if (!win || win->windowHandle == 0)
        return false;
    m_window = static_cast<uintptr_t>(win->windowHandle);
    FocusWindow(m_window);
    if (!CreateD3D())
        return false;

    // The capabilities are read before the device exists, because the choice of vertex processing,
    // the vsync setting and the stage count below depend on them.
    m_direct3D->GetDeviceCaps(0, DEVTYPE_HAL, &m_caps);
    AdapterIdentifier id;
    m_direct3D->GetAdapterIdentifier(0, 0, &id);
    // One number serves both dimensions, so the smaller limit counts: 8192 by 4096 gives 4096.
    m_maxTextureSize = std::min(m_caps.MaxTextureWidth, m_caps.MaxTextureHeight);
    m_hardwareTnL = (m_caps.DevCaps & DEVCAPS_HWTRANSFORMANDLIGHT) ? 1 : 0;
    // Set only if the driver reports neither flag. The conditional flag still restricts how such
    // textures may be used, so it counts as no support.
    m_npotSupport = (m_caps.TextureCaps & (PTEXTURECAPS_POW2 | PTEXTURECAPS_NONPOW2CONDITIONAL)) ? 0 : 1;
    m_vsyncSupport = (m_caps.PresentationIntervals & PRESENT_INTERVAL_ONE) ? 1 : 0;
    m_lowResCursor = (m_caps.CursorCaps & CURSORCAPS_LOWRES) ? 1 : 0;
    m_colorCursor = (m_caps.CursorCaps & CURSORCAPS_COLOR) ? 1 : 0;
    m_stageConstantSupport = (m_caps.PrimitiveMiscCaps & PMISCCAPS_PERSTAGECONSTANT) ? 1 : 0;
    m_vertexColor = 1;
    // Capped at kMaxStages, the bound that the stage setters check before indexing their per-stage
    // arrays.
    m_stageCount = std::min<uint32_t>(m_caps.MaxSimultaneousTextures, kMaxStages);
    m_maxRenderTargets = m_caps.NumSimultaneousRTs;
    const char* fn = "cD3D9BaseRenderer::Init";
    TOVIK_LOG(this, LOG_INFO, fn, "Direct3D 9 Info:");
    TOVIK_LOG(this, LOG_INFO, fn, "  Vsync support:      %s", YesNo(m_vsyncSupport));
    TOVIK_LOG(this, LOG_INFO, fn, "  NPOT support:       %s", YesNo(m_npotSupport));
    TOVIK_LOG(this, LOG_INFO, fn, "  Stage color support:%s", YesNo(m_stageConstantSupport));
    TOVIK_LOG(this, LOG_INFO, fn, "  Max texture width:  %d", static_cast<int>(m_caps.MaxTextureWidth));
    TOVIK_LOG(this, LOG_INFO, fn, "  Max texture height: %d", static_cast<int>(m_caps.MaxTextureHeight));
    TOVIK_LOG(this, LOG_INFO, fn, "  Max multitexture:   %d", static_cast<int>(m_stageCount));
    TOVIK_LOG(this, LOG_INFO, fn, "  Max render targets: %d", static_cast<int>(m_maxRenderTargets));
    TOVIK_LOG(this, LOG_INFO, fn, "  Hardware T&L:       %s", YesNo(m_hardwareTnL));
    TOVIK_LOG(this, LOG_INFO, fn, "  Vertex color:       %s", YesNo(m_vertexColor));

    m_presentParameters = PresentParameters{};
    m_presentParameters.BackBufferWidth = static_cast<uint32_t>(width);
    m_presentParameters.BackBufferHeight = static_cast<uint32_t>(height);
    m_presentParameters.BackBufferFormat = FMT_X8R8G8B8;
    m_presentParameters.BackBufferCount = 1;
    m_presentParameters.SwapEffect = SWAPEFFECT_DISCARD;
    m_presentParameters.hDeviceWindow = m_window;
    // The device always starts in a window; SetFullScreen switches it later through a reset.
    m_presentParameters.Windowed = 1;
    m_presentParameters.EnableAutoDepthStencil = m_depthBuffer;
    m_presentParameters.AutoDepthStencilFormat = FMT_D24S8;
    m_presentParameters.PresentationInterval =
        m_vsyncSupport ? PRESENT_INTERVAL_ONE : PRESENT_INTERVAL_IMMEDIATE;
    m_vsync = m_vsyncSupport;

    // The device draws through a rasteriser that may allocate and free each frame's scene: freed memory
    // stays in the process for the next frame.
    KeepFreedHeapForReuse();
    uint32_t flags = 0, adapter = 0, type = 0;
    SelectDeviceInitMode(flags, adapter, type);
    // Tries the chosen mode first, then software vertex processing on the HAL device, then the
    // reference device. The first success ends the chain and fixes m_adapter, which the adapter
    // checks use later.
    if (CreateDevice(flags, adapter, type)) {
        m_adapter = adapter;
    } else if (CreateDevice(CREATE_SOFTWARE_VERTEXPROCESSING, 0, DEVTYPE_HAL)) {
        TOVIK_LOG(this, LOG_ERROR, fn, "Failed to create hardware device - using software instead (HAL)");
        m_adapter = 0;
    } else if (CreateDevice(CREATE_SOFTWARE_VERTEXPROCESSING, 0, DEVTYPE_REF)) {
        TOVIK_LOG(this, LOG_ERROR, fn, "Failed to create hardware device - using software instead (REF)");
        m_adapter = 0;
    } else {
        // Undoes CreateD3D. With m_direct3D null, a later CreateD3D doesn't mistake the released
        // object for a live one.
        m_direct3D->Release();
        m_direct3D = nullptr;
        FreeModule(D3D9ModuleHandle());
        D3D9ModuleHandle() = nullptr;
        TOVIK_LOG(this, LOG_ERROR, fn, "Failed to create device ");
        return false;
    }

    TOVIK_LOG(this, LOG_INFO, fn, "Device created !");
    m_device->SetRenderState(RS_COLORVERTEX, 1);
    // While this is 0, the setters for targets, textures and buffers don't bind anything on the
    // device, so it is raised before the initial state is set up.
    m_deviceUsable = 1;
    MakeCurrent();
    m_adapterState = 0;

    AdapterIdentifier chosen;
    m_direct3D->GetAdapterIdentifier(m_adapter, 0, &chosen);
    // The name and the monitor together identify the adapter; ValidateAdapter compares them later
    // to notice that the index now means another one.
    m_adapterDeviceName = chosen.DeviceName;
    m_adapterMonitor = m_direct3D->GetAdapterMonitor(m_adapter);

    InitStates();
    // Needs m_adapter, whose modes it lists, so it can't run before the device is chosen.
    CheckDisplayModes();

    matrix4 proj, view;
    MakePerspectiveMatrix(proj, 45.0f, static_cast<float>(width) / static_cast<float>(height), 0.001f,
                          1000.0f);
    SetProjTransform(proj);
    MakeLookAtMatrix(view, vec3{0, 0, 4}, vec3{0, 0, 0}, vec3{0, 1, 0});
    SetViewTransform(view);
    SetWorldTransform(matrix4{});

    CreateDefaultWindow();
    DoEnableAlphaBlend(true);
    DoEnableZBuffer(false);

    // Recorded without a device call, since a new device already has a viewport over its whole
    // back buffer. The wanted viewport below gets the same values, so Clear finds no difference
    // and sends nothing.
    m_cache.viewport = {0, 0, static_cast<uint32_t>(width), static_cast<uint32_t>(height), 0.0f, 1.0f};
    m_viewportX = 0;
    m_viewportY = 0;
    m_viewportWidth = width;
    m_viewportHeight = height;

    DoSetMinFilter(0, FILTER_LINEAR);
    DoSetMagFilter(0, FILTER_LINEAR);
    TOVIK_CHECK_DX(m_device->SetSamplerState(0, SAMP_MIPFILTER, 3));

    Material ambientOnly;
    ambientOnly.Ambient = {1, 1, 1, 1};
    m_device->SetMaterial(&ambientOnly);
    m_device->SetRenderState(RS_AMBIENT, 0xFFFFFFFFu);

    TOVIK_LOG(this, LOG_INFO, fn, "Direct3D 9 Adapter info:");
    TOVIK_LOG(this, LOG_INFO, fn, "  Display:            %s", chosen.DeviceName);
    TOVIK_LOG(this, LOG_INFO, fn, "  Device:             %s", chosen.Description);
    TOVIK_LOG(this, LOG_INFO, fn, "  Driver:             %s", chosen.Driver);
    // The driver version is four 16-bit numbers packed in two 32-bit words: a high part of
    // 0x0009000F prints as 9.15.
    TOVIK_LOG(this, LOG_INFO, fn, "  Version:            %d.%d.%d.%d",
              static_cast<int>(chosen.DriverVersionHighPart >> 16),
              static_cast<int>(chosen.DriverVersionHighPart & 0xFFFF),
              static_cast<int>(chosen.DriverVersionLowPart >> 16),
              static_cast<int>(chosen.DriverVersionLowPart & 0xFFFF));
    TOVIK_LOG(this, LOG_INFO, fn, "  Vendor ID:          0x%04x", chosen.VendorId);
    TOVIK_LOG(this, LOG_INFO, fn, "  Device ID:          0x%04x", chosen.DeviceId);
    TOVIK_LOG(this, LOG_INFO, fn, "  SubSys ID:          0x%04x", chosen.SubSysId);
    TOVIK_LOG(this, LOG_INFO, fn, "  Revision ID:        0x%04x", chosen.Revision);

    m_resourceStats = ResourceManagerInfo{};
    // The query is optional. Without it m_resourceQuery stays null and EndScene skips the driver
    // statistics.
    bool query = m_device->CreateQuery(QUERYTYPE_RESOURCEMANAGER, &m_resourceQuery) >= 0 && m_resourceQuery;
    if (!query)
        m_resourceQuery = nullptr;
    TOVIK_LOG(this, LOG_INFO, fn, "Resource query %s", query ? "created" : "can't be created");

    TOVIK_LOG(this, LOG_INFO, fn, "Available display modes : ");
    for (const ModeEntry& m : m_displayModes)
        TOVIK_LOG(this, LOG_INFO, fn, "  %dx%d @%d", m.width, m.height, m.refreshRate);
    return true;
}

// ---- display modes and full screen ----

void cD3D9BaseRenderer::EnumerateAdapterModes(Direct3D* direct3D, uint32_t adapter,
                                              std::vector<ModeEntry>& modes)
{
    // Sorts by refresh rate from high to low, then by width and height from small to large. 75 Hz
    // gives 1973 and 60 Hz gives 1988, so 75 Hz comes first; the width, times 65536, outweighs any
    // 16-bit height. FitFullScreenSize relies on this order.
    auto key = [](const ModeEntry& e) {
        return std::make_pair(2048 - static_cast<int>(e.refreshRate),
                              static_cast<uint32_t>(e.width) * 65536u + e.height);
    };
    uint32_t count = direct3D->GetAdapterModeCount(adapter, FMT_X8R8G8B8);
    for (uint32_t i = 0; i < count; ++i) {
        DisplayModeDesc d;
        // A mode that can't be read is skipped; the rest of the list is still collected.
        if (direct3D->EnumAdapterModes(adapter, FMT_X8R8G8B8, i, &d) < 0)
            continue;
        ModeEntry e{static_cast<uint16_t>(d.Width), static_cast<uint16_t>(d.Height),
                    static_cast<uint16_t>(d.RefreshRate)};
        // Finds the first entry that doesn't sort before e, so inserting there keeps the list
        // ordered at every step. Equal modes aren't merged.
        auto it =
            std::find_if(modes.begin(), modes.end(), [&](const ModeEntry& m) { return !(key(m) < key(e)); });
        modes.insert(it, e);
    }
}

void cD3D9BaseRenderer::CheckDisplayModes()
{
    // Uses a Direct3D object of its own, released at the end, and leaves m_direct3D and the device
    // alone. If it can't be created, the previous mode list stays in place.
    Direct3D* extra = Direct3DCreate(SDK_VERSION);
    if (!extra) {
        TOVIK_LOG(this, LOG_ERROR, "cD3D9BaseRenderer::CheckDisplayModes",
                  "CheckDisplayModes failed: can't create additional D3D");
        return;
    }
    m_displayModes.clear();
    EnumerateAdapterModes(extra, m_adapter, m_displayModes);
    extra->Release();
}

bool cD3D9BaseRenderer::EnumerateDisplayModes(std::vector<DisplayMode>& modes)
{
    Direct3D* extra = Direct3DCreate(SDK_VERSION);
    if (!extra)
        return false;
    uint32_t adapters = extra->GetAdapterCount();
    for (uint32_t a = 0; a < adapters; ++a) {
        // Each adapter is sorted in its own list, so the result is grouped by adapter index and
        // ordered within each group. Entries are appended to whatever the caller's vector already
        // holds.
        std::vector<ModeEntry> scratch;
        EnumerateAdapterModes(extra, a, scratch);
        for (const ModeEntry& e : scratch)
            modes.push_back(DisplayMode{e.width, e.height, e.refreshRate, static_cast<int>(a)});
    }
    extra->Release();
    return true;
}

void cD3D9BaseRenderer::FitFullScreenSize(uint32_t& width, uint32_t& height) const
{
    // Walking backwards meets the largest sizes of a refresh rate first, so the first hit is the
    // widest 60 Hz mode that fits. With 1024x768, 1280x720 and 1920x1080 listed, a request for
    // 1366x768 becomes 1280x720. If nothing fits, the request is left as it was.
    for (auto it = m_displayModes.rbegin(); it != m_displayModes.rend(); ++it)
        if (it->width <= width && it->height <= height && it->refreshRate == 60) {
            width = it->width;
            height = it->height;
            return;
        }
}

bool cD3D9BaseRenderer::IsFullScreen()
{
    // The presentation parameters decide; m_fullScreen is only brought in line with them here.
    m_fullScreen = m_presentParameters.Windowed ? 0 : 1;
    return m_fullScreen != 0;
}

bool cD3D9BaseRenderer::SetFullScreen(bool fullScreen, int width, int height)
{
    // Already in the wanted mode: no reset, and the given size is ignored.
    if ((m_presentParameters.Windowed == 0) == fullScreen)
        return IsFullScreen();
    bool before = IsFullScreen();
    uint32_t w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height);
    // The list is read anew before fitting, as FitFullScreenSize searches what it finds in
    // m_displayModes.
    CheckDisplayModes();
    if (fullScreen)
        FitFullScreenSize(w, h);
    int32_t oldWindowed = m_presentParameters.Windowed;
    m_presentParameters.Windowed = fullScreen ? 0 : 1;
    m_presentParameters.BackBufferWidth = w;
    m_presentParameters.BackBufferHeight = h;
    // IsFullScreen answers from this flag, so a failed reset must put the old value back. The
    // return value is the mode before the call, whether or not the switch worked.
    if (!ChangePresentPars(m_presentParameters))
        m_presentParameters.Windowed = oldWindowed;
    return before;
}

bool cD3D9BaseRenderer::SetFullScreen(bool fullScreen)
{
    return SetFullScreen(fullScreen, static_cast<int>(m_presentParameters.BackBufferWidth),
                         static_cast<int>(m_presentParameters.BackBufferHeight));
}

bool cD3D9BaseRenderer::Resize(int width, int height)
{
    uint32_t w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height);
    // A reset drops device resources and rebuilds them, so an unchanged size returns without one.
    if (m_presentParameters.BackBufferWidth == w && m_presentParameters.BackBufferHeight == h)
        return true;
    // In full screen the back buffer must match a display mode, so the size is lowered to a listed
    // one. A window takes any size.
    if (!m_presentParameters.Windowed)
        FitFullScreenSize(w, h);
    // Stored before the test for a usable device: if the device is lost now, the reset in
    // BeginScene will use this size.
    m_presentParameters.BackBufferWidth = w;
    m_presentParameters.BackBufferHeight = h;
    if (!m_deviceUsable)
        return false;
    return ChangePresentPars(m_presentParameters);
}

bool cD3D9BaseRenderer::SetVSync(bool enable)
{
    // False here means that vsync isn't available; otherwise the result is the previous setting,
    // not success.
    if (!m_vsyncSupport)
        return false;
    bool previous = m_vsync != 0;
    m_vsync = enable ? 1 : 0;
    m_presentParameters.PresentationInterval = enable ? PRESENT_INTERVAL_ONE : PRESENT_INTERVAL_IMMEDIATE;
    // Direct3D reads the presentation interval only at creation or reset, so changing it costs a
    // full reset.
    ChangePresentPars(m_presentParameters);
    return previous;
}

bool cD3D9BaseRenderer::EnableHalfPixelOffset(bool enable)
{
    bool previous = m_cache.halfPixelOffset != 0;
    if (previous != enable) {
        m_cache.halfPixelOffset = enable ? 1 : 0;
        // The shift is folded into the view matrix on the device, so the recorded, unshifted view
        // is sent again for the switch to take effect.
        DoSetViewTransform(m_cache.view);
    }
    return previous;
}

bool cD3D9BaseRenderer::SetScissorRect(bool enable, int x, int y, int width, int height)
{
    // Negative sizes matter only when enabling; for disabling, the rectangle isn't read.
    if (!m_device || (enable && (width < 0 || height < 0)))
        return false;
    if (enable) {
        // Direct3D wants edges, not a size: x 10 with width 100 gives left 10 and right 110. The
        // rectangle goes first, so the test is never switched on with a stale one.
        const D3D9::Rect rect{x, y, x + width, y + height};
        if (!TOVIK_CHECK_DX(m_device->SetScissorRect(&rect)))
            return false;
    }
    return TOVIK_CHECK_DX(m_device->SetRenderState(RS_SCISSORTESTENABLE, enable ? 1u : 0u));
}

// ---- reset and reload ----

int cD3D9BaseRenderer::ValidateAdapter()
{
    // Results are 0 for the same adapter, 1 for a changed one and 2 when none is found or Direct3D
    // can't be created. State 1 is kept and returned at once until a successful reset clears it.
    if (m_adapterState == 1)
        return 1;
    // A Direct3D object reports the adapters present when it was made, so a new one is needed to
    // see the current count.
    Direct3D* extra = Direct3DCreate(SDK_VERSION);
    if (!extra)
        return 2;
    uint32_t n = extra->GetAdapterCount();
    int state;
    std::string name;
    uintptr_t monitor = 0;
    if (n > m_adapter) {
        AdapterIdentifier id;
        extra->GetAdapterIdentifier(m_adapter, 0, &id);
        name = id.DeviceName;
        monitor = m_direct3D ? m_direct3D->GetAdapterMonitor(m_adapter) : 0;
        // The index alone proves nothing after displays were changed; name and monitor must both
        // match those saved in Init.
        state = (name == m_adapterDeviceName && monitor == m_adapterMonitor) ? 0 : 1;
    } else {
        // The index no longer exists: other adapters remaining gives 1, none at all gives 2.
        state = n > 0 ? 1 : 2;
    }
    extra->Release();
    m_adapterState = state;
    if (state != 0) {
        const char* fn = "cD3D9BaseRenderer::ValidateAdapter";
        TOVIK_LOG(this, LOG_ERROR, fn, "Video adapter isn't valid anymore !");
        TOVIK_LOG(this, LOG_ERROR, fn, "    Cur Adapters count %d", static_cast<int>(n));
        TOVIK_LOG(this, LOG_ERROR, fn, "    Old Adapter : %d - %s ( 0x%08X )", static_cast<int>(m_adapter),
                  m_adapterDeviceName.c_str(), static_cast<unsigned>(m_adapterMonitor));
        if (m_adapter < n)
            TOVIK_LOG(this, LOG_ERROR, fn, "    Cur Adapter : %d - %s ( 0x%08X )",
                      static_cast<int>(m_adapter), name.empty() ? "<NO NAME>" : name.c_str(),
                      static_cast<unsigned>(monitor));
        if (n == 0)
            TOVIK_LOG(this, LOG_ERROR, fn, "There is no available video adapters");
    }
    // Only a changed adapter raises the flag; in state 2 it stays 0.
    m_adapterInvalid = state == 1 ? 1 : 0;
    return state;
}

bool cD3D9BaseRenderer::ChangePresentPars(const PresentParameters& parameters)
{
    if (!m_device)
        return false;
    // Reset may write to its argument, and callers pass m_presentParameters itself. Working on a
    // copy leaves the member unchanged if the reset fails.
    PresentParameters p = parameters;
    // Reset fails while resources outside the managed pool still exist, so these go first. Managed
    // ones survive it and are kept.
    FreeD3DData(true);
    TOVIK_LOG(this, LOG_PROGRESS, "cD3D9BaseRenderer::ChangePresentPars", "Performing device reset ...");
    bool ok = TOVIK_CHECK_DX(m_device->Reset(&p));
    m_deviceUsable = ok ? 1 : 0;
    if (!ok) {
        TOVIK_LOG(this, LOG_PROGRESS, "cD3D9BaseRenderer::ChangePresentPars", "Device reset failed");
        // Tells BeginScene to rebuild the resources once the device answers again.
        m_needsReload = 1;
        ValidateAdapter();
        return false;
    }
    // Must be stored before ReloadResources, which takes the size of the default window and of the
    // viewport from it.
    m_presentParameters = p;
    ReloadResources();
    m_adapterState = 0;
    m_adapterInvalid = 0;
    return true;
}

void cD3D9BaseRenderer::FreeD3DData(bool keepManaged)
{
    // Entering and leaving at once waits for a frame that another thread has open. BeginScene can
    // get here with the lock already held, so m_lock must let its owner enter again.
    Lock();
    Unlock();
    TOVIK_LOG(this, LOG_PROGRESS, "cD3D9BaseRenderer::FreeD3DData", "FreeD3DData");
    // Unbinds whatever the device still refers to before it is released: back to the default
    // window's target, then no buffers and, further down, no textures.
    DoSetRenderTarget(m_defaultWindow);
    DoSetVertexBuffer({});
    DoSetIndexBuffer({});
    // The default window is never entered in the registry, so the loop below wouldn't reach it.
    if (m_defaultWindow)
        m_defaultWindow->Release();
    if (m_memorySurface) {
        m_memorySurface->Release();
        m_memorySurface = nullptr;
    }
    // Queries don't survive a reset; ReloadResources creates a new one.
    if (m_resourceQuery) {
        m_resourceQuery->Release();
        m_resourceQuery = nullptr;
    }
    // SetVertexDef skips a definition equal to the recorded one. Forgetting it here makes the next
    // buffer apply its layout to the device again.
    m_cache.vertexDef.reset();
    m_cache.vertexBuffer.reset();
    m_cache.indexBuffer.reset();
    for (uint32_t s = 0; s < m_stageCount; ++s)
        DoSetTexture(static_cast<uint8_t>(s), {});
    for (size_t i = 0; i < m_registry.size();) {
        // The registry holds weak references. The locked pointer keeps the resource alive through
        // its release, and expired entries are erased along the way.
        std::shared_ptr<IRendererRes> r = m_registry[i].lock();
        if (!r) {
            m_registry.erase(m_registry.begin() + static_cast<std::ptrdiff_t>(i));
            // After an erase the next entry sits at index i, so i must not advance.
            continue;
        }
        // keepManaged spares the managed resources for a reset; with false, as ReleaseDevice
        // passes, everything is released.
        if (!keepManaged || !r->IsManaged())
            r->Release();
        ++i;
    }
}

void cD3D9BaseRenderer::ReloadResources()
{
    if (!m_deviceUsable)
        return;
    Lock();
    Unlock();
    TOVIK_LOG(this, LOG_PROGRESS, "cD3D9BaseRenderer::ReloadResources", "Recreating resources ...");
    // Comes first, so that the default window is back before the callback and the state calls run.
    CreateDefaultWindow();
    if (std::shared_ptr<IRendererCallback> cb = m_callback.lock())
        cb->OnRendererEvent(1);
    RestoreStageStates();
    // The reset gave the device a viewport over the whole new back buffer; a record left by a larger one
    // (full screen before a window) reaches past it and would be refused, so it becomes that viewport.
    FitViewportRecord(m_presentParameters.BackBufferWidth, m_presentParameters.BackBufferHeight);
    TOVIK_CHECK_DX(m_device->SetViewport(&m_cache.viewport));
    // A reset clears the device's transforms; the wanted ones are kept in members and sent again
    // here.
    DoSetProjTransform(m_proj);
    DoSetViewTransform(m_view);
    DoSetWorldTransform(m_world);
    for (size_t i = 0; i < m_registry.size();) {
        std::shared_ptr<IRendererRes> r = m_registry[i].lock();
        if (!r) {
            m_registry.erase(m_registry.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Only render windows and render textures are rebuilt in this loop; other kinds are passed
        // over.
        if (r->GetType() == RES_RENDER_WINDOW) {
            if (auto* w = dynamic_cast<cD3D9RenderWindow*>(r.get()))
                w->Recreate();
        } else if (r->GetType() == RES_RENDER_TEXTURE) {
            if (auto* t = dynamic_cast<cD3D9RenderTexture*>(r.get()))
                t->Recreate();
        }
        ++i;
    }
    if (!m_resourceQuery) {
        m_resourceStats = ResourceManagerInfo{};
        if (m_device->CreateQuery(QUERYTYPE_RESOURCEMANAGER, &m_resourceQuery) < 0)
            m_resourceQuery = nullptr;
    }
    // Cleared last, once the whole reload has run.
    m_needsReload = 0;
}

bool cD3D9BaseRenderer::ReleaseDevice()
{
    // The decodes ahead read through the file system: none outlives the device.
    m_prefetch.reset();
    // Nothing to release, which counts as success, so the method can be called repeatedly.
    if (!m_device)
        return true;
    Lock();
    Unlock();
    // The device is going away for good, so managed resources are released too.
    FreeD3DData(false);
    if (m_resourceQuery) {
        m_resourceQuery->Release();
        m_resourceQuery = nullptr;
    }
    // FreeD3DData left the default window bound, so this reference has to be dropped before the
    // device goes.
    if (m_boundTarget) {
        m_boundTarget->Release();
        m_boundTarget.reset();
    }
    cRendererCommon::Shutdown();
    if (m_memorySurface) {
        m_memorySurface->Release();
        m_memorySurface = nullptr;
    }
    // Released in reverse order of creation: resources, device, Direct3D object, then the module.
    // Unloading d3d9.dll earlier would leave the Release calls above without code to run.
    m_device->Release();
    m_device = nullptr;
    m_deviceUsable = 0;
    if (m_direct3D) {
        m_direct3D->Release();
        m_direct3D = nullptr;
    }
    FreeModule(D3D9ModuleHandle());
    D3D9ModuleHandle() = nullptr;
    return true;
}

// ---- frame ----

void cD3D9BaseRenderer::Lock()
{
    // Held from a successful BeginScene to the matching EndScene; elsewhere it is entered and left
    // at once to wait for an open frame.
    m_lock.Enter();
}

void cD3D9BaseRenderer::Unlock()
{
    m_lock.Leave();
}

bool cD3D9BaseRenderer::BeginScene()
{
    // Only the path that opens a scene keeps the lock. Every other return gives it back first, or
    // other threads would wait forever.
    Lock();
    // Starts as lost, so leaving the loop for want of a device or a valid adapter counts as
    // unusable below.
    Result r = ERR_DEVICE_LOST;
    bool lost = false;
    int tries = 0;
    while (m_device) {
        if (IsAdapterInvalid())
            break;
        r = m_device->TestCooperativeLevel();
        if (r == RESULT_OK)
            break;
        if (r == ERR_DEVICE_NOT_RESET) {
            // The device can be reset now. After each attempt the loop asks the device again, and
            // it gives up after five.
            ChangePresentPars(m_presentParameters);
            if (++tries >= 5)
                break;
            continue;
        }
        // Any other answer, not just a lost device, ends the loop and is handled as a loss.
        lost = true;
        break;
    }
    if (lost) {
        TOVIK_LOG(this, LOG_PROGRESS, "cD3D9BaseRenderer::BeginScene", "Device is lost");
        m_deviceUsable = 0;
        m_inScene = 0;
        // Frees what would block the later reset; the memory is given up while nothing can be
        // drawn anyway.
        FreeD3DData(true);
        ValidateAdapter();
        Unlock();
        // True although no scene is open: m_inScene is 0 and the lock is free, so draw calls do
        // nothing and EndScene returns false.
        return true;
    }
    m_deviceUsable = r == RESULT_OK ? 1 : 0;
    if (!m_deviceUsable) {
        Unlock();
        return false;
    }
    // Left over from a failed reset: the device is usable again but its resources haven't been
    // rebuilt.
    if (m_needsReload)
        ReloadResources();
    // A second BeginScene on the same thread passes the lock and is stopped here; the Unlock
    // undoes only its own entry.
    if (!m_device || m_inScene) {
        Unlock();
        return false;
    }
    // m_currentTarget is the wanted target and m_boundTarget the one on the device. They can
    // differ after FreeD3DData has bound the default window.
    if (m_currentTarget.get() != static_cast<IRenderTarget*>(m_boundTarget.get()))
        DoSetRenderTarget(m_currentTarget);
    m_inScene = m_boundTarget && m_boundTarget->BeginDraw() ? 1 : 0;
    if (!m_inScene) {
        Unlock();
        return false;
    }
    // A new frame number makes the stamps on textures and buffers stale, so ApplyFrameStatistics
    // counts each of them anew.
    ++m_frameCount;
    // Stays 0 until EndScene has read the driver statistics.
    m_stats.frameComplete = 0;
    m_stats.frameTextureCount = m_stats.frameTextureBytes = 0;
    m_stats.frameVertexBufferCount = m_stats.frameVertexBufferBytes = 0;
    m_stats.frameIndexBufferCount = m_stats.frameIndexBufferBytes = 0;
    return true;
}

void cD3D9BaseRenderer::Clear(bool colour, bool depth)
{
    if (!m_deviceUsable)
        return;
    // Darken mode replaces the clear colour with white before the comparison below, so it is sent
    // like any other change.
    if (m_darkenMode)
        SetClearColor(color{1, 1, 1, 1});
    // Without a depth buffer the flag must be dropped, because the device refuses a depth clear
    // when none is attached.
    bool clearDepth = depth && m_depthBuffer;
    if (m_clearColor != m_cache.clearColor)
        DoSetClearColor(m_clearColor);
    // The device clears only inside its viewport, so a pending viewport has to be set first.
    if (!SameViewport(m_cache.viewport, m_viewportX, m_viewportY, m_viewportWidth, m_viewportHeight))
        DoSetViewport(m_viewportX, m_viewportY, m_viewportWidth, m_viewportHeight);
    if (colour || clearDepth)
        TOVIK_CHECK_DX(m_device->Clear(0, nullptr,
                                       (colour ? CLEAR_TARGET : 0u) | (clearDepth ? CLEAR_ZBUFFER : 0u),
                                       m_cache.packedClearColor, 1.0f, 0));
}

bool cD3D9BaseRenderer::EndScene()
{
    // Without an open scene the lock isn't held, so this return must not release it.
    if (!m_device || !m_inScene)
        return false;
    if (!m_boundTarget || !m_boundTarget->EndDraw()) {
        Unlock();
        return false;
    }
    if (m_resourceQuery) {
        // Ends the query and waits for its result. GetData answers RESULT_FALSE while the result
        // is pending; any other answer, including an error on device loss, ends the loop.
        m_resourceQuery->Issue(ISSUE_END);
        while (m_resourceQuery->GetData(&m_resourceStats, sizeof(m_resourceStats), GETDATA_FLUSH) ==
               RESULT_FALSE) {
        }
        CopyDriverStats(m_stats.textureDriverStats, m_resourceStats.stats[RTYPE_TEXTURE]);
        CopyDriverStats(m_stats.vertexBufferDriverStats, m_resourceStats.stats[RTYPE_VERTEXBUFFER]);
        CopyDriverStats(m_stats.indexBufferDriverStats, m_resourceStats.stats[RTYPE_INDEXBUFFER]);
        m_stats.frameComplete = 1;
    }
    m_boundTarget->FlipBuffer();
    m_inScene = 0;
    Unlock();
    // The high bit means the key is down now. Ctrl+T writes the resource list, after the lock has
    // been given back.
    if ((Win32::AsyncKeyState('T') & 0x8000) && (Win32::AsyncKeyState(Win32::VKEY_CONTROL) & 0x8000)) {
        DumpResources();
        if (m_dumpHook)
            m_dumpHook();
    }
    return true;
}

// ---- device-side setters ----

void cD3D9BaseRenderer::DoEnableAlphaBlend(bool enable)
{
    // As in the setters below, the record is written before the device call and stays even if that
    // call fails; a failure is only logged.
    m_cache.alphaBlend = enable ? 1 : 0;
    m_cache.dirty = 1;
    TOVIK_CHECK_DX(m_device->SetRenderState(RS_ALPHABLENDENABLE, enable ? 1 : 0));
}

void cD3D9BaseRenderer::DoEnableAlphaTest(bool enable)
{
    m_cache.alphaTest = enable ? 1 : 0;
    m_cache.dirty = 1;
    TOVIK_CHECK_DX(m_device->SetRenderState(RS_ALPHATESTENABLE, enable ? 1 : 0));
}

void cD3D9BaseRenderer::DoEnableZBuffer(bool enable)
{
    m_cache.zEnable = enable ? 1 : 0;
    m_cache.dirty = 1;
    // Without a depth buffer the setting is only recorded.
    if (m_depthBuffer)
        TOVIK_CHECK_DX(m_device->SetRenderState(RS_ZENABLE, enable ? 1 : 0));
}

void cD3D9BaseRenderer::DoEnableZWrite(bool enable)
{
    m_cache.zWrite = enable ? 1 : 0;
    m_cache.dirty = 1;
    TOVIK_CHECK_DX(m_device->SetRenderState(RS_ZWRITEENABLE, enable ? 1 : 0));
}

void cD3D9BaseRenderer::DoSetDrawMode(DrawMode mode)
{
    m_cache.drawMode = mode;
    m_cache.dirty = 1;
    // Direct3D counts fill modes from 1 and DrawMode from 0, so mode 0 is sent as 1. This relies
    // on both lists having the same order.
    TOVIK_CHECK_DX(m_device->SetRenderState(RS_FILLMODE, static_cast<uint32_t>(mode) + 1));
}

void cD3D9BaseRenderer::DoSetCullMode(CullMode mode)
{
    m_cache.cullMode = mode;
    m_cache.dirty = 1;
    TOVIK_CHECK_DX(m_device->SetRenderState(RS_CULLMODE, CullValue(mode)));
}

void cD3D9BaseRenderer::DoSetAlphaCmpFunc(CompareFunc func)
{
    m_cache.alphaFunc = func;
    m_cache.dirty = 1;
    // The same offset of one as for the fill mode: the enum must keep Direct3D's order of
    // comparison functions.
    TOVIK_CHECK_DX(m_device->SetRenderState(RS_ALPHAFUNC, static_cast<uint32_t>(func) + 1));
}

void cD3D9BaseRenderer::DoSetAlphaRefVal(float value)
{
    m_cache.alphaRef = value;
    m_cache.dirty = 1;
    // Direct3D compares alpha as a whole number from 0 to 255, so 0.5 is sent as 127.
    TOVIK_CHECK_DX(
        m_device->SetRenderState(RS_ALPHAREF, static_cast<uint32_t>(static_cast<int64_t>(value * 255.0f))));
}

void cD3D9BaseRenderer::DoSetTextureWrapU(uint8_t stage, WrapMode mode)
{
    // The stage indexes fixed arrays in m_cache; an unknown stage is ignored without touching the
    // device.
    if (stage >= kMaxStages)
        return;
    m_cache.wrapU[stage] = mode;
    m_cache.dirty = 1;
    TOVIK_CHECK_DX(
        m_device->SetSamplerState(stage, SAMP_ADDRESSU, mode == WRAP_CLAMP ? TADDRESS_CLAMP : TADDRESS_WRAP));
}

void cD3D9BaseRenderer::DoSetTextureWrapV(uint8_t stage, WrapMode mode)
{
    if (stage >= kMaxStages)
        return;
    m_cache.wrapV[stage] = mode;
    m_cache.dirty = 1;
    TOVIK_CHECK_DX(
        m_device->SetSamplerState(stage, SAMP_ADDRESSV, mode == WRAP_CLAMP ? TADDRESS_CLAMP : TADDRESS_WRAP));
}

void cD3D9BaseRenderer::DoSetMinFilter(uint8_t stage, TextureFilter filter)
{
    if (stage >= kMaxStages)
        return;
    m_cache.minFilter[stage] = filter;
    m_cache.dirty = 1;
    TOVIK_CHECK_DX(m_device->SetSamplerState(stage, SAMP_MINFILTER, FilterValue(filter)));
}

void cD3D9BaseRenderer::DoSetMagFilter(uint8_t stage, TextureFilter filter)
{
    if (stage >= kMaxStages)
        return;
    m_cache.magFilter[stage] = filter;
    m_cache.dirty = 1;
    TOVIK_CHECK_DX(m_device->SetSamplerState(stage, SAMP_MAGFILTER, FilterValue(filter)));
}

void cD3D9BaseRenderer::DoSetViewTransform(const matrix4& m)
{
    // The record keeps the matrix without the half-pixel shift. Recording the shifted one would
    // add another shift with each resend.
    matrix4::Copy(m_cache.view, m);
    m_cache.dirty = 1;
    if (m_cache.halfPixelOffset) {
        // The view followed by a shift of half a pixel up and left, for row vectors.
        matrix4 shifted = m;
        // Subtracts half the fourth column from the first two. In a usual view matrix that column
        // is 0, 0, 0, 1, so only the translation changes: an x of 10 becomes 9.5.
        for (int r = 0; r < 4; ++r) {
            shifted(r, 0) = m(r, 0) - 0.5f * m(r, 3);
            shifted(r, 1) = m(r, 1) - 0.5f * m(r, 3);
        }
        TOVIK_CHECK_DX(m_device->SetTransform(TS_VIEW, shifted.m));
        return;
    }
    TOVIK_CHECK_DX(m_device->SetTransform(TS_VIEW, m.m));
}

void cD3D9BaseRenderer::DoSetProjTransform(const matrix4& m)
{
    matrix4::Copy(m_cache.projection, m);
    m_cache.dirty = 1;
    TOVIK_CHECK_DX(m_device->SetTransform(TS_PROJECTION, m.m));
}

void cD3D9BaseRenderer::DoSetWorldTransform(const matrix4& m)
{
    matrix4::Copy(m_cache.world, m);
    m_cache.dirty = 1;
    TOVIK_CHECK_DX(m_device->SetTransform(TS_WORLD, m.m));
}

void cD3D9BaseRenderer::FitViewportRecord(uint32_t width, uint32_t height)
{
    const D3D9::Viewport& v = m_cache.viewport;
    // Replaces an empty record or one that leaves the target: 1920x1080 on a 1024x768 target
    // becomes 1024x768 at 0, 0, while 200x100 at 0, 0 stays. The depth range is kept either way.
    if (v.Width == 0 || v.Height == 0 || v.X + v.Width > width || v.Y + v.Height > height)
        m_cache.viewport = {0, 0, width, height, v.MinZ, v.MaxZ};
}

bool cD3D9BaseRenderer::DoSetViewport(int x, int y, int width, int height)
{
    m_cache.viewport.X = static_cast<uint32_t>(x);
    m_cache.viewport.Y = static_cast<uint32_t>(y);
    m_cache.viewport.Width = static_cast<uint32_t>(width);
    m_cache.viewport.Height = static_cast<uint32_t>(height);
    m_cache.dirty = 1;
    // The depth range in the record is sent along unchanged. False means that the device refused
    // the viewport, though the record already holds it.
    return TOVIK_CHECK_DX(m_device->SetViewport(&m_cache.viewport));
}

void cD3D9BaseRenderer::DoSetSrcBlend(BlendFactor factor)
{
    m_cache.srcBlend = factor;
    m_cache.dirty = 1;
    TOVIK_CHECK_DX(m_device->SetRenderState(RS_SRCBLEND, BlendValue(factor)));
}

void cD3D9BaseRenderer::DoSetDstBlend(BlendFactor factor)
{
    m_cache.dstBlend = factor;
    m_cache.dirty = 1;
    TOVIK_CHECK_DX(m_device->SetRenderState(RS_DESTBLEND, BlendValue(factor)));
}

void cD3D9BaseRenderer::DoSetBlendOp(BlendOp op)
{
    m_cache.blendOp = op;
    m_cache.dirty = 1;
    // Direct3D counts blend operations from 1, so the enum is sent plus one and must keep the same
    // order.
    TOVIK_CHECK_DX(m_device->SetRenderState(RS_BLENDOP, static_cast<uint32_t>(op) + 1));
}

void cD3D9BaseRenderer::DoSetClearColor(const color& value)
{
    m_cache.clearColor = value;
    // There is no device state for this; Clear passes the packed value with its call.
    m_cache.packedClearColor = PackColor(value);
    m_cache.dirty = 1;
}

void cD3D9BaseRenderer::DoSetBlendColor(const color& value)
{
    m_cache.blendColor = value;
    m_cache.packedBlendColor = PackColor(value);
    m_cache.dirty = 1;
    TOVIK_CHECK_DX(m_device->SetRenderState(RS_BLENDFACTOR, m_cache.packedBlendColor));
}

void cD3D9BaseRenderer::DoSetAmbientColor(const color& value)
{
    m_cache.ambientColor = value;
    m_cache.packedAmbient = PackColor(value);
    m_cache.dirty = 1;
    TOVIK_CHECK_DX(m_device->SetRenderState(RS_AMBIENT, m_cache.packedAmbient));
}

// ---- bindings ----

void cD3D9BaseRenderer::DoSetRenderTarget(const std::shared_ptr<IRenderTarget>& target)
{
    if (!m_device)
        return;
    m_cache.dirty = 1;
    // A null target, or one from another backend, leaves nothing bound, and BeginScene then won't
    // open a scene.
    m_boundTarget = std::dynamic_pointer_cast<cD3D9RenderTarget>(target);
    if (m_boundTarget && m_boundTarget->GetColorSurface() && m_deviceUsable) {
        TOVIK_CHECK_DX(m_device->SetRenderTarget(0, m_boundTarget->GetColorSurface()));
        if (m_depthBuffer) {
            // Only the default window brings its depth surface. Other targets draw without one, so
            // a depth surface of a different size is never paired with them.
            Surface* depth =
                m_boundTarget.get() == static_cast<cD3D9RenderTarget*>(
                                           dynamic_cast<cD3D9RenderTarget*>(m_defaultWindow.get()))
                    ? m_boundTarget->GetDepthSurface()
                    : nullptr;
            TOVIK_CHECK_DX(m_device->SetDepthStencilSurface(depth));
        }
        // The device refuses a viewport that reaches past the target, and binding the target has already
        // set the viewport to all of it. A record left by a larger target (the window's frame before a
        // smaller render texture) becomes that whole-target viewport, so record and device agree.
        SurfaceDesc desc;
        if (m_boundTarget->GetColorSurface()->GetDesc(&desc) >= 0)
            FitViewportRecord(desc.Width, desc.Height);
        TOVIK_CHECK_DX(m_device->SetViewport(&m_cache.viewport));
    }
}

void cD3D9BaseRenderer::DoSetTexture(uint8_t stage, const std::shared_ptr<ITexture>& texture)
{
    if (stage >= kMaxStages)
        return;
    auto* t = dynamic_cast<cD3D9Texture*>(texture.get());
    if (t && m_deviceUsable && m_device) {
        TOVIK_CHECK_DX(m_device->SetTexture(stage, t->GetD3DTexture()));
        // A plain pointer that doesn't keep the texture alive, so UnbindTexture must clear it
        // before the texture is destroyed.
        m_cache.boundTexture[stage] = t;
    } else if (t) {
        // The device can't take the texture now, so the stage is recorded as empty.
        // ForceRenderState binds the wanted texture from m_stages again.
        m_cache.boundTexture[stage] = nullptr;
    } else {
        if (m_deviceUsable && m_device)
            TOVIK_CHECK_DX(m_device->SetTexture(stage, nullptr));
        m_cache.boundTexture[stage] = nullptr;
    }
}

bool cD3D9BaseRenderer::DoSetVertexBuffer(const std::shared_ptr<IVertexBuffer>& buffer)
{
    if (!m_device)
        return false;
    m_cache.dirty = 1;
    auto* b = dynamic_cast<cD3D9VertexBuffer*>(buffer.get());
    if (b && m_deviceUsable) {
        // The vertex layout is set before the stream, so the device never reads the new buffer
        // with the old layout.
        if (!SetVertexDef(b->GetVertexDef()))
            return false;
        if (!TOVIK_CHECK_DX(m_device->SetStreamSource(0, b->GetBuffer(), 0, b->GetStride()))) {
            // On failure both the device and the record are emptied. The draw calls test the
            // record and then do nothing, instead of drawing from the previous buffer.
            m_device->SetStreamSource(0, nullptr, 0, 0);
            m_cache.vertexBuffer.reset();
            return false;
        }
        m_cache.vertexBuffer = buffer;
        return true;
    }
    // Reached without a buffer, and also while the device is unusable; the latter drops the record
    // but still returns true.
    m_cache.vertexBuffer.reset();
    if (m_deviceUsable)
        m_device->SetStreamSource(0, nullptr, 0, 0);
    return true;
}

bool cD3D9BaseRenderer::DoSetIndexBuffer(const std::shared_ptr<IIndexBuffer>& buffer)
{
    if (!m_device)
        return false;
    m_cache.dirty = 1;
    auto* b = dynamic_cast<cD3D9IndexBuffer*>(buffer.get());
    if (b && m_deviceUsable) {
        if (!TOVIK_CHECK_DX(m_device->SetIndices(b->GetBuffer()))) {
            m_device->SetIndices(nullptr);
            // Emptied for the same reason as the vertex buffer: RenderIndexed returns when no
            // index buffer is recorded.
            m_cache.indexBuffer.reset();
            return false;
        }
        m_cache.indexBuffer = buffer;
        return true;
    }
    m_cache.indexBuffer.reset();
    if (m_deviceUsable)
        m_device->SetIndices(nullptr);
    return true;
}

bool cD3D9BaseRenderer::SetVertexDef(const std::shared_ptr<IVertexDef>& definition)
{
    if (!definition || !m_device)
        return false;
    // Saves a device call when consecutive buffers share one definition. The objects are compared,
    // not their contents.
    if (definition == m_cache.vertexDef)
        return true;
    m_cache.vertexDef = definition;
    return definition->Apply();
}

void cD3D9BaseRenderer::UnbindTexture(cD3D9Texture* texture)
{
    // Checks every stage without stopping at the first hit, since one texture can be bound to
    // several.
    for (uint8_t s = 0; s < kMaxStages; ++s)
        if (m_cache.boundTexture[s] == texture) {
            if (m_device)
                m_device->SetTexture(s, nullptr);
            m_cache.boundTexture[s] = nullptr;
            m_cache.dirty = 1;
        }
}

void cD3D9BaseRenderer::OnRenderTargetReleased(cD3D9RenderTarget* target)
{
    // Falls back to the default window, so the device doesn't keep drawing into a surface that is
    // being released.
    if (m_boundTarget.get() == target)
        DoSetRenderTarget(m_defaultWindow);
}

void cD3D9BaseRenderer::ForceRenderState()
{
    if (!m_device)
        return;
    // Sends the state without comparing it with the record first. Filters and wrap modes come from
    // the record itself; the textures and the states below come from the wanted values.
    uint32_t stages = std::min<uint32_t>(m_stageCount, kMaxStages);
    for (uint32_t s = 0; s < stages; ++s) {
        auto st = static_cast<uint8_t>(s);
        DoSetMinFilter(st, m_cache.minFilter[s]);
        DoSetMagFilter(st, m_cache.magFilter[s]);
        DoSetTextureWrapU(st, m_cache.wrapU[s]);
        DoSetTextureWrapV(st, m_cache.wrapV[s]);
        // The stage holds a weak reference, so a texture destroyed meanwhile gives null and the
        // stage is emptied.
        DoSetTexture(st, m_stages[s].texture.lock());
    }
    m_device->SetMaterial(&m_material);
    DoEnableAlphaBlend(m_alphaBlend != 0);
    DoEnableZBuffer(m_zBuffer != 0);
    DoEnableZWrite(m_zWrite != 0);
    DoEnableAlphaTest(m_alphaTest != 0);
    DoSetSrcBlend(static_cast<BlendFactor>(m_srcBlend));
    DoSetDstBlend(static_cast<BlendFactor>(m_dstBlend));
    DoSetDrawMode(static_cast<DrawMode>(m_drawMode));
    DoSetBlendColor(m_blendColor);
    DoSetCullMode(static_cast<CullMode>(m_cullMode));
    DoSetAlphaRefVal(m_alphaRef);
    DoSetAlphaCmpFunc(static_cast<CompareFunc>(m_alphaFunc));
    DoSetAmbientColor(m_ambientColor);
    DoSetBlendOp(static_cast<BlendOp>(m_blendOp));
    // Applied directly, because SetVertexDef would skip a definition that is already recorded.
    if (m_cache.vertexDef)
        m_cache.vertexDef->Apply();
    DoSetIndexBuffer(m_indexBuffer.lock());
    DoSetVertexBuffer(m_vertexBuffer.lock());
    DoSetProjTransform(m_proj);
    DoSetViewTransform(m_view);
    DoSetWorldTransform(m_world);
    m_device->SetRenderState(RS_COLORVERTEX, 1);
}

// ---- factories ----

std::shared_ptr<IVertexBuffer>
cD3D9BaseRenderer::CreateVertexBuffer(const std::shared_ptr<IVertexDef>& definition, uint32_t vertexCount)
{
    if (!definition)
        return {};
    std::shared_ptr<cD3D9VertexBuffer> buffer(new cD3D9VertexBuffer(), &cRendererCommon::DeleteResource);
    if (!buffer->Create(definition, vertexCount))
        return {};
    // Waits for a frame open on another thread before the registry changes.
    Lock();
    Unlock();
    // Registered only after Create succeeded. The registry doesn't own the buffer; the returned
    // pointer does.
    RegisterResource(buffer);
    return buffer;
}

std::shared_ptr<IIndexBuffer> cD3D9BaseRenderer::CreateIndexBuffer(uint32_t indexCount, bool use32Bit)
{
    std::shared_ptr<cD3D9IndexBuffer> buffer(new cD3D9IndexBuffer(), &cRendererCommon::DeleteResource);
    if (!buffer->Create(indexCount, use32Bit))
        return {};
    Lock();
    Unlock();
    RegisterResource(buffer);
    return buffer;
}

void cD3D9BaseRenderer::CreateDefaultWindow()
{
    // The object is made once. Later calls, such as the one after a reset, keep it and only build
    // its surfaces again at the current back buffer size, so pointers to it stay valid.
    if (!m_defaultWindow) {
        std::shared_ptr<cD3D9RenderWindow> window(new cD3D9RenderWindow(m_window, true),
                                                  &cRendererCommon::DeleteResource);
        m_defaultWindow = window;
        m_boundTarget = window;
        m_currentTarget = window;
    }
    if (auto* w = dynamic_cast<cD3D9RenderWindow*>(m_defaultWindow.get()))
        w->Create(static_cast<uint16_t>(m_presentParameters.BackBufferWidth),
                  static_cast<uint16_t>(m_presentParameters.BackBufferHeight));
}

std::shared_ptr<IRenderTarget> cD3D9BaseRenderer::CreateRenderWindow(const OsData& window)
{
    const auto* win = dynamic_cast<const OsWinData*>(&window);
    if (!win || win->windowHandle == 0)
        return {};
    auto handle = static_cast<uintptr_t>(win->windowHandle);
    int w = 0, h = 0;
    // The target gets the size of the window's client area at this moment.
    GetWindowClientSize(handle, &w, &h);
    std::shared_ptr<cD3D9RenderWindow> target(new cD3D9RenderWindow(handle, false),
                                              &cRendererCommon::DeleteResource);
    if (!target->Create(static_cast<uint16_t>(w), static_cast<uint16_t>(h)))
        return {};
    Lock();
    Unlock();
    RegisterResource(target);
    return target;
}

std::shared_ptr<IRenderTarget> cD3D9BaseRenderer::CreateRenderTexture(int width, int height, const char* name)
{
    std::string textureName = name ? name : "";
    // A given name must be free, because the texture is entered under it; a taken name gives null.
    // Without a name, one is generated below.
    if (!textureName.empty() && FindTexture(textureName))
        return {};
    std::shared_ptr<cD3D9RenderTexture> target(new cD3D9RenderTexture(), &cRendererCommon::DeleteResource);
    std::shared_ptr<cD3D9Texture> texture(new cD3D9Texture(), &cRendererCommon::DeleteTexture);
    if (!target->Create(static_cast<uint16_t>(width), static_cast<uint16_t>(height), texture))
        return {};
    if (textureName.empty())
        textureName = MakeDynamicName();
    texture->SetName(textureName);
    Lock();
    Unlock();
    // Target and texture are separate resources, so both are registered, and the texture can also
    // be found by name.
    RegisterResource(target);
    RegisterTextureName(textureName, texture);
    RegisterResource(texture);
    return target;
}

std::shared_ptr<ITexture> cD3D9BaseRenderer::CreateTexture(const char* fileName)
{
    if (!fileName)
        return {};
    std::string name = fileName;
    // Looks for a live texture first, then for one kept in the cache, and reads the file only if
    // both fail. Two requests for one name therefore share a texture.
    if (std::shared_ptr<ITexture> live = FindTexture(name))
        return live;
    std::shared_ptr<ITexture> texture = TakeCachedTexture(name);
    if (!texture) {
        std::shared_ptr<cD3D9Texture> loaded(new cD3D9Texture(), &cRendererCommon::DeleteTexture);
        loaded->SetName(name);
        if (!loaded->Load(fileName))
            return {};
        texture = loaded;
    }
    if (auto* t = dynamic_cast<cTexture*>(texture.get()))
        t->SetCacheable(true);
    Lock();
    Unlock();
    RegisterTextureName(name, texture);
    RegisterResource(texture);
    return texture;
}

void cD3D9BaseRenderer::PrefetchTextures(const std::vector<std::string>& fileNames)
{
    if (!m_device)
        return;
    std::vector<std::string> wanted;
    wanted.reserve(fileNames.size());
    // Names that are empty, already live or waiting in the cache are left out, since CreateTexture
    // wouldn't decode them anyway.
    for (const std::string& name : fileNames)
        if (!name.empty() && !FindTexture(name) && m_cacheMap.find(name) == m_cacheMap.end())
            wanted.push_back(name);
    if (wanted.empty())
        return;
    if (!m_prefetch) {
        // Copied into the function, so the decoding threads don't reach back into the renderer.
        const uint32_t maxTextureSize = GetMaxTextureSize();
        m_prefetch = std::make_unique<CPicturePrefetch>(
            [maxTextureSize](const std::string& name, SDecodedPicture& picture) {
                return DecodePngAhead(name, maxTextureSize, picture);
            });
    }
    m_prefetch->Start(wanted, CPicturePrefetch::DefaultWorkerCount());
}

void cD3D9BaseRenderer::DropPrefetchedTextures()
{
    if (m_prefetch)
        m_prefetch->Clear();
}

bool cD3D9BaseRenderer::TakePrefetchedPicture(const std::string& fileName, SDecodedPicture& picture)
{
    // False when nothing was prefetched or the name can't be taken; the caller then has to get the
    // picture another way.
    return m_prefetch && m_prefetch->Take(fileName, picture);
}

std::shared_ptr<ITexture> cD3D9BaseRenderer::CreateTexture(int width, int height, const void* pixels,
                                                           uint32_t format)
{
    std::shared_ptr<cD3D9Texture> texture(new cD3D9Texture(), &cRendererCommon::DeleteTexture);
    // The range is tested before the casts: a width of 65536 would become 0 as a 16-bit number.
    // Create isn't called if a test fails.
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF ||
        !texture->Create(static_cast<uint16_t>(width), static_cast<uint16_t>(height), pixels, format))
        return {};
    texture->SetName(MakeDynamicName());
    Lock();
    Unlock();
    RegisterResource(texture);
    return texture;
}

std::shared_ptr<ITexture> cD3D9BaseRenderer::CreateEmptyTexture(uint16_t width, uint16_t height,
                                                                const char* name)
{
    std::shared_ptr<cD3D9Texture> texture(new cD3D9Texture(), &cRendererCommon::DeleteTexture);
    if (!texture->Create(width, height, nullptr))
        return {};
    texture->SetName(name && *name ? std::string(name) : MakeDynamicName());
    Lock();
    Unlock();
    RegisterResource(texture);
    return texture;
}

Surface* cD3D9BaseRenderer::GetMemorySurface(uint32_t format, uint16_t width, uint16_t height)
{
    Lock();
    Unlock();
    // Keeps one surface and reuses it while format and size match. The renderer owns it: the
    // pointer is good only until a call with other values or until FreeD3DData.
    if (m_memorySurface) {
        SurfaceDesc d;
        m_memorySurface->GetDesc(&d);
        if (d.Format == format && d.Width == width && d.Height == height)
            return m_memorySurface;
        m_memorySurface->Release();
        m_memorySurface = nullptr;
    }
    if (!m_device)
        return nullptr;
    TOVIK_LOG(this, LOG_ERROR, "cD3D9BaseRenderer::GetMemorySurface", "Creating new mem surface");
    if (m_device->CreateOffscreenPlainSurface(width, height, format, POOL_SYSTEMMEM, &m_memorySurface,
                                              nullptr) < 0)
        m_memorySurface = nullptr;
    return m_memorySurface;
}

bool cD3D9BaseRenderer::CopyDataToMemTexture(cD3D9RenderTarget* target, Surface* memory)
{
    if (!m_device || !target || !target->GetColorSurface() || !memory)
        return false;
    // Direct3D copies only into a system-memory surface of the target's size and format, such as
    // GetMemorySurface provides for matching arguments.
    return TOVIK_CHECK_DX(m_device->GetRenderTargetData(target->GetColorSurface(), memory));
}

// ---- drawing ----

bool cD3D9BaseRenderer::CanDraw() const
{
    return m_inScene && m_device;
}

void cD3D9BaseRenderer::ApplyFrameStatistics()
{
    // The stamp makes a resource count once per frame however often it is drawn: a buffer of 1000
    // vertices of 24 bytes used in ten draws adds 24000 bytes, not 240000. Of the textures, only
    // the one on stage 0 is counted.
    if (cD3D9Texture* t = m_cache.boundTexture[0]) {
        if (t->GetFrameStamp() != m_frameCount) {
            t->SetFrameStamp(m_frameCount);
            ++m_stats.frameTextureCount;
            m_stats.frameTextureBytes += t->GetDataSize();
        }
    }
    if (auto* ib = dynamic_cast<cD3D9IndexBuffer*>(m_cache.indexBuffer.get())) {
        if (ib->GetFrameStamp() != m_frameCount) {
            ib->SetFrameStamp(m_frameCount);
            ++m_stats.frameIndexBufferCount;
            m_stats.frameIndexBufferBytes += ib->GetIndexSize() * ib->GetCount();
        }
    }
    if (auto* vb = dynamic_cast<cD3D9VertexBuffer*>(m_cache.vertexBuffer.get())) {
        if (vb->GetFrameStamp() != m_frameCount) {
            vb->SetFrameStamp(m_frameCount);
            ++m_stats.frameVertexBufferCount;
            m_stats.frameVertexBufferBytes += vb->GetStride() * vb->GetCount();
        }
    }
}

void cD3D9BaseRenderer::Render(PrimitiveType type)
{
    if (!CanDraw())
        return;
    // Runs before the buffer test, because pending changes can include the buffer itself.
    ApplyStateChanges();
    if (!m_cache.vertexBuffer)
        return;
    ApplyFrameStatistics();
    uint32_t count = m_cache.vertexBuffer->GetCount();
    // Draws the whole buffer and ignores leftover vertices: 100 vertices give 33 triangles or 50
    // lines. Other primitive types draw nothing.
    if (type == PRIMITIVE_TRIANGLE_LIST)
        TOVIK_CHECK_DX(m_device->DrawPrimitive(PT_TRIANGLELIST, 0, count / 3));
    else if (type == PRIMITIVE_LINE_LIST)
        TOVIK_CHECK_DX(m_device->DrawPrimitive(PT_LINELIST, 0, count / 2));
}

void cD3D9BaseRenderer::Render(PrimitiveType type, uint32_t firstVertex, uint32_t primitiveCount)
{
    if (!CanDraw())
        return;
    ApplyStateChanges();
    if (!m_cache.vertexBuffer)
        return;
    ApplyFrameStatistics();
    uint64_t count = m_cache.vertexBuffer->GetCount();
    // Draws only if the range lies inside the buffer: first vertex 10 with 30 triangles needs 100
    // vertices. The sum is 64-bit, as 1431655766 triangles times 3 would wrap to 2 in 32 bits and
    // pass.
    if (type == PRIMITIVE_TRIANGLE_LIST && firstVertex + uint64_t(primitiveCount) * 3 <= count)
        TOVIK_CHECK_DX(m_device->DrawPrimitive(PT_TRIANGLELIST, firstVertex, primitiveCount));
    else if (type == PRIMITIVE_LINE_LIST && firstVertex + uint64_t(primitiveCount) * 2 <= count)
        TOVIK_CHECK_DX(m_device->DrawPrimitive(PT_LINELIST, firstVertex, primitiveCount));
}

void cD3D9BaseRenderer::RenderIndexed(PrimitiveType type, int baseVertex, uint32_t vertexCount)
{
    if (!CanDraw())
        return;
    ApplyStateChanges();
    if (!m_cache.vertexBuffer || !m_cache.indexBuffer)
        return;
    ApplyFrameStatistics();
    // The index count sets the number of primitives, while baseVertex is added to each index and
    // vertexCount tells the device how many vertices the indices span.
    uint32_t count = m_cache.indexBuffer->GetCount();
    if (type == PRIMITIVE_TRIANGLE_LIST)
        TOVIK_CHECK_DX(
            m_device->DrawIndexedPrimitive(PT_TRIANGLELIST, baseVertex, 0, vertexCount, 0, count / 3));
    else if (type == PRIMITIVE_LINE_LIST)
        TOVIK_CHECK_DX(m_device->DrawIndexedPrimitive(PT_LINELIST, baseVertex, 0, vertexCount, 0, count / 2));
}

void cD3D9BaseRenderer::RenderIndexed(PrimitiveType type, int baseVertex, uint32_t vertexCount,
                                      uint32_t firstIndex, uint32_t primitiveCount)
{
    if (!CanDraw())
        return;
    ApplyStateChanges();
    if (!m_cache.vertexBuffer || !m_cache.indexBuffer)
        return;
    ApplyFrameStatistics();
    uint64_t count = m_cache.indexBuffer->GetCount();
    // The same 64-bit range test, here against the index buffer. It doesn't look at the index
    // values, so baseVertex and vertexCount must fit the vertex buffer by the caller's care.
    if (type == PRIMITIVE_TRIANGLE_LIST && firstIndex + uint64_t(primitiveCount) * 3 <= count)
        TOVIK_CHECK_DX(m_device->DrawIndexedPrimitive(PT_TRIANGLELIST, baseVertex, 0, vertexCount, firstIndex,
                                                      primitiveCount));
    else if (type == PRIMITIVE_LINE_LIST && firstIndex + uint64_t(primitiveCount) * 2 <= count)
        TOVIK_CHECK_DX(m_device->DrawIndexedPrimitive(PT_LINELIST, baseVertex, 0, vertexCount, firstIndex,
                                                      primitiveCount));
}

} // namespace Tovik
