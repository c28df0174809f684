// CScrollBar: the drawables and their layout, the value set from arrows, track clicks and thumb drags,
// the hover images, and the class binding.
#include "widgets/scroll_bar.h"

#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_matrix.h"
#include "gfx/gfx_renderer.h"
#include "input/gesture_records.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/engine_strings.h"
#include "reflection/property.h"
#include "reflection/trigger.h"

#include <algorithm>

namespace Tovik {

namespace {

// Draws a scroll bar from eight images and turns clicks, thumb drags and property edits into one
// value between a minimum and a maximum. Input converts a world point to a position along the
// track, works out a value and writes it through the reflected property. The property-change
// handler fires the change event and marks the layout dirty, and the next update moves the images.
// Geometry is kept as lengths along and across the track, so one set of formulas serves both
// orientations. Images are created when a hierarchy is set, so the code that touches them checks
// for null.
constexpr char kEventChangeValue[] = "On change value";

// Inclusive at every edge; an empty rectangle holds nothing.
bool InRect(const vec2& p, float x0, float y0, float x1, float y1)
{
    // With inclusive edges, an arrow of zero height would still match a pointer exactly on its
    // line. Rejecting empty rectangles first keeps such an arrow from ever counting as hovered.
    if (!(x1 > x0) || !(y1 > y0))
        return false;
    return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
}

} // namespace

CScrollBar::CScrollBar() = default;

CScrollBar::~CScrollBar()
{
    for (auto& part : m_Parts)
        part.reset();
}

float CScrollBar::GetLength() const
{
    return m_Horizontal ? GetWidth() : GetHeight();
}

float CScrollBar::GetTravel() const
{
    // Room left for the thumb to move: a length of 100 with arrows of 10 and a thumb of 20 gives
    // 60. The result turns negative when the parts outgrow the bar, so callers must handle zero
    // and below before using or dividing by it.
    return GetLength() - m_BottomArrowHeight - m_SliderHeight - m_TopArrowHeight;
}

// A range of zero width maps every value to the start of the track.
float CScrollBar::GetFraction() const
{
    const float range = m_MaxValue - m_MinValue;
    if (range == 0.0f)
        return 0.0f;
    // Not clamped: a value of 120 in a range of 0 to 100 gives 1.2. The input handlers keep their
    // values within the range before setting them, while SetValue passes on whatever it is given.
    return (m_Value - m_MinValue) / range;
}

float CScrollBar::GetThumbPosition() const
{
    // A track that the arrows and the thumb fill has no travel: the thumb stays by the first arrow.
    const float travel = std::max(GetTravel(), 0.0f);
    // This is the thumb's near edge, not its centre. With a top arrow of 10, a travel of 60 and a
    // fraction of 0.5 it is 40, so a thumb of 20 covers 40 to 60.
    return m_TopArrowHeight + GetFraction() * travel;
}

const std::string& CScrollBar::SourceOf(int part) const
{
    switch (part) {
    case PART_BACKGROUND:
        return m_BackgroundSource;
    case PART_BAR:
        return m_BarSource;
    case PART_TOP_ARROW:
        return m_TopArrowSource;
    case PART_BOTTOM_ARROW:
        return m_BottomArrowSource;
    case PART_TOP_ARROW_OVER:
        return m_TopArrowOverSource;
    case PART_BOTTOM_ARROW_OVER:
        return m_BottomArrowOverSource;
    case PART_SLIDER:
        return m_SliderSource;
    // Stands for PART_FOREGROUND, and any unlisted index lands here too, so a newly added part
    // needs its own case. The returned reference points at a member and lasts only as long as the
    // widget.
    default:
        return m_ForegroundSource;
    }
}

void CScrollBar::SetFloatProperty(const char* name, float value)
{
    // The write goes through the reflected property rather than the member, because the event and
    // the relayout hang on OnPropertyChanged; a plain assignment would trigger neither. An unknown
    // name is silently ignored.
    if (std::shared_ptr<IProperty> property = FindProperty(name, ""))
        property->SetFloat(value);
}

void CScrollBar::SetValue(float value)
{
    SetFloatProperty(kPropValue, value);
}

void CScrollBar::SetStep(float step)
{
    SetFloatProperty("Step", step);
}

void CScrollBar::SetRange(float minValue, float maxValue)
{
    SetFloatProperty("Min Value", minValue);
    SetFloatProperty("Max Value", maxValue);
}

void CScrollBar::PlayDragEndSound()
{
    PlaySound(m_SoundOnDragEnd);
}

// ---- life cycle ----

void CScrollBar::Update(float dt)
{
    CWidget::Update(dt);
    // Changes only set the flag, so several edits between two updates cost a single layout pass.
    // Until that pass the images keep their old places.
    if (m_LayoutDirty)
        LayoutParts();
}

void CScrollBar::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CWidget::SetHierarchy(hierarchy);
    // Leaving a hierarchy keeps the existing images; they are replaced only when a new hierarchy
    // arrives.
    if (!hierarchy)
        return;
    for (int part = 0; part < PART_COUNT; ++part) {
        // Any image from an earlier hierarchy is removed before its slot is overwritten, since the
        // slot is what the widget uses to reach it.
        if (m_Parts[part])
            RemoveGfxObject(m_Parts[part]);
        m_Parts[part] = CreateGfxImage();
    }
    for (int part = 0; part < PART_COUNT; ++part) {
        if (!m_Parts[part])
            continue;
        m_Parts[part]->SetTextureName(SourceOf(part));
        const bool over = part == PART_TOP_ARROW_OVER || part == PART_BOTTOM_ARROW_OVER;
        m_Parts[part]->SetBlendMode(over ? m_ArrowOverAlphaBlendMode : 1);
    }
    // New images have no size or matrix from this bar yet, so a full layout must follow even if no
    // property changed.
    m_LayoutDirty = true;
}

