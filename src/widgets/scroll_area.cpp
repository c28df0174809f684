// CScrollArea: offsets and the anchor move, the fling and snap physics, the per-frame animation and
// auto-scroll, touch and wheel scrolling, the scroll bar link, the indicator and the class binding.
#include "widgets/scroll_area.h"

#include "core/string_utils.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_records.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "widgets/scroll_bar.h"
#include "widgets/widgets_input_manager.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace Tovik {

namespace {

// Scrolls content by moving an anchor object vertically inside the area. The offset is read back
// from the anchor's position, and SetScrollOffset is the place that moves it, limits it and passes
// the position on to the scroll bar and the indicator panel. A drag sets the offset directly;
// releasing it starts an animation that Update carries out frame by frame, and auto-scroll runs
// when neither is active. Input arrives after RequestListening has noted the wish and Update has
// registered the listener. Loading outside the editor, entering and changing parents put the
// content back to the top.
constexpr float kIndicatorFadeIn = 0.125f;
// Seconds without a scroll animation or touch before the indicator begins to fade out.
constexpr float kIndicatorIdle = 0.5f;
constexpr float kIndicatorFadeOut = 0.5f;

} // namespace

CScrollArea::CScrollArea()
{
    // Looping is on by default, while auto-scroll has a flag of its own. The bit is added to the
    // existing word so that flags set by the base class survive.
    SetObjectWord(GetObjectWord() | kAutoScrollLoop);
}

CScrollArea::~CScrollArea() = default;

bool CScrollArea::InEditor() const
{
    std::shared_ptr<CHierarchy> owner = GetOwner();
    // An area without an owner counts as running outside the editor.
    return owner && owner->IsEditorMode();
}

// ---- geometry ----

bool CScrollArea::GetAnchorEdges(const std::shared_ptr<CHierarchyObject2D>& anchor, float& top, float& bottom)
{
    // On failure the outputs are left untouched, which is why the callers set them to zero first.
    if (!anchor)
        return false;
    // Both corners go through world space, so the anchor need not be a direct child, and scaling
    // between the two objects is included in the result.
    const vec2 topLeft = WorldToLocal(anchor->LocalToWorld(vec2{0.0f, 0.0f}, true), true);
    const vec2 bottomRight =
        WorldToLocal(anchor->LocalToWorld(vec2{anchor->GetWidth(), anchor->GetHeight()}, true), true);
    top = topLeft.y;
    bottom = bottomRight.y;
    return true;
}

float CScrollArea::GetContentHeight()
{
    float top = 0.0f;
    float bottom = 0.0f;
    if (!GetAnchorEdges(m_Anchor.Lock(), top, bottom))
        return 0.0f;
    return bottom - top;
}

// Negative when the content is shorter than the area, and minus the area's height when there is no
// anchor.
float CScrollArea::GetOverflow()
{
    return GetContentHeight() - GetHeight();
}

// An anchor whose top stands at -50 gives an offset of 50. Content that fits gives 0 wherever the
// anchor stands.
float CScrollArea::GetScrollOffset()
{
    float top = 0.0f;
    float bottom = 0.0f;
    if (!GetAnchorEdges(m_Anchor.Lock(), top, bottom))
        return 0.0f;
    if (bottom - top - GetHeight() <= 0.0f)
        return 0.0f;
    return -top;
}

// Returns true when the requested offset could be taken as it is. With content of 400 in an area
// of 300, a request for 120 moves to 100 and returns false; callers use this to detect the end. A
// missing anchor or content that fits also returns false, without moving anything or updating the
// bar.
bool CScrollArea::SetScrollOffset(float offset, bool whole, bool syncBar)
{
    std::shared_ptr<CHierarchyObject2D> anchor = m_Anchor.Lock();
    float top = 0.0f;
    float bottom = 0.0f;
    if (!GetAnchorEdges(anchor, top, bottom))
        return false;
    const float overflow = bottom - top - GetHeight();
    if (overflow <= 0.0f)
        return false;
    // Rounds to the nearest whole unit before the clamp, so the limits have the last word.
    if (whole)
        offset = std::trunc(offset + 0.5f);
    const float clamped = std::clamp(offset, 0.0f, overflow);
    const bool inside = clamped == offset;
    // The anchor's top-left corner goes to (its current left, -offset) in the area's space; the move is
    // made as a world offset, so the anchor's pivot and its parent's transform are respected.
    const vec2 left = WorldToLocal(anchor->LocalToWorld(vec2{0.0f, 0.0f}, true), true);
    const vec2 target = LocalToWorld(vec2{left.x, -clamped}, true);
    const vec2 current = anchor->LocalToWorld(vec2{0.0f, 0.0f}, true);
    anchor->Move(vec2{target.x - current.x, target.y - current.y});
    // The division is defined because an overflow of zero or less has already returned.
    if (syncBar)
        SyncScrollbar(clamped / overflow);
    return inside;
}

