// Drawing through the Direct3D 9 stand-in: clears, textured and blended quads with the renderer's blend
// modes, texture formats, render-to-texture, indexed draws, culling, viewports and the alpha test, checked
// against expected pixels read back from the device, offscreen and in a window's framebuffer; merged draws.
#include "d3d9_test_support.h"

#include <algorithm>
#include <utility>

namespace D3D9Test {
namespace {

// Every case runs twice: into the offscreen back buffer, and with an OpenGL device window of the back
// buffer's size, whose own framebuffer the frames are then drawn into; the pixels must be the same.
class D3D9DrawTest : public DeviceFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        // The parameter is stored before the base SetUp runs, so the choice of target is already
        // in place while the fixture sets itself up; stored afterwards, it would come too late for
        // anything decided there.
        drawIntoWindow = GetParam();
        DeviceFixture::SetUp();
    }
};

TEST_P(D3D9DrawTest, ClearFillsTheBackBufferAndReadsBack)
{
    ASSERT_EQ(device->Clear(0, nullptr, CLEAR_TARGET, 0xFF336699u, 1.0f, 0), RESULT_OK);
    std::vector<std::uint32_t> px = ReadBackBuffer();
    ASSERT_EQ(px.size(), kWidth * kHeight);
    // The whole 32-bit value is compared here, alpha included, and over every pixel, so a clear
    // that misses an edge or loses its alpha fails.
    for (std::uint32_t p : px)
        EXPECT_EQ(p, 0xFF336699u) << Hex(p);
    // A depth clear needs a depth surface.
    EXPECT_EQ(device->Clear(0, nullptr, CLEAR_ZBUFFER, 0, 1.0f, 0), ERR_INVALID_CALL);
}

TEST_P(D3D9DrawTest, ClearKeepsToTheViewport)
{
    // Black goes over the whole buffer first, before the viewport shrinks, so that any pixel the
    // second clear wrongly touches shows up as white.
    device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    // x 2, y 4, width 3, height 2: the white clear may reach columns 2 to 4 and rows 4 to 5 only.
    Viewport vp{2, 4, 3, 2, 0.0f, 1.0f};
    ASSERT_EQ(device->SetViewport(&vp), RESULT_OK);
    device->Clear(0, nullptr, CLEAR_TARGET, 0xFFFFFFFFu, 1.0f, 0);
    std::vector<std::uint32_t> px = ReadBackBuffer();
    for (std::uint32_t y = 0; y < kHeight; ++y)
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            bool inside = x >= 2 && x < 5 && y >= 4 && y < 6;
            EXPECT_EQ(px[y * kWidth + x] & 0xFFFFFF, inside ? 0xFFFFFFu : 0u) << x << "," << y;
        }
    // Columns 6 to 9 would be needed, but the target is 8 wide, so the call has to be refused
    // rather than clipped.
    Viewport outside{6, 0, 4, 4, 0.0f, 1.0f};
    EXPECT_EQ(device->SetViewport(&outside), ERR_INVALID_CALL);
}

TEST_P(D3D9DrawTest, TexturedQuadCopiesTexelsToPixels)
{
    // A reference image built in code: every texel different.
    std::vector<std::uint32_t> image(kWidth * kHeight);
    // Red is i x 29 and blue i x 7, and both pass 255 within the 64 texels. The excess of red
    // falls into alpha, which is already all ones, and that of blue into the lowest bits of green.
    // This does no harm, because the same array is both the texture's content and the expected
    // picture. Red alone keeps the texels distinct, since 29 is odd and its multiples do not
    // repeat modulo 256 within 64 steps.
    for (std::uint32_t i = 0; i < image.size(); ++i)
        image[i] = 0xFF000000u | (i * 29u) << 16 | (255 - i * 3) << 8 | (i * 7u);
    Texture* t = MakeTexture(kWidth, kHeight, FMT_A8R8G8B8, image);
    ASSERT_NE(t, nullptr);
    device->SetTexture(0, t);
    device->SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG1);
    DrawQuad(0, 0, kWidth, kHeight, 0xFFFFFFFFu);
    std::vector<std::uint32_t> px = ReadBackBuffer();
    ASSERT_EQ(px.size(), image.size());
    // One texel maps to one pixel here, so a shift of half a pixel, a flip or a swap of colour
    // channels shows as a mismatch at a definite index.
    for (std::size_t i = 0; i < px.size(); ++i)
        EXPECT_TRUE(NearRgb(px[i], image[i], 1)) << i << ": " << Hex(px[i]) << " vs " << Hex(image[i]);
    device->SetTexture(0, nullptr);
    t->Release();
}

