// The desktop input source over the Win32 stand-in layer: message decoding, the virtual-key to engine-key
// table, pointer capture and state, and touch contacts read through the run-time touch functions.
#include "input/win32_low_level_input_source.h"

#include "platform/win32/win32_system.h"
#include "platform/win32/win32_window.h"

#include <vector>

using namespace Tovik;
using namespace Tovik::Win32;

// Translates window messages into calls on the attached listener. HandleMessage sorts each message
// to the key, mouse or touch handler, which decodes it into client pixels, engine key codes and
// modifier bits and forwards it at once; nothing is queued here. Create looks up the touch
// functions at run time and settles the capabilities, so a system without them still gets mouse
// and keys. Pointer entry and exit do not come from messages: UpdatePointerCapture has to be
// polled for them. Without a listener the input is dropped.
struct Win32LowLevelInputSource::TouchFunctions {
    CloseTouchInputProc closeTouchInputHandle = nullptr;
    GetTouchInputProc getTouchInputInfo = nullptr;
    IsTouchWindowProc isTouchWindow = nullptr;
    RegisterTouchWindowProc registerTouchWindow = nullptr;
    UnregisterTouchWindowProc unregisterTouchWindow = nullptr;
    HModule module = nullptr;
};

namespace {

// Engine key codes of the virtual keys; every other key is ENGINE_KEY_NONE.
int EngineKeyOf(std::uint32_t vk)
{
    // The ranges rely on both sides being consecutive, so an offset is enough: C is two after A
    // and gives 36 + 2 = 38, and F5 gives 82 + 4 = 86.
    if (vk >= VKEY_A && vk <= VKEY_Z)
        return 36 + static_cast<int>(vk - VKEY_A);
    if (vk >= VKEY_0 && vk <= VKEY_9)
        return 62 + static_cast<int>(vk - VKEY_0);
    if (vk >= VKEY_NUMPAD0 && vk <= VKEY_NUMPAD9)
        return 72 + static_cast<int>(vk - VKEY_NUMPAD0);
    if (vk >= VKEY_F1 && vk <= VKEY_F24)
        return 82 + static_cast<int>(vk - VKEY_F1);
    // Covers six keys in the same order on both sides: multiply, add, separator, subtract,
    // decimal, divide, giving 28 to 33.
    if (vk >= VKEY_MULTIPLY && vk <= VKEY_DIVIDE)
        return 28 + static_cast<int>(vk - VKEY_MULTIPLY);
    switch (vk) {
    case VKEY_LBUTTON:
        return 1;
    case VKEY_RBUTTON:
        return 2;
    case VKEY_MBUTTON:
        return 3;
    case VKEY_RIGHT:
        return 4;
    case VKEY_LEFT:
        return 5;
    case VKEY_UP:
        return 6;
    case VKEY_DOWN:
        return 7;
    case VKEY_LWIN:
    case VKEY_RWIN:
        return 8;
    case VKEY_BACK:
        return 10;
    case VKEY_DELETE:
        return 11;
    // The general code and the left and right ones share one engine key, so the engine cannot tell
    // the two sides apart. The same holds for Ctrl and Shift.
    case VKEY_MENU:
    case VKEY_LMENU:
    case VKEY_RMENU:
        return 12;
    case VKEY_CONTROL:
    case VKEY_LCONTROL:
    case VKEY_RCONTROL:
        return 13;
    case VKEY_SHIFT:
    case VKEY_LSHIFT:
    case VKEY_RSHIFT:
        return 14;
    case VKEY_SNAPSHOT:
        return 17;
    case VKEY_SPACE:
        return 18;
    case VKEY_RETURN:
        return 19;
    case VKEY_TAB:
        return 20;
    case VKEY_CAPITAL:
        return 21;
    case VKEY_INSERT:
        return 22;
    case VKEY_ESCAPE:
        return 23;
    case VKEY_PRIOR:
        return 24;
    case VKEY_NEXT:
        return 25;
    case VKEY_HOME:
        return 26;
    case VKEY_END:
        return 27;
    case VKEY_OEM_COMMA:
        return 34;
    case VKEY_OEM_PERIOD:
        return 35;
    case VKEY_OEM_3:
        return 107;
    default:
        return ENGINE_KEY_NONE;
    }
}

// Has to list the same keys that EngineKeyOf maps to 12, 13 and 14, because HandleKey treats them
// apart from ordinary keys.
bool IsModifierKey(std::uint32_t vk)
{
    switch (vk) {
    case VKEY_SHIFT:
    case VKEY_CONTROL:
    case VKEY_MENU:
    case VKEY_LSHIFT:
    case VKEY_RSHIFT:
    case VKEY_LCONTROL:
    case VKEY_RCONTROL:
    case VKEY_LMENU:
    case VKEY_RMENU:
        return true;
    default:
        return false;
    }
}

// The modifiers held now, whatever message is being handled.
std::uint32_t ModifierBits()
{
    std::uint32_t bits = 0;
    // The top bit of the 16-bit result is set while the key is down; the other bits do not matter
    // here.
    if (AsyncKeyState(VKEY_MENU) & 0x8000)
        bits |= INPUT_MODIFIER_ALT;
    if (AsyncKeyState(VKEY_SHIFT) & 0x8000)
        bits |= INPUT_MODIFIER_SHIFT;
    if (AsyncKeyState(VKEY_CONTROL) & 0x8000)
        bits |= INPUT_MODIFIER_CONTROL;
    return bits;
}

} // namespace