void CScrollBar::OnCreated(bool loading)
{
    CWidget::OnCreated(loading);
    // The default size is for newly made bars only. On loading, setting it here could overwrite
    // stored dimensions, and the images are refreshed in PostLoad instead.
    if (loading)
        return;
    SetWidth(17.0f);
    SetHeight(100.0f);
    RefreshImages();
}

void CScrollBar::PostLoad()
{
    CWidget::PostLoad();
    RefreshImages();
}

void CScrollBar::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CWidget::OnPropertyChanged(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == kPropHeight || name == kPropWidth || name == "Min Value" || name == "Max Value" ||
        name == "Wrap Bar UV" || name == "Top Arrow Height" || name == "Bottom Arrow Height" ||
        name == "Slider Height" || name == "Flip Bottom Arrow" || name == "Horizontal Scrollbar") {
        m_LayoutDirty = true;
    } else if (name == kPropValue) {
        // The event may drop the bar's last owner elsewhere.
        auto keep = GetSelf();
        // Handlers run synchronously inside this call and may set the value again, which re-enters
        // this method. The layout flag is written afterwards, so the object has to survive until
        // then.
        FireTrigger(kEventChangeValue);
        m_LayoutDirty = true;
    } else if (name == "Top Arrow Source" || name == "Bottom Arrow Source" ||
               name == "Top Arrow Over Source" || name == "Bottom Arrow Over Source" ||
               name == "Slider Source" || name == "Background Source" || name == "Foreground Source" ||
               name == "Bar Source") {
        // The enclosing test admits just eight names and the chain below handles seven, so the
        // initial value can only remain for "Foreground Source".
        int part = PART_FOREGROUND;
        if (name == "Top Arrow Source")
            part = PART_TOP_ARROW;
        else if (name == "Bottom Arrow Source")
            part = PART_BOTTOM_ARROW;
        else if (name == "Top Arrow Over Source")
            part = PART_TOP_ARROW_OVER;
        else if (name == "Bottom Arrow Over Source")
            part = PART_BOTTOM_ARROW_OVER;
        else if (name == "Slider Source")
            part = PART_SLIDER;
        else if (name == "Background Source")
            part = PART_BACKGROUND;
        else if (name == "Bar Source")
            part = PART_BAR;
        if (m_Parts[part])
            m_Parts[part]->SetTextureName(SourceOf(part));
        if (part == PART_FOREGROUND || part == PART_BAR)
            UpdateDecorImages();
    } else if (name == "Arrow Over Alpha Blend Mode") {
        RefreshImages();
    }
}

// ---- layout ----