TEST_P(D3D9DrawTest, DiffuseModulatesTheTexture)
{
    Texture* t = MakeTexture(1, 1, FMT_A8R8G8B8, {0xFF80FF40u});
    device->SetTexture(0, t);
    device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    DrawQuad(0, 0, kWidth, kHeight, 0xFF8080FFu); // default stage 0: texture x diffuse
    std::uint32_t p = ReadBackBuffer()[0];
    // Each channel is texture x diffuse / 255: red 0x80 x 0x80 gives 0x40, green 0xFF x 0x80 gives
    // 0x80, blue 0x40 x 0xFF stays 0x40. The tolerance of 2 allows for rounding.
    EXPECT_TRUE(NearRgb(p, 0xFF408040u, 2)) << Hex(p);
    device->SetTexture(0, nullptr);
    t->Release();
}

// Blend modes of the renderer: each draws a quad of one colour over a cleared background.
struct BlendCase {
    // Used only in the failure message, to tell which row of the table went wrong.
    const char* name;
    std::uint32_t src, dst, op;
    // All three are ARGB. The alpha of colour is the source alpha in the formula, so 0x80 there
    // weighs the source by about one half.
    std::uint32_t background, colour, expected;
};

TEST_P(D3D9DrawTest, BlendModesMatchTheirFormulas)
{
    // Worked per channel: "additive" has red 0x20 + 0x80 x 1 = 0xA0 after halving 0xFF; "reverse
    // subtract" is background minus source, red 0xC0 - 0x40 = 0x80; "subtract" is source minus
    // background, red 0x80 - 0x10 = 0x70. "max" takes the larger value of each channel and leaves
    // the factors out. "opaque" carries alpha 0x80 on purpose, to show that it has no influence
    // with ONE and ZERO.
    const BlendCase cases[] = {
        {"opaque", BLEND_ONE, BLEND_ZERO, BLENDOP_ADD, 0xFF204060u, 0x80C08040u, 0xFFC08040u},
        {"alpha", BLEND_SRCALPHA, BLEND_INVSRCALPHA, BLENDOP_ADD, 0xFF000000u, 0x80FF0080u, 0xFF800040u},
        {"additive", BLEND_SRCALPHA, BLEND_ONE, BLENDOP_ADD, 0xFF204060u, 0x80FF0080u, 0xFFA040A0u},
        {"reverse subtract", BLEND_SRCALPHA, BLEND_ONE, BLENDOP_REVSUBTRACT, 0xFFC0C0C0u, 0x80800040u,
         0xFF80C0A0u},
        {"subtract", BLEND_ONE, BLEND_ONE, BLENDOP_SUBTRACT, 0xFF102030u, 0xFF806040u, 0xFF704010u},
        {"max", BLEND_ONE, BLEND_ONE, BLENDOP_MAX, 0xFF10C030u, 0xFF806040u, 0xFF80C040u},
    };
    UseDiffuseOnly();
    device->SetRenderState(RS_ALPHABLENDENABLE, 1);
    // Each round sets all three blend states and clears again, so no case depends on what the one
    // before it left behind.
    for (const BlendCase& c : cases) {
        device->SetRenderState(RS_SRCBLEND, c.src);
        device->SetRenderState(RS_DESTBLEND, c.dst);
        device->SetRenderState(RS_BLENDOP, c.op);
        device->Clear(0, nullptr, CLEAR_TARGET, c.background, 1.0f, 0);
        DrawQuad(0, 0, kWidth, kHeight, c.colour);
        // Row 3, column 4, a pixel inside the quad; the quad has one colour throughout, so a
        // single sample stands for all of it.
        std::uint32_t p = ReadBackBuffer()[kWidth * 3 + 4];
        EXPECT_TRUE(NearRgb(p, c.expected, 2)) << c.name << ": " << Hex(p) << " vs " << Hex(c.expected);
    }
}

TEST_P(D3D9DrawTest, DarkenModeScalesTheBackground)
{
    // Lighting with a black ambient gives black with the vertex alpha; the blend factor keeps f of the
    // background: result = background x f.
    device->SetRenderState(RS_LIGHTING, 1);
    device->SetRenderState(RS_AMBIENT, 0xFF000000u);
    Material m;
    m.Ambient = {1, 1, 1, 1};
    m.Diffuse = {1, 1, 1, 1};
    device->SetMaterial(&m);
    UseDiffuseOnly();
    device->SetRenderState(RS_ALPHABLENDENABLE, 1);
    device->SetRenderState(RS_BLENDFACTOR, 0x40404040u); // f = 0.25
    // The source factor 1 - f multiplies black and so adds nothing; what remains is the background
    // times f.
    device->SetRenderState(RS_SRCBLEND, BLEND_INVBLENDFACTOR);
    device->SetRenderState(RS_DESTBLEND, BLEND_BLENDFACTOR);
    device->Clear(0, nullptr, CLEAR_TARGET, 0xFFFF8040u, 1.0f, 0);
    DrawQuad(0, 0, kWidth, kHeight, 0xFFFFFFFFu);
    std::uint32_t p = ReadBackBuffer()[10];
    // With f = 0x40 / 255, about 0.25, the background FF 80 40 becomes 40 20 10. The white vertex
    // colour must not appear: if lighting were skipped, the source would add about 0.75 of white.
    EXPECT_TRUE(NearRgb(p, 0xFF402010u, 2)) << Hex(p);
}

