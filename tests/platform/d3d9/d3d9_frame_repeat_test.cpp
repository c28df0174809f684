// Frames that repeat the one on screen: once three presented frames in a row were the same, a frame that
// is the same again is presented by leaving the shown one there, and any difference (a colour, a texture's
// pixels, a window that may have lost its picture) draws it. Offscreen and in a window's framebuffer.
#include "d3d9_test_support.h"

namespace D3D9Test {
namespace {

class D3D9FrameRepeatTest : public DeviceFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        drawIntoWindow = GetParam();
        DeviceFixture::SetUp();
        if (device)
            UseDiffuseOnly();
    }

    // One frame: the back buffer cleared whole, then a quad over its left half.
    void Frame(std::uint32_t background, std::uint32_t colour)
    {
        ASSERT_EQ(device->Clear(0, nullptr, CLEAR_TARGET, background, 1.0f, 0), RESULT_OK);
        DrawQuad(0, 0, kWidth / 2, kHeight, colour);
        ASSERT_EQ(device->Present(nullptr, nullptr, 0, nullptr), RESULT_OK);
    }

    // Presents the same frame until the device leaves it on screen: the fourth, or the fifth where the
    // window's events since its making (shown, exposed) have the first held-back frame drawn.
    void SettleOn(std::uint32_t background, std::uint32_t colour)
    {
        const std::uint32_t repeated = Controls().repeatedFrames;
        for (int i = 0; i < 5 && Controls().repeatedFrames == repeated; ++i)
            Frame(background, colour);
        ASSERT_EQ(Controls().repeatedFrames, repeated + 1);
    }

    // A one-texel texture the quads then show as it is.
    Texture* UseTexture(std::uint32_t argb)
    {
        Texture* t = MakeTexture(1, 1, FMT_A8R8G8B8, {argb});
        if (!t)
            return nullptr;
        device->SetTexture(0, t);
        device->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
        device->SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
        return t;
    }

    void ExpectPicture(std::uint32_t background, std::uint32_t colour)
    {
        std::vector<std::uint32_t> px = ReadBackBuffer();
        ASSERT_EQ(px.size(), kWidth * kHeight);
        EXPECT_EQ(px[0] & 0xFFFFFF, colour & 0xFFFFFF) << Hex(px[0]);
        EXPECT_EQ(px[kWidth - 1] & 0xFFFFFF, background & 0xFFFFFF) << Hex(px[kWidth - 1]);
    }
};

TEST_P(D3D9FrameRepeatTest, ARepeatedFrameIsNotDrawnAgainAndStaysOnScreen)
{
    SettleOn(0xFF000000u, 0xFF00FF00u);
    EXPECT_LE(Controls().presents, 5u);
    const std::uint32_t glDraws = Controls().glDraws, presents = Controls().presents;
    for (int i = 0; i < 5; ++i)
        Frame(0xFF000000u, 0xFF00FF00u);
    EXPECT_EQ(Controls().repeatedFrames, 6u);
    EXPECT_EQ(Controls().glDraws, glDraws) << "nothing drawn for a repeated frame";
    EXPECT_EQ(Controls().presents, presents + 5) << "each is still a present";
    ExpectPicture(0xFF000000u, 0xFF00FF00u);
}

// What changes a frame: its vertices, its clear colour, a texture's pixels between frames.
TEST_P(D3D9FrameRepeatTest, AFrameThatDiffersFromTheOneShownIsDrawnAtItsPresent)
{
    SettleOn(0xFF000000u, 0xFF00FF00u);
    Frame(0xFF000000u, 0xFFFF0000u);
    ExpectPicture(0xFF000000u, 0xFFFF0000u);
    SettleOn(0xFF000000u, 0xFFFF0000u);
    Frame(0xFF0000FFu, 0xFFFF0000u);
    ExpectPicture(0xFF0000FFu, 0xFFFF0000u);

    Texture* t = UseTexture(0xFF00FFFFu);
    ASSERT_NE(t, nullptr);
    SettleOn(0xFF000000u, 0xFFFFFFFFu);
    ExpectPicture(0xFF000000u, 0xFF00FFFFu);
    LockedRect lr;
    ASSERT_EQ(t->LockRect(0, &lr, nullptr, 0), RESULT_OK);
    *static_cast<std::uint32_t*>(lr.pBits) = 0xFFFFFF00u;
    ASSERT_EQ(t->UnlockRect(0), RESULT_OK);
    const std::uint32_t repeated = Controls().repeatedFrames;
    Frame(0xFF000000u, 0xFFFFFFFFu);
    EXPECT_EQ(Controls().repeatedFrames, repeated) << "the same draws of new pixels are a new frame";
    ExpectPicture(0xFF000000u, 0xFFFFFF00u);
    device->SetTexture(0, nullptr);
    t->Release();
}

