// Renderer diagnostics: FPS chart visibility, geometry and average, debug texts and their layout, the text
// limit, debug lines, statistics lines, the overdraw legend and the renderer console words.
#include "font_test_support.h"

#include "gfx/gfx_custom_2d.h"
#include "gfx/gfx_matrix.h"
#include "gfx/gfx_scene.h"
#include "gfx/renderer_diagnostics.h"
#include "gfx/text_drawable.h"
#include "renderer/renderer.h"

using namespace Tovik;
using namespace TovikTest;

namespace {

// Owns a second diagnostics object beside the renderer's own, so a test can call one step at a
// time without a frame running the others. Texts need a loaded font to have a width and height,
// which is why the fixture builds on the font fixture and defines "Default" before any text is
// drawn.
class DiagnosticsFixture : public FontFixture {
protected:
    void SetUp() override
    {
        FontFixture::SetUp();
        PutFont("sans.ttf");
        std::string text;
        // Covers the 95 printable ASCII characters. The loop ends with c at 127, which still fits
        // a signed char.
        for (char c = ' '; c <= '~'; ++c)
            text += c;
        Define("Default", "sans.ttf", 12, 12, text);
        // The debug flags are shared state behind a free function, not a member of the
        // diagnostics. They are cleared here and again in TearDown so that no test inherits bits
        // from another.
        GfxDebugFlags() = 0;
        diagnostics = std::make_unique<CGfxRendererDiagnostics>(*renderer);
    }
    void TearDown() override
    {
        // The diagnostics were built on a reference to the renderer, so they go before the base
        // class takes its own objects down.
        diagnostics.reset();
        GfxDebugFlags() = 0;
        FontFixture::TearDown();
    }

    int Width()
    {
        // Gives 0 when no render target is set. Expected x positions are computed from this width
        // because the chart and the statistics are placed relative to the right edge.
        std::shared_ptr<IRenderTarget> target = Backend().GetRenderTarget();
        return target ? int(target->GetWidth()) : 0;
    }
    CGfxCustom2D& Mesh(const std::shared_ptr<IGfxCustom2D>& drawable)
    {
        return dynamic_cast<CGfxCustom2D&>(*drawable);
    }
    // Elements (3, 0) and (3, 1) of the returned matrix are the x and y of the text on screen. The
    // slot must already exist in the pool, since the index is not checked.
    const matrix4& MatrixOf(uint32_t slot) { return diagnostics->GetTextPool()[slot].text->GetMatrix(); }
    std::string TextOf(uint32_t slot) { return diagnostics->GetTextPool()[slot].text->GetText(); }

    std::unique_ptr<CGfxRendererDiagnostics> diagnostics;
    // Frame times in microseconds: 16667 stands for 1000000 / 16667 = 59.9988 frames a second.
    float frames[kFpsChartFrames] = {};
};

} // namespace

TEST_F(DiagnosticsFixture, ChartShowsOnlyWithStatisticsAndChartBits)
{
    diagnostics->CreateFpsChart();
    ASSERT_NE(diagnostics->GetFpsChart(), nullptr);
    EXPECT_EQ(diagnostics->GetFpsChart()->GetOrder(), 65000u);
    EXPECT_EQ(diagnostics->GetFpsChart()->GetLayer(), 7u);
    EXPECT_TRUE(diagnostics->GetFpsChart()->IsLoaded());
    struct {
        uint32_t flags;
        bool shown;
    } cases[] = {{0, false}, {1, false}, {2, false}, {3, true}, {7, true}};
    // The chart needs bits 0 and 1 together. Values 1 and 2 each lack one of them, while 7 shows
    // that a further bit does not matter.
    for (const auto& c : cases) {
        GfxDebugFlags() = c.flags;
        diagnostics->UpdateFpsCounter(frames, 0);
        EXPECT_EQ(diagnostics->GetFpsChart()->IsVisible(), c.shown) << c.flags;
    }
    GfxDebugFlags() = 5;
    // The word flips bit 1 and leaves the rest: 5 becomes 7, then 5 again. It is matched without
    // regard to case, and it returns false even though it took effect.
    EXPECT_FALSE(diagnostics->ExecuteConsoleCommand("fpschart"));
    EXPECT_EQ(GfxDebugFlags(), 7u);
    EXPECT_FALSE(diagnostics->ExecuteConsoleCommand("FpsChart"));
    EXPECT_EQ(GfxDebugFlags(), 5u);
}

