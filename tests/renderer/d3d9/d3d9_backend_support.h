// A fixture for the Direct3D 9 backend tests: the backend initialised on SDL's offscreen driver with a
// 16 x 16 back buffer, in-memory texture files, and helpers that draw quads through the renderer interface
// and read the default window back.
#pragma once

#include "core/stream_memory.h"
#include "platform/d3d9/d3d9.h"
#include "renderer/Source/LowLevel/DirectX9/d3d9_renderer.h"
#include "renderer/texture_files.h"
#include "support/offscreen_video.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace D3D9BackendTest {

using namespace Tovik;

using TovikTest::Hex;
using TovikTest::NearRgb;
using TovikTest::OffscreenVideo;

// The members follow the byte layout of kQuadFlags, because Write takes them as raw vertices:
// position at 0, diffuse at 12, texture coordinates at 16, 24 bytes in all.
struct QuadVertex {
    float x, y, z;
    uint32_t diffuse;
    float u, v;
};
constexpr uint32_t kQuadFlags = VERTEX_POSITION | VERTEX_DIFFUSE | VERTEX_TEX1;

// A window handle that resolves to no window: the device draws into its back buffer only.
constexpr int kNoWindow = 0x7FFF0000;

class BackendFixture : public ::testing::Test {
protected:
    static constexpr int kSize = 16;

    OffscreenVideo video;
    std::shared_ptr<cD3D9Renderer> renderer;
    std::shared_ptr<IVertexBuffer> quad;
    std::map<std::string, std::string> files;
    TextureFileOpener previousOpener;

    // Faults and controls to set before Init.
    virtual void BeforeInit() {}

    void SetUp() override
    {
        D3D9::ResetControls();
        if (!D3D9::IsGlAvailable())
            GTEST_SKIP() << "no OpenGL 3.3 core context on this machine";
        // The opener captures this fixture, so TearDown has to put the previous one back before
        // the fixture goes away. A name not in files gives an empty pointer.
        previousOpener =
            SetTextureFileOpener([this](const std::string& name, bool) -> std::shared_ptr<IStreamReader> {
                auto it = files.find(name);
                if (it == files.end())
                    return {};
                return std::make_shared<CMemoryStreamReader>(
                    it->second.data(), static_cast<unsigned>(it->second.size()), name.c_str());
            });
        // Runs after the controls are reset, so that faults set here last into device creation.
        BeforeInit();
        renderer = std::dynamic_pointer_cast<cD3D9Renderer>(CreateD3D9Renderer());
        ASSERT_NE(renderer, nullptr);
        ASSERT_TRUE(renderer->Init(OsWinData(kNoWindow), kSize, kSize));
        quad = renderer->CreateVertexBuffer(kQuadFlags, 6);
        ASSERT_NE(quad, nullptr);
        matrix4 ortho;
        MakeOrthoMatrix(ortho, kSize, kSize, -1, 1);
        renderer->SetProjTransform(ortho);
        renderer->SetViewTransform(matrix4{});
        // Direct3D 9 puts pixel centres on whole coordinates; the half-pixel offset lets a quad
        // from 0 to 16 cover exactly 16 pixels.
        renderer->EnableHalfPixelOffset(true);
    }

    void TearDown() override
    {
        quad.reset();
        // GoogleTest also runs TearDown after a skipped or failed SetUp, when there may be no
        // renderer. The quad is released first, while its device still exists.
        if (renderer)
            renderer->Shutdown();
        renderer.reset();
        SetTextureFileOpener(previousOpener);
        D3D9::ResetControls();
    }

    void FillQuad(float x0, float y0, float x1, float y1, uint32_t diffuse)
    {
        // Two triangles share the diagonal from (x0, y0) to (x1, y1), and the texture coordinates
        // run from 0 to 1 across the quad.
        QuadVertex v[6] = {{x0, y0, 0, diffuse, 0, 0}, {x1, y0, 0, diffuse, 1, 0},
                           {x1, y1, 0, diffuse, 1, 1}, {x0, y0, 0, diffuse, 0, 0},
                           {x1, y1, 0, diffuse, 1, 1}, {x0, y1, 0, diffuse, 0, 1}};
        ASSERT_TRUE(quad->Write(0, 6, v));
    }

    // One frame: clear to the background, draw a full-target quad, end the frame.
    void DrawFrame(uint32_t background, uint32_t diffuse, float x0 = 0, float y0 = 0, float x1 = kSize,
                   float y1 = kSize)
    {
        // A failed ASSERT in here leaves only this helper; the calling test goes on.
        FillQuad(x0, y0, x1, y1, diffuse);
        renderer->SetClearColor(Unpack(background));
        ASSERT_TRUE(renderer->BeginScene());
        renderer->Clear(true, false);
        renderer->SetVertexBuffer(quad);
        renderer->Render(PRIMITIVE_TRIANGLE_LIST);
        ASSERT_TRUE(renderer->EndScene());
    }

    static color Unpack(uint32_t argb)
    {
        // The packed order is ARGB while color takes red first: 0x80FF0080 gives red 1, green 0,
        // blue 0.502, alpha 0.502.
        return color{((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                     ((argb >> 24) & 0xFF) / 255.0f};
    }

    std::vector<uint32_t> ReadTarget(const std::shared_ptr<IRenderTarget>& target)
    {
        // One element per pixel, row by row, so pixel (x, y) is at y * width + x. The check below
        // is an EXPECT because ASSERT cannot be used in a function that returns a value.
        std::vector<uint32_t> px(size_t(target->GetWidth()) * target->GetHeight());
        EXPECT_TRUE(
            target->ReadPixels(reinterpret_cast<uint8_t*>(px.data()), static_cast<uint32_t>(px.size() * 4)));
        return px;
    }

    std::vector<uint32_t> ReadWindow() { return ReadTarget(renderer->GetRenderWindow()); }
};

} // namespace D3D9BackendTest