// A frame only recorded so far is drawn as it stands before anything reads it or changes what it drew
// with: a texture's pixels changed halfway, the back buffer read halfway, a texture released halfway.
TEST_P(D3D9FrameRepeatTest, AFrameHeldBackIsDrawnBeforeItIsReadOrItsTextureChanges)
{
    Texture* t = UseTexture(0xFF0000FFu);
    ASSERT_NE(t, nullptr);
    auto paint = [&](std::uint32_t argb) {
        LockedRect lr;
        ASSERT_EQ(t->LockRect(0, &lr, nullptr, 0), RESULT_OK);
        *static_cast<std::uint32_t*>(lr.pBits) = argb;
        ASSERT_EQ(t->UnlockRect(0), RESULT_OK);
    };
    // Both halves drawn with the texture; between them, its pixels changed or the back buffer read.
    auto frame = [&](std::uint32_t paintHalfway, std::uint32_t readHalfway) {
        ASSERT_EQ(device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0), RESULT_OK);
        DrawQuad(0, 0, kWidth / 2, kHeight, 0xFFFFFFFFu);
        if (readHalfway) {
            std::vector<std::uint32_t> px = ReadBackBuffer();
            EXPECT_EQ(px[0] & 0xFFFFFF, readHalfway & 0xFFFFFF) << Hex(px[0]);
            EXPECT_EQ(px[kWidth - 1] & 0xFFFFFF, 0u) << Hex(px[kWidth - 1]);
        }
        if (paintHalfway)
            paint(paintHalfway);
        DrawQuad(kWidth / 2, 0, kWidth, kHeight, 0xFFFFFFFFu);
        ASSERT_EQ(device->Present(nullptr, nullptr, 0, nullptr), RESULT_OK);
    };
    auto settle = [&] {
        const std::uint32_t repeated = Controls().repeatedFrames;
        for (int i = 0; i < 5 && Controls().repeatedFrames == repeated; ++i)
            frame(0, 0);
        ASSERT_EQ(Controls().repeatedFrames, repeated + 1);
    };
    settle();
    frame(0xFFFF0000u, 0);
    std::vector<std::uint32_t> px = ReadBackBuffer();
    EXPECT_EQ(px[0] & 0xFFFFFF, 0x0000FFu) << "the left half drew with the pixels before the change";
    EXPECT_EQ(px[kWidth - 1] & 0xFFFFFF, 0xFF0000u) << "the right half with those after it";

    settle();
    frame(0, 0xFFFF0000u);
    EXPECT_EQ(ReadBackBuffer()[kWidth - 1] & 0xFFFFFF, 0xFF0000u);

    // Released by its holder halfway through a held-back frame, the texture still draws that frame.
    paint(0xFF00FF00u);
    settle();
    ASSERT_EQ(device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0), RESULT_OK);
    DrawQuad(0, 0, kWidth, kHeight, 0xFFFFFFFFu);
    device->SetTexture(0, nullptr);
    t->Release();
    ASSERT_EQ(device->Present(nullptr, nullptr, 0, nullptr), RESULT_OK);
    px = ReadBackBuffer();
    EXPECT_EQ(px[0] & 0xFFFFFF, 0x00FF00u) << Hex(px[0]);
    EXPECT_EQ(px[kWidth - 1] & 0xFFFFFF, 0x00FF00u) << Hex(px[kWidth - 1]);
}

// A frame drawn through a render-target texture repeats when both the texture's drawing and its use do;
// a change in what the texture is drawn with draws the frame.
TEST_P(D3D9FrameRepeatTest, AFrameDrawnThroughARenderTextureRepeatsAndChangesAsAWhole)
{
    Texture* target = nullptr;
    ASSERT_EQ(device->CreateTexture(kWidth, kHeight, 1, USAGE_RENDERTARGET, FMT_X8R8G8B8, POOL_DEFAULT,
                                    &target, nullptr),
              RESULT_OK);
    Surface* surface = nullptr;
    ASSERT_EQ(target->GetSurfaceLevel(0, &surface), RESULT_OK);
    Surface* back = nullptr;
    ASSERT_EQ(device->GetBackBuffer(0, 0, BACKBUFFER_TYPE_MONO, &back), RESULT_OK);
    auto frame = [&](std::uint32_t colour) {
        ASSERT_EQ(device->SetRenderTarget(0, surface), RESULT_OK);
        UseDiffuseOnly();
        ASSERT_EQ(device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0), RESULT_OK);
        DrawQuad(0, 0, kWidth / 2, kHeight, colour);
        ASSERT_EQ(device->SetRenderTarget(0, back), RESULT_OK);
        ASSERT_EQ(device->Clear(0, nullptr, CLEAR_TARGET, 0xFF0000FFu, 1.0f, 0), RESULT_OK);
        device->SetTexture(0, target);
        device->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
        device->SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
        DrawQuad(0, 0, kWidth, kHeight, 0xFFFFFFFFu);
        device->SetTexture(0, nullptr);
        ASSERT_EQ(device->Present(nullptr, nullptr, 0, nullptr), RESULT_OK);
    };
    for (int i = 0; i < 5 && Controls().repeatedFrames == 0; ++i)
        frame(0xFF00FF00u);
    frame(0xFF00FF00u);
    frame(0xFF00FF00u);
    EXPECT_EQ(Controls().repeatedFrames, 3u);
    ExpectPicture(0xFF000000u, 0xFF00FF00u);
    frame(0xFFFF0000u);
    EXPECT_EQ(Controls().repeatedFrames, 3u);
    ExpectPicture(0xFF000000u, 0xFFFF0000u);
    surface->Release();
    back->Release();
    target->Release();
}

