// Tests of the Win32 stand-in layer's windows, placement and message queue, driven by synthetic SDL
// events on SDL's dummy video driver.
#include "win32_test_support.h"

#include "platform/host.h"

#include <atomic>
#include <thread>

namespace Win32Test {
namespace {

// This is where Win32 starts the range for a program's own messages, so it does not collide with a
// system message.
constexpr std::uint32_t MSG_USER_TEST = 0x0400;

class WindowTest : public LayerFixture {};

TEST_F(WindowTest, CreationSendsNcCreateThenCreateWithTheParameter)
{
    // SetUp has already created the window, so its messages are in the list. The assertion stops
    // the test before the two indexes below could run past the end.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0].message, MSG_NCCREATE);
    EXPECT_EQ(seen[1].message, MSG_CREATE);
    // The last argument of CreateAppWindow, the fixture itself, must come back unchanged in the
    // creation record.
    EXPECT_EQ(createParamSeen, this);
    EXPECT_TRUE(IsLiveWindow(window));
    EXPECT_EQ(GetWindowStyle(window), STYLE_WINDOWED_GAME); // hidden: no visible bit
}

TEST_F(WindowTest, ClassRegistrationRefusesDuplicatesAndUnknownClasses)
{
    WindowClassDesc desc;
    desc.procedure = &Procedure;
    desc.className = u"TOVIKTESTCLASS"; // class names ignore ASCII case
    EXPECT_FALSE(RegisterWindowClass(desc));
    EXPECT_EQ(GetLastErrorCode(), ERROR_CODE_CLASS_EXISTS);
    EXPECT_EQ(CreateAppWindow(0, u"NoSuchClass", u"", STYLE_WINDOWED_GAME, 0, 0, 10, 10, nullptr, nullptr,
                              nullptr, nullptr),
              nullptr);
    EXPECT_FALSE(UnregisterWindowClass(u"TovikTestClass", nullptr)); // a window of it exists
    // Once its only window is gone, the class can be unregistered.
    ASSERT_TRUE(DestroyAppWindow(window));
    EXPECT_TRUE(UnregisterWindowClass(u"TovikTestClass", nullptr));
}

TEST_F(WindowTest, RectanglesFollowTheStyleFrames)
{
    Rect r;
    ASSERT_TRUE(GetClientRectangle(window, r));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 640);
    EXPECT_EQ(r.bottom, 480);
    ASSERT_TRUE(GetWindowRectangle(window, r));
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 100);
    // The outer size is added to the position: 100 + 646 = 746 and 100 + 509 = 609.
    EXPECT_EQ(r.right, 746);
    EXPECT_EQ(r.bottom, 609);

    // The adjustment goes from client to outer rectangle, so the frame is added around it: 3 to
    // the left, right and bottom, 26 at the top. That moves left and top below zero.
    Rect windowed{0, 0, 800, 600};
    AdjustRectForStyle(windowed, STYLE_WINDOWED_GAME, false);
    EXPECT_EQ(windowed.left, -3);
    EXPECT_EQ(windowed.top, -26);
    EXPECT_EQ(windowed.right, 803);
    EXPECT_EQ(windowed.bottom, 603);
    Rect full{0, 0, 800, 600};
    AdjustRectForStyle(full, STYLE_FULLSCREEN_GAME, false);
    EXPECT_EQ(full.right - full.left, 800);
    EXPECT_EQ(full.bottom - full.top, 600);

    Point p{10, 20};
    ASSERT_TRUE(ClientToScreenPoint(window, p));
    // The client area starts inside the frame: 100 + 3 + 10 = 113 across and 100 + 26 + 20 = 146
    // down.
    EXPECT_EQ(p.x, 113);
    EXPECT_EQ(p.y, 146);
    ASSERT_TRUE(ScreenToClientPoint(window, p));
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 20);
}

