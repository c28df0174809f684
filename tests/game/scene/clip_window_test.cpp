// The clip window: the part of a panel inside the window and its texture coordinates for panels inside,
// across each edge, larger than the window, outside and touching it; and the drawables that follow the
// panels each frame, hidden outside the window and left alone for a panel of another rotation.
#include "game/game_fixture.h"

#include "game/scene/clip_window.h"
#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_matrix.h"
#include "gfx/gfx_renderer.h"
#include "gfx/gfx_resource.h"
#include "renderer/Source/LowLevel/Null/null_renderer.h"

using namespace Tovik;

namespace {

class ClipWindowTest : public GameTest::GameFixture {
protected:
    std::shared_ptr<CGfxRenderer> renderer;
    std::shared_ptr<CHierarchyObject2D> stage;
    std::shared_ptr<CClipWindow> window;
    std::shared_ptr<CPanel> panel;

    void SetUp() override
    {
        CGfxRenderer::SetBackendFactory(
            [](int) -> std::shared_ptr<IRenderer> { return std::make_shared<cNullRenderer>(); });
        SetGfxShuttingDown(false);
        renderer = std::make_shared<CGfxRenderer>();
        ASSERT_TRUE(renderer->Init(renderer, nullptr, -1));
        GameTest::GameFixture::SetUp();
        // Both under a common parent away from the origin: the window's own frame is what counts.
        stage = MakeAs<CHierarchyObject2D>("CHierarchyObject2D", "Stage");
        stage->SetPosition(vec2{1000.0f, 500.0f});
        window = MakeAs<CClipWindow>("CClipWindow", "Window", stage);
        window->SetPosition(vec2{100.0f, 100.0f});
        window->SetWidth(200.0f);
        window->SetHeight(100.0f);
        panel = MakeAs<CPanel>("CPanel", "Slide", stage);
        panel->SetWidth(100.0f);
        panel->SetHeight(50.0f);
    }
    void TearDown() override
    {
        window.reset();
        panel.reset();
        stage.reset();
        GameTest::GameFixture::TearDown();
        renderer->Shutdown();
        renderer.reset();
        SetGfxShuttingDown(false);
        CGfxRenderer::SetBackendFactory({});
    }
};

TEST_F(ClipWindowTest, TheRegionIsTheOverlapInWindowAndTextureCoordinates)
{
    struct {
        const char* name;
        vec2 position;
        vec2 size;
        bool empty;
        float x0, y0, x1, y1;
        float u0, v0, u1, v1;
    } cases[] = {
        {"inside", {150, 120}, {100, 50}, false, 50, 20, 150, 70, 0, 0, 1, 1},
        {"across the right edge", {250, 120}, {100, 50}, false, 150, 20, 200, 70, 0, 0, 0.5f, 1},
        {"across the top left corner", {50, 80}, {100, 50}, false, 0, 0, 50, 30, 0.5f, 0.4f, 1, 1},
        {"across the bottom edge", {150, 180}, {100, 50}, false, 50, 80, 150, 100, 0, 0, 1, 0.4f},
        {"larger than the window", {0, 50}, {400, 200}, false, 0, 0, 200, 100, 0.25f, 0.25f, 0.75f, 0.75f},
        {"outside", {400, 100}, {100, 50}, true, 0, 0, 0, 0, 0, 0, 0, 0},
        {"touching the right edge", {300, 100}, {100, 50}, true, 0, 0, 0, 0, 0, 0, 0, 0},
        {"touching the top edge", {150, 50}, {100, 50}, true, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        panel->SetPosition(c.position);
        panel->SetWidth(c.size.x);
        panel->SetHeight(c.size.y);
        bool sameRotation = false;
        const SClipRegion region = window->ComputeClipRegion(*panel, sameRotation);
        EXPECT_TRUE(sameRotation);
        EXPECT_EQ(region.empty, c.empty);
        if (c.empty)
            continue;
        EXPECT_NEAR(region.x0, c.x0, 1e-3f);
        EXPECT_NEAR(region.y0, c.y0, 1e-3f);
        EXPECT_NEAR(region.x1, c.x1, 1e-3f);
        EXPECT_NEAR(region.y1, c.y1, 1e-3f);
        EXPECT_NEAR(region.u0, c.u0, 1e-5f);
        EXPECT_NEAR(region.v0, c.v0, 1e-5f);
        EXPECT_NEAR(region.u1, c.u1, 1e-5f);
        EXPECT_NEAR(region.v1, c.v1, 1e-5f);
    }
}

TEST_F(ClipWindowTest, TheDrawableFollowsThePanelAndHidesOutsideTheWindow)
{
    window->m_Panel1 = panel;
    window->PostLoad();
    std::shared_ptr<IGfxImage2D> image = window->GetPanelImage(0);
    ASSERT_NE(image, nullptr);
    // Without "Panel 2" its drawable is made but hidden.
    ASSERT_NE(window->GetPanelImage(1), nullptr);
    EXPECT_FALSE(window->GetPanelImage(1)->IsVisible());

    // Partly covered: only the overlap is drawn, placed where it starts inside the window.
    panel->SetPosition(vec2{250.0f, 120.0f});
    window->Update(0.016f);
    EXPECT_TRUE(image->IsVisible());
    EXPECT_FLOAT_EQ(image->GetWidth(), 50.0f);
    EXPECT_FLOAT_EQ(image->GetHeight(), 50.0f);
    EXPECT_TRUE(matrix4::Equals(image->GetMatrix(), TranslationMatrix(150.0f, 20.0f, 0.0f)));

    // Moved away: hidden.
    panel->SetPosition(vec2{500.0f, 120.0f});
    window->Update(0.016f);
    EXPECT_FALSE(image->IsVisible());

    // Back over the top left corner: shown again, at the window's origin.
    panel->SetPosition(vec2{50.0f, 80.0f});
    window->Update(0.016f);
    EXPECT_TRUE(image->IsVisible());
    EXPECT_FLOAT_EQ(image->GetWidth(), 50.0f);
    EXPECT_FLOAT_EQ(image->GetHeight(), 30.0f);
    EXPECT_TRUE(matrix4::Equals(image->GetMatrix(), TranslationMatrix(0.0f, 0.0f, 0.0f)));

    // A panel turned against the window keeps the last drawn state, wherever it goes.
    panel->SetRotation(0.3f);
    panel->SetPosition(vec2{500.0f, 120.0f});
    bool sameRotation = true;
    EXPECT_TRUE(window->ComputeClipRegion(*panel, sameRotation).empty);
    EXPECT_FALSE(sameRotation);
    window->Update(0.016f);
    EXPECT_TRUE(image->IsVisible());
    EXPECT_FLOAT_EQ(image->GetWidth(), 50.0f);
    EXPECT_FLOAT_EQ(image->GetHeight(), 30.0f);

    // A panel that goes hides its drawable; a new size of the window resizes it.
    panel->SetRotation(0.0f);
    h->DeleteObject(panel);
    panel.reset();
    window->Update(0.016f);
    EXPECT_FALSE(image->IsVisible());
    window->SetWidth(320.0f);
    EXPECT_FLOAT_EQ(image->GetWidth(), 320.0f);
    EXPECT_FLOAT_EQ(image->GetHeight(), 100.0f);
}

} // namespace
