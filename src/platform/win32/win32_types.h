// Types and numeric constants of the Win32 stand-in layer: handles, message records, rectangles, and the
// documented values of window messages, styles, flags and virtual-key codes that the game code speaks.
#pragma once

#include <cstdint>

namespace Tovik::Win32 {

struct WindowRecord;
struct CursorRecord;
struct NamedMutexRecord;
struct SystemModuleRecord;

using HWindow = WindowRecord*;
using HCursor = CursorRecord*;
using HIcon = void*;
using HNamedMutex = NamedMutexRecord*;
using HModule = const SystemModuleRecord*;
using HMonitor = std::uintptr_t;   // 0: no monitor
using HTouchInput = std::intptr_t; // the lParam of a touch message
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

using WindowProcedure = LResult (*)(HWindow window, std::uint32_t message, WParam wParam, LParam lParam);
// A function found in a system module; cast it to the type the module's table documents.
using SystemProc = void (*)();

struct Point {
    int x = 0;
    int y = 0;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

struct Message {
    HWindow window = nullptr;
    std::uint32_t message = 0;
    WParam wParam = 0;
    LParam lParam = 0;
    std::uint32_t time = 0; // milliseconds since the layer started
    Point point;            // cursor position in screen coordinates when the message was queued
};

// What WM_NCCREATE and WM_CREATE carry in their lParam.
struct CreateInfo {
    void* createParam = nullptr;
    const char16_t* className = nullptr;
    const char16_t* title = nullptr;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

struct WindowClassDesc {
    std::uint32_t style = 0;
    WindowProcedure procedure = nullptr;
    void* instance = nullptr;
    HIcon icon = nullptr;
    HCursor cursor = nullptr;
    std::uint32_t background = 0; // a stock brush number
    const char16_t* menuName = nullptr;
    const char16_t* className = nullptr;
};

struct WindowInfo {
    Rect window; // screen coordinates
    Rect client; // screen coordinates
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    bool active = false;
    int borderWidth = 0;
    int borderHeight = 0;
};

struct MonitorInfo {
    Rect monitor;
    Rect work;
    std::uint32_t flags = 0; // MONITOR_PRIMARY
};

// One contact of a touch message, with the fields of the documented touch record; positions are in
// hundredths of a screen pixel.
struct TouchInput {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint64_t source = 0;
    std::uint32_t id = 0;
    std::uint32_t flags = 0; // TOUCH_FLAG_*
    std::uint32_t mask = 0;
    std::uint32_t time = 0;
    std::uint64_t extraInfo = 0;
    std::uint32_t contactWidth = 0;
    std::uint32_t contactHeight = 0;
};

// Accessibility-key records, with their documented sizes (8, 8 and 24 bytes).
struct StickyKeys {
    std::uint32_t size = sizeof(StickyKeys);
    std::uint32_t flags = 0;
};
struct ToggleKeys {
    std::uint32_t size = sizeof(ToggleKeys);
    std::uint32_t flags = 0;
};
struct FilterKeys {
    std::uint32_t size = sizeof(FilterKeys);
    std::uint32_t flags = 0;
    std::uint32_t waitMs = 0;
    std::uint32_t delayMs = 0;
    std::uint32_t repeatMs = 0;
    std::uint32_t bounceMs = 0;
};

// Window messages.
enum : std::uint32_t {
    MSG_NULL = 0x0000,
    MSG_CREATE = 0x0001,
    MSG_DESTROY = 0x0002,
    MSG_MOVE = 0x0003,
    MSG_SIZE = 0x0005,
    MSG_ACTIVATE = 0x0006,
    MSG_SETFOCUS = 0x0007,
    MSG_KILLFOCUS = 0x0008,
    MSG_PAINT = 0x000F,
    MSG_CLOSE = 0x0010,
    MSG_QUIT = 0x0012,
    MSG_ACTIVATEAPP = 0x001C,
    MSG_NCCREATE = 0x0081,
    MSG_NCDESTROY = 0x0082,
    MSG_NCACTIVATE = 0x0086,
    MSG_KEYDOWN = 0x0100,
    MSG_KEYUP = 0x0101,
    MSG_CHAR = 0x0102,
    MSG_DEADCHAR = 0x0103,
    MSG_SYSKEYDOWN = 0x0104,
    MSG_SYSKEYUP = 0x0105,
    MSG_UNICHAR = 0x0109,
    MSG_SYSCOMMAND = 0x0112,
    MSG_MOUSEMOVE = 0x0200,
    MSG_LBUTTONDOWN = 0x0201,
    MSG_LBUTTONUP = 0x0202,
    MSG_LBUTTONDBLCLK = 0x0203,
    MSG_RBUTTONDOWN = 0x0204,
    MSG_RBUTTONUP = 0x0205,
    MSG_RBUTTONDBLCLK = 0x0206,
    MSG_MBUTTONDOWN = 0x0207,
    MSG_MBUTTONUP = 0x0208,
    MSG_MBUTTONDBLCLK = 0x0209,
    MSG_MOUSEWHEEL = 0x020A,
    MSG_XBUTTONDOWN = 0x020B,
    MSG_XBUTTONUP = 0x020C,
    MSG_POWERBROADCAST = 0x0218,
    MSG_ENTERSIZEMOVE = 0x0231,
    MSG_EXITSIZEMOVE = 0x0232,
    MSG_TOUCH = 0x0240,
    MSG_MOUSELEAVE = 0x02A3,
};

// WM_SIZE types, WM_SYSCOMMAND commands, power events, the no-character probe of WM_UNICHAR.
enum : std::uint32_t {
    SIZE_TYPE_RESTORED = 0,
    SIZE_TYPE_MINIMIZED = 1,
    SIZE_TYPE_MAXIMIZED = 2,
    SYSCMD_SIZE = 0xF000,
    SYSCMD_MOVE = 0xF010,
    SYSCMD_MINIMIZE = 0xF020,
    SYSCMD_MAXIMIZE = 0xF030,
    SYSCMD_CLOSE = 0xF060,
    SYSCMD_KEYMENU = 0xF100,
    SYSCMD_RESTORE = 0xF120,
    POWER_QUERY_SUSPEND = 0,
    POWER_SUSPEND = 4,
    POWER_RESUME_SUSPEND = 7,
    UNICODE_NO_CHAR = 0xFFFF,
};

// Window styles.
enum : std::uint32_t {
    STYLE_POPUP = 0x80000000u,
    STYLE_VISIBLE = 0x10000000u,
    STYLE_CAPTION = 0x00C00000u, // border and dialog frame
    STYLE_BORDER = 0x00800000u,
    STYLE_DLGFRAME = 0x00400000u,
    STYLE_SYSMENU = 0x00080000u,
    STYLE_MINIMIZEBOX = 0x00020000u,
    STYLE_WINDOWED_GAME = 0x00CA0000u,   // caption, system menu, minimise box
    STYLE_FULLSCREEN_GAME = 0x80080000u, // pop-up, system menu
};

// Show commands, placement flags and special z-order handles, default position.
enum : std::uint32_t {
    SHOW_HIDE = 0,
    SHOW_NORMAL = 1,
    SHOW_MINIMIZED = 2,
    SHOW_MAXIMIZE = 3,
    SHOW_SHOW = 5,
    SHOW_MINIMIZE = 6,
    SHOW_RESTORE = 9,
    PLACE_NOSIZE = 0x0001,
    PLACE_NOMOVE = 0x0002,
    PLACE_NOZORDER = 0x0004,
    PLACE_SHOWWINDOW = 0x0040,
    PLACE_HIDEWINDOW = 0x0080,
    PLACE_NOOWNERZORDER = 0x0200,
    MONITOR_DEFAULT_TO_NULL = 0,
    MONITOR_DEFAULT_TO_PRIMARY = 1,
    MONITOR_DEFAULT_TO_NEAREST = 2,
    MONITOR_PRIMARY = 1,
};
inline constexpr int USE_DEFAULT_POSITION = static_cast<int>(0x80000000u);
inline const HWindow INSERT_NOTOPMOST = reinterpret_cast<HWindow>(static_cast<std::intptr_t>(-2));

// Mouse-message key flags (low word of wParam).
enum : std::uint32_t {
    MOUSE_KEY_LBUTTON = 0x0001,
    MOUSE_KEY_RBUTTON = 0x0002,
    MOUSE_KEY_SHIFT = 0x0004,
    MOUSE_KEY_CONTROL = 0x0008,
    MOUSE_KEY_MBUTTON = 0x0010,
    MOUSE_KEY_XBUTTON1 = 0x0020,
    MOUSE_KEY_XBUTTON2 = 0x0040,
    WHEEL_NOTCH = 120,
};

// Key-message lParam bits.
enum : std::uint32_t {
    KEY_BIT_EXTENDED = 1u << 24,
    KEY_BIT_ALT = 1u << 29,
    KEY_BIT_PREVIOUS = 1u << 30,
    KEY_BIT_RELEASED = 1u << 31,
};

// Extra information of mouse messages made from pen or touch input.
enum : std::uint32_t {
    EXTRA_SIGNATURE_MASK = 0xFFFFFF00u,
    EXTRA_PEN_OR_TOUCH = 0xFF515700u,
    EXTRA_TOUCH_BIT = 0x80u,
};

// Touch: digitiser state, contact flags, window registration flags.
enum : std::uint32_t {
    DIGITIZER_INTEGRATED_TOUCH = 0x01,
    DIGITIZER_EXTERNAL_TOUCH = 0x02,
    DIGITIZER_READY = 0x80,
    TOUCH_FLAG_MOVE = 0x0001,
    TOUCH_FLAG_DOWN = 0x0002,
    TOUCH_FLAG_UP = 0x0004,
    TOUCH_FLAG_INRANGE = 0x0008,
    TOUCH_FLAG_PRIMARY = 0x0010,
    TOUCH_WANT_PALM = 0x0002,
};

// System metrics.
enum : int {
    METRIC_SCREEN_WIDTH = 0,
    METRIC_SCREEN_HEIGHT = 1,
    METRIC_CURSOR_WIDTH = 13,
    METRIC_CURSOR_HEIGHT = 14,
    METRIC_DIGITIZER = 94,
};

// Message boxes and standard cursors.
enum : std::uint32_t {
    BOX_ICON_ERROR = 0x10,
    BOX_ICON_WARNING = 0x30,
    BOX_ICON_INFORMATION = 0x40,
    BOX_RESULT_OK = 1,
    BOX_RESULT_CANCEL = 2,
    BOX_RESULT_RETRY = 4,
    // Not Win32's: the game was asked to end while the box was up.
    BOX_RESULT_ENDED = 0x7F01,
    CURSOR_ARROW = 32512,
    CURSOR_HAND = 32649,
    BRUSH_BLACK = 4,
};

// Accessibility-key flags.
enum : std::uint32_t {
    ACCESS_ON = 0x1,
    ACCESS_AVAILABLE = 0x2,
    ACCESS_HOTKEY_ACTIVE = 0x4,
    ACCESS_CONFIRM_HOTKEY = 0x8,
};

// Error codes answered by GetLastErrorCode.
enum : std::uint32_t {
    ERROR_CODE_NONE = 0,
    ERROR_CODE_ACCESS_DENIED = 5,
    ERROR_CODE_INVALID_PARAMETER = 87,
    ERROR_CODE_ALREADY_EXISTS = 183,
    ERROR_CODE_INVALID_WINDOW = 1400,
    ERROR_CODE_CLASS_NOT_FOUND = 1407,
    ERROR_CODE_CLASS_EXISTS = 1410,
    ERROR_CODE_CLASS_HAS_WINDOWS = 1412,
    ERROR_CODE_NO_VIDEO = 1413,
};

// Virtual-key codes.
enum : std::uint32_t {
    VKEY_LBUTTON = 0x01,
    VKEY_RBUTTON = 0x02,
    VKEY_MBUTTON = 0x04,
    VKEY_XBUTTON1 = 0x05,
    VKEY_XBUTTON2 = 0x06,
    VKEY_BACK = 0x08,
    VKEY_TAB = 0x09,
    VKEY_CLEAR = 0x0C,
    VKEY_RETURN = 0x0D,
    VKEY_SHIFT = 0x10,
    VKEY_CONTROL = 0x11,
    VKEY_MENU = 0x12,
    VKEY_PAUSE = 0x13,
    VKEY_CAPITAL = 0x14,
    VKEY_ESCAPE = 0x1B,
    VKEY_SPACE = 0x20,
    VKEY_PRIOR = 0x21,
    VKEY_NEXT = 0x22,
    VKEY_END = 0x23,
    VKEY_HOME = 0x24,
    VKEY_LEFT = 0x25,
    VKEY_UP = 0x26,
    VKEY_RIGHT = 0x27,
    VKEY_DOWN = 0x28,
    VKEY_SNAPSHOT = 0x2C,
    VKEY_INSERT = 0x2D,
    VKEY_DELETE = 0x2E,
    VKEY_HELP = 0x2F,
    VKEY_0 = 0x30,
    VKEY_9 = 0x39,
    VKEY_A = 0x41,
    VKEY_Z = 0x5A,
    VKEY_LWIN = 0x5B,
    VKEY_RWIN = 0x5C,
    VKEY_APPS = 0x5D,
    VKEY_NUMPAD0 = 0x60,
    VKEY_NUMPAD9 = 0x69,
    VKEY_MULTIPLY = 0x6A,
    VKEY_ADD = 0x6B,
    VKEY_SEPARATOR = 0x6C,
    VKEY_SUBTRACT = 0x6D,
    VKEY_DECIMAL = 0x6E,
    VKEY_DIVIDE = 0x6F,
    VKEY_F1 = 0x70,
    VKEY_F4 = 0x73,
    VKEY_F10 = 0x79,
    VKEY_F24 = 0x87,
    VKEY_NUMLOCK = 0x90,
    VKEY_SCROLL = 0x91,
    VKEY_LSHIFT = 0xA0,
    VKEY_RSHIFT = 0xA1,
    VKEY_LCONTROL = 0xA2,
    VKEY_RCONTROL = 0xA3,
    VKEY_LMENU = 0xA4,
    VKEY_RMENU = 0xA5,
    VKEY_OEM_1 = 0xBA,
    VKEY_OEM_PLUS = 0xBB,
    VKEY_OEM_COMMA = 0xBC,
    VKEY_OEM_MINUS = 0xBD,
    VKEY_OEM_PERIOD = 0xBE,
    VKEY_OEM_2 = 0xBF,
    VKEY_OEM_3 = 0xC0,
    VKEY_OEM_4 = 0xDB,
    VKEY_OEM_5 = 0xDC,
    VKEY_OEM_6 = 0xDD,
    VKEY_OEM_7 = 0xDE,
    VKEY_OEM_102 = 0xE2,
};

// The signed low and high words of an lParam or wParam, as the message decoders read them.
inline int LowWordSigned(std::intptr_t value)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}
inline int HighWordSigned(std::intptr_t value)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((value >> 16) & 0xFFFF));
}
inline LParam MakeLParam(int low, int high)
{
    return static_cast<LParam>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(low)) |
                               (static_cast<std::uint32_t>(static_cast<std::uint16_t>(high)) << 16));
}

} // namespace Tovik::Win32
