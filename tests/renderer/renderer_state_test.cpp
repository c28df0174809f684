// The render-state cache: defaults, changed and unchanged values, the dirty flags, per-stage range rules,
// darken mode and render-target selection.
#include "renderer_test_support.h"

#include <cmath>

using namespace Tovik;
using TovikTest::NullRendererTest;

namespace {

TEST(RendererState, DefaultsOfAFreshRenderer)
{
    // Init is deliberately not called, so these are the values of construction alone. The texture
    // size and stage count below change once Init has run.
    cNullRenderer r;
    EXPECT_TRUE(r.IsAlphaBlendEnabled());
    EXPECT_FALSE(r.IsAlphaTestEnabled());
    EXPECT_FALSE(r.IsZBufferEnabled());
    EXPECT_TRUE(r.IsZWriteEnabled());
    EXPECT_FALSE(r.IsDarkenModeEnabled());
    EXPECT_EQ(r.GetDrawMode(), DRAW_SOLID);
    EXPECT_EQ(r.GetCullMode(), CULL_NONE);
    EXPECT_EQ(r.GetAlphaCmpFunc(), CMP_ALWAYS);
    EXPECT_EQ(r.GetAlphaRefVal(), 0.0f);
    EXPECT_EQ(r.GetSrcBlend(), BLEND_SRC_ALPHA);
    EXPECT_EQ(r.GetDstBlend(), BLEND_INV_SRC_ALPHA);
    EXPECT_EQ(r.GetBlendOp(), BLENDOP_ADD);
    EXPECT_EQ(r.GetClearColor(), (color{0, 0, 0, 1}));
    EXPECT_EQ(r.GetBlendColor(), (color{0, 0, 0, 0}));
    EXPECT_EQ(r.GetAmbientColor(), (color{1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(r.GetDarkenFactor(), 0.9f);
    EXPECT_TRUE(r.IsStageEnabled(0));
    EXPECT_FALSE(r.IsStageEnabled(1));
    EXPECT_EQ(r.GetColorArg(0, 0), STAGEARG_TEXTURE);
    EXPECT_EQ(r.GetColorArg(0, 1), STAGEARG_CURRENT);
    EXPECT_EQ(r.GetTextureWrapU(0), WRAP_CLAMP);
    EXPECT_EQ(r.GetStageConstColor(0), (color{1, 1, 1, 1}));
    EXPECT_EQ(r.GetMaxTextureSize(), 1024u);
    EXPECT_EQ(r.GetStageCount(), 1u);
    // 32 x 1024 x 1024 bytes, that is 32 MiB.
    EXPECT_EQ(r.GetTextureCacheLimit(), 33554432u);
    EXPECT_FALSE(r.IsVSyncEnabled());
    EXPECT_TRUE(r.HasVertexColorSupport());
    // Both flags start out set, so the tests that watch them have to clear them first.
    EXPECT_TRUE(r.IsStateDirty());
    EXPECT_TRUE(r.AreTransformsDirty());
    EXPECT_TRUE(matrix4::Equals(r.GetWorldTransform(), matrix4{}));
    // Starting from 1 shows that the getter writes the values; untouched variables would add up to
    // 4.
    int x = 1, y = 1, w = 1, h = 1;
    r.GetViewport(x, y, w, h);
    EXPECT_EQ(x + y + w + h, 0);
}

TEST(RendererState, SetterReturnsPreviousAndMarksDirtyOnlyOnChange)
{
    cNullRenderer r;
    r.ClearDirtyFlags();
    // Setting the value already stored returns it and leaves the flag clear. A setter reports the
    // previous value either way, so the result alone does not tell whether something changed.
    EXPECT_EQ(r.SetAlphaRefVal(0.0f), 0.0f);
    EXPECT_FALSE(r.IsStateDirty());
    EXPECT_EQ(r.SetAlphaRefVal(0.5f), 0.0f);
    EXPECT_TRUE(r.IsStateDirty());
    EXPECT_EQ(r.GetAlphaRefVal(), 0.5f);

    r.ClearDirtyFlags();
    // Repeats the defaults for a switch, an enumeration and a colour, none of which may count as a
    // change.
    EXPECT_TRUE(r.EnableAlphaBlend(true));
    EXPECT_EQ(r.SetSrcBlend(BLEND_SRC_ALPHA), BLEND_SRC_ALPHA);
    EXPECT_EQ(r.SetClearColor(color{0, 0, 0, 1}), (color{0, 0, 0, 1}));
    EXPECT_FALSE(r.IsStateDirty());

    // A NaN never equals the stored value, so it is always a change.
    r.SetAlphaRefVal(NAN);
    // The flag is cleared only after NaN is stored, so the next call really compares NaN with NaN.
    r.ClearDirtyFlags();
    r.SetAlphaRefVal(NAN);
    EXPECT_TRUE(r.IsStateDirty());
}

TEST(RendererState, TransformsMarkOnlyTheirOwnFlag)
{
    cNullRenderer r;
    r.ClearDirtyFlags();
    matrix4 m;
    m.m[12] = 5.0f;
    // The previous matrix is kept as a copy, because a reference into the renderer could show the
    // new value after the call.
    matrix4 before = r.SetWorldTransform(m);
    EXPECT_TRUE(matrix4::Equals(before, matrix4{}));
    EXPECT_TRUE(r.AreTransformsDirty());
    EXPECT_FALSE(r.IsStateDirty());
    r.ClearDirtyFlags();
    // Matrices are compared by value, so setting an equal one again leaves the transform flag
    // clear.
    r.SetWorldTransform(m);
    EXPECT_FALSE(r.AreTransformsDirty());
}

TEST(RendererState, DarkenFactorDoesNotMarkDirty)
{
    cNullRenderer r;
    r.ClearDirtyFlags();
    // The new factor is stored and the old one returned as in the other setters, but code that
    // reacts to the dirty flag does not learn of the change.
    EXPECT_FLOAT_EQ(r.SetDarkenFactor(0.5f), 0.9f);
    EXPECT_FALSE(r.IsStateDirty());
    EXPECT_FLOAT_EQ(r.GetDarkenFactor(), 0.5f);
}

TEST(RendererState, BadStageGivesFixedResults)
{
    cNullRenderer r; // one stage before Init
    r.ClearDirtyFlags();
    // With one stage, index 1 is the first one out of range. The results are fixed values and not
    // stored state: a bad stage gives STAGEOP_ADD for the colour operation, while a valid stage 7
    // starts with STAGEOP_MODULATE.
    EXPECT_EQ(r.SetColorArg(1, 0, STAGEARG_DIFFUSE), STAGEARG_CONSTANT);
    // Here the stage is valid but the argument index is not: each stage has only arguments 0 and
    // 1.
    EXPECT_EQ(r.SetColorArg(0, 2, STAGEARG_DIFFUSE), STAGEARG_CONSTANT);
    EXPECT_EQ(r.SetAlphaArg(1, 0, STAGEARG_DIFFUSE), STAGEARG_CONSTANT);
    EXPECT_EQ(r.SetTextureWrapU(1, WRAP_CLAMP), WRAP_WRAP);
    EXPECT_EQ(r.SetTextureWrapV(1, WRAP_CLAMP), WRAP_WRAP);
    EXPECT_EQ(r.SetMinFilter(1, FILTER_POINT), FILTER_LINEAR);
    EXPECT_EQ(r.SetMagFilter(1, FILTER_POINT), FILTER_LINEAR);
    EXPECT_EQ(r.SetStageConstColor(1, color{0, 0, 0, 0}), (color{1, 1, 1, 1}));
    // False is also what a valid stage that was off returns, so the caller cannot tell a refusal
    // from a successful switch by the result.
    EXPECT_FALSE(r.EnableStage(1, true));
    EXPECT_EQ(r.SetColorOp(1, STAGEOP_SUBTRACT), STAGEOP_ADD);
    EXPECT_EQ(r.SetAlphaOp(1, STAGEOP_SUBTRACT), STAGEOP_ADD);
    EXPECT_EQ(r.SetTexCoordsIndex(1, 3), 0);
    EXPECT_EQ(r.SetTexture(1, nullptr), nullptr);
    // One check covers all the refused calls above, since any of them that stored something would
    // have set the flag.
    EXPECT_FALSE(r.IsStateDirty());
    EXPECT_FALSE(r.IsStageEnabled(1));
    // Getters beyond the eight stages the state holds stay in bounds.
    EXPECT_FALSE(r.IsStageEnabled(200));
    EXPECT_EQ(r.GetColorArg(200, 0), STAGEARG_CONSTANT);
}

TEST(RendererState, StageArgumentWithStageCountAsIndex)
{
    cNullRenderer r;
    // The stage count itself is one past the last valid index and must be refused, which catches a
    // check that uses <= instead of <.
    EXPECT_EQ(r.SetColorArg(static_cast<uint8_t>(r.GetStageCount()), 0, STAGEARG_TEXTURE), STAGEARG_CONSTANT);
    EXPECT_EQ(r.SetColorArg(0, 2, STAGEARG_CURRENT), STAGEARG_CONSTANT);
    EXPECT_EQ(r.SetColorArg(0, 1, STAGEARG_DIFFUSE), STAGEARG_CURRENT);
    EXPECT_EQ(r.GetColorArg(0, 1), STAGEARG_DIFFUSE);
}

TEST(RendererState, EnableStageZeroOff)
{
    cNullRenderer r;
    // Returns the previous state, so true here means that stage 0 was on and not that it is on
    // now.
    EXPECT_TRUE(r.EnableStage(0, false));
    EXPECT_FALSE(r.IsStageEnabled(0));
}

TEST(RendererState, DarkenModeOffRestoresBlendState)
{
    cNullRenderer r;
    r.ClearDirtyFlags();
    // Switching off a mode that is already off must do nothing; a reset here would overwrite blend
    // settings that the caller chose.
    EXPECT_FALSE(r.EnableDarkenMode(false));
    EXPECT_FALSE(r.IsStateDirty());

    r.EnableDarkenMode(true);
    // Each of these differs from its default and is set after the mode is on, so switching the
    // mode off has to put every one of them back.
    r.SetClearColor(color{1, 1, 1, 1});
    r.EnableLightening(true);
    r.SetAmbientColor(color{0, 0, 0, 1});
    r.SetBlendColor(color{0.9f, 0.9f, 0.9f, 0.9f});
    r.SetSrcBlend(BLEND_INV_BLEND_FACTOR);
    r.SetDstBlend(BLEND_BLEND_FACTOR);
    // Cleared again so that the flag checked below can only come from switching the mode off.
    r.ClearDirtyFlags();
    EXPECT_TRUE(r.EnableDarkenMode(false));
    EXPECT_TRUE(r.IsStateDirty());
    EXPECT_EQ(r.GetClearColor(), (color{0, 0, 0, 1}));
    EXPECT_EQ(r.GetAmbientColor(), (color{1, 1, 1, 1}));
    EXPECT_EQ(r.GetBlendColor(), (color{0, 0, 0, 0}));
    EXPECT_EQ(r.GetSrcBlend(), BLEND_SRC_ALPHA);
    EXPECT_EQ(r.GetDstBlend(), BLEND_INV_SRC_ALPHA);
    // Lighting is off again: switching it off now reports it was off.
    EXPECT_FALSE(r.EnableLightening(false));
}

TEST_F(NullRendererTest, InitSetsCapabilitiesAndTransforms)
{
    EXPECT_EQ(renderer->GetMaxTextureSize(), 16384u);
    EXPECT_EQ(renderer->GetStageCount(), 8u);
    EXPECT_TRUE(renderer->HasNpotSupport());
    EXPECT_TRUE(renderer->HasLowResCursor());
    EXPECT_EQ(renderer->GetRendererType(), -1);
    EXPECT_EQ(cRendererCommon::GetCurrentRenderer(), renderer.get());
    EXPECT_EQ(GetCurrentMaxTextureSize(), 16384u);
    // The projection takes 45 as radians.
    const matrix4& p = renderer->GetProjTransform();
    // Half of the field of view goes into the sine and cosine, hence 22.5, with no conversion from
    // degrees.
    float s = std::sin(22.5f), c = std::cos(22.5f);
    EXPECT_FLOAT_EQ(p.m[5], c / s);
    // The horizontal scale is the vertical one divided by the aspect ratio, 800 / 600 for the
    // fixture's window.
    EXPECT_FLOAT_EQ(p.m[0], (c / s) / (800.0f / 600.0f));
    // This element copies the view depth into w, which the perspective divide needs.
    EXPECT_FLOAT_EQ(p.m[11], 1.0f);
    // The view looks from (0, 0, 4) at the origin: z = (0, 0, -1), x = up x z = (-1, 0, 0), y = (0, 1, 0).
    const matrix4& v = renderer->GetViewTransform();
    EXPECT_FLOAT_EQ(v.m[0], -1.0f);
    EXPECT_FLOAT_EQ(v.m[5], 1.0f);
    EXPECT_FLOAT_EQ(v.m[10], -1.0f);
    // The translation along z is minus the dot product of the z axis and the eye: -(-1 x 4) = 4,
    // so the origin lies 4 units in front of the viewer.
    EXPECT_FLOAT_EQ(v.m[14], 4.0f);
    EXPECT_FLOAT_EQ(v.m[15], 1.0f);
    // All eight stages take state now.
    EXPECT_EQ(renderer->SetColorOp(7, STAGEOP_ADD), STAGEOP_MODULATE);
    EXPECT_EQ(renderer->GetColorOp(7), STAGEOP_ADD);
}

TEST_F(NullRendererTest, SetRenderTargetSelection)
{
    std::shared_ptr<IRenderTarget> window = renderer->GetRenderWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(renderer->GetRenderTarget(), window);
    std::shared_ptr<IRenderTarget> target = renderer->CreateRenderTexture(64, 32, "rt");
    ASSERT_TRUE(target);
    // Returns the target that was active before, so a caller can restore it later.
    EXPECT_EQ(renderer->SetRenderTarget(target), window);
    EXPECT_EQ(renderer->GetRenderTarget(), target);
    // Null does not leave the renderer without a target; it selects the render window again.
    EXPECT_EQ(renderer->SetRenderTarget(nullptr), target);
    EXPECT_EQ(renderer->GetRenderTarget(), window);
}

TEST_F(NullRendererTest, SetTextureComparesTheBoundObject)
{
    uint32_t pixel = 0;
    // Both textures have the same size and content, so only the identity of the object can make
    // the later switch to b count as a change.
    std::shared_ptr<ITexture> a = renderer->CreateTexture(1, 1, &pixel);
    std::shared_ptr<ITexture> b = renderer->CreateTexture(1, 1, &pixel);
    renderer->ClearDirtyFlags();
    EXPECT_EQ(renderer->SetTexture(0, a), nullptr);
    EXPECT_TRUE(renderer->IsStateDirty());
    renderer->ClearDirtyFlags();
    // Binding the same object again returns it as the previous texture and leaves the state clean.
    EXPECT_EQ(renderer->SetTexture(0, a), a.get());
    EXPECT_FALSE(renderer->IsStateDirty());
    EXPECT_EQ(renderer->SetTexture(0, b), a.get());
    EXPECT_TRUE(renderer->IsStateDirty());
    // The binding is weak: a dropped texture is no longer returned.
    b.reset();
    // No handle to b is left and the texture is not cacheable, so it is gone. The setter reports
    // null as the previous binding instead of a pointer to a deleted object.
    EXPECT_EQ(renderer->SetTexture(0, a), nullptr);
}

} // namespace

namespace {

// Exposes the in-scene flag a device backend sets in BeginScene.
class SceneRenderer : public cNullRenderer {
public:
    // Sets the base class flag directly, since the test has to enter and leave a scene without a
    // device.
    void SetInScene(bool inScene) { m_inScene = inScene ? 1 : 0; }
};

TEST(RendererState, RenderTargetInsideASceneIsTheDefaultWindow)
{
    // A local renderer is used instead of the fixture's, because only this subclass can set the
    // flag. It therefore needs its own Init to get a window.
    SceneRenderer r;
    ASSERT_TRUE(r.Init(OsWinData(), 320, 200));
    std::shared_ptr<IRenderTarget> window = r.GetRenderWindow();
    std::shared_ptr<IRenderTarget> target = r.CreateRenderTexture(16, 16, "rt");
    ASSERT_TRUE(target);
    r.SetInScene(true);
    // The returned previous target is the window. The requested texture is not selected while the
    // scene is open, and the window stays active.
    EXPECT_EQ(r.SetRenderTarget(target), window);
    EXPECT_EQ(r.GetRenderTarget(), window);
    r.SetInScene(false);
    // The same call takes effect once the flag is off, so the outcome depends on the scene and not
    // on the target.
    r.SetRenderTarget(target);
    EXPECT_EQ(r.GetRenderTarget(), target);
}

TEST(RendererState, ViewportAndBufferBindingsMarkDirtyOnChange)
{
    cNullRenderer r;
    ASSERT_TRUE(r.Init(OsWinData(), 320, 200));
    r.ClearDirtyFlags();
    // Init leaves the viewport at zeros although the window is 320 x 200, so this call changes
    // nothing.
    r.SetViewport(0, 0, 0, 0);
    EXPECT_FALSE(r.IsStateDirty());
    r.SetViewport(1, 2, 3, 4);
    EXPECT_TRUE(r.IsStateDirty());
    int x, y, w, h;
    r.GetViewport(x, y, w, h);
    // Puts each value in its own decimal digit, 1000 + 200 + 30 + 4, so two swapped values would
    // fail the check.
    EXPECT_EQ(x * 1000 + y * 100 + w * 10 + h, 1234);

    std::shared_ptr<IVertexBuffer> vb = r.CreateVertexBuffer(VERTEX_POSITION, 3);
    // Cleared after the buffer is created, so the flag checked next reflects the binding alone.
    r.ClearDirtyFlags();
    EXPECT_TRUE(r.SetVertexBuffer(vb));
    EXPECT_TRUE(r.IsStateDirty());
    r.ClearDirtyFlags();
    // The same buffer is already bound, so binding it again is no change.
    r.SetVertexBuffer(vb);
    EXPECT_FALSE(r.IsStateDirty());
    std::shared_ptr<IIndexBuffer> ib = r.CreateIndexBuffer(3, false);
    EXPECT_TRUE(r.SetIndexBuffer(ib));
    EXPECT_TRUE(r.IsStateDirty());
}

} // namespace
