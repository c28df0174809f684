// ITovikApp: the application interface that the project reaches the shell through (a window-mode switch
// request and two hooks that do nothing).
#pragma once

namespace Tovik {

class ITovikApp {
public:
    virtual ~ITovikApp() = default;
    // Asks for a switch between windowed and full-screen mode, performed by the loop between two frames.
    virtual bool RequestWindowModeSwitch() { return false; }
    virtual void OnHook1() {}
    virtual void OnHook2() {}
};

} // namespace Tovik
