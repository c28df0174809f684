// Timed actions: the window clock of CAction (start, pause, seek, per-frame update, "OnFinished") and the
// typed actions that capture the target property's value and blend it towards their target value.
#include "scenario/timed_action.h"

#include "hierarchy/hierarchy.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/function_bind.h"
#include "reflection/property.h"
#include "reflection/trigger.h"
#include "scenario/track.h"

#include <cmath>

namespace Tovik {

// ---- CAction ----

CAction::CAction() = default;
CAction::~CAction() = default;

void CAction::SetDuration(float duration)
{
    if (auto p = FindProperty("Duration", ""))
        p->SetFloat(duration);
}

void CAction::SetTimeOffset(float offset)
{
    // The "Time Offset" binding runs SortOwnerTrack on a change; assigning m_TimeOffset directly
    // would leave the track unsorted.
    if (auto p = FindProperty("Time Offset", ""))
        p->SetFloat(offset);
}

void CAction::ApplyProgress(double, double) {}

// Looks the target up afresh from the parent track on each call; an action outside a track, or a
// track without a target, leaves m_Target null and returns false.
bool CAction::ResolveTarget()
{
    auto track = GetOwnerTrack();
    m_Target = track ? track->GetTargetProperty() : nullptr;
    return m_Target != nullptr;
}

// Rewinds the clock and sets it running, but only with a target; on failure the playing bit and
// the clock stay as they were. The start value is not read here: the typed actions capture it in
// their first ApplyProgress that passes CanApply.
bool CAction::Start()
{
    if (!ResolveTarget())
        return false;
    SetPlaying(true);
    m_PlayingTime = 0.0f;
    return true;
}

void CAction::SetPaused(bool paused)
{
    // Only the playing bit changes. m_PlayingTime is kept, so resuming goes on from the same
    // point, unlike Start, which goes back to zero.
    SetPlaying(!paused);
}

std::string CAction::GetTargetPropertyName()
{
    if (!ResolveTarget())
        return std::string();
    return m_Target->GetName();
}

std::shared_ptr<CTrack> CAction::GetOwnerTrack() const
{
    return CastByClassDescriptor<CTrack>(GetParentObject());
}

// Moves the clock and, while playing, writes the matching value at once. Seeking past the end
// applies full progress but neither stops the action nor fires "OnFinished"; the next Update does
// both. Before the offset nothing is written.
void CAction::SetTime(float time)
{
    m_PlayingTime = time;
    if (!IsPlaying())
        return;
    const float end = m_TimeOffset + m_Duration;
    if (time >= end)
        ApplyProgress(double(end - time), 1.0);
    else if (time >= m_TimeOffset)
        ApplyProgress(0.0, double((time - m_TimeOffset) / m_Duration));
}

void CAction::Update(float dt)
{
    CHierarchyObject::Update(dt);
    if (!IsPlaying())
        return;
    const float t = m_PlayingTime + dt;
    m_PlayingTime = t;
    const float s = m_TimeOffset;
    const float d = m_Duration;
    // The step passed on is the part of the frame inside the window. With offset 1, duration 2 and
    // the clock going from 2.75 to 3.25, the overshoot is 0.25 and the step 0.5 - 0.25 = 0.25.
    // Progress is exactly 1, so the target value is reached whatever the frame length.
    if (t >= s + d) {
        // The end is tested first, so a window of zero length never divides.
        ApplyProgress(double(dt - (t - s - d)), 1.0);
        // Stopped before the trigger fires, so a handler that calls Start again is not undone
        // afterwards.
        SetPlaying(false);
        FireTrigger("OnFinished");
    } else if (t >= s) {
        // With offset 1 and duration 2, a clock of 1.5 gives a progress of 0.25. During the delay
        // before the offset nothing is applied.
        ApplyProgress(double(dt), double((t - s) / d));
    }
}

void CAction::PostLoad()
{
    // The playing bit is a bound flag but m_Target is not a bound field, so an action that comes
    // up playing has to find its target again, or stop if there is none.
    if (IsPlaying() && !ResolveTarget())
        SetPlaying(false);
}

void CAction::SortOwnerTrack()
{
    if (auto track = GetOwnerTrack())
        track->SortKeys();
}

void CAction::SetPlaying(bool on)
{
    // The object word carries other bits too, so only kPlaying is set or cleared.
    SetObjectWord(on ? (GetObjectWord() | kPlaying) : (GetObjectWord() & ~kPlaying));
}

bool CAction::CanApply(int kind, int otherKind) const
{
    auto hierarchy = GetOwner();
    if (hierarchy && hierarchy->IsEditorMode())
        return false;
    if (!m_Target)
        return false;
    const int k = m_Target->GetKind();
    // A negative otherKind means there is no second accepted kind.
    return k == kind || (otherKind >= 0 && k == otherKind);
}

// ---- typed actions ----

CActionColor::CActionColor() = default;
CActionColor::~CActionColor() = default;

void CActionColor::ApplyProgress(double, double progress)
{
    if (!CanApply(PROP_COLOR))
        return;
    // The start value is captured on the first application, not at Start, so changes made to the
    // target during the action's delay are taken into account. The other typed actions do the
    // same.
    if (!m_Initialized) {
        m_Target->GetColor(m_StartColor);
        m_Initialized = true;
    }
    const float t = float(progress);
    const float u = 1.0f - t;
    color c;
    // A plain linear mix per channel, alpha included: from 1 to 0 at progress 0.25 it gives 0.25 *
    // 0 + 0.75 * 1 = 0.75.
    c.r = t * m_Color.r + u * m_StartColor.r;
    c.g = t * m_Color.g + u * m_StartColor.g;
    c.b = t * m_Color.b + u * m_StartColor.b;
    c.a = t * m_Color.a + u * m_StartColor.a;
    m_Target->SetColor(c);
}

CActionVec2::CActionVec2() = default;
CActionVec2::~CActionVec2() = default;

void CActionVec2::ApplyProgress(double, double progress)
{
    if (!CanApply(PROP_VEC2))
        return;
    if (!m_Initialized) {
        m_Target->GetVec2(m_StartPosition);
        m_Initialized = true;
        // A relative move becomes an absolute target within the capture step, not on each frame: a
        // start of 10 and a move of 5 store 15 in m_Position, and the blend then runs from 10 to
        // 15.
        if (m_Relative) {
            m_Position.x += m_StartPosition.x;
            m_Position.y += m_StartPosition.y;
        }
    }
    // Ease is the hook for derived classes; it has to map 0 to 0 and 1 to 1 for the move to begin
    // at the start value and end on the target.
    const float t = Ease(float(progress));
    const float u = 1.0f - t;
    vec2 v;
    v.x = t * m_Position.x + u * m_StartPosition.x;
    v.y = t * m_Position.y + u * m_StartPosition.y;
    m_Target->SetVec2(v);
}

CActionVec2Sin::CActionVec2Sin() = default;
CActionVec2Sin::~CActionVec2Sin() = default;

float CActionVec2Sin::Ease(float t) const
{
    // A third of the time already covers half the way, sin(30°) = 0.5, and half the time about
    // 0.71 of it.
    return std::sin(t * 1.5707964f);
}

CActionVec3::CActionVec3() = default;
CActionVec3::~CActionVec3() = default;

void CActionVec3::ApplyProgress(double, double progress)
{
    if (!CanApply(PROP_VEC3))
        return;
    if (!m_Initialized) {
        m_Target->GetVec3(m_StartPosition);
        m_Initialized = true;
    }
    const float t = float(progress);
    const float u = 1.0f - t;
    vec3 v;
    v.x = t * m_Position.x + u * m_StartPosition.x;
    v.y = t * m_Position.y + u * m_StartPosition.y;
    v.z = t * m_Position.z + u * m_StartPosition.z;
    m_Target->SetVec3(v);
}

CActionFloat::CActionFloat() = default;
CActionFloat::~CActionFloat() = default;

void CActionFloat::ApplyProgress(double, double progress)
{
    if (!CanApply(PROP_FLOAT))
        return;
    if (!m_Initialized) {
        m_Target->GetFloat(m_StartPosition);
        m_Initialized = true;
    }
    const float t = float(progress);
    m_Target->SetFloat((1.0f - t) * m_StartPosition + t * m_Position);
}

CActionBool::CActionBool() = default;
CActionBool::~CActionBool() = default;

void CActionBool::ApplyProgress(double, double progress)
{
    // The one typed action that accepts two kinds, bool and integer; an integer target counts as
    // true when it is not zero.
    if (!CanApply(PROP_BOOL, PROP_INT))
        return;
    if (!m_Initialized) {
        if (m_Target->GetKind() == PROP_INT)
            m_StartState = m_Target->AsInt() != 0;
        else
            m_Target->GetBool(m_StartState);
        m_Initialized = true;
    }
    // A bool cannot be blended, so the target is left alone for the first half of the window and
    // takes m_State from the midpoint on: with a duration of 2, one second after the offset. A
    // zero-length window applies progress 1 and switches at once.
    if (progress < 0.5)
        return;
    // The property layer does not turn a bool into an integer member, so an int32 target takes 0 or 1.
    if (m_Target->GetKind() == PROP_INT)
        m_Target->SetInt(m_State ? 1 : 0);
    else
        m_Target->SetBool(m_State);
}

CActionQuaternion::CActionQuaternion() = default;
CActionQuaternion::~CActionQuaternion() = default;

void CActionQuaternion::ApplyProgress(double, double progress)
{
    if (!CanApply(PROP_QUATERNION))
        return;
    if (!m_Initialized) {
        m_Target->GetQuaternion(m_StartRotation);
        m_Initialized = true;
    }
    // Rotations go through Slerp, since mixing the components linearly would not keep unit length
    // or an even turning speed.
    m_Target->SetQuaternion(Slerp(m_StartRotation, m_Rotation, float(progress)));
}

// A new typed action needs its line here as well as its own TOVIK_IMPLEMENT_CLASS block.
void RegisterTimedActionClasses()
{
    CAction::GetStaticClass();
    CActionColor::GetStaticClass();
    CActionVec2::GetStaticClass();
    CActionVec2Sin::GetStaticClass();
    CActionVec3::GetStaticClass();
    CActionFloat::GetStaticClass();
    CActionBool::GetStaticClass();
    CActionQuaternion::GetStaticClass();
}

// ---- registration ----

namespace {
// Shared by the captured start values and their "Initialized" flags, which are state of a run and
// not authored data.
constexpr uint32_t kHiddenFromXml = FIELD_EDITOR_1 | FIELD_SKIP_XML_READ | FIELD_SKIP_XML_WRITE;
}

TOVIK_IMPLEMENT_CLASS(CAction, 0)
{
    bind.Field("Duration", &CAction::m_Duration).Description("Duration of the action.");
    bind.Field("Time Offset", &CAction::m_TimeOffset)
        .Description("Delay of the action in relation to the start of the scenario.")
        .OnChange(&CAction::SortOwnerTrack);
    bind.Field("Playing Time", &CAction::m_PlayingTime, FIELD_EDITOR_1);
    // Bound as a flag because the playing state is a bit of the object word and has no member of
    // its own.
    bind.Flag("Playing", CAction::kPlaying, FIELD_EDITOR_1);
    bind.Event(MakeTriggerDef<void()>("OnFinished"));
}

TOVIK_IMPLEMENT_CLASS(CActionColor, 0)
{
    bind.Field("Color", &CActionColor::m_Color)
        .Description("Target color value to be set by the action. Select the color value from the pallete or "
                     "edit the primaries directly.");
    bind.Field("Start Color", &CActionColor::m_StartColor, kHiddenFromXml);
    bind.Field("Initialized", &CActionColor::m_Initialized, kHiddenFromXml);
}

TOVIK_IMPLEMENT_CLASS(CActionVec2, 0)
{
    bind.Field("Position", &CActionVec2::m_Position).Description("Target position to be set by the action.");
    bind.Field("Relative Move", &CActionVec2::m_Relative)
        .Description("Relative translation to be set by the action.");
    bind.Field("StartPosition", &CActionVec2::m_StartPosition, kHiddenFromXml);
    bind.Field("Initialized", &CActionVec2::m_Initialized, kHiddenFromXml);
    bind.Function(MakeFunctionDef("ResetInitState", &CActionVec2::ResetInitState));
}

// Adds no fields: it shares those of CActionVec2 and differs only in Ease.
TOVIK_IMPLEMENT_CLASS(CActionVec2Sin, 0) {}

TOVIK_IMPLEMENT_CLASS(CActionVec3, 0)
{
    bind.Field("Position", &CActionVec3::m_Position).Description("Target values to be set by the action.");
    bind.Field("StartPosition", &CActionVec3::m_StartPosition, kHiddenFromXml);
    bind.Field("Initialized", &CActionVec3::m_Initialized, kHiddenFromXml);
}

TOVIK_IMPLEMENT_CLASS(CActionFloat, 0)
{
    bind.Field("Position", &CActionFloat::m_Position).Description("Target value to be set by the action.");
    bind.Field("StartPosition", &CActionFloat::m_StartPosition, kHiddenFromXml);
    bind.Field("Initialized", &CActionFloat::m_Initialized, kHiddenFromXml);
}

TOVIK_IMPLEMENT_CLASS(CActionBool, 0)
{
    bind.Field("State", &CActionBool::m_State).Description("Target state to be set by the action.");
    bind.Field("StartPosition", &CActionBool::m_StartState, kHiddenFromXml);
    bind.Field("Initialized", &CActionBool::m_Initialized, kHiddenFromXml);
}

TOVIK_IMPLEMENT_CLASS(CActionQuaternion, 0)
{
    bind.Field("Rotation", &CActionQuaternion::m_Rotation)
        .Description("Target rotation in degrees to be set by the action.");
    bind.Field("StartPosition", &CActionQuaternion::m_StartRotation, kHiddenFromXml);
    bind.Field("Initialized", &CActionQuaternion::m_Initialized, kHiddenFromXml);
}

} // namespace Tovik
