// Tests of the desktop input source: window messages (made from synthetic SDL events or handed in
// directly) become the right calls on a recording low-level input receiver.
#include "input/win32_low_level_input_source.h"

#include "platform/win32/win32_test_support.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace Tovik;
using namespace Tovik::Win32;

// Checks how Win32LowLevelInputSource decodes window messages, by comparing the calls it makes on
// a recording listener as text. Messages take one of two ways in: SDL events are pushed and Feed
// drains them through the window procedure, whose hook offers them to the source, or Handle passes
// one straight to the source. The hook also notes in consumed whether the source took each
// message. TouchSourceTest repeats the set-up with a touch digitizer reported, which has to be in
// place before the source is created.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...)
{
    char text[128];
    va_list args;
    va_start(args, format);
    // Output beyond 127 characters is cut off, not written past the buffer.
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return text;
}

class RecordingInput : public ILowLevelInput {
public:
    std::vector<std::string> calls;

    void OnKeyDown(int key, std::uint32_t m) override { calls.push_back(Format("down %d %u", key, m)); }
    void OnKeyUp(int key, std::uint32_t m) override { calls.push_back(Format("up %d %u", key, m)); }
    void OnChar(std::uint32_t code) override { calls.push_back(Format("char %u", code)); }
    void OnMouseButtonDown(const vec2& p, int b, std::uint32_t m) override
    {
        calls.push_back(Format("press %g,%g %d %u", p.x, p.y, b, m));
    }
    void OnMouseButtonUp(const vec2& p, int b, std::uint32_t m) override
    {
        calls.push_back(Format("release %g,%g %d %u", p.x, p.y, b, m));
    }
    void OnMouseMove(const vec2& p, std::uint32_t m) override
    {
        calls.push_back(Format("move %g,%g %u", p.x, p.y, m));
    }
    // Unlike the other mouse calls, the wheel call carries no position.
    void OnMouseWheel(float amount, std::uint32_t m) override
    {
        calls.push_back(Format("wheel %g %u", amount, m));
    }
    void OnPointerCaptured() override { calls.push_back("captured"); }
    void OnPointerReleased() override { calls.push_back("released"); }
    void OnTouchBegin(std::int32_t id, const vec2& p, std::uint32_t f) override
    {
        calls.push_back(Format("begin %d %g,%g %u", id, p.x, p.y, f));
    }
    void OnTouchEnd(std::int32_t id, const vec2& p, std::uint32_t f) override
    {
        calls.push_back(Format("end %d %g,%g %u", id, p.x, p.y, f));
    }
    void OnTouchMove(std::int32_t id, const vec2& p, std::uint32_t f) override
    {
        calls.push_back(Format("touchmove %d %g,%g %u", id, p.x, p.y, f));
    }
    void OnFocusGained() override { calls.push_back("focus gained"); }
    void OnFocusLost() override { calls.push_back("focus lost"); }
};

class InputSourceTest : public Win32Test::LayerFixture {
protected:
    std::shared_ptr<Win32LowLevelInputSource> source;
    std::shared_ptr<RecordingInput> input = std::make_shared<RecordingInput>();
    // One entry per message offered through the hook, in order. Calls made through Handle go round
    // the hook and add nothing here.
    std::vector<bool> consumed;

    void SetUp() override
    {
        LayerFixture::SetUp();
        if (HasFatalFailure())
            return;
        MakeSource();
    }

    void TearDown() override
    {
        // The hook uses source, so it is taken off first; messages sent while the source and
        // window go away are then no longer offered to it.
        hook = nullptr;
        source.reset();
        LayerFixture::TearDown();
    }

    // The window procedure offers every message to the source first, as the application's does.
    void MakeSource()
    {
        // Keeps messages raised while the new source is being created from reaching a source that
        // is about to be replaced.
        hook = nullptr;
        source = Win32LowLevelInputSource::Create(window);
        source->SetListener(input);
        hook = [this](HWindow w, std::uint32_t message, WParam wParam, LParam lParam, LResult& result) {
            if (!source)
                return false;
            // HandleMessage takes lParam before wParam, the reverse of the hook's own order. Both
            // are integer types, so a swap could compile unnoticed.
            const bool used = source->HandleMessage(w, message, lParam, wParam);
            consumed.push_back(used);
            result = 0;
            return used;
        };
        ShowAppWindow(window, SHOW_NORMAL);
        // Showing the window produces messages of its own. They are drained and then cleared from
        // both records, so a test sees just what it causes itself.
        Drain(true);
        input->calls.clear();
        consumed.clear();
    }

