// The process-wide host pointer and the window hooks that the window layer fills in.
#include "platform/host.h"

#include <atomic>
#include <mutex>

namespace Tovik {
namespace {

std::atomic<IHost*> g_host{nullptr};
std::mutex g_hooksMutex;
HostWindowHooks g_hooks;

HostWindowHooks CurrentHooks()
{
    std::lock_guard<std::mutex> lock(g_hooksMutex);
    return g_hooks;
}

} // namespace

void SetHost(IHost* host)
{
    g_host.store(host);
}

IHost* GetHost()
{
    return g_host.load();
}

void SetHostWindowHooks(const HostWindowHooks& hooks)
{
    std::lock_guard<std::mutex> lock(g_hooksMutex);
    g_hooks = hooks;
}

void RequestHostClose(IHost* host)
{
    const HostWindowHooks hooks = CurrentHooks();
    if (host && hooks.requestClose)
        hooks.requestClose(host->GetWindowHandle());
}

void MinimiseHostWindow(IHost* host)
{
    const HostWindowHooks hooks = CurrentHooks();
    if (host && hooks.minimise)
        hooks.minimise(host->GetWindowHandle());
}

void GetDesktopMetrics(IHost* host, int& screenWidth, int& screenHeight, int& maxClientWidth,
                       int& maxClientHeight)
{
    screenWidth = screenHeight = maxClientWidth = maxClientHeight = 0;
    const HostWindowHooks hooks = CurrentHooks();
    HostDesktopInfo info;
    if (!host || !hooks.queryDesktop || !hooks.queryDesktop(host->GetWindowHandle(), info))
        return;
    // The work area's left and top edges are not subtracted: the window is placed from the screen's origin.
    maxClientWidth = info.workRight - (info.frameRight - info.frameLeft);
    maxClientHeight = info.workBottom - (info.frameBottom - info.frameTop);
    screenWidth = info.screenWidth;
    screenHeight = info.screenHeight;
}

} // namespace Tovik
