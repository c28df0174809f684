// The graphics renderer on the Direct3D 9 backend over OpenGL (SDL's offscreen driver), drawing into its
// back buffer: a fixture base of the tests that read frames back from the window.
#pragma once

#include "gfx_test_support.h"

#include "gfx/gfx_scene.h"
#include "platform/d3d9/d3d9.h"
#include "platform/host.h"
#include "support/offscreen_video.h"

#include <gtest/gtest.h>

namespace TovikTest {

// A window handle that resolves to no window: the device draws into its back buffer only.
class BackBufferHost : public Tovik::IHost {
public:
    Tovik::WindowHandle GetWindowHandle() override
    {
        return reinterpret_cast<Tovik::WindowHandle>(intptr_t(0x7FFF0000));
    }
};

// Base is ::testing::Test or a parameterised test. The derived fixture's SetUp puts its files and calls
// StartRenderer, then returns when IsSkipped(); drawables made through Keep stay alive (scenes hold them
// weakly).
template <class Base> class OpenGlSceneTest : public Base {
protected:
    void StartRenderer(int width, int height)
    {
        Tovik::D3D9::ResetControls();
        if (!Tovik::D3D9::IsGlAvailable())
            GTEST_SKIP() << "no OpenGL 3.3 core context on this machine";
        renderer = std::make_shared<Tovik::CGfxRenderer>();
        renderer->SetFileSystem(files);
        renderer->SetResolution(width, height, width, height);
        ASSERT_TRUE(renderer->Init(renderer, &host, 3));
        if (renderer->GetBackend()->GetRendererType() != 0)
            GTEST_SKIP() << "the Direct3D 9 backend did not start";
        scene = renderer->CreateScene2D();
    }
    void TearDown() override
    {
        keep.clear();
        scene.reset();
        if (renderer)
            renderer->Shutdown();
        renderer.reset();
        Tovik::D3D9::ResetControls();
    }
    template <class T> std::shared_ptr<T> Keep(const std::shared_ptr<T>& drawable)
    {
        scene->AddObject(drawable);
        keep.push_back(drawable);
        return drawable;
    }
    // One frame of the scene over a viewport cleared to the colour, read back from the window.
    std::vector<uint32_t> Frame(const Tovik::color& clear = {0.0f, 0.0f, 0.0f, 1.0f})
    {
        auto viewport = renderer->CreateViewport();
        viewport->SetColor(clear);
        renderer->RenderScene(nullptr, viewport, scene);
        EXPECT_TRUE(renderer->Render());
        std::shared_ptr<Tovik::IRenderTarget> window = renderer->GetBackend()->GetRenderWindow();
        std::vector<uint32_t> pixels(size_t(window->GetWidth()) * window->GetHeight());
        EXPECT_TRUE(
            window->ReadPixels(reinterpret_cast<uint8_t*>(pixels.data()), uint32_t(pixels.size() * 4)));
        return pixels;
    }

    OffscreenVideo video;
    BackBufferHost host;
    std::shared_ptr<FakeFileSystem> files = std::make_shared<FakeFileSystem>();
    std::shared_ptr<Tovik::CGfxRenderer> renderer;
    std::shared_ptr<Tovik::IGfxScene2D> scene;
    std::vector<std::shared_ptr<Tovik::IGfxObject>> keep;
};

} // namespace TovikTest
