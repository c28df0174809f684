// CWideScene2D and CNonWideScene2D: their zoom limits, the wide scene's background and alternative limits,
// their life cycle hooks and bindings, and the registration of the scene classes.
#include "scenario/wide_scene_2d.h"

#include "core/mistake_text.h"
#include "core/porting_manager.h"
#include "core/value_text.h"
#include "core/zull.h"
#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_renderer.h"
#include "gfx/gfx_scene.h"
#include "hierarchy/hierarchy.h"
#include "input/input_service.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/engine_strings.h"
#include "reflection/property.h"
#include "scenario/scene_zoom_rectangle.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

namespace {

constexpr uint32_t kFieldImageFile = FIELD_FILE_NAME | 0x20000;

// A platform other than the desktop ones; an engine without a device runs as the desktop build it is.
bool IsHandheldPlatform()
{
    return IsMobilePlatform();
}

float RoundHalfUp(float value)
{
    return std::trunc(value + 0.5f);
}

} // namespace

// ---- CWideScene2D -------------------------------------------------------------------------------------

CWideScene2D::CWideScene2D()
{
    const vec2 native = GetNativeResolution();
    m_primaryLimits.SetRect(SSceneRect::Span({0.0f, 0.0f}, native));
}

CWideScene2D::~CWideScene2D() = default;

const SZoomLimits& CWideScene2D::GetOwnZoomLimits() const
{
    return m_usePrimaryLimits ? m_primaryLimits : m_alternativeLimits;
}

void CWideScene2D::ResetPrimaryLimits()
{
    m_primaryLimits.SetRect(SSceneRect::Span({0.0f, 0.0f}, GetNativeResolution()));
    // The editor's limits outline follows once the outline drawable exists.
    UpdateEditorFrames();
}

void CWideScene2D::ComputeAlternativeLimits()
{
    m_alternativeLimits = m_primaryLimits;
    // Off the desktop the screen is the window of the platform input source; the 4:3 reference screen
    // stands for it on the desktop and where no source is attached.
    vec2 screen{1024.0f, 768.0f};
    if (IsMobilePlatform()) {
        IZull* engine = GetEngine();
        if (auto input = engine ? engine->GetInput() : nullptr) {
            if (auto source = input->GetInputSource())
                screen = source->GetWindowSize();
        }
    }
    const vec2 native = GetNativeResolution();
    float aspect = std::min(native.x / native.y, screen.x / screen.y);
    if (aspect < kMinViewAspect)
        aspect = kMinViewAspect;
    SSceneRect rect = m_alternativeLimits.GetRect();
    FitToAspect(rect, aspect, FIT_SHRINK);
    rect.top = RoundHalfUp(rect.top);
    rect.bottom = RoundHalfUp(rect.bottom);
    rect.left = RoundHalfUp(rect.left);
    rect.right = RoundHalfUp(rect.right);
    m_alternativeLimits.SetRect(rect);
}

void CWideScene2D::ApplyBackground()
{
    const std::string& name = m_currentBackground == 0 ? m_backgroundTexture : m_alternativeBackground;
    if (name.empty()) {
        m_background.reset();
        return;
    }
    if (!m_background) {
        std::shared_ptr<IGfxRenderer> renderer = GetGfxRenderer();
        m_background = renderer ? renderer->CreateWideImage2D() : nullptr;
        if (!m_background)
            return;
        // A drawable made while the hierarchy is suspended starts suspended once the graphics layer can
        // suspend drawables.
        m_background->SetOwner(GetSelfObject());
        m_background->SetOrder(1);
        if (std::shared_ptr<IGfxScene2D> scene = GetGfxScene())
            scene->AddObject(m_background);
        std::shared_ptr<CHierarchy> hierarchy = GetOwner();
        if (hierarchy && hierarchy->AreGraphicsCreated())
            m_background->Load();
    }
    m_background->SetTextureName(name);
    m_background->SetOrder(0);
    const vec2 native = GetNativeResolution();
    m_background->SetSize(native.x, native.y);
}

