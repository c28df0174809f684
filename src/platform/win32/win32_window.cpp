// Window classes, windows, placement and the message queue of the Win32 stand-in layer over SDL2.
#include "platform/win32/win32_window.h"
#include "platform/win32/win32_internal.h"
#include "platform/win32/win32_system.h"

#include "platform/forked_children.h"
#include "platform/gl_format.h"
#include "platform/host.h"
#include "platform/log.h"

#include <algorithm>
#include <chrono>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace Tovik::Win32 {
namespace {

// Each thread has its own code. The window calls below write it only when they fail and don't
// reset it on success, so it means something only right after a failed call.
thread_local std::uint32_t t_lastError = 0;

// Folds ASCII letters only: "GAME" matches "game", but an accented capital does not match its
// small form. The second name must be a terminated string, not null.
bool SameClassName(const std::u16string& a, const char16_t* b)
{
    std::size_t i = 0;
    for (; i < a.size(); ++i) {
        // Stops at the end of a shorter second name, so nothing past its terminator is read.
        if (b[i] == 0)
            return false;
        char16_t x = a[i], y = b[i];
        if (x >= u'A' && x <= u'Z')
            x = static_cast<char16_t>(x - u'A' + u'a');
        if (y >= u'A' && y <= u'Z')
            y = static_cast<char16_t>(y - u'A' + u'a');
        if (x != y)
            return false;
    }
    // The first name is used up here. A second name that goes on, such as "MainWnd" against
    // "Main", is only a prefix match and is refused.
    return b[i] == 0;
}

// A null name finds nothing, so callers report it like an unknown class. The pointer answered
// stays good until the class is unregistered or windowing is shut down.
ClassRecord* FindClass(const char16_t* name)
{
    if (!name)
        return nullptr;
    for (auto& c : State().classes)
        if (SameClassName(c->name, name))
            return c.get();
    return nullptr;
}

bool CheckWindow(HWindow window)
{
    if (IsLiveWindow(window))
        return true;
    t_lastError = ERROR_CODE_INVALID_WINDOW;
    return false;
}

// The pair 0, 0 means no filter, as in Win32, so MSG_NULL alone cannot be asked for. Otherwise
// both ends are included.
bool InRange(std::uint32_t message, std::uint32_t first, std::uint32_t last)
{
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

// Adds the layer's own nominal frame to the client area, whatever border the desktop really draws.
// A caption window with client {100, 100, 740, 580} has the outer rectangle {97, 74, 743, 583}.
Rect OuterRect(const WindowRecord* w)
{
    const Rect f = FrameOf(w->style);
    return {w->client.left - f.left, w->client.top - f.top, w->client.right + f.right,
            w->client.bottom + f.bottom};
}

// True when the window is a pop-up (no frame at all) whose rectangle is exactly one monitor's.
bool CoversMonitor(const WindowRecord* w, const Rect& client)
{
    if ((w->style & (STYLE_CAPTION | STYLE_DLGFRAME | STYLE_BORDER)) != 0)
        return false;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect b;
        // All four values must match exactly: a pop-up one pixel short of the display does not
        // count as covering it.
        if (SDL_GetDisplayBounds(i, &b) == 0 && client.left == b.x && client.top == b.y &&
            client.Width() == b.w && client.Height() == b.h)
            return true;
    }
    return false;
}

// Leaves SDL's full screen when the window no longer covers its monitor. SDL keeps the windowed place
// and border while a window is full screen, so they are given again after it.
void LeaveFullScreenUnlessCovering(WindowRecord* w, const Rect& client)
{
    if (!w->fullScreen || CoversMonitor(w, client))
        return;
    w->fullScreen = false;
    SDL_SetWindowFullscreen(w->sdl, 0);
    SDL_SetWindowBordered(w->sdl, (w->style & STYLE_CAPTION) == STYLE_CAPTION ? SDL_TRUE : SDL_FALSE);
}

// Asks for SDL's desktop full screen once the window covers its monitor. The window manager then keeps
// it over the whole screen, above panels and without decorations; minimising and restoring it stay the
// window manager's business.
void EnterFullScreenWhenCovering(WindowRecord* w)
{
    if (w->fullScreen || !CoversMonitor(w, w->client))
        return;
    // The flag is set only when SDL agrees, so a refused request is tried again at the next change
    // of geometry.
    if (SDL_SetWindowFullscreen(w->sdl, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0)
        w->fullScreen = true;
}

// Places the window so that its outer rectangle becomes `outer`, tells SDL and announces a new size.
void SetGeometry(WindowRecord* w, const Rect& outer)
{
    const Rect f = FrameOf(w->style);
    Rect client{outer.left + f.left, outer.top + f.top, outer.right - f.right, outer.bottom - f.bottom};
    // An outer rectangle smaller than its frame would give a negative client area. An outer width
    // of 4 with 3 pixels of frame on each side puts right 2 pixels before left; this makes the
    // width 0.
    client.right = std::max(client.right, client.left);
    client.bottom = std::max(client.bottom, client.top);
    // Judged by the new client area and done before SDL gets the new place, because a position or
    // size is passed on below only when the window is not full screen.
    LeaveFullScreenUnlessCovering(w, client);
    w->client = client;
    if (!w->fullScreen) {
        SDL_SetWindowPosition(w->sdl, client.left, client.top);
        // SDL gets at least 1 by 1, while the record may keep an empty client area.
        SDL_SetWindowSize(w->sdl, std::max(1, client.Width()), std::max(1, client.Height()));
    }
    EnterFullScreenWhenCovering(w);
    // A hidden or minimised window hears nothing now; ShowAppWindow announces the size when it
    // comes back. This stays the last step because the window procedure runs inside it and may
    // destroy the window.
    if (!w->minimised && w->visible)
        AnnounceSize(w);
}

// Host hooks: the platform layer's close request, minimising and desktop metrics land here.
void HostRequestClose(WindowHandle window)
{
    // Posted, not sent, so the window procedure runs later from the message loop and not inside
    // the caller.
    PostWindowMessage(static_cast<HWindow>(window), MSG_CLOSE, 0, 0);
}

void HostMinimise(WindowHandle window)
{
    if (IsLiveWindow(static_cast<HWindow>(window)))
        ShowAppWindow(static_cast<HWindow>(window), SHOW_MINIMIZE);
}

bool HostQueryDesktop(WindowHandle window, HostDesktopInfo& info)
{
    WindowInfo wi;
    Rect work;
    if (!GetWindowInformation(static_cast<HWindow>(window), wi) || !GetDesktopWorkArea(work))
        return false;
    // A 1 by 1 rectangle is widened by the frame and handed over whole, not as border widths: a
    // caption window gives left -3, top -26, right 4 and bottom 4.
    Rect frame{0, 0, 1, 1};
    AdjustRectForStyle(frame, wi.style, false);
    info.screenWidth = GetSystemMetric(METRIC_SCREEN_WIDTH);
    info.screenHeight = GetSystemMetric(METRIC_SCREEN_HEIGHT);
    info.workLeft = work.left;
    info.workTop = work.top;
    info.workRight = work.right;
    info.workBottom = work.bottom;
    info.frameLeft = frame.left;
    info.frameTop = frame.top;
    info.frameRight = frame.right;
    info.frameBottom = frame.bottom;
    return true;
}

// Takes the handle out of the live set and its messages out of the queue under one lock. From then
// on CheckWindow refuses the handle, so a copy of a message that is still held somewhere
// dispatches to nothing.
void DropQueuedMessagesOf(HWindow window)
{
    LayerState& s = State();
    std::lock_guard<std::mutex> lock(s.queueMutex);
    s.liveWindows.erase(window);
    for (auto it = s.queue.begin(); it != s.queue.end();) {
        if (it->message.window == window) {
            // A waiting touch message has a contact record filed under its lParam. Nobody will
            // receive the message now, so the record goes with it.
            if (it->message.message == MSG_TOUCH)
                s.touchInputs.erase(it->message.lParam);
            it = s.queue.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace

// The one shared state, built on first use. The queue, the live-window set, the pending quit and
// the cursor point are changed under queueMutex, since messages may be posted from other threads.
LayerState& State()
{
    static LayerState state;
    return state;
}

std::uint32_t GetLastErrorCode()
{
    return t_lastError;
}

void SetLastErrorCode(std::uint32_t code)
{
    t_lastError = code;
}

std::uint32_t NowMs()
{
    // SDL's clock needs no video and may be read from any thread.
    return SDL_GetTicks();
}

// On Linux the first thread's kernel id equals the process id.
bool OnMainThread()
{
    return static_cast<pid_t>(syscall(SYS_gettid)) == getpid();
}

// Starts SDL video on first need and answers at once when it is up. After a failure videoUp stays
// false, so the next call tries again.
bool EnsureVideo()
{
    LayerState& s = State();
    // Tested before videoUp, so another thread gets false even while video is running.
    if (!OnMainThread()) {
        // The atomic exchange lets exactly one caller log the warning, even when several threads
        // arrive together.
        static std::atomic<bool> told{false};
        if (!told.exchange(true))
            TOVIK_LOG(nullptr, LOG_WARNING, "Win32::EnsureVideo",
                      "video and cursor calls off the main thread are left to the main thread");
        return false;
    }
    if (s.videoUp.load())
        return true;
    // The application decides itself when a full-screen window minimises (on losing the focus).
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    InstallDisplayWatch();
    // SIGTERM and SIGINT are the game's own (SDL leaves a handler it finds in place): each asks the quit
    // SDL would send, and also takes a system box down (platform/forked_children.h).
    InstallEndRequestHandler();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        TOVIK_LOG(nullptr, LOG_ERROR, "Win32::EnsureVideo", "SDL video cannot start: %s", SDL_GetError());
        return false;
    }
    // PostWindowMessage pushes an event of this type to wake a loop that is waiting inside SDL.
    s.wakeEventType = SDL_RegisterEvents(1);
    SDL_StartTextInput();
    HostWindowHooks hooks;
    hooks.requestClose = &HostRequestClose;
    hooks.minimise = &HostMinimise;
    hooks.queryDesktop = &HostQueryDesktop;
    SetHostWindowHooks(hooks);
    // Set last: a thread that sees videoUp as true also finds the wake event type filled in.
    s.videoUp.store(true);
    return true;
}

// Tears everything down and puts the state back to its starting values, so that EnsureVideo can
// start again. Windows go without MSG_DESTROY or MSG_NCDESTROY; their procedures are not called.
void ShutdownWindowing()
{
    LayerState& s = State();
    for (auto& w : s.windows) {
        UnwatchNativeWindow(*w);
        if (w->sdl)
            SDL_DestroyWindow(w->sdl);
    }
    s.windows.clear();
    // Cursors are freed while the video subsystem is still up, as it is shut down at the end.
    for (auto& c : s.cursors)
        if (c->sdl)
            SDL_FreeCursor(c->sdl);
    s.cursors.clear();
    s.standardCursors.clear();
    s.classes.clear();
    {
        // The block ends the lock before SetCursorPoint below, which takes the same mutex; holding
        // it across that call would deadlock.
        std::lock_guard<std::mutex> lock(s.queueMutex);
        s.queue.clear();
        s.liveWindows.clear();
        s.quitPending = false;
        s.quitCode = 0;
    }
    std::fill(std::begin(s.keys), std::end(s.keys), false);
    s.capture = s.focus = s.hover = nullptr;
    SetCursorPoint({});
    s.lastExtraInfo = 0;
    s.appActive = false;
    s.pumping = false;
    s.touchInputs.clear();
    s.contacts.clear();
    s.hasPrimaryContact = false;
    s.nextContactId = 1;
    // The exchange makes the shutdown match one successful start: a second call, or one without
    // video, skips it. The host hooks are removed first, so no request reaches a layer without
    // video.
    if (s.videoUp.exchange(false)) {
        SetHostWindowHooks(HostWindowHooks{});
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

// Answers border widths in the fields of a Rect, not a position. STYLE_CAPTION is the border and
// dialog-frame bits together, so it is compared as a whole and tested first; a window with only
// one of the two bits falls through to the thinner frames.
Rect FrameOf(std::uint32_t style)
{
    // A caption window has the fixed dialog frame of 3 pixels and a 23-pixel caption; a pop-up has none.
    if ((style & STYLE_CAPTION) == STYLE_CAPTION)
        return {3, 26, 3, 3};
    if (style & STYLE_DLGFRAME)
        return {3, 3, 3, 3};
    if (style & STYLE_BORDER)
        return {1, 1, 1, 1};
    return {0, 0, 0, 0};
}

// Joins surrogate pairs into one character and replaces a lone half with U+FFFD, so the result is
// well-formed UTF-8 even for broken input.
std::string ToUtf8(const std::u16string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // For example D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The index then
            // steps over the second half, which would otherwise be read as a lone one.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // Two bytes, such as U+00E9: 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// A window already being destroyed is passed over, so SDL events that arrive during its last
// messages find no window.
WindowRecord* FindWindowBySdlId(std::uint32_t id)
{
    for (auto& w : State().windows)
        if (w->sdlId == id && !w->destroying)
            return w.get();
    return nullptr;
}

// Appends without checking the handle; callers that may hold a dead one go through
// PostWindowMessage.
void QueueMessage(HWindow window, std::uint32_t message, WParam wParam, LParam lParam,
                  std::uintptr_t extraInfo)
{
    LayerState& s = State();
    QueuedMessage q;
    q.message.window = window;
    q.message.message = message;
    q.message.wParam = wParam;
    q.message.lParam = lParam;
    q.message.time = s.videoUp.load() ? SDL_GetTicks() : 0;
    q.extraInfo = extraInfo;
    // The cursor is read and the message appended under one lock. The time was taken before it, so
    // messages of two threads can stand in the queue slightly out of time order.
    std::lock_guard<std::mutex> lock(s.queueMutex);
    q.message.point = s.cursor;
    s.queue.push_back(q);
}

// Sends MSG_SIZE only when the state differs from what the window was last told, so it may be
// called after any change.
void AnnounceSize(WindowRecord* w)
{
    if (w->minimised) {
        if (w->reportedMinimised)
            return;
        w->reportedMinimised = true;
        SendWindowMessage(w, MSG_SIZE, SIZE_TYPE_MINIMIZED, 0);
        return;
    }
    const int width = w->client.Width(), height = w->client.Height();
    // After a reported minimise the restore is announced even at the old size.
    if (!w->reportedMinimised && width == w->reportedWidth && height == w->reportedHeight)
        return;
    w->reportedMinimised = false;
    // Stored before sending: if the procedure causes another announcement of the same size, that
    // one ends at the test above and does not recurse. A size of 640 by 480 travels as 0x01E00280.
    w->reportedWidth = width;
    w->reportedHeight = height;
    SendWindowMessage(w, MSG_SIZE, SIZE_TYPE_RESTORED, MakeLParam(width, height));
}

// Built from the layer's own key table, where Shift and Control are kept by side; either side sets
// the flag. The left button with Control held gives 0x0001 | 0x0008 = 0x0009.
std::uint32_t MouseKeyFlags()
{
    const LayerState& s = State();
    std::uint32_t flags = 0;
    if (s.keys[VKEY_LBUTTON])
        flags |= MOUSE_KEY_LBUTTON;
    if (s.keys[VKEY_RBUTTON])
        flags |= MOUSE_KEY_RBUTTON;
    if (s.keys[VKEY_MBUTTON])
        flags |= MOUSE_KEY_MBUTTON;
    if (s.keys[VKEY_XBUTTON1])
        flags |= MOUSE_KEY_XBUTTON1;
    if (s.keys[VKEY_XBUTTON2])
        flags |= MOUSE_KEY_XBUTTON2;
    if (s.keys[VKEY_LSHIFT] || s.keys[VKEY_RSHIFT])
        flags |= MOUSE_KEY_SHIFT;
    if (s.keys[VKEY_LCONTROL] || s.keys[VKEY_RCONTROL])
        flags |= MOUSE_KEY_CONTROL;
    return flags;
}

// ---- classes and windows ----

bool RegisterWindowClass(const WindowClassDesc& desc)
{
    if (!desc.className || desc.className[0] == 0) {
        t_lastError = ERROR_CODE_INVALID_PARAMETER;
        return false;
    }
    // The comparison ignores ASCII case, so "Game" is refused while "GAME" is registered.
    if (FindClass(desc.className)) {
        t_lastError = ERROR_CODE_CLASS_EXISTS;
        return false;
    }
    auto c = std::make_unique<ClassRecord>();
    c->name = desc.className;
    c->procedure = desc.procedure;
    c->instance = desc.instance;
    c->icon = desc.icon;
    c->cursor = desc.cursor;
    c->style = desc.style;
    State().classes.push_back(std::move(c));
    return true;
}

// Finds the class by name alone; the second argument is ignored.
bool UnregisterWindowClass(const char16_t* className, void*)
{
    ClassRecord* c = FindClass(className);
    if (!c) {
        t_lastError = ERROR_CODE_CLASS_NOT_FOUND;
        return false;
    }
    // Each window points at its class record, and SendWindowMessage reads the procedure through
    // it. Erasing the record while windows remain would leave them with a dangling pointer.
    if (c->windowCount > 0) {
        t_lastError = ERROR_CODE_CLASS_HAS_WINDOWS;
        return false;
    }
    auto& classes = State().classes;
    classes.erase(std::find_if(classes.begin(), classes.end(), [c](auto& p) { return p.get() == c; }));
    return true;
}

// Resolves the defaults, makes a hidden SDL window, registers the record, then lets the procedure
// accept or refuse it through the two creation messages. A missing class or video sets the error
// code; a refusal by the procedure answers null without setting one here.
HWindow CreateAppWindow(std::uint32_t exStyle, const char16_t* className, const char16_t* title,
                        std::uint32_t style, int x, int y, int width, int height, HWindow, void*, void*,
                        void* createParam)
{
    ClassRecord* c = FindClass(className);
    if (!c) {
        t_lastError = ERROR_CODE_CLASS_NOT_FOUND;
        return nullptr;
    }
    if (!EnsureVideo()) {
        t_lastError = ERROR_CODE_NO_VIDEO;
        return nullptr;
    }
    Rect work;
    if (!GetDesktopWorkArea(work))
        work = {0, 0, 1024, 768};
    // One default coordinate replaces both, and the same goes for the two sizes. On a work area of
    // 1920 by 1040 the default size is 1440 by 780.
    if (x == USE_DEFAULT_POSITION || y == USE_DEFAULT_POSITION) {
        x = work.left + 32;
        y = work.top + 32;
    }
    if (width == USE_DEFAULT_POSITION || height == USE_DEFAULT_POSITION) {
        width = work.Width() * 3 / 4;
        height = work.Height() * 3 / 4;
    }

    auto record = std::make_unique<WindowRecord>();
    WindowRecord* w = record.get();
    w->windowClass = c;
    w->title = title ? title : u"";
    // Visibility lives in the visible flag alone, and GetWindowStyle adds the bit back. The
    // caller's wish to see the window is met at the end.
    w->style = style & ~STYLE_VISIBLE;
    w->exStyle = exStyle;
    const Rect f = FrameOf(w->style);
    // The given place and size are those of the outer rectangle. With a caption, x 100, y 100,
    // width 646 and height 509 give the client {103, 126, 743, 606}, which is 640 by 480.
    w->client = {x + f.left, y + f.top, x + width - f.right, y + height - f.bottom};
    w->client.right = std::max(w->client.right, w->client.left);
    w->client.bottom = std::max(w->client.bottom, w->client.top);
    std::uint32_t flags = SDL_WINDOW_HIDDEN;
    if ((w->style & STYLE_CAPTION) != STYLE_CAPTION)
        flags |= SDL_WINDOW_BORDERLESS;
    // An OpenGL window, so that the renderer can draw its frames straight into it and show them with a
    // swap; a video driver without OpenGL gets a plain window.
    RequestGlSurfaceFormat();
    w->sdl = SDL_CreateWindow(ToUtf8(w->title).c_str(), w->client.left, w->client.top,
                              std::max(1, w->client.Width()), std::max(1, w->client.Height()),
                              flags | SDL_WINDOW_OPENGL);
    if (!w->sdl)
        w->sdl = SDL_CreateWindow(ToUtf8(w->title).c_str(), w->client.left, w->client.top,
                                  std::max(1, w->client.Width()), std::max(1, w->client.Height()), flags);
    // Nothing is registered yet at this point, so dropping the record is all the cleanup needed.
    if (!w->sdl) {
        TOVIK_LOG(nullptr, LOG_ERROR, "Win32::CreateAppWindow", "SDL cannot make a window: %s",
                  SDL_GetError());
        t_lastError = ERROR_CODE_NO_VIDEO;
        return nullptr;
    }
    w->sdlId = SDL_GetWindowID(w->sdl);
    WatchNativeWindow(*w);
    // The class count, the window list and the live set must all be filled before the first
    // message: SendWindowMessage answers 0 for a handle not in the live set, which would look like
    // a refusal of MSG_NCCREATE.
    ++c->windowCount;
    State().windows.push_back(std::move(record));
    {
        std::lock_guard<std::mutex> lock(State().queueMutex);
        State().liveWindows.insert(w);
    }

    // Lives on this stack frame, so a procedure may use the pointer only while it handles the
    // creation messages. The defaults are already resolved, and the style still holds
    // STYLE_VISIBLE.
    CreateInfo info;
    info.createParam = createParam;
    info.className = className;
    info.title = title;
    info.style = style;
    info.exStyle = exStyle;
    info.x = x;
    info.y = y;
    info.width = width;
    info.height = height;
    const LParam infoParam = reinterpret_cast<LParam>(&info);
    // The refusals differ: 0 for MSG_NCCREATE, -1 for MSG_CREATE. The window is checked after each
    // message because its procedure may have destroyed it, and the record is then already freed.
    if (SendWindowMessage(w, MSG_NCCREATE, 0, infoParam) == 0 || !IsLiveWindow(w) ||
        SendWindowMessage(w, MSG_CREATE, 0, infoParam) == -1 || !IsLiveWindow(w)) {
        if (IsLiveWindow(w))
            DestroyAppWindow(w);
        return nullptr;
    }
    if (style & STYLE_VISIBLE)
        ShowAppWindow(w, SHOW_NORMAL);
    return w;
}

// Compares only the low 32 bits, so a window handle that was narrowed to 32 bits on its way still
// finds its window. Anything else is taken as an SDL window id, and the answer is null while video
// is down.
void* ResolveRendererWindow(std::uintptr_t handle)
{
    LayerState& s = State();
    for (const auto& w : s.windows)
        if (w && w->sdl && std::uint32_t(reinterpret_cast<std::uintptr_t>(w.get())) == std::uint32_t(handle))
            return w->sdl;
    return SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetWindowFromID(static_cast<Uint32>(handle)) : nullptr;
}

// Looks the pointer up by value and never reads through it, so a handle whose record is already
// freed can be asked about. A window stays live throughout its MSG_DESTROY and MSG_NCDESTROY.
bool IsLiveWindow(HWindow window)
{
    if (!window)
        return false;
    LayerState& s = State();
    std::lock_guard<std::mutex> lock(s.queueMutex);
    return s.liveWindows.count(window) != 0;
}

bool DestroyAppWindow(HWindow window)
{
    if (!CheckWindow(window))
        return false;
    // The procedure may call this again while handling MSG_DESTROY; the nested call must not
    // repeat the messages or free the record under the outer one.
    if (window->destroying)
        return true;
    window->destroying = true;
    SendWindowMessage(window, MSG_DESTROY, 0, 0);
    SendWindowMessage(window, MSG_NCDESTROY, 0, 0);
    LayerState& s = State();
    // Cleared after the messages, since the procedure can still change capture and focus while
    // handling them. A pointer left here would outlive the record.
    if (s.capture == window) {
        s.capture = nullptr;
        SDL_CaptureMouse(SDL_FALSE);
    }
    if (s.focus == window)
        s.focus = nullptr;
    if (s.hover == window)
        s.hover = nullptr;
    DropQueuedMessagesOf(window);
    UnwatchNativeWindow(*window);
    SDL_DestroyWindow(window->sdl);
    // Needs the record, so it comes before the erase below, which frees it; the handle dangles
    // from then on.
    --window->windowClass->windowCount;
    auto& windows = s.windows;
    windows.erase(
        std::find_if(windows.begin(), windows.end(), [window](auto& p) { return p.get() == window; }));
    return true;
}

// Closing goes step by step: Alt+F4 becomes MSG_SYSCOMMAND, that becomes MSG_CLOSE, and that
// destroys the window. Each step is sent through the window's own procedure, which can stop it by
// not passing it on.
LResult DefaultWindowProc(HWindow window, std::uint32_t message, WParam wParam, LParam lParam)
{
    switch (message) {
    // MSG_NCCREATE must be answered with something other than 0, or CreateAppWindow gives the
    // window up.
    case MSG_NCCREATE:
    case MSG_NCACTIVATE:
        return 1;
    case MSG_CLOSE:
        DestroyAppWindow(window);
        return 0;
    case MSG_PAINT:
        // PeekWindowMessage makes a new paint message for as long as needsPaint is set, so
        // clearing it here ends the series for a procedure that passes painting on.
        if (IsLiveWindow(window))
            window->needsPaint = false;
        return 0;
    case MSG_TOUCH:
        // Nobody took the contacts, so their record is released here.
        CloseTouchInputs(lParam);
        return 0;
    case MSG_SYSKEYDOWN:
        if (wParam == VKEY_F4 && (static_cast<std::uint32_t>(lParam) & KEY_BIT_ALT))
            SendWindowMessage(window, MSG_SYSCOMMAND, SYSCMD_CLOSE, 0);
        return 0;
    case MSG_SYSCOMMAND:
        // Win32 keeps the low four bits of the command for itself, so 0xF062 still counts as
        // SYSCMD_CLOSE, 0xF060.
        switch (wParam & 0xFFF0) {
        case SYSCMD_CLOSE:
            SendWindowMessage(window, MSG_CLOSE, 0, 0);
            break;
        case SYSCMD_MINIMIZE:
            ShowAppWindow(window, SHOW_MINIMIZE);
            break;
        case SYSCMD_RESTORE:
            ShowAppWindow(window, SHOW_RESTORE);
            break;
        default:
            break;
        }
        return 0;
    default:
        return 0;
    }
}

// Answers whether the window was visible before, not whether the call worked: false means either a
// dead handle or a window that was hidden.
bool ShowAppWindow(HWindow window, std::uint32_t command)
{
    if (!CheckWindow(window))
        return false;
    const bool wasVisible = window->visible;
    switch (command) {
    case SHOW_HIDE:
        SDL_HideWindow(window->sdl);
        window->visible = false;
        break;
    case SHOW_MINIMIZE:
    case SHOW_MINIMIZED:
        // Asked once: a minimised window is left to the window manager until it is restored, so that a
        // minimise never meets a show that maps the window again.
        if (window->minimised)
            break;
        if (!window->visible)
            SDL_ShowWindow(window->sdl);
        window->visible = true;
        SDL_MinimizeWindow(window->sdl);
        // Set before the announcement, because AnnounceSize chooses between minimised and restored
        // by this flag.
        window->minimised = true;
        AnnounceSize(window);
        break;
    default:
        // A minimised window stays so on a plain show; the other commands restore it.
        if (!window->minimised)
            SDL_ShowWindow(window->sdl);
        else if (command != SHOW_SHOW) {
            SDL_RestoreWindow(window->sdl);
            window->minimised = false;
        }
        window->visible = true;
        window->needsPaint = true;
        // Also reports a size that was changed while the window was hidden or minimised. For a
        // window that stays minimised it sends nothing new.
        AnnounceSize(window);
        break;
    }
    return wasVisible;
}

// Keeps the outer rectangle and lets the client area change: an 800 by 600 pop-up that gains a
// caption is left with a client of 794 by 571. STYLE_VISIBLE in the argument neither shows nor
// hides the window.
std::uint32_t SetWindowStyle(HWindow window, std::uint32_t style)
{
    if (!CheckWindow(window))
        return 0;
    const std::uint32_t previous = GetWindowStyle(window);
    // Measured before the style is replaced, because OuterRect works out the frame from the
    // current style.
    const Rect outer = OuterRect(window);
    window->style = style & ~STYLE_VISIBLE;
    // Comes before the border call, since a window that gains a frame no longer covers its monitor
    // and SDL keeps the windowed border aside while full screen lasts.
    LeaveFullScreenUnlessCovering(window, window->client);
    SDL_SetWindowBordered(window->sdl,
                          (window->style & STYLE_CAPTION) == STYLE_CAPTION ? SDL_TRUE : SDL_FALSE);
    SetGeometry(window, outer);
    return previous;
}

std::uint32_t GetWindowStyle(HWindow window)
{
    if (!CheckWindow(window))
        return 0;
    return window->style | (window->visible ? STYLE_VISIBLE : 0u);
}

// The second argument is ignored, as are the z-order flags. Size and place are settled before the
// window is shown or hidden.
bool PlaceWindow(HWindow window, HWindow, int x, int y, int width, int height, std::uint32_t flags)
{
    if (!CheckWindow(window))
        return false;
    Rect outer = OuterRect(window);
    if (!(flags & PLACE_NOMOVE)) {
        // The far edges move by the same distance, so a move alone keeps the size: edges 10 and
        // 110 with x 50 become 50 and 150. This must happen before left and top are overwritten.
        outer.right += x - outer.left;
        outer.bottom += y - outer.top;
        outer.left = x;
        outer.top = y;
    }
    if (!(flags & PLACE_NOSIZE)) {
        // Measured from the left and top edges as they stand after any move; a negative size
        // becomes 0.
        outer.right = outer.left + std::max(0, width);
        outer.bottom = outer.top + std::max(0, height);
    }
    SetGeometry(window, outer);
    if (flags & PLACE_SHOWWINDOW)
        ShowAppWindow(window, SHOW_SHOW);
    else if (flags & PLACE_HIDEWINDOW)
        ShowAppWindow(window, SHOW_HIDE);
    return true;
}

bool MoveAppWindow(HWindow window, int x, int y, int width, int height, bool repaint)
{
    if (!PlaceWindow(window, nullptr, x, y, width, height, PLACE_NOZORDER))
        return false;
    if (repaint)
        window->needsPaint = true;
    return true;
}

bool GetWindowRectangle(HWindow window, Rect& rect)
{
    if (!CheckWindow(window))
        return false;
    rect = OuterRect(window);
    return true;
}

bool GetClientRectangle(HWindow window, Rect& rect)
{
    if (!CheckWindow(window))
        return false;
    // In client coordinates, so the origin is 0, 0 and right and bottom are the width and height.
    rect = {0, 0, window->client.Width(), window->client.Height()};
    return true;
}

bool GetWindowInformation(HWindow window, WindowInfo& info)
{
    if (!CheckWindow(window))
        return false;
    info.window = OuterRect(window);
    info.client = window->client;
    info.style = GetWindowStyle(window);
    info.exStyle = window->exStyle;
    info.active = State().appActive && State().focus == window;
    const Rect f = FrameOf(window->style);
    info.borderWidth = f.left;
    // Taken from the bottom edge because the top one includes the caption: 3, not 26.
    info.borderHeight = f.bottom;
    return true;
}

// The reverse of the subtraction in CreateAppWindow: {0, 0, 640, 480} with a caption becomes {-3,
// -26, 643, 483}, the 646 by 509 to ask for. The last argument is ignored.
bool AdjustRectForStyle(Rect& rect, std::uint32_t style, bool)
{
    const Rect f = FrameOf(style);
    rect.left -= f.left;
    rect.top -= f.top;
    rect.right += f.right;
    rect.bottom += f.bottom;
    return true;
}

bool SetWindowTitle(HWindow window, const char16_t* title)
{
    if (!CheckWindow(window))
        return false;
    window->title = title ? title : u"";
    SDL_SetWindowTitle(window->sdl, ToUtf8(window->title).c_str());
    return true;
}

bool ClientToScreenPoint(HWindow window, Point& point)
{
    if (!CheckWindow(window))
        return false;
    point.x += window->client.left;
    point.y += window->client.top;
    return true;
}

bool ScreenToClientPoint(HWindow window, Point& point)
{
    if (!CheckWindow(window))
        return false;
    point.x -= window->client.left;
    point.y -= window->client.top;
    return true;
}

// Only sets a flag. The paint message is made by PeekWindowMessage once nothing else matches, so
// many calls before that lead to one repaint.
bool InvalidateWindow(HWindow window)
{
    if (!CheckWindow(window))
        return false;
    window->needsPaint = true;
    return true;
}

HMonitor MonitorOfWindow(HWindow window, std::uint32_t defaultTo)
{
    if (!CheckWindow(window))
        return 0;
    const int count = SDL_GetNumVideoDisplays();
    const Rect outer = OuterRect(window);
    for (int i = 0; i < count; ++i) {
        SDL_Rect b;
        if (SDL_GetDisplayBounds(i, &b) != 0)
            continue;
        // Touching edges do not count as overlap. The first display that overlaps wins, not the
        // one holding the largest part. Handles are the SDL index plus 1, because 0 means no
        // monitor.
        if (outer.left < b.x + b.w && outer.right > b.x && outer.top < b.y + b.h && outer.bottom > b.y)
            return static_cast<HMonitor>(i + 1);
    }
    if (defaultTo == MONITOR_DEFAULT_TO_NULL || count <= 0)
        return 0;
    const int nearest = SDL_GetWindowDisplayIndex(window->sdl);
    return static_cast<HMonitor>((nearest >= 0 ? nearest : 0) + 1);
}

bool GetMonitorInformation(HMonitor monitor, MonitorInfo& info)
{
    if (monitor == 0 || !EnsureVideo())
        return false;
    // Back from handle to SDL index; for an index without a display, SDL's query below fails and
    // the answer is false.
    const int index = static_cast<int>(monitor) - 1;
    SDL_Rect b, u;
    if (SDL_GetDisplayBounds(index, &b) != 0 || SDL_GetDisplayUsableBounds(index, &u) != 0)
        return false;
    info.monitor = {b.x, b.y, b.x + b.w, b.y + b.h};
    info.work = {u.x, u.y, u.x + u.w, u.y + u.h};
    info.flags = index == 0 ? MONITOR_PRIMARY : 0u;
    return true;
}

// ---- messages ----

void PumpSdlEvents()
{
    LayerState& s = State();
    // If a window procedure that runs during translation asks for messages, its nested pump
    // returns here and the outer loop goes on taking the events in order.
    if (!s.videoUp.load() || s.pumping)
        return;
    s.pumping = true;
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        TranslateSdlEvent(event);
    // Each end request becomes a quit event and takes the same path as one from SDL.
    while (TakeEndRequest()) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        TranslateSdlEvent(quit);
    }
    // A window destroyed from outside is closed as a window manager's close button closes it: the
    // application saves and quits in its own way.
    for (auto& w : s.windows) {
        if (!w->lossClosing && !w->destroying && IsNativeWindowLost(*w)) {
            // Remembered so that the close is queued once and not again at every pump. It is
            // queued rather than sent because a procedure that destroys the window would change
            // the list under this loop.
            w->lossClosing = true;
            QueueMessage(w.get(), MSG_CLOSE, 0, 0);
        }
    }
    s.pumping = false;
}

// Serves three sources in a fixed order: queued messages, then a pending quit, then paint
// requests. The queue is searched from the front, and messages that do not match the filter stay
// where they are.
bool PeekWindowMessage(Message& message, HWindow window, std::uint32_t first, std::uint32_t last, bool remove)
{
    LayerState& s = State();
    PumpSdlEvents();
    {
        std::lock_guard<std::mutex> lock(s.queueMutex);
        for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
            if ((window && it->message.window != window) || !InRange(it->message.message, first, last))
                continue;
            message = it->message;
            s.lastExtraInfo = it->extraInfo;
            if (remove)
                s.queue.erase(it);
            return true;
        }
        // A quit comes only when no queued message matches, and it ignores the window and range
        // filters. Without removal it stays pending.
        if (s.quitPending) {
            message = Message{};
            message.message = MSG_QUIT;
            message.wParam = static_cast<WParam>(static_cast<std::intptr_t>(s.quitCode));
            message.time = s.videoUp.load() ? SDL_GetTicks() : 0;
            message.point = s.cursor;
            s.lastExtraInfo = 0;
            if (remove)
                s.quitPending = false;
            return true;
        }
    }
    if (!InRange(MSG_PAINT, first, last))
        return false;
    // Painting is a state of the window, not a queue entry: removal makes no difference here, and
    // the same message is made again until needsPaint is cleared.
    for (auto& w : s.windows) {
        if (!w->needsPaint || !w->visible || w->destroying || (window && w.get() != window))
            continue;
        message = Message{};
        message.window = w.get();
        message.message = MSG_PAINT;
        message.time = SDL_GetTicks();
        message.point = s.cursor;
        s.lastExtraInfo = 0;
        return true;
    }
    return false;
}

// Blocks until a message matches. False means the quit message, which is still written to the
// output.
bool WaitWindowMessage(Message& message, HWindow window, std::uint32_t first, std::uint32_t last)
{
    for (;;) {
        if (PeekWindowMessage(message, window, first, last, true))
            return message.message != MSG_QUIT;
        if (State().videoUp.load())
            SDL_WaitEventTimeout(nullptr, 50);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Makes characters only for Backspace, Tab, Return and Escape. True means it was a key message,
// not that a character was queued.
bool TranslateKeyMessage(const Message& message)
{
    switch (message.message) {
    case MSG_KEYDOWN: {
        char16_t c = 0;
        switch (message.wParam) {
        case VKEY_BACK:
            c = 8;
            break;
        case VKEY_TAB:
            c = 9;
            break;
        case VKEY_RETURN:
            c = 13;
            break;
        case VKEY_ESCAPE:
            c = 27;
            break;
        default:
            break;
        }
        if (c != 0) {
            // The character goes ahead of whatever else waits, so it follows its key at once.
            LayerState& s = State();
            QueuedMessage q;
            // Copied from the key message, so the character keeps its window, lParam, time and
            // cursor point.
            q.message = message;
            q.message.message = MSG_CHAR;
            q.message.wParam = c;
            std::lock_guard<std::mutex> lock(s.queueMutex);
            s.queue.push_front(q);
        }
        return true;
    }
    case MSG_KEYUP:
    case MSG_SYSKEYDOWN:
    case MSG_SYSKEYUP:
        return true;
    default:
        return false;
    }
}

// A message without a window goes nowhere and answers 0, as does one whose window has died since
// it was queued.
LResult DispatchWindowMessage(const Message& message)
{
    if (!message.window)
        return 0;
    return SendWindowMessage(message.window, message.message, message.wParam, message.lParam);
}

// A null window is allowed and queues a message that belongs to none.
bool PostWindowMessage(HWindow window, std::uint32_t message, WParam wParam, LParam lParam)
{
    if (window && !IsLiveWindow(window)) {
        t_lastError = ERROR_CODE_INVALID_WINDOW;
        return false;
    }
    QueueMessage(window, message, wParam, lParam);
    LayerState& s = State();
    // The message is already queued when the wake event arrives, so a loop waiting in SDL finds it
    // on its next look and need not sit out its timeout.
    if (s.videoUp.load()) {
        SDL_Event wake{};
        wake.type = s.wakeEventType;
        SDL_PushEvent(&wake);
    }
    return true;
}

// Calls the procedure directly on the calling thread, past the queue. The window may be gone when
// this returns, so a caller that goes on using it must ask IsLiveWindow again.
LResult SendWindowMessage(HWindow window, std::uint32_t message, WParam wParam, LParam lParam)
{
    if (!CheckWindow(window))
        return 0;
    const WindowProcedure procedure = window->windowClass->procedure;
    if (!procedure)
        return DefaultWindowProc(window, message, wParam, lParam);
    return procedure(window, message, wParam, lParam);
}

// Sets a flag instead of queueing, so messages already waiting are delivered first. A second call
// before delivery replaces the exit code.
void PostQuit(int exitCode)
{
    LayerState& s = State();
    std::lock_guard<std::mutex> lock(s.queueMutex);
    s.quitPending = true;
    s.quitCode = exitCode;
}

// Belongs to the message PeekWindowMessage found last, even one that was only looked at; the next
// one found overwrites it.
std::uintptr_t GetLastMessageExtraInfo()
{
    return State().lastExtraInfo;
}

// ---- keyboard, mouse and focus ----

std::uint16_t AsyncKeyState(std::uint32_t virtualKey)
{
    const LayerState& s = State();
    bool down = false;
    switch (virtualKey) {
    case VKEY_SHIFT:
        down = s.keys[VKEY_LSHIFT] || s.keys[VKEY_RSHIFT];
        break;
    case VKEY_CONTROL:
        down = s.keys[VKEY_LCONTROL] || s.keys[VKEY_RCONTROL];
        break;
    case VKEY_MENU:
        down = s.keys[VKEY_LMENU] || s.keys[VKEY_RMENU];
        break;
    default:
        down = virtualKey < 256 && s.keys[virtualKey];
        break;
    }
    return down ? 0x8000 : 0;
}

// Changes only the layer's record: no focus message is sent and SDL is not told. Null clears the
// focus, and a null answer can mean either no earlier focus or a dead handle.
HWindow SetKeyboardFocus(HWindow window)
{
    LayerState& s = State();
    const HWindow previous = s.focus;
    if (window && !CheckWindow(window))
        return nullptr;
    s.focus = window;
    return previous;
}

HWindow GetKeyboardFocus()
{
    return State().focus;
}

HWindow SetMouseCapture(HWindow window)
{
    LayerState& s = State();
    const HWindow previous = s.capture;
    if (!CheckWindow(window))
        return nullptr;
    s.capture = window;
    SDL_CaptureMouse(SDL_TRUE); // refused by drivers without a pointer; the layer's own record still holds
    return previous;
}

bool ReleaseMouseCapture()
{
    LayerState& s = State();
    if (s.capture) {
        s.capture = nullptr;
        SDL_CaptureMouse(SDL_FALSE);
    }
    return true;
}

HWindow GetMouseCapture()
{
    return State().capture;
}

// When the pointer is not over the window, the leave message is queued at once; waiting for the
// pointer to leave would never end. Otherwise the request is noted on the window.
bool TrackMouseLeave(HWindow window)
{
    if (!CheckWindow(window))
        return false;
    if (State().hover != window) {
        window->trackLeave = false;
        QueueMessage(window, MSG_MOUSELEAVE, 0, 0);
    } else {
        window->trackLeave = true;
    }
    return true;
}

bool GetCursorScreenPosition(Point& point)
{
    LayerState& s = State();
    std::lock_guard<std::mutex> lock(s.queueMutex);
    point = s.cursor;
    return true;
}

// Locked because QueueMessage reads the point when it stamps a message, possibly on another
// thread.
void SetCursorPoint(const Point& point)
{
    LayerState& s = State();
    std::lock_guard<std::mutex> lock(s.queueMutex);
    s.cursor = point;
}

bool SetCursorScreenPosition(int x, int y)
{
    LayerState& s = State();
    // Recorded first, so GetCursorScreenPosition answers the new point even when there is no video
    // and this call fails.
    SetCursorPoint({x, y});
    if (!EnsureVideo())
        return false;
    for (auto& w : s.windows) {
        const Rect& c = w->client;
        // Right and bottom edges lie outside. A point in a client area is warped relative to that
        // window, any other point in global coordinates.
        if (x >= c.left && x < c.right && y >= c.top && y < c.bottom) {
            SDL_WarpMouseInWindow(w->sdl, x - c.left, y - c.top);
            return true;
        }
    }
    SDL_WarpMouseGlobal(x, y);
    return true;
}

HWindow GetWindowUnderCursor()
{
    return State().hover;
}

} // namespace Tovik::Win32
