// SDL events turned into the window messages of the Win32 stand-in layer: keys with virtual-key codes and
// their lParam bits, characters, mouse buttons, moves, wheel and leave, touch contacts, focus, size,
// paint, close and power; plus the touch-record store.
#include "platform/win32/win32_internal.h"
#include "platform/win32/win32_window.h"

#include <algorithm>
#include <cmath>

namespace Tovik::Win32 {
namespace {

// TranslateSdlEvent hands an SDL event to the handler for its kind. The key, button and touch
// handlers bring the shared LayerState up to date before they look for a window, so held keys and
// live contacts stay right even when no window takes the message. Input messages are queued, while
// activation and power changes are sent at once to the window procedure, which may close windows
// before the call returns. A touch message carries only a handle: its record waits in touchInputs
// until ReadTouchInputs copies it out and CloseTouchInputs frees it.
struct KeyCode {
    std::uint32_t vk = 0; // the side-specific code for Shift, Control and Alt
    bool extended = false;
};

// The tests run from the layout's letters to key positions and the first match wins, so the order
// matters. The answer keeps left and right modifiers apart, since OnKey stores their state by side
// and only then merges them with MessageKeyOf.
KeyCode VirtualKeyOf(const SDL_Keysym& keysym)
{
    const SDL_Scancode sc = keysym.scancode;
    // Letters follow the keyboard layout (the key that types 'a' is 'A'); everything else is positional.
    if (keysym.sym >= SDLK_a && keysym.sym <= SDLK_z)
        return {static_cast<std::uint32_t>(VKEY_A + (keysym.sym - SDLK_a)), false};
    // Reached when the layout gives no Latin letter for a letter key, as a Cyrillic one does. The
    // key's position then decides, so shortcuts on A to Z still work there.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return {static_cast<std::uint32_t>(VKEY_A + (sc - SDL_SCANCODE_A)), false};
    // SDL numbers the digit keys 1 to 9 and then 0, whereas the virtual codes start at 0. The 3
    // key is thus VKEY_0 + 1 + 2, and 0 needs its own test below.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return {static_cast<std::uint32_t>(VKEY_0 + 1 + (sc - SDL_SCANCODE_1)), false};
    if (sc == SDL_SCANCODE_0)
        return {VKEY_0, false};
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return {static_cast<std::uint32_t>(VKEY_F1 + (sc - SDL_SCANCODE_F1)), false};
    // SDL's scancodes for F13 to F24 do not follow on from F12, so they form a second range. The
    // virtual codes do run on: F13 becomes VKEY_F1 + 12 and F24 becomes VKEY_F1 + 23.
    if (sc >= SDL_SCANCODE_F13 && sc <= SDL_SCANCODE_F24)
        return {static_cast<std::uint32_t>(VKEY_F1 + 12 + (sc - SDL_SCANCODE_F13)), false};
    // The keypad digits give the numpad codes whatever the state of Num Lock. As in the main row,
    // SDL puts 0 after 9, so KP_0 is handled in the switch.
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
        return {static_cast<std::uint32_t>(VKEY_NUMPAD0 + 1 + (sc - SDL_SCANCODE_KP_1)), false};
    switch (sc) {
    case SDL_SCANCODE_KP_0:
        return {VKEY_NUMPAD0, false};
    case SDL_SCANCODE_RETURN:
        return {VKEY_RETURN, false};
    // Both Enter keys share one virtual code, and the extended flag alone tells them apart.
    case SDL_SCANCODE_KP_ENTER:
        return {VKEY_RETURN, true};
    case SDL_SCANCODE_ESCAPE:
        return {VKEY_ESCAPE, false};
    case SDL_SCANCODE_BACKSPACE:
        return {VKEY_BACK, false};
    case SDL_SCANCODE_TAB:
        return {VKEY_TAB, false};
    case SDL_SCANCODE_SPACE:
        return {VKEY_SPACE, false};
    case SDL_SCANCODE_CAPSLOCK:
        return {VKEY_CAPITAL, false};
    case SDL_SCANCODE_PRINTSCREEN:
        return {VKEY_SNAPSHOT, true};
    case SDL_SCANCODE_SCROLLLOCK:
        return {VKEY_SCROLL, false};
    case SDL_SCANCODE_PAUSE:
        return {VKEY_PAUSE, false};
    // The separate editing and arrow keys are extended, which is how Win32 code tells them from
    // the keypad keys that share their codes.
    case SDL_SCANCODE_INSERT:
        return {VKEY_INSERT, true};
    case SDL_SCANCODE_HOME:
        return {VKEY_HOME, true};
    case SDL_SCANCODE_PAGEUP:
        return {VKEY_PRIOR, true};
    case SDL_SCANCODE_DELETE:
        return {VKEY_DELETE, true};
    case SDL_SCANCODE_END:
        return {VKEY_END, true};
    case SDL_SCANCODE_PAGEDOWN:
        return {VKEY_NEXT, true};
    case SDL_SCANCODE_RIGHT:
        return {VKEY_RIGHT, true};
    case SDL_SCANCODE_LEFT:
        return {VKEY_LEFT, true};
    case SDL_SCANCODE_DOWN:
        return {VKEY_DOWN, true};
    case SDL_SCANCODE_UP:
        return {VKEY_UP, true};
    case SDL_SCANCODE_NUMLOCKCLEAR:
        return {VKEY_NUMLOCK, true};
    case SDL_SCANCODE_KP_DIVIDE:
        return {VKEY_DIVIDE, true};
    case SDL_SCANCODE_KP_MULTIPLY:
        return {VKEY_MULTIPLY, false};
    case SDL_SCANCODE_KP_MINUS:
        return {VKEY_SUBTRACT, false};
    case SDL_SCANCODE_KP_PLUS:
        return {VKEY_ADD, false};
    case SDL_SCANCODE_KP_PERIOD:
        return {VKEY_DECIMAL, false};
    case SDL_SCANCODE_KP_COMMA:
        return {VKEY_SEPARATOR, false};
    case SDL_SCANCODE_APPLICATION:
        return {VKEY_APPS, true};
    case SDL_SCANCODE_HELP:
        return {VKEY_HELP, false};
    case SDL_SCANCODE_LCTRL:
        return {VKEY_LCONTROL, false};
    case SDL_SCANCODE_RCTRL:
        return {VKEY_RCONTROL, true};
    case SDL_SCANCODE_LSHIFT:
        return {VKEY_LSHIFT, false};
    // Right Shift is not extended, unlike right Control and right Alt. Once MessageKeyOf has
    // merged the sides, a key message for either Shift looks the same, and only the stored key
    // state still has the side.
    case SDL_SCANCODE_RSHIFT:
        return {VKEY_RSHIFT, false};
    case SDL_SCANCODE_LALT:
        return {VKEY_LMENU, false};
    case SDL_SCANCODE_RALT:
        return {VKEY_RMENU, true};
    case SDL_SCANCODE_LGUI:
        return {VKEY_LWIN, true};
    case SDL_SCANCODE_RGUI:
        return {VKEY_RWIN, true};
    case SDL_SCANCODE_SEMICOLON:
        return {VKEY_OEM_1, false};
    case SDL_SCANCODE_EQUALS:
        return {VKEY_OEM_PLUS, false};
    case SDL_SCANCODE_COMMA:
        return {VKEY_OEM_COMMA, false};
    case SDL_SCANCODE_MINUS:
        return {VKEY_OEM_MINUS, false};
    case SDL_SCANCODE_PERIOD:
        return {VKEY_OEM_PERIOD, false};
    case SDL_SCANCODE_SLASH:
        return {VKEY_OEM_2, false};
    case SDL_SCANCODE_GRAVE:
        return {VKEY_OEM_3, false};
    case SDL_SCANCODE_LEFTBRACKET:
        return {VKEY_OEM_4, false};
    case SDL_SCANCODE_BACKSLASH:
        return {VKEY_OEM_5, false};
    case SDL_SCANCODE_RIGHTBRACKET:
        return {VKEY_OEM_6, false};
    case SDL_SCANCODE_APOSTROPHE:
        return {VKEY_OEM_7, false};
    case SDL_SCANCODE_NONUSBACKSLASH:
        return {VKEY_OEM_102, false};
    // Code 0 means no virtual key. OnKey drops such a key before it touches the key table or
    // queues anything.
    default:
        return {0, false};
    }
}

// Key messages carry the generic code for either side of Shift, Control and Alt.
std::uint32_t MessageKeyOf(std::uint32_t vk)
{
    switch (vk) {
    case VKEY_LSHIFT:
    case VKEY_RSHIFT:
        return VKEY_SHIFT;
    case VKEY_LCONTROL:
    case VKEY_RCONTROL:
        return VKEY_CONTROL;
    case VKEY_LMENU:
    case VKEY_RMENU:
        return VKEY_MENU;
    default:
        return vk;
    }
}

// Finds a window for events that should not be lost when SDL's id is unknown: first the window
// with that id, then the focused one, then the first that is not being destroyed. Null is possible
// and callers must test for it. Mouse handlers do not use this, as their coordinates only have
// meaning in the window SDL named.
WindowRecord* TargetWindow(std::uint32_t sdlId)
{
    LayerState& s = State();
    if (WindowRecord* w = FindWindowBySdlId(sdlId))
        return w;
    if (s.focus)
        return s.focus;
    for (auto& w : s.windows)
        if (!w->destroying)
            return w.get();
    return nullptr;
}

void OnKey(const SDL_KeyboardEvent& e)
{
    LayerState& s = State();
    const KeyCode code = VirtualKeyOf(e.keysym);
    if (code.vk == 0)
        return;
    const bool down = e.type == SDL_KEYDOWN;
    // Read before the next line overwrites it, since the old state decides the previous-state bit
    // below.
    const bool wasDown = s.keys[code.vk];
    // Stored under the side-specific code, so that releasing one Shift while the other is held
    // does not clear both. It is done before the window lookup, so a release with no window to
    // tell still leaves the key up.
    s.keys[code.vk] = down;
    WindowRecord* w = TargetWindow(e.windowID);
    if (!w)
        return;
    const std::uint32_t vk = MessageKeyOf(code.vk);
    // Taken after the table is updated. Pressing Alt therefore counts as Alt down in its own
    // message, while releasing the only held Alt does not.
    const bool altDown = s.keys[VKEY_LMENU] || s.keys[VKEY_RMENU];
    // The test for the Alt key itself keeps its release a system message, although altDown is
    // already false by then. F10 is a system key without Alt, as in Win32.
    const bool system = altDown || vk == VKEY_MENU || vk == VKEY_F10;
    std::uint32_t message;
    if (down)
        message = system ? MSG_SYSKEYDOWN : MSG_KEYDOWN;
    else
        message = system ? MSG_SYSKEYUP : MSG_KEYUP;
    // Each SDL repeat arrives as its own event and becomes its own message, so the count stays 1.
    std::uint32_t bits = 1; // repeat count
    if (code.extended)
        bits |= KEY_BIT_EXTENDED;
    if (altDown)
        bits |= KEY_BIT_ALT;
    // A release has both bits set, because the key was down before it. A press has the
    // previous-state bit only when SDL marks a repeat or the table already held the key down,
    // which lets a receiver tell a first press from auto-repeat.
    if (!down)
        bits |= KEY_BIT_PREVIOUS | KEY_BIT_RELEASED;
    else if (e.repeat || wasDown)
        bits |= KEY_BIT_PREVIOUS;
    QueueMessage(w, message, vk, static_cast<LParam>(bits));
}

void OnText(const SDL_TextInputEvent& e)
{
    WindowRecord* w = TargetWindow(e.windowID);
    if (!w)
        return;
    // Decodes the UTF-8 text; each UTF-16 unit becomes one character message, as a keyboard gives them.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(e.text);
    const unsigned char* end = p + SDL_strlen(e.text);
    // Each pass reads one lead byte, takes the payload bits it holds and sets how many
    // continuation bytes should follow. Plain ASCII passes through with none. A stray continuation
    // byte becomes U+FFFD, the replacement character.
    while (p < end) {
        std::uint32_t c = *p++;
        int more = 0;
        if (c >= 0xF0 && c < 0xF8) {
            c &= 0x07;
            more = 3;
        } else if (c >= 0xE0) {
            c &= 0x0F;
            more = 2;
        } else if (c >= 0xC0) {
            c &= 0x1F;
            more = 1;
        } else if (c >= 0x80) {
            c = 0xFFFD;
        }
        for (; more > 0; --more) {
            // A sequence cut short or broken gives one U+FFFD. The offending byte is not consumed,
            // so the next pass starts on it and a valid character after the damage survives.
            if (p >= end || (*p & 0xC0) != 0x80) {
                c = 0xFFFD;
                break;
            }
            // Each continuation byte adds six bits. For E2 82 AC, c goes from 2 to 0x82 and then
            // to 0x20AC, the euro sign.
            c = (c << 6) | (*p++ & 0x3F);
        }
        // Characters above the 16-bit range go out as two messages, high surrogate first, and the
        // receiver has to join them. For U+1F600 the offset is 0xF600, which gives 0xD83D and then
        // 0xDE00.
        if (c >= 0x10000 && c <= 0x10FFFF) {
            c -= 0x10000;
            QueueMessage(w, MSG_CHAR, 0xD800 + (c >> 10), 1);
            QueueMessage(w, MSG_CHAR, 0xDC00 + (c & 0x3FF), 1);
        } else {
            QueueMessage(w, MSG_CHAR, c > 0x10FFFF ? 0xFFFD : c, 1);
        }
    }
}

std::uintptr_t MouseExtraInfo(std::uint32_t which)
{
    // SDL also makes mouse events out of touches and marks them with this id. The extra
    // information passes the mark on, so a receiver that handles touch messages can tell such a
    // click from a real mouse's.
    return which == SDL_TOUCH_MOUSEID ? (EXTRA_PEN_OR_TOUCH | EXTRA_TOUCH_BIT) : 0;
}

// True when the window receives mouse input at this client position: over its client area or capturing.
bool TakesMouse(WindowRecord* w, int x, int y)
{
    LayerState& s = State();
    // The right and bottom edges are outside: in a client area 800 wide, x runs from 0 to 799.
    const bool inside = x >= 0 && y >= 0 && x < w->client.Width() && y < w->client.Height();
    // The hover window changes only when the pointer is inside. A capturing window still gets
    // events from outside its area, but does not become the hovered one through them.
    if (inside)
        s.hover = w;
    return inside || s.capture == w;
}

void OnMotion(const SDL_MouseMotionEvent& e)
{
    WindowRecord* w = FindWindowBySdlId(e.windowID);
    if (!w)
        return;
    // The screen position is the client origin plus the event's offset, so x 20 in a window at 100
    // gives 120. It is recorded before the TakesMouse test, so the pointer stays current even when
    // the window gets no message.
    SetCursorPoint({w->client.left + e.x, w->client.top + e.y});
    if (!TakesMouse(w, e.x, e.y))
        return;
    QueueMessage(w, MSG_MOUSEMOVE, MouseKeyFlags(), MakeLParam(e.x, e.y), MouseExtraInfo(e.which));
}

void OnButton(const SDL_MouseButtonEvent& e)
{
    LayerState& s = State();
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    std::uint32_t vk = 0, message = 0;
    WParam xButton = 0;
    switch (e.button) {
    case SDL_BUTTON_LEFT:
        vk = VKEY_LBUTTON;
        message = down ? MSG_LBUTTONDOWN : MSG_LBUTTONUP;
        break;
    case SDL_BUTTON_RIGHT:
        vk = VKEY_RBUTTON;
        message = down ? MSG_RBUTTONDOWN : MSG_RBUTTONUP;
        break;
    case SDL_BUTTON_MIDDLE:
        vk = VKEY_MBUTTON;
        message = down ? MSG_MBUTTONDOWN : MSG_MBUTTONUP;
        break;
    case SDL_BUTTON_X1:
    case SDL_BUTTON_X2:
        vk = e.button == SDL_BUTTON_X1 ? VKEY_XBUTTON1 : VKEY_XBUTTON2;
        message = down ? MSG_XBUTTONDOWN : MSG_XBUTTONUP;
        xButton = e.button == SDL_BUTTON_X1 ? 1 : 2;
        break;
    default:
        return;
    }
    // Set before the window lookup, so a release over no known window does not leave the button
    // held. It also has to come before MouseKeyFlags below, whose flags then include a button just
    // pressed and leave out one just released.
    s.keys[vk] = down;
    WindowRecord* w = FindWindowBySdlId(e.windowID);
    if (!w)
        return;
    SetCursorPoint({w->client.left + e.x, w->client.top + e.y});
    if (!TakesMouse(w, e.x, e.y))
        return;
    // The high word names the side button, 1 or 2, because both share one message. For the other
    // buttons it is 0.
    QueueMessage(w, message, MouseKeyFlags() | (xButton << 16), MakeLParam(e.x, e.y),
                 MouseExtraInfo(e.which));
}

void OnWheel(const SDL_MouseWheelEvent& e)
{
    LayerState& s = State();
    WindowRecord* w = FindWindowBySdlId(e.windowID);
    if (!w)
        return;
    // The precise value keeps the fractions of a notch that smooth wheels and touchpads report.
    // The whole-number field is used when the precise one is zero.
    double notches = e.preciseY != 0.0f ? static_cast<double>(e.preciseY) : static_cast<double>(e.y);
    if (e.direction == SDL_MOUSEWHEEL_FLIPPED)
        notches = -notches;
    // The result has to fit the signed 16-bit half of wParam, so it is clamped before rounding.
    // Half a notch gives half of WHEEL_NOTCH, and a movement that rounds to 0 sends nothing.
    const long delta = std::lround(std::clamp(notches * static_cast<double>(WHEEL_NOTCH), -32768.0, 32767.0));
    if (delta == 0)
        return;
    // The wheel message carries the pointer in screen coordinates.
    const WParam wParam = MouseKeyFlags() | (static_cast<WParam>(static_cast<std::uint16_t>(delta)) << 16);
    QueueMessage(w, MSG_MOUSEWHEEL, wParam, MakeLParam(s.cursor.x, s.cursor.y), MouseExtraInfo(e.which));
}

void OnTouch(const SDL_TouchFingerEvent& e)
{
    LayerState& s = State();
    // A finger number is only unique within its touch device, so a contact is known by both ids
    // together.
    const std::pair<std::int64_t, std::int64_t> key{e.touchId, e.fingerId};
    std::uint32_t flags = 0;
    std::uint32_t id = 0;
    if (e.type == SDL_FINGERDOWN) {
        // The first contact on an empty screen is the primary one until it lifts.
        if (s.contacts.empty()) {
            s.primaryContact = key;
            s.hasPrimaryContact = true;
        }
        // A second down event for a finger already known keeps its id. A new finger takes the next
        // number, so an id is not handed on to a later contact when its finger lifts.
        auto it = s.contacts.find(key);
        if (it == s.contacts.end())
            it = s.contacts.emplace(key, s.nextContactId++).first;
        id = it->second;
        flags = TOUCH_FLAG_DOWN | TOUCH_FLAG_INRANGE;
    } else {
        // A move or lift with no recorded down is dropped, since there is no id to report for it.
        auto it = s.contacts.find(key);
        if (it == s.contacts.end())
            return;
        id = it->second;
        flags = e.type == SDL_FINGERUP ? TOUCH_FLAG_UP : (TOUCH_FLAG_MOVE | TOUCH_FLAG_INRANGE);
    }
    // Worked out before a lift clears the primary mark, so the lift message of the primary contact
    // still carries the flag. Contacts that stay down afterwards are not promoted, and a new
    // primary has to wait until the contact table is empty.
    const bool primary = s.hasPrimaryContact && s.primaryContact == key;
    if (primary)
        flags |= TOUCH_FLAG_PRIMARY;
    // The contact is forgotten before the window test. A finger lifted over a window that takes no
    // touch would otherwise stay in the table and keep later contacts from being primary.
    if (e.type == SDL_FINGERUP) {
        s.contacts.erase(key);
        if (primary)
            s.hasPrimaryContact = false;
    }
    WindowRecord* w = TargetWindow(e.windowID);
    if (!w || !w->touchTarget)
        return;
    // SDL gives positions as fractions of the window; the record holds hundredths of a screen pixel.
    TouchInput record;
    // With the client area at 100 and 800 wide, an x of 0.25 is screen pixel 300 and is stored as
    // 30000.
    record.x = static_cast<std::int32_t>(std::lround((w->client.left + e.x * w->client.Width()) * 100.0));
    record.y = static_cast<std::int32_t>(std::lround((w->client.top + e.y * w->client.Height()) * 100.0));
    record.source = static_cast<std::uint64_t>(e.touchId);
    record.id = id;
    record.flags = flags;
    record.time = e.timestamp;
    // Each message has its own handle with one record behind it. The receiver must close the
    // handle, as the record stays in the map until then.
    const HTouchInput handle = s.nextTouchInput++;
    s.touchInputs[handle] = {record};
    QueueMessage(w, MSG_TOUCH, 1, handle);
}

void OnWindowEvent(const SDL_WindowEvent& e)
{
    LayerState& s = State();
    WindowRecord* w = FindWindowBySdlId(e.windowID);
    if (!w)
        return;
    switch (e.event) {
    case SDL_WINDOWEVENT_SHOWN:
        w->visible = true;
        w->needsPaint = true;
        break;
    case SDL_WINDOWEVENT_HIDDEN:
        // The window manager unmaps a window it minimises (SDL tells MINIMIZED next); the window stays
        // visible in its own sense, as only hiding it through ShowAppWindow clears that.
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        w->needsPaint = true;
        break;
    case SDL_WINDOWEVENT_MOVED: {
        int x = 0, y = 0;
        SDL_GetWindowPosition(w->sdl, &x, &y);
        // A move keeps the size: the right and bottom edges are computed from the old rectangle's
        // width and height before it is replaced.
        w->client = {x, y, x + w->client.Width(), y + w->client.Height()};
        break;
    }
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        // The window's size now, not the event's: a queued event may be older than the last resize.
        int width = 0, height = 0;
        SDL_GetWindowSize(w->sdl, &width, &height);
        w->client.right = w->client.left + width;
        w->client.bottom = w->client.top + height;
        // While minimised, the new size is stored but not announced; the restore below announces
        // it. SDL can send both event kinds for one resize, and AnnounceSize drops the repeat.
        if (!w->minimised)
            AnnounceSize(w);
        break;
    }
    case SDL_WINDOWEVENT_MINIMIZED:
        if (!w->minimised) {
            w->minimised = true;
            AnnounceSize(w);
        }
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
        // Only coming back from the minimised state matters here. Any other maximise or restore
        // shows itself as a size event.
        if (w->minimised) {
            w->minimised = false;
            w->needsPaint = true;
            AnnounceSize(w);
        }
        break;
    case SDL_WINDOWEVENT_ENTER:
        s.hover = w;
        break;
    case SDL_WINDOWEVENT_LEAVE:
        if (s.hover == w)
            s.hover = nullptr;
        // The leave message is a one-time request: the flag is cleared as it is used, and the
        // window has to ask again for the next one.
        if (w->trackLeave) {
            w->trackLeave = false;
            QueueMessage(w, MSG_MOUSELEAVE, 0, 0);
        }
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        s.focus = w;
        // The application messages follow the change of appActive, so a second focus event in the
        // same state sends none.
        if (!s.appActive) {
            s.appActive = true;
            SendWindowMessage(w, MSG_ACTIVATEAPP, 1, 0);
            // The procedure has just run and may have destroyed the window, so it is checked again
            // before the second message.
            if (IsLiveWindow(w))
                SendWindowMessage(w, MSG_NCACTIVATE, 1, 0);
        }
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (s.focus == w)
            s.focus = nullptr;
        // The flag is cleared before sending, so a procedure that runs during these messages
        // already sees the application as inactive. The two messages go in the opposite order to
        // activation.
        if (s.appActive) {
            s.appActive = false;
            SendWindowMessage(w, MSG_NCACTIVATE, 0, 0);
            if (IsLiveWindow(w))
                SendWindowMessage(w, MSG_ACTIVATEAPP, 0, 0);
        }
        break;
    case SDL_WINDOWEVENT_CLOSE:
        QueueMessage(w, MSG_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

void SendToEveryWindow(std::uint32_t message, WParam wParam)
{
    // The handles are copied first because a window procedure may open or close windows, which
    // would change the list while it is being walked.
    std::vector<HWindow> targets;
    for (auto& w : State().windows)
        targets.push_back(w.get());
    for (HWindow w : targets)
        SendWindowMessage(w, message, wParam, 0);
}

} // namespace

void TranslateSdlEvent(const SDL_Event& event)
{
    LayerState& s = State();
    // The wake event's number is held in a variable, so it cannot be a case label below. It
    // carries nothing to translate.
    if (event.type == s.wakeEventType)
        return;
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        OnKey(event.key);
        break;
    case SDL_TEXTINPUT:
        OnText(event.text);
        break;
    case SDL_MOUSEMOTION:
        OnMotion(event.motion);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        OnButton(event.button);
        break;
    case SDL_MOUSEWHEEL:
        OnWheel(event.wheel);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        OnTouch(event.tfinger);
        break;
    case SDL_WINDOWEVENT:
        OnWindowEvent(event.window);
        break;
    case SDL_QUIT:
        // A request to quit is put to each window as a close, which leaves the decision to its
        // procedure. With no window left to ask, the quit is posted directly with code 0.
        for (auto& w : s.windows)
            QueueMessage(w.get(), MSG_CLOSE, 0, 0);
        if (s.windows.empty())
            PostQuit(0);
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        SendToEveryWindow(MSG_POWERBROADCAST, POWER_SUSPEND);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        SendToEveryWindow(MSG_POWERBROADCAST, POWER_RESUME_SUSPEND);
        break;
    default:
        break;
    }
}

// ---- touch records ----

bool RegisterTouchTarget(HWindow window, std::uint32_t flags)
{
    // A handle that is not live is refused before it is dereferenced. Registering again replaces
    // the flags.
    if (!IsLiveWindow(window)) {
        SetLastErrorCode(ERROR_CODE_INVALID_WINDOW);
        return false;
    }
    window->touchTarget = true;
    window->touchFlags = flags;
    return true;
}

bool UnregisterTouchTarget(HWindow window)
{
    if (!IsLiveWindow(window)) {
        SetLastErrorCode(ERROR_CODE_INVALID_WINDOW);
        return false;
    }
    window->touchTarget = false;
    window->touchFlags = 0;
    return true;
}

bool IsTouchTarget(HWindow window, std::uint32_t* flags)
{
    // The flags are written only on success; otherwise the caller's variable keeps its old value.
    // Not being a touch target is an ordinary answer here and sets no error code.
    if (!IsLiveWindow(window) || !window->touchTarget)
        return false;
    if (flags)
        *flags = window->touchFlags;
    return true;
}

bool ReadTouchInputs(HTouchInput input, std::uint32_t count, TouchInput* records, int recordSize)
{
    LayerState& s = State();
    auto it = s.touchInputs.find(input);
    // The caller's record size must match exactly, as the copy below steps through the array by
    // this layer's own record size.
    if (it == s.touchInputs.end() || !records || recordSize != static_cast<int>(sizeof(TouchInput)) ||
        count == 0) {
        SetLastErrorCode(ERROR_CODE_INVALID_PARAMETER);
        return false;
    }
    // Asking for more records than the handle has is no error: only those present are written and
    // the rest of the array is untouched. Reading does not use up the handle, so it can be read
    // again until closed.
    const std::size_t n = std::min<std::size_t>(count, it->second.size());
    std::copy_n(it->second.begin(), n, records);
    return true;
}

bool CloseTouchInputs(HTouchInput input)
{
    // Erasing frees the records, so a second close of the same handle fails, as does a later read.
    if (State().touchInputs.erase(input) == 0) {
        SetLastErrorCode(ERROR_CODE_INVALID_PARAMETER);
        return false;
    }
    return true;
}

} // namespace Tovik::Win32