void CWideScene2D::SetCurrentBackground(int index)
{
    if (std::shared_ptr<IProperty> property = FindProperty("Current Background", ""))
        property->SetInt(index);
}

void CWideScene2D::SwapBackground()
{
    SetCurrentBackground((m_currentBackground + 1) % 2);
}

void CWideScene2D::UpdateZoomPropertyStates()
{
    // In the editor "Max zoom factor" is enabled only while "Max zoom" is 1; the property layer has no
    // enable state yet, so there is nothing to set.
}

void CWideScene2D::PrepareRender()
{
    // Four sequence numbers are reserved ahead of the subtree's.
    if (std::shared_ptr<IGfxRenderer> renderer = GetGfxRenderer())
        for (int i = 0; i < 4; ++i)
            renderer->NextDrawOrder();
    CBaseScene2D::PrepareRender();
}

void CWideScene2D::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CBaseScene2D::SetHierarchy(hierarchy);
    UpdateZoomPropertyStates();
    if (IsEditorModeHierarchy()) {
        m_usePrimaryLimits = true;
        return;
    }
    // With a project, the primary limits serve a widescreen project shown in wide mode, once the project
    // exists.
    if (IsHandheldPlatform())
        m_usePrimaryLimits = false;
}

void CWideScene2D::PostLoad()
{
    CBaseScene2D::PostLoad();
    UpdateZoomPropertyStates();
    ComputeAlternativeLimits();
    UpdateEditorFrames();
    ApplyBackground();
    Unzoom(0.0f);
}

void CWideScene2D::OnTextureRelease(bool release)
{
    if (release)
        return;
    ComputeAlternativeLimits();
    UpdateEditorFrames();
    ApplyBackground();
}

void CWideScene2D::LoadGfxResources()
{
    CBaseScene2D::LoadGfxResources();
    if (m_background)
        m_background->Load();
}

void CWideScene2D::ReleaseGfxResources()
{
    if (m_background)
        m_background->Unload();
    CBaseScene2D::ReleaseGfxResources();
}

void CWideScene2D::DetachAll()
{
    m_background.reset();
    CBaseScene2D::DetachAll();
}

void CWideScene2D::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CBaseScene2D::OnPropertyChanged(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == "Current Background") {
        m_currentBackground = std::clamp(m_currentBackground, 0, 1);
        ApplyBackground();
    } else if (name == "Background Texture" || name == "Alternative Background") {
        ApplyBackground();
    } else if (name == "Max zoom") {
        ComputeAlternativeLimits();
        UpdateZoomPropertyStates();
    }
}

TOVIK_IMPLEMENT_CLASS(CWideScene2D, 0)
{
    bind.Nested("Max zoom", &CWideScene2D::m_primaryLimits, &SZoomLimits::maxZoom, FIELD_EDITOR_40)
        .Group("Zooming options");
    bind.Nested("Max zoom factor", &CWideScene2D::m_primaryLimits, &SZoomLimits::maxZoomFactor)
        .Group("Zooming options");
    bind.Nested("Allow user dragging", &CWideScene2D::m_primaryLimits, &SZoomLimits::allowUserDragging)
        .Group("Zooming options");
    bind.Nested("Allow user zooming", &CWideScene2D::m_primaryLimits, &SZoomLimits::allowUserZooming)
        .Group("Zooming options");
    bind.Field("Background Texture", &CWideScene2D::m_backgroundTexture, kFieldImageFile)
        .FileFilter(kFilterImages)
        .Description("A filename of the texture to use as the scene's background.");
    bind.Field("Alternative Background", &CWideScene2D::m_alternativeBackground, kFieldImageFile)
        .FileFilter(kFilterImages)
        .Description("A filename of the texture to use as the scene's alternative background.");
    bind.Field("Current Background", &CWideScene2D::m_currentBackground);
}

// ---- CNonWideScene2D ----------------------------------------------------------------------------------