TEST_F(WindowTest, StyleSwitchKeepsTheWindowRectangleAndPlacementAnnouncesTheSize)
{
    // The window is shown first, so the old style returned by the switch includes the visible bit.
    ShowAppWindow(window, SHOW_NORMAL);
    seen.clear();
    EXPECT_EQ(SetWindowStyle(window, STYLE_FULLSCREEN_GAME), STYLE_WINDOWED_GAME | STYLE_VISIBLE);
    Rect r;
    ASSERT_TRUE(GetClientRectangle(window, r));
    EXPECT_EQ(r.right, 646); // the frame is gone, the outer rectangle stayed
    EXPECT_EQ(r.bottom, 509);

    seen.clear();
    ASSERT_TRUE(PlaceWindow(window, INSERT_NOTOPMOST, 0, 0, 1024, 768, PLACE_SHOWWINDOW));
    ASSERT_TRUE(GetWindowRectangle(window, r));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 1024);
    // One placement that both moves and resizes must announce the size once. This style has no
    // frame, so the client size in lParam equals the outer 1024 x 768.
    auto sizes = SeenOf(MSG_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].wParam, SIZE_TYPE_RESTORED);
    EXPECT_EQ(sizes[0].lParam, MakeLParam(1024, 768));

    // Only the size changes with PLACE_NOMOVE (the render window's resize uses 0x202).
    seen.clear();
    // The position 55, 55 is ignored because of PLACE_NOMOVE. The window stays at 0, 0, so its
    // bottom edge is at 600.
    ASSERT_TRUE(PlaceWindow(window, nullptr, 55, 55, 800, 600, PLACE_NOMOVE | PLACE_NOOWNERZORDER));
    ASSERT_TRUE(GetWindowRectangle(window, r));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.bottom, 600);
    EXPECT_EQ(SeenOf(MSG_SIZE).size(), 1u);

    WindowInfo info;
    ASSERT_TRUE(GetWindowInformation(window, info));
    EXPECT_EQ(info.style, STYLE_FULLSCREEN_GAME | STYLE_VISIBLE);
    EXPECT_EQ(info.client.right, 800);
}

TEST_F(WindowTest, MinimiseAndRestoreAnnounceTheirSizeTypesOnce)
{
    ShowAppWindow(window, SHOW_NORMAL);
    seen.clear();
    ShowAppWindow(window, SHOW_MINIMIZE);
    // Minimising through the layer and the driver's event for it describe the same change. If both
    // were announced, the count below would be 2.
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED); // the driver's own report of it changes nothing more
    Drain();
    auto sizes = SeenOf(MSG_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].wParam, SIZE_TYPE_MINIMIZED);

    // This time only the driver reports the change. The restored message has to carry the client
    // size from before, 640 x 480.
    seen.clear();
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    Drain();
    sizes = SeenOf(MSG_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].wParam, SIZE_TYPE_RESTORED);
    EXPECT_EQ(sizes[0].lParam, MakeLParam(640, 480));
}

TEST_F(WindowTest, ADriverResizeBecomesOneSizeMessage)
{
    ShowAppWindow(window, SHOW_NORMAL);
    // Messages from showing the window are drained and cleared first, so that only the resize is
    // counted.
    Drain();
    seen.clear();
    // The size is changed behind the layer's back, straight in SDL, so the layer can learn of it
    // only from the event. SDL sizes leave out the frame, so 320 x 200 is the client size.
    SDL_SetWindowSize(window->sdl, 320, 200);
    Drain();
    auto sizes = SeenOf(MSG_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].lParam, MakeLParam(320, 200));
    Rect r;
    GetClientRectangle(window, r);
    EXPECT_EQ(r.right, 320);
}

TEST_F(WindowTest, FocusChangesSendActivationInTheSystemOrder)
{
    seen.clear();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); // no change, nothing sent
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Drain();
    std::vector<std::pair<std::uint32_t, WParam>> got;
    for (const Seen& s : seen)
        got.push_back({s.message, s.wParam});
    // Gaining focus activates the application first and the frame second, and losing it goes the
    // other way round. Comparing the whole list also proves that the repeated gain sent nothing.
    const std::vector<std::pair<std::uint32_t, WParam>> expected = {
        {MSG_ACTIVATEAPP, 1}, {MSG_NCACTIVATE, 1}, {MSG_NCACTIVATE, 0}, {MSG_ACTIVATEAPP, 0}};
    EXPECT_EQ(got, expected);
    EXPECT_EQ(GetKeyboardFocus(), nullptr);
}

