// CCheckbox: its five images and their visibility, checking and unchecking with the events and the
// group's exclusivity, the mouse and press-gesture handling, field changes, and the class registration.
#include "widgets/check_box.h"

#include "gfx/gfx_image_2d.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "input/gesture_records.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/engine_strings.h"
#include "reflection/trigger.h"
#include "widgets/radio_group.h"

namespace Tovik {

namespace {

// A null record gives false, so the three gesture handlers below ignore it without a test of their
// own. Kind and id must both match: a record of the press kind with another id is passed over.
bool IsPressGesture(const SGestureEventRecord* record)
{
    return record && record->kind == GESTURE_PRESS && record->id == GESTURE_PRESS;
}

// These five names must stay spelled exactly as in the class registration at the end. A name that
// differs falls through OnPropertyChanged, and an edit of that texture no longer rebuilds the
// images.
bool IsTextureField(const std::string& name)
{
    return name == "Bkg Disabled Texture" || name == "Bkg Enabled Texture" ||
           name == "Over Or Press Texture" || name == "Mark Disabled Texture" ||
           name == "Mark Enabled Texture";
}

} // namespace

CCheckbox::CCheckbox() = default;

CCheckbox::~CCheckbox() = default;

// Returns the member itself by reference, so SetImage can fill or empty it through the result. A
// value outside the enum lands on the enabled mark, so there is always a member to refer to.
std::shared_ptr<IGfxImage2D>& CCheckbox::Slot(EImage slot)
{
    switch (slot) {
    case IMAGE_BKG_DISABLED:
        return m_BkgDisabledImage;
    case IMAGE_BKG_ENABLED:
        return m_BkgEnabledImage;
    case IMAGE_OVER_OR_PRESS:
        return m_OverOrPressImage;
    case IMAGE_MARK_DISABLED:
        return m_MarkDisabledImage;
    case IMAGE_MARK_ENABLED:
    default:
        return m_MarkEnabledImage;
    }
}

// The const_cast only lets the const getter share Slot's switch. Slot changes nothing, and the
// result goes out as a const reference.
const std::shared_ptr<IGfxImage2D>& CCheckbox::GetImage(EImage slot) const
{
    return const_cast<CCheckbox*>(this)->Slot(slot);
}

// Must pair each slot with the same image as Slot does, since RebuildImages feeds the name from
// here into the slot from there.
const std::string& CCheckbox::TextureOf(EImage slot) const
{
    switch (slot) {
    case IMAGE_BKG_DISABLED:
        return m_BkgDisabledTexture;
    case IMAGE_BKG_ENABLED:
        return m_BkgEnabledTexture;
    case IMAGE_OVER_OR_PRESS:
        return m_OverOrPressTexture;
    case IMAGE_MARK_DISABLED:
        return m_MarkDisabledTexture;
    case IMAGE_MARK_ENABLED:
    default:
        return m_MarkEnabledTexture;
    }
}

// ---- images ----

void CCheckbox::UpdateImages()
{
    const bool visible = IsVisibleInTree();
    const bool enabled = IsEnabled();
    // The entries follow the order of EImage, because the loop uses the index as the slot. A
    // visible, enabled, checked box under the mouse gives false, true, true, false, true: enabled
    // background, highlight and enabled mark. Disabled while checked it gives true, false, false,
    // true, false, even if still hovered. Outside a visible tree all five are false.
    const bool shown[IMAGE_COUNT] = {
        visible && !enabled,
        visible && enabled,
        visible && enabled && (m_Hovered || m_Pressed),
        visible && !enabled && m_Checked,
        visible && enabled && m_Checked,
    };
    // A slot is empty when its texture name is empty or no image could be made, so each one is
    // tested first.
    for (int i = 0; i < IMAGE_COUNT; ++i)
        if (const std::shared_ptr<IGfxImage2D>& image = Slot(EImage(i)))
            image->SetVisible(shown[i]);
}

// Leaves the visibility alone, so callers follow it with UpdateImages.
void CCheckbox::SetImage(EImage slot, const std::string& name)
{
    std::shared_ptr<IGfxImage2D>& image = Slot(slot);
    if (!name.empty()) {
        // An existing image only changes its texture. It keeps its blend mode, colour, size and
        // draw order, and its place among the other images.
        if (image) {
            image->SetTextureName(name);
            return;
        }
        // When no image can be made the slot stays null, and the other methods skip it.
        std::shared_ptr<IGfxImage2D> made = CreateGfxImage();
        image = made;
        if (!made)
            return;
        made->SetTextureName(name);
        made->SetBlendMode(m_AlphaBlendMode);
        made->SetColor(GetEffectiveColor());
        made->SetSize(m_Width, m_Height);
        made->SetOrder(GetDrawOrder());
    } else if (image) {
        // The slot is emptied before the removal call, while the local pointer keeps the image
        // alive until that call returns.
        std::shared_ptr<IGfxImage2D> old = std::move(image);
        image.reset();
        RemoveGfxObject(old);
    }
}

void CCheckbox::RebuildImages()
{
    // Made in drawing order: the marks lie above the highlight, the highlight above the backgrounds.
    for (int i = 0; i < IMAGE_COUNT; ++i)
        SetImage(EImage(i), TextureOf(EImage(i)));
}

// ---- state ----

void CCheckbox::Check()
{
    // A repeated call fires nothing, and a listener that calls Check again from one of the events
    // below stops here.
    if (m_Checked)
        return;
    // Held for the events: a connected function or an action may drop the box.
    std::shared_ptr<CRttiClass> self = GetSelf();
    if (std::shared_ptr<CRadioGroup> group = m_Group.lock())
        group->UncheckOthers(CastByClassDescriptor<CCheckbox>(self));
    // State and images are settled before the first event, so a listener that asks IsChecked
    // already gets true.
    m_Checked = true;
    UpdateImages();
    FireEvent("OnCheck");
    FireTrigger("OnCheck");
    // The event takes the address of this local, which is valid only until the call returns.
    bool state = true;
    FireEventWithArg(this, "OnCheckboxToggled", &state);
}

// Does not look at the group. The rule that a grouped box stays checked lives in Toggle, so a
// direct call can leave a group with no checked box.
void CCheckbox::Uncheck()
{
    if (!m_Checked)
        return;
    // Not read again, but it keeps the box alive while listeners run, as in Check.
    std::shared_ptr<CRttiClass> self = GetSelf();
    m_Checked = false;
    UpdateImages();
    FireEvent("OnUncheck");
    FireTrigger("OnUncheck");
    bool state = false;
    FireEventWithArg(this, "OnCheckboxToggled", &state);
}

void CCheckbox::Toggle()
{
    if (!m_Checked)
        Check();
    else if (!m_Group.lock())
        Uncheck();
    // A checked box of a live group stays checked: another box of the group unchecks it.
}

// Has no early return, so the images are refreshed even when the value is unchanged.
void CCheckbox::SetCheckedSilently(bool checked)
{
    m_Checked = checked;
    UpdateImages();
}

// A null group clears the reference, and the box can then be toggled off again.
void CCheckbox::SetGroup(const std::shared_ptr<CRadioGroup>& group)
{
    m_Group = group;
}

// ---- hooks of the bases ----

void CCheckbox::DetachAll()
{
    for (int i = 0; i < IMAGE_COUNT; ++i)
        Slot(EImage(i)).reset();
    CWidget::DetachAll();
}

void CCheckbox::OnCreated(bool loading)
{
    CWidget::OnCreated(loading);
    // While loading, the images are left to PostLoad, which builds them from the texture fields.
    if (loading)
        return;
    RebuildImages();
    UpdateImages();
}

void CCheckbox::PostLoad()
{
    CWidget::PostLoad();
    RebuildImages();
    UpdateImages();
}

void CCheckbox::UpdateGfxVisibility()
{
    CWidget::UpdateGfxVisibility();
    UpdateImages();
}

void CCheckbox::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CWidget::OnPropertyChanged(field);
    if (!field)
        return;
    // The base has already handled the field by now, and the branches below only bring the images
    // in line with it.
    const std::string& name = field->GetName();
    if (name == kPropEnabled || name == kPropVisible) {
        // A box that cannot be pointed at drops its highlight, so it does not come back by itself.
        if (!IsEnabled() || !IsVisibleInTree()) {
            m_Hovered = false;
            m_Pressed = false;
        }
        UpdateImages();
    } else if (name == "Checked") {
        // Only the picture follows here: an edit of the field fires no check events and does not
        // uncheck the rest of a group.
        UpdateImages();
    } else if (name == kPropWidth || name == kPropHeight) {
        for (int i = 0; i < IMAGE_COUNT; ++i)
            if (const std::shared_ptr<IGfxImage2D>& image = Slot(EImage(i)))
                image->SetSize(m_Width, m_Height);
    } else if (name == kPropAlphaBlendMode) {
        for (int i = 0; i < IMAGE_COUNT; ++i)
            if (const std::shared_ptr<IGfxImage2D>& image = Slot(EImage(i)))
                image->SetBlendMode(m_AlphaBlendMode);
    } else if (IsTextureField(name)) {
        // Outside the editor the new name takes effect at the next rebuild.
        std::shared_ptr<CHierarchy> hierarchy = GetOwner();
        if (hierarchy && hierarchy->IsEditorMode()) {
            RebuildImages();
            UpdateImages();
        }
    }
}

