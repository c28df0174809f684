// Tests of the SDL input events that the Win32 stand-in layer turns into key, character, mouse and touch
// messages, with the parameter packing the game code reads.
#include "win32_test_support.h"

namespace Win32Test {
namespace {

// Each test pushes synthetic SDL events, drains the queue they become, and checks the message
// numbers and the bits packed into wParam and lParam. The fixture gives every test a shown window
// and an empty queue, so message counts can be exact and indices into the drained list can be
// fixed. Key, button and capture state builds up from event to event within a test, which makes
// the order of the pushes part of what is checked. Tests that depend on what happens between two
// messages peek them one at a time instead of draining.
class EventsTest : public LayerFixture {
protected:
    void SetUp() override
    {
        LayerFixture::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the lines below would run on a window that may not exist.
        if (HasFatalFailure())
            return;
        ShowAppWindow(window, SHOW_NORMAL);
        // Whatever showing the window queued is thrown away here; left in place, it would shift
        // the indices and sizes the tests assert.
        Drain();
        seen.clear();
    }
};

TEST_F(EventsTest, KeysBecomeVirtualKeyMessages)
{
    struct Case {
        SDL_Scancode scancode;
        SDL_Keycode sym;
        std::uint32_t vk;
        bool extended;
    };
    // The second row pairs the Q position with the symbol 'a' and expects 'A', so the symbol
    // decides the virtual key, not the position. The two Enter keys share one virtual key and
    // differ only in the extended bit, and left Shift and right Control arrive as the side-neutral
    // codes.
    const Case cases[] = {
        {SDL_SCANCODE_A, SDLK_a, 'A', false},
        {SDL_SCANCODE_Q, SDLK_a, 'A', false}, // the key that types 'a' on this layout
        {SDL_SCANCODE_7, SDLK_7, '7', false},
        {SDL_SCANCODE_F4, SDLK_F4, VKEY_F4, false},
        {SDL_SCANCODE_F24, SDLK_F24, VKEY_F24, false},
        {SDL_SCANCODE_KP_3, SDLK_KP_3, VKEY_NUMPAD0 + 3, false},
        {SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, VKEY_DIVIDE, true},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, VKEY_LEFT, true},
        {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, VKEY_PRIOR, true},
        {SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, VKEY_SNAPSHOT, true},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, VKEY_RETURN, false},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, VKEY_RETURN, true},
        {SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, VKEY_OEM_3, false},
        {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, VKEY_OEM_1, false},
        {SDL_SCANCODE_COMMA, SDLK_COMMA, VKEY_OEM_COMMA, false},
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, VKEY_SHIFT, false},
        {SDL_SCANCODE_RCTRL, SDLK_RCTRL, VKEY_CONTROL, true},
        {SDL_SCANCODE_LGUI, SDLK_LGUI, VKEY_LWIN, true},
    };
    for (const Case& c : cases) {
        PushKey(c.scancode, c.sym, true);
        // The release keeps a modifier from staying down into the next row, where it could change
        // the messages.
        PushKey(c.scancode, c.sym, false);
        auto messages = Drain();
        ASSERT_EQ(messages.size(), 2u) << c.vk;
        EXPECT_EQ(messages[0].message, MSG_KEYDOWN) << c.vk;
        EXPECT_EQ(messages[0].wParam, c.vk);
        EXPECT_EQ(messages[1].message, MSG_KEYUP) << c.vk;
        EXPECT_EQ(messages[1].wParam, c.vk);
        const auto down = static_cast<std::uint32_t>(messages[0].lParam);
        const auto up = static_cast<std::uint32_t>(messages[1].lParam);
        // The low 16 bits hold the repeat count, which is 1 for a single press.
        EXPECT_EQ(down & 0xFFFF, 1u);
        EXPECT_EQ((down & KEY_BIT_EXTENDED) != 0, c.extended) << c.vk;
        EXPECT_EQ(down & (KEY_BIT_PREVIOUS | KEY_BIT_RELEASED), 0u);
        // A release sets both bits: the key was down before, and it is now going up.
        EXPECT_EQ(up & (KEY_BIT_PREVIOUS | KEY_BIT_RELEASED), KEY_BIT_PREVIOUS | KEY_BIT_RELEASED);
    }
}