TEST_F(DiagnosticsFixture, ChartPlotsTheLastFramesAndTheirAverage)
{
    diagnostics->CreateFpsChart();
    GfxDebugFlags() = 3;
    for (float& f : frames)
        f = 16667.0f;
    // The samples form a ring and the index names the oldest, so plotting starts at sample 5 and
    // wraps round. This one fast frame must therefore appear as the leftmost point, position 4.
    frames[5] = 10000.0f; // the oldest sample when the index is 5
    diagnostics->UpdateFpsCounter(frames, 5);
    CGfxCustom2D& chart = Mesh(diagnostics->GetFpsChart());
    const float x0 = float(Width() - 450);
    // Four corner points of the chart's frame come first, then one point for each of the 200
    // samples, 2 pixels apart.
    ASSERT_EQ(chart.GetPositions().size(), 204u);
    EXPECT_FLOAT_EQ(chart.GetPositions()[0].x, x0);
    EXPECT_FLOAT_EQ(chart.GetPositions()[3].x, x0 + 400.0f);
    EXPECT_FLOAT_EQ(chart.GetPositions()[3].y, 300.0f);
    // The scale runs from y 450 at 0 frames a second up to y 300 at 100. A 10000 microsecond frame
    // is 100 a second and touches the top; 59.9988 lands at about y 360.
    EXPECT_FLOAT_EQ(chart.GetPositions()[4].y, 450.0f - 100.0f / 100.0f * 150.0f);
    EXPECT_FLOAT_EQ(chart.GetPositions()[5].x, x0 + 2.0f);
    EXPECT_NEAR(chart.GetPositions()[5].y, 450.0f - 59.9988f / 100.0f * 150.0f, 0.01f);
    const std::vector<uint16_t>& indices = chart.GetIndexList();
    ASSERT_EQ(indices.size(), 6u + 2u * 199u);
    // The first three index pairs join the frame's corner points. The curve follows with 199
    // segments for 200 points, starting with 4 to 5.
    EXPECT_EQ((std::vector<uint16_t>(indices.begin(), indices.begin() + 8)),
              (std::vector<uint16_t>{0, 1, 1, 2, 3, 2, 4, 5}));
    ASSERT_EQ(diagnostics->GetTextCount(), 1u);
    // One sample at 100 among 199 at 59.9988 gives a mean near 60.2, shown as 60. With all samples
    // equal the text below reads 59, so the fraction is cut off and not rounded.
    EXPECT_EQ(TextOf(0), "Avg Fps 60");

    for (float& f : frames)
        f = 16667.0f;
    // Layout sets the text count back to zero. Without it the new average would go into slot 1 and
    // slot 0 would still hold the old text.
    diagnostics->LayoutDebugTexts();
    diagnostics->UpdateFpsCounter(frames, 0);
    EXPECT_EQ(TextOf(0), "Avg Fps 59");
    // A zero frame time counts as 50 frames a second.
    for (float& f : frames)
        f = 0.0f;
    diagnostics->LayoutDebugTexts();
    diagnostics->UpdateFpsCounter(frames, 0);
    EXPECT_EQ(TextOf(0), "Avg Fps 50");
    std::shared_ptr<IGfxText2D> shown = diagnostics->GetTextPool()[0].text;
    // The text is centred on the point 400 pixels from the right edge at y 480, hence the
    // subtraction of half its width and half its line height.
    EXPECT_FLOAT_EQ(MatrixOf(0)(3, 0), float(Width() - 400) - shown->GetTextWidth() * 0.5f);
    EXPECT_FLOAT_EQ(MatrixOf(0)(3, 1), 480.0f - shown->GetLineHeight() * 0.5f);
}

