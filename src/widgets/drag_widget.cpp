// CDragWidget: following a drag, the press and hover states, the once-per-change highlight events, and the
// class registration.
#include "widgets/drag_widget.h"

#include "hierarchy/hierarchy_lists.h"
#include "input/gesture_records.h"
#include "reflection/class_binder.h"

namespace Tovik {

CDragWidget::CDragWidget() = default;
CDragWidget::~CDragWidget() = default;

// Only the flag changes here; the next Update turns it into the highlight event.
void CDragWidget::BeginDrag(SDragGestureEventInfo*)
{
    m_Dragged = true;
}

void CDragWidget::EndDrag(SDragGestureEventInfo* info)
{
    // The drop point is position plus offset on each axis, so position (100, 50) with offset (-8,
    // 4) lands at (92, 54). With no info the widget stays put, but the drag still ends.
    if (info)
        SetWorldPosition(vec2{info->position.x + info->offset.x, info->position.y + info->offset.y});
    m_Dragged = false;
}

void CDragWidget::CancelDrag(SDragGestureEventInfo*)
{
    m_Dragged = false;
}

void CDragWidget::OnPressBegin(SGestureEventRecord* record)
{
    // Other gestures reach this handler too, so the id check keeps a tap or drag from counting as
    // a press.
    if (record && record->id == GESTURE_PRESS)
        m_Pressed = true;
}

void CDragWidget::OnPressEnd(SGestureEventRecord* record)
{
    if (record && record->id == GESTURE_PRESS)
        m_Pressed = false;
}

void CDragWidget::HandleMouseEnter(const WidgetPtr& from, const vec2* position)
{
    CWidget::HandleMouseEnter(from, position);
    m_Hovered = true;
}

void CDragWidget::HandleMouseLeave(const WidgetPtr& to, const vec2* position)
{
    CWidget::HandleMouseLeave(to, position);
    m_Hovered = false;
}

void CDragWidget::GetExpectedGestures(std::set<int>& gestures)
{
    gestures.insert(GESTURE_TAP);
    gestures.insert(GESTURE_PRESS);
    gestures.insert(GESTURE_DRAG);
}

void CDragWidget::Update(float dt)
{
    CWidget::Update(dt);
    const bool active = m_Hovered || m_Dragged || m_Pressed;
    // Events are raised on changes only: releasing a press while still hovered leaves active true
    // and fires nothing.
    if (active == m_Lit)
        return;
    // Held for the event: an action filed under it may drop the widget.
    std::shared_ptr<CRttiClass> self = GetSelf();
    // Stored before firing, so an action that asks IsLit() sees the new state.
    m_Lit = active;
    FireEvent(active ? "OnLightUp" : "OnTurnOff");
}

TOVIK_IMPLEMENT_CLASS(CDragWidget, 0)
{
    bind.Group("Events");
    // These names must match the strings fired in Update.
    bind.EventSlot("OnLightUp").Values(MakeActionClassList);
    bind.EventSlot("OnTurnOff").Values(MakeActionClassList);
    bind.Group("");
}

} // namespace Tovik