TEST_F(EventsTest, AltMakesSystemKeysWithTheContextBit)
{
    PushKey(SDL_SCANCODE_LALT, SDLK_LALT, true);
    PushKey(SDL_SCANCODE_F4, SDLK_F4, true);
    PushKey(SDL_SCANCODE_F4, SDLK_F4, false);
    PushKey(SDL_SCANCODE_LALT, SDLK_LALT, false);
    PushKey(SDL_SCANCODE_F10, SDLK_F10, true);
    // All five events are pushed before this one drain, so the context bit must reflect Alt at
    // each event's own place in the sequence, not its state at the end.
    auto m = Drain();
    ASSERT_EQ(m.size(), 5u);
    EXPECT_EQ(m[0].message, MSG_SYSKEYDOWN);
    EXPECT_EQ(m[0].wParam, VKEY_MENU);
    EXPECT_EQ(m[1].message, MSG_SYSKEYDOWN);
    EXPECT_EQ(m[1].wParam, VKEY_F4);
    EXPECT_NE(static_cast<std::uint32_t>(m[1].lParam) & KEY_BIT_ALT, 0u);
    EXPECT_EQ(m[2].message, MSG_SYSKEYUP);
    EXPECT_EQ(m[3].message, MSG_SYSKEYUP);
    // Alt's own release is still a system key message, but Alt no longer counts as held, so the
    // context bit is clear.
    EXPECT_EQ(static_cast<std::uint32_t>(m[3].lParam) & KEY_BIT_ALT, 0u);
    EXPECT_EQ(m[4].message, MSG_SYSKEYDOWN); // F10 is a system key by itself
    EXPECT_EQ(static_cast<std::uint32_t>(m[4].lParam) & KEY_BIT_ALT, 0u);
}

TEST_F(EventsTest, RepeatsCarryThePreviousStateBit)
{
    PushKey(SDL_SCANCODE_SPACE, SDLK_SPACE, true);
    // The last argument marks an auto-repeat; no release comes between the two presses.
    PushKey(SDL_SCANCODE_SPACE, SDLK_SPACE, true, true);
    auto m = Drain();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(static_cast<std::uint32_t>(m[0].lParam) & KEY_BIT_PREVIOUS, 0u);
    EXPECT_NE(static_cast<std::uint32_t>(m[1].lParam) & KEY_BIT_PREVIOUS, 0u);
}

TEST_F(EventsTest, KeyStateFollowsBothSidesOfTheModifiers)
{
    PushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true);
    PushKey(SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, true);
    PushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false);
    Drain();
    EXPECT_EQ(AsyncKeyState(VKEY_LSHIFT), 0);
    EXPECT_EQ(AsyncKeyState(VKEY_RSHIFT), 0x8000);
    // The side-neutral code stays down while either side is held: left Shift is up again here, but
    // right Shift is not.
    EXPECT_EQ(AsyncKeyState(VKEY_SHIFT), 0x8000);
    EXPECT_EQ(AsyncKeyState(VKEY_CONTROL), 0);
    PushButton(SDL_BUTTON_LEFT, true, 5, 5);
    Drain();
    EXPECT_EQ(AsyncKeyState(VKEY_LBUTTON), 0x8000);
}

TEST_F(EventsTest, TextBecomesCharactersAndTranslationAddsControlCharacters)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SdlId();
    SDL_strlcpy(e.text.text, "a\xC3\xA9\xF0\x9F\x98\x80", sizeof(e.text.text)); // a, e-acute, U+1F600
    Push(e);
    auto m = Drain();
    std::vector<WParam> chars;
    for (const Message& x : m) {
        EXPECT_EQ(x.message, MSG_CHAR);
        chars.push_back(x.wParam);
    }
    // Characters are UTF-16 units, so the seven UTF-8 bytes give four messages. U+1F600 less
    // 0x10000 is 0xF600; its upper ten bits, 0x3D, give 0xD83D and its lower ten, 0x200, give
    // 0xDE00.
    EXPECT_EQ(chars, (std::vector<WParam>{'a', 0xE9, 0xD83D, 0xDE00}));

    PushKey(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, true);
    PushKey(SDL_SCANCODE_X, SDLK_x, true);
    Message first;
    ASSERT_TRUE(PeekWindowMessage(first, nullptr, 0, 0, true));
    EXPECT_TRUE(TranslateKeyMessage(first));
    Message next;
    ASSERT_TRUE(PeekWindowMessage(next, nullptr, 0, 0, true));
    EXPECT_EQ(next.message, MSG_CHAR); // ahead of the X key that was already queued
    EXPECT_EQ(next.wParam, 8u);
    ASSERT_TRUE(PeekWindowMessage(next, nullptr, 0, 0, true));
    EXPECT_EQ(next.message, MSG_KEYDOWN);
    EXPECT_TRUE(TranslateKeyMessage(next)); // a letter adds nothing: its text comes from SDL
    EXPECT_FALSE(PeekWindowMessage(next, nullptr, MSG_CHAR, MSG_CHAR, false));
}

