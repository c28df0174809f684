// The watch over the connection to the X server under SDL's X11 video. A window destroyed from outside
// becomes a close of the window, as a window manager's close is. A connection the server dropped (a kill
// of the client, a server gone) leaves nothing to talk to: Xlib's handler of it may not return to the
// caller, so the game's quit save runs inside it and the process ends there with status 0. Xlib's own
// handlers print and call exit(), which ran the static destructors in the middle of a frame.
// Compiled on its own: the X headers define names such as None, Bool and Status as macros.
#include "platform/log.h"
#include "platform/win32/win32_internal.h"
#include "platform/win32/win32_window.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>
#include <unistd.h>

namespace Tovik::Win32 {
namespace {

// The X windows of the layer's windows, each with the mark that it is gone. Xlib calls the handlers
// from inside whatever call met the error, on any thread that talks to the server, so they only read
// and set these atomics; the layer's pump turns a mark into a close on the main thread.
struct WatchedWindow {
    std::atomic<unsigned long> id{0};
    std::atomic<bool> gone{false};
};
constexpr int kWatchedWindows = 8;
WatchedWindow g_watched[kWatchedWindows];
std::atomic<bool> g_connectionLost{false};
std::atomic<int> g_otherErrorsLogged{0};
constexpr int kOtherErrorsLogged = 8;
// The display whose connection ends without ending the process.
std::atomic<Display*> g_watchedDisplay{nullptr};

int OnXError(Display*, XErrorEvent* error)
{
    const bool windowGone = error->error_code == BadWindow || error->error_code == BadDrawable;
    for (WatchedWindow& watched : g_watched) {
        if (watched.id.load() == 0 || watched.id.load() != error->resourceid)
            continue;
        if (windowGone && !watched.gone.exchange(true))
            TOVIK_LOG(nullptr, LOG_WARNING, "Win32::OnXError",
                      "the window 0x%lx is gone (X error %d on request %d): it closes as on a close by the "
                      "window manager",
                      error->resourceid, int(error->error_code), int(error->request_code));
        // Every later request on a window already gone fails the same way, until the window is let go.
        return 0;
    }
    if (g_otherErrorsLogged.fetch_add(1) < kOtherErrorsLogged)
        TOVIK_LOG(nullptr, LOG_WARNING, "Win32::OnXError",
                  "X error %d on request %d.%d for the resource 0x%lx", int(error->error_code),
                  int(error->request_code), int(error->minor_code), error->resourceid);
    return 0;
}

// The save of the game's quit, run when the connection is lost (main thread only).
DisplayLostHandler g_lostHandler = nullptr;
void* g_lostHandlerContext = nullptr;

int OnXConnectionLost(Display*)
{
    // A request made inside the save below fails at once (Xlib marks the display dead before it calls
    // this), and its second report returns to it through the exit handler.
    if (g_connectionLost.exchange(true))
        return 0;
    // Only the main thread talks to the server; the game's state is its own too.
    if (!OnMainThread()) {
        TOVIK_LOG(nullptr, LOG_ERROR, "Win32::OnXConnectionLost",
                  "the connection to the X server is lost off the main thread: the game ends unsaved");
        std::fflush(nullptr);
        _exit(1);
    }
    TOVIK_LOG(nullptr, LOG_WARNING, "Win32::OnXConnectionLost",
              "the connection to the X server is lost: the game saves as it does when it quits, and ends");
    if (g_lostHandler)
        g_lostHandler(g_lostHandlerContext);
    // What is left to release (the windows, the OpenGL context) lived on the server, and SDL would wait
    // for its answers for ever: the process ends here, its saves already on disk.
    std::fflush(nullptr);
    _exit(0);
}

// Called by Xlib after the handler above returned (only for a report made inside the save).
void StayAfterConnectionLost(Display*, void*) {}

} // namespace

void InstallDisplayWatch()
{
    // Before SDL's video starts, so that the handler SDL installs for itself passes errors on to this one
    // and puts it back when its video ends.
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return;
    g_connectionLost.store(false);
    XSetErrorHandler(&OnXError);
    XSetIOErrorHandler(&OnXConnectionLost);
}

void SetDisplayLostHandler(DisplayLostHandler handler, void* context)
{
    g_lostHandler = handler;
    g_lostHandlerContext = context;
}

void WatchNativeWindow(WindowRecord& window)
{
    window.nativeWindow = 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window.sdl || !SDL_GetWindowWMInfo(window.sdl, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    Display* display = info.info.x11.display;
    if (display && g_watchedDisplay.exchange(display) != display)
        XSetIOErrorExitHandler(display, &StayAfterConnectionLost, nullptr);
    window.nativeWindow = info.info.x11.window;
    for (WatchedWindow& watched : g_watched) {
        unsigned long free = 0;
        if (watched.id.load() == window.nativeWindow ||
            watched.id.compare_exchange_strong(free, window.nativeWindow)) {
            watched.gone.store(false);
            return;
        }
    }
    TOVIK_LOG(nullptr, LOG_WARNING, "Win32::WatchNativeWindow",
              "more than %d windows: the window 0x%lx is not watched for its loss", kWatchedWindows,
              window.nativeWindow);
}

void UnwatchNativeWindow(WindowRecord& window)
{
    if (window.nativeWindow == 0)
        return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (IsNativeWindowLost(window) && window.sdl && SDL_GetWindowWMInfo(window.sdl, &info) &&
        info.subsystem == SDL_SYSWM_X11 && info.info.x11.display) {
        XEvent unmapped{};
        unmapped.xunmap.type = UnmapNotify;
        unmapped.xunmap.display = info.info.x11.display;
        unmapped.xunmap.event = window.nativeWindow;
        unmapped.xunmap.window = window.nativeWindow;
        XPutBackEvent(info.info.x11.display, &unmapped);
    }
    for (WatchedWindow& watched : g_watched)
        if (watched.id.load() == window.nativeWindow && !watched.gone.load())
            watched.id.store(0);
}

bool IsNativeWindowLost(const WindowRecord& window)
{
    if (window.nativeWindow == 0)
        return false;
    for (const WatchedWindow& watched : g_watched)
        if (watched.id.load() == window.nativeWindow)
            return watched.gone.load();
    return false;
}

} // namespace Tovik::Win32