// The fraction runs from 0 at the top to 1 at the bottom and drives two separate things: the
// indicator panel's place and the scroll bar's value.
void CScrollArea::SyncScrollbar(float fraction)
{
    if (std::shared_ptr<CWidget> panel = m_ScrollbarPanel.Lock()) {
        const vec2 size =
            WorldVectorToLocal(panel->LocalVectorToWorld(vec2{panel->GetWidth(), panel->GetHeight()}));
        const float room = GetHeight() - size.y;
        if (room <= 0.0f)
            return;
        // The panel sits at the right edge and travels over the height it leaves free. An area of
        // 300 with a panel of 60 has 240 of room, so a fraction of 0.5 puts it at 120.
        const vec2 place{std::trunc(GetWidth() - size.x + 0.5f), std::trunc(room * fraction + 0.5f)};
        const vec2 target = LocalToWorld(place, true);
        const vec2 current = panel->LocalToWorld(vec2{0.0f, 0.0f}, true);
        panel->Move(vec2{target.x - current.x, target.y - current.y});
        // The flag keeps the fade-in from restarting on every scrolled frame.
        if (!m_IndicatorShown) {
            panel->FadeIn(kIndicatorFadeIn);
            m_IndicatorIdle = 0.0f;
            m_IndicatorShown = true;
        }
    }
    if (std::shared_ptr<CScrollBar> bar = m_Scrollbar.Lock()) {
        // While the thumb is dragged the bar leads, so its value is not written back.
        if (!bar->IsThumbDragged()) {
            // The guard makes ScrollBarChangedValue ignore the change caused here; otherwise
            // following the content would itself start a new scroll.
            m_BarGuard = true;
            bar->SetValue(bar->GetMinValue() + (bar->GetMaxValue() - bar->GetMinValue()) * fraction);
            m_BarGuard = false;
        }
    }
}

// ---- animation ----

void CScrollArea::StartScrollAnimation(float offset, float velocity)
{
    const float speed = std::min(std::fabs(velocity), kMaxFlingSpeed);
    const float sign = velocity > 0.0f ? 1.0f : (velocity < 0.0f ? -1.0f : 0.0f);
    // Uniform braking: the time to stop is speed / deceleration and the path is half of speed
    // times time. A speed of 1000 with a deceleration of 2000 would take 0.5 s and cover 250. Zero
    // velocity gives the current offset and zero duration, which lets callers use it just to
    // settle on a snap point.
    const float t = speed / kDeceleration;
    const float distance = t * speed - t * t * kDeceleration * 0.5f;
    float target = offset + sign * distance;
    float duration = t;
    if (m_SnapMode) {
        const float content = GetContentHeight();
        if (target > 0.0f && target < content) {
            const float top = float(m_SnapTopOffset);
            // A positive bottom offset has no effect, since the result is capped at the content
            // height.
            const float bottom = std::min(content + float(m_SnapBottomOffset), content);
            // The set sorts the points and merges equal ones, so two neighbours always differ and
            // the division below is defined.
            std::set<float> points{0.0f, content, top, bottom};
            // Starting at 1 adds just the inner divisions; 0 or 1 sections add none and never
            // divide by zero.
            for (uint32_t i = 1; i < m_SnapSections; ++i)
                points.insert(top + float(i) * (bottom - top) / float(m_SnapSections));
            auto upper = points.upper_bound(target);
            if (upper != points.end() && upper != points.begin()) {
                const float high = *upper;
                const float low = *std::prev(upper);
                // The nearer neighbour wins, and a tie goes to the lower one. Between 100 and 200,
                // a target of 130 goes to 100 in 0.7 s and 180 goes to 200 in 0.8 s. Snapping thus
                // replaces the braking time with half a second to one second. A point beyond the
                // overflow is limited later by SetScrollOffset.
                const float g = (target - low) / (high - low);
                if (g <= 0.5f) {
                    target = low;
                    duration = 1.0f - g;
                } else {
                    target = high;
                    duration = g;
                }
            }
        }
    }
    m_AnimStart = offset;
    m_AnimTarget = target;
    m_AnimDuration = duration;
    m_AnimElapsed = 0.0f;
    m_Animating = true;
}