void CScrollBar::LayoutParts()
{
    for (const auto& part : m_Parts) {
        if (!part) {
            // Clearing the flag stops a bar without its full set of images from retrying on every
            // update. SetHierarchy raises it again once it has created them.
            m_LayoutDirty = false;
            return;
        }
    }
    const float length = GetLength();
    const float across = m_Horizontal ? GetHeight() : GetWidth();
    const float t = m_TopArrowHeight;
    const float b = m_BottomArrowHeight;
    const float s = m_SliderHeight;
    const float fraction = GetFraction();
    const float offset = GetThumbPosition() - t;
    const float p = t + offset;

    auto size = [this, across](int part, float along) {
        if (m_Horizontal)
            m_Parts[part]->SetSize(along, across);
        else
            m_Parts[part]->SetSize(across, along);
    };
    auto along = [this](float x, float y, float value) {
        return m_Horizontal ? TranslationMatrix(x + value, y, 0.0f) : TranslationMatrix(x, y + value, 0.0f);
    };
    size(PART_TOP_ARROW, t);
    size(PART_TOP_ARROW_OVER, t);
    size(PART_BOTTOM_ARROW, b);
    size(PART_BOTTOM_ARROW_OVER, b);
    size(PART_SLIDER, s);
    m_Parts[PART_BACKGROUND]->SetSize(GetWidth(), GetHeight());
    m_Parts[PART_FOREGROUND]->SetSize(GetWidth(), GetHeight());
    // The bar image starts after the first arrow and ends under the middle of the thumb. With an
    // arrow of 10, a thumb offset of 30 and a thumb of 20 its length is 40, so it runs from 10 to
    // 50, the centre of a thumb at 40 to 60.
    size(PART_BAR, offset + s * 0.5f);

    float u1 = 1.0f;
    float v1 = 1.0f;
    // With the flag off, the far texture edge along the track follows the fraction: at 0.25 the
    // bar samples the first quarter of its texture. With it on, the edge stays at 1 and the whole
    // texture covers the bar at any length.
    if (!m_WrapBarUV) {
        if (m_Horizontal)
            u1 = fraction;
        else
            v1 = fraction;
    }
    m_Parts[PART_BAR]->SetUVRect(0.0f, 0.0f, u1, v1);

    m_Parts[PART_SLIDER]->SetMatrix(along(0.0f, 0.0f, p));
    m_Parts[PART_BAR]->SetMatrix(along(0.0f, 0.0f, t));

    matrix4 mirror;
    float shift = length - b;
    if (m_FlipBottomArrow) {
        mirror = m_Horizontal ? ScaleMatrix(-1.0f, 1.0f, 1.0f) : ScaleMatrix(1.0f, -1.0f, 1.0f);
        // Mirroring makes the arrow extend backwards from its origin, so the origin moves one
        // arrow length further. For a length of 100 and an arrow of 10, the plain arrow starts at
        // 90, while the flipped one starts at 100 and reaches back to 90; both fill the same
        // space.
        shift += b;
    }
    const matrix4 bottom = MultiplyMatrix(mirror, along(0.0f, 0.0f, shift));
    m_Parts[PART_BOTTOM_ARROW]->SetMatrix(bottom);
    m_Parts[PART_BOTTOM_ARROW_OVER]->SetMatrix(bottom);
    const matrix4 identity;
    m_Parts[PART_TOP_ARROW]->SetMatrix(identity);
    m_Parts[PART_TOP_ARROW_OVER]->SetMatrix(identity);
    m_Parts[PART_BACKGROUND]->SetMatrix(identity);
    m_Parts[PART_FOREGROUND]->SetMatrix(identity);
    m_LayoutDirty = false;
}

// ---- visibility, images, order and colour ----

void CScrollBar::UpdateOverImages()
{
    const bool visible = IsVisibleInTree();
    // Three conditions must hold together: the pointer is over that arrow, a hover texture is
    // named, and the widget is visible in the tree. Hover changes and visibility changes therefore
    // both end in this method.
    if (m_Parts[PART_TOP_ARROW_OVER])
        m_Parts[PART_TOP_ARROW_OVER]->SetVisible(m_TopHovered && !m_TopArrowOverSource.empty() && visible);
    if (m_Parts[PART_BOTTOM_ARROW_OVER])
        m_Parts[PART_BOTTOM_ARROW_OVER]->SetVisible(m_BottomHovered && !m_BottomArrowOverSource.empty() &&
                                                    visible);
}