TEST_F(WindowTest, CloseIsQueuedAndDefaultHandlingDestroysTheWindow)
{
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    // The hook answers false, so the default handling still runs after it. The exit code 3 travels
    // from here to the wParam of the quit message.
    hook = [](HWindow, std::uint32_t message, WParam, LParam, LResult&) {
        if (message == MSG_DESTROY)
            PostQuit(3);
        return false;
    };
    // Dispatching the close message makes the default handling destroy the window. The hook then
    // posts the quit message during that destruction, and the same drain picks it up as its second
    // message.
    auto messages = Drain(true);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].message, MSG_CLOSE);
    EXPECT_EQ(messages[1].message, MSG_QUIT);
    EXPECT_EQ(messages[1].wParam, 3u);
    EXPECT_FALSE(IsLiveWindow(window));
    ASSERT_GE(seen.size(), 2u);
    // The destroy messages are sent and not queued, so they are found in `seen` and not in the
    // drained list.
    EXPECT_EQ(seen[seen.size() - 2].message, MSG_DESTROY);
    EXPECT_EQ(seen.back().message, MSG_NCDESTROY);
}

TEST_F(WindowTest, DestroyDropsTheWindowsQueuedMessages)
{
    PostWindowMessage(window, MSG_CHAR, 'a', 1);
    // A message without a window belongs to no window, so it survives the destruction that removes
    // the one posted above.
    PostWindowMessage(nullptr, MSG_CHAR, 'b', 1);
    DestroyAppWindow(window);
    auto messages = Drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].window, nullptr);
    EXPECT_EQ(messages[0].wParam, static_cast<WParam>('b'));
    // The handle is now stale. Posting to it is refused with an error code instead of queueing
    // something that could never be delivered.
    EXPECT_FALSE(PostWindowMessage(window, MSG_CHAR, 'c', 1));
    EXPECT_EQ(GetLastErrorCode(), ERROR_CODE_INVALID_WINDOW);
}

TEST_F(WindowTest, PeekWithAndWithoutRemoveAndFilters)
{
    PostWindowMessage(window, MSG_KEYDOWN, VKEY_SPACE, 1);
    PostWindowMessage(window, MSG_CHAR, ' ', 1);
    PostQuit(0);
    Message m;
    ASSERT_TRUE(PeekWindowMessage(m, nullptr, 0, 0, false));
    EXPECT_EQ(m.message, MSG_KEYDOWN);
    ASSERT_TRUE(PeekWindowMessage(m, nullptr, 0, 0, false)); // still there
    EXPECT_EQ(m.message, MSG_KEYDOWN);
    EXPECT_EQ(m.window, window);
    // A range filter reaches past the key message.
    ASSERT_TRUE(PeekWindowMessage(m, nullptr, MSG_CHAR, MSG_CHAR, true));
    EXPECT_EQ(m.message, MSG_CHAR);
    ASSERT_TRUE(PeekWindowMessage(m, nullptr, 0, 0, true));
    EXPECT_EQ(m.message, MSG_KEYDOWN);
    // The quit message comes once nothing else waits; peeking leaves it, removing takes it.
    ASSERT_TRUE(PeekWindowMessage(m, nullptr, 0, 0, false));
    EXPECT_EQ(m.message, MSG_QUIT);
    // On quit the wait answers false but still fills in the message, which is how a message loop
    // ends. It also removes it, so the peek that follows finds nothing.
    EXPECT_FALSE(WaitWindowMessage(m, nullptr, 0, 0));
    EXPECT_EQ(m.message, MSG_QUIT);
    EXPECT_FALSE(PeekWindowMessage(m, nullptr, 0, 0, true));
}