TEST_F(EventsTest, MouseMessagesPackPositionsAndButtonFlags)
{
    PushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
    PushMotion(10, 20);
    PushButton(SDL_BUTTON_LEFT, true, 10, 20);
    PushButton(SDL_BUTTON_RIGHT, true, 11, 21);
    PushButton(SDL_BUTTON_LEFT, false, 12, 22);
    PushButton(SDL_BUTTON_MIDDLE, true, 1, 2);
    PushButton(SDL_BUTTON_X2, true, 1, 2);
    auto m = Drain();
    ASSERT_EQ(m.size(), 7u);
    // Index 0 is the Control key press, so the mouse messages start at 1.
    EXPECT_EQ(m[1].message, MSG_MOUSEMOVE);
    EXPECT_EQ(m[1].wParam, MOUSE_KEY_CONTROL);
    EXPECT_EQ(m[1].lParam, MakeLParam(10, 20));
    EXPECT_EQ(m[2].message, MSG_LBUTTONDOWN);
    EXPECT_EQ(m[2].wParam, MOUSE_KEY_LBUTTON | MOUSE_KEY_CONTROL);
    EXPECT_EQ(m[3].message, MSG_RBUTTONDOWN);
    EXPECT_EQ(m[3].wParam, MOUSE_KEY_LBUTTON | MOUSE_KEY_RBUTTON | MOUSE_KEY_CONTROL);
    EXPECT_EQ(m[4].message, MSG_LBUTTONUP);
    // The flags describe the state after the event: a pressed button is included in its own
    // message, a released one is not.
    EXPECT_EQ(m[4].wParam, MOUSE_KEY_RBUTTON | MOUSE_KEY_CONTROL);
    EXPECT_EQ(m[4].lParam, MakeLParam(12, 22));
    EXPECT_EQ(m[5].message, MSG_MBUTTONDOWN);
    EXPECT_EQ(m[6].message, MSG_XBUTTONDOWN);
    // The high word tells which X button it was, 2 for SDL_BUTTON_X2.
    EXPECT_EQ(m[6].wParam >> 16, 2u);
    EXPECT_EQ(GetLastMessageExtraInfo(), 0u);
    Point p;
    GetCursorScreenPosition(p);
    EXPECT_EQ(p.x, 103 + 1);
    EXPECT_EQ(p.y, 126 + 2);
}

TEST_F(EventsTest, OutsideTheClientAreaOnlyTheCaptureGetsTheMouse)
{
    PushMotion(-5, 700);
    EXPECT_TRUE(Drain().empty());
    SetMouseCapture(window);
    PushMotion(-5, 700);
    auto m = Drain();
    ASSERT_EQ(m.size(), 1u);
    // Coordinates are signed 16-bit words: -5 is stored as 0xFFFB and would read as 65531 if taken
    // unsigned.
    EXPECT_EQ(LowWordSigned(m[0].lParam), -5);
    EXPECT_EQ(HighWordSigned(m[0].lParam), 700);
    EXPECT_EQ(static_cast<std::uint32_t>(m[0].lParam) & 0xFFFF, 0xFFFBu);
}

TEST_F(EventsTest, WheelNotchesAre120WithTheScreenPosition)
{
    PushMotion(50, 60);
    PushWheel(1.0f);
    PushWheel(-2.0f);
    PushWheel(0.5f);
    auto m = Drain();
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[1].message, MSG_MOUSEWHEEL);
    // The high word of wParam is the signed notch count times 120, so half a notch gives 60.
    EXPECT_EQ(HighWordSigned(static_cast<LParam>(m[1].wParam)), 120);
    EXPECT_EQ(HighWordSigned(static_cast<LParam>(m[2].wParam)), -240);
    EXPECT_EQ(HighWordSigned(static_cast<LParam>(m[3].wParam)), 60);
    // Unlike the other mouse messages, the wheel carries screen coordinates: client (50, 60)
    // becomes (153, 186).
    EXPECT_EQ(m[1].lParam, MakeLParam(103 + 50, 126 + 60));
}

