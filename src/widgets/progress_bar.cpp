// The progress bars: the clamped value and its "OnDone" event, the bar's three images with their geometry,
// visibility, draw order and colour, the scenario position of CProgressScenario, and the registrations.
#include "widgets/progress_bar.h"

#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_matrix.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy_lists.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/engine_strings.h"
#include "widgets/scenario_timeline.h"

#include <algorithm>

namespace Tovik {

namespace {

// Keeps a progress value and shows it as a drawn bar or as a position in a scenario. A reported
// change of the value arrives in CBaseProgressBar::OnPropertyChanged, which clamps it, calls the
// OnValueChanged hook and then fires the event. CProgressBar answers the hook by marking its
// geometry dirty, and its next Update rebuilds the sizes; CProgressScenario seeks its target at
// once. The field handles declared here are tied to their fields by the registrations and tell the
// handlers which setting has changed.
FieldHandle s_valueField;
FieldHandle s_horizontalModeField, s_wrapBarUVField, s_topMarginField, s_bottomMarginField, s_leftMarginField,
    s_rightMarginField, s_backgroundSourceField, s_barSourceField, s_foregroundSourceField;

// Compares by object identity, not by name. A null field matches nothing, so a handle whose field
// has not been registered cannot match by both sides being null.
bool Is(const std::shared_ptr<CClassField>& field, const FieldHandle& handle)
{
    return field && field == handle.field.lock();
}

} // namespace

// ---- CBaseProgressBar ---------------------------------------------------------------------------------

CBaseProgressBar::CBaseProgressBar() = default;
CBaseProgressBar::~CBaseProgressBar() = default;

// Stores the raw number; the limit is applied when the report reaches OnPropertyChanged.
// SetValue(1.7) therefore holds 1.7 until then and 1.0 afterwards.
void CBaseProgressBar::SetValue(float value)
{
    m_Value = value;
    NotifyPropertyChanged(s_valueField.field.lock());
}

void CBaseProgressBar::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    // The base handler runs before the clamp and can still see a value outside 0..1.
    CWidget::OnPropertyChanged(field);
    if (!Is(field, s_valueField))
        return;
    if (m_Value < 0.0f)
        m_Value = 0.0f;
    else if (m_Value > 1.0f)
        m_Value = 1.0f;
    // Held for the hook and the event: an action may drop the bar.
    std::shared_ptr<CRttiClass> self = GetSelf();
    // Comes after the clamp, so an override can rely on the limited value, and before the event,
    // so the display is already told when the actions run.
    OnValueChanged();
    // The exact comparison works because the clamp stores exactly 1.0f: 1.2 fires the event, 0.999
    // does not. A repeated report at 1 fires it again. The member is read after the hook, so a
    // value changed by the hook counts here.
    if (m_Value == 1.0f)
        FireEvent("OnDone");
}

TOVIK_IMPLEMENT_CLASS(CBaseProgressBar, 0)
{
    bind.Field(kPropValue, &CBaseProgressBar::m_Value)
        .Description("Current progress value.")
        .Handle(s_valueField);
    bind.Group("Events");
    bind.EventSlot("OnDone").Values(MakeActionClassList);
    bind.Group("");
}

// ---- CProgressBar -------------------------------------------------------------------------------------

CProgressBar::CProgressBar() = default;
CProgressBar::~CProgressBar() = default;

// Images from an earlier hierarchy are removed before new ones are made, so joining again does not
// leave a second set behind.
void CProgressBar::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CBaseProgressBar::SetHierarchy(hierarchy);
    for (std::shared_ptr<IGfxImage2D>* image : {&m_BackgroundImage, &m_ForegroundImage, &m_BarImage}) {
        if (*image) {
            // The member is emptied before the removal, while the local pointer keeps the image
            // alive until the call has returned.
            std::shared_ptr<IGfxImage2D> old = std::move(*image);
            image->reset();
            RemoveGfxObject(old);
        }
    }
    m_BackgroundImage = CreateGfxImage();
    m_ForegroundImage = CreateGfxImage();
    m_BarImage = CreateGfxImage();
    // Pairs each image with the address of its source string; the strings are members and outlive
    // the loop.
    const std::pair<std::shared_ptr<IGfxImage2D>, const std::string*> images[] = {
        {m_BackgroundImage, &m_BackgroundSource},
        {m_ForegroundImage, &m_ForegroundSource},
        {m_BarImage, &m_BarSource},
    };
    for (const auto& [image, source] : images) {
        if (!image)
            continue;
        image->SetTextureName(*source);
        image->SetBlendMode(1);
    }
    // Set directly: a bar joining a hierarchy starts at its standard size without reporting it.
    m_Width = 212.0f;
    m_Height = 33.0f;
}