TEST_P(D3D9DrawTest, LightingTakesTheAmbientColour)
{
    device->SetRenderState(RS_LIGHTING, 1);
    device->SetRenderState(RS_AMBIENT, 0xFF806040u);
    Material m;
    m.Ambient = {1, 1, 1, 1};
    device->SetMaterial(&m);
    UseDiffuseOnly();
    // The vertices are green while the expected colour is the ambient one. This test enables no
    // light, so ambient light times the material's ambient reflectance is all that is left, and
    // green in the result would mean that the vertex colour got past the lighting.
    DrawQuad(0, 0, kWidth, kHeight, 0xFF00FF00u);
    EXPECT_TRUE(NearRgb(ReadBackBuffer()[0], 0xFF806040u, 2));
}

TEST_P(D3D9DrawTest, StageConstantColourAndSecondStageAlpha)
{
    // Stage 0: constant colour; stage 1: colour from the current value, alpha = texture alpha x current.
    Texture* alpha = MakeTexture(1, 1, FMT_A8R8G8B8, {0x80FFFFFFu});
    device->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
    device->SetTextureStageState(0, TSS_COLORARG1, TA_CONSTANT);
    device->SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG1);
    // Stage 0 passes the vertex alpha, here 1, on as the current alpha, which stage 1 then
    // multiplies by the texture's alpha.
    device->SetTextureStageState(0, TSS_ALPHAARG1, TA_DIFFUSE);
    device->SetTextureStageState(0, TSS_CONSTANT, 0xFF20A0E0u);
    device->SetTexture(1, alpha);
    device->SetTextureStageState(1, TSS_COLOROP, TOP_SELECTARG1);
    device->SetTextureStageState(1, TSS_COLORARG1, TA_CURRENT);
    device->SetTextureStageState(1, TSS_ALPHAOP, TOP_MODULATE);
    device->SetTextureStageState(1, TSS_ALPHAARG1, TA_TEXTURE);
    device->SetTextureStageState(1, TSS_ALPHAARG2, TA_CURRENT);
    // By default stage 1 reads coordinate set 1, but a Vertex carries a single pair of
    // coordinates, so the stage is pointed at set 0.
    device->SetTextureStageState(1, TSS_TEXCOORDINDEX, 0);
    device->SetRenderState(RS_ALPHABLENDENABLE, 1);
    device->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    device->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    DrawQuad(0, 0, kWidth, kHeight, 0xFFFFFFFFu); // alpha 0.5 from stage 1
    std::uint32_t p = ReadBackBuffer()[5];
    // Alpha is 0x80 / 255 x 1, about 0.5, over black, so 20 A0 E0 is halved to 10 50 70.
    EXPECT_TRUE(NearRgb(p, 0xFF105070u, 2)) << Hex(p);
    // The second stage switched off: alpha 1, the constant colour shows fully.
    device->SetTextureStageState(1, TSS_COLOROP, TOP_DISABLE);
    // There is no clear in between: with alpha 1 the blend replaces the earlier pixels completely.
    DrawQuad(0, 0, kWidth, kHeight, 0xFFFFFFFFu);
    EXPECT_TRUE(NearRgb(ReadBackBuffer()[5], 0xFF20A0E0u, 2));
    device->SetTexture(1, nullptr);
    alpha->Release();
}

TEST_P(D3D9DrawTest, AddAndSubtractStageOperations)
{
    Texture* t = MakeTexture(1, 1, FMT_A8R8G8B8, {0xFF404040u});
    device->SetTexture(0, t);
    device->SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
    device->SetTextureStageState(0, TSS_COLORARG2, TA_DIFFUSE);
    device->SetTextureStageState(0, TSS_COLOROP, TOP_ADD);
    DrawQuad(0, 0, kWidth, kHeight, 0xFFF01020u);
    // Red is 0x40 + 0xF0 = 0x130, which has to clamp to 0xFF instead of wrapping to 0x30; green
    // and blue stay in range at 0x50 and 0x60.
    EXPECT_TRUE(NearRgb(ReadBackBuffer()[0], 0xFFFF5060u, 2));
    device->SetTextureStageState(0, TSS_COLOROP, TOP_SUBTRACT);
    DrawQuad(0, 0, kWidth, kHeight, 0xFF102030u);
    // Argument 1 minus argument 2, that is texture minus diffuse: 40 - 10, 40 - 20 and 40 - 30
    // give 30 20 10. The reverse order would clamp every channel to 0.
    EXPECT_TRUE(NearRgb(ReadBackBuffer()[0], 0xFF302010u, 2));
    // The texture stays bound, yet with the second argument selected only the diffuse colour may
    // come through.
    device->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG2);
    DrawQuad(0, 0, kWidth, kHeight, 0xFF102030u);
    EXPECT_TRUE(NearRgb(ReadBackBuffer()[0], 0xFF102030u, 2));
    device->SetTexture(0, nullptr);
    t->Release();
}