void CScrollBar::UpdateDecorImages()
{
    const bool visible = IsVisibleInTree();
    if (m_Parts[PART_BACKGROUND])
        m_Parts[PART_BACKGROUND]->SetVisible(!m_BackgroundSource.empty() && visible);
    if (m_Parts[PART_FOREGROUND])
        m_Parts[PART_FOREGROUND]->SetVisible(!m_ForegroundSource.empty() && visible);
    if (m_Parts[PART_BAR])
        m_Parts[PART_BAR]->SetVisible(!m_BarSource.empty() && visible);
}

void CScrollBar::UpdateGfxVisibility()
{
    CWidget::UpdateGfxVisibility();
    const bool visible = IsVisibleInTree();
    for (int part :
         {PART_BACKGROUND, PART_TOP_ARROW, PART_BOTTOM_ARROW, PART_SLIDER, PART_BAR, PART_FOREGROUND})
        if (m_Parts[part])
            m_Parts[part]->SetVisible(visible);
    // These calls must come after the loop. It shows the background, bar and foreground regardless
    // of their sources, and UpdateDecorImages then hides those with an empty name. The hover
    // images are left out of the loop because they also depend on the pointer.
    UpdateOverImages();
    UpdateDecorImages();
}

void CScrollBar::RefreshImages()
{
    const bool visible = IsVisibleInTree();
    for (int part :
         {PART_TOP_ARROW, PART_BOTTOM_ARROW, PART_SLIDER, PART_BACKGROUND, PART_BAR, PART_FOREGROUND}) {
        if (!m_Parts[part])
            continue;
        m_Parts[part]->SetTextureName(SourceOf(part));
        // Provisional for the background, bar and foreground: UpdateDecorImages at the end hides
        // the ones without a source.
        m_Parts[part]->SetVisible(visible);
    }
    for (int part : {PART_TOP_ARROW_OVER, PART_BOTTOM_ARROW_OVER}) {
        if (!m_Parts[part])
            continue;
        m_Parts[part]->SetTextureName(SourceOf(part));
        m_Parts[part]->SetBlendMode(m_ArrowOverAlphaBlendMode);
    }
    UpdateOverImages();
    UpdateDecorImages();
}

void CScrollBar::RefreshDrawOrder(bool changed)
{
    CWidget::RefreshDrawOrder(changed);
    std::shared_ptr<IGfxRenderer> renderer = GetGfxRenderer();
    if (!renderer)
        return;
    // The background shares the widget's own order, while the other parts take fresh numbers from
    // the renderer.
    if (m_Parts[PART_BACKGROUND])
        m_Parts[PART_BACKGROUND]->SetOrder(GetDrawOrder());
    const int sliderFirst[] = {PART_BAR,          PART_TOP_ARROW,         PART_TOP_ARROW_OVER,
                               PART_BOTTOM_ARROW, PART_BOTTOM_ARROW_OVER, PART_SLIDER,
                               PART_FOREGROUND};
    const int foregroundFirst[] = {PART_BAR,          PART_TOP_ARROW,         PART_TOP_ARROW_OVER,
                                   PART_BOTTOM_ARROW, PART_BOTTOM_ARROW_OVER, PART_FOREGROUND,
                                   PART_SLIDER};
    // Numbers are handed out in array order, so the two lists differ only in whether the slider or
    // the foreground gets the last one. Missing parts use up no number.
    for (int part : m_SliderOverForeground ? foregroundFirst : sliderFirst)
        if (m_Parts[part])
            m_Parts[part]->SetOrder(uint32_t(renderer->NextDrawOrder()));
}

void CScrollBar::ApplyColorToGfx()
{
    const color value = GetEffectiveColor();
    for (const auto& part : m_Parts)
        if (part)
            part->SetColor(value);
}

// ---- input ----

