// CToggleButton: toggling in and out with and without events, its skin, the press and gesture paths
// that toggle it alone or through its radio group, and the class registration.
#include "widgets/toggle_button.h"

#include "gfx/gfx_image_2d.h"
#include "gfx/text_drawable.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "input/gesture_records.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/trigger.h"
#include "widgets/radio_group.h"

namespace Tovik {

// Holds a two-state button: m_Toggled is the state, and the pressed bit and skin follow it. A left
// press or a finished press gesture ends either in the radio group's Select or in PressIn and
// PressOut, which change the state first and raise the events afterwards. SetToggled and Toggle
// only choose between those two, and the silent forms make the same changes without events. The
// group is held weakly, so both input paths lock it first and let the button toggle alone when
// there is none.
CToggleButton::CToggleButton() = default;

CToggleButton::~CToggleButton() = default;

void CToggleButton::UpdateSkin()
{
    // The toggled state wins over the pointer: a toggled button shows the down image, hovered or
    // not. An untoggled one needs press and hover together for it, so pressed without hover gives
    // the up image.
    const bool pressed = IsPressed();
    std::shared_ptr<IGfxImage2D> selected;
    if ((pressed && m_Hovered) || m_Toggled)
        selected = m_DownImage;
    else if (!pressed && m_Hovered)
        selected = m_OverImage;
    else
        selected = m_UpImage;
    // A missing image falls back only inside ShowSkin (the first existing of up, over, down).
    ShowSkin(selected, false);
    if (m_CaptionText)
        m_CaptionText->SetVisible(IsVisibleInTree());
}

void CToggleButton::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CButton::OnPropertyChanged(field);
    if (!field || field->GetName() != "Toggled")
        return;
    std::shared_ptr<CHierarchy> hierarchy = GetOwner();
    // Outside the editor only the value changes; the look follows at the next skin update.
    if (!hierarchy || !hierarchy->IsEditorMode())
        return;
    // The edit wrote only m_Toggled, so the pressed bit and the hover flag are derived from it
    // here. No event is raised for it.
    SetPressedBit(m_Toggled);
    m_Hovered = m_Toggled;
    MarkCaptionLayoutDirty();
    UpdateSkin();
}

void CToggleButton::HandleMouseButtonDown(int32_t key, const vec2* position)
{
    // The widget's own handling, not the plain button's: the press look is set here.
    CWidget::HandleMouseButtonDown(key, position);
    if (key != kKeyLeft)
        return;
    std::shared_ptr<CRttiClass> self = GetSelf();
    if (m_Hovered) {
        SetPressedBit(true);
        MarkCaptionLayoutDirty();
        UpdateSkin();
    }
    // In a group the button does not change its own state: an untoggled one asks to be selected,
    // and a toggled one does not come out when pressed again.
    if (std::shared_ptr<CRadioGroup> group = m_RadioGroup.lock()) {
        if (!m_Toggled && self)
            group->Select(std::static_pointer_cast<CToggleButton>(self));
    } else if (m_Toggled) {
        PressOut();
    } else {
        PressIn();
    }
}

void CToggleButton::HandleGestureEnd(SGestureEventRecord* record)
{
    if (!IsPressGesture(record))
        return;
    std::shared_ptr<CRttiClass> self = GetSelf();
    // The press look is cleared before the toggle below, because PressIn sets the pressed bit
    // again and that has to last.
    SetPressedBit(false);
    m_Hovered = false;
    MarkCaptionLayoutDirty();
    UpdateSkin();
    const vec2 at{record->x, record->y};
    // The click comes before the toggle, so a handler it runs still reads the old state.
    CButton::HandleMouseClick(kClickLeft, &at);
    if (std::shared_ptr<CRadioGroup> group = m_RadioGroup.lock()) {
        if (!m_Toggled && self)
            group->Select(std::static_pointer_cast<CToggleButton>(self));
    } else {
        Toggle();
    }
}

void CToggleButton::HandleMouseEnter(const WidgetPtr& from, const vec2* position)
{
    CButton::HandleMouseEnter(from, position);
}

void CToggleButton::HandleMouseLeave(const WidgetPtr& to, const vec2* position)
{
    CButton::HandleMouseLeave(to, position);
}

void CToggleButton::HandleMouseClick(int32_t kind, const vec2* position)
{
    CButton::HandleMouseClick(kind, position);
}

void CToggleButton::SetRadioGroup(const std::shared_ptr<CRadioGroup>& group)
{
    m_RadioGroup = group;
}

void CToggleButton::PressIn()
{
    // Events mark real changes only: SetToggled(true) on a toggled button ends here.
    if (m_Toggled)
        return;
    // Held for the events: a connected function or an action may drop the button.
    std::shared_ptr<CRttiClass> self = GetSelf();
    SetPressedBit(true);
    MarkCaptionLayoutDirty();
    // Set before UpdateSkin, which picks the image from it, and before the events, so that a
    // handler asking IsToggled gets the new state.
    m_Toggled = true;
    UpdateSkin();
    FireTrigger("OnButtonToggled");
    bool state = true;
    FireEventWithArg(this, "OnCheckboxToggled", &state);
    FireEvent("OnPressedIn");
}

void CToggleButton::PressOut()
{
    if (!m_Toggled)
        return;
    std::shared_ptr<CRttiClass> self = GetSelf();
    SetPressedBit(false);
    MarkCaptionLayoutDirty();
    // Cleared before UpdateSkin, which would otherwise pick the down image again.
    m_Toggled = false;
    UpdateSkin();
    FireTrigger("OnButtonToggled");
    bool state = false;
    FireEventWithArg(this, "OnCheckboxToggled", &state);
    FireEvent("OnPressedOut");
}

void CToggleButton::SetToggled(bool toggled)
{
    if (toggled)
        PressIn();
    else
        PressOut();
}

void CToggleButton::Toggle()
{
    if (m_Toggled)
        PressOut();
    else
        PressIn();
}

void CToggleButton::SetToggledSilently(bool toggled)
{
    if (toggled)
        PressInSilently();
    else
        PressOutSilently();
}

void CToggleButton::ToggleSilently()
{
    if (m_Toggled)
        PressOutSilently();
    else
        PressInSilently();
}

void CToggleButton::PressInSilently()
{
    SetPressedBit(true);
    MarkCaptionLayoutDirty();
    m_Toggled = true;
    UpdateSkin();
}

void CToggleButton::PressOutSilently()
{
    SetPressedBit(false);
    MarkCaptionLayoutDirty();
    m_Toggled = false;
    UpdateSkin();
}

TOVIK_IMPLEMENT_CLASS(CToggleButton, 0)
{
    // OnPropertyChanged compares against this exact name, so the two strings must change together.
    bind.Field("Toggled", &CToggleButton::m_Toggled).Description("Flag, wheter the button should be toggled");
    bind.Group("Events");
    bind.EventSlot("OnPressedIn").Description("").Values(&MakeActionClassList);
    bind.EventSlot("OnPressedOut").Description("").Values(&MakeActionClassList);
    bind.Group("");
    bind.Event(MakeTriggerDef<void()>("OnButtonToggled"));
    bind.Event(MakeTriggerDef<void(bool)>("OnCheckboxToggled"));
}

} // namespace Tovik