TEST_P(D3D9DrawTest, AlphaOnlyTextureIsWhiteWithAlpha)
{
    Texture* t = nullptr;
    ASSERT_EQ(device->CreateTexture(2, 2, 1, 0, FMT_A8, POOL_MANAGED, &t, nullptr), RESULT_OK);
    LockedRect lr;
    ASSERT_EQ(t->LockRect(0, &lr, nullptr, 0), RESULT_OK);
    // One byte per texel and no padding, so two texels make a row of 2 bytes. The fill of 4 bytes
    // below covers both rows only because of this.
    EXPECT_EQ(lr.Pitch, 2);
    std::memset(lr.pBits, 0x80, 4);
    t->UnlockRect(0);
    device->SetTexture(0, t);
    // Alpha comes from the texture alone, while the colour stays at the stage's default of texture
    // x diffuse.
    device->SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG1);
    device->SetRenderState(RS_ALPHABLENDENABLE, 1);
    device->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    device->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    DrawQuad(0, 0, kWidth, kHeight, 0xFFFFFFFFu);
    // White times white diffuse, blended at about 0.5 over black, gives mid grey. If the missing
    // colour channels were sampled as 0, the result would stay black.
    EXPECT_TRUE(NearRgb(ReadBackBuffer()[0], 0xFF808080u, 2)) << Hex(ReadBackBuffer()[0]);
    device->SetTexture(0, nullptr);
    t->Release();
}

TEST_P(D3D9DrawTest, CompressedTexturesDecodeTheirBlocks)
{
    // One 4x4 block per format, all pixels colour 0 (pure red in 5:6:5).
    struct Case {
        std::uint32_t format;
        std::vector<std::uint8_t> block;
    } cases[] = {
        {FMT_DXT1, {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0}},
        {FMT_DXT3, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0}},
        {FMT_DXT5, {0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Texture* t = nullptr;
        ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, c.format, POOL_MANAGED, &t, nullptr), RESULT_OK);
        LockedRect lr;
        ASSERT_EQ(t->LockRect(0, &lr, nullptr, 0), RESULT_OK);
        // Compressed formats count the pitch in rows of blocks. A 4x4 level is a single block, so
        // the pitch is the block's size, 8 bytes for DXT1 and 16 for DXT3 and DXT5, and the copy
        // below fills the whole level.
        EXPECT_EQ(static_cast<std::size_t>(lr.Pitch), c.block.size());
        std::memcpy(lr.pBits, c.block.data(), c.block.size());
        t->UnlockRect(0);
        device->SetTexture(0, t);
        DrawQuad(0, 0, kWidth, kHeight, 0xFFFFFFFFu);
        EXPECT_TRUE(NearRgb(ReadBackBuffer()[9], 0xFFFF0000u, 4)) << Hex(c.format);
        device->SetTexture(0, nullptr);
        t->Release();
    }
}