// A positive velocity raises the offset, moving the content up.
void CScrollArea::ScrollWithVelocity(float velocity)
{
    StartScrollAnimation(GetScrollOffset(), velocity);
}

void CScrollArea::StopAnimation()
{
    m_Animating = false;
    m_AnimStart = 0.0f;
    m_AnimTarget = 0.0f;
    m_AnimDuration = 0.0f;
    m_AnimElapsed = 0.0f;
}

void CScrollArea::ResetScroll()
{
    StartScrollAnimation(GetScrollOffset(), 0.0f);
    // The bar is synced separately below, because this call returns early when the content fits.
    SetScrollOffset(0.0f, true, false);
    StopAnimation();
    m_TouchStartOffset = 0.0f;
    m_TouchStart = vec2{};
    m_RestoreTimer = 0.0f;
    SyncScrollbar(0.0f);
    // Hidden after the sync, which may just have faded the panel in.
    if (std::shared_ptr<CWidget> panel = m_ScrollbarPanel.Lock())
        panel->Hide();
}

void CScrollArea::Update(float dt)
{
    // Keeps the area alive should something run during the update release it.
    auto keep = GetSelf();
    CWidget::Update(dt);
    if (InEditor())
        return;
    // Carries out a registration that RequestListening(true) merely noted.
    if (m_ListeningWanted && !m_Registered)
        RequestListening(false);
    // After a thumb drag ends, a start with zero velocity lets the content settle on a snap point.
    if (m_BarSettlePending) {
        std::shared_ptr<CScrollBar> bar = m_Scrollbar.Lock();
        if (bar && !bar->IsThumbDragged()) {
            StartScrollAnimation(GetScrollOffset(), 0.0f);
            m_BarSettlePending = false;
        }
    }
    if (m_Animating || m_TouchScrolling) {
        m_IndicatorIdle = 0.0f;
        // Refilled on every moving frame, so auto-scroll waits the full restore time after the
        // last movement.
        m_RestoreTimer = m_AutoScrollRestoreTime;
    }
    if (m_Animating) {
        m_AnimElapsed += dt;
        const float p = m_AnimDuration > 0.0f ? m_AnimElapsed / m_AnimDuration : 1.0f;
        if (p < 1.0f) {
            // The square root makes the motion start fast and slow down: a quarter of the time
            // covers half the distance. A false result means an end was reached, so the animation
            // stops instead of pushing against it.
            if (!SetScrollOffset(m_AnimStart + (m_AnimTarget - m_AnimStart) * std::sqrt(p), false, true))
                StopAnimation();
        } else {
            SetScrollOffset(m_AnimTarget, false, true);
            StopAnimation();
        }
    } else if (!m_TouchScrolling && IsAutoScroll()) {
        if (m_RestoreTimer > 0.0f) {
            // With an overflow of 100, an offset of 99 and a step of 3, the request for 102 is
            // clamped and returns false, and a looping area jumps to the top. Without looping it
            // stays at the end. The bar and the indicator are not synced here.
            m_RestoreTimer = std::max(m_RestoreTimer - dt, 0.0f);
        } else if (!SetScrollOffset(GetScrollOffset() + m_AutoScrollSpeed * dt, false, false) &&
                   IsAutoScrollLoop()) {
            SetScrollOffset(0.0f, true, false);
        }
    }
    if (m_IndicatorShown) {
        m_IndicatorIdle += dt;
        if (m_IndicatorIdle >= kIndicatorIdle) {
            if (std::shared_ptr<CWidget> panel = m_ScrollbarPanel.Lock())
                panel->FadeOut(kIndicatorFadeOut);
            m_IndicatorIdle = 0.0f;
            m_IndicatorShown = false;
        }
    }
}

// ---- touch, wheel and bar ----

