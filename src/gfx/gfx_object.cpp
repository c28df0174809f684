// CGfxObject and CGfxObject2D: drawable state, draw key, world matrix, the live-drawable walks, and the
// render-state saving and blend-mode helpers of the 2D drawables.
#include "gfx/gfx_object.h"

#include "gfx/gfx_buffers.h"
#include "gfx/gfx_matrix.h"
#include "renderer/renderer.h"

#include <set>
#include <vector>

namespace Tovik {

namespace {
// Never destroyed: a drawable held by another static (the console's, the engine's) may go after this
// file's statics at process exit, and still leaves the set.
std::set<CGfxObject*>& LiveDrawables()
{
    static auto* live = new std::set<CGfxObject*>;
    return *live;
}

OwnerWorldMatrixFn g_ownerWorldMatrix = nullptr;
OwnerWakeFn g_ownerWake = nullptr;

matrix4 OwnerWorldMatrix(CHierarchyObject& owner)
{
    return g_ownerWorldMatrix ? g_ownerWorldMatrix(owner) : matrix4{};
}

template <class F> void ForEachLoaded(F&& call)
{
    // A copy: a call may create or destroy drawables.
    const std::vector<CGfxObject*> snapshot(LiveDrawables().begin(), LiveDrawables().end());
    // The count test comes before the pointer is used, because an earlier call in this walk may
    // have destroyed the drawable. Drawables created during the walk are not in the snapshot.
    for (CGfxObject* object : snapshot)
        if (LiveDrawables().count(object) && object->IsLoaded())
            call(*object);
}
} // namespace

void SetOwnerWorldMatrixService(OwnerWorldMatrixFn service)
{
    g_ownerWorldMatrix = service;
}

void SetOwnerWakeService(OwnerWakeFn service)
{
    g_ownerWake = service;
}

void CGfxObject::WakeOwner() const
{
    WakeDrawableOwner(m_owner);
}

// Does nothing until a wake service is installed or once the owner has gone. The locked pointer
// keeps the owner alive for the length of the service's call.
void WakeDrawableOwner(const std::weak_ptr<CHierarchyObject>& owner)
{
    if (!g_ownerWake)
        return;
    if (std::shared_ptr<CHierarchyObject> held = owner.lock())
        g_ownerWake(*held);
}

CGfxObject::CGfxObject()
{
    LiveDrawables().insert(this);
}

// Runs after the derived destructors, so no derived OnUnload can be reached from here. A class
// that holds buffer ranges gives them back in its own destructor, as CGfxParticleEmitter2D does.
CGfxObject::~CGfxObject()
{
    LiveDrawables().erase(this);
}

bool CGfxObject::SetVisible(bool visible)
{
    m_visible = visible;
    return true;
}

// The flag is set before OnLoad runs, so overrides already see IsLoaded as true. False means
// either a refused second call or OnLoad's own result; in the latter case the drawable still
// counts as loaded until Unload.
bool CGfxObject::Load()
{
    if (m_loaded)
        return false;
    m_loaded = true;
    return OnLoad();
}

bool CGfxObject::Unload()
{
    if (!m_loaded)
        return false;
    m_loaded = false;
    return OnUnload();
}

bool CGfxObject::SetOwner(const std::shared_ptr<CHierarchyObject>& owner)
{
    m_owner = owner;
    return true;
}

// The last matrix setter called decides the mode: this one makes the matrix relative to the owner
// again after SetAbsoluteMatrix.
bool CGfxObject::SetMatrix(const matrix4& m)
{
    m_matrix = m;
    m_absolute = false;
    return true;
}

bool CGfxObject::SetAbsoluteMatrix(const matrix4& m)
{
    m_matrix = m;
    m_absolute = true;
    return true;
}

// Order bits above the low 28 are masked off so that they can't spill into the layer: on the
// default key, order 5 gives 0x70000005 and order 0x20000003 gives 0x70000003.
bool CGfxObject::SetOrder(uint32_t order)
{
    m_key = (m_key & ~kDrawOrderMask) | (order & kDrawOrderMask);
    return true;
}

// The shift drops everything above the layer's low four bits, so layer 17 ends up as layer 1. With
// order 5 kept, layer 2 gives the key 0x20000005; keys compared as numbers sort by layer first,
// then by order.
bool CGfxObject::SetLayer(uint32_t layer)
{
    m_key = (m_key & kDrawOrderMask) | (layer << 28);
    return true;
}

bool CGfxObject::SetSyncTimer(const std::shared_ptr<IAVSyncTimer>&)
{
    return false;
}

bool CGfxObject::Prepare(const std::shared_ptr<IRenderer>&)
{
    return true;
}

bool CGfxObject::Draw(const std::shared_ptr<IRenderer>&)
{
    return true;
}

bool CGfxObject::IsVisibleAndLoaded()
{
    return m_loaded && m_visible;
}

matrix4 CGfxObject::GetWorldMatrix()
{
    if (m_absolute)
        return m_matrix;
    std::shared_ptr<CHierarchyObject> owner = m_owner.lock();
    if (!owner)
        return m_matrix;
    // The argument order matters: the local matrix applies first, then the owner's. Without a
    // living owner the local matrix alone has already been returned.
    return MultiplyMatrix(m_matrix, OwnerWorldMatrix(*owner));
}

void CGfxObject::ReleaseAllDeviceData()
{
    ForEachLoaded([](CGfxObject& object) { object.ReleaseDeviceData(); });
}

void CGfxObject::RecreateAllDeviceData()
{
    ForEachLoaded([](CGfxObject& object) { object.RecreateDeviceData(); });
}

void CGfxObject::ReloadAllDeviceData()
{
    ForEachLoaded([](CGfxObject& object) { object.ReloadDeviceData(); });
}

size_t CGfxObject::GetLiveCount()
{
    return LiveDrawables().size();
}

bool CGfxObject2D::SetColor(const color& value)
{
    m_color = value;
    return true;
}

bool CGfxObject2D::SetBlendMode(int mode)
{
    m_blendMode = mode;
    return true;
}

// The alpha cut-off is limited to modes 1 and 2, where so small an alpha adds next to nothing.
// Mode 0 writes its fragments whatever their alpha, so a drawable with alpha 0 must still be drawn
// there.
bool CGfxObject2D::IsVisibleAndLoaded()
{
    if (!CGfxObject::IsVisibleAndLoaded())
        return false;
    return !(m_color.a < 0.01f && (m_blendMode == 1 || m_blendMode == 2));
}

void SGfxSavedStates::Save(IRenderer& r, uint8_t stageCount)
{
    // The per-stage arrays hold four entries, so a request for 6 stages saves 4. Restore loops
    // over this stored count and so puts back just the stages that were read.
    stages = stageCount > 4 ? 4 : stageCount;
    zBuffer = r.IsZBufferEnabled();
    alphaTest = r.IsAlphaTestEnabled();
    alphaFunc = r.GetAlphaCmpFunc();
    alphaRef = r.GetAlphaRefVal();
    srcBlend = r.GetSrcBlend();
    dstBlend = r.GetDstBlend();
    blendOp = r.GetBlendOp();
    constColor0 = r.GetStageConstColor(0);
    for (uint8_t s = 0; s < stages; ++s) {
        for (uint32_t w = 0; w < 2; ++w) {
            colorArg[s][w] = r.GetColorArg(s, w);
            alphaArg[s][w] = r.GetAlphaArg(s, w);
        }
        colorOp[s] = r.GetColorOp(s);
        alphaOp[s] = r.GetAlphaOp(s);
        stageEnabled[s] = r.IsStageEnabled(s);
        texCoords[s] = r.GetTexCoordsIndex(s);
    }
    for (uint8_t s = 0; s < 2; ++s) {
        wrapU[s] = r.GetTextureWrapU(s);
        wrapV[s] = r.GetTextureWrapV(s);
    }
}

void SGfxSavedStates::Restore(IRenderer& r) const
{
    r.EnableZBuffer(zBuffer);
    r.EnableAlphaTest(alphaTest);
    r.SetAlphaCmpFunc(alphaFunc);
    r.SetAlphaRefVal(alphaRef);
    r.SetSrcBlend(srcBlend);
    r.SetDstBlend(dstBlend);
    // Needed after mode 3, which switches to reverse subtraction. Modes 0 and 2 set factors but no
    // blend operation, so a leftover subtraction would carry over into the next drawable.
    r.SetBlendOp(blendOp);
    r.SetStageConstColor(0, constColor0);
    for (uint8_t s = 0; s < stages; ++s) {
        for (uint32_t w = 0; w < 2; ++w) {
            r.SetColorArg(s, w, colorArg[s][w]);
            r.SetAlphaArg(s, w, alphaArg[s][w]);
        }
        r.SetColorOp(s, colorOp[s]);
        r.SetAlphaOp(s, alphaOp[s]);
        r.SetTexCoordsIndex(s, texCoords[s]);
        if (s > 0) {
            r.EnableStage(s, stageEnabled[s]);
            // A stage that was off before the draw also loses the texture the drawable bound to
            // it, such as the alpha texture from SetupAlphaStage.
            if (!stageEnabled[s])
                r.SetTexture(s, nullptr);
        }
    }
    for (uint8_t s = 0; s < 2; ++s) {
        r.SetTextureWrapU(s, wrapU[s]);
        r.SetTextureWrapV(s, wrapV[s]);
    }
}

// Changes the renderer's states without keeping the old ones, so callers save them first with
// SGfxSavedStates and restore them after the draw. Modes 1 and 4 leave the blend factors as they
// find them.
void ApplyBlendMode(IRenderer& r, int mode, const color& drawableColor)
{
    switch (mode) {
    case 0:
        r.SetSrcBlend(BLEND_ONE);
        r.SetDstBlend(BLEND_ZERO);
        break;
    case 2:
    case 3:
        r.SetSrcBlend(BLEND_SRC_ALPHA);
        r.SetDstBlend(BLEND_ONE);
        // Reverse subtraction takes the source from the destination: with a source of 0.4 at alpha
        // 0.5 over 0.7, the result is 0.7 - 0.2 = 0.5.
        if (mode == 3)
            r.SetBlendOp(BLENDOP_REV_SUBTRACT);
        r.EnableAlphaTest(true);
        r.SetAlphaCmpFunc(CMP_GREATER_EQUAL);
        // With greater-or-equal, a reference of 0 lets every fragment with a non-negative alpha
        // pass, whatever reference was set before.
        r.SetAlphaRefVal(0.0f);
        break;
    case 4:
        r.SetStageConstColor(0, drawableColor);
        r.SetColorArg(0, 0, STAGEARG_CONSTANT);
        break;
    default:
        break;
    }
}

namespace {

// DrawsOpaque with the blend factors given in place of the renderer's.
bool DrawsOpaqueWith(IRenderer& r, int mode, const color& drawableColor, ITexture* texture, BlendFactor src,
                     BlendFactor dst)
{
    if (!r.IsAlphaBlendEnabled() || r.IsAlphaTestEnabled() || r.IsDarkenModeEnabled() ||
        r.GetBlendOp() != BLENDOP_ADD)
        return false;
    // The opaque mode's blend (one times the fragment, zero times what lies below) writes the fragment
    // whatever its alpha.
    if (mode == 0)
        return src == BLEND_ONE && dst == BLEND_ZERO;
    // Alpha is judged after packing to eight bits, as the vertices carry it. One step below full,
    // 0xFE, already blends in some of what lies below and rules the draw out.
    if (mode != 1 || !texture || !texture->IsOpaque() || (PackArgb(drawableColor) >> 24) != 0xFFu)
        return false;
    if (src != BLEND_SRC_ALPHA || dst != BLEND_INV_SRC_ALPHA || r.IsStageEnabled(1) ||
        r.GetAlphaOp(0) != STAGEOP_MODULATE)
        return false;
    // Either argument order will do, since modulation is commutative, but one side must be the
    // texture and the other the colour; texture times texture would leave the drawable's alpha
    // out.
    const StageArg a = r.GetAlphaArg(0, 0), b = r.GetAlphaArg(0, 1);
    auto colour = [](StageArg arg) { return arg == STAGEARG_CURRENT || arg == STAGEARG_DIFFUSE; };
    return (a == STAGEARG_TEXTURE && colour(b)) || (b == STAGEARG_TEXTURE && colour(a));
}

} // namespace

bool DrawsOpaque(IRenderer& r, int mode, const color& drawableColor, ITexture* texture)
{
    return DrawsOpaqueWith(r, mode, drawableColor, texture, r.GetSrcBlend(), r.GetDstBlend());
}

bool WillDrawOpaque(IRenderer& r, int mode, const color& drawableColor, ITexture* texture)
{
    // ApplyBlendMode sets the opaque mode's factors and leaves the ordinary blend's states as they are.
    if (mode == 0)
        return DrawsOpaqueWith(r, mode, drawableColor, texture, BLEND_ONE, BLEND_ZERO);
    // Modes 2 and 3 are ruled out because they add to or subtract from what lies below.
    return mode == 1 && DrawsOpaque(r, mode, drawableColor, texture);
}

// Alphas multiply along the stages: 0.5 from the first stage and 0.5 from the alpha texture give
// 0.25. The stage stays enabled until the caller restores its saved states, which must therefore
// cover it.
void SetupAlphaStage(IRenderer& r, uint8_t stage, const std::shared_ptr<ITexture>& alphaTexture,
                     uint8_t texCoordSet)
{
    r.EnableStage(stage, true);
    r.SetTexture(stage, alphaTexture);
    // 4: the argument value the backends read as the stage's texture.
    r.SetAlphaArg(stage, 0, static_cast<StageArg>(4));
    r.SetAlphaArg(stage, 1, STAGEARG_CURRENT);
    r.SetAlphaOp(stage, STAGEOP_MODULATE);
    r.SetColorArg(stage, 0, STAGEARG_CURRENT);
    r.SetColorOp(stage, STAGEOP_SELECT_ARG1);
    r.SetTexCoordsIndex(stage, texCoordSet);
}

} // namespace Tovik