TEST_P(D3D9DrawTest, RenderTextureKeepsTheTopRowFirst)
{
    Texture* target = nullptr;
    ASSERT_EQ(device->CreateTexture(kWidth, kHeight, 1, USAGE_RENDERTARGET, FMT_X8R8G8B8, POOL_DEFAULT,
                                    &target, nullptr),
              RESULT_OK);
    LockedRect lr;
    EXPECT_NE(target->LockRect(0, &lr, nullptr, 0), RESULT_OK); // default-pool targets are not lockable
    Surface* surface = nullptr;
    ASSERT_EQ(target->GetSurfaceLevel(0, &surface), RESULT_OK);
    Surface* back = nullptr;
    // The back buffer's surface is fetched before the target changes, because it is needed to
    // switch back later. Like surface, it is a reference of its own that must be released at the
    // end.
    device->GetBackBuffer(0, 0, BACKBUFFER_TYPE_MONO, &back);

    ASSERT_EQ(device->SetRenderTarget(0, surface), RESULT_OK);
    UseDiffuseOnly();
    device->Clear(0, nullptr, CLEAR_TARGET, 0xFFFF0000u, 1.0f, 0);
    // Halves of different colours make a vertical flip visible: OpenGL puts row 0 at the bottom,
    // Direct3D at the top, and a target with equal halves would hide a mix-up.
    DrawQuad(0, 0, kWidth, kHeight / 2, 0xFF00FF00u); // top half green
    std::vector<std::uint32_t> rt = ReadSurface(surface);
    ASSERT_EQ(rt.size(), kWidth * kHeight);
    EXPECT_EQ(rt[0], 0xFF00FF00u);
    EXPECT_EQ(rt[kWidth * kHeight - 1], 0xFFFF0000u) << "an X8 target reads alpha as opaque";

    // Drawn as a texture onto the back buffer, the top stays on top.
    ASSERT_EQ(device->SetRenderTarget(0, back), RESULT_OK);
    // The texture is bound only after the device has left it as render target, so it is never read
    // and written in the same draw.
    device->SetTexture(0, target);
    device->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
    device->SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
    DrawQuad(0, 0, kWidth, kHeight, 0xFFFFFFFFu);
    std::vector<std::uint32_t> px = ReadBackBuffer();
    EXPECT_TRUE(NearRgb(px[1], 0xFF00FF00u, 1)) << Hex(px[1]);
    // First pixel of the last row, from the red half; together with the check of the top row it
    // rules out both a flip and a picture of one colour.
    EXPECT_TRUE(NearRgb(px[kWidth * (kHeight - 1)], 0xFFFF0000u, 1));
    device->SetTexture(0, nullptr);
    surface->Release();
    back->Release();
    target->Release();
}

TEST_P(D3D9DrawTest, IndexedDrawsWithBaseVertexIn16And32Bits)
{
    for (bool wide : {false, true}) {
        VertexBuffer* vb = nullptr;
        ASSERT_EQ(device->CreateVertexBuffer(8 * sizeof(Vertex), USAGE_WRITEONLY, kVertexFvf, POOL_MANAGED,
                                             &vb, nullptr),
                  RESULT_OK);
        Vertex* v = nullptr;
        ASSERT_EQ(vb->Lock(0, 0, reinterpret_cast<void**>(&v), 0), RESULT_OK);
        // Vertices 0..3: a quad on the left half in red; 4..7: one on the right half in blue.
        auto corner = [](float x, float y, std::uint32_t c) {
            // In Direct3D 9 pixel centres lie on whole coordinates, so an edge at x - 0.5 falls
            // between pixels, and a quad from 4 to 8 covers exactly columns 4 to 7.
            return Vertex{x - 0.5f, y - 0.5f, 0, c, 0, 0};
        };
        v[0] = corner(0, 0, 0xFFFF0000u), v[1] = corner(4, 0, 0xFFFF0000u), v[2] = corner(4, 8, 0xFFFF0000u),
        v[3] = corner(0, 8, 0xFFFF0000u);
        v[4] = corner(4, 0, 0xFF0000FFu), v[5] = corner(8, 0, 0xFF0000FFu), v[6] = corner(8, 8, 0xFF0000FFu),
        v[7] = corner(4, 8, 0xFF0000FFu);
        vb->Unlock();
        IndexBuffer* ib = nullptr;
        const std::uint32_t size = wide ? 4 : 2;
        ASSERT_EQ(device->CreateIndexBuffer(6 * size, USAGE_WRITEONLY, wide ? FMT_INDEX32 : FMT_INDEX16,
                                            POOL_MANAGED, &ib, nullptr),
                  RESULT_OK);
        void* data = nullptr;
        ASSERT_EQ(ib->Lock(0, 0, &data, 0), RESULT_OK);
        // The indices name only vertices 0 to 3; it is the base vertex that selects the red or the
        // blue quad.
        const std::uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 6; ++i) {
            if (wide)
                static_cast<std::uint32_t*>(data)[i] = idx[i];
            else
                static_cast<std::uint16_t*>(data)[i] = static_cast<std::uint16_t>(idx[i]);
        }
        ib->Unlock();
        UseDiffuseOnly();
        device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        device->SetStreamSource(0, vb, 0, sizeof(Vertex));
        device->SetIndices(ib);
        device->BeginScene();
        // The arguments after the type are base vertex 4, lowest index 0, 4 vertices, start index
        // 0 and 2 triangles. Index 0 thus reads vertex 4 and index 3 vertex 7, which is the blue
        // quad.
        EXPECT_EQ(device->DrawIndexedPrimitive(PT_TRIANGLELIST, 4, 0, 4, 0, 2), RESULT_OK);
        // Two triangles from start index 4 need indices 4 to 9, but the buffer ends at index 5.
        EXPECT_EQ(device->DrawIndexedPrimitive(PT_TRIANGLELIST, 0, 0, 4, 4, 2), ERR_INVALID_CALL)
            << "indices beyond the buffer";
        device->EndScene();
        std::vector<std::uint32_t> px = ReadBackBuffer();
        EXPECT_EQ(px[kWidth * 2 + 1] & 0xFFFFFF, 0u) << "left half untouched";
        // If the base vertex were ignored, the red quad on the left would be drawn, and both this
        // check and the one before it would fail.
        EXPECT_EQ(px[kWidth * 2 + 6] & 0xFFFFFF, 0x0000FFu) << "right half from base vertex 4";
        // The buffers are unbound before their release, so the second round, with the other index
        // width, starts with none of them bound.
        device->SetIndices(nullptr);
        device->SetStreamSource(0, nullptr, 0, 0);
        ib->Release();
        vb->Release();
    }
}