    // Delivers the pushed SDL events as messages through the window procedure.
    std::vector<std::string> Feed()
    {
        // Clearing first means the result holds this drain's calls alone; calls made earlier
        // through Handle are lost.
        input->calls.clear();
        consumed.clear();
        Drain(true);
        return input->calls;
    }

    bool Handle(std::uint32_t message, WParam wParam, LParam lParam)
    {
        // Takes the usual wParam, lParam order from the test and swaps it for the source. The
        // answer tells whether the source consumed the message.
        return source->HandleMessage(window, message, lParam, wParam);
    }
};

using SourceCalls = std::vector<std::string>;

TEST_F(InputSourceTest, ModifierKeysAnnounceAllThreeModifiersByTheirState)
{
    PushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true);
    // One key message yields three calls, for engine keys 14, 13 and 12, each down or up by the
    // present state of Shift, Ctrl and Alt. The last number is the mask: Shift adds 2, Ctrl 4 and
    // Alt 1, so Shift with Ctrl gives 6 and all three give 7.
    EXPECT_EQ(Feed(), (SourceCalls{"down 14 2", "up 13 2", "up 12 2"}));
    PushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
    EXPECT_EQ(Feed(), (SourceCalls{"down 14 6", "down 13 6", "up 12 6"}));
    for (bool c : consumed)
        EXPECT_FALSE(c); // key messages go on to the application
    // The left Shift goes up while the right one is held: Shift is still down.
    PushKey(SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, true);
    Feed();
    PushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false);
    EXPECT_EQ(Feed(), (SourceCalls{"down 14 6", "down 13 6", "up 12 6"}));
    PushKey(SDL_SCANCODE_LALT, SDLK_LALT, true);
    EXPECT_EQ(Feed(), (SourceCalls{"down 14 7", "down 13 7", "down 12 7"}));
}

TEST_F(InputSourceTest, VirtualKeysMapToEngineKeys)
{
    const std::pair<std::uint32_t, int> table[] = {
        {VKEY_LBUTTON, 1},
        {VKEY_MBUTTON, 3},
        {VKEY_RIGHT, 4},
        {VKEY_LEFT, 5},
        {VKEY_UP, 6},
        {VKEY_DOWN, 7},
        {VKEY_RWIN, 8},
        {VKEY_BACK, 10},
        {VKEY_DELETE, 11},
        {VKEY_SNAPSHOT, 17},
        {VKEY_SPACE, 18},
        {VKEY_RETURN, 19},
        {VKEY_TAB, 20},
        {VKEY_CAPITAL, 21},
        {VKEY_INSERT, 22},
        {VKEY_ESCAPE, 23},
        {VKEY_PRIOR, 24},
        {VKEY_NEXT, 25},
        {VKEY_HOME, 26},
        {VKEY_END, 27},
        {VKEY_MULTIPLY, 28},
        {VKEY_SEPARATOR, 30},
        {VKEY_DIVIDE, 33},
        {VKEY_OEM_COMMA, 34},
        {VKEY_OEM_PERIOD, 35},
        {'A', 36},
        {'Z', 61},
        {'0', 62},
        {'9', 71},
        {VKEY_NUMPAD0, 72},
        {VKEY_NUMPAD9, 81},
        {VKEY_F1, 82},
        {VKEY_F24, 105},
        {VKEY_OEM_3, 107},
    };
    for (const auto& [vk, key] : table) {
        input->calls.clear();
        EXPECT_FALSE(Handle(MSG_KEYDOWN, vk, 1));
        // Going down by the plain message and up by the system one covers both message kinds with
        // one pair; the two must map to the same engine key.
        EXPECT_FALSE(Handle(MSG_SYSKEYUP, vk, 1));
        EXPECT_EQ(input->calls, (SourceCalls{Format("down %d 0", key), Format("up %d 0", key)})) << vk;
    }
    // Keys outside the table reach the listener not at all.
    input->calls.clear();
    for (std::uint32_t vk :
         {std::uint32_t(VKEY_OEM_1), std::uint32_t(VKEY_NUMLOCK), std::uint32_t(VKEY_PAUSE), 0xFFu})
        EXPECT_FALSE(Handle(MSG_KEYDOWN, vk, 1));
    EXPECT_TRUE(input->calls.empty());
}