void CScrollBar::SetValueFromPoint(const vec2& point)
{
    const float c = AlongOf(WorldToLocal(point, false));
    const float travel = GetTravel();
    float fraction = 0.0f;
    // Without travel every point means the start of the range.
    if (travel > 0.0f)
        fraction = std::clamp(c - m_TopArrowHeight - m_SliderHeight * 0.5f, 0.0f, travel) / travel;
    SetValue(m_MinValue + fraction * (m_MaxValue - m_MinValue));
}

void CScrollBar::HandleMouseClick(int32_t kind, const vec2* position)
{
    // Setting the value runs event handlers that may release the bar, yet the sound call
    // afterwards still uses this object.
    auto keep = GetSelf();
    CWidget::HandleMouseClick(kind, position);
    if ((kind != kClickLeft && kind != kClickTouch) || !position)
        return;
    const float a = ActiveOffsetAlong();
    const float c = AlongOf(WorldToLocal(*position, false));
    // The offset widens both arrow zones into the track. With a length of 100, arrows of 10 and an
    // offset of 5, clicks up to 15 step down, clicks from 85 step up and those between jump to the
    // point. The first arrow is tested first, so it wins where the zones overlap on a short bar.
    if (c <= m_TopArrowHeight + a) {
        SetValue(std::max(m_Value - m_Step, m_MinValue));
        PlayDragEndSound();
    } else if (c >= GetLength() - m_BottomArrowHeight - a) {
        SetValue(std::min(m_Value + m_Step, m_MaxValue));
        PlayDragEndSound();
    } else {
        SetValueFromPoint(*position);
    }
}

// The drag hooks replace the widget's own (which would move the whole bar): a drag only moves the thumb.
void CScrollBar::DragStart(SDragGestureEventInfo* info)
{
    if (!info)
        return;
    const float a = ActiveOffsetAlong();
    const float c = AlongOf(WorldToLocal(info->position, false));
    const float p = GetThumbPosition();
    // The thumb can be grabbed slightly outside its ends, by the same offset. A drag that begins
    // elsewhere leaves the flag unset, and the later drag hooks then ignore it.
    if (c >= p - a && c <= p + m_SliderHeight + a)
        m_ThumbDrag = true;
}

void CScrollBar::DragUpdate(SDragGestureEventInfo* info)
{
    // No grab offset is remembered, so the thumb centres on the pointer at the first update,
    // wherever it was gripped.
    if (m_ThumbDrag && info)
        SetValueFromPoint(info->position);
}

void CScrollBar::DragEnd(SDragGestureEventInfo*)
{
    // The sound belongs to real thumb drags only. The end point is not read; the value from the
    // last update stands.
    if (!m_ThumbDrag)
        return;
    m_ThumbDrag = false;
    PlayDragEndSound();
}

void CScrollBar::DragCancel(SDragGestureEventInfo*)
{
    // Cancelling does not restore the value from before the drag, and it plays no sound.
    m_ThumbDrag = false;
}

void CScrollBar::HandleMouseMoveOver(const vec2* position)
{
    CWidget::HandleMouseMoveOver(position);
    // Without a position the previous hover flags are kept. The rectangles here are the exact
    // arrow areas, without the extra offset that clicks allow.
    if (position) {
        const vec2 local = WorldToLocal(*position, false);
        const float w = GetWidth();
        const float h = GetHeight();
        if (m_Horizontal) {
            m_TopHovered = InRect(local, 0.0f, 0.0f, m_TopArrowHeight, h);
            m_BottomHovered = InRect(local, w - m_BottomArrowHeight, 0.0f, w, h);
        } else {
            m_TopHovered = InRect(local, 0.0f, 0.0f, w, m_TopArrowHeight);
            m_BottomHovered = InRect(local, 0.0f, h - m_BottomArrowHeight, w, h);
        }
    }
    UpdateOverImages();
}

void CScrollBar::HandleMouseLeave(const WidgetPtr& to, const vec2* position)
{
    CWidget::HandleMouseLeave(to, position);
    m_TopHovered = false;
    m_BottomHovered = false;
    UpdateOverImages();
}

void CScrollBar::GetExpectedGestures(std::set<int>& gestures)
{
    // The base method is not called, so this override itself adds nothing beyond these two
    // gestures.
    gestures.insert(GESTURE_TAP);
    gestures.insert(GESTURE_DRAG);
}