// Builds the source for one window. Touch is optional: any failure on the way leaves m_touch empty
// and the source works with mouse and keyboard.
std::shared_ptr<Win32LowLevelInputSource> Win32LowLevelInputSource::Create(HWindow window)
{
    std::shared_ptr<Win32LowLevelInputSource> source(new Win32LowLevelInputSource());
    source->m_self = source;
    source->m_window = window;

    const int digitizer = GetSystemMetric(METRIC_DIGITIZER);
    // Touch needs a digitizer that is ready and is either built in or external; a device that only
    // takes a pen does not pass.
    if ((digitizer & DIGITIZER_READY) &&
        (digitizer & (DIGITIZER_INTEGRATED_TOUCH | DIGITIZER_EXTERNAL_TOUCH))) {
        // Looked up by name at run time, so the program also starts on a system whose library
        // lacks these functions.
        if (HModule module = OpenSystemModule("user32.dll")) {
            auto touch = std::make_unique<TouchFunctions>();
            touch->closeTouchInputHandle =
                reinterpret_cast<CloseTouchInputProc>(FindSystemFunction(module, "CloseTouchInputHandle"));
            touch->getTouchInputInfo =
                reinterpret_cast<GetTouchInputProc>(FindSystemFunction(module, "GetTouchInputInfo"));
            touch->isTouchWindow =
                reinterpret_cast<IsTouchWindowProc>(FindSystemFunction(module, "IsTouchWindow"));
            touch->registerTouchWindow =
                reinterpret_cast<RegisterTouchWindowProc>(FindSystemFunction(module, "RegisterTouchWindow"));
            touch->unregisterTouchWindow = reinterpret_cast<UnregisterTouchWindowProc>(
                FindSystemFunction(module, "UnregisterTouchWindow"));
            touch->module = module;
            // All five or none: later code tests only m_touch and then calls the functions without
            // checking each. If one is missing the module is closed again here, otherwise the
            // source keeps it open until its destructor.
            if (touch->closeTouchInputHandle && touch->getTouchInputInfo && touch->isTouchWindow &&
                touch->registerTouchWindow && touch->unregisterTouchWindow)
                source->m_touch = std::move(touch);
            else
                CloseSystemModule(module);
        }
    }
    // Decided once; GetCapabilities returns this value for the whole life of the source.
    source->m_capabilities = INPUT_CAPABILITY_MOUSE | (source->m_touch ? INPUT_CAPABILITY_TOUCH : 0u);
    // Until the window is registered the system does not send it touch messages, only the mouse
    // messages it makes from the contacts.
    if (source->m_touch)
        source->m_touch->registerTouchWindow(window, TOUCH_WANT_PALM);
    return source;
}