TEST_F(InputSourceTest, CharactersAreConsumed)
{
    EXPECT_TRUE(Handle(MSG_CHAR, 'q', 1));
    // A dead key is left to the application and makes no call; the finished character comes in a
    // message of its own.
    EXPECT_FALSE(Handle(MSG_DEADCHAR, '^', 1));
    // This value asks whether the window supports MSG_UNICHAR. It is consumed as a yes but must
    // not reach the listener as a character.
    EXPECT_TRUE(Handle(MSG_UNICHAR, UNICODE_NO_CHAR, 0));
    // The code is above 16 bits and arrives whole, as 128512, not as two surrogate halves.
    EXPECT_TRUE(Handle(MSG_UNICHAR, 0x1F600, 0));
    EXPECT_EQ(input->calls, (SourceCalls{"char 113", "char 128512"}));
    // Text typed through SDL arrives the same way.
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SdlId();
    SDL_strlcpy(e.text.text, "hi", sizeof(e.text.text));
    Push(e);
    // The text event holds two characters and becomes two calls, 'h' as 104 and 'i' as 105.
    EXPECT_EQ(Feed(), (SourceCalls{"char 104", "char 105"}));
}

TEST_F(InputSourceTest, MouseButtonsMovesAndCapture)
{
    // Shift stays held for the whole test, which is why every expected call ends in mask 2.
    PushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true);
    Feed();
    PushMotion(30, 40);
    PushButton(SDL_BUTTON_LEFT, true, 30, 40);
    PushButton(SDL_BUTTON_RIGHT, true, 31, 41);
    // Buttons are numbered left 0, right 1, middle 2.
    EXPECT_EQ(Feed(), (SourceCalls{"move 30,40 2", "press 30,40 0 2", "press 31,41 1 2"}));
    for (bool c : consumed)
        EXPECT_TRUE(c);
    // A press captures the mouse, so that the release still comes to this window if the pointer
    // has left it.
    EXPECT_EQ(GetMouseCapture(), window);
    // The first release ends the capture, even with another button still held.
    PushButton(SDL_BUTTON_LEFT, false, 32, 42);
    EXPECT_EQ(Feed(), (SourceCalls{"release 32,42 0 2"}));
    EXPECT_EQ(GetMouseCapture(), nullptr);
    PushButton(SDL_BUTTON_MIDDLE, true, 1, 2);
    PushButton(SDL_BUTTON_MIDDLE, false, 1, 2);
    EXPECT_EQ(Feed(), (SourceCalls{"press 1,2 2 2", "release 1,2 2 2"}));
}

TEST_F(InputSourceTest, MessageDecodingEdgeCases)
{
    // Positions are signed words.
    EXPECT_TRUE(Handle(MSG_LBUTTONDOWN, 0, MakeLParam(10, 65531)));
    // The low word is x and the high word y. Read as a signed 16-bit value, 65531 is 65531 - 65536
    // = -5.
    EXPECT_TRUE(Handle(MSG_LBUTTONUP, 0, MakeLParam(10, 65531)));
    // 120 per notch in the high word of wParam becomes 72 per notch.
    EXPECT_TRUE(Handle(MSG_MOUSEWHEEL, static_cast<WParam>(static_cast<std::uint16_t>(-240)) << 16, 0));
    // Half a notch is scaled, not rounded away: 60 * 72 / 120 = 36. The -240 above goes through
    // uint16_t so that its sign bit lands in the top of the word, and gives -144.
    EXPECT_TRUE(Handle(MSG_MOUSEWHEEL, static_cast<WParam>(60) << 16, 0));
    EXPECT_EQ(input->calls,
              (SourceCalls{"press 10,-5 0 0", "release 10,-5 0 0", "wheel -144 0", "wheel 36 0"}));
    input->calls.clear();
    // Double clicks are left alone; other messages of the mouse range are taken.
    EXPECT_FALSE(Handle(MSG_LBUTTONDBLCLK, 0, 0));
    EXPECT_FALSE(Handle(MSG_RBUTTONDBLCLK, 0, 0));
    // A release with no press before it is still forwarded, as the single call expected below
    // shows.
    EXPECT_TRUE(Handle(MSG_RBUTTONUP, 0, 0));
    EXPECT_FALSE(Handle(MSG_MOUSELEAVE, 0, 0));
    EXPECT_FALSE(Handle(MSG_SIZE, 0, 0));
    EXPECT_EQ(input->calls, (SourceCalls{"release 0,0 1 0"}));
}