// Background and foreground fill the whole widget, while the bar takes the part of the inner area
// that matches the value. In horizontal mode at 0.25, with the standard size and margins, the bar
// is 51.5 × 29.
void CProgressBar::RebuildGeometry()
{
    const float w = m_Width;
    const float h = m_Height;
    const float innerWidth = w - m_LeftMargin - m_RightMargin;
    const float innerHeight = h - m_TopMargin - m_BottomMargin;
    const float v = m_Value;
    if (m_BackgroundImage)
        m_BackgroundImage->SetSize(w, h);
    if (m_ForegroundImage)
        m_ForegroundImage->SetSize(w, h);
    if (std::shared_ptr<IGfxImage2D> bar = m_BarImage) {
        // Negative inner sizes (margins wider than the bar) are passed on as they are.
        if (m_HorizontalMode)
            bar->SetSize(innerWidth * v, innerHeight);
        else
            bar->SetSize(innerWidth, innerHeight * v);
        // With the flag set, the whole texture is squeezed into the drawn part at any value.
        // Otherwise the texture is cropped along with the bar: at 0.25 a horizontal bar shows the
        // first quarter of it, at an unchanged scale.
        if (m_WrapBarUV)
            bar->SetUVRect(0.0f, 0.0f, 1.0f, 1.0f);
        else if (m_HorizontalMode)
            bar->SetUVRect(0.0f, 0.0f, v, 1.0f);
        else
            bar->SetUVRect(0.0f, 0.0f, 1.0f, v);
        // The offset is the same in both modes and does not depend on the value, so the edge at
        // the left or top margin stays put and the opposite edge moves.
        bar->SetMatrix(TranslationMatrix(m_LeftMargin, m_TopMargin, 0.0f));
    }
    m_GeometryDirty = false;
}

// Passes all three names on without a report for the single fields, then refreshes visibility,
// which depends on whether those names are empty.
void CProgressBar::ReloadTextures()
{
    if (m_BackgroundImage)
        m_BackgroundImage->SetTextureName(m_BackgroundSource);
    if (m_BarImage)
        m_BarImage->SetTextureName(m_BarSource);
    if (m_ForegroundImage)
        m_ForegroundImage->SetTextureName(m_ForegroundSource);
    UpdateVisibility();
}

void CProgressBar::UpdateVisibility()
{
    const bool visible = IsVisibleInTree();
    if (m_BackgroundImage)
        m_BackgroundImage->SetVisible(!m_BackgroundSource.empty() && visible);
    if (m_BarImage)
        m_BarImage->SetVisible(!m_BarSource.empty() && visible);
    if (m_ForegroundImage)
        m_ForegroundImage->SetVisible(!m_ForegroundSource.empty() && visible);
}

void CProgressBar::Update(float dt)
{
    // The base update goes first, so a change it makes to the value or size is drawn in the same
    // frame. Several changes between two updates cost one rebuild.
    CBaseProgressBar::Update(dt);
    if (m_GeometryDirty)
        RebuildGeometry();
}

void CProgressBar::OnCreated(bool loading)
{
    CBaseProgressBar::OnCreated(loading);
    // While loading, the textures are left to PostLoad, which applies the names after the base
    // class has finished its own load step.
    if (!loading)
        ReloadTextures();
}

void CProgressBar::PostLoad()
{
    CBaseProgressBar::PostLoad();
    ReloadTextures();
}

void CProgressBar::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    // For a change of the value, this call reaches OnValueChanged and marks the geometry dirty;
    // none of the tests below match that field.
    CBaseProgressBar::OnPropertyChanged(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    // Width and height are recognised by name because this file holds no handles for them.
    if (name == kPropWidth || name == kPropHeight || Is(field, s_horizontalModeField) ||
        Is(field, s_wrapBarUVField) || Is(field, s_topMarginField) || Is(field, s_bottomMarginField) ||
        Is(field, s_leftMarginField) || Is(field, s_rightMarginField)) {
        // Geometry waits for the next Update, unlike the texture names below, which take effect
        // immediately.
        m_GeometryDirty = true;
        return;
    }
    std::shared_ptr<IGfxImage2D> image;
    const std::string* source = nullptr;
    if (Is(field, s_backgroundSourceField)) {
        image = m_BackgroundImage;
        source = &m_BackgroundSource;
    } else if (Is(field, s_barSourceField)) {
        image = m_BarImage;
        source = &m_BarSource;
    } else if (Is(field, s_foregroundSourceField)) {
        image = m_ForegroundImage;
        source = &m_ForegroundSource;
    } else {
        return;
    }
    // An empty name is passed on as well; the image is then hidden but stays in place.
    if (image)
        image->SetTextureName(*source);
    UpdateVisibility();
}

void CProgressBar::UpdateGfxVisibility()
{
    CBaseProgressBar::UpdateGfxVisibility();
    UpdateVisibility();
}