// Frames that do not begin by clearing their target whole depend on what it held: they are always drawn,
// and a picture that builds up frame by frame keeps building.
TEST_P(D3D9FrameRepeatTest, FramesThatDrawOverWhatTheTargetHeldAreAlwaysDrawn)
{
    device->SetRenderState(RS_ALPHABLENDENABLE, 1);
    device->SetRenderState(RS_SRCBLEND, BLEND_ONE);
    device->SetRenderState(RS_DESTBLEND, BLEND_ONE);
    ASSERT_EQ(device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0), RESULT_OK);
    for (int i = 0; i < 8; ++i) {
        DrawQuad(0, 0, kWidth, kHeight, 0xFF100000u);
        ASSERT_EQ(device->Present(nullptr, nullptr, 0, nullptr), RESULT_OK);
        if (GetParam())
            break; // a window's framebuffer keeps nothing over a swap
    }
    EXPECT_EQ(Controls().repeatedFrames, 0u);
    if (!GetParam()) {
        const std::uint32_t p = ReadBackBuffer()[0];
        EXPECT_EQ(p & 0xFFFFFF, 0x800000u) << Hex(p);
    }
    // A clear of part of the target is no fresh start either.
    Viewport part{0, 0, kWidth, kHeight / 2, 0.0f, 1.0f};
    ASSERT_EQ(device->SetViewport(&part), RESULT_OK);
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0), RESULT_OK);
        DrawQuad(0, 0, kWidth, kHeight, 0xFF100000u);
        ASSERT_EQ(device->Present(nullptr, nullptr, 0, nullptr), RESULT_OK);
    }
    EXPECT_EQ(Controls().repeatedFrames, 0u);
}

// The window may have lost its picture (shown again, exposed, resized): the next frame is drawn. So is
// every frame while tests ask for it, and the first after a reset.
TEST_P(D3D9FrameRepeatTest, AWindowThatMayHaveLostItsPictureGetsTheFrameDrawn)
{
    SettleOn(0xFF000000u, 0xFF00FF00u);
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    exposed.window.windowID = pp.hDeviceWindow;
    ASSERT_EQ(SDL_PushEvent(&exposed), 1);
    SDL_FlushEvent(SDL_WINDOWEVENT);
    const std::uint32_t glDraws = Controls().glDraws;
    Frame(0xFF000000u, 0xFF00FF00u);
    EXPECT_EQ(Controls().repeatedFrames, 1u);
    EXPECT_GT(Controls().glDraws, glDraws);
    Frame(0xFF000000u, 0xFF00FF00u);
    EXPECT_EQ(Controls().repeatedFrames, 2u) << "the next repeats again";

    Controls().drawRepeatedFrames = true;
    for (int i = 0; i < 5; ++i)
        Frame(0xFF000000u, 0xFF00FF00u);
    EXPECT_EQ(Controls().repeatedFrames, 2u);
    Controls().drawRepeatedFrames = false;

    SettleOn(0xFF000000u, 0xFF00FF00u);
    PresentParameters again = pp;
    ASSERT_EQ(device->Reset(&again), RESULT_OK);
    UseDiffuseOnly();
    device->SetFVF(kVertexFvf);
    device->SetRenderState(RS_LIGHTING, 0);
    device->SetRenderState(RS_CULLMODE, CULL_NONE);
    SetScreenProjection(kWidth, kHeight);
    const std::uint32_t repeated = Controls().repeatedFrames;
    Frame(0xFF000000u, 0xFF00FF00u);
    EXPECT_EQ(Controls().repeatedFrames, repeated);
    ExpectPicture(0xFF000000u, 0xFF00FF00u);
}

// A device lost while a frame is held back forgets it and resets with nothing of it held.
TEST_P(D3D9FrameRepeatTest, ALostDeviceDropsTheFrameHeldBackAndResets)
{
    Texture* t = UseTexture(0xFF00FF00u);
    ASSERT_NE(t, nullptr);
    SettleOn(0xFF000000u, 0xFFFFFFFFu);
    ASSERT_EQ(device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0), RESULT_OK);
    DrawQuad(0, 0, kWidth / 2, kHeight, 0xFFFFFFFFu);
    Controls().cooperativeLevel = ERR_DEVICE_NOT_RESET;
    EXPECT_EQ(device->Present(nullptr, nullptr, 0, nullptr), ERR_DEVICE_LOST);
    device->SetTexture(0, nullptr);
    EXPECT_EQ(t->Release(), 0u) << "the held frame keeps no texture";
    PresentParameters again = pp;
    EXPECT_EQ(device->Reset(&again), RESULT_OK);
}

INSTANTIATE_TEST_SUITE_P(Targets, D3D9FrameRepeatTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Window") : std::string("Offscreen");
                         });

} // namespace
} // namespace D3D9Test