TEST_F(InputSourceTest, MouseMessagesMadeFromTouchAreNotHandled)
{
    PushButton(SDL_BUTTON_LEFT, true, 5, 6, SDL_TOUCH_MOUSEID);
    PushMotion(7, 8, SDL_TOUCH_MOUSEID);
    EXPECT_TRUE(Feed().empty());
    // Both messages did arrive and were declined, so the empty call list is not due to nothing
    // being sent. A fatal check, because the next lines index the vector.
    ASSERT_EQ(consumed.size(), 2u);
    EXPECT_FALSE(consumed[0]);
    EXPECT_FALSE(consumed[1]);
    EXPECT_EQ(GetMouseCapture(), nullptr);
}

TEST_F(InputSourceTest, WithoutAListenerMouseIsConsumedAndStillCaptures)
{
    // Whether a message is consumed does not depend on having a listener: mouse and character
    // messages are still taken, key messages still passed on.
    source->SetListener(nullptr);
    EXPECT_TRUE(Handle(MSG_LBUTTONDOWN, 0, 0));
    EXPECT_EQ(GetMouseCapture(), window);
    EXPECT_TRUE(Handle(MSG_CHAR, 'a', 1));
    EXPECT_FALSE(Handle(MSG_KEYDOWN, 'A', 1));
    // Must do nothing when no listener is set, not call through a null pointer.
    source->OnFocusLost();
    EXPECT_TRUE(input->calls.empty());
}

TEST_F(InputSourceTest, FocusIsForwarded)
{
    source->OnFocusLost();
    source->OnFocusGained();
    EXPECT_EQ(input->calls, (SourceCalls{"focus lost", "focus gained"}));
}

TEST_F(InputSourceTest, PointerStateIsReportedOncePerChange)
{
    // The pointer starts outside the window, which matches the source's initial state, so there is
    // no change to report.
    source->UpdatePointerCapture();
    EXPECT_TRUE(input->calls.empty());
    PushMotion(10, 10); // the pointer comes over the client area
    Feed();
    input->calls.clear();
    source->UpdatePointerCapture();
    // The second call finds the state unchanged and stays silent, leaving one "captured" for two
    // updates.
    source->UpdatePointerCapture();
    EXPECT_EQ(input->calls, (SourceCalls{"captured"}));
    PushWindowEvent(SDL_WINDOWEVENT_LEAVE);
    Feed();
    SetMouseCapture(window); // held capture keeps the pointer in
    // The pointer has left, but the held capture still counts as inside, so this update reports
    // nothing. The single "released" comes from the update after the capture ends.
    source->UpdatePointerCapture();
    ReleaseMouseCapture();
    source->UpdatePointerCapture();
    EXPECT_EQ(input->calls, (SourceCalls{"released"}));
    // Without a listener the change waits until one is set.
    source->SetListener(nullptr);
    PushMotion(20, 20);
    Feed();
    // The source must not note the new state here. If it did, the update after the listener
    // returns would see no change and "captured" would be lost.
    source->UpdatePointerCapture();
    EXPECT_TRUE(input->calls.empty());
    source->SetListener(input);
    source->UpdatePointerCapture();
    EXPECT_EQ(input->calls, (SourceCalls{"captured"}));
}

TEST_F(InputSourceTest, CursorPositionIsInClientCoordinates)
{
    source->SetCursorPosition({10.7f, 20.2f});
    // Fractions are cut off, not rounded: 10.7 becomes 10.
    EXPECT_EQ(source->GetCursorPosition(), (vec2{10.0f, 20.0f}));
    Point screen;
    GetCursorScreenPosition(screen);
    // The client area begins at 103,126 on the screen, so client 10,20 is screen 113,146.
    EXPECT_EQ(screen.x, 113);
    EXPECT_EQ(screen.y, 146);
    EXPECT_TRUE(source->IsPointInWindow({-0.5f, 0.0f})); // truncated to 0
    EXPECT_TRUE(source->IsPointInWindow({639.9f, 479.0f}));
    // The right edge is exclusive: 639.9 truncates to 639 and is inside, 640 is not.
    EXPECT_FALSE(source->IsPointInWindow({640.0f, 10.0f}));
    EXPECT_FALSE(source->IsPointInWindow({-1.0f, 10.0f}));
}