Win32LowLevelInputSource::~Win32LowLevelInputSource()
{
    if (m_touch) {
        // Has to come before the module is closed, since the function called here lives in it.
        m_touch->unregisterTouchWindow(m_window);
        CloseSystemModule(m_touch->module);
        m_touch.reset();
    }
    m_listener.reset();
}

void Win32LowLevelInputSource::SetListener(const std::shared_ptr<ILowLevelInput>& listener)
{
    m_listener = listener;
}

std::uint32_t Win32LowLevelInputSource::GetCapabilities()
{
    return m_capabilities;
}

void Win32LowLevelInputSource::UpdatePointerCapture()
{
    // A window holding the mouse capture counts as inside, so dragging out of the window with a
    // button held is not reported as leaving until the capture ends.
    const bool inside = IsCursorOverWindow() || GetMouseCapture() == m_window;
    // Only changes are reported. Without a listener the stored flag is left alone, so the change
    // is still pending when one is attached.
    if (inside == m_pointerInside || !m_listener)
        return;
    if (inside)
        m_listener->OnPointerCaptured();
    else
        m_listener->OnPointerReleased();
    m_pointerInside = inside;
}

// Takes client pixels and drops their fraction. If the conversion to screen coordinates fails, the
// cursor stays where it is.
void Win32LowLevelInputSource::SetCursorPosition(const vec2& position)
{
    Point point{static_cast<int>(position.x), static_cast<int>(position.y)};
    if (ClientToScreenPoint(m_window, point))
        SetCursorScreenPosition(point.x, point.y);
}

// Relative to the client area, so the result is negative when the cursor is left of it or above
// it.
vec2 Win32LowLevelInputSource::GetCursorPosition()
{
    Point point;
    GetCursorScreenPosition(point);
    ScreenToClientPoint(m_window, point);
    return {static_cast<float>(point.x), static_cast<float>(point.y)};
}

// This source offers no on-screen keyboard, which agrees with the capability bit it leaves unset.
bool Win32LowLevelInputSource::ShowOnScreenKeyboard()
{
    return false;
}

void Win32LowLevelInputSource::HideOnScreenKeyboard() {}

bool Win32LowLevelInputSource::IsPointInWindow(const vec2& position)
{
    Rect client;
    if (!GetClientRectangle(m_window, client))
        return false;
    const int x = static_cast<int>(position.x), y = static_cast<int>(position.y);
    // The right and bottom edges are excluded: a client area 800 wide accepts x from 0 to 799.
    return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
}

bool Win32LowLevelInputSource::IsCursorOverWindow()
{
    // The rectangle test alone would also accept a cursor over another window that covers this
    // one. The test below in turn excludes the title bar and borders, which belong to the window
    // but not to its client area.
    if (GetWindowUnderCursor() != m_window)
        return false;
    Point point;
    GetCursorScreenPosition(point);
    Rect client;
    if (!ScreenToClientPoint(m_window, point) || !GetClientRectangle(m_window, client))
        return false;
    return point.x >= client.left && point.x < client.right && point.y >= client.top &&
           point.y < client.bottom;
}

// A size given through SetClientSize comes first, then the window's real client area, then a fixed
// 100 by 100 if that cannot be read.
vec2 Win32LowLevelInputSource::GetWindowSize()
{
    if (m_clientWidth != 0 && m_clientHeight != 0)
        return {static_cast<float>(m_clientWidth), static_cast<float>(m_clientHeight)};
    Rect client;
    if (GetClientRectangle(m_window, client))
        return {static_cast<float>(client.Width()), static_cast<float>(client.Height())};
    return {100.0f, 100.0f};
}

// A constant; the monitor's real scaling is not consulted.
float Win32LowLevelInputSource::GetDpi()
{
    return 96.0f;
}

// Setting either value to 0 makes GetWindowSize go back to measuring the window.
void Win32LowLevelInputSource::SetClientSize(int width, int height)
{
    m_clientWidth = width;
    m_clientHeight = height;
}

void Win32LowLevelInputSource::OnFocusGained()
{
    if (m_listener)
        m_listener->OnFocusGained();
}

