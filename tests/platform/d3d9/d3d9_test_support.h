// A fixture for the Direct3D 9 stand-in tests: SDL's offscreen video driver, one device on a small back
// buffer (its device window, when drawIntoWindow is set, an OpenGL window of the back buffer's size, into
// whose framebuffer the device then draws its frames), and helpers that draw screen-space quads and read
// the back buffer back.
#pragma once

#include "platform/d3d9/d3d9.h"
#include "platform/gl_format.h"
#include "support/offscreen_video.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace D3D9Test {

using namespace Tovik::D3D9;

using TovikTest::Channel;
using TovikTest::Hex;
using TovikTest::NearRgb;
using TovikTest::OffscreenVideo;

// Field order and sizes must match kVertexFvf: three floats of position, a packed colour, then one
// pair of texture coordinates, 12 + 4 + 8 = 24 bytes. DrawQuad passes sizeof(Vertex) as the
// stride, so an added field needs a matching FVF flag.
struct Vertex {
    float x, y, z;
    std::uint32_t diffuse;
    float u, v;
};
constexpr std::uint32_t kVertexFvf = FVF_XYZ | FVF_DIFFUSE | FVF_TEX1;

class DeviceFixture : public ::testing::Test {
protected:
    static constexpr std::uint32_t kWidth = 8;
    static constexpr std::uint32_t kHeight = 8;

    OffscreenVideo video;
    Direct3D* d3d = nullptr;
    Device* device = nullptr;
    // One buffer of six vertices serves every quad; DrawQuad refills it each time, even for two
    // quads in the same frame.
    VertexBuffer* quad = nullptr;
    PresentParameters pp;
    // Read once in SetUp, so a derived fixture has to set it before calling DeviceFixture::SetUp.
    bool drawIntoWindow = false;
    SDL_Window* window = nullptr;