TEST_F(DiagnosticsFixture, AutoPlacedTextsStackForOneFrame)
{
    diagnostics->DrawDebugText("first", {1, 0, 0, 1});
    diagnostics->DrawDebugText("second line", {0, 1, 0, 1});
    // An x of 0xFFFF does not by itself mark a text for stacking: the y of 5 given here is still
    // in place after the layout.
    diagnostics->DrawDebugTextAt("fixed", {1, 1, 1, 1}, 0xFFFF, 5);
    diagnostics->DrawDebugText("third", {0, 0, 1, 1});
    ASSERT_EQ(diagnostics->GetTextCount(), 4u);
    const std::vector<DebugTextSlot>& pool = diagnostics->GetTextPool();
    EXPECT_EQ(pool[0].text->GetOrder(), 65100u);
    EXPECT_EQ(pool[0].text->GetLayer(), 15u);
    EXPECT_EQ(pool[1].text->GetColor().g, 1.0f);
    EXPECT_FLOAT_EQ(MatrixOf(2)(3, 0), 65535.0f);
    EXPECT_FLOAT_EQ(MatrixOf(2)(3, 1), 5.0f);
    diagnostics->LayoutDebugTexts();
    const float h1 = pool[0].text->GetTextHeight();
    const float h2 = pool[1].text->GetTextHeight();
    EXPECT_GT(h1, 0.0f);
    EXPECT_FLOAT_EQ(MatrixOf(0)(3, 1), 10.0f);
    EXPECT_FLOAT_EQ(MatrixOf(0)(3, 0), 10.0f);
    EXPECT_FLOAT_EQ(MatrixOf(1)(3, 1), 10.0f + h1);
    EXPECT_FLOAT_EQ(MatrixOf(2)(3, 1), 5.0f);
    // The third stacked text sits below the first two only. The fixed text drawn between them adds
    // no height.
    EXPECT_FLOAT_EQ(MatrixOf(3)(3, 1), 10.0f + h1 + h2);
    for (const DebugTextSlot& slot : pool)
        EXPECT_TRUE(slot.text->IsVisible());
    // Layout ends the frame's list but keeps the drawables, so the count is zero while the pool
    // still has four slots.
    EXPECT_EQ(diagnostics->GetTextCount(), 0u);
    // The next frame, without new texts, hides them; the pool is reused.
    diagnostics->LayoutDebugTexts();
    for (const DebugTextSlot& slot : pool)
        EXPECT_FALSE(slot.text->IsVisible());
    diagnostics->DrawDebugText("again", {1, 1, 1, 1});
    EXPECT_EQ(pool.size(), 4u);
    EXPECT_EQ(TextOf(0), "again");
}

TEST_F(DiagnosticsFixture, AFrameTakesAtMostEightyTexts)
{
    for (int i = 0; i < 81; ++i)
        diagnostics->DrawDebugText("t" + std::to_string(i), {1, 1, 1, 1});
    // The 81st text is dropped. It neither grows the pool nor overwrites the last slot, which
    // still reads "t79".
    EXPECT_EQ(diagnostics->GetTextCount(), kMaxDebugTexts);
    EXPECT_EQ(diagnostics->GetTextPool().size(), size_t(kMaxDebugTexts));
    EXPECT_EQ(TextOf(79), "t79");
    // Clearing the lines also resets the text count.
    EXPECT_TRUE(diagnostics->ClearDebugLines());
    EXPECT_EQ(diagnostics->GetTextCount(), 0u);
}

