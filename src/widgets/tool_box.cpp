// CToolBox: the track and the projection on it, the timed slides with their end events, the handle's drag
// and click functions, the touch outside that closes the box, flights, and the class registration.
#include "widgets/tool_box.h"

#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "input/gesture_records.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "reflection/trigger.h"
#include "widgets/widgets_input_manager.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

// Moves a panel along a straight track, with m_ShowRatio running from 0 at the hidden end to 1 at
// the shown end. PostLoad lays out the track before the first move. Drags, timed slides and
// instant jumps all place the box through MoveTo, which keeps position, ratio and handle in step.
// StartShowing and StartHiding only record a slide; Update advances it and raises the end events.
// OnShown also starts listening for first touches, and one outside the box slides it back in.
CToolBox::CToolBox() = default;
CToolBox::~CToolBox() = default;

bool CToolBox::InEditorMode() const
{
    std::shared_ptr<CHierarchy> hierarchy = GetOwner();
    return hierarchy && hierarchy->IsEditorMode();
}

// ---- the track ----

void CToolBox::ComputeTrack()
{
    const float h = GetHeight();
    const float a = GetWorldRotation();
    // The box's y axis turned by its rotation, one height long. With height 100 and no rotation v
    // is (0, 100), so a box standing shown at (10, 20) gets its hidden end at (10, -80).
    const vec2 v{-std::sin(a) * h, std::cos(a) * h};
    const vec2 p = GetPosition();
    // The present position is taken as the end the ratio is nearer to, and the other end lies one
    // v away.
    if (m_ShowRatio > 0.5f) {
        m_ShownPosition = p;
        m_HiddenPosition = vec2{p.x - v.x, p.y - v.y};
    } else {
        m_HiddenPosition = p;
        m_ShownPosition = vec2{p.x + v.x, p.y + v.y};
    }
    if (std::shared_ptr<CDragWidget> handle = m_DragWidget.Lock())
        m_HandleOffset = WorldToLocal(handle->GetWorldPosition(), false);
}

void CToolBox::MoveTo(const vec2& point)
{
    const vec2 track{m_ShownPosition.x - m_HiddenPosition.x, m_ShownPosition.y - m_HiddenPosition.y};
    const float length2 = track.x * track.x + track.y * track.y;
    // A track of no length has no projection: the box keeps its ratio.
    if (length2 > 0.0f) {
        // With hidden (10, -80), shown (10, 20) and point (50, -30) this is (40 * 0 + 50 * 100) /
        // 10000 = 0.5, so the box goes to (10, -30) and the sideways part is dropped. The clamp
        // stops points past an end at that end.
        const float ratio =
            ((point.x - m_HiddenPosition.x) * track.x + (point.y - m_HiddenPosition.y) * track.y) / length2;
        m_ShowRatio = std::clamp(ratio, 0.0f, 1.0f);
    }
    SetPosition(vec2{m_HiddenPosition.x + m_ShowRatio * track.x, m_HiddenPosition.y + m_ShowRatio * track.y});
    if (std::shared_ptr<CDragWidget> handle = m_DragWidget.Lock())
        handle->SetWorldPosition(LocalToWorld(m_HandleOffset, false));
}

// ---- slides ----

void CToolBox::StartShowing()
{
    if (m_ShowRatio >= 1.0f)
        return;
    m_Motion = kShowing;
    // The time shrinks with the way left: from ratio 0.4 with a show time of 0.5 the slide takes
    // 0.3.
    m_MotionDuration = (1.0f - m_ShowRatio) * m_ShowTime;
    m_MotionElapsed = 0.0f;
    m_StartRatio = m_ShowRatio;
}

void CToolBox::StartHiding()
{
    if (m_ShowRatio <= 0.0f)
        return;
    m_Motion = kHiding;
    m_MotionDuration = m_ShowRatio * m_HideTime;
    m_MotionElapsed = 0.0f;
    m_StartRatio = m_ShowRatio;
}

bool CToolBox::Show(bool instant)
{
    if (!instant) {
        StartShowing();
        return true;
    }
    MoveTo(m_ShownPosition);
    // Set outright, because MoveTo leaves the ratio as it was on a track of no length.
    m_ShowRatio = 1.0f;
    m_Motion = kStill;
    OnShown();
    return true;
}

