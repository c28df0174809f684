// The process-wide host pointer, the host interface the platform layer reads it through, and the window
// hooks through which the window layer answers close requests, minimising and desktop metrics.
#pragma once

namespace Tovik {

using WindowHandle = void*;

// The application's host interface, as far as the platform layer uses it.
class IHost {
public:
    virtual ~IHost() = default;
    virtual WindowHandle GetWindowHandle() = 0;
    // A cutscene of the game starts or ends; the application has nothing to do then.
    virtual void OnCutsceneStart() {}
    virtual void OnCutsceneEnd() {}
};

void SetHost(IHost* host);
IHost* GetHost();

// What the window layer knows about the desktop around a window.
struct HostDesktopInfo {
    int screenWidth = 0;
    int screenHeight = 0;
    // The desktop work area (the screen without task bars and panels).
    int workLeft = 0, workTop = 0, workRight = 0, workBottom = 0;
    // The window rectangle that a client rectangle of 0, 0, 1, 1 needs with the window's current style.
    int frameLeft = 0, frameTop = 0, frameRight = 1, frameBottom = 1;
};

// Filled in by the window layer once it exists; every hook may stay null.
struct HostWindowHooks {
    void (*requestClose)(WindowHandle window) = nullptr;
    void (*minimise)(WindowHandle window) = nullptr;
    bool (*queryDesktop)(WindowHandle window, HostDesktopInfo& info) = nullptr;
};

void SetHostWindowHooks(const HostWindowHooks& hooks);

// Asks the host's window to close; the window layer then ends the message loop.
void RequestHostClose(IHost* host);
// Minimises the host's window.
void MinimiseHostWindow(IHost* host);
// The screen size and the largest client size that fits the work area with the window's frame. All four
// are 0 when there is no host or no window layer.
void GetDesktopMetrics(IHost* host, int& screenWidth, int& screenHeight, int& maxClientWidth,
                       int& maxClientHeight);

} // namespace Tovik
