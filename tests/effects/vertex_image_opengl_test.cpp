// The vertex image drawn through the Direct3D 9 backend over OpenGL (SDL's offscreen driver): a textured
// grid, and the same grid after an in-place update pulled one corner in, read back from the window.
#include "effects/vertex_image.h"
#include "gfx/gfx_custom_2d.h"
#include "gfx/gfx_scene.h"
#include "gfx/gfx_test_support.h"
#include "platform/d3d9/d3d9.h"
#include "platform/host.h"
#include "support/offscreen_video.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace VertexImageOpenGlTest {

using namespace Tovik;
using namespace TovikTest;

// A window handle that resolves to no window: the device draws into its back buffer only.
class ClothBackBufferHost : public IHost {
public:
    WindowHandle GetWindowHandle() override { return reinterpret_cast<WindowHandle>(intptr_t(0x7FFF0000)); }
};

class VertexImageOpenGlTest : public ::testing::Test {
protected:
    static constexpr int kSize = 32;

    void SetUp() override
    {
        D3D9::ResetControls();
        if (!D3D9::IsGlAvailable())
            GTEST_SKIP() << "no OpenGL 3.3 core context on this machine";
        files->Put("red.png", MakeRgbaPng(8, 8, 0xFFFF0000));
        renderer = std::make_shared<CGfxRenderer>();
        renderer->SetFileSystem(files);
        renderer->SetResolution(kSize, kSize, kSize, kSize);
        ASSERT_TRUE(renderer->Init(renderer, &host, 3));
        if (renderer->GetBackend()->GetRendererType() != 0)
            GTEST_SKIP() << "the Direct3D 9 backend did not start";
        scene = renderer->CreateScene2D();
    }
    void TearDown() override
    {
        drawable.reset();
        scene.reset();
        if (renderer)
            renderer->Shutdown();
        renderer.reset();
        D3D9::ResetControls();
    }
    std::vector<uint32_t> Frame()
    {
        auto viewport = renderer->CreateViewport();
        viewport->SetColor({0.0f, 0.0f, 0.0f, 1.0f});
        renderer->RenderScene(nullptr, viewport, scene);
        EXPECT_TRUE(renderer->Render());
        std::shared_ptr<IRenderTarget> window = renderer->GetBackend()->GetRenderWindow();
        std::vector<uint32_t> pixels(size_t(window->GetWidth()) * window->GetHeight());
        EXPECT_TRUE(
            window->ReadPixels(reinterpret_cast<uint8_t*>(pixels.data()), uint32_t(pixels.size() * 4)));
        return pixels;
    }
    static uint32_t At(const std::vector<uint32_t>& px, int x, int y)
    {
        return px[size_t(y) * kSize + size_t(x)];
    }

    OffscreenVideo video;
    ClothBackBufferHost host;
    std::shared_ptr<FakeFileSystem> files = std::make_shared<FakeFileSystem>();
    std::shared_ptr<CGfxRenderer> renderer;
    std::shared_ptr<IGfxScene2D> scene;
    std::shared_ptr<IGfxAnimatedCustom2D> drawable;
};

TEST_F(VertexImageOpenGlTest, TheGridIsDrawnAndFollowsItsMovedPoints)
{
    drawable = renderer->CreateAnimatedCustom2D();
    ASSERT_TRUE(drawable);
    drawable->SetTextureName("red.png");
    drawable->Load();
    scene->AddObject(drawable);
    CVertexImage image(drawable);
    // Three columns over the whole window; the points are the top row.
    std::vector<vec2> points = {{0, 0}, {16, 0}, {32, 0}};
    ASSERT_TRUE(image.BuildFromPoints(points, kSize, kSize));
    std::vector<uint32_t> px = Frame();
    ASSERT_EQ(px.size(), size_t(kSize * kSize));
    for (int x : {2, 16, 29})
        for (int y : {2, 29}) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            EXPECT_TRUE(NearRgb(At(px, x, y), 0xFFFF0000u, 2)) << Hex(At(px, x, y));
        }

    // The top right corner pulled to the middle: the right cell becomes a triangle-like slant, and its top
    // right is empty while its bottom stays covered.
    points[2] = {16, 0};
    ASSERT_TRUE(image.UpdatePositions(points));
    px = Frame();
    EXPECT_TRUE(NearRgb(At(px, 29, 2), 0xFF000000u, 2)) << Hex(At(px, 29, 2));
    EXPECT_TRUE(NearRgb(At(px, 29, 30), 0xFFFF0000u, 2)) << Hex(At(px, 29, 30));
    EXPECT_TRUE(NearRgb(At(px, 8, 2), 0xFFFF0000u, 2)) << Hex(At(px, 8, 2));
}

} // namespace VertexImageOpenGlTest