bool CToolBox::Hide(bool instant)
{
    if (!instant) {
        StartHiding();
        return true;
    }
    MoveTo(m_HiddenPosition);
    m_ShowRatio = 0.0f;
    m_Motion = kStill;
    OnHidden();
    return true;
}

void CToolBox::SnapOrToggle(bool toggle)
{
    // At ratio 0.7, toggle false shows and toggle true hides. Exactly 0.5 counts as the hidden
    // side, so toggle false hides there.
    if (toggle == (m_ShowRatio > 0.5f))
        StartHiding();
    else
        StartShowing();
}

void CToolBox::HideAnimated()
{
    StopListening();
    StartHiding();
}

void CToolBox::OnShown()
{
    // Held for the events: a connected function or an action may drop the box.
    std::shared_ptr<CRttiClass> self = GetSelf();
    StartListening();
    FireTrigger("OnToolBoxShow");
    FireEvent("OnToolBoxShow");
}

void CToolBox::OnHidden()
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    FireTrigger("OnToolBoxHide");
    FireEvent("OnToolBoxHide");
}

void CToolBox::StartListening()
{
    if (m_Listening || InEditorMode())
        return;
    // A global gesture listener for first touches (gesture 5), which the manager reports to
    // OnGlobalGesture.
    if (CWidgetsInputManager* manager = GetEngineWidgetsInputManager())
        manager->AddGlobalListener(GetSelfObject(), {GESTURE_FIRST_TOUCH});
    m_Listening = true;
}

void CToolBox::StopListening()
{
    if (!m_Listening)
        return;
    if (CWidgetsInputManager* manager = GetEngineWidgetsInputManager())
        manager->RemoveGlobalListener(GetSelfObject());
    m_Listening = false;
}

void CToolBox::Update(float dt)
{
    CPanel::Update(dt);
    if (m_Motion == kStill)
        return;
    std::shared_ptr<CRttiClass> self = GetSelf();
    m_MotionElapsed += dt;
    // A slide of no duration counts as finished at the first update, which also avoids dividing by
    // zero.
    const float e = m_MotionDuration > 0.0f ? m_MotionElapsed / m_MotionDuration : 1.0f;
    const uint8_t motion = m_Motion;
    const vec2 target = motion == kShowing ? m_ShownPosition : m_HiddenPosition;
    if (e >= 1.0f) {
        MoveTo(target);
        // The slide is cleared before the end event, so a handler that starts a new one does not
        // have it wiped on return. The local motion still tells which end was reached.
        m_Motion = kStill;
        m_MotionDuration = 0.0f;
        m_MotionElapsed = 0.0f;
        m_StartRatio = 0.0f;
        if (motion == kShowing)
            OnShown();
        else
            OnHidden();
        return;
    }
    // The Catmull-Rom curve through 0, 0, 1, 1: eases in and out.
    const float k = (e + 3.0f * e * e - 2.0f * e * e * e) * 0.5f;
    // Each step is measured from where the slide began, not from the current position, so the
    // easing does not compound. A quarter of the time gives k of about 0.2, half gives 0.5.
    const vec2 start{m_HiddenPosition.x + m_StartRatio * (m_ShownPosition.x - m_HiddenPosition.x),
                     m_HiddenPosition.y + m_StartRatio * (m_ShownPosition.y - m_HiddenPosition.y)};
    MoveTo(vec2{start.x + k * (target.x - start.x), start.y + k * (target.y - start.y)});
}

// ---- the handle ----

vec2 CToolBox::DragPoint(const SDragGestureEventInfo& info)
{
    return WorldToParent(vec2{info.position.x + info.offset.x, info.position.y + info.offset.y}, false);
}

void CToolBox::OnWidgetDragStart(SDragGestureEventInfo* info)
{
    if (!info)
        return;
    const vec2 point = DragPoint(*info);
    const vec2 position = GetPosition();
    // The gap between finger and box origin, taken off again at each update so that the box does
    // not jump to the finger.
    m_GrabOffset = vec2{point.x - position.x, point.y - position.y};
    // A running slide stops here, or Update would keep pulling the box away from the drag.
    m_Motion = kStill;
}

void CToolBox::OnWidgetDragUpdate(SDragGestureEventInfo* info)
{
    if (!info)
        return;
    const vec2 point = DragPoint(*info);
    MoveTo(vec2{point.x - m_GrabOffset.x, point.y - m_GrabOffset.y});
}