void Win32LowLevelInputSource::OnFocusLost()
{
    if (m_listener)
        m_listener->OnFocusLost();
}

void Win32LowLevelInputSource::OnApplicationSuspend()
{
    if (m_listener)
        m_listener->OnApplicationSuspend();
}

void Win32LowLevelInputSource::OnApplicationResume()
{
    if (m_listener)
        m_listener->OnApplicationResume();
}

// Note the parameter order, lParam before wParam, the reverse of a window procedure. True means
// the message was dealt with here, false leaves it to the caller.
bool Win32LowLevelInputSource::HandleMessage(HWindow window, std::uint32_t message, LParam lParam,
                                             WParam wParam)
{
    switch (message) {
    case MSG_KEYDOWN:
    case MSG_SYSKEYDOWN:
    case MSG_KEYUP:
    case MSG_SYSKEYUP:
        HandleKey(message, wParam);
        // Reported as not handled even though the key was forwarded, so the caller can still give
        // the message its usual treatment.
        return false;
    case MSG_CHAR:
        if (m_listener)
            m_listener->OnChar(static_cast<std::uint32_t>(wParam));
        return true;
    case MSG_DEADCHAR:
        return false;
    case MSG_UNICHAR:
        // With UNICODE_NO_CHAR the sender only asks whether the message is supported. No character
        // is forwarded, yet the answer is still true.
        if (wParam != UNICODE_NO_CHAR && m_listener)
            m_listener->OnChar(static_cast<std::uint32_t>(wParam));
        return true;
    case MSG_TOUCH:
        return HandleTouch(window, lParam, wParam);
    default:
        // The codes from mouse move to wheel are consecutive and include the button and
        // double-click messages.
        if (message >= MSG_MOUSEMOVE && message <= MSG_MOUSEWHEEL)
            return HandleMouse(window, message, lParam, wParam);
        return false;
    }
}

void Win32LowLevelInputSource::HandleKey(std::uint32_t message, WParam virtualKey)
{
    if (!m_listener)
        return;
    // Only the low 32 bits are kept, which is ample, as virtual-key codes fit in one byte.
    const std::uint32_t vk = static_cast<std::uint32_t>(virtualKey);
    const std::uint32_t modifiers = ModifierBits();
    if (IsModifierKey(vk)) {
        // Every modifier is announced by its state now, so a missed release cannot leave one stuck.
        const struct {
            int key;
            std::uint32_t bit;
        } announced[] = {{14, INPUT_MODIFIER_SHIFT}, {13, INPUT_MODIFIER_CONTROL}, {12, INPUT_MODIFIER_ALT}};
        // Pressing Shift while Ctrl is held sends down 14, down 13 and up 12, each with bits 6.
        // The listener therefore gets repeated downs and ups for keys that were not down;
        // CNewInput drops both.
        for (const auto& a : announced) {
            if (modifiers & a.bit)
                m_listener->OnKeyDown(a.key, modifiers);
            else
                m_listener->OnKeyUp(a.key, modifiers);
        }
        return;
    }
    const int key = EngineKeyOf(vk);
    // Keys without an engine code are not forwarded at all, so the listener never gets 136 from
    // here.
    if (key == ENGINE_KEY_NONE)
        return;
    if (message == MSG_KEYDOWN || message == MSG_SYSKEYDOWN)
        m_listener->OnKeyDown(key, modifiers);
    else
        m_listener->OnKeyUp(key, modifiers);
}