// The names bound here are also compared as text in OnPropertyChanged and looked up by the
// setters. Renaming one in a single place compiles, but the setter stops finding its property or
// the change no longer refreshes the bar.
TOVIK_IMPLEMENT_CLASS(CScrollBar, 0)
{
    bind.Group("");
    bind.Field("Min Value", &CScrollBar::m_MinValue)
        .Description("This property specifies the the minimum value of the scrollbar.");
    bind.Field("Max Value", &CScrollBar::m_MaxValue)
        .Description("This property specifies the the maximum value of the scrollbar.");
    bind.Field("Step", &CScrollBar::m_Step).Description("Specifies the distance moved when scrolled.");
    bind.Field(kPropValue, &CScrollBar::m_Value)
        .Description("This property specifies the the current value of the scrollbar.");
    bind.Field("Top Arrow Height", &CScrollBar::m_TopArrowHeight)
        .Description("This property specifies the height of the top arrow.");
    bind.Field("Bottom Arrow Height", &CScrollBar::m_BottomArrowHeight)
        .Description("This property specifies the height of the bottom arrow.");
    bind.Field("Slider Height", &CScrollBar::m_SliderHeight)
        .Description("This property specifies the height of the scrollbar slider.");
    bind.Field("Flip Bottom Arrow", &CScrollBar::m_FlipBottomArrow)
        .Description("When this flag is set, the bottom arrow will be flipped.");
    bind.Field("Horizontal Scrollbar", &CScrollBar::m_Horizontal);
    bind.Field("Slider Over Foreground", &CScrollBar::m_SliderOverForeground);
    bind.Field("Wrap Bar UV", &CScrollBar::m_WrapBarUV)
        .Description("Wrap bar UV so graphics \"don't move\" while progress changes.");
    bind.Field("Top Arrow Source", &CScrollBar::m_TopArrowSource, FIELD_FILE_NAME)
        .FileFilter(kFilterImages)
        .Description("Name of the image file to be used as a texture for the top arrow of the scroll bar.");
    bind.Field("Top Arrow Over Source", &CScrollBar::m_TopArrowOverSource, FIELD_FILE_NAME)
        .FileFilter(kFilterImages)
        .Description(
            "Name of the image file to be used as a texture for the top arrow of the scroll bar when "
            "hovered.");
    bind.Field("Bottom Arrow Source", &CScrollBar::m_BottomArrowSource, FIELD_FILE_NAME)
        .FileFilter(kFilterImages)
        .Description(
            "Name of the image file to be used as a texture for the bottom arrow of the scroll bar.");
    bind.Field("Bottom Arrow Over Source", &CScrollBar::m_BottomArrowOverSource, FIELD_FILE_NAME)
        .FileFilter(kFilterImages)
        .Description("Name of the image file to be used as a texture for the bottom arrow of the scroll bar "
                     "when hovered.");
    bind.Field("Slider Source", &CScrollBar::m_SliderSource, FIELD_FILE_NAME)
        .FileFilter(kFilterImages)
        .Description("Name of the image file to be used as a texture for the slider.");
    bind.Field("Background Source", &CScrollBar::m_BackgroundSource, FIELD_FILE_NAME)
        .FileFilter(kFilterImages)
        .Description("Name of the image file to be used as a texture for the background of the scroll bar.");
    bind.Field("Foreground Source", &CScrollBar::m_ForegroundSource, FIELD_FILE_NAME)
        .FileFilter(kFilterImages)
        .Description("Name of the image file to be used as a texture for the foreground of the scroll bar.");
    bind.Field("Sound on drag end", &CScrollBar::m_SoundOnDragEnd);
    bind.Field("Arrow Over Alpha Blend Mode", &CScrollBar::m_ArrowOverAlphaBlendMode, FIELD_EDITOR_40)
        .Description("The texture will blend with the background using the selected method.");
    bind.Field("Bar Source", &CScrollBar::m_BarSource, FIELD_FILE_NAME)
        .FileFilter(kFilterImages)
        .Description("Name of the image file to be used as a texture for the bar.");
    // Uses the same constant as FireTrigger, so the declared event and the fired one cannot drift
    // apart. The signature has no parameters: a handler has to read the new value from the bar
    // itself.
    bind.Event(MakeTriggerDef<void()>(kEventChangeValue));
}

} // namespace Tovik
