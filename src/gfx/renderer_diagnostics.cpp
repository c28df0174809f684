// The renderer diagnostics: the FPS chart geometry, the debug text pool and its layout, the debug lines,
// the statistics lines, the overdraw legend and the renderer console words.
#include "gfx/renderer_diagnostics.h"

#include "gfx/gfx_custom_2d.h"
#include "gfx/gfx_matrix.h"
#include "gfx/gfx_renderer.h"
#include "gfx/gfx_scene.h"
#include "gfx/text_drawable.h"
#include "renderer/renderer.h"

#include <cstdio>

namespace Tovik {

namespace {

const color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// Lines whose indices 16-bit indices still reach.
constexpr size_t kMaxDebugLines = 32768;

// Types outside the list, such as -1, get an empty string rather than null, so DumpStats can build
// a std::string from the result for any type.
const char* RendererName(int type)
{
    switch (type) {
    case 0:
        return "DirectX 9";
    case 1:
        return "Open Gl";
    case 5:
        return "Open Gl Shader";
    case 6:
        return "DirectX 10";
    case 7:
        return "DirectX 11";
    default:
        return "";
    }
}

// The shift drops the remainder: 2047 bytes give "1" and 1023 give "0".
std::string Kb(uint32_t bytes)
{
    return std::to_string(bytes >> 10);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

// The result is 0 without a backend or a render target. Callers subtract their margins from it, so
// positions worked out from it can be negative.
int CGfxRendererDiagnostics::RenderTargetWidth()
{
    const std::shared_ptr<IRenderer>& backend = m_renderer.GetBackend();
    std::shared_ptr<IRenderTarget> target = backend ? backend->GetRenderTarget() : nullptr;
    return target ? int(target->GetWidth()) : 0;
}

void CGfxRendererDiagnostics::UpdateFpsCounter(const float* frameTimes, int frameTimeIndex)
{
    // The chart needs both flags: the chart flag alone shows nothing while the statistics are off.
    const bool show =
        m_renderer.HasDebugFlags(GFX_DEBUG_STATS) && m_renderer.HasDebugFlags(GFX_DEBUG_FPS_CHART);
    // Visibility is set before the early return, so the chart disappears in the first frame after
    // either flag is cleared.
    if (m_chart)
        m_chart->SetVisible(show);
    if (!m_chart || !show || !frameTimes)
        return;
    const int width = RenderTargetWidth();
    // The chart is 400 pixels wide, two for each of the 200 samples. A 1280-pixel target puts it
    // between x 830 and 1230.
    const float x0 = float(width - 450);
    const float x1 = x0 + 400.0f;
    IGfxCustom2D& chart = *m_chart;
    chart.Begin(2);
    chart.AddVertex(x0, 300.0f);
    chart.AddVertex(x0, 450.0f);
    chart.AddVertex(x1, 450.0f);
    chart.AddVertex(x1, 300.0f);
    // Vertices 0 to 3 are the corners of the frame. The pairs draw its left, bottom and right
    // sides and leave the top open.
    for (uint16_t index : {0, 1, 1, 2, 3, 2})
        chart.AddIndex(index);
    chart.SetBlendMode(0);
    chart.SetUseFirstTexture(false);
    float sum = 0.0f;
    for (int k = 0; k < kFpsChartFrames; ++k) {
        // Walks the ring from the oldest sample to the newest. Adding the ring size after the
        // first modulo keeps a negative index in range: -1 starts at slot 199. With index 198, k =
        // 3 wraps to slot 1.
        const int slot = ((frameTimeIndex % kFpsChartFrames) + kFpsChartFrames + k) % kFpsChartFrames;
        float seconds = frameTimes[slot] * 0.000001f;
        // A zero sample would divide by zero below; it counts as 0.02 seconds, which is 50 fps.
        if (seconds == 0.0f)
            seconds = 0.02f;
        const float fps = 1.0f / seconds;
        sum += fps;
        // Zero fps lies on the bottom line at y 450 and 100 fps at y 300, the top of the frame. A
        // frame of 16667 microseconds is about 60 fps and lands near y 360. Higher rates than 100
        // rise above the frame.
        chart.AddVertex(x0 + 2.0f * float(k), 450.0f - fps / 100.0f * 150.0f);
        // Sample k is vertex 4 + k, after the four corners, so each segment joins vertices 3 + k
        // and 4 + k. The first sample has no predecessor and adds no segment.
        if (k >= 1) {
            chart.AddIndex(uint16_t(3 + k));
            chart.AddIndex(uint16_t(4 + k));
        }
    }
    chart.End();
    char line[48];
    // This is the mean of the per-frame rates, not frames divided by total time: frames of 10 ms
    // and 30 ms average to 66 fps here, not 50. The cast drops the fraction.
    std::snprintf(line, sizeof line, "Avg Fps %d", int(sum / float(kFpsChartFrames)));
    DrawDebugTextCentered({float(width - 400), 480.0f}, line, kWhite);
}

// The member is set only once the chart is in the overlay scene. If the scene or the drawable
// cannot be had, m_chart stays as it was, and UpdateFpsCounter does nothing while it is null.
void CGfxRendererDiagnostics::CreateFpsChart()
{
    std::shared_ptr<IGfxScene2D> overlay = m_renderer.GetOverlayScene();
    if (!overlay)
        return;
    std::shared_ptr<IGfxCustom2D> chart = m_renderer.CreateCustom2D();
    if (!chart)
        return;
    chart->SetOrder(65000);
    chart->Load();
    chart->SetColor(kWhite);
    overlay->AddObject(chart);
    m_chart = chart;
}

// Does not advance m_count: the caller does so after filling the slot. The pool grows only when a
// frame needs more texts than any before it, and its drawables are reused from frame to frame.
DebugTextSlot* CGfxRendererDiagnostics::NextSlot()
{
    if (m_count >= kMaxDebugTexts)
        return nullptr;
    std::shared_ptr<IGfxScene2D> overlay = m_renderer.GetOverlayScene();
    if (!overlay)
        return nullptr;
    // m_count never exceeds the pool size, so equality means every pooled text is taken and one
    // must be added before the index below is valid.
    if (m_count == m_pool.size()) {
        std::shared_ptr<IGfxText2D> text = m_renderer.CreateText2D();
        if (!text)
            return nullptr;
        DebugTextSlot slot;
        slot.text = text;
        m_pool.push_back(slot);
        overlay->AddObject(text);
        text->SetOrder(65100);
        text->SetLayer(15);
        text->Load();
    }
    // The pointer goes into the vector, so it holds only until the pool next grows or is cleared.
    return &m_pool[m_count];
}

void CGfxRendererDiagnostics::DrawDebugText(const std::string& text, const color& colour)
{
    DrawDebugTextAt(text, colour, kDebugTextAutoPlace, kDebugTextAutoPlace);
}

void CGfxRendererDiagnostics::DrawDebugTextAt(const std::string& text, const color& colour, uint16_t x,
                                              uint16_t y)
{
    DebugTextSlot* slot = NextSlot();
    if (!slot)
        return;
    slot->text->SetColor(colour);
    slot->text->SetText(text);
    slot->text->SetVisible(true);
    // Stored for automatic placement too, because a reused slot still holds the position of an
    // earlier text.
    slot->x = x;
    slot->y = y;
    // Only the pair of 0xFFFF values asks for automatic placement; with one of them the text is
    // placed here at once.
    if (x != kDebugTextAutoPlace || y != kDebugTextAutoPlace)
        slot->text->SetMatrix(TranslationMatrix(float(x), float(y), 0.0f));
    ++m_count;
}

void CGfxRendererDiagnostics::DrawDebugTextCentered(const vec2& centre, const std::string& text,
                                                    const color& colour)
{
    DebugTextSlot* slot = NextSlot();
    if (!slot)
        return;
    IGfxText2D& drawable = *slot->text;
    drawable.SetColor(colour);
    // The text must be set before the width is read below, since the offset depends on it.
    drawable.SetText(text);
    drawable.SetVisible(true);
    // Any pair other than the automatic one would do: it keeps LayoutDebugTexts from moving the
    // text.
    slot->x = 0;
    slot->y = 0;
    drawable.SetMatrix(TranslationMatrix(centre.x - drawable.GetTextWidth() * 0.5f,
                                         centre.y - drawable.GetLineHeight() * 0.5f, 0.0f));
    ++m_count;
}

// Stacks the automatic texts downwards from (10, 10) in the order they were requested, each below
// the height of the one before. Texts with their own position take no room in the stack. Slots not
// used since the last layout are hidden, not destroyed.
void CGfxRendererDiagnostics::LayoutDebugTexts()
{
    float y = 10.0f;
    for (uint32_t i = 0; i < m_pool.size(); ++i) {
        DebugTextSlot& slot = m_pool[i];
        if (i >= m_count) {
            slot.text->SetVisible(false);
            continue;
        }
        if (slot.x == kDebugTextAutoPlace && slot.y == kDebugTextAutoPlace) {
            slot.text->SetMatrix(TranslationMatrix(10.0f, y, 0.0f));
            y += slot.text->GetTextHeight();
        }
    }
    // Texts requested from here on count towards the next layout. The statistics rows, drawn after
    // this step, therefore take the first slots and remain visible until that layout has counted
    // them.
    m_count = 0;
}

void CGfxRendererDiagnostics::DrawDebugLine(const vec2& from, const vec2& to, const color& colour)
{
    m_lines.push_back({from, to, colour});
}

bool CGfxRendererDiagnostics::ClearDebugLines()
{
    m_lines.clear();
    // The texts requested since the last layout are dropped as well: their slots are reused, or
    // hidden by the next LayoutDebugTexts.
    m_count = 0;
    return true;
}

void CGfxRendererDiagnostics::DrawDebugLines()
{
    // The drawable still holds the lines of an earlier frame, so it has to be hidden when there
    // are none.
    if (m_lines.empty()) {
        if (m_lineDrawable)
            m_lineDrawable->SetVisible(false);
        return;
    }
    if (!m_lineDrawable) {
        std::shared_ptr<IGfxScene2D> overlay = m_renderer.GetOverlayScene();
        std::shared_ptr<IGfxCustom2D> lines = overlay ? m_renderer.CreateCustom2D() : nullptr;
        if (!lines) {
            // Without a drawable the lines are discarded, or the list would grow with every frame.
            m_lines.clear();
            return;
        }
        lines->SetOrder(100);
        lines->SetBlendMode(1);
        lines->Load();
        lines->SetUseFirstTexture(false);
        overlay->AddObject(lines);
        m_lineDrawable = lines;
    }
    IGfxCustom2D& drawable = *m_lineDrawable;
    drawable.SetVisible(true);
    drawable.Begin(2);
    // Line i uses vertices 2i and 2i + 1, so the last one allowed, 32767, ends at index 65535.
    // Lines beyond that are dropped with the rest of the list below.
    const size_t count = m_lines.size() < kMaxDebugLines ? m_lines.size() : kMaxDebugLines;
    for (size_t i = 0; i < count; ++i) {
        const DebugLine& line = m_lines[i];
        drawable.AddVertex(line.from);
        drawable.AddVertex(line.to);
        drawable.AddColor(line.colour);
        drawable.AddColor(line.colour);
        drawable.AddIndex(uint16_t(2 * i));
        drawable.AddIndex(uint16_t(2 * i + 1));
    }
    drawable.End();
    // A line lasts one frame; callers request it again to keep it on screen.
    m_lines.clear();
}

void CGfxRendererDiagnostics::DumpStats()
{
    if (!m_renderer.HasDebugFlags(GFX_DEBUG_STATS))
        return;
    const std::shared_ptr<IRenderer>& backend = m_renderer.GetBackend();
    if (!backend)
        return;
    const int x = RenderTargetWidth() - 280;
    const RendererStatistics s = backend->GetStatistics();
    const std::string name = RendererName(backend->GetRendererType());
    struct Row {
        int indent;
        std::string text;
    };
    // The cached textures are part of the totals and are split off here: 3 MB in all with 1 MB
    // cached reads "2048 KB (+ 1024 KB on stack)".
    const Row rows[] = {
        {0, "Renderer : " + name},
        {0, "Texture usage stats :"},
        {40, "Memory : " + Kb(s.frameTextureBytes) + " KB"},
        {40, "Count  : " + std::to_string(s.frameTextureCount)},
        {0, "Texture total stats :"},
        {40, "Memory : " + Kb(s.textureBytes - s.textureCacheBytes) + " KB (+ " + Kb(s.textureCacheBytes) +
                 " KB on stack)"},
        {40, "Count  : " + std::to_string(s.textureCount - s.textureCacheCount) + " (+ " +
                 std::to_string(s.textureCacheCount) + " on stack)"},
        {0, "Vertex buffer usage stats :"},
        {40, "Memory : " + Kb(s.frameVertexBufferBytes) + " KB"},
        {40, "Count  : " + std::to_string(s.frameVertexBufferCount)},
        {0, "Vertex buffer total stats :"},
        {40, "Memory : " + Kb(s.vertexBufferBytes) + " KB"},
        {40, "Count  : " + std::to_string(s.vertexBufferCount)},
        {0, "Index buffer usage stats :"},
        {40, "Memory : " + Kb(s.frameIndexBufferBytes) + " KB"},
        {40, "Count  : " + std::to_string(s.frameIndexBufferCount)},
        {0, "Index buffer total stats :"},
        {40, "Memory : " + Kb(s.indexBufferBytes) + " KB"},
        {40, "Count  : " + std::to_string(s.indexBufferCount)},
    };
    // The 19 rows, 15 pixels apart, end at y 270, above the FPS chart that starts at 300. Together
    // they use 19 of the 80 text slots.
    int row = 0;
    for (const Row& r : rows) {
        DrawDebugTextAt(r.text, kWhite, uint16_t(x + r.indent), uint16_t(row));
        row += 15;
    }
}

void CGfxRendererDiagnostics::CreateOverdrawLegend()
{
    std::shared_ptr<IGfxScene2D> overlay = m_renderer.GetOverlayScene();
    std::shared_ptr<IGfxCustom2D> legend = overlay ? m_renderer.CreateCustom2D() : nullptr;
    if (!legend)
        return;
    legend->Begin(1);
    float grey = 1.0f;
    // Each swatch is 50 by 15 pixels and 0.87 times as bright as the one to its left: 1.0, 0.87,
    // 0.757 and so on, down to about 0.14 for the fifteenth.
    for (int i = 0; i < 15; ++i) {
        const float x = 50.0f * float(i);
        const color swatch{grey, grey, grey, 1.0f};
        for (const vec2& corner :
             {vec2{x, 0.0f}, vec2{x + 50.0f, 0.0f}, vec2{x, 15.0f}, vec2{x + 50.0f, 15.0f}}) {
            legend->AddVertex(corner);
            legend->AddColor(swatch);
        }
        // Four vertices per swatch, in the order top left, top right, bottom left, bottom right;
        // the two triangles share the diagonal between the middle two.
        const uint16_t b = uint16_t(4 * i);
        legend->AddTriangle(b, uint16_t(b + 1), uint16_t(b + 2));
        legend->AddTriangle(uint16_t(b + 2), uint16_t(b + 1), uint16_t(b + 3));
        grey *= kOverdrawFactor;
    }
    legend->End();
    legend->SetColor(kWhite);
    legend->SetBlendMode(0);
    legend->Load();
    legend->SetUseFirstTexture(false);
    legend->SetVisible(false);
    overlay->AddObject(legend);
    m_legend = legend;
}

void CGfxRendererDiagnostics::UpdateOverdrawLegend()
{
    if (m_renderer.HasDebugFlags(GFX_DEBUG_OVERDRAW)) {
        // Built on first use and tried again each frame while the flag is set and no legend could
        // be made.
        if (!m_legend)
            CreateOverdrawLegend();
        if (m_legend)
            m_legend->SetVisible(true);
    } else if (m_legend) {
        m_legend->SetVisible(false);
    }
}

void CGfxRendererDiagnostics::RunOverlaySteps()
{
    LayoutDebugTexts();
    DrawDebugLines();
    DumpStats();
    UpdateOverdrawLegend();
}

void CGfxRendererDiagnostics::ReleaseDeviceResources()
{
    std::shared_ptr<IGfxScene2D> overlay = m_renderer.GetOverlayScene();
    if (overlay) {
        for (const DebugTextSlot& slot : m_pool)
            overlay->RemoveObject(slot.text);
        if (m_lineDrawable)
            overlay->RemoveObject(m_lineDrawable);
        if (m_legend)
            overlay->RemoveObject(m_legend);
        if (m_chart)
            overlay->RemoveObject(m_chart);
    }
    // The pool and m_count must be emptied together, as NextSlot uses the count as an index into
    // the pool. Texts, lines and legend are made again on demand; the chart needs a new
    // CreateFpsChart call.
    m_pool.clear();
    m_count = 0;
    m_lines.clear();
    m_lineDrawable.reset();
    m_legend.reset();
    m_chart.reset();
}

void CGfxRendererDiagnostics::ReleaseFpsChart()
{
    std::shared_ptr<IGfxScene2D> overlay = m_renderer.GetOverlayScene();
    if (overlay && m_chart)
        overlay->RemoveObject(m_chart);
    m_chart.reset();
}

// Splits the command into lower-case words and acts on the first. Only a recognised "switch"
// returns the result of SwitchRenderer; the other words return false even when they took effect.
bool CGfxRendererDiagnostics::ExecuteConsoleCommand(const std::string& command)
{
    size_t start = 0;
    while (start < command.size() && IsBlank(command[start]))
        ++start;
    // Starting with one empty word makes words[0] valid even for an empty command.
    std::vector<std::string> words(1);
    for (size_t i = start; i < command.size(); ++i) {
        const char c = command[i];
        if (IsBlank(c))
            words.emplace_back();
        else
            words.back() += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    }
    const std::string& first = words[0];
    if (first == "switch" && words.size() > 1) {
        const std::string& which = words[1];
        // The numbers are the renderer types RendererName knows, apart from -1, for which it has
        // no name.
        static const struct {
            const char* word;
            int type;
        } kTypes[] = {{"gl", 1}, {"dx9", 0}, {"dx10", 6}, {"dx11", 7}, {"null", -1}, {"glsl", 5}};
        for (const auto& t : kTypes)
            if (which == t.word)
                return m_renderer.SwitchRenderer(t.type);
    }
    if (first == "fpschart") {
        m_renderer.ToggleDebugFlags(GFX_DEBUG_FPS_CHART);
    } else if (first == "vsync") {
        if (const std::shared_ptr<IRenderer>& backend = m_renderer.GetBackend())
            backend->SetVSync(!backend->IsVSyncEnabled());
    } else if (first == "disable") {
        m_renderer.DisableRendering();
    } else if (first == "enable") {
        m_renderer.EnableRendering();
    }
    return false;
}

} // namespace Tovik
