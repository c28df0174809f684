// The Direct3D 9 backend the engine creates: Init and Shutdown, the texture-stage setters and lighting,
// the state flush before each draw and the full re-send after a reset, vertex definitions, desktop
// composition and the window snapshot; and the backend factory.
#include "renderer/Source/LowLevel/DirectX9/d3d9_renderer.h"

#include "platform/d3d9/gdi.h"
#include "platform/win32/win32_system.h"
#include "renderer/Source/LowLevel/DirectX9/d3d9_buffers.h"
#include "renderer/Source/LowLevel/DirectX9/d3d9_module.h"
#include "renderer/Source/LowLevel/DirectX9/d3d9_renderer_target.h"
#include "renderer/Source/LowLevel/DirectX9/d3d9_texture.h"

#include <algorithm>

namespace Tovik {

using namespace D3D9;

// Drives the fixed-function pipeline by comparing the state the engine asks for with caches of
// what the device was last sent. The Do setters here write the cache, raise m_cache.dirty and call
// the device at once; ApplyStateChanges calls them where request and cache differ, while
// RestoreStageStates calls them without comparing. Most of these setters use m_device unchecked,
// so the base Init has to succeed before they run. Apart from that, StoreWindowSnapshot turns the
// current target into a GDI bitmap, and DrawWindowSnapshot stretches it into the window without
// using the device.
#define TOVIK_CHECK_DX(call) CheckDXCall((call), __FILE__, __func__, __LINE__)

D3D9::ModuleHandle& D3D9ModuleHandle()
{
    // Set to null on the first call and then kept for the life of the process. The caller gets a
    // reference, so CreateD3D9Renderer can replace the handle in place.
    static D3D9::ModuleHandle module = nullptr;
    return module;
}

std::shared_ptr<IRenderer> CreateD3D9Renderer()
{
    ModuleHandle& module = D3D9ModuleHandle();
    // Each load is paired with one free, so repeated calls do not pile up references to the
    // module. The handle is cleared at once, because a failed load below must not leave the freed
    // one behind.
    if (module) {
        FreeModule(module);
        module = nullptr;
    }
    module = LoadModule("d3d9.dll");
    if (!module)
        return {};
    return std::make_shared<cD3D9Renderer>();
}

namespace {

uint32_t StageOpValue(StageOp op)
{
    // Indexed by the StageOp value, in the enum's order, with no bounds test. Callers must first
    // check that op is not above STAGEOP_SELECT_ARG2, as DoSetColorOp and DoSetAlphaOp do.
    static const uint32_t values[5] = {TOP_MODULATE, TOP_ADD, TOP_SUBTRACT, TOP_SELECTARG1, TOP_SELECTARG2};
    return values[op];
}

bool SameColor(const color& a, const color& b)
{
    // Exact float comparison without a tolerance, so even the smallest change of one component
    // counts as a new colour and is sent.
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

} // namespace

cD3D9Renderer::cD3D9Renderer() = default;

cD3D9Renderer::~cD3D9Renderer()
{
    // Done here and not left to the base destructor, because by then virtual calls no longer reach
    // this class's overrides.
    if (m_device)
        ReleaseDevice();
    if (m_snapshot) {
        if (m_snapshot->bitmap)
            Gdi::DeleteObject(m_snapshot->bitmap);
        delete m_snapshot;
        m_snapshot = nullptr;
    }
}

bool cD3D9Renderer::Init(const OsData& window, int width, int height)
{
    // Must come first: DoEnableLightening below calls m_device without a null test.
    if (!cD3D9BaseRenderer::Init(window, width, height))
        return false;
    DoEnableLightening(false);
    // Asked at run time, so a system without the library or the function still starts. In that
    // case m_composition keeps its earlier value, 0 on a new object, and no snapshot storage is
    // made.
    if (Win32::HModule dwm = Win32::OpenSystemModule("Dwmapi.dll")) {
        auto query = reinterpret_cast<Win32::CompositionQueryProc>(
            Win32::FindSystemFunction(dwm, "DwmIsCompositionEnabled"));
        if (query)
            query(&m_composition);
        // The query pointer leads into this module, so it may not be called after this point.
        Win32::CloseSystemModule(dwm);
    }
    // The null test keeps a snapshot that already exists, so a second Init neither leaks nor loses
    // it.
    if (m_composition && !m_snapshot)
        m_snapshot = new Snapshot();
    return true;
}

bool cD3D9Renderer::Shutdown()
{
    // Without a device nothing is freed here and the destructor deals with the snapshot. Clearing
    // m_snapshot below keeps the destructor from deleting it a second time.
    if (m_device) {
        ReleaseDevice();
        if (m_snapshot) {
            if (m_snapshot->bitmap)
                Gdi::DeleteObject(m_snapshot->bitmap);
            delete m_snapshot;
            m_snapshot = nullptr;
        }
    }
    return true;
}

void cD3D9Renderer::SetCompositionEnabled(bool enabled)
{
    // Switching off keeps the snapshot storage. StoreWindowSnapshot then refuses to take a new
    // picture, but DrawWindowSnapshot does not look at this flag and can still show the one
    // already stored.
    m_composition = enabled ? 1 : 0;
    if (m_composition && !m_snapshot)
        m_snapshot = new Snapshot();
}

void cD3D9Renderer::FreeD3DData(bool keepManaged)
{
    // The snapshot is a GDI bitmap and not a device resource, so this class has nothing to add
    // when device data is freed.
    cD3D9BaseRenderer::FreeD3DData(keepManaged);
}

std::shared_ptr<IVertexDef> cD3D9Renderer::CreateVertexDef(uint32_t flags)
{
    // Definitions are shared by flags: two calls with equal flags return the same object, and the
    // map keeps it alive after the callers let go.
    auto it = m_vertexDefs.find(flags);
    if (it != m_vertexDefs.end())
        return it->second;
    auto definition = std::make_shared<cD3D9VertexDef>(flags);
    m_vertexDefs[flags] = definition;
    return definition;
}

// ---- texture-stage setters ----

void cD3D9Renderer::DoEnableLightening(bool enable)
{
    m_stageCache.lighting = enable ? 1 : 0;
    // The flag makes the next ApplyStateChanges run its comparison even if the engine requested
    // nothing new. A direct call, such as the one in Init, is thereby brought back in line with
    // m_lighting before drawing.
    m_cache.dirty = 1;
    TOVIK_CHECK_DX(m_device->SetRenderState(RS_LIGHTING, enable ? 1 : 0));
}

void cD3D9Renderer::DoSetTexCoordsIndex(uint8_t stage, uint8_t index)
{
    if (stage >= kMaxStages)
        return;
    m_stageCache.texCoordIndex[stage] = index;
    m_cache.dirty = 1;
    TOVIK_CHECK_DX(m_device->SetTextureStageState(stage, TSS_TEXCOORDINDEX, index));
}

void cD3D9Renderer::DoEnableStage(uint8_t stage, bool enable)
{
    if (stage >= kMaxStages)
        return;
    // Set before the op setters run, since they reach the device just for an enabled stage.
    // Disabling overwrites both ops on the device but not in m_stageCache, which is how enabling
    // can send the remembered ones again.
    m_cache.stageEnabled[stage] = enable ? 1 : 0;
    m_cache.dirty = 1;
    if (enable) {
        DoSetColorOp(stage, m_stageCache.colorOp[stage]);
        DoSetAlphaOp(stage, m_stageCache.alphaOp[stage]);
    } else {
        TOVIK_CHECK_DX(m_device->SetTextureStageState(stage, TSS_COLOROP, TOP_DISABLE));
        TOVIK_CHECK_DX(m_device->SetTextureStageState(stage, TSS_ALPHAOP, TOP_DISABLE));
    }
}

void cD3D9Renderer::DoSetColorOp(uint8_t stage, StageOp op)
{
    if (stage >= kMaxStages)
        return;
    m_stageCache.colorOp[stage] = op;
    m_cache.dirty = 1;
    // For a disabled stage the op is only remembered, because sending it would switch the stage
    // back on; DoEnableStage sends it later. An op outside the table is cached too, but the device
    // keeps its previous one.
    if (m_cache.stageEnabled[stage] && op <= STAGEOP_SELECT_ARG2)
        TOVIK_CHECK_DX(m_device->SetTextureStageState(stage, TSS_COLOROP, StageOpValue(op)));
}

void cD3D9Renderer::DoSetAlphaOp(uint8_t stage, StageOp op)
{
    if (stage >= kMaxStages)
        return;
    m_stageCache.alphaOp[stage] = op;
    m_cache.dirty = 1;
    if (m_cache.stageEnabled[stage] && op <= STAGEOP_SELECT_ARG2)
        TOVIK_CHECK_DX(m_device->SetTextureStageState(stage, TSS_ALPHAOP, StageOpValue(op)));
}

void cD3D9Renderer::DoSetColorArg(uint8_t stage, uint8_t which, StageArg arg)
{
    if (stage >= kMaxStages || which > 1)
        return;
    m_stageCache.colorArg[stage][which] = arg;
    m_cache.dirty = 1;
    // Values past the table fall back to the texture argument. The cache holds arg itself and not
    // this translation, so the comparison with the requested value still works.
    uint32_t value = arg < 8 ? m_stageArgTable[arg] : TA_TEXTURE;
    // The two argument states have consecutive numbers, so which, limited to 0 or 1 above, picks
    // the first or the second.
    TOVIK_CHECK_DX(m_device->SetTextureStageState(stage, TSS_COLORARG1 + which, value));
}

void cD3D9Renderer::DoSetAlphaArg(uint8_t stage, uint8_t which, StageArg arg)
{
    if (stage >= kMaxStages || which > 1)
        return;
    m_stageCache.alphaArg[stage][which] = arg;
    m_cache.dirty = 1;
    uint32_t value = arg < 8 ? m_stageArgTable[arg] : TA_TEXTURE;
    TOVIK_CHECK_DX(m_device->SetTextureStageState(stage, TSS_ALPHAARG1 + which, value));
}

void cD3D9Renderer::DoSetStageConstColor(uint8_t stage, const color& value)
{
    if (stage >= kMaxStages)
        return;
    // Scales 0..1 to 0..255 and cuts off the fraction. For a = 1, r = 0.5, g = 0, b = 0 the parts
    // are 255, 127, 0 and 0, packed as 0xFF7F0000. Components have to lie in 0..1 for each part to
    // stay within its own byte.
    auto part = [](float v) { return static_cast<uint32_t>(static_cast<int64_t>(v * 255.0f)); };
    m_stageCache.constColor[stage] = value;
    m_stageCache.packedConstColor[stage] =
        (part(value.a) << 24) | (part(value.r) << 16) | (part(value.g) << 8) | part(value.b);
    m_cache.dirty = 1;
    TOVIK_CHECK_DX(m_device->SetTextureStageState(stage, TSS_CONSTANT, m_stageCache.packedConstColor[stage]));
}

// ---- state maintenance ----

void cD3D9Renderer::InitStates()
{
    // The setters in this loop and the lighting call after it go to the device as well as to the
    // cache.
    for (uint32_t s = 0; s < m_stageCount; ++s) {
        auto st = static_cast<uint8_t>(s);
        DoSetTexCoordsIndex(st, 0);
        DoSetStageConstColor(st, color{1, 1, 1, 1});
        DoSetColorOp(st, STAGEOP_MODULATE);
        DoSetAlphaOp(st, STAGEOP_MODULATE);
        DoSetColorArg(st, 0, STAGEARG_TEXTURE);
        DoSetColorArg(st, 1, STAGEARG_CURRENT);
        DoSetAlphaArg(st, 0, STAGEARG_TEXTURE);
        DoSetAlphaArg(st, 1, STAGEARG_CURRENT);
    }
    DoEnableLightening(true);
    // From here on only the cache is written and no device call is made. These are the values
    // ApplyStateChanges compares the requests with, so a request equal to one of them is not sent.
    for (uint32_t s = 0; s < kMaxStages; ++s) {
        m_cache.minFilter[s] = FILTER_LINEAR;
        m_cache.magFilter[s] = FILTER_LINEAR;
        m_cache.wrapU[s] = WRAP_WRAP;
        m_cache.wrapV[s] = WRAP_WRAP;
        m_cache.stageEnabled[s] = s == 0 ? 1 : 0;
    }
    m_cache.srcBlend = Tovik::BLEND_ONE;
    m_cache.dstBlend = Tovik::BLEND_ZERO;
    m_cache.blendOp = Tovik::BLENDOP_ADD;
    m_cache.drawMode = DRAW_SOLID;
    m_cache.cullMode = CULL_COUNTER_CLOCKWISE;
    m_cache.alphaBlend = 0;
    m_cache.alphaTest = 0;
    m_cache.zEnable = 1;
    m_cache.zWrite = 1;
    // Cleared after the setters above, each of which raised it.
    m_cache.dirty = 0;
    m_cache.halfPixelOffset = 0;
    m_cache.blendColor = m_cache.clearColor = m_cache.ambientColor = color{0, 0, 0, 0};
    m_cache.packedBlendColor = 0;
    m_cache.packedAmbient = 0xFFFFFFFFu;
    m_cache.alphaRef = 0.0f;
    m_cache.alphaFunc = Tovik::CMP_ALWAYS;
    m_cache.projection = matrix4{};
    m_cache.world = matrix4{};
    m_cache.view = matrix4{};
}

void cD3D9Renderer::ApplyStateChanges()
{
    // Fades the drawing towards what is already in the target. With additive blending the result
    // is source * (1 - factor) + target * factor, so a factor of 0.25 gives 75% of the source and
    // 25% of the target. It stands before the early return so that these requests are part of the
    // same flush.
    if (m_darkenMode) {
        EnableLightening(true);
        SetAmbientColor(color{0, 0, 0, 1});
        SetBlendColor(color{m_darkenFactor, m_darkenFactor, m_darkenFactor, m_darkenFactor});
        SetSrcBlend(BLEND_INV_BLEND_FACTOR);
        SetDstBlend(BLEND_BLEND_FACTOR);
    }
    if (!m_dirty && !m_transformsDirty && !m_cache.dirty)
        return;
    for (uint32_t s = 0; s < std::min<uint32_t>(m_stageCount, kMaxStages); ++s) {
        auto st = static_cast<uint8_t>(s);
        const StageState& c = m_stages[s];
        // Switching a stage on sends its cached ops; the op comparisons further down then replace
        // those that have changed.
        if ((c.enabled != 0) != (m_cache.stageEnabled[s] != 0))
            DoEnableStage(st, c.enabled != 0);
        for (uint8_t w = 0; w < 2; ++w)
            if (c.colorArg[w] != m_stageCache.colorArg[s][w])
                DoSetColorArg(st, w, static_cast<StageArg>(c.colorArg[w]));
        for (uint8_t w = 0; w < 2; ++w)
            if (c.alphaArg[w] != m_stageCache.alphaArg[s][w])
                DoSetAlphaArg(st, w, static_cast<StageArg>(c.alphaArg[w]));
        if (!SameColor(c.constColor, m_stageCache.constColor[s]))
            DoSetStageConstColor(st, c.constColor);
        if (c.colorOp != m_stageCache.colorOp[s])
            DoSetColorOp(st, static_cast<StageOp>(c.colorOp));
        if (c.alphaOp != m_stageCache.alphaOp[s])
            DoSetAlphaOp(st, static_cast<StageOp>(c.alphaOp));
        // The request does not own the texture. If it has been destroyed, lock gives null, which
        // differs from a texture still recorded as bound, and DoSetTexture is called with an empty
        // pointer.
        std::shared_ptr<ITexture> texture = c.texture.lock();
        if (static_cast<ITexture*>(m_cache.boundTexture[s]) != texture.get() ||
            (texture && !m_cache.boundTexture[s]))
            DoSetTexture(st, texture);
        if (c.wrapU != m_cache.wrapU[s])
            DoSetTextureWrapU(st, static_cast<WrapMode>(c.wrapU));
        if (c.wrapV != m_cache.wrapV[s])
            DoSetTextureWrapV(st, static_cast<WrapMode>(c.wrapV));
        if (c.texCoordIndex != m_stageCache.texCoordIndex[s])
            DoSetTexCoordsIndex(st, c.texCoordIndex);
        if (c.minFilter != m_cache.minFilter[s])
            DoSetMinFilter(st, static_cast<TextureFilter>(c.minFilter));
        if (c.magFilter != m_cache.magFilter[s])
            DoSetMagFilter(st, static_cast<TextureFilter>(c.magFilter));
    }
    if (m_drawMode != m_cache.drawMode)
        DoSetDrawMode(static_cast<DrawMode>(m_drawMode));
    if (m_cullMode != m_cache.cullMode)
        DoSetCullMode(static_cast<CullMode>(m_cullMode));
    if (m_alphaFunc != m_cache.alphaFunc)
        DoSetAlphaCmpFunc(static_cast<CompareFunc>(m_alphaFunc));
    if (m_alphaRef != m_cache.alphaRef)
        DoSetAlphaRefVal(m_alphaRef);
    if ((m_alphaTest != 0) != (m_cache.alphaTest != 0))
        DoEnableAlphaTest(m_alphaTest != 0);
    if (!SameColor(m_clearColor, m_cache.clearColor))
        DoSetClearColor(m_clearColor);
    if (!SameColor(m_blendColor, m_cache.blendColor))
        DoSetBlendColor(m_blendColor);
    if (!SameColor(m_ambientColor, m_cache.ambientColor))
        DoSetAmbientColor(m_ambientColor);
    if (m_srcBlend != m_cache.srcBlend)
        DoSetSrcBlend(static_cast<BlendFactor>(m_srcBlend));
    if (m_dstBlend != m_cache.dstBlend)
        DoSetDstBlend(static_cast<BlendFactor>(m_dstBlend));
    if (m_blendOp != m_cache.blendOp)
        DoSetBlendOp(static_cast<BlendOp>(m_blendOp));
    if ((m_lighting != 0) != (m_stageCache.lighting != 0))
        DoEnableLightening(m_lighting != 0);
    if ((m_zBuffer != 0) != (m_cache.zEnable != 0))
        DoEnableZBuffer(m_zBuffer != 0);
    if ((m_zWrite != 0) != (m_cache.zWrite != 0))
        DoEnableZWrite(m_zWrite != 0);
    if ((m_alphaBlend != 0) != (m_cache.alphaBlend != 0))
        DoEnableAlphaBlend(m_alphaBlend != 0);
    // Also held weakly: a destroyed buffer locks to null and is compared as "no buffer".
    std::shared_ptr<IVertexBuffer> vb = m_vertexBuffer.lock();
    if (vb != m_cache.vertexBuffer)
        DoSetVertexBuffer(vb);
    std::shared_ptr<IIndexBuffer> ib = m_indexBuffer.lock();
    if (ib != m_cache.indexBuffer)
        DoSetIndexBuffer(ib);
    const Viewport& v = m_cache.viewport;
    if (static_cast<int>(v.X) != m_viewportX || static_cast<int>(v.Y) != m_viewportY ||
        static_cast<int>(v.Width) != m_viewportWidth || static_cast<int>(v.Height) != m_viewportHeight)
        DoSetViewport(m_viewportX, m_viewportY, m_viewportWidth, m_viewportHeight);
    if (!matrix4::Equals(m_proj, m_cache.projection))
        DoSetProjTransform(m_proj);
    if (!matrix4::Equals(m_view, m_cache.view))
        DoSetViewTransform(m_view);
    if (!matrix4::Equals(m_world, m_cache.world))
        DoSetWorldTransform(m_world);
    // Cleared last, because the setters called above raise m_cache.dirty again; clearing it
    // earlier would make the next draw repeat the whole comparison.
    m_dirty = 0;
    m_cache.dirty = 0;
}

void cD3D9Renderer::RestoreStageStates()
{
    if (!m_device)
        return;
    // A device reset puts these states back to their defaults while the caches keep the old
    // values, so a comparison would find nothing to send. Each value is therefore sent again from
    // the cache. The stage is enabled first, since the op setters skip the device for a disabled
    // one.
    for (uint32_t s = 0; s < std::min<uint32_t>(m_stageCount, kMaxStages); ++s) {
        auto st = static_cast<uint8_t>(s);
        DoEnableStage(st, m_stages[s].enabled != 0);
        DoSetTexCoordsIndex(st, m_stageCache.texCoordIndex[s]);
        DoSetStageConstColor(st, m_stageCache.constColor[s]);
        DoSetAlphaOp(st, m_stageCache.alphaOp[s]);
        DoSetColorOp(st, m_stageCache.colorOp[s]);
        DoSetColorArg(st, 0, m_stageCache.colorArg[s][0]);
        DoSetColorArg(st, 1, m_stageCache.colorArg[s][1]);
        DoSetAlphaArg(st, 0, m_stageCache.alphaArg[s][0]);
        DoSetAlphaArg(st, 1, m_stageCache.alphaArg[s][1]);
    }
    DoEnableLightening(m_lighting != 0);
    ForceRenderState();
}

// ---- window snapshot ----

bool cD3D9Renderer::StoreWindowSnapshot(int width, int height)
{
    auto* target = dynamic_cast<cD3D9RenderTarget*>(m_currentTarget.get());
    if (!target || !m_composition || !m_snapshot)
        return false;
    const int w = target->GetWidth(), h = target->GetHeight();
    // Both target sides must be multiples of 4, and the part to show must be non-empty and fit in
    // the target. DrawWindowSnapshot divides by the shown size and relies on this.
    if (w % 4 != 0 || h % 4 != 0 || width > w || height > h || width <= 0 || height <= 0)
        return false;
    Surface* memory = GetMemorySurface(FMT_X8R8G8B8, static_cast<uint16_t>(w), static_cast<uint16_t>(h));
    if (!memory || !CopyDataToMemTexture(target, memory))
        return false;
    LockedRect lr;
    if (memory->LockRect(&lr, nullptr, LOCK_READONLY) < 0)
        return false;
    // The old picture is dropped only once the new pixels are locked, so a failure before this
    // point leaves the earlier snapshot usable.
    if (m_snapshot->bitmap) {
        Gdi::DeleteObject(m_snapshot->bitmap);
        m_snapshot->bitmap = nullptr;
    }
    m_snapshot->bitmapWidth = static_cast<uint16_t>(w);
    m_snapshot->bitmapHeight = static_cast<uint16_t>(h);
    m_snapshot->shownWidth = static_cast<uint16_t>(width);
    m_snapshot->shownHeight = static_cast<uint16_t>(height);
    // Has to happen before the unlock, as pBits is valid only while the surface is locked. The
    // whole target is stored; the shown size merely limits what is drawn later.
    m_snapshot->bitmap = Gdi::CreateBitmap(w, h, 1, 32, lr.pBits);
    memory->UnlockRect();
    return m_snapshot->bitmap != nullptr;
}

bool cD3D9Renderer::DrawWindowSnapshot()
{
    if (!m_snapshot || !m_snapshot->bitmap)
        return false;
    Gdi::HContext dc = Gdi::GetWindowContext(m_window);
    if (!dc)
        return false;
    Gdi::HContext memory = Gdi::CreateCompatibleContext(dc);
    if (!memory) {
        Gdi::ReleaseWindowContext(m_window, dc);
        return false;
    }
    // The object selected before is kept, because it must be put back before the context is
    // deleted.
    Gdi::HObject previous = Gdi::SelectObject(memory, m_snapshot->bitmap);
    int cw = 0, ch = 0;
    GetWindowClientSize(m_window, &cw, &ch);
    const int sw = m_snapshot->shownWidth, sh = m_snapshot->shownHeight;
    const float fx = static_cast<float>(cw) / static_cast<float>(sw);
    const float fy = static_cast<float>(ch) / static_cast<float>(sh);
    int x = 0, y = 0, w = cw, h = ch;
    // Fits the picture into the client area with its proportions kept. An 800x600 picture in a
    // 1600x900 client gives fx = 2 and fy = 1.5, so the height limits: w = 1200, h = 900, x = 200.
    // In a 1000x1000 client the width limits: h = 750, y = 125. The strips beside the picture are
    // not painted here.
    if (fx > fy) {
        w = static_cast<int>(fy * static_cast<float>(sw));
        x = (cw - w) / 2;
    } else {
        h = static_cast<int>(fx * static_cast<float>(sh));
        y = (ch - h) / 2;
    }
    Gdi::StretchBlt(dc, x, y, w, h, memory, 0, 0, sw, sh, Gdi::ROP_SRCCOPY);
    // Deselects the snapshot, so that its bitmap can later be deleted or selected again.
    Gdi::SelectObject(memory, previous);
    Gdi::DeleteContext(memory);
    Gdi::ReleaseWindowContext(m_window, dc);
    return true;
}

} // namespace Tovik
