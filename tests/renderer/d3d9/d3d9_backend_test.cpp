// The Direct3D 9 backend on the OpenGL stand-in: initialisation, drawing with the renderer's blend modes
// checked against expected pixels, the device-side state cache, buffers and vertex definitions, draw
// bounds and frame statistics.
#include "d3d9_backend_support.h"

#include "renderer/Source/LowLevel/DirectX9/d3d9_buffers.h"
#include "renderer/Source/LowLevel/DirectX9/d3d9_texture.h"
#include "support/frame_picture.h"
#include "support/log_counter.h"

namespace D3D9BackendTest {
namespace {

using D3D9BackendInitTest = BackendFixture;

// Uses no fixture, since SetUp would require Init to succeed. It therefore sets up the offscreen
// video and resets the controls by itself, before and after.
TEST(D3D9BackendInit, RefusesAMissingWindowAndAMissingModule)
{
    OffscreenVideo video;
    D3D9::ResetControls();
    if (!D3D9::IsGlAvailable())
        GTEST_SKIP() << "no OpenGL";
    auto r = std::dynamic_pointer_cast<cD3D9Renderer>(CreateD3D9Renderer());
    ASSERT_NE(r, nullptr);
    // Two ways to have no window: window data that is not the Windows kind, and the Windows kind
    // with a zero handle.
    EXPECT_FALSE(r->Init(OsData(), 16, 16));
    EXPECT_FALSE(r->Init(OsWinData(0), 16, 16));
    // A refused Init must leave nothing half made: no device, and no renderer registered as the
    // current one.
    EXPECT_EQ(r->GetDevice(), nullptr);
    EXPECT_EQ(cRendererCommon::GetCurrentRenderer(), nullptr);
    // With the module missing the factory itself returns null, so the failure shows before there
    // is any object to call Init on.
    D3D9::Controls().moduleMissing = true;
    EXPECT_EQ(CreateD3D9Renderer(), nullptr);
    D3D9::ResetControls();
}

// Walks down the chain of device kinds by failing one more step each time: hardware vertex
// processing, then software processing on the HAL device, then the reference device, then nothing
// at all.
TEST(D3D9BackendInit, FallsBackToTheSoftwareDevices)
{
    OffscreenVideo video;
    D3D9::ResetControls();
    if (!D3D9::IsGlAvailable())
        GTEST_SKIP() << "no OpenGL";
    struct Case {
        bool failHal;
        uint32_t flags, type;
    } cases[] = {{false, D3D9::CREATE_SOFTWARE_VERTEXPROCESSING, D3D9::DEVTYPE_HAL},
                 {true, D3D9::CREATE_SOFTWARE_VERTEXPROCESSING, D3D9::DEVTYPE_REF}};
    for (const Case& c : cases) {
        // Each case starts from clean controls, so a fault from the case before cannot leak into
        // this one.
        D3D9::ResetControls();
        D3D9::Controls().failHardwareDevice = true;
        D3D9::Controls().failSoftwareHal = c.failHal;
        auto r = std::dynamic_pointer_cast<cD3D9Renderer>(CreateD3D9Renderer());
        ASSERT_TRUE(r->Init(OsWinData(kNoWindow), 16, 16));
        // The whole flag word is compared, so an additional flag such as multithreading would fail
        // the check.
        EXPECT_EQ(D3D9::Controls().lastBehaviourFlags, c.flags) << "no multithreading flag";
        EXPECT_EQ(D3D9::Controls().lastDeviceType, c.type);
        EXPECT_EQ(r->GetAdapter(), 0u);
        r->Shutdown();
    }
    // With the last fallback failing too, Init has to report failure instead of going on without a
    // device.
    D3D9::ResetControls();
    D3D9::Controls().failHardwareDevice = D3D9::Controls().failSoftwareHal =
        D3D9::Controls().failSoftwareRef = true;
    auto r = std::dynamic_pointer_cast<cD3D9Renderer>(CreateD3D9Renderer());
    EXPECT_FALSE(r->Init(OsWinData(kNoWindow), 16, 16));
    D3D9::ResetControls();
    // Here no device creation is made to fail; only the hardware transform capability is absent.
    // Init succeeds with flags that differ from those of the fallback cases above, which checks
    // that this is a separate path.
    D3D9::Controls().noHardwareTnL = true;
    r = std::dynamic_pointer_cast<cD3D9Renderer>(CreateD3D9Renderer());
    ASSERT_TRUE(r->Init(OsWinData(kNoWindow), 16, 16));
    EXPECT_EQ(D3D9::Controls().lastBehaviourFlags, 0x24u);
    r->Shutdown();
    D3D9::ResetControls();
}

// The state straight after Init, before anything is drawn. The snapshot checks at the end depend
// on their order, as each one removes the reason for the previous refusal.
TEST_F(D3D9BackendInitTest, InitFillsCapabilitiesAndTheDefaultWindow)
{
    EXPECT_EQ(cRendererCommon::GetCurrentRenderer(), renderer.get());
    EXPECT_EQ(renderer->GetRendererType(), 0);
    EXPECT_EQ(renderer->GetStageCount(), 8u);
    EXPECT_EQ(renderer->GetMaxTextureSize(), 8192u);
    EXPECT_TRUE(renderer->HasNpotSupport());
    EXPECT_TRUE(renderer->IsVSyncEnabled());
    EXPECT_FALSE(renderer->IsFullScreen());
    EXPECT_EQ(D3D9::Controls().lastBehaviourFlags, 0x44u);
    ASSERT_NE(renderer->GetRenderWindow(), nullptr);
    EXPECT_EQ(renderer->GetRenderWindow()->GetWidth(), kSize);
    // Until a test binds another target, the current target is the window itself.
    EXPECT_EQ(renderer->GetRenderTarget(), renderer->GetRenderWindow());
    EXPECT_FALSE(renderer->GetDisplayModeList().empty());
    std::vector<DisplayMode> modes;
    EXPECT_TRUE(renderer->EnumerateDisplayModes(modes));
    EXPECT_FALSE(modes.empty());
    EXPECT_FALSE(renderer->IsCompositionEnabled());
    EXPECT_FALSE(renderer->StoreWindowSnapshot(8, 8)) << "no desktop composition";
    EXPECT_FALSE(renderer->DrawWindowSnapshot());
    // With composition on, the size limits come into play: 20 is wider than the 16-pixel target
    // and is refused, while 8 x 8 is stored.
    renderer->SetCompositionEnabled(true);
    EXPECT_FALSE(renderer->StoreWindowSnapshot(20, 8)) << "wider than the target";
    EXPECT_TRUE(renderer->StoreWindowSnapshot(8, 8));
    // Storing needs only the back buffer, but drawing the snapshot needs a real window, and
    // kNoWindow resolves to none.
    EXPECT_FALSE(renderer->DrawWindowSnapshot()) << "the window does not resolve";
    // 18 leaves a remainder of 2 when divided by 4, so the same 8 x 8 request that worked at width
    // 16 is now refused.
    EXPECT_TRUE(renderer->Resize(18, 16));
    EXPECT_FALSE(renderer->StoreWindowSnapshot(8, 8)) << "the target width is not a multiple of 4";
}

using D3D9BackendDrawTest = BackendFixture;

// The blend modes the renderer's drawables use, each drawn over a cleared background.
TEST_F(D3D9BackendDrawTest, BlendModesGiveTheExpectedPixels)
{
    // Expected values follow from a source alpha of 0x80, about 0.502. Alpha: red 0xFF becomes
    // 0x80 and blue 0x80 becomes 0x40 over black. Additive: red is 0x20 + 0x80 = 0xA0. Reverse
    // subtract takes the source from the background: red is 0xC0 - 0x40 = 0x80, blue 0xC0 - 0x20 =
    // 0xA0.
    struct Case {
        const char* name;
        BlendFactor src, dst;
        BlendOp op;
        uint32_t background, diffuse, expected;
    } cases[] = {
        {"opaque", BLEND_ONE, BLEND_ZERO, BLENDOP_ADD, 0xFF204060u, 0x80C08040u, 0xFFC08040u},
        {"alpha", BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA, BLENDOP_ADD, 0xFF000000u, 0x80FF0080u, 0xFF800040u},
        {"additive", BLEND_SRC_ALPHA, BLEND_ONE, BLENDOP_ADD, 0xFF204060u, 0x80FF0080u, 0xFFA040A0u},
        {"reverse subtract", BLEND_SRC_ALPHA, BLEND_ONE, BLENDOP_REV_SUBTRACT, 0xFFC0C0C0u, 0x80800040u,
         0xFF80C0A0u},
    };
    // Stage 0 passes the vertex colour and alpha through unchanged, so the result depends on the
    // blend settings alone and no texture is needed.
    renderer->SetColorArg(0, 0, STAGEARG_DIFFUSE);
    renderer->SetAlphaArg(0, 0, STAGEARG_DIFFUSE);
    renderer->SetColorOp(0, STAGEOP_SELECT_ARG1);
    renderer->SetAlphaOp(0, STAGEOP_SELECT_ARG1);
    for (const Case& c : cases) {
        renderer->SetSrcBlend(c.src);
        renderer->SetDstBlend(c.dst);
        renderer->SetBlendOp(c.op);
        DrawFrame(c.background, c.diffuse);
        // Column 7 of row 5. The quad covers the whole target, so one inner pixel stands for the
        // rest; the tolerance of 2 allows for rounding in the blend.
        uint32_t p = ReadWindow()[kSize * 5 + 7];
        EXPECT_TRUE(NearRgb(p, c.expected, 2)) << c.name << ": " << Hex(p) << " vs " << Hex(c.expected);
    }
}

TEST_F(D3D9BackendDrawTest, AScissorRectLimitsDrawsAndClearsToItsPixels)
{
    renderer->SetColorArg(0, 0, STAGEARG_DIFFUSE);
    renderer->SetAlphaArg(0, 0, STAGEARG_DIFFUSE);
    renderer->SetColorOp(0, STAGEOP_SELECT_ARG1);
    renderer->SetAlphaOp(0, STAGEOP_SELECT_ARG1);
    renderer->SetSrcBlend(BLEND_ONE);
    renderer->SetDstBlend(BLEND_ZERO);
    // The quad is written before the scene and drawn by hand, because DrawFrame would clear and
    // draw under a single scissor setting.
    FillQuad(0, 0, kSize, kSize, 0xFFFFFFFFu);
    ASSERT_TRUE(renderer->BeginScene());
    renderer->SetClearColor(Unpack(0xFF000000u));
    renderer->Clear(true, false);
    // A clear inside the rectangle 2..5 x 1..3, a full-target quad inside 6..9 x 4..11, then one more
    // clear with the limit lifted again, which covers nothing but the viewport's corner it is given.
    ASSERT_TRUE(renderer->SetScissorRect(true, 2, 1, 4, 3));
    // The arguments are left, top, width and height: 2, 1, 4, 3 covers columns 2 to 5 and rows 1
    // to 3. Only those pixels turn red.
    renderer->SetClearColor(Unpack(0xFFFF0000u));
    renderer->Clear(true, false);
    ASSERT_TRUE(renderer->SetScissorRect(true, 6, 4, 4, 8));
    renderer->SetVertexBuffer(quad);
    renderer->Render(PRIMITIVE_TRIANGLE_LIST);
    // The viewport must be what limits the next clear, so the scissor is lifted first. Left on,
    // its rectangle ending at column 9 would not meet the corner starting at column 14, and no
    // blue pixel would appear.
    ASSERT_TRUE(renderer->SetScissorRect(false, 0, 0, 0, 0));
    renderer->SetViewport(kSize - 2, kSize - 2, 2, 2);
    renderer->SetClearColor(Unpack(0xFF0000FFu));
    renderer->Clear(true, false);
    ASSERT_TRUE(renderer->EndScene());
    // Puts the full viewport back so that the small corner does not stay behind as the current
    // state.
    renderer->SetViewport(0, 0, kSize, kSize);
    const std::vector<uint32_t> px = ReadWindow();
    ASSERT_EQ(px.size(), size_t(kSize * kSize));
    int wrong = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            uint32_t expected = 0xFF000000u;
            // The three areas do not overlap, so the order of these tests does not matter. Pixels
            // outside them must still be black from the first, unlimited clear.
            if (x >= 2 && x < 6 && y >= 1 && y < 4)
                expected = 0xFFFF0000u;
            else if (x >= 6 && x < 10 && y >= 4 && y < 12)
                expected = 0xFFFFFFFFu;
            else if (x >= kSize - 2 && y >= kSize - 2)
                expected = 0xFF0000FFu;
            const uint32_t p = px[size_t(y) * kSize + size_t(x)];
            // Counts each wrong pixel but prints only the first five, which keeps a complete
            // failure readable.
            if (!NearRgb(p, expected, 1) && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << Hex(p) << " vs " << Hex(expected);
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(D3D9BackendDrawTest, TexturedQuadShowsTheTexelsOneToOne)
{
    std::vector<uint32_t> image(kSize * kSize);
    // Neighbouring texels differ in each channel, so an image shifted by one pixel shows up as
    // wrong. For i = 17 red is 221, green 238 and blue 85, which gives 0xFFDDEE55.
    for (uint32_t i = 0; i < image.size(); ++i)
        image[i] = 0xFF000000u | (i * 13u % 256) << 16 | (255 - i) % 256 << 8 | (i * 5u % 256);
    std::shared_ptr<ITexture> t = renderer->CreateTexture(kSize, kSize, image.data());
    ASSERT_NE(t, nullptr);
    renderer->SetTexture(0, t);
    // Point filtering keeps texels unmixed; with linear filtering a small offset in sampling would
    // blend neighbours and hide where the error lies.
    renderer->SetMinFilter(0, FILTER_POINT);
    renderer->SetMagFilter(0, FILTER_POINT);
    renderer->SetSrcBlend(BLEND_ONE);
    renderer->SetDstBlend(BLEND_ZERO);
    DrawFrame(0xFF000000u, 0xFFFFFFFFu);
    std::vector<uint32_t> px = ReadWindow();
    int wrong = 0;
    for (size_t i = 0; i < px.size(); ++i)
        wrong += !NearRgb(px[i], image[i], 1);
    EXPECT_EQ(wrong, 0) << Hex(px[17]) << " vs " << Hex(image[17]);
    // The statistics of the finished frame can still be read after EndScene: one texture of 16 x
    // 16 pixels at 4 bytes, 1024 bytes.
    EXPECT_EQ(renderer->GetStatistics().frameTextureCount, 1u);
    EXPECT_EQ(renderer->GetStatistics().frameTextureBytes, kSize * kSize * 4u);
}

TEST_F(D3D9BackendDrawTest, ATextureIsOpaqueOnlyWhileEveryPixelItWasGivenIs)
{
    std::vector<uint32_t> opaque(kSize * kSize, 0xFF336699u), oneClear = opaque;
    // The single pixel that is not opaque is the last one and misses full alpha by just 1, so a
    // scan that stops early or rounds would be caught.
    oneClear[kSize * kSize - 1] = 0xFE336699u;
    struct Case {
        const char* name;
        const std::vector<uint32_t>& pixels;
        bool opaque;
    } cases[] = {{"every alpha 255", opaque, true}, {"the last pixel's alpha 254", oneClear, false}};
    for (const Case& c : cases) {
        std::shared_ptr<ITexture> t = renderer->CreateTexture(kSize, kSize, c.pixels.data());
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_EQ(t->IsOpaque(), c.opaque) << c.name;
    }
    // Pixels written through a lock are not looked at; pixels given whole again are.
    std::shared_ptr<ITexture> t = renderer->CreateTexture(kSize, kSize, opaque.data());
    uint16_t pitch = 0;
    // The lock alone ends the opaque state, although nothing is written through it. The texture
    // cannot know what the caller did with the pointer.
    ASSERT_NE(t->Lock(&pitch), nullptr);
    EXPECT_FALSE(t->IsOpaque());
    t->Unlock();
    // UpdateData is called on the concrete type, hence the cast. The calls below check both
    // directions: whole opaque data restores the state, and data with one clear pixel removes it
    // again.
    auto* texture = dynamic_cast<cD3D9Texture*>(t.get());
    ASSERT_NE(texture, nullptr);
    ASSERT_TRUE(texture->UpdateData(opaque.data(), kSize, kSize));
    EXPECT_TRUE(t->IsOpaque());
    ASSERT_TRUE(texture->UpdateData(oneClear.data(), kSize, kSize));
    EXPECT_FALSE(t->IsOpaque());
    // A picture file is looked at as it loads.
    for (unsigned char alpha : {255, 128}) {
        std::vector<unsigned char> picture = TovikTest::ToRgba(std::vector<uint32_t>(4, 0xFF102030u));
        // Byte 3 is the alpha of the first of four RGBA pixels, so the 128 case has one
        // translucent pixel and three opaque ones.
        picture[3] = alpha;
        const std::vector<unsigned char> bytes = TovikTest::EncodePng(picture, 2, 2);
        const std::string name = "picture" + std::to_string(alpha) + ".png";
        // The encoded file goes into the fixture's map, where the opener installed in SetUp finds
        // it under the same name.
        files[name] = std::string(bytes.begin(), bytes.end());
        std::shared_ptr<ITexture> file = renderer->CreateTexture(name.c_str());
        ASSERT_NE(file, nullptr) << name;
        EXPECT_EQ(file->IsOpaque(), alpha == 255) << name;
    }
}

TEST_F(D3D9BackendDrawTest, ConstantColourStageAndAlphaCompanionOnStageOne)
{
    // Stage 0 gives the constant colour, stage 1 multiplies in the alpha of a companion texture.
    std::vector<uint32_t> companion(4, 0x80FFFFFFu);
    std::shared_ptr<ITexture> alpha = renderer->CreateTexture(2, 2, companion.data());
    renderer->SetColorArg(0, 0, STAGEARG_CONSTANT);
    renderer->SetColorOp(0, STAGEOP_SELECT_ARG1);
    renderer->SetAlphaArg(0, 0, STAGEARG_DIFFUSE);
    renderer->SetAlphaOp(0, STAGEOP_SELECT_ARG1);
    renderer->SetStageConstColor(0, Unpack(0xFF20A0E0u));
    renderer->EnableStage(1, true);
    renderer->SetTexture(1, alpha);
    renderer->SetColorArg(1, 0, STAGEARG_CURRENT);
    renderer->SetColorOp(1, STAGEOP_SELECT_ARG1);
    renderer->SetAlphaArg(1, 0, STAGEARG_TEXTURE);
    // The current alpha is the diffuse alpha from stage 0, which is 1, so the product is the
    // companion's 0x80. The colour operation passes stage 0 through, otherwise the companion's
    // white would take its place.
    renderer->SetAlphaArg(1, 1, STAGEARG_CURRENT);
    renderer->SetAlphaOp(1, STAGEOP_MODULATE);
    DrawFrame(0xFF000000u, 0xFFFFFFFFu);
    uint32_t p = ReadWindow()[40];
    EXPECT_TRUE(NearRgb(p, 0xFF105070u, 2)) << Hex(p);
}

TEST_F(D3D9BackendDrawTest, DarkenModeScalesTheBackgroundByTheFactor)
{
    renderer->EnableDarkenMode(true);
    renderer->SetDarkenFactor(0.25f);
    // The background has unequal channels on purpose: if it were used for the clear, the result
    // would not be an even grey. White times 0.25 is 63.75, near 0x3F.
    DrawFrame(0xFFFF8040u, 0xFFFFFFFFu);
    // Darken mode clears to white, so the quad darkens white to a quarter.
    uint32_t p = ReadWindow()[3];
    EXPECT_TRUE(NearRgb(p, 0xFF3F3F3Fu, 2)) << Hex(p);
}

TEST_F(D3D9BackendDrawTest, RenderTextureDrawsAndReadsBack)
{
    std::shared_ptr<IRenderTarget> target = renderer->CreateRenderTexture(8, 8, "rt");
    ASSERT_NE(target, nullptr);
    // Names are unique among render textures; a second request under a name in use returns null
    // and does not hand out the existing target.
    EXPECT_EQ(renderer->CreateRenderTexture(8, 8, "rt"), nullptr) << "the name is taken";
    std::shared_ptr<IRenderTarget> unnamed = renderer->CreateRenderTexture(4, 4, nullptr);
    ASSERT_NE(unnamed, nullptr);
    // A null name is replaced by a generated one. Searching with rfind from position 0 tests for
    // the prefix only, as the rest of the name is not fixed.
    EXPECT_EQ(unnamed->GetTexture()->GetName().rfind("##DYN##RES##", 0), 0u);

    renderer->SetRenderTarget(target);
    // SetUp made the projection for 16 x 16, so both viewport and projection are set to the
    // target's own size.
    renderer->SetViewport(0, 0, 8, 8);
    matrix4 ortho;
    MakeOrthoMatrix(ortho, 8, 8, -1, 1);
    renderer->SetProjTransform(ortho);
    renderer->SetColorArg(0, 0, STAGEARG_DIFFUSE);
    renderer->SetColorOp(0, STAGEOP_SELECT_ARG1);
    renderer->SetSrcBlend(BLEND_ONE);
    renderer->SetDstBlend(BLEND_ZERO);
    DrawFrame(0x00123456u, 0xFF00FF00u, 0, 0, 8, 4);
    std::vector<uint32_t> px = ReadTarget(target);
    // The quad covers rows 0 to 3. Index 1 lies in row 0 and shows the quad; index 63 is the last
    // pixel of row 7 and shows the background. The mask leaves alpha out.
    EXPECT_EQ(px[1] & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(px[63] & 0xFFFFFF, 0x123456u);
    // 255 bytes, one less than the 256 the target needs; the read must refuse instead of filling
    // part of the buffer.
    uint8_t small[8 * 8 * 4 - 1];
    EXPECT_FALSE(target->ReadPixels(small, sizeof(small)));

    // With a backup the texture name shows the copy, alpha forced opaque.
    ASSERT_TRUE(target->CopyToTexture(true));
    std::shared_ptr<ITexture> shown = renderer->FindTexture("rt");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown, target->GetTexture());
    uint16_t pitch = 0;
    auto* bits = static_cast<uint32_t*>(shown->Lock(&pitch));
    ASSERT_NE(bits, nullptr);
    // The pitch is in bytes, so dividing by 4 gives pixels per row; this is column 7 of row 7. The
    // background was cleared with alpha 0, so the 0xFF here comes from the copy.
    EXPECT_EQ(bits[pitch / 4 * 7 + 7], 0xFF123456u);
    shown->Unlock();
    ASSERT_TRUE(target->CopyToTexture(false));
    // Binds the window again before the local target goes out of scope.
    renderer->SetRenderTarget({});
}

// A frame on the window leaves its viewport in the device record; binding a smaller render texture next
// must neither report a device error nor change what either target shows.
TEST_F(D3D9BackendDrawTest, SmallerRenderTargetAfterAWindowFrameDrawsWithoutErrors)
{
    struct Case {
        const char* name;
        int x, y, width, height; // the window's viewport in the frame before the render texture
    };
    // Both viewports reach beyond an 8 x 8 target: the first is 16 wide, and the second ends at 4
    // + 8 = 12. Either would be out of range if it were still in force when the small target is
    // bound.
    const Case cases[] = {{"whole window", 0, 0, kSize, kSize}, {"offset quarter", 4, 4, 8, 8}};
    std::shared_ptr<IRenderTarget> target = renderer->CreateRenderTexture(8, 8, "small");
    ASSERT_NE(target, nullptr);
    renderer->SetColorArg(0, 0, STAGEARG_DIFFUSE);
    renderer->SetColorOp(0, STAGEOP_SELECT_ARG1);
    renderer->SetSrcBlend(BLEND_ONE);
    renderer->SetDstBlend(BLEND_ZERO);
    matrix4 windowOrtho, targetOrtho;
    MakeOrthoMatrix(windowOrtho, kSize, kSize, -1, 1);
    MakeOrthoMatrix(targetOrtho, 8, 8, -1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only failed device calls count: reading a target back logs its memory surface as well.
        TovikTest::ErrorLogCounter log("cD3D9BaseRenderer::CheckDXCall");
        renderer->SetRenderTarget({});
        renderer->SetViewport(c.x, c.y, c.width, c.height);
        renderer->SetProjTransform(windowOrtho);
        DrawFrame(0xFF000000u, 0xFFFF0000u);

        // The target is bound before its viewport is set, which is the moment when the old window
        // viewport meets the smaller surface.
        renderer->SetRenderTarget(target);
        renderer->SetViewport(0, 0, 8, 8);
        renderer->SetProjTransform(targetOrtho);
        DrawFrame(0x00123456u, 0xFF00FF00u, 0, 0, 8, 4);
        std::vector<uint32_t> px = ReadTarget(target);
        EXPECT_EQ(px[1] & 0xFFFFFF, 0x00FF00u);
        EXPECT_EQ(px[63] & 0xFFFFFF, 0x123456u);

        // Going back to the window must restore its full area. The first and last pixels are
        // opposite corners, so a viewport still cut to 8 x 8 would leave the last one without
        // blue.
        renderer->SetRenderTarget({});
        renderer->SetViewport(0, 0, kSize, kSize);
        renderer->SetProjTransform(windowOrtho);
        DrawFrame(0xFF000000u, 0xFF0000FFu);
        std::vector<uint32_t> window = ReadWindow();
        EXPECT_EQ(window.front() & 0xFFFFFF, 0x0000FFu);
        EXPECT_EQ(window.back() & 0xFFFFFF, 0x0000FFu);
        EXPECT_EQ(log.errors(), 0);
    }
}

// A frame over the whole window leaves its viewport in the device record; a reset to a smaller back buffer
// (full screen back to a window) re-creates the resources without a device error, and the next frame on
// the smaller window fills it.
TEST_F(D3D9BackendDrawTest, AResetToASmallerBackBufferKeepsAValidViewport)
{
    renderer->SetColorArg(0, 0, STAGEARG_DIFFUSE);
    renderer->SetColorOp(0, STAGEOP_SELECT_ARG1);
    renderer->SetSrcBlend(BLEND_ONE);
    renderer->SetDstBlend(BLEND_ZERO);
    DrawFrame(0xFF000000u, 0xFFFF0000u);
    // Starts counting after the first frame, so that the first check concerns the reset alone and
    // the last one the reset and the new frame together.
    TovikTest::ErrorLogCounter log("cD3D9BaseRenderer::CheckDXCall");
    ASSERT_TRUE(renderer->Resize(8, 8));
    EXPECT_EQ(log.errors(), 0);
    ASSERT_EQ(renderer->GetRenderWindow()->GetWidth(), 8);
    // Viewport and projection are set again for the new size: the quad below is 8 units wide and
    // fills the window only under an 8 x 8 projection.
    renderer->SetViewport(0, 0, 8, 8);
    matrix4 ortho;
    MakeOrthoMatrix(ortho, 8, 8, -1, 1);
    renderer->SetProjTransform(ortho);
    DrawFrame(0xFF000000u, 0xFF0000FFu, 0, 0, 8, 8);
    std::vector<uint32_t> window = ReadWindow();
    ASSERT_EQ(window.size(), 64u);
    EXPECT_EQ(window.front() & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(window.back() & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(log.errors(), 0);
}

TEST_F(D3D9BackendDrawTest, IndexedDrawsWithBaseVertex)
{
    std::shared_ptr<IVertexBuffer> vb = renderer->CreateVertexBuffer(kQuadFlags, 8);
    QuadVertex v[8];
    // Vertices 0 to 3 form a red quad on the left half, 4 to 7 a blue one on the right. For i = 5,
    // x0 is 8 and the remainder is 1, so the corner is (16, 0).
    for (int i = 0; i < 8; ++i) {
        float x0 = i < 4 ? 0.0f : 8.0f;
        float x = x0 + ((i % 4 == 1 || i % 4 == 2) ? 8.0f : 0.0f);
        float y = (i % 4 >= 2) ? 16.0f : 0.0f;
        v[i] = {x, y, 0, i < 4 ? 0xFFFF0000u : 0xFF0000FFu, 0, 0};
    }
    ASSERT_TRUE(vb->Write(0, 8, v));
    for (bool wide : {false, true}) {
        std::shared_ptr<IIndexBuffer> ib = renderer->CreateIndexBuffer(6, wide);
        ASSERT_NE(ib, nullptr);
        // Asking a 16-bit buffer for 32-bit access gives null. For the wide buffer the expression
        // is simply null, so nothing is checked there.
        EXPECT_EQ(wide ? nullptr : ib->Lock32(0, 6), nullptr);
        const uint16_t i16[6] = {0, 1, 2, 0, 2, 3};
        const uint32_t i32[6] = {0, 1, 2, 0, 2, 3};
        ASSERT_TRUE(wide ? ib->Write32(0, 6, i32) : ib->Write16(0, 6, i16));
        // Six indices starting at 1 would end at 7 in a buffer of 6; the write has to be refused
        // as a whole.
        EXPECT_FALSE(wide ? ib->Write32(1, 6, i32) : ib->Write16(1, 6, i16)) << "past the end";
        renderer->SetColorArg(0, 0, STAGEARG_DIFFUSE);
        renderer->SetColorOp(0, STAGEOP_SELECT_ARG1);
        renderer->SetSrcBlend(BLEND_ONE);
        renderer->SetDstBlend(BLEND_ZERO);
        renderer->SetClearColor(color{0, 0, 0, 1});
        ASSERT_TRUE(renderer->BeginScene());
        renderer->Clear(true, false);
        renderer->SetVertexBuffer(vb);
        renderer->SetIndexBuffer(ib);
        // The indices name vertices 0 to 3, and the base of 4 moves them to 4 to 7. So only the
        // blue quad may appear: column 3 stays black and column 12 is blue.
        renderer->RenderIndexed(PRIMITIVE_TRIANGLE_LIST, 4, 4);
        ASSERT_TRUE(renderer->EndScene());
        std::vector<uint32_t> px = ReadWindow();
        EXPECT_EQ(px[kSize * 8 + 3] & 0xFFFFFF, 0u);
        EXPECT_EQ(px[kSize * 8 + 12] & 0xFFFFFF, 0x0000FFu);
        // Unbinds the buffer before the loop creates one of the other width.
        renderer->SetIndexBuffer({});
    }
}

using D3D9BackendCacheTest = BackendFixture;

TEST_F(D3D9BackendCacheTest, OnlyChangedStatesReachTheDevice)
{
    // The first frame sends the pending states, so that the device and the cache agree before
    // recording starts.
    DrawFrame(0xFF000000u, 0xFFFFFFFFu);
    D3D9::TestControls& c = D3D9::Controls();
    c.recordCalls = true;
    c.callCount = 0;
    // The setter only notes the change; the draw in the next frame sends it. One recorded call
    // shows that the unchanged states were held back.
    renderer->SetSrcBlend(BLEND_DEST_COLOR);
    DrawFrame(0xFF000000u, 0xFFFFFFFFu);
    ASSERT_EQ(c.callCount, 1);
    EXPECT_EQ(c.calls[0].state, static_cast<uint32_t>(D3D9::RS_SRCBLEND));
    EXPECT_EQ(c.calls[0].value, 9u);

    c.callCount = 0;
    renderer->SetMinFilter(0, FILTER_POINT);
    DrawFrame(0xFF000000u, 0xFFFFFFFFu);
    ASSERT_EQ(c.callCount, 1);
    // Kind 1 marks a sampler state here, which tells it apart from the blend state recorded above.
    EXPECT_EQ(c.calls[0].kind, 1u);
    EXPECT_EQ(c.calls[0].state, static_cast<uint32_t>(D3D9::SAMP_MINFILTER));
    EXPECT_EQ(c.calls[0].value, static_cast<uint32_t>(D3D9::TEXF_POINT));

    c.callCount = 0;
    DrawFrame(0xFF000000u, 0xFFFFFFFFu);
    EXPECT_EQ(c.callCount, 0) << "nothing dirty, nothing sent";
}

TEST_F(D3D9BackendCacheTest, StageOperationsOnDisabledStagesWaitUntilEnabled)
{
    D3D9::TestControls& c = D3D9::Controls();
    c.recordCalls = true;
    c.callCount = 0;
    // The Do functions act on the device side at once, without waiting for a draw. Stage 3 is
    // disabled, so the operation is only stored in the stage cache.
    renderer->DoSetColorOp(3, STAGEOP_ADD);
    EXPECT_EQ(c.callCount, 0);
    EXPECT_EQ(renderer->GetStageCache().colorOp[3], STAGEOP_ADD);
    renderer->DoEnableStage(3, true);
    // Enabling the stage sends the stored operation first. Further calls may follow, so only a
    // lower bound on the count is checked.
    ASSERT_GE(c.callCount, 1);
    EXPECT_EQ(c.calls[0].state, static_cast<uint32_t>(D3D9::TSS_COLOROP));
    EXPECT_EQ(c.calls[0].value, static_cast<uint32_t>(D3D9::TOP_ADD));

    c.callCount = 0;
    // Even with stage 3 enabled, this value goes no further than the cache. The same number as a
    // stage argument is sent, and arrives as the texture argument.
    renderer->DoSetColorOp(3, static_cast<StageOp>(5));
    EXPECT_EQ(c.callCount, 0) << "cached, not sent";
    renderer->DoSetColorArg(0, 0, static_cast<StageArg>(5));
    ASSERT_EQ(c.callCount, 1);
    EXPECT_EQ(c.calls[0].value, static_cast<uint32_t>(D3D9::TA_TEXTURE));
    c.callCount = 0;
    renderer->DoSetAlphaRefVal(0.5f);
    ASSERT_EQ(c.callCount, 1);
    // The reference value is scaled to 0..255 and cut off, not rounded: 0.5 * 255 = 127.5 becomes
    // 127.
    EXPECT_EQ(c.calls[0].value, 127u);
    c.callCount = 0;
    // Argument index 1 selects the second colour argument of the device, whose numbering starts at
    // 1.
    renderer->DoSetColorArg(0, 1, STAGEARG_CONSTANT);
    EXPECT_EQ(c.calls[0].state, static_cast<uint32_t>(D3D9::TSS_COLORARG2));
    EXPECT_EQ(c.calls[0].value, static_cast<uint32_t>(D3D9::TA_CONSTANT));
}

TEST_F(D3D9BackendCacheTest, VertexDefinitionsLayOutFlexibleFormats)
{
    // The offsets add up from the element sizes. In the first format the colour follows three
    // floats at 12, the coordinates start at 16, and one pair of floats ends at 24. In the second
    // the colours sit at 24 and 28, and the 16 bytes from 32 to 48 hold two pairs.
    struct Case {
        uint32_t flags, fvf, stride, diffuse, specular, tex;
    } cases[] = {
        {1 | 4 | 0x10, 0x142, 24, 12, 0, 16},
        {1 | 2 | 4 | 8 | 0x20, 0x2D2, 48, 24, 28, 32},
    };
    for (const Case& c : cases) {
        std::shared_ptr<IVertexDef> d = renderer->CreateVertexDef(c.flags);
        ASSERT_NE(d, nullptr);
        // Asking again with the same flags must return the same object, not an equal copy.
        EXPECT_EQ(d, renderer->CreateVertexDef(c.flags));
        EXPECT_EQ(std::static_pointer_cast<cD3D9VertexDef>(d)->GetFvf(), c.fvf);
        EXPECT_EQ(d->GetStride(), c.stride);
        EXPECT_EQ(d->GetElementOffset(VERTEX_DIFFUSE), c.diffuse);
        EXPECT_EQ(d->GetElementOffset(VERTEX_TEX1), c.tex);
        // Zero means that the format has no specular colour, so its offset is not asked for.
        if (c.specular) {
            EXPECT_EQ(d->GetElementOffset(VERTEX_SPECULAR), c.specular);
        }
    }
}

TEST_F(D3D9BackendCacheTest, DrawBoundsAndMissingBuffersDrawNothing)
{
    // Two triangles starting at vertex 3 use vertices 3 to 8, so a buffer of 9 is just large
    // enough and one of 8 is one short. The shorter one must draw nothing at all, not just its
    // first triangle.
    for (uint32_t count : {8u, 9u}) {
        std::shared_ptr<IVertexBuffer> vb = renderer->CreateVertexBuffer(kQuadFlags, count);
        ASSERT_NE(vb, nullptr);
        // Locking two vertices from the last one runs one past the end and gives null.
        EXPECT_EQ(vb->Lock(count - 1, 2), nullptr);
        ASSERT_TRUE(renderer->BeginScene());
        renderer->SetVertexBuffer(vb);
        // The draw counter keeps running, so each check compares it with a value taken just before
        // the call.
        uint32_t before = D3D9::Controls().drawCalls;
        renderer->Render(PRIMITIVE_TRIANGLE_LIST, 3, 2);
        EXPECT_EQ(D3D9::Controls().drawCalls - before, count == 9 ? 1u : 0u) << count;
        before = D3D9::Controls().drawCalls;
        renderer->RenderIndexed(PRIMITIVE_TRIANGLE_LIST, 0, count);
        EXPECT_EQ(D3D9::Controls().drawCalls, before) << "no index buffer";
        renderer->Render(static_cast<PrimitiveType>(3));
        EXPECT_EQ(D3D9::Controls().drawCalls, before);
        ASSERT_TRUE(renderer->EndScene());
        renderer->SetVertexBuffer({});
    }
    uint32_t before = D3D9::Controls().drawCalls;
    // The quad is bound and large enough, so the closed scene is the only reason left for drawing
    // nothing.
    renderer->SetVertexBuffer(quad);
    renderer->Render(PRIMITIVE_TRIANGLE_LIST);
    EXPECT_EQ(D3D9::Controls().drawCalls, before) << "outside a scene";
}

TEST_F(D3D9BackendCacheTest, FrameStatisticsCountEachResourceOnce)
{
    std::vector<uint32_t> white(4, 0xFFFFFFFFu);
    std::shared_ptr<ITexture> t = renderer->CreateTexture(2, 2, white.data());
    std::shared_ptr<IIndexBuffer> ib = renderer->CreateIndexBuffer(6, false);
    const uint16_t idx[6] = {0, 1, 2, 3, 4, 5};
    ib->Write16(0, 6, idx);
    FillQuad(0, 0, kSize, kSize, 0xFFFFFFFFu);
    renderer->SetTexture(0, t);
    ASSERT_TRUE(renderer->BeginScene());
    renderer->SetVertexBuffer(quad);
    renderer->SetIndexBuffer(ib);
    renderer->RenderIndexed(PRIMITIVE_TRIANGLE_LIST, 0, 6);
    // The second, identical draw is the point of the test: the texture and both buffers must still
    // be counted once for the frame.
    renderer->RenderIndexed(PRIMITIVE_TRIANGLE_LIST, 0, 6);
    ASSERT_TRUE(renderer->EndScene());
    const RendererStatistics& s = renderer->GetStatistics();
    EXPECT_EQ(s.frameTextureCount, 1u);
    // The sizes count each resource once: 2 x 2 pixels at 4 bytes is 16, six 16-bit indices are
    // 12, and six vertices of 24 bytes are 144.
    EXPECT_EQ(s.frameTextureBytes, 16u);
    EXPECT_EQ(s.frameIndexBufferCount, 1u);
    EXPECT_EQ(s.frameIndexBufferBytes, 12u);
    EXPECT_EQ(s.frameVertexBufferCount, 1u);
    EXPECT_EQ(s.frameVertexBufferBytes, 6u * 24);
    EXPECT_EQ(s.frameComplete, 1u);
    EXPECT_GE(s.textureDriverStats.totalManaged, 1u);
}

} // namespace
} // namespace D3D9BackendTest
