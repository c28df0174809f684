// CRenderWindow: a scene target bound to a native window through the graphics layer.
#include "scenario/render_window.h"

#include "gfx/gfx_renderer.h"
#include "gfx/gfx_scene.h"

namespace Tovik {

CRenderWindow::~CRenderWindow() = default;

bool CRenderWindow::Init(int windowHandle)
{
    std::shared_ptr<IGfxRenderer> renderer = GetGfxRenderer();
    if (!renderer)
        return false;
    std::shared_ptr<IGfxRenderWindow> window = renderer->CreateRenderWindow();
    if (!window || !window->SetWindowHandle(windowHandle))
        return false;
    m_window = window;
    return true;
}

} // namespace Tovik