CNonWideScene2D::CNonWideScene2D()
{
    m_limits.SetRect(SSceneRect::Span({0.0f, 0.0f}, {1024.0f, 768.0f}));
}

CNonWideScene2D::~CNonWideScene2D() = default;

bool CNonWideScene2D::IsDeformationAllowed() const
{
    // A project whose "Override Scene Deformation" is set allows deformation whatever the limits say,
    // once the project exists.
    return CBaseScene2D::IsDeformationAllowed();
}

void CNonWideScene2D::UpdateZoomPropertyStates()
{
    // In the editor "Max zoom factor" is enabled only while "Max zoom" is 1 and "Start position align"
    // only while "Allow deformation" is clear; the property layer has no enable state yet.
}

void CNonWideScene2D::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CBaseScene2D::SetHierarchy(hierarchy);
    UpdateZoomPropertyStates();
}

void CNonWideScene2D::PostLoad()
{
    CBaseScene2D::PostLoad();
    UpdateZoomPropertyStates();
    WarnOfASqueezedPlace();
}

void CNonWideScene2D::WarnOfASqueezedPlace() const
{
    std::shared_ptr<CHierarchy> owner = GetOwner();
    if (!owner || !owner->HasLoadSource() || !m_limits.allowDeformation)
        return;
    const float width = std::fabs(m_limits.bottomRight.x - m_limits.topLeft.x);
    const float height = std::fabs(m_limits.bottomRight.y - m_limits.topLeft.y);
    const vec2 screen = GetNativeResolution();
    if (!(width > 0.0f && height > 0.0f) || std::fabs(width / height - screen.x / screen.y) <= 0.01f)
        return;
    // The view starts as the whole rectangle, stretched to the window whatever its shape, and a view as
    // large as the rectangle has nowhere to go.
    const std::string size = FloatToString(width) + " x " + FloatToString(height);
    TOVIK_LOG(
        this, LOG_WARNING, "CNonWideScene2D::PostLoad", "%s",
        FormatMistake({owner->LoadSourceName(), GetName(), GetClassName(), "Allow deformation"},
                      "its \"Top left\" and \"Bottom right\" span " + size +
                          ", not the screen's shape, and with \"Allow deformation\" 1 the whole of it is "
                          "squeezed into the window, so the player cannot pan it either; with \"Allow "
                          "deformation\" 0 the screen shows a part of the screen's shape, which a drag "
                          "(\"Allow user dragging\" 1) and edge scrolling move over the rest",
                      GuideSection::kWideScene)
            .c_str());
}

void CNonWideScene2D::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CBaseScene2D::OnPropertyChanged(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == "Max zoom" || name == "Allow deformation")
        UpdateZoomPropertyStates();
}

TOVIK_IMPLEMENT_CLASS(CNonWideScene2D, 0)
{
    bind.Nested("Top left", &CNonWideScene2D::m_limits, &SZoomLimits::topLeft).Group("Visible rect");
    bind.Nested("Bottom right", &CNonWideScene2D::m_limits, &SZoomLimits::bottomRight).Group("Visible rect");
    bind.Nested("Allow deformation", &CNonWideScene2D::m_limits, &SZoomLimits::allowDeformation)
        .Group("Visible rect");
    bind.Nested("Start position align", &CNonWideScene2D::m_limits, &SZoomLimits::startPositionAlign)
        .Group("Visible rect");
    bind.Nested("Max zoom", &CNonWideScene2D::m_limits, &SZoomLimits::maxZoom, FIELD_EDITOR_40)
        .Group("Zooming options");
    bind.Nested("Max zoom factor", &CNonWideScene2D::m_limits, &SZoomLimits::maxZoomFactor)
        .Group("Zooming options");
    bind.Nested("Allow user dragging", &CNonWideScene2D::m_limits, &SZoomLimits::allowUserDragging)
        .Group("Zooming options");
    bind.Nested("Allow user zooming", &CNonWideScene2D::m_limits, &SZoomLimits::allowUserZooming)
        .Group("Zooming options");
}

} // namespace Tovik