TEST_F(DiagnosticsFixture, DebugLinesLastOneFrame)
{
    // With nothing queued no drawable is made; it first appears when there is a line to draw.
    diagnostics->DrawDebugLines();
    EXPECT_EQ(diagnostics->GetLineDrawable(), nullptr);
    diagnostics->DrawDebugLine({0, 0}, {10, 10}, {1, 0, 0, 1});
    diagnostics->DrawDebugLine({5, 5}, {6, 7}, {0, 1, 0, 1});
    diagnostics->DrawDebugLines();
    ASSERT_NE(diagnostics->GetLineDrawable(), nullptr);
    CGfxCustom2D& lines = Mesh(diagnostics->GetLineDrawable());
    EXPECT_TRUE(lines.IsVisible());
    EXPECT_EQ(lines.GetOrder(), 100u);
    EXPECT_EQ(lines.GetBlendMode(), 1);
    EXPECT_FALSE(lines.GetUseFirstTexture());
    ASSERT_EQ(lines.GetPositions().size(), 4u);
    EXPECT_FLOAT_EQ(lines.GetPositions()[3].y, 7.0f);
    EXPECT_EQ(lines.GetIndexList(), (std::vector<uint16_t>{0, 1, 2, 3}));
    // Drawing consumes the queue. The next call finds it empty and hides the existing drawable
    // instead of releasing it, so the reference taken above stays usable.
    EXPECT_TRUE(diagnostics->GetLines().empty());
    diagnostics->DrawDebugLines();
    EXPECT_FALSE(lines.IsVisible());

    diagnostics->DrawDebugLine({0, 0}, {1, 1}, {1, 1, 1, 1});
    diagnostics->ClearDebugLines();
    EXPECT_TRUE(diagnostics->GetLines().empty());
}

TEST_F(DiagnosticsFixture, StatisticsUnderTheNullBackend)
{
    diagnostics->DumpStats();
    EXPECT_EQ(diagnostics->GetTextCount(), 0u) << "only while bit 0 is set";
    GfxDebugFlags() = 1;
    diagnostics->DumpStats();
    ASSERT_EQ(diagnostics->GetTextCount(), 19u);
    EXPECT_EQ(TextOf(0), "Renderer : ");
    EXPECT_EQ(TextOf(1), "Texture usage stats :");
    EXPECT_EQ(TextOf(5).substr(0, 9), "Memory : ");
    EXPECT_NE(TextOf(5).find(" KB on stack)"), std::string::npos);
    EXPECT_NE(TextOf(6).find(" on stack)"), std::string::npos);
    EXPECT_EQ(TextOf(18).substr(0, 9), "Count  : ");
    const int x = Width() - 280;
    // Text positions are 16-bit, so the expected value goes through the same conversion. A target
    // narrower than 280 pixels would wrap: width 200 gives -80, which becomes 65456.
    EXPECT_FLOAT_EQ(MatrixOf(0)(3, 0), float(uint16_t(x)));
    EXPECT_FLOAT_EQ(MatrixOf(2)(3, 0), float(uint16_t(x + 40)));
    EXPECT_FLOAT_EQ(MatrixOf(18)(3, 1), 270.0f);

    Backend().type = 0;
    // Resets the count so that the second dump starts at slot 0 again instead of following the
    // first 19 lines.
    diagnostics->LayoutDebugTexts();
    diagnostics->DumpStats();
    EXPECT_EQ(TextOf(0), "Renderer : DirectX 9");
}