vec2 CScrollArea::EventPoint(const SGestureEventRecord& record)
{
    // Touch points are converted to the area's space so that finger travel and offset share the
    // same units.
    return WorldToLocal(vec2{record.x, record.y}, true);
}

// Touching stops a running animation where it stands, and the drag continues from that offset.
void CScrollArea::BeginTouchScroll(const vec2& point)
{
    m_TouchStartOffset = GetScrollOffset();
    m_TouchStart = point;
    m_LastY = point.y;
    m_Velocity = 0.0f;
    m_LastTime = GetTickMs();
    StopAnimation();
    m_TouchScrolling = true;
}

void CScrollArea::DragTouchScroll(const vec2& point)
{
    const uint32_t now = GetTickMs();
    // A move in the same millisecond as the last measured one keeps the velocity; the next move measures
    // over both.
    if (now != m_LastTime) {
        m_Velocity = (point.y - m_LastY) * 1000.0f / float(now - m_LastTime);
        m_LastY = point.y;
        m_LastTime = now;
    }
    // Measured from the start of the touch, so steps do not add up rounding errors. From an offset
    // of 50, a finger moving from y 200 to 170 gives 80.
    SetScrollOffset(m_TouchStartOffset - (point.y - m_TouchStart.y), false, true);
}

void CScrollArea::EndTouchScroll(const vec2& point)
{
    // The sign flips because a finger moving up lowers y but raises the offset.
    const float v = -m_Velocity;
    // A fast release flings from the actual offset. A slow one settles from the finger's offset,
    // which may lie outside the range and is limited when Update applies it.
    if (std::fabs(v) >= kMinFlingSpeed)
        StartScrollAnimation(GetScrollOffset(), v);
    else
        StartScrollAnimation(m_TouchStartOffset - (point.y - m_TouchStart.y), 0.0f);
    m_TouchStartOffset = 0.0f;
    m_TouchStart = vec2{};
    m_TouchScrolling = false;
}

void CScrollArea::CancelTouchScroll()
{
    StartScrollAnimation(GetScrollOffset(), 0.0f);
    m_TouchStartOffset = 0.0f;
    m_TouchStart = vec2{};
    m_TouchScrolling = false;
}

void CScrollArea::OnGlobalGestureBegin(SGestureEventRecord* record)
{
    if (!record || record->id != GESTURE_SIMPLE_TOUCH || InEditor())
        return;
    // The hit test applies to the beginning alone; a drag already under way goes on when the
    // finger leaves the area.
    if (!IsInputEnabled() || !HitTest(record->x, record->y))
        return;
    BeginTouchScroll(EventPoint(*record));
}

void CScrollArea::OnGlobalGestureUpdate(SGestureEventRecord* record)
{
    if (record && record->id == GESTURE_SIMPLE_TOUCH && m_TouchScrolling)
        DragTouchScroll(EventPoint(*record));
}

void CScrollArea::OnGlobalGestureEnd(SGestureEventRecord* record)
{
    if (record && record->id == GESTURE_SIMPLE_TOUCH && m_TouchScrolling)
        EndTouchScroll(EventPoint(*record));
}

void CScrollArea::OnGlobalGestureCancel(SGestureEventRecord* record)
{
    if (record && record->id == GESTURE_SIMPLE_TOUCH && m_TouchScrolling)
        CancelTouchScroll();
}

void CScrollArea::OnGlobalMouseWheel(float delta)
{
    if (InEditor())
        return;
    // Otherwise the next Update would overwrite the wheel's step with the animation's position.
    if (m_Animating)
        StopAnimation();
    SetScrollOffset(GetScrollOffset() - delta, false, true);
}

// A dragged thumb sets the offset directly; any other change of the bar starts a fling towards its
// value.
void CScrollArea::ScrollBarChangedValue()
{
    if (m_BarGuard || m_TouchScrolling)
        return;
    std::shared_ptr<CScrollBar> bar = m_Scrollbar.Lock();
    if (!bar || !m_Anchor.Lock())
        return;
    const float range = bar->GetMaxValue() - bar->GetMinValue();
    // A bar without a range stands at its start.
    const float fraction = range != 0.0f ? (bar->GetValue() - bar->GetMinValue()) / range : 0.0f;
    const float overflow = GetOverflow();
    if (bar->IsThumbDragged()) {
        SetScrollOffset(fraction * overflow, true, false);
        m_BarSettlePending = true;
        return;
    }
    // With the content at 40 and the bar asking for 80, the direction is forward. The bar's value
    // chooses just the direction; the distance follows from the fixed speed and any snapping.
    const float direction = GetScrollOffset() - fraction * overflow <= 0.0f ? 1.0f : -1.0f;
    ScrollWithVelocity(direction * kMaxFlingSpeed * 0.5f);
}