TEST_F(EventsTest, MouseMessagesMadeFromTouchCarryTheSignature)
{
    PushMotion(5, 5, SDL_TOUCH_MOUSEID);
    Message m;
    // The extra info belongs to the message last taken, so each is peeked and checked before the
    // next is pushed.
    ASSERT_TRUE(PeekWindowMessage(m, nullptr, 0, 0, true));
    EXPECT_EQ(GetLastMessageExtraInfo() & EXTRA_SIGNATURE_MASK, EXTRA_PEN_OR_TOUCH);
    EXPECT_NE(GetLastMessageExtraInfo() & EXTRA_TOUCH_BIT, 0u);
    PushMotion(6, 6);
    ASSERT_TRUE(PeekWindowMessage(m, nullptr, 0, 0, true));
    EXPECT_EQ(GetLastMessageExtraInfo(), 0u);
}

TEST_F(EventsTest, TouchContactsBecomeTouchRecordsForRegisteredWindows)
{
    PushFinger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    EXPECT_TRUE(Drain().empty()); // not registered for touch
    // Lifting this finger leaves no contact down, so finger 10 below is the first of its sequence
    // and becomes primary.
    PushFinger(SDL_FINGERUP, 1, 0.5f, 0.5f);
    Drain();

    ASSERT_TRUE(RegisterTouchTarget(window, TOUCH_WANT_PALM));
    std::uint32_t flags = 0;
    EXPECT_TRUE(IsTouchTarget(window, &flags));
    EXPECT_EQ(flags, TOUCH_WANT_PALM);
    // Finger positions are fractions of the client area: 0.25 of 640 is 160, plus the origin 103
    // is 263, reported as 26300.
    PushFinger(SDL_FINGERDOWN, 10, 0.25f, 0.5f);
    PushFinger(SDL_FINGERDOWN, 11, 0.5f, 0.5f);
    PushFinger(SDL_FINGERMOTION, 10, 0.5f, 0.25f);
    PushFinger(SDL_FINGERUP, 10, 0.5f, 0.25f);
    PushFinger(SDL_FINGERUP, 11, 0.5f, 0.5f);
    auto m = Drain();
    ASSERT_EQ(m.size(), 5u);
    std::vector<TouchInput> records;
    for (const Message& x : m) {
        ASSERT_EQ(x.message, MSG_TOUCH);
        ASSERT_EQ(x.wParam & 0xFFFF, 1u);
        TouchInput r;
        ASSERT_TRUE(ReadTouchInputs(x.lParam, 1, &r, sizeof(TouchInput)));
        // Records must be read before their handle is closed; a second close of the same handle
        // fails.
        EXPECT_TRUE(CloseTouchInputs(x.lParam));
        EXPECT_FALSE(CloseTouchInputs(x.lParam));
        records.push_back(r);
    }
    // Client origin (103, 126), client 640 x 480; positions in hundredths of a screen pixel.
    EXPECT_EQ(records[0].x, (103 + 160) * 100);
    EXPECT_EQ(records[0].y, (126 + 240) * 100);
    EXPECT_EQ(records[0].flags, TOUCH_FLAG_DOWN | TOUCH_FLAG_INRANGE | TOUCH_FLAG_PRIMARY);
    EXPECT_EQ(records[1].flags, TOUCH_FLAG_DOWN | TOUCH_FLAG_INRANGE);
    EXPECT_NE(records[1].id, records[0].id);
    EXPECT_EQ(records[2].flags, TOUCH_FLAG_MOVE | TOUCH_FLAG_INRANGE | TOUCH_FLAG_PRIMARY);
    EXPECT_EQ(records[2].id, records[0].id);
    // Lifting drops the in-range flag, while the primary flag stays with the contact to its end.
    EXPECT_EQ(records[3].flags, TOUCH_FLAG_UP | TOUCH_FLAG_PRIMARY);
    EXPECT_EQ(records[4].flags, TOUCH_FLAG_UP); // the second contact never becomes primary
    TouchInput r;
    EXPECT_FALSE(ReadTouchInputs(m[0].lParam, 1, &r, sizeof(TouchInput))); // closed
}

} // namespace
} // namespace Win32Test
