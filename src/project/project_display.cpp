// CProject's display: the design size, full screen and aspect correction, the mapping of window positions
// to scene positions, the pointer cursor beside the view, rendering and the cursor object of a map.
#include "project/project.h"

#include "core/config.h"
#include "core/device_type_info.h"
#include "core/zull.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/console.h"
#include "hierarchy/hierarchy.h"
#include "input/cursor.h"
#include "input/cursor_object.h"
#include "input/input_service.h"
#include "platform/host.h"
#include "platform/tovik_app.h"

#include <chrono>

namespace Tovik {

namespace {

// Null without an engine, so callers test the result before using it.
std::shared_ptr<CGfxRenderer> EngineRenderer()
{
    IZull* engine = GetEngine();
    return engine ? engine->GetRenderer() : nullptr;
}

// Both branches of UpdatePointerCursor write this one level, so the image set on entering the view
// replaces the one set on leaving it.
constexpr int kPointerCursorLevel = 18;

} // namespace

// The table is static, so the returned reference stays valid after the call.
const vec2& CProject::GetNativeResolution() const
{
    static const vec2 kTable[3] = {{1024.0f, 768.0f}, {1280.0f, 768.0f}, {1366.0f, 768.0f}};
    // A project file may carry any number; the table has three entries, so larger values take the last.
    return kTable[m_nativeResolution > 2 ? 2 : m_nativeResolution];
}

// On platform type 2 the device name decides, and a missing device counts as wide. Elsewhere the
// desktop's ratio must be strictly above 4:3: 1920x1080 (1.78) is wide, while 1024x768 and
// 1280x1024 (1.25) are not. A height of zero counts as not wide.
bool CProject::IsWideScreenMode() const
{
    IZull* engine = GetEngine();
    if (engine && engine->GetPlatformType() == 2) {
        auto device = engine->GetDevice();
        return !(device && std::string(device->GetName()) == "ipad");
    }
    int screenWidth = 0, screenHeight = 0, clientWidth = 0, clientHeight = 0;
    GetDesktopMetrics(engine ? engine->GetHost() : nullptr, screenWidth, screenHeight, clientWidth,
                      clientHeight);
    return screenHeight > 0 && float(screenWidth) / float(screenHeight) > 1.3333334f;
}

// Needs both the project's setting and a wide screen. The desktop is measured anew on each call,
// so the answer can change while the program runs.
bool CProject::IsWidescreenActive() const
{
    return m_widescreenProject && IsWideScreenMode();
}

int CProject::GetSceneWidth() const
{
    if (!IsWidescreenActive())
        return 1024;
    return m_nativeResolution == 2 ? 1366 : 1280;
}

float CProject::GetNativeAspect() const
{
    if (!IsWidescreenActive())
        return 1.3333334f;
    const vec2& size = GetNativeResolution();
    return size.x / size.y;
}

float CProject::GetAspectRatio()
{
    if (!IsWidescreenActive())
        return 1.3333334f;
    const vec2& size = GetNativeResolution();
    return size.x / size.y;
}

bool CProject::IsAspectMismatch() const
{
    if (!m_fullScreen || m_designHeight <= 0 || m_displayHeight <= 0)
        return false;
    return float(m_designWidth) / float(m_designHeight) != float(m_displayWidth) / float(m_displayHeight);
}

// In a window this is the input source's actual window size; in full screen, or when no input
// source exists, it is the size of the scene.
vec2 CProject::GetViewSize() const
{
    if (!m_fullScreen) {
        IZull* engine = GetEngine();
        if (auto input = engine ? engine->GetInput() : nullptr)
            if (auto source = input->GetInputSource())
                return source->GetWindowSize();
    }
    return {float(GetSceneWidth()), 768.0f};
}

void CProject::SetupDisplaySizes()
{
    // The design size comes first, because RefreshDisplaySizes compares the client area with it
    // and the renderer receives both sizes at the end.
    m_designWidth = GetSceneWidth();
    m_designHeight = 768;
    if (IZull* engine = GetEngine())
        if (auto config = engine->GetConfig()) {
            // The setting is copied only when GetBool succeeds, so a config without it leaves
            // m_fullScreenDisabled as it was.
            bool disabled = false;
            if (config->GetBool("DISABLE_FULLSCREEN", disabled))
                m_fullScreenDisabled = disabled;
        }
    RefreshDisplaySizes();
    if (auto renderer = EngineRenderer())
        renderer->SetResolution(m_displayWidth, m_displayHeight, m_designWidth, m_designHeight);
}

void CProject::RefreshDisplaySizes()
{
    IZull* engine = GetEngine();
    int screenWidth = 0, screenHeight = 0, clientWidth = 0, clientHeight = 0;
    GetDesktopMetrics(engine ? engine->GetHost() : nullptr, screenWidth, screenHeight, clientWidth,
                      clientHeight);
    // The desktop size stands in until the renderer names a display mode for it; without a
    // renderer or a matching mode it stays.
    m_displayWidth = screenWidth;
    m_displayHeight = screenHeight;
    if (auto renderer = EngineRenderer()) {
        int width = 0, height = 0;
        if (screenWidth > 0 && screenHeight > 0 &&
            renderer->FindDisplayMode(uint32_t(screenWidth), uint32_t(screenHeight), 0, width, height)) {
            m_displayWidth = width;
            m_displayHeight = height;
        }
    }
    // The whole design must fit the client area: a 1366x768 design does not fit 1366x728, so
    // windowed play counts as impossible there.
    m_windowedPossible = clientWidth >= m_designWidth && clientHeight >= m_designHeight;
}

// Asks the renderer for the opposite mode but leaves m_fullScreen alone; CommitFullScreenToggle
// flips it once the outcome is known.
bool CProject::ApplyFullScreenToggle()
{
    auto renderer = EngineRenderer();
    return renderer && renderer->SetFullScreen(!m_fullScreen);
}

void CProject::CommitFullScreenToggle(bool ok)
{
    if (!ok)
        return;
    m_fullScreen = !m_fullScreen;
    m_fullScreenChosen = m_fullScreen;
    if (IZull* engine = GetEngine())
        if (auto cursor = engine->GetCursor())
            cursor->RefreshSystemCursor();
    // Must follow the flip of m_fullScreen, since the mapping is computed from it.
    UpdateInputTransform();
}

bool CProject::SetAspectCorrection(bool on)
{
    auto renderer = EngineRenderer();
    if (!renderer || !renderer->SetKeepAspect(on))
        return false;
    // Changed only after the renderer accepts, so the pointer mapping keeps agreeing with the
    // picture drawn.
    m_aspectCorrection = on;
    UpdateInputTransform();
    return true;
}

// True means the switch was requested, not done: m_fullScreen still holds the old mode on return.
// False means full screen is disabled, the mode is already current, or the application refused.
bool CProject::SetFullScreen(bool on)
{
    if (m_fullScreenDisabled || on == m_fullScreen)
        return false;
    if (!m_application || !m_application->RequestWindowModeSwitch())
        return false;
    m_fullScreenChosen = on;
    // The shell performs the switch between two frames and completes it through ApplyWindowModeSwitch.
    return true;
}

SInputMapping CProject::ComputeInputMapping(int designWidth, int designHeight, bool fullScreen,
                                            bool aspectCorrection, float w, float h)
{
    const float W = float(designWidth), H = float(designHeight);
    SInputMapping m;
    m.clampMax = {W, H};
    m.insideMax = {W, H};
    // A window keeps the mapping's default offset and scale, with positions bounded by the design
    // size.
    if (!fullScreen)
        return m;
    if (w > 0.0f && h > 0.0f && H > 0.0f) {
        if (aspectCorrection) {
            const float aspect = W / H;
            if (aspect < w / h) {
                // Display wider than the design, so bars stand left and right. For 1024x768 on
                // 1920x1080 the picture is 1440 wide, the offset 240, and both scales are 0.711.
                m.offset.x = (w - h * aspect) * 0.5f;
                m.scale = {W / (w - 2.0f * m.offset.x), H / h};
            } else {
                // Display narrower than the design, so bars stand above and below: 1280x768 on
                // 1280x1024 gives an offset of 128 and a scale of 1 on both axes.
                m.offset.y = (h - w / aspect) * 0.5f;
                m.scale = {W / w, H / (h - 2.0f * m.offset.y)};
            }
        } else {
            // Without correction the picture fills the display, so each axis gets its own scale
            // and there is no offset.
            m.scale = {W / w, H / h};
        }
    }
    m.clampMin = {-m.offset.x, -m.offset.y};
    // Reaches past the design into the right and lower bars, while insideMax stays at the design
    // size. In the 1920x1080 example x ends near 1188.7, beyond the inside limit of 1024.
    m.clampMax = {(w - m.offset.x) * m.scale.x - 6.0f, (h - m.offset.y) * m.scale.y - 6.0f};
    return m;
}

// Run this after a change to the full screen flag, the aspect correction or the display size; the
// transformer holds copies of the results.
void CProject::UpdateInputTransform()
{
    IZull* engine = GetEngine();
    std::shared_ptr<IInput> input = engine ? engine->GetInput() : nullptr;
    if (!input)
        return;
    float w = float(m_displayWidth), h = float(m_displayHeight);
    int backWidth = 0, backHeight = 0;
    if (auto renderer = EngineRenderer())
        if (renderer->GetDisplaySize(backWidth, backHeight) && backWidth > 0 && backHeight > 0) {
            // The renderer's own size, when positive, takes precedence over the stored display
            // size.
            w = float(backWidth);
            h = float(backHeight);
        }
    const SInputMapping m =
        ComputeInputMapping(m_designWidth, m_designHeight, m_fullScreen, m_aspectCorrection, w, h);
    IInputPositionsTransformer& transformer = input->GetPositionsTransformer();
    transformer.SetClampRect(m.clampMin, m.clampMax);
    transformer.SetInsideRect(m.insideMin, m.insideMax);
    transformer.SetOffset(m.offset);
    transformer.SetScale(m.scale);
}

void CProject::UpdatePointerCursor()
{
    IZull* engine = GetEngine();
    std::shared_ptr<IInput> input = engine ? engine->GetInput() : nullptr;
    if (!input)
        return;
    const bool inside = input->GetPositionsTransformer().WasLastInside();
    // Only a crossing of the view's edge goes further, so the cursor image is not set again every
    // frame.
    if (inside == m_pointerInsideView)
        return;
    m_pointerInsideView = inside;
    auto cursor = engine->GetCursor();
    if (!cursor)
        return;
    if (inside)
        cursor->SetImageByName(kPointerCursorLevel, "");
    else if (m_fullScreen)
        cursor->SetImageByName(kPointerCursorLevel, "Default");
}

int64_t CProject::Render()
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    // Fast-forwarding draws only "With Resources".
    if (!m_fastForward || m_initialiseMapsWhileFastForwarding) {
        if (m_activeMap)
            m_activeMap->RenderTimed(&m_mapDrawTime, &m_rendererTime, &m_deviceTime);
        if (auto renderer = EngineRenderer()) {
            int width = 0, height = 0;
            if (renderer->GetDisplaySize(width, height) && width > 0 && height > 0 &&
                (width != m_displayWidth || height != m_displayHeight) && m_fullScreen) {
                // The stored size follows the renderer only in full screen, and the mapping is
                // refreshed with it so that pointer positions match the new picture.
                m_displayWidth = width;
                m_displayHeight = height;
                UpdateInputTransform();
            }
        }
    }
    // Whole milliseconds, rounded down: 16.9 becomes 16. A frame whose drawing was skipped is
    // timed too.
    m_renderTime = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    if (!m_menuWarmUp.expired())
        m_menuWarmUpDue = true;
    return m_renderTime;
}

