// The shared state of the Win32 stand-in layer's window, event and cursor code. Only the layer's own
// sources include this header.
#pragma once

#include "platform/win32/win32_types.h"

#include <SDL.h>

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Tovik::Win32 {

struct ClassRecord {
    std::u16string name;
    WindowProcedure procedure = nullptr;
    void* instance = nullptr;
    HIcon icon = nullptr;
    HCursor cursor = nullptr;
    std::uint32_t style = 0;
    int windowCount = 0;
};

struct CursorRecord {
    SDL_Cursor* sdl = nullptr; // null where the video driver has no cursors (headless)
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    // What the SDL cursor is made from, kept so that a cursor made on another thread is realised on the
    // main thread when it is first shown: the 0xAARRGGBB pixels, or the SDL system cursor (-1: none).
    std::vector<std::uint32_t> pixels;
    int systemCursor = -1;
    bool realised = false;
};

struct WindowRecord {
    SDL_Window* sdl = nullptr;
    std::uint32_t sdlId = 0;
    ClassRecord* windowClass = nullptr;
    std::u16string title;
    std::uint32_t style = 0; // without STYLE_VISIBLE, which follows `visible`
    std::uint32_t exStyle = 0;
    Rect client; // screen coordinates
    bool visible = false;
    bool minimised = false;
    // A pop-up window placed over its whole monitor is shown full screen by SDL with the window manager's
    // cooperation (SDL_WINDOW_FULLSCREEN_DESKTOP), as the desktop treats a window that covers a screen.
    bool fullScreen = false;
    bool needsPaint = false;
    bool destroying = false;
    bool trackLeave = false;
    bool touchTarget = false;
    std::uint32_t touchFlags = 0;
    // The last size announced with MSG_SIZE, so that each change is announced once.
    int reportedWidth = -1;
    int reportedHeight = -1;
    bool reportedMinimised = false;
    // The X window behind the SDL window (0 under another video driver), and whether the layer has
    // already turned its loss into a close.
    unsigned long nativeWindow = 0;
    bool lossClosing = false;
};

struct QueuedMessage {
    Message message;
    std::uintptr_t extraInfo = 0;
};

struct LayerState {
    std::atomic<bool> videoUp{false};
    std::uint32_t wakeEventType = 0;
    bool pumping = false;
    bool appActive = false;

    std::vector<std::unique_ptr<ClassRecord>> classes;
    std::vector<std::unique_ptr<WindowRecord>> windows;

    // Guarded by queueMutex: what other threads may touch when they post.
    std::mutex queueMutex;
    std::deque<QueuedMessage> queue;
    std::unordered_set<HWindow> liveWindows;
    bool quitPending = false;
    int quitCode = 0;

    bool keys[256] = {};
    HWindow capture = nullptr;
    HWindow focus = nullptr;
    HWindow hover = nullptr;
    Point cursor; // guarded by queueMutex too: posted messages from any thread record it
    std::uintptr_t lastExtraInfo = 0;

    std::map<HTouchInput, std::vector<TouchInput>> touchInputs;
    HTouchInput nextTouchInput = 1;
    std::map<std::pair<std::int64_t, std::int64_t>, std::uint32_t> contacts; // SDL touch and finger -> id
    std::pair<std::int64_t, std::int64_t> primaryContact{0, 0};
    bool hasPrimaryContact = false;
    std::uint32_t nextContactId = 1;

    std::vector<std::unique_ptr<CursorRecord>> cursors;
    std::map<std::uint32_t, HCursor> standardCursors;
};

LayerState& State();

// True on the process's main thread, the only one that may call SDL's video and cursor functions.
bool OnMainThread();
// Starts SDL's video (and events) once; false when no video driver can start, and on any thread but the
// main thread, which alone calls SDL's video functions.
bool EnsureVideo();
// Moves every pending SDL event into the layer as messages.
void PumpSdlEvents();
// Turns one SDL event into messages (queued or sent to the window procedure).
void TranslateSdlEvent(const SDL_Event& event);

WindowRecord* FindWindowBySdlId(std::uint32_t id);

// The watch over the X connection (win32_display_watch.cpp). Installs the process's X error handlers;
// called before SDL's video starts, and does nothing while it runs.
void InstallDisplayWatch();
// Notes the X window behind the window's SDL window.
void WatchNativeWindow(WindowRecord& window);
// Forgets the window's X window (a window already gone stays marked so: its last requests fail too). For
// a window destroyed from outside, first puts back the unmapping its teardown waits for: a window manager
// keeps the frame of a destroyed window mapped, so the server never reports it, and SDL's hiding of the
// window before its destruction would wait for it for ever.
void UnwatchNativeWindow(WindowRecord& window);
// True when the window's X window was destroyed from outside.
bool IsNativeWindowLost(const WindowRecord& window);
// Appends a message to the queue (any thread).
void QueueMessage(HWindow window, std::uint32_t message, WParam wParam, LParam lParam,
                  std::uintptr_t extraInfo = 0);
// Announces the window's size with MSG_SIZE when it changed since the last announcement.
void AnnounceSize(WindowRecord* window);
// Records the pointer's screen position.
void SetCursorPoint(const Point& point);
// The MOUSE_KEY_* flags of the buttons and keys held now.
std::uint32_t MouseKeyFlags();
std::uint32_t NowMs();
// The frame widths (left, top, right, bottom) of a window with that style.
Rect FrameOf(std::uint32_t style);
std::string ToUtf8(const std::u16string& text);

} // namespace Tovik::Win32