// The background takes the widget's own number. Without a renderer the other two images keep the
// numbers they had.
void CProgressBar::RefreshDrawOrder(bool changed)
{
    CBaseProgressBar::RefreshDrawOrder(changed);
    if (m_BackgroundImage)
        m_BackgroundImage->SetOrder(GetDrawOrder());
    std::shared_ptr<IGfxRenderer> renderer = GetGfxRenderer();
    if (!renderer)
        return;
    // The bar over the background and the foreground over the bar, also when the object's own number was
    // set above the renderer's counter (a power-up carried over the board takes a fixed high number).
    uint32_t below = GetDrawOrder();
    for (const std::shared_ptr<IGfxImage2D>& image : {m_BarImage, m_ForegroundImage})
        if (image) {
            // Taking the larger number keeps the order strictly rising. If the counter yields 41
            // and 42, an own number of 40 gives 41 and 42, while an own number of 1000 gives 1001
            // and 1002.
            below = std::max(uint32_t(renderer->NextDrawOrder()), below + 1);
            image->SetOrder(below);
        }
}

// All three images receive the same effective colour, so a tint or fade affects the bar as one
// picture.
void CProgressBar::ApplyColorToGfx()
{
    const color value = GetEffectiveColor();
    for (const std::shared_ptr<IGfxImage2D>& image : {m_BackgroundImage, m_ForegroundImage, m_BarImage})
        if (image)
            image->SetColor(value);
}

// The handles set here are the ones OnPropertyChanged tests. A new setting that affects the
// drawing needs both a handle and a test there to be redrawn when edited.
TOVIK_IMPLEMENT_CLASS(CProgressBar, 0)
{
    bind.Field("Horizontal Mode", &CProgressBar::m_HorizontalMode)
        .Description("When selected, the progress bar will expand horizontally.")
        .Handle(s_horizontalModeField);
    bind.Field("Wrap Bar UV", &CProgressBar::m_WrapBarUV)
        .Description("Wrap bar UV so graphics \"don't move\" while progress changes.")
        .Handle(s_wrapBarUVField);
    bind.Field("Top Margin", &CProgressBar::m_TopMargin)
        .Description("The top margin.")
        .Handle(s_topMarginField);
    bind.Field("Bottom Margin", &CProgressBar::m_BottomMargin)
        .Description("The bottom margin.")
        .Handle(s_bottomMarginField);
    bind.Field("Left Margin", &CProgressBar::m_LeftMargin)
        .Description("The left margin.")
        .Handle(s_leftMarginField);
    bind.Field("Right Margin", &CProgressBar::m_RightMargin)
        .Description("The right margin.")
        .Handle(s_rightMarginField);
    bind.Field("Background Source", &CProgressBar::m_BackgroundSource, FIELD_FILE_NAME)
        .FileFilter(kFilterImages)
        .Description("Name of the image file to be used as a texture for the background of the progress bar.")
        .Handle(s_backgroundSourceField);
    bind.Field("Bar Source", &CProgressBar::m_BarSource, FIELD_FILE_NAME)
        .FileFilter(kFilterImages)
        .Description("Name of the image file to be used as a texture for the bar of the progress bar.")
        .Handle(s_barSourceField);
    bind.Field("Foreground Source", &CProgressBar::m_ForegroundSource, FIELD_FILE_NAME)
        .FileFilter(kFilterImages)
        .Description("Name of the image file to be used as a texture for the foreground of the progress bar.")
        .Handle(s_foregroundSourceField);
}

// ---- CProgressScenario --------------------------------------------------------------------------------

CProgressScenario::CProgressScenario() = default;

CProgressScenario::~CProgressScenario()
{
    m_TargetScenario.Reset();
}

void CProgressScenario::ApplyValue()
{
    // The locked pointer must stay in scope, because the timeline pointer taken from it does not
    // own the object.
    const std::shared_ptr<CHierarchyObject> target = m_TargetScenario.Lock();
    IScenarioTimeline* scenario = AsScenarioTimeline(target);
    if (!scenario)
        return;
    // The duration is recomputed from the tracks, then the seek moves every track to the matching time.
    scenario->ComputeDuration();
    // The value is a fraction of the duration: 0.5 of an 8 second scenario seeks to 4 seconds.
    scenario->SetTime(m_Value * scenario->GetDuration());
}

// Brings the scenario to the loaded value without waiting for a later change.
void CProgressScenario::PostLoad()
{
    CBaseProgressBar::PostLoad();
    ApplyValue();
}

TOVIK_IMPLEMENT_CLASS(CProgressScenario, 0)
{
    // Choosing another target calls ApplyValue through OnChange, so the new scenario is moved at
    // once and the class needs no OnPropertyChanged of its own.
    bind.Field("Target Scenario", &CProgressScenario::m_TargetScenario)
        .OnChange(&CProgressScenario::ApplyValue);
}

} // namespace Tovik