void CProject::BlitFrameToWindow()
{
    if (m_fullScreen)
        if (auto renderer = EngineRenderer())
            renderer->DrawWindowSnapshot();
}

void CProject::QueryRenderToBitmap()
{
    if (auto renderer = EngineRenderer())
        renderer->RequestWindowSnapshot();
}

void CProject::AttachCursorObject(const std::shared_ptr<CHierarchy>& map)
{
    IZull* engine = GetEngine();
    auto cursor = engine ? engine->GetCursor() : nullptr;
    std::shared_ptr<CHierarchyObject> scene = FindTopScene2D(map);
    std::shared_ptr<CCursorObject> object;
    // Without a 2D scene the object stays null, and that null still replaces the previous one here
    // and in the cursor.
    if (scene)
        object = CastByClassDescriptor<CCursorObject>(
            map->CreateObjectByClassName("CCursorObject", "CCursorObject", scene));
    m_cursorObject = object;
    if (cursor)
        cursor->SetCursorObject(object);
}

void CProject::ReleaseCursorObject(const std::shared_ptr<CHierarchy>& map)
{
    IZull* engine = GetEngine();
    // The cursor lets go before the object is deleted, so it is not left holding an object removed
    // from its map.
    if (auto cursor = engine ? engine->GetCursor() : nullptr)
        cursor->SetCursorObject(nullptr);
    if (auto object = m_cursorObject.lock())
        if (map && object->GetOwner() == map)
            map->DeleteObject(object);
    m_cursorObject.reset();
}

} // namespace Tovik