TEST_P(D3D9DrawTest, LineListDrawsAHorizontalLine)
{
    UseDiffuseOnly();
    device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    // The line runs along row 3 and overshoots the target by a little at both ends, so the rules
    // for a line's first and last pixel matter less.
    Vertex v[2] = {{-0.5f, 3, 0, 0xFFFFFFFFu, 0, 0}, {8.5f, 3, 0, 0xFFFFFFFFu, 0, 0}};
    void* data = nullptr;
    // The fixture's quad buffer is borrowed for the two vertices, and only their range is locked;
    // DrawQuad is not used here, as it would draw triangles.
    quad->Lock(0, sizeof(v), &data, 0);
    std::memcpy(data, v, sizeof(v));
    quad->Unlock();
    device->SetStreamSource(0, quad, 0, sizeof(Vertex));
    device->BeginScene();
    EXPECT_EQ(device->DrawPrimitive(PT_LINELIST, 0, 1), RESULT_OK);
    EXPECT_EQ(device->DrawPrimitive(5, 0, 1), ERR_INVALID_CALL) << "strips are not offered";
    device->EndScene();
    std::vector<std::uint32_t> px = ReadBackBuffer();
    int lit = 0;
    for (std::uint32_t x = 0; x < kWidth; ++x)
        lit += (px[3 * kWidth + x] & 0xFFFFFF) == 0xFFFFFF;
    // At least 6 of the 8 pixels must be lit, which leaves room for drivers that differ at the
    // ends of a line.
    EXPECT_GE(lit, 6);
    EXPECT_EQ(px[0] & 0xFFFFFF, 0u);
}

TEST_P(D3D9DrawTest, CullModesFollowScreenWinding)
{
    UseDiffuseOnly();
    // FillQuad's triangles run clockwise on screen (y down).
    struct Case {
        std::uint32_t cull;
        // The mode names the winding that is removed, so clockwise triangles vanish under CULL_CW
        // and survive under CULL_CCW. A flipped y axis in the GL projection reverses the winding,
        // and these cases would catch it if the mode were not adjusted to match.
        bool drawn;
    } cases[] = {{CULL_NONE, true}, {CULL_CW, false}, {CULL_CCW, true}};
    for (const Case& c : cases) {
        device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        device->SetRenderState(RS_CULLMODE, c.cull);
        DrawQuad(0, 0, kWidth, kHeight, 0xFFFFFFFFu);
        EXPECT_EQ((ReadBackBuffer()[20] & 0xFFFFFF) != 0, c.drawn) << c.cull;
    }
}

TEST_P(D3D9DrawTest, AlphaTestDiscardsBelowTheReference)
{
    UseDiffuseOnly();
    device->SetRenderState(RS_ALPHATESTENABLE, 1);
    device->SetRenderState(RS_ALPHAFUNC, CMP_GREATEREQUAL);
    device->SetRenderState(RS_ALPHAREF, 0x80);
    device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    // Alpha 0x7F is one below the reference and 0x80 equal to it, so the pair pins down the exact
    // boundary of GREATEREQUAL. Blending is not switched on here, so a pixel that passes is
    // written as full white.
    DrawQuad(0, 0, 4, kHeight, 0x7FFFFFFFu);
    DrawQuad(4, 0, kWidth, kHeight, 0x80FFFFFFu);
    std::vector<std::uint32_t> px = ReadBackBuffer();
    EXPECT_EQ(px[1] & 0xFFFFFF, 0u);
    EXPECT_EQ(px[6] & 0xFFFFFF, 0xFFFFFFu);
}