TEST_F(WindowTest, PaintComesAfterQueuedMessagesUntilValidated)
{
    // Showing the window makes it need painting before the character is posted, yet the character
    // comes out first: paint is only given when no queued message waits.
    ShowAppWindow(window, SHOW_NORMAL);
    PostWindowMessage(window, MSG_CHAR, 'x', 1);
    Message m;
    ASSERT_TRUE(PeekWindowMessage(m, nullptr, 0, 0, true));
    EXPECT_EQ(m.message, MSG_CHAR);
    ASSERT_TRUE(PeekWindowMessage(m, nullptr, 0, 0, true));
    EXPECT_EQ(m.message, MSG_PAINT);
    ASSERT_TRUE(PeekWindowMessage(m, nullptr, 0, 0, true)); // not validated yet
    EXPECT_EQ(m.message, MSG_PAINT);
    // The default handling of the paint message validates the window, and that stops the repeats.
    // The exposed event below makes it need painting again.
    DispatchWindowMessage(m);
    EXPECT_FALSE(PeekWindowMessage(m, nullptr, 0, 0, true));
    PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    ASSERT_TRUE(PeekWindowMessage(m, nullptr, 0, 0, true));
    EXPECT_EQ(m.message, MSG_PAINT);
}

TEST_F(WindowTest, APostFromAnotherThreadWakesABlockingWait)
{
    std::thread poster([this] {
        // The delay gives this thread time to block in the wait. Should the post come earlier, the
        // message is simply waiting in the queue and the test still holds.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        PostWindowMessage(window, MSG_CHAR, 'z', 1);
    });
    Message m;
    // This check does not leave the test on failure, so the join below is reached. Destroying a
    // thread that was not joined would end the whole program.
    EXPECT_TRUE(WaitWindowMessage(m, nullptr, 0, 0));
    poster.join();
    EXPECT_EQ(m.message, MSG_CHAR);
    EXPECT_EQ(m.wParam, static_cast<WParam>('z'));
}

TEST_F(WindowTest, SentMessagesReachTheProcedureDirectly)
{
    hook = [](HWindow, std::uint32_t message, WParam wParam, LParam, LResult& result) {
        if (message != MSG_USER_TEST)
            return false;
        result = static_cast<LResult>(wParam * 2);
        return true;
    };
    // The hook's result comes back through the window procedure to the sender, 21 * 2 = 42,
    // without the queue being pumped.
    EXPECT_EQ(SendWindowMessage(window, MSG_USER_TEST, 21, 0), 42);
}

TEST_F(WindowTest, MouseLeaveTrackingPostsOnce)
{
    // The pointer is not over the window: the leave message is posted at once.
    ASSERT_TRUE(TrackMouseLeave(window));
    auto messages = Drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, MSG_MOUSELEAVE);

    PushWindowEvent(SDL_WINDOWEVENT_ENTER);
    Drain();
    EXPECT_EQ(GetWindowUnderCursor(), window);
    ASSERT_TRUE(TrackMouseLeave(window));
    // One request covers one leave. The first leave uses it up, so the second, though the pointer
    // came back in between, posts nothing.
    PushWindowEvent(SDL_WINDOWEVENT_LEAVE);
    PushWindowEvent(SDL_WINDOWEVENT_ENTER);
    PushWindowEvent(SDL_WINDOWEVENT_LEAVE); // not armed any more
    messages = Drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, MSG_MOUSELEAVE);
    EXPECT_EQ(GetWindowUnderCursor(), nullptr);
}

TEST_F(WindowTest, CaptureIsHeldReleasedAndClearedWithTheWindow)
{
    // The call returns the window that held the capture before: none at first, then the window
    // itself.
    EXPECT_EQ(SetMouseCapture(window), nullptr);
    EXPECT_EQ(GetMouseCapture(), window);
    EXPECT_EQ(SetMouseCapture(window), window);
    EXPECT_TRUE(ReleaseMouseCapture());
    EXPECT_EQ(GetMouseCapture(), nullptr);
    // The capture is taken again to show that destroying its holder clears it, so no dead handle
    // stays behind.
    SetMouseCapture(window);
    DestroyAppWindow(window);
    EXPECT_EQ(GetMouseCapture(), nullptr);
}

