// The graphics renderer's developer diagnostics in its overlay scene: the FPS chart, debug texts and lines,
// the statistics text, the overdraw legend, and the renderer's console command.
#pragma once

#include "core/math_types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CGfxRenderer;
class IGfxCustom2D;
class IGfxText2D;

// Debug flag bits.
enum : uint32_t {
    GFX_DEBUG_STATS = 1,
    GFX_DEBUG_FPS_CHART = 2,
    GFX_DEBUG_OVERDRAW = 4,
};

constexpr uint32_t kMaxDebugTexts = 80;
constexpr int kFpsChartFrames = 200;
constexpr float kOverdrawFactor = 0.87f;
constexpr uint16_t kDebugTextAutoPlace = 0xFFFF;

struct DebugTextSlot {
    uint16_t x = kDebugTextAutoPlace;
    uint16_t y = kDebugTextAutoPlace;
    std::shared_ptr<IGfxText2D> text;
};

struct DebugLine {
    vec2 from;
    vec2 to;
    color colour;
};

class CGfxRendererDiagnostics {
public:
    explicit CGfxRendererDiagnostics(CGfxRenderer& renderer) : m_renderer(renderer) {}

    void DrawDebugText(const std::string& text, const color& colour);
    // At a pixel position for this frame; both coordinates 0xFFFF let the layout place the text.
    void DrawDebugTextAt(const std::string& text, const color& colour, uint16_t x, uint16_t y);
    void DrawDebugTextCentered(const vec2& centre, const std::string& text, const color& colour);
    void DrawDebugLine(const vec2& from, const vec2& to, const color& colour);
    bool ClearDebugLines();
    bool ExecuteConsoleCommand(const std::string& command);

    // Frame steps: the chart at the start of a frame, from the ring of frame times in microseconds whose
    // slot index holds the oldest sample; then, after the full-screen step, the layout, the lines, the
    // statistics and the legend.
    void UpdateFpsCounter(const float* frameTimes, int frameTimeIndex);
    void LayoutDebugTexts();
    void DrawDebugLines();
    void DumpStats();
    void UpdateOverdrawLegend();
    // All four steps after the full-screen step, in order.
    void RunOverlaySteps();

    void CreateFpsChart();
    void CreateOverdrawLegend();
    // Before a backend switch: drops every diagnostic drawable and the pending texts and lines.
    void ReleaseDeviceResources();
    // At shutdown: takes the FPS chart out of the overlay scene and drops it.
    void ReleaseFpsChart();

    const std::vector<DebugTextSlot>& GetTextPool() const { return m_pool; }
    uint32_t GetTextCount() const { return m_count; }
    const std::vector<DebugLine>& GetLines() const { return m_lines; }
    const std::shared_ptr<IGfxCustom2D>& GetFpsChart() const { return m_chart; }
    const std::shared_ptr<IGfxCustom2D>& GetLineDrawable() const { return m_lineDrawable; }
    const std::shared_ptr<IGfxCustom2D>& GetOverdrawLegend() const { return m_legend; }

private:
    // The slot for the next text of this frame; null when the frame has its 80 texts or there is no overlay.
    DebugTextSlot* NextSlot();
    int RenderTargetWidth();

    CGfxRenderer& m_renderer;
    std::shared_ptr<IGfxCustom2D> m_chart;
    std::vector<DebugTextSlot> m_pool;
    uint32_t m_count = 0;
    std::vector<DebugLine> m_lines;
    std::shared_ptr<IGfxCustom2D> m_lineDrawable;
    std::shared_ptr<IGfxCustom2D> m_legend;
};

} // namespace Tovik