TEST_F(InputSourceTest, ScreenSizeDpiAndCapabilities)
{
    EXPECT_EQ(source->GetWindowSize(), (vec2{640.0f, 480.0f}));
    // A size set here takes the place of the window's own 640 by 480 as long as both numbers are
    // above zero; 800 by 0 falls back to the window.
    source->SetClientSize(800, 600);
    EXPECT_EQ(source->GetWindowSize(), (vec2{800.0f, 600.0f}));
    source->SetClientSize(800, 0);
    EXPECT_EQ(source->GetWindowSize(), (vec2{640.0f, 480.0f}));
    DestroyAppWindow(window);
    // With the window gone there is no client area to measure, and the answer is a fixed 100 by
    // 100 instead of a zero size.
    EXPECT_EQ(source->GetWindowSize(), (vec2{100.0f, 100.0f}));
    EXPECT_EQ(source->GetDpi(), 96.0f);
    EXPECT_FALSE(source->ShowOnScreenKeyboard());
    EXPECT_EQ(source->GetCapabilities(), INPUT_CAPABILITY_MOUSE); // no touch screen here
    // Without a touch digitizer touch messages are declined, while TouchSourceTest expects even an
    // unreadable handle to be consumed.
    EXPECT_FALSE(Handle(MSG_TOUCH, 1, 1));
}

class TouchSourceTest : public InputSourceTest {
protected:
    void SetUp() override
    {
        // The base SetUp creates the source, and the source registers the window for touch at that
        // point. Set any later, the metric would come too late for the registration.
        OverrideSystemMetric(METRIC_DIGITIZER, DIGITIZER_READY | DIGITIZER_INTEGRATED_TOUCH);
        InputSourceTest::SetUp();
    }
};

TEST_F(TouchSourceTest, ContactsBecomeTouchCallsWithThePrimaryFlag)
{
    EXPECT_EQ(source->GetCapabilities(), INPUT_CAPABILITY_MOUSE | INPUT_CAPABILITY_TOUCH);
    std::uint32_t flags = 0;
    // Creating the source was enough to register the window; the test makes no call for it.
    ASSERT_TRUE(IsTouchTarget(window, &flags));
    EXPECT_EQ(flags, TOUCH_WANT_PALM);
    PushFinger(SDL_FINGERDOWN, 1, 0.25f, 0.5f);
    PushFinger(SDL_FINGERDOWN, 2, 0.5f, 0.5f);
    PushFinger(SDL_FINGERMOTION, 1, 0.5f, 0.25f);
    PushFinger(SDL_FINGERUP, 2, 0.5f, 0.5f);
    PushFinger(SDL_FINGERUP, 1, 0.5f, 0.25f);
    // SDL gives finger positions as fractions of the window: 0.25 * 640 = 160 and 0.5 * 480 = 240.
    // The last number is 1 for the first finger down, the primary contact, and keeps that value
    // through its move and end; the second finger has 0.
    EXPECT_EQ(Feed(), (SourceCalls{"begin 1 160,240 1", "begin 2 320,240 0", "touchmove 1 320,120 1",
                                   "end 2 320,240 0", "end 1 320,120 1"}));
    for (bool c : consumed)
        EXPECT_TRUE(c);
    // Every handle was closed by the source.
    EXPECT_TRUE(State().touchInputs.empty());
}

TEST_F(TouchSourceTest, WithoutAListenerContactsAreDroppedAndHandlesClosed)
{
    source->SetListener(nullptr);
    PushFinger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    Feed();
    ASSERT_EQ(consumed.size(), 1u);
    EXPECT_TRUE(consumed[0]);
    // The handle has to be closed even though nobody receives the contacts, or one would stay open
    // per message.
    EXPECT_TRUE(State().touchInputs.empty());
    // A handle that cannot be read still counts as handled.
    EXPECT_TRUE(Handle(MSG_TOUCH, 1, 999999));
}

TEST_F(TouchSourceTest, DestroyingTheSourceUnregistersTheWindow)
{
    // The hook goes first so that no message raised by the unregistering is offered to a source in
    // the middle of its destruction.
    hook = nullptr;
    source.reset();
    // The window itself is still alive here, so the lost registration is the work of the source's
    // destructor.
    EXPECT_FALSE(IsTouchTarget(window, nullptr));
}

} // namespace
