// CRenderWindow and the engine's factory of render windows.
#include "scenario/render_window.h"

#include "engine/zull_engine.h"
#include "gfx/gfx_renderer.h"
#include "gfx/gfx_scene.h"
#include "platform/log.h"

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

std::shared_ptr<CRenderWindow> CZull::CreateRenderWindow(int windowHandle)
{
    auto window = std::make_shared<CRenderWindow>();
    if (!window->Init(windowHandle)) {
        TOVIK_LOG(this, LOG_WARNING, "CZull::CreateRenderWindow", "cannot bind a render window to handle %d",
                  windowHandle);
        return nullptr;
    }
    m_renderWindows.push_back(window);
    return window;
}

} // namespace Tovik