// ---- listening and life cycle ----

void CScrollArea::RequestListening(bool force)
{
    // Recorded before the early return, so a call with force set leaves the registration to the
    // next Update outside the editor.
    m_ListeningWanted = true;
    if (force || m_Registered || InEditor())
        return;
    // A global listener of the widgets input manager for the gestures drag, first touch, press and simple
    // touch; its wheel and gesture callbacks are the OnGlobal... hooks.
    if (CWidgetsInputManager* manager = GetEngineWidgetsInputManager())
        manager->AddGlobalListener(GetSelfObject(),
                                   {GESTURE_DRAG, GESTURE_FIRST_TOUCH, GESTURE_PRESS, GESTURE_SIMPLE_TOUCH});
    m_Registered = true;
}

void CScrollArea::StopListening()
{
    // Cleared even when nothing is registered yet, so that a noted wish is not carried out by a
    // later Update.
    m_ListeningWanted = false;
    if (!m_Registered)
        return;
    if (CWidgetsInputManager* manager = GetEngineWidgetsInputManager())
        manager->RemoveGlobalListener(GetSelfObject());
    m_Registered = false;
}

void CScrollArea::PostLoad()
{
    CWidget::PostLoad();
    // The handler is found by name, so the string must match the function bound in the
    // registration below.
    if (std::shared_ptr<CScrollBar> bar = m_Scrollbar.Lock())
        bar->ConnectTriggerOnce("On change value", GetSelf(), "ScrollBarChangedValue");
    if (!InEditor())
        ResetScroll();
}

void CScrollArea::Enter()
{
    CWidget::Enter();
    if (IsVisibleInTree())
        RequestListening(true);
    ResetScroll();
}

void CScrollArea::Leave()
{
    CWidget::Leave();
    StopListening();
}

void CScrollArea::Show(const SEventCallInfo& info)
{
    CWidget::Show(info);
    RequestListening(true);
}

void CScrollArea::MakeVisible()
{
    CWidget::MakeVisible();
    RequestListening(true);
}

void CScrollArea::Hide()
{
    CWidget::Hide();
    StopListening();
}

void CScrollArea::UpdateGfxVisibility()
{
    CWidget::UpdateGfxVisibility();
    // Takes the whole tree into account, so hiding a parent stops the listening as well.
    if (IsVisibleInTree())
        RequestListening(true);
    else
        StopListening();
}

void CScrollArea::OnParentChanged(const HierarchyObjectPtr& moved, int distance)
{
    CWidget::OnParentChanged(moved, distance);
    ResetScroll();
}

void CScrollArea::SetParent(const HierarchyObjectPtr& parent)
{
    CWidget::SetParent(parent);
    ResetScroll();
}

TOVIK_IMPLEMENT_CLASS(CScrollArea, 0)
{
    bind.Group("");
    // Both flags are bits of the object word rather than fields of their own.
    bind.Flag("Auto Scroll", kAutoScroll);
    bind.Flag("Auto Scroll Loop", kAutoScrollLoop);
    bind.Field("Auto Scroll Speed", &CScrollArea::m_AutoScrollSpeed);
    bind.Field("Auto Scroll Restore Time", &CScrollArea::m_AutoScrollRestoreTime);
    bind.Field("Snap Mode", &CScrollArea::m_SnapMode);
    bind.Field("Snap Top Offset", &CScrollArea::m_SnapTopOffset);
    bind.Field("Snap Bottom Offset", &CScrollArea::m_SnapBottomOffset);
    bind.Field("Snap Sections", &CScrollArea::m_SnapSections);
    bind.Field("Anchor to move", &CScrollArea::m_Anchor);
    bind.Field("Scrollbar panel", &CScrollArea::m_ScrollbarPanel);
    bind.Field("Scrollbar", &CScrollArea::m_Scrollbar);
    bind.Function(MakeFunctionDef("ScrollBarChangedValue", &CScrollArea::ScrollBarChangedValue));
}

} // namespace Tovik
