// SDL's video and cursor calls stay on the main thread: cursors made on another thread are kept as records
// and made SDL cursors when the main thread first shows them.
#include "win32_test_support.h"

#include <thread>

namespace Win32Test {
namespace {

TEST(Win32MainThread, VideoAndCursorsOffTheMainThreadWaitForIt)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ShutdownWindowing();
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "another part of the process holds SDL's video";
    EXPECT_TRUE(OnMainThread());

    const std::vector<std::uint32_t> pixels(16, 0xFF112233u);
    HCursor made = nullptr;
    HCursor arrow = nullptr;
    bool video = true;
    bool onMain = true;
    std::uint32_t ticks = 0;
    std::thread other([&] {
        onMain = OnMainThread();
        video = EnsureVideo();
        made = CreateCursorFromPixels(pixels.data(), 4, 4, 1, 1);
        arrow = LoadStandardCursor(CURSOR_ARROW);
        GetSystemMetric(METRIC_SCREEN_WIDTH);
        ticks = NowMs() + 1;
    });
    other.join();
    EXPECT_FALSE(onMain);
    EXPECT_FALSE(video);
    ASSERT_NE(made, nullptr);
    ASSERT_NE(arrow, nullptr);
    EXPECT_NE(ticks, 0u);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u); // nothing started video on the other thread
    EXPECT_FALSE(made->realised);
    EXPECT_FALSE(arrow->realised);
    EXPECT_EQ(made->pixels, pixels);

    // The main thread starts video and realises the cursors when it shows them.
    ASSERT_TRUE(EnsureVideo());
    WindowClassDesc desc;
    desc.procedure = &DefaultWindowProc;
    desc.className = u"TovikMainThreadClass";
    ASSERT_TRUE(RegisterWindowClass(desc));
    HWindow window = CreateAppWindow(0, u"TovikMainThreadClass", u"Test", STYLE_WINDOWED_GAME, 0, 0, 64, 64,
                                     nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    SetClassCursor(window, made);
    SetClassCursor(window, arrow);
    EXPECT_TRUE(made->realised);
    EXPECT_TRUE(arrow->realised);
    ShutdownWindowing();
}

} // namespace
} // namespace Win32Test