TEST_F(DiagnosticsFixture, OverdrawLegendFollowsItsBit)
{
    diagnostics->UpdateOverdrawLegend();
    EXPECT_EQ(diagnostics->GetOverdrawLegend(), nullptr);
    GfxDebugFlags() = GFX_DEBUG_OVERDRAW;
    diagnostics->RunOverlaySteps();
    ASSERT_NE(diagnostics->GetOverdrawLegend(), nullptr);
    CGfxCustom2D& legend = Mesh(diagnostics->GetOverdrawLegend());
    EXPECT_TRUE(legend.IsVisible());
    EXPECT_EQ(legend.GetBlendMode(), 0);
    // Fifteen rectangles of four corners, with six indices each, make 60 positions and 90 indices.
    // The second one uses corners 4 to 7 as triangles 4, 5, 6 and 6, 5, 7, so its last corner lies
    // opposite its first.
    ASSERT_EQ(legend.GetPositions().size(), 60u);
    EXPECT_FLOAT_EQ(legend.GetPositions()[59].x, 750.0f);
    EXPECT_FLOAT_EQ(legend.GetPositions()[59].y, 15.0f);
    EXPECT_EQ(legend.GetIndexList().size(), 90u);
    EXPECT_EQ((std::vector<uint16_t>(legend.GetIndexList().begin() + 6, legend.GetIndexList().begin() + 12)),
              (std::vector<uint16_t>{4, 5, 6, 6, 5, 7}));
    GfxDebugFlags() = 0;
    diagnostics->UpdateOverdrawLegend();
    EXPECT_FALSE(legend.IsVisible());
}

TEST_F(DiagnosticsFixture, ConsoleWordsSwitchTheBackend)
{
    const size_t before = backends.size();
    // Two spaces between the words are refused, although leading spaces, capitals and extra
    // trailing words are accepted further down. A refused command must not create a backend.
    EXPECT_FALSE(diagnostics->ExecuteConsoleCommand("switch  dx9"));
    EXPECT_FALSE(diagnostics->ExecuteConsoleCommand("switch opengl"));
    EXPECT_FALSE(diagnostics->ExecuteConsoleCommand("dump"));
    EXPECT_EQ(backends.size(), before);
    EXPECT_TRUE(diagnostics->ExecuteConsoleCommand("  SWITCH dx9"));
    EXPECT_EQ(renderer->GetRendererType(), 0);
    EXPECT_EQ(backends.size(), before + 1);
    EXPECT_TRUE(diagnostics->ExecuteConsoleCommand("switch null extra words"));
    EXPECT_EQ(renderer->GetRendererType(), -1);
    // These two words do switch, to type 0 and back to -1, yet return false. Callers can't read
    // the result as a sign of whether anything happened.
    EXPECT_FALSE(diagnostics->ExecuteConsoleCommand("enable"));
    EXPECT_EQ(renderer->GetRendererType(), 0);
    EXPECT_FALSE(diagnostics->ExecuteConsoleCommand("disable"));
    EXPECT_EQ(renderer->GetRendererType(), -1);
}

TEST_F(DiagnosticsFixture, ReleasingDropsEveryDrawable)
{
    diagnostics->CreateFpsChart();
    GfxDebugFlags() = GFX_DEBUG_OVERDRAW;
    diagnostics->DrawDebugText("x", {1, 1, 1, 1});
    diagnostics->DrawDebugLine({0, 0}, {1, 1}, {1, 1, 1, 1});
    diagnostics->RunOverlaySteps();
    // Queued after the overlay steps so that a line is certainly pending when the resources are
    // released.
    diagnostics->DrawDebugLine({0, 0}, {1, 1}, {1, 1, 1, 1});
    // A weak pointer does not keep the chart alive, so its expiry shows that no other owner is
    // left after the release.
    std::weak_ptr<IGfxCustom2D> chart = diagnostics->GetFpsChart();
    diagnostics->ReleaseDeviceResources();
    EXPECT_TRUE(chart.expired());
    EXPECT_EQ(diagnostics->GetLineDrawable(), nullptr);
    EXPECT_EQ(diagnostics->GetOverdrawLegend(), nullptr);
    EXPECT_TRUE(diagnostics->GetTextPool().empty());
    EXPECT_TRUE(diagnostics->GetLines().empty());
    diagnostics->CreateFpsChart();
    EXPECT_NE(diagnostics->GetFpsChart(), nullptr);
}

