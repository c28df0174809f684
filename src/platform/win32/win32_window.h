// The window layer of the Win32 stand-in over SDL2: window classes and windows with their styles and
// placement, the message queue (peek, get, translate, dispatch, post, quit) fed by SDL events, key state,
// mouse capture and tracking, cursor position, touch records and cursors built from pixels.
// Everything here runs on the main thread, except PostWindowMessage, which any thread may call.
#pragma once

#include "platform/win32/win32_types.h"

namespace Tovik::Win32 {

// The error code of the last failing call on this thread.
std::uint32_t GetLastErrorCode();
void SetLastErrorCode(std::uint32_t code);

// Destroys every window, cursor and queued message and shuts SDL's video down; the layer starts afresh on
// the next call. The process entry calls it at exit, tests between cases.
void ShutdownWindowing();

// Run when the connection to the display is lost for good (the X server dropped it): the handler saves
// what must survive, on the main thread, and the process then ends with status 0, since the windows and
// everything drawn into them are gone with the server. A null handler: the process just ends.
using DisplayLostHandler = void (*)(void* context);
void SetDisplayLostHandler(DisplayLostHandler handler, void* context);

// ---- window classes and windows ----

// False with ERROR_CODE_CLASS_EXISTS when a class of that name (compared without ASCII case) exists.
bool RegisterWindowClass(const WindowClassDesc& desc);
// False while windows of the class exist or when there is no such class.
bool UnregisterWindowClass(const char16_t* className, void* instance);

// Creates a hidden window (shown at once when the style has STYLE_VISIBLE). x, y, width and height are the
// outer window rectangle in screen coordinates, each may be USE_DEFAULT_POSITION. The window procedure
// receives MSG_NCCREATE and MSG_CREATE (lParam: a CreateInfo) before this returns. Null on failure.
HWindow CreateAppWindow(std::uint32_t exStyle, const char16_t* className, const char16_t* title,
                        std::uint32_t style, int x, int y, int width, int height, HWindow parent, void* menu,
                        void* instance, void* createParam);
// Sends MSG_DESTROY and MSG_NCDESTROY, then frees the window; its queued messages are dropped.
bool DestroyAppWindow(HWindow window);
bool IsLiveWindow(HWindow window);
// The SDL window of the renderer's handle for a window: the renderer keeps the host's window handle in
// 32 bits, so a live window whose handle agrees in those bits is meant; other values are read as SDL
// window ids. Null when there is no such window. Installed as the Direct3D 9 layer's window resolver.
void* ResolveRendererWindow(std::uintptr_t handle);

// The default handling of a message: MSG_CLOSE destroys the window, MSG_PAINT validates it, system
// commands close, minimise and restore, Alt+F4 becomes SYSCMD_CLOSE.
LResult DefaultWindowProc(HWindow window, std::uint32_t message, WParam wParam, LParam lParam);

// Show commands SHOW_*; answers whether the window was visible before.
bool ShowAppWindow(HWindow window, std::uint32_t command);
// Sets the style and answers the previous one (0 on failure). The window rectangle stays; the client
// rectangle follows the new frame.
std::uint32_t SetWindowStyle(HWindow window, std::uint32_t style);
std::uint32_t GetWindowStyle(HWindow window);
// Moves and sizes the outer window rectangle (PLACE_* flags); the z-order handle is accepted and ignored.
bool PlaceWindow(HWindow window, HWindow insertAfter, int x, int y, int width, int height,
                 std::uint32_t flags);
bool MoveAppWindow(HWindow window, int x, int y, int width, int height, bool repaint);
bool GetWindowRectangle(HWindow window, Rect& rect); // screen coordinates
bool GetClientRectangle(HWindow window, Rect& rect); // client coordinates: left and top are 0
bool GetWindowInformation(HWindow window, WindowInfo& info);
// Grows a client rectangle to the window rectangle that a window of that style needs.
bool AdjustRectForStyle(Rect& rect, std::uint32_t style, bool hasMenu);
bool SetWindowTitle(HWindow window, const char16_t* title);
bool ClientToScreenPoint(HWindow window, Point& point);
bool ScreenToClientPoint(HWindow window, Point& point);
// Marks the window for a MSG_PAINT.
bool InvalidateWindow(HWindow window);

HMonitor MonitorOfWindow(HWindow window, std::uint32_t defaultTo);
bool GetMonitorInformation(HMonitor monitor, MonitorInfo& info);

// ---- messages ----

// Retrieves the first message for the window (null: any) in [first, last] (0, 0: all); MSG_QUIT comes
// once nothing else waits, MSG_PAINT after the queued messages. Without remove the message stays queued.
bool PeekWindowMessage(Message& message, HWindow window, std::uint32_t first, std::uint32_t last,
                       bool remove);
// Waits for a message and removes it; false when it is MSG_QUIT.
bool WaitWindowMessage(Message& message, HWindow window, std::uint32_t first, std::uint32_t last);
// Key-down messages of Backspace, Tab, Return and Escape post their control character as MSG_CHAR (the
// printable characters arrive from SDL's text input). True for every key message.
bool TranslateKeyMessage(const Message& message);
LResult DispatchWindowMessage(const Message& message);
// Queues a message; null window: a message for the thread. Any thread may post.
bool PostWindowMessage(HWindow window, std::uint32_t message, WParam wParam, LParam lParam);
// Calls the window procedure directly.
LResult SendWindowMessage(HWindow window, std::uint32_t message, WParam wParam, LParam lParam);
void PostQuit(int exitCode);
// The extra information of the last retrieved message (EXTRA_PEN_OR_TOUCH | EXTRA_TOUCH_BIT for mouse
// messages that SDL made from touch contacts).
std::uintptr_t GetLastMessageExtraInfo();

// ---- keyboard, mouse and focus ----

// 0x8000 when the virtual key (or mouse button) is down now. The generic VKEY_SHIFT, VKEY_CONTROL and
// VKEY_MENU are down when either side is.
std::uint16_t AsyncKeyState(std::uint32_t virtualKey);
HWindow SetKeyboardFocus(HWindow window); // answers the previous focus
HWindow GetKeyboardFocus();
HWindow SetMouseCapture(HWindow window); // answers the previous capture
bool ReleaseMouseCapture();
HWindow GetMouseCapture();
// Asks for one MSG_MOUSELEAVE when the pointer leaves the window; posted at once when it is not over it.
bool TrackMouseLeave(HWindow window);
bool GetCursorScreenPosition(Point& point);
bool SetCursorScreenPosition(int x, int y);
// The window the pointer is over now, null when it is over none of ours.
HWindow GetWindowUnderCursor();

// ---- touch ----

bool RegisterTouchTarget(HWindow window, std::uint32_t flags);
bool UnregisterTouchTarget(HWindow window);
bool IsTouchTarget(HWindow window, std::uint32_t* flags);
// Copies up to count contacts of a touch message; recordSize must be sizeof(TouchInput).
bool ReadTouchInputs(HTouchInput input, std::uint32_t count, TouchInput* records, int recordSize);
bool CloseTouchInputs(HTouchInput input);

// ---- cursors ----

// A cursor from width x height pixels 0xAARRGGBB, row by row from the top, with the hot spot in pixels
// from the upper-left corner. Cursors live until ShutdownWindowing. Null for an empty or oversized image.
HCursor CreateCursorFromPixels(const std::uint32_t* pixels, int width, int height, int hotX, int hotY);
// The shared standard cursor CURSOR_ARROW or CURSOR_HAND; null for other numbers.
HCursor LoadStandardCursor(std::uint32_t id);
// Sets the cursor of the window's class and shows it; answers the previous one.
HCursor SetClassCursor(HWindow window, HCursor cursor);
HCursor GetClassCursor(HWindow window);

} // namespace Tovik::Win32