TEST_P(D3D9DrawTest, WorldAndViewTransformsMoveTheQuad)
{
    UseDiffuseOnly();
    device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    // Direct3D multiplies row vectors from the left, so the translation sits in the last row,
    // elements 12 to 14. A transposed upload would lose the shift.
    float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 0, 0, 1}; // 4 pixels right
    float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 2, 0, 1};  // 2 pixels down
    device->SetTransform(TS_WORLD, world);
    device->SetTransform(TS_VIEW, view);
    DrawQuad(0, 0, 2, 2, 0xFFFFFFFFu);
    std::vector<std::uint32_t> px = ReadBackBuffer();
    EXPECT_EQ(px[0] & 0xFFFFFF, 0u);
    // World and view add up to 4 right and 2 down, so the 2x2 quad covers columns 4 to 5 and rows
    // 2 to 3. This pixel and the next are its opposite corners, and the last one checked lies just
    // outside.
    EXPECT_EQ(px[2 * kWidth + 4] & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(px[3 * kWidth + 5] & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(px[4 * kWidth + 6] & 0xFFFFFF, 0u);
}

TEST_P(D3D9DrawTest, DrawsNeedAScene)
{
    // FillQuad writes the vertices without drawing, so the draw can be tried by hand outside a
    // scene.
    FillQuad(0, 0, kWidth, kHeight, 0xFFFFFFFFu);
    device->SetStreamSource(0, quad, 0, sizeof(Vertex));
    EXPECT_EQ(device->DrawPrimitive(PT_TRIANGLELIST, 0, 2), ERR_INVALID_CALL);
    ASSERT_EQ(device->BeginScene(), RESULT_OK);
    // The refused second call must leave the first scene open: the EndScene below still succeeds,
    // and only the one after it fails.
    EXPECT_EQ(device->BeginScene(), ERR_INVALID_CALL);
    // Three triangles need nine vertices, more than quad holds.
    EXPECT_EQ(device->DrawPrimitive(PT_TRIANGLELIST, 0, 3), ERR_INVALID_CALL) << "beyond the buffer";
    EXPECT_EQ(device->EndScene(), RESULT_OK);
    EXPECT_EQ(device->EndScene(), ERR_INVALID_CALL);
}

// Draws of consecutive ranges of one buffer with no state change between them go to GL as one draw; any
// change, a gap in the range or a read of the target issues what is pending first, so the picture is the
// same as with one GL draw each.
TEST_P(D3D9DrawTest, ConsecutiveDrawsThatShareEveryStateBecomeOneGlDraw)
{
    UseDiffuseOnly();
    VertexBuffer* strip = nullptr;
    ASSERT_EQ(
        device->CreateVertexBuffer(4 * 6 * sizeof(Vertex), 0, kVertexFvf, POOL_MANAGED, &strip, nullptr),
        RESULT_OK);
    // Four 2x8 columns side by side, from left to right; the third is red, the others white.
    std::vector<Vertex> v;
    for (int c = 0; c < 4; ++c) {
        const float x0 = 2.0f * c - 0.5f, x1 = x0 + 2, y0 = -0.5f, y1 = kHeight - 0.5f;
        const std::uint32_t colour = c == 2 ? 0xFFFF0000u : 0xFFFFFFFFu;
        // Six vertices for each column, so column c starts at vertex 6 x c and neighbouring
        // columns are consecutive ranges of the buffer. The corners run clockwise on screen, which
        // keeps them visible under CULL_CCW too.
        for (auto [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}})
            v.push_back({x, y, 0, colour, 0, 0});
    }
    void* data = nullptr;
    ASSERT_EQ(strip->Lock(0, 0, &data, 0), RESULT_OK);
    std::memcpy(data, v.data(), v.size() * sizeof(Vertex));
    ASSERT_EQ(strip->Unlock(), RESULT_OK);
    device->SetStreamSource(0, strip, 0, sizeof(Vertex));
    struct Case {
        const char* what;
        // -1 sets CULL_CCW, a real change; -2 sets CULL_NONE, the mode already in force, which
        // must not split the run.
        std::vector<int> columns; // drawn in this order, a negative entry changes the cull mode first
        // In "a gap", columns 0 and 1 join as vertices 0 to 11, but column 3 starts at 18 instead
        // of 12 and needs a second draw. In "out of order", column 1 ends at vertex 11 and column
        // 0 starts again at 0, so two draws remain.
        std::uint32_t glDraws;
    } cases[] = {
        {"one run", {0, 1, 2, 3}, 1},
        {"a gap", {0, 1, 3}, 2},
        {"out of order", {1, 0}, 2},
        {"a state change", {0, 1, -1, 2, 3}, 2},
        {"an unchanged state set again", {0, 1, -2, 2, 3}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        // Set anew for every case, since "a state change" leaves CULL_CCW behind and the -2 entry
        // counts as unchanged only if CULL_NONE is in force.
        device->SetRenderState(RS_CULLMODE, CULL_NONE);
        // The counter keeps running over the cases, so only the difference from here on is
        // compared.
        const std::uint32_t before = Controls().glDraws;
        ASSERT_EQ(device->BeginScene(), RESULT_OK);
        for (int column : c.columns) {
            if (column < 0)
                device->SetRenderState(RS_CULLMODE, column == -1 ? CULL_CCW : CULL_NONE);
            else
                EXPECT_EQ(device->DrawPrimitive(PT_TRIANGLELIST, 6 * column, 2), RESULT_OK);
        }
        ASSERT_EQ(device->EndScene(), RESULT_OK);
        // The pixels are read before the counter is checked, because the read issues any draw
        // still pending; counted earlier, the last run could be missing.
        std::vector<std::uint32_t> px = ReadBackBuffer();
        EXPECT_EQ(Controls().glDraws - before, c.glDraws);
        for (int column = 0; column < 4; ++column) {
            const bool drawn = std::count(c.columns.begin(), c.columns.end(), column) > 0;
            const std::uint32_t expected = !drawn ? 0u : column == 2 ? 0xFF0000u : 0xFFFFFFu;
            // The top and bottom rows are both sampled, in the right-hand pixel of the column: for
            // column 2 that is x = 5.
            for (std::uint32_t y : {0u, kHeight - 1})
                EXPECT_EQ(px[y * kWidth + 2 * column + 1] & 0xFFFFFF, expected) << "column " << column;
        }
    }
    device->SetStreamSource(0, nullptr, 0, 0);
    strip->Release();
}

// With an OpenGL device window each frame is drawn in the window and shown by a swap; a window of another
// size, or a depth buffer bound during the frame, keeps the frame in the offscreen back buffer.
TEST_P(D3D9DrawTest, FramesAreDrawnInTheWindowWhenItCanHoldThem)
{
    UseDiffuseOnly();
    device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    DrawQuad(0, 0, 4, 4, 0xFF00FF00u);
    // The counter goes up once for a frame drawn in the window and stays at 0 in the offscreen
    // runs, so it tells which path was taken even though the pixels agree.
    EXPECT_EQ(Controls().windowFrames, GetParam() ? 1u : 0u);
    EXPECT_EQ(ReadBackBuffer()[0], 0xFF00FF00u);
    EXPECT_EQ(device->Present(nullptr, nullptr, 0, nullptr), RESULT_OK);
    EXPECT_EQ(ReadBackBuffer()[0], 0xFF00FF00u) << "until the next frame begins, the frame shown reads back";

    // The next frame begins afresh; a depth buffer bound halfway moves it offscreen with what it holds.
    Surface* depth = nullptr;
    ASSERT_EQ(device->CreateDepthStencilSurface(kWidth, kHeight, FMT_D24S8, 0, 0, 1, &depth, nullptr),
              RESULT_OK);
    device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    DrawQuad(0, 0, 4, 4, 0xFF0000FFu);
    EXPECT_EQ(Controls().windowFrames, GetParam() ? 2u : 0u);
    ASSERT_EQ(device->SetDepthStencilSurface(depth), RESULT_OK);
    // The new depth surface is never cleared, so depth testing is switched off to keep its
    // contents from rejecting the second quad.
    device->SetRenderState(RS_ZENABLE, 0);
    DrawQuad(4, 4, 8, 8, 0xFFFF0000u);
    std::vector<std::uint32_t> px = ReadBackBuffer();
    // The three pixels cover what the move must preserve or allow: the blue quad drawn before it,
    // the red one drawn after it, and the cleared background touched by neither.
    EXPECT_EQ(px[0], 0xFF0000FFu) << Hex(px[0]);
    EXPECT_EQ(px[kWidth * kHeight - 1], 0xFFFF0000u) << Hex(px[kWidth * kHeight - 1]);
    EXPECT_EQ(px[kWidth - 1], 0xFF000000u) << Hex(px[kWidth - 1]);
    EXPECT_EQ(device->Present(nullptr, nullptr, 0, nullptr), RESULT_OK);
    // Unbound before the release, and also so that the depth buffer no longer keeps the following
    // frame out of the window.
    ASSERT_EQ(device->SetDepthStencilSurface(nullptr), RESULT_OK);
    depth->Release();

    if (window) {
        SDL_SetWindowSize(window, kWidth + 2, kHeight);
        DrawQuad(0, 0, 4, 4, 0xFF00FF00u);
        // Still 2, as after the frame before: the window is now two pixels wider than the back
        // buffer, so this frame is drawn offscreen, and the pixel must read back the same.
        EXPECT_EQ(Controls().windowFrames, 2u) << "a window of another size";
        EXPECT_EQ(ReadBackBuffer()[0], 0xFF00FF00u);
        EXPECT_EQ(device->Present(nullptr, nullptr, 0, nullptr), RESULT_OK);
    }
}

// The two values reach the tests through GetParam, and the function turns them into name suffixes,
// so each test appears once ending in Offscreen and once in Window and can be filtered by either.
INSTANTIATE_TEST_SUITE_P(Targets, D3D9DrawTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Window") : std::string("Offscreen");
                         });

} // namespace
} // namespace D3D9Test
