// Start, stop and pause timer actions.
#include "logic/actions/timer_actions.h"

#include "reflection/class_binder.h"
#include "scenario/timer.h"

namespace Tovik {

namespace {

// The field the three actions share.
template <class T> void BindTargetTimer(ClassBinder<T>& bind)
{
    // Each action class declares its own m_TargetTimer, with no common base for it, so this works
    // for any class that has a member of that name.
    bind.Field("Target Timer", &T::m_TargetTimer);
}

} // namespace

bool CStartTimerAction::Execute()
{
    std::shared_ptr<CTimer> timer = m_TargetTimer.Lock();
    // The timer's own answer is the result, so the action also returns false when the timer
    // refuses the start.
    return timer && timer->Start(m_ForceResetTimer);
}

TOVIK_IMPLEMENT_CLASS(CStartTimerAction, 0)
{
    BindTargetTimer(bind);
    bind.Field("Force Reset Timer", &CStartTimerAction::m_ForceResetTimer);
}

bool CStopTimerAction::Execute()
{
    std::shared_ptr<CTimer> timer = m_TargetTimer.Lock();
    return timer && timer->Stop();
}

TOVIK_IMPLEMENT_CLASS(CStopTimerAction, 0)
{
    BindTargetTimer(bind);
}

bool CPauseTimerAction::Execute()
{
    std::shared_ptr<CTimer> timer = m_TargetTimer.Lock();
    // The check comes first, so a timer that no longer exists is never called.
    return timer && timer->Pause();
}

TOVIK_IMPLEMENT_CLASS(CPauseTimerAction, 0)
{
    BindTargetTimer(bind);
}

} // namespace Tovik
