// The game window on a video driver with OpenGL: it is made as an OpenGL window, so the Direct3D 9
// stand-in draws each frame straight into its framebuffer and shows it with a swap at the presentation
// interval asked for; on a driver without OpenGL it is a plain window.
#include "platform/d3d9/d3d9.h"
#include "platform/win32/win32_internal.h"
#include "platform/win32/win32_window.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Tovik;
using namespace Tovik::Win32;

namespace {

LResult Procedure(HWindow w, std::uint32_t message, WParam wParam, LParam lParam)
{
    return DefaultWindowProc(w, message, wParam, lParam);
}

HWindow MakeGameWindow(const char* driver)
{
    setenv("SDL_VIDEODRIVER", driver, 1);
    WindowClassDesc desc;
    desc.procedure = &Procedure;
    desc.className = u"TovikGlWindowTest";
    RegisterWindowClass(desc);
    return CreateAppWindow(0, u"TovikGlWindowTest", u"Game", STYLE_WINDOWED_GAME, 10, 10, 70, 69, nullptr,
                           nullptr, nullptr, nullptr);
}

} // namespace

TEST(GameWindow, IsAnOpenGlWindowThatTheDeviceDrawsInto)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!D3D9::IsGlAvailable())
        GTEST_SKIP() << "no OpenGL 3.3 core context on this machine";
    HWindow window = MakeGameWindow("offscreen");
    ASSERT_NE(window, nullptr);
    EXPECT_NE(SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_OPENGL, 0u);
    Rect client;
    ASSERT_TRUE(GetClientRectangle(window, client));

    D3D9::ResetControls();
    D3D9::Controls().offscreenWindowFrames = true; // the window keeps the size it was made with
    D3D9::Direct3D* d3d = D3D9::Direct3DCreate(D3D9::SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    D3D9::PresentParameters pp;
    pp.BackBufferWidth = std::uint32_t(client.Width());
    pp.BackBufferHeight = std::uint32_t(client.Height());
    pp.BackBufferFormat = D3D9::FMT_X8R8G8B8;
    pp.SwapEffect = D3D9::SWAPEFFECT_DISCARD;
    pp.Windowed = 1;
    pp.hDeviceWindow = window->sdlId;
    pp.PresentationInterval = D3D9::PRESENT_INTERVAL_ONE;
    D3D9::Device* device = nullptr;
    ASSERT_EQ(d3d->CreateDevice(0, D3D9::DEVTYPE_HAL, pp.hDeviceWindow,
                                D3D9::CREATE_HARDWARE_VERTEXPROCESSING, &pp, &device),
              D3D9::RESULT_OK);
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_EQ(device->Clear(0, nullptr, D3D9::CLEAR_TARGET, 0xFF204060u, 1.0f, 0), D3D9::RESULT_OK);
        EXPECT_EQ(device->Present(nullptr, nullptr, 0, nullptr), D3D9::RESULT_OK);
    }
    EXPECT_EQ(D3D9::Controls().windowFrames, 2u);
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 1) << "vertical sync, as the presentation interval asks";
    EXPECT_EQ(device->Release(), 0u);
    d3d->Release();
    D3D9::ResetControls();
    ShutdownWindowing();
}

TEST(GameWindow, IsAPlainWindowWithoutOpenGl)
{
    HWindow window = MakeGameWindow("dummy");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_OPENGL, 0u);
    ShutdownWindowing();
}
