// CRenderWindow: a window other than the main one that the 2D scenes of a hierarchy draw into; the engine
// makes them (IZull::CreateRenderWindow) and keeps them.
#pragma once

#include <memory>

namespace Tovik {

class IGfxRenderWindow;

class CRenderWindow {
public:
    CRenderWindow() = default;
    virtual ~CRenderWindow();
    CRenderWindow(const CRenderWindow&) = delete;
    CRenderWindow& operator=(const CRenderWindow&) = delete;

    // Asks the graphics renderer for a render window and binds it to the native handle (0: the main
    // window); false without a renderer or when the binding fails, and the window stays empty.
    bool Init(int windowHandle);
    // The graphics window, or empty.
    std::shared_ptr<IGfxRenderWindow> GetGfxWindow() const { return m_window; }

private:
    // Held, not observed: the graphics renderer does not keep the windows it makes, so this is their
    // only owner.
    std::shared_ptr<IGfxRenderWindow> m_window;
};

} // namespace Tovik