void CToolBox::OnWidgetDragEnd(SDragGestureEventInfo* info)
{
    // With a null info this moves nothing, but the snap to an end still follows.
    OnWidgetDragUpdate(info);
    SnapOrToggle(false);
}

void CToolBox::OnWidgetDragCancel(SDragGestureEventInfo*)
{
    SnapOrToggle(false);
}

void CToolBox::OnWidgetClick(vec2)
{
    SnapOrToggle(true);
}

void CToolBox::OnGlobalGesture(SGestureEventRecord* record, const HierarchyObjectPtr& touched,
                               const vec2& position)
{
    if (!record || record->id != GESTURE_FIRST_TOUCH)
        return;
    std::shared_ptr<CDragWidget> handle = m_DragWidget.Lock();
    if (ContainsPoint(position) || (handle && handle->ContainsPoint(position)))
        return;
    // A touched object below the box in the hierarchy counts as inside, even where it sticks out
    // of the box's area.
    const CHierarchyObject* self = this;
    for (HierarchyObjectPtr node = touched; node; node = node->GetParentObject())
        if (node.get() == self)
            return;
    HideAnimated();
}

// ---- flights and loading ----

bool CToolBox::IsInFlight(float& remaining) const
{
    if (m_ShowRatio > 0.0f)
        return true;
    return CPanel::IsInFlight(remaining);
}

void CToolBox::FinishFlight()
{
    CPanel::FinishFlight();
    // A box that is already in is left alone, so the hide events are not raised for it again.
    if (m_ShowRatio <= 0.0f)
        return;
    MoveTo(m_HiddenPosition);
    m_ShowRatio = 0.0f;
    m_Motion = kStill;
    OnHidden();
}

void CToolBox::PostLoad()
{
    CPanel::PostLoad();
    const bool editor = InEditorMode();
    std::shared_ptr<CDragWidget> handle = m_DragWidget.Lock();
    if (handle && !editor) {
        std::shared_ptr<CRttiClass> self = GetSelf();
        // The function names must match those registered for the class below.
        handle->ConnectTrigger("OnClick", self, "OnWidgetClick");
        handle->ConnectTrigger("OnDragStart", self, "OnWidgetDragStart");
        handle->ConnectTrigger("OnDragUpdate", self, "OnWidgetDragUpdate");
        handle->ConnectTrigger("OnDragEnd", self, "OnWidgetDragEnd");
        handle->ConnectTrigger("OnDragCancel", self, "OnWidgetDragCancel");
    }
    // Reads the position the box was laid out at, so it has to run before MoveTo changes that and
    // needs both ends.
    ComputeTrack();
    if (editor)
        return;
    MoveTo(m_HiddenPosition);
    m_ShowRatio = 0.0f;
    m_Motion = kStill;
    OnHidden();
}

TOVIK_IMPLEMENT_CLASS(CToolBox, 0)
{
    bind.Field("Drag Widget", &CToolBox::m_DragWidget);
    bind.Field("Show Anim Time", &CToolBox::m_ShowTime);
    bind.Field("Hide Anim Time", &CToolBox::m_HideTime);
    bind.Field("ShowRatio", &CToolBox::m_ShowRatio, FIELD_EDITOR_1);
    bind.Group("Events");
    bind.EventSlot("OnToolBoxShow").Values(MakeActionClassList);
    bind.EventSlot("OnToolBoxHide").Values(MakeActionClassList);
    bind.Group("");
    bind.Event(MakeTriggerDef<void()>("OnToolBoxShow"));
    bind.Event(MakeTriggerDef<void()>("OnToolBoxHide"));
    bind.Function(MakeFunctionDef("OnWidgetDragStart", &CToolBox::OnWidgetDragStart));
    bind.Function(MakeFunctionDef("OnWidgetDragUpdate", &CToolBox::OnWidgetDragUpdate));
    bind.Function(MakeFunctionDef("OnWidgetDragEnd", &CToolBox::OnWidgetDragEnd));
    bind.Function(MakeFunctionDef("OnWidgetDragCancel", &CToolBox::OnWidgetDragCancel));
    bind.Function(MakeFunctionDef("OnWidgetClick", &CToolBox::OnWidgetClick));
}

} // namespace Tovik