// ---- input ----

void CCheckbox::HandleMouseEnter(const WidgetPtr& from, const vec2* position)
{
    CWidget::HandleMouseEnter(from, position);
    m_Hovered = true;
    UpdateImages();
}

void CCheckbox::HandleMouseLeave(const WidgetPtr& to, const vec2* position)
{
    CWidget::HandleMouseLeave(to, position);
    m_Hovered = false;
    UpdateImages();
}

void CCheckbox::HandleMouseButtonDown(int32_t key, const vec2* position)
{
    CWidget::HandleMouseButtonDown(key, position);
    m_Pressed = true;
    UpdateImages();
}

void CCheckbox::HandleMouseButtonUp(int32_t key, const vec2* position)
{
    CWidget::HandleMouseButtonUp(key, position);
    m_Pressed = false;
    UpdateImages();
}

// Toggling happens on the click, while button down and up only drive the highlight. The box is
// held because the base handler runs first and Toggle still needs it afterwards.
void CCheckbox::HandleMouseClick(int32_t kind, const vec2* position)
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    CWidget::HandleMouseClick(kind, position);
    if (kind == kClickLeft)
        Toggle();
}

void CCheckbox::HandleGestureStart(SGestureEventRecord* record)
{
    if (!IsPressGesture(record))
        return;
    m_Pressed = true;
    UpdateImages();
}

