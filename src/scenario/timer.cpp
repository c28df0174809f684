// The timer's start, stop and pause, its per-frame countdown with looping and random intervals, the
// finish a skip of running animations asks for, the editor's field reactions, and its registration.
#include "scenario/timer.h"

#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "platform/random.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/function_bind.h"
#include "reflection/trigger.h"

namespace Tovik {

namespace {

FieldHandle s_timerActiveField, s_timerField;

bool Is(const std::shared_ptr<CClassField>& field, const FieldHandle& handle)
{
    return field && field == handle.field.lock();
}

} // namespace

CTimer::CTimer() = default;
CTimer::~CTimer() = default;

bool CTimer::InEditorMode() const
{
    auto hierarchy = GetOwner();
    return hierarchy && hierarchy->IsEditorMode();
}

float CTimer::DrawCountdown() const
{
    const float r = static_cast<float>(RandomNumber() % 10000) / 10000.0f;
    return m_Timer + r * m_IntervalVar;
}

void CTimer::Raise(const char* event)
{
    // Held for the handlers: one of them may drop the timer's last owner.
    std::shared_ptr<CRttiClass> self = GetSelf();
    FireTrigger(event);
    FireEvent(event);
}

void CTimer::RaiseTimeUp()
{
    // The countdown's end is the story's own step: nothing fires it again after a restart, so what its
    // list asks the player stays to be asked until answered.
    CStoryOwnListScope storyOwn;
    Raise("OnTimer");
}

bool CTimer::Start(bool reset)
{
    if (!reset) {
        if (!m_TimerPaused)
            return false;
        m_Active = true;
        m_TimerPaused = false;
        return true;
    }
    m_Active = true;
    m_TimerPaused = false;
    m_endedWithStory = false;
    m_RepeatLeft = m_RepeatCount;
    m_TimeLeft = DrawCountdown();
    if (!InEditorMode())
        Raise("OnStart");
    return true;
}

bool CTimer::Stop()
{
    m_Active = false;
    if (!InEditorMode())
        Raise("OnStop");
    return true;
}

bool CTimer::Pause()
{
    if (!m_Active || m_TimerPaused)
        return false;
    m_TimerPaused = true;
    return true;
}

void CTimer::StartTimer()
{
    Start(true);
}

void CTimer::StopTimer()
{
    Stop();
}

bool CTimer::IsInFlight(float& remaining) const
{
    // A save of the maps as they stand need not wait for a timer: its countdown ("TimeLeft", "Repeat Left",
    // "TimerPaused") is saved with it and goes on after a load. A run that lands every flight still ends it.
    if (std::shared_ptr<CHierarchy> map = GetOwner())
        if ((map->GetFinishFlightsArgument() & CHierarchy::kSaveInPlaceQuery) != 0)
            return CHierarchyObject::IsInFlight(remaining);
    if (m_Active && !m_TimerPaused && !m_Looped && m_UseFastForward)
        return true;
    return CHierarchyObject::IsInFlight(remaining);
}

void CTimer::FinishFlight()
{
    if (!(m_Active && !m_TimerPaused && !m_Looped && m_UseFastForward))
        return;
    std::shared_ptr<CRttiClass> self = GetSelf();
    m_endedWithStory = false;
    RaiseTimeUp();
    m_Active = false;
    if (m_endedWithStory)
        return;
    if (m_RepeatCount != 0 && m_RepeatLeft != 0) {
        m_RepeatLeft = 0;
        m_Active = true;
    }
}

void CTimer::EndWithStory()
{
    m_Active = false;
    m_TimerPaused = false;
    m_endedWithStory = true;
}

void CTimer::Update(float dt)
{
    CHierarchyObject::Update(dt);
    if (!m_Active || m_TimerPaused || InEditorMode())
        return;
    m_TimeLeft -= dt;
    if (m_TimeLeft > 0.0f)
        return;
    std::shared_ptr<CRttiClass> self = GetSelf();
    m_endedWithStory = false;
    RaiseTimeUp();
    m_Active = false;
    if (m_endedWithStory)
        return;
    if (m_Looped) {
        if (m_RepeatCount == 0) {
            m_Active = true;
        } else if (m_RepeatLeft != 0) {
            --m_RepeatLeft;
            m_Active = true;
        }
    }
    // A fresh length; any overshoot of the previous countdown is dropped.
    if (m_Active)
        m_TimeLeft = DrawCountdown();
}

void CTimer::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CHierarchyObject::OnPropertyChanged(field);
    if (Is(field, s_timerActiveField)) {
        if (m_Active)
            Start(true);
        else
            Stop();
    } else if (Is(field, s_timerField)) {
        m_TimeLeft = m_Timer;
    }
}

TOVIK_IMPLEMENT_CLASS(CTimer, 0)
{
    bind.Group("");
    bind.Field("Active", &CTimer::m_Active)
        .Description("When selected, the Timer is active and counting.")
        .Handle(s_timerActiveField);
    bind.Field("Timer", &CTimer::m_Timer)
        .Description("Time in seconds until the Timer stops or loops.")
        .Handle(s_timerField);
    bind.Field("Interval Var", &CTimer::m_IntervalVar);
    bind.Field("Repeat Count", &CTimer::m_RepeatCount);
    bind.Field("Looped", &CTimer::m_Looped)
        .Description("When selected, the timer will re-activate itself automatically.");
    bind.Field("TimeLeft", &CTimer::m_TimeLeft, FIELD_EDITOR_1);
    bind.Field("Repeat Left", &CTimer::m_RepeatLeft, FIELD_EDITOR_1);
    bind.Field("TimerPaused", &CTimer::m_TimerPaused, FIELD_EDITOR_1);
    bind.Field("Use Fast Forward", &CTimer::m_UseFastForward);
    bind.Group("Events");
    bind.EventSlot("OnStart").Values(MakeActionClassList);
    bind.EventSlot("OnStop").Values(MakeActionClassList);
    bind.EventSlot("OnTimer").Values(MakeActionClassList);
    bind.Group("");
    bind.Function(MakeFunctionDef("StartTimer", &CTimer::StartTimer, FUNCTION_STORY_STEP));
    bind.Function(MakeFunctionDef("StopTimer", &CTimer::StopTimer, FUNCTION_STORY_STEP));
    bind.Event(MakeTriggerDef<void()>("OnStart"));
    bind.Event(MakeTriggerDef<void()>("OnStop"));
    bind.Event(MakeTriggerDef<void()>("OnTimer"));
}

} // namespace Tovik