bool Win32LowLevelInputSource::HandleMouse(HWindow window, std::uint32_t message, LParam lParam,
                                           WParam wParam)
{
    // Mouse messages the system made from pen or touch contacts come as touch input already.
    if ((GetLastMessageExtraInfo() & EXTRA_SIGNATURE_MASK) == EXTRA_PEN_OR_TOUCH)
        return false;
    if (message == MSG_LBUTTONDBLCLK || message == MSG_RBUTTONDBLCLK || message == MSG_MBUTTONDBLCLK)
        return false;
    // The coordinates are read as signed words, because during a capture the pointer can be left
    // of the client area or above it: the word 0xFFFB means -5, not 65531.
    const vec2 position{static_cast<float>(LowWordSigned(lParam)),
                        static_cast<float>(HighWordSigned(lParam))};
    const std::uint32_t modifiers = ModifierBits();
    switch (message) {
    case MSG_MOUSEMOVE:
        if (m_listener)
            m_listener->OnMouseMove(position, modifiers);
        break;
    case MSG_LBUTTONDOWN:
    case MSG_RBUTTONDOWN:
    case MSG_MBUTTONDOWN: {
        // With the capture held, moves and the release still arrive when the pointer has left the
        // window; otherwise a button released outside would stay down for the engine.
        SetMouseCapture(window);
        const int button = message == MSG_LBUTTONDOWN ? 0 : (message == MSG_RBUTTONDOWN ? 1 : 2);
        if (m_listener)
            m_listener->OnMouseButtonDown(position, button, modifiers);
        break;
    }
    case MSG_LBUTTONUP:
    case MSG_RBUTTONUP:
    case MSG_MBUTTONUP: {
        const int button = message == MSG_LBUTTONUP ? 0 : (message == MSG_RBUTTONUP ? 1 : 2);
        if (m_listener)
            m_listener->OnMouseButtonUp(position, button, modifiers);
        // Checked first, because the capture may meanwhile have passed to another window, which
        // must not lose it.
        if (GetMouseCapture() == window)
            ReleaseMouseCapture();
        break;
    }
    case MSG_MOUSEWHEEL: {
        // The rotation is the signed high word of wParam, 120 for one notch. One notch back is
        // -120 / 120 * 72 = -72, and a fine wheel sending 30 gives 18, as the division is done in
        // floating point.
        const float notches = static_cast<float>(HighWordSigned(static_cast<LParam>(wParam))) / 120.0f;
        const float amount = notches * 72.0f;
        if (m_listener)
            m_listener->OnMouseWheel(amount, modifiers);
        break;
    }
    default:
        break;
    }
    return true;
}

// One message can carry several contacts; each is forwarded by its own call, in the order the
// system lists them.
bool Win32LowLevelInputSource::HandleTouch(HWindow window, LParam lParam, WParam wParam)
{
    // Returned before the touch handle is used, so it remains with the caller.
    if (!m_touch)
        return false;
    // The low word holds the number of contacts.
    const std::uint32_t count = static_cast<std::uint32_t>(wParam & 0xFFFF);
    std::vector<TouchInput> records(count);
    if (count > 0 &&
        m_touch->getTouchInputInfo(lParam, count, records.data(), static_cast<int>(sizeof(TouchInput)))) {
        // The screen position of the client area's corner, subtracted from each contact. A record
        // x of 51250 is screen pixel 512, and with the corner at 500 the listener gets 12; the
        // hundredths are cut off by the integer division.
        Point origin;
        ClientToScreenPoint(window, origin);
        for (const TouchInput& record : records) {
            // Tested for each contact, since a call made for an earlier one may have detached the
            // listener.
            if (!m_listener)
                continue;
            // Touch coordinates are hundredths of a screen pixel.
            const vec2 position{static_cast<float>(record.x / 100 - origin.x),
                                static_cast<float>(record.y / 100 - origin.y)};
            const std::uint32_t primary = (record.flags & TOUCH_FLAG_PRIMARY) ? 1u : 0u;
            const auto id = static_cast<std::int32_t>(record.id);
            // One call per record, with down taking precedence over up and up over move. A record
            // with none of these flags is skipped.
            if (record.flags & TOUCH_FLAG_DOWN)
                m_listener->OnTouchBegin(id, position, primary);
            else if (record.flags & TOUCH_FLAG_UP)
                m_listener->OnTouchEnd(id, position, primary);
            else if (record.flags & TOUCH_FLAG_MOVE)
                m_listener->OnTouchMove(id, position, primary);
        }
    }
    // Reached even when the records could not be read or there was no listener, since the handle
    // has to be closed once for each message reported as handled.
    m_touch->closeTouchInputHandle(lParam);
    return true;
}
