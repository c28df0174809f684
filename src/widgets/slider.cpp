// Sliders: the knob's drag events, the track shapes, dragging and clicking the knob to a state, the glide
// to the state with its arrival event, and the registration of both classes.
#include "widgets/slider.h"

#include "core/zull.h"
#include "hierarchy/hierarchy_lists.h"
#include "input/gesture_records.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/function_bind.h"
#include "reflection/trigger.h"

#include <cmath>

namespace Tovik {

namespace {
constexpr float kSliderPi = 3.1415927f;
} // namespace

// ---- the knob ----

CSliderElement::CSliderElement() = default;
CSliderElement::~CSliderElement() = default;

void CSliderElement::DragStart(SDragGestureEventInfo* info)
{
    // The event's argument is itself a pointer, so the address of that pointer is passed. The name
    // must match the one declared in the class binding and connected in CSlider::PostLoad.
    FireEventWithArg(this, "OnSliderDragStart", &info);
}

void CSliderElement::DragUpdate(SDragGestureEventInfo* info)
{
    FireEventWithArg(this, "OnSliderDragUpdate", &info);
}

void CSliderElement::DragEnd(SDragGestureEventInfo* info)
{
    FireEventWithArg(this, "OnSliderDragEnd", &info);
}

void CSliderElement::DragCancel(SDragGestureEventInfo* info)
{
    FireEventWithArg(this, "OnSliderDragCancel", &info);
}

void CSliderElement::GetExpectedGestures(std::set<int>& gestures)
{
    gestures.insert(GESTURE_TAP);
    gestures.insert(GESTURE_DRAG);
}

// ---- the slider ----

CSlider::CSlider() = default;
CSlider::~CSlider() = default;

bool CSlider::IsGliding() const
{
    // m_Remaining is signed, position minus target, so its size alone tells whether the knob still
    // has to travel.
    return std::fabs(m_Remaining) > kArrived;
}

float CSlider::StateToFraction(int state) const
{
    if (state < 0)
        return 0.0f;
    if (state >= m_StatesCount)
        return 1.0f;
    // Three states lie at 0, 0.5 and 1. The test avoids dividing by zero for a single state.
    if (m_StatesCount > 1)
        return float(state) / float(m_StatesCount - 1);
    return 0.0f;
}

vec2 CSlider::PositionAt(float f) const
{
    switch (m_SliderType) {
    case kTypeStraight:
        return vec2{0.0f, f};
    case kTypeHalfSine:
        // The bulge is widest at f = 0.5, where x equals the radius, and returns to the axis at
        // both ends.
        return vec2{std::sin(kSliderPi * f) * m_Radius, f};
    case kTypeFullSine:
        // Swings to both sides: x is plus the radius at f = 0.25 and minus the radius at 0.75.
        return vec2{std::sin(2.0f * kSliderPi * f) * m_Radius, f};
    default:
        return vec2{0.0f, 0.0f};
    }
}

void CSlider::PlaceKnob(float f)
{
    std::shared_ptr<CSliderElement> knob = m_SliderPanel.Lock();
    if (!knob)
        return;
    vec2 point = PositionAt(f);
    // Only y is a fraction; x already carries the radius in local units. At height 200, f = 0.5
    // gives y = 100.
    point.y *= GetHeight();
    knob->SetPosition(point);
}

bool CSlider::TrackFraction(const vec2& worldPoint, float& out)
{
    const float height = GetHeight();
    // A track of no length has no fractions: the input is ignored.
    if (height == 0.0f)
        return false;
    // Not clamped: a point above or below the track gives a value under 0 or over 1, which each
    // caller limits in its own way.
    out = WorldToLocal(worldPoint, true).y / height;
    return true;
}

void CSlider::DoDragStart(SDragGestureEventInfo* info)
{
    // Reached both from the knob's event and from a drag on the slider itself. A gliding knob
    // cannot be grabbed until it has arrived.
    if (!info || IsGliding())
        return;
    std::shared_ptr<CSliderElement> knob = m_SliderPanel.Lock();
    if (knob && knob->HitTest(info->position.x, info->position.y)) {
        m_Dragging = true;
        m_Dirty = true;
    }
}

void CSlider::DoDragUpdate(SDragGestureEventInfo* info)
{
    if (!info || IsGliding() || !m_Dragging)
        return;
    float f = 0.0f;
    if (!TrackFraction(info->position, f))
        return;
    f = std::fmin(std::fmax(f, 0.0f), 1.0f);
    // The knob follows the pointer freely; the state stays unchanged until the drop.
    PlaceKnob(f);
    m_Remaining = 0.0f;
}

void CSlider::DoDragEnd(SDragGestureEventInfo* info)
{
    if (!info || !m_Dragging)
        return;
    float h = 0.0f;
    if (!TrackFraction(info->position, h)) {
        m_Dragging = false;
        return;
    }
    // A drop outside the track is put just inside the end, which leaves a short glide of 0.01 and
    // so lets the arrival event fire.
    if (h > 1.0f)
        h = 0.99f;
    else if (h < 0.0f)
        h = 0.01f;
    float o = float(m_StatesCount) * h;
    if (o == float(m_StatesCount))
        o = float(m_StatesCount - 1);
    const int upper = int(std::ceil(o));
    const int lower = int(std::floor(o));
    const float du = h - StateToFraction(upper);
    const float dl = h - StateToFraction(lower);
    // Takes the nearer of the two states around count times h. With 3 states and h = 0.3, o is
    // 0.9: state 1 at 0.5 is 0.2 away, state 0 is 0.3 away, so state 1 wins and m_Remaining is
    // -0.2.
    const bool takeUpper = std::fabs(dl) > std::fabs(du);
    const int state = takeUpper ? upper : lower;
    m_Remaining = takeUpper ? du : dl;
    m_Position = h;
    m_CurrentState = state;
    // Equal shown and current states make Update glide; if they differed it would place the knob
    // at once.
    m_ShownState = state;
    m_Dirty = true;
    m_Dragging = false;
}

void CSlider::DoDragCancel(SDragGestureEventInfo* info)
{
    DoDragEnd(info);
}

void CSlider::HandleMouseClick(int32_t, const vec2* position)
{
    if (!position || IsGliding())
        return;
    float f = 0.0f;
    if (!TrackFraction(*position, f))
        return;
    f = std::fmin(std::fmax(f, 0.0f), 1.0f);
    float o = float(m_StatesCount) * f;
    if (o == float(m_StatesCount))
        o = float(m_StatesCount - 1);
    // A click selects by equal bands, not by distance: with 3 states, 0.4 gives 1.2 and state 1,
    // while 0.9 gives 2.7 and state 2.
    int state = int(std::floor(o));
    if (state == m_StatesCount)
        state = m_StatesCount - 1;
    // The glide starts at the state shown so far, so this must be read before m_ShownState is
    // overwritten. From state 0 to state 2 of 3, the position is 0 and the remainder -1.
    m_Position = StateToFraction(m_ShownState);
    m_Remaining = m_Position - StateToFraction(state);
    m_CurrentState = state;
    m_ShownState = state;
    m_Dirty = true;
}

void CSlider::GetExpectedGestures(std::set<int>& gestures)
{
    gestures.insert(GESTURE_TAP);
    gestures.insert(GESTURE_DRAG);
}

void CSlider::Update(float dt)
{
    CPanel::Update(dt);
    if (!m_Dirty)
        return;
    // Cleared first and set again at the end while the glide goes on, so a resting slider does no
    // work.
    m_Dirty = false;
    if (m_StatesCount < 2)
        return;
    // A state written from outside through the property arrives here: the knob jumps there without
    // a glide or an event.
    if (m_CurrentState != m_ShownState) {
        PlaceKnob(StateToFraction(m_CurrentState));
        m_ShownState = m_CurrentState;
        return;
    }
    // The speed is in track lengths per second: at 1.2 the whole track takes about 0.83 seconds.
    float step = m_Speed * dt;
    const float distance = std::fabs(m_Remaining);
    if (distance > kArrived && step > distance) {
        // Held for the event: an action may drop the slider.
        std::shared_ptr<CRttiClass> self = GetSelf();
        FireEvent("OnSliderValueChanged");
        if (!m_SetSound.empty())
            PlaySound(m_SetSound);
        // Shortens the last step to land exactly on the state; the remainder becomes 0 and the
        // next update stops.
        step = distance;
    }
    // Position and remainder change together, so their difference stays the target. From 0.3 with
    // -0.2 left, a step of 0.06 gives 0.36 and -0.14, still aiming at 0.5.
    if (m_Remaining > 0.0f) {
        m_Remaining -= step;
        m_Position -= step;
    } else if (m_Remaining < 0.0f) {
        m_Remaining += step;
        m_Position += step;
    } else {
        // Also taken during a drag, where the remainder is 0, so Update leaves the dragged knob
        // where the pointer put it.
        return;
    }
    PlaceKnob(m_Position);
    m_Dirty = true;
}

void CSlider::PostLoad()
{
    CPanel::PostLoad();
    IZull* engine = GetEngine();
    if (!(engine && engine->IsEditorMode())) {
        if (std::shared_ptr<CSliderElement> knob = m_SliderPanel.Lock()) {
            std::shared_ptr<CRttiClass> self = GetSelf();
            // Connected by name: the target function must be registered under the same text in the
            // CSlider binding.
            knob->ConnectTrigger("OnSliderDragStart", self, "DoDragStart");
            knob->ConnectTrigger("OnSliderDragUpdate", self, "DoDragUpdate");
            knob->ConnectTrigger("OnSliderDragEnd", self, "DoDragEnd");
            knob->ConnectTrigger("OnSliderDragCancel", self, "DoDragCancel");
        }
    }
    PlaceKnob(StateToFraction(m_CurrentState));
    // Marks the loaded state as already shown, so the first update does not take it for a change.
    m_ShownState = m_CurrentState;
}

TOVIK_IMPLEMENT_CLASS(CSliderElement, 0)
{
    bind.Event(MakeTriggerDef<void(SDragGestureEventInfo*)>("OnSliderDragStart"));
    bind.Event(MakeTriggerDef<void(SDragGestureEventInfo*)>("OnSliderDragUpdate"));
    bind.Event(MakeTriggerDef<void(SDragGestureEventInfo*)>("OnSliderDragEnd"));
    bind.Event(MakeTriggerDef<void(SDragGestureEventInfo*)>("OnSliderDragCancel"));
}

TOVIK_IMPLEMENT_CLASS(CSlider, 0)
{
    // The change hook is what makes a write to this field visible, since Update returns early
    // while the slider is not marked.
    bind.Field("Current state", &CSlider::m_CurrentState)
        .Description("This property specifies the current position of the slider.")
        .OnChange(&CSlider::MarkDirty);
    bind.Field("Slider type", &CSlider::m_SliderType, FIELD_EDITOR_40);
    bind.Field("States count", &CSlider::m_StatesCount)
        .Description("This property specifies the number of states in the slider.");
    bind.Field("Set sound", &CSlider::m_SetSound)
        .Description("The sound to be played when the slider is set.");
    bind.Field("Slider radius", &CSlider::m_Radius)
        .Description("This property specifies the radius of the slider, when moving sinuously.");
    bind.Field("Slider speed", &CSlider::m_Speed).Description("This property specifies the sliding speed.");
    bind.Field("Slider panel", &CSlider::m_SliderPanel);
    bind.Group("Events");
    bind.EventSlot("OnSliderValueChanged").Values(MakeActionClassList);
    bind.Group("");
    bind.Function(MakeFunctionDef("DoDragStart", &CSlider::DoDragStart));
    bind.Function(MakeFunctionDef("DoDragUpdate", &CSlider::DoDragUpdate));
    bind.Function(MakeFunctionDef("DoDragEnd", &CSlider::DoDragEnd));
    bind.Function(MakeFunctionDef("DoDragCancel", &CSlider::DoDragCancel));
}

} // namespace Tovik