    // A skip or a failed assertion returns from this function only and can leave device null. A
    // derived SetUp therefore checks device before using it, and TearDown checks each pointer.
    void SetUp() override
    {
        // The controls outlive a fixture, so they are reset at both ends: tests compare counters
        // with absolute values, and a forced cooperative level must not reach the next test.
        ResetControls();
        if (!IsGlAvailable())
            GTEST_SKIP() << "no OpenGL 3.3 core context on this machine";
        if (drawIntoWindow) {
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
            // SDL applies OpenGL attributes when a window is created, so the format is asked for
            // before SDL_CreateWindow.
            Tovik::RequestGlSurfaceFormat();
            window = SDL_CreateWindow("frame", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
            ASSERT_NE(window, nullptr) << SDL_GetError();
            // The device window is named by its SDL window id, not by a pointer.
            pp.hDeviceWindow = SDL_GetWindowID(window);
            Controls().offscreenWindowFrames = true;
        }
        d3d = Direct3DCreate(SDK_VERSION);
        ASSERT_NE(d3d, nullptr);
        pp.BackBufferWidth = kWidth;
        pp.BackBufferHeight = kHeight;
        pp.BackBufferFormat = FMT_X8R8G8B8;
        pp.BackBufferCount = 1;
        pp.SwapEffect = SWAPEFFECT_DISCARD;
        pp.Windowed = 1;
        pp.PresentationInterval = PRESENT_INTERVAL_IMMEDIATE;
        ASSERT_EQ(d3d->CreateDevice(0, DEVTYPE_HAL, 0, CREATE_HARDWARE_VERTEXPROCESSING, &pp, &device),
                  RESULT_OK);
        ASSERT_EQ(device->CreateVertexBuffer(6 * sizeof(Vertex), USAGE_WRITEONLY, kVertexFvf, POOL_MANAGED,
                                             &quad, nullptr),
                  RESULT_OK);
        SetScreenProjection(kWidth, kHeight);
        device->SetFVF(kVertexFvf);
        // Direct3D 9 starts with lighting on and back faces culled; with both off, quads show
        // their vertex colour whatever their winding. A test that resets the device sets this
        // state again.
        device->SetRenderState(RS_LIGHTING, 0);
        device->SetRenderState(RS_CULLMODE, CULL_NONE);
    }

    void TearDown() override
    {
        // The vertex buffer goes before the device, whose own release is expected to bring its
        // count to zero.
        if (quad)
            quad->Release();
        if (device) {
            EXPECT_EQ(device->Release(), 0u);
        }
        if (d3d)
            d3d->Release();
        if (window) {
            SDL_DestroyWindow(window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        ResetControls();
    }

    // A projection that maps screen pixels (y down) of a w x h target to clip space.
    void SetScreenProjection(std::uint32_t w, std::uint32_t h)
    {
        // Laid out for row vectors: x becomes 2x/w - 1 and y becomes 1 - 2y/h. With w = 8, x = 0
        // lands on -1 and x = 8 on 1; y = 0 lands on 1, the top.
        float m[16] = {2.0f / w, 0, 0, 0, 0, -2.0f / h, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
        device->SetTransform(TS_PROJECTION, m);
    }

    // A quad over pixels [x0, x1) x [y0, y1), texture coordinates 0..1, one diffuse colour.
    void FillQuad(float x0, float y0, float x1, float y1, std::uint32_t diffuse)
    {
        // Pixel centres lie on integer coordinates: edges half a pixel before them cover whole pixels.
        x0 -= 0.5f, y0 -= 0.5f, x1 -= 0.5f, y1 -= 0.5f;
        // Two triangles share the diagonal from top left to bottom right. For (0, 0, 4, 8) the x
        // edges are -0.5 and 3.5, so columns 0 to 3 are filled and column 4 is not.
        Vertex v[6] = {{x0, y0, 0, diffuse, 0, 0}, {x1, y0, 0, diffuse, 1, 0}, {x1, y1, 0, diffuse, 1, 1},
                       {x0, y0, 0, diffuse, 0, 0}, {x1, y1, 0, diffuse, 1, 1}, {x0, y1, 0, diffuse, 0, 1}};
        void* data = nullptr;
        ASSERT_EQ(quad->Lock(0, 0, &data, 0), RESULT_OK);
        std::memcpy(data, v, sizeof(v));
        ASSERT_EQ(quad->Unlock(), RESULT_OK);
    }

    void DrawQuad(float x0, float y0, float x1, float y1, std::uint32_t diffuse)
    {
        FillQuad(x0, y0, x1, y1, diffuse);
        device->SetStreamSource(0, quad, 0, sizeof(Vertex));
        ASSERT_EQ(device->BeginScene(), RESULT_OK);
        EXPECT_EQ(device->DrawPrimitive(PT_TRIANGLELIST, 0, 2), RESULT_OK);
        ASSERT_EQ(device->EndScene(), RESULT_OK);
    }

    // Alpha is set along with colour, so a test that later switches only the colour stage to a
    // texture still takes alpha from the vertices.
    void UseDiffuseOnly()
    {
        device->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
        device->SetTextureStageState(0, TSS_COLORARG1, TA_DIFFUSE);
        device->SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG1);
        device->SetTextureStageState(0, TSS_ALPHAARG1, TA_DIFFUSE);
    }

    // The pixels of a surface (0xAARRGGBB words, top row first).
    std::vector<std::uint32_t> ReadSurface(Surface* source)
    {
        SurfaceDesc desc;
        source->GetDesc(&desc);
        Surface* memory = nullptr;
        std::vector<std::uint32_t> out;
        // GetRenderTargetData needs a system-memory surface of the source's size and format. X8
        // leaves the top byte without meaning, so callers mask it off. A failed step returns an
        // empty vector.
        if (device->CreateOffscreenPlainSurface(desc.Width, desc.Height, FMT_X8R8G8B8, POOL_SYSTEMMEM,
                                                &memory, nullptr) != RESULT_OK)
            return out;
        if (device->GetRenderTargetData(source, memory) == RESULT_OK) {
            LockedRect lr;
            if (memory->LockRect(&lr, nullptr, LOCK_READONLY) == RESULT_OK) {
                // Pitch is in bytes and may exceed the row's width, hence the division by 4 to
                // index words: with a pitch of 32, row 1 starts at word 8.
                for (std::uint32_t y = 0; y < desc.Height; ++y)
                    for (std::uint32_t x = 0; x < desc.Width; ++x)
                        out.push_back(static_cast<const std::uint32_t*>(lr.pBits)[y * lr.Pitch / 4 + x]);
                memory->UnlockRect();
            }
        }
        memory->Release();
        return out;
    }

    std::vector<std::uint32_t> ReadBackBuffer()
    {
        Surface* back = nullptr;
        EXPECT_EQ(device->GetBackBuffer(0, 0, BACKBUFFER_TYPE_MONO, &back), RESULT_OK);
        std::vector<std::uint32_t> out = ReadSurface(back);
        back->Release();
        return out;
    }

    // Takes 32-bit formats only, as each row copies w * 4 bytes; argb must hold w * h texels. The
    // caller releases the texture.
    Texture* MakeTexture(std::uint32_t w, std::uint32_t h, std::uint32_t format,
                         const std::vector<std::uint32_t>& argb)
    {
        Texture* t = nullptr;
        EXPECT_EQ(device->CreateTexture(w, h, 1, 0, format, POOL_MANAGED, &t, nullptr), RESULT_OK);
        if (!t)
            return nullptr;
        LockedRect lr;
        EXPECT_EQ(t->LockRect(0, &lr, nullptr, 0), RESULT_OK);
        for (std::uint32_t y = 0; y < h; ++y)
            std::memcpy(static_cast<std::uint8_t*>(lr.pBits) + y * lr.Pitch, argb.data() + y * w, w * 4);
        EXPECT_EQ(t->UnlockRect(0), RESULT_OK);
        return t;
    }
};

} // namespace D3D9Test