// The renderer's own diagnostics, driven by its frame.
TEST_F(DiagnosticsFixture, TheFrameRunsTheFpsCounterAndTheOverlaySteps)
{
    CGfxRendererDiagnostics& own = renderer->GetDiagnostics();
    // This copy shares ownership of the chart. It has to be reset before the backend switch below,
    // or the old chart could not expire.
    std::shared_ptr<IGfxCustom2D> chart = own.GetFpsChart();
    ASSERT_NE(chart, nullptr) << "the chart is made at set-up";

    GfxDebugFlags() = GFX_DEBUG_STATS | GFX_DEBUG_FPS_CHART;
    ASSERT_TRUE(renderer->Render());
    EXPECT_TRUE(chart->IsVisible());
    EXPECT_EQ(Mesh(chart).GetPositions().size(), 204u);
    // The statistics are written after the layout, from the first slot on.
    ASSERT_FALSE(own.GetTextPool().empty());
    EXPECT_EQ(own.GetTextPool()[0].text->GetText(), "Renderer : ");

    // Without the statistics a text placed before the frame is laid out at the left edge.
    GfxDebugFlags() = 0;
    renderer->DrawDebugText("first", {1, 1, 1, 1});
    ASSERT_TRUE(renderer->Render());
    EXPECT_FALSE(chart->IsVisible());
    // The statistics of the last frame counted toward this one, so the text took the slot after them.
    ASSERT_EQ(own.GetTextPool().size(), 20u);
    const std::shared_ptr<IGfxText2D>& first = own.GetTextPool()[19].text;
    EXPECT_EQ(first->GetText(), "first");
    // The 19 statistics slots before this text have fixed places and add no height, so it still
    // starts the stack at 10, 10.
    EXPECT_FLOAT_EQ(first->GetMatrix()(3, 0), 10.0f);
    EXPECT_FLOAT_EQ(first->GetMatrix()(3, 1), 10.0f);
    EXPECT_TRUE(first->IsVisible());

    // Lines and console words reach the same diagnostics.
    renderer->DrawDebugLine({0, 0}, {5, 5}, {1, 0, 0, 1});
    EXPECT_EQ(own.GetLines().size(), 1u);
    EXPECT_TRUE(renderer->ClearDebugLines());
    EXPECT_TRUE(own.GetLines().empty());
    EXPECT_FALSE(renderer->ExecuteConsoleCommand("fpschart"));
    EXPECT_EQ(GfxDebugFlags(), uint32_t(GFX_DEBUG_FPS_CHART));

    // A backend switch drops the chart and makes a new one in the overlay.
    const size_t overlayObjects =
        std::dynamic_pointer_cast<CGfxScene2D>(renderer->GetOverlayScene())->GetObjectCount();
    std::weak_ptr<IGfxCustom2D> old = chart;
    chart.reset();
    EXPECT_TRUE(renderer->ExecuteConsoleCommand("switch dx9"));
    EXPECT_TRUE(old.expired());
    ASSERT_NE(own.GetFpsChart(), nullptr);
    EXPECT_TRUE(own.GetTextPool().empty());
    // The switch drops 20 pooled texts and the old chart but adds only one new chart, so the
    // overlay ends up with fewer objects.
    EXPECT_LT(std::dynamic_pointer_cast<CGfxScene2D>(renderer->GetOverlayScene())->GetObjectCount(),
              overlayObjects);
    GfxDebugFlags() = GFX_DEBUG_STATS | GFX_DEBUG_FPS_CHART;
    ASSERT_TRUE(renderer->Render());
    EXPECT_TRUE(own.GetFpsChart()->IsVisible());

    std::weak_ptr<IGfxCustom2D> last = own.GetFpsChart();
    renderer->Shutdown();
    EXPECT_TRUE(last.expired()) << "shutdown drops the chart";
}