TEST_F(WindowTest, MonitorWorkAreaAndDesktopMetricsThroughTheHost)
{
    const HMonitor monitor = MonitorOfWindow(window, MONITOR_DEFAULT_TO_NULL);
    ASSERT_NE(monitor, 0u);
    MonitorInfo info;
    ASSERT_TRUE(GetMonitorInformation(monitor, info));
    EXPECT_EQ(info.flags, MONITOR_PRIMARY);
    EXPECT_GT(info.work.Width(), 0);
    // Far off every display: no monitor unless a default is asked for.
    PlaceWindow(window, nullptr, 100000, 100000, 0, 0, PLACE_NOSIZE);
    EXPECT_EQ(MonitorOfWindow(window, MONITOR_DEFAULT_TO_NULL), 0u);
    EXPECT_NE(MonitorOfWindow(window, MONITOR_DEFAULT_TO_NEAREST), 0u);

    // This is the smallest host the two functions below can work with: it only hands out the
    // window.
    struct Host : Tovik::IHost {
        HWindow w;
        explicit Host(HWindow window) : w(window) {}
        Tovik::WindowHandle GetWindowHandle() override { return w; }
    } host(window);
    Rect work;
    ASSERT_TRUE(GetDesktopWorkArea(work));
    int sw = 0, sh = 0, cw = 0, ch = 0;
    Tovik::GetDesktopMetrics(&host, sw, sh, cw, ch);
    EXPECT_EQ(sw, GetSystemMetric(METRIC_SCREEN_WIDTH));
    EXPECT_EQ(sh, GetSystemMetric(METRIC_SCREEN_HEIGHT));
    // The frame around a 1 x 1 client is 7 x 30: the largest client leaves that much of the work area.
    EXPECT_EQ(cw, work.right - 7);
    EXPECT_EQ(ch, work.bottom - 30);

    // The request only queues a close message for the host's window, so the window still exists
    // afterwards and its procedure can decide.
    Tovik::RequestHostClose(&host);
    auto messages = Drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, MSG_CLOSE);
    EXPECT_EQ(messages[0].window, window);
}

TEST_F(WindowTest, CursorsFromPixelsAndTheClassCursor)
{
    // Sixteen values fill the 4 x 4 cursor. Missing pixels or a width of zero give no cursor.
    std::vector<std::uint32_t> pixels(16, 0x01808080u);
    EXPECT_EQ(CreateCursorFromPixels(nullptr, 4, 4, 0, 0), nullptr);
    EXPECT_EQ(CreateCursorFromPixels(pixels.data(), 0, 4, 0, 0), nullptr);
    const HCursor hidden = CreateCursorFromPixels(pixels.data(), 4, 4, 0, 0);
    ASSERT_NE(hidden, nullptr);
    const HCursor arrow = LoadStandardCursor(CURSOR_ARROW);
    ASSERT_NE(arrow, nullptr);
    // Loading the same standard cursor twice gives the same handle, so handles can be compared. An
    // unknown number gives none.
    EXPECT_EQ(LoadStandardCursor(CURSOR_ARROW), arrow);
    EXPECT_NE(LoadStandardCursor(CURSOR_HAND), nullptr);
    EXPECT_EQ(LoadStandardCursor(12345), nullptr);
    // The call returns the class's previous cursor. SetUp registered the class without one, so the
    // first answer is null and the second is the cursor set just before.
    EXPECT_EQ(SetClassCursor(window, hidden), nullptr);
    EXPECT_EQ(SetClassCursor(window, arrow), hidden);
    EXPECT_EQ(GetClassCursor(window), arrow);
    EXPECT_EQ(GetSystemMetric(METRIC_CURSOR_WIDTH), 32);
    EXPECT_EQ(GetSystemMetric(METRIC_CURSOR_HEIGHT), 32);
}

} // namespace
} // namespace Win32Test