void CCheckbox::HandleGestureEnd(SGestureEventRecord* record)
{
    if (!IsPressGesture(record))
        return;
    std::shared_ptr<CRttiClass> self = GetSelf();
    m_Pressed = false;
    Toggle();
    // Toggle refreshes the images only when the state changes. For a checked box of a live group
    // it does nothing, and this call is what takes the highlight off. It also runs after the
    // events, which is why the box is held above.
    UpdateImages();
}

void CCheckbox::HandleGestureCancel(SGestureEventRecord* record)
{
    if (!IsPressGesture(record))
        return;
    m_Pressed = false;
    UpdateImages();
}

void CCheckbox::GetExpectedGestures(std::set<int>& gestures)
{
    gestures.insert(GESTURE_PRESS);
}

// The field names bound here are the strings OnPropertyChanged compares with, so both must be
// renamed together. Hover and press state are not bound.
TOVIK_IMPLEMENT_CLASS(CCheckbox, 0)
{
    bind.Field(kPropAlphaBlendMode, &CCheckbox::m_AlphaBlendMode, FIELD_EDITOR_40)
        .Description("The texture will blend with the background using the selected method.");
    bind.Field("Checked", &CCheckbox::m_Checked);
    bind.Field("Bkg Disabled Texture", &CCheckbox::m_BkgDisabledTexture, FIELD_FILE_NAME)
        .FileFilter(kFilterImages);
    bind.Field("Bkg Enabled Texture", &CCheckbox::m_BkgEnabledTexture, FIELD_FILE_NAME)
        .FileFilter(kFilterImages);
    bind.Field("Over Or Press Texture", &CCheckbox::m_OverOrPressTexture, FIELD_FILE_NAME)
        .FileFilter(kFilterImages);
    bind.Field("Mark Disabled Texture", &CCheckbox::m_MarkDisabledTexture, FIELD_FILE_NAME)
        .FileFilter(kFilterImages);
    bind.Field("Mark Enabled Texture", &CCheckbox::m_MarkEnabledTexture, FIELD_FILE_NAME)
        .FileFilter(kFilterImages);
    bind.Group("Events");
    bind.EventSlot("OnCheck").Description("").Values(&MakeActionClassList);
    bind.EventSlot("OnUncheck").Description("").Values(&MakeActionClassList);
    bind.Group("");
    bind.Event(MakeTriggerDef<void()>("OnCheck"));
    bind.Event(MakeTriggerDef<void()>("OnUncheck"));
    // The bool signature matches the bool whose address Check and Uncheck pass: true after
    // checking, false after unchecking.
    bind.Event(MakeTriggerDef<void(bool)>("OnCheckboxToggled"));
}

} // namespace Tovik
