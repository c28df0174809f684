// The engine's render windows: made over the graphics renderer, kept by the engine object.
#include "scenario/scene_test_fixture.h"

#include "scenario/render_window.h"
#include "support/test_engine.h"

using namespace Tovik;
using namespace TovikTest;

namespace {

class RenderWindowTest : public SceneFixture {};

} // namespace

TEST_F(RenderWindowTest, EngineMakesAndKeepsRenderWindows)
{
    std::unique_ptr<IZull> engine = MakeEngineObject();
    std::shared_ptr<CRenderWindow> window = engine->CreateRenderWindow(0);
    ASSERT_NE(window, nullptr);
    std::shared_ptr<IGfxRenderWindow> gfxWindow = window->GetGfxWindow();
    ASSERT_NE(gfxWindow, nullptr);
    EXPECT_EQ(gfxWindow->GetWindowHandle(), 0);
    // The engine keeps the window when the caller lets it go.
    std::weak_ptr<CRenderWindow> weak = window;
    window.reset();
    EXPECT_FALSE(weak.expired());
    // Without a graphics renderer there is nothing to bind.
    renderer->Shutdown();
    renderer.reset();
    EXPECT_EQ(engine->CreateRenderWindow(0), nullptr);
}
