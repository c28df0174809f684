// The calls that equal an action: an element's "Show" and "Hide", a timer's start and stop, a scenario's
// play, a board's "Solve", each with the action that does the same to its object.
#include "logic/actions/call_equivalents.h"

#include "core/guid.h"
#include "logic/actions/animation_actions.h"
#include "logic/actions/custom_actions.h"
#include "logic/actions/state_actions.h"
#include "logic/actions/timer_actions.h"
#include "reflection/cast.h"
#include "scenario/scenario.h"
#include "scenario/timer.h"
#include "widgets/widget.h"

#include <vector>

namespace Tovik {

namespace {

// A new action of the class, in no map and of no GUID of the game's.
template <class T> std::shared_ptr<T> NewAction()
{
    return CastByClass<T>(T::GetStaticClass()->CreateInstance(GetNullGuid(), std::string()));
}

template <class T>
std::shared_ptr<CActionLogic> MakeVisibility(const std::shared_ptr<CHierarchyObject>& object)
{
    std::shared_ptr<CWidget> widget = CastByClass<CWidget>(object);
    std::shared_ptr<T> action = widget ? NewAction<T>() : nullptr;
    if (action)
        action->m_Targets.emplace_back(widget);
    return action;
}

template <class T>
std::shared_ptr<CActionLogic> MakeTimerAction(const std::shared_ptr<CHierarchyObject>& object)
{
    std::shared_ptr<CTimer> timer = CastByClass<CTimer>(object);
    std::shared_ptr<T> action = timer ? NewAction<T>() : nullptr;
    if (action)
        action->m_TargetTimer = timer;
    return action;
}

std::shared_ptr<CActionLogic> MakePlay(const std::shared_ptr<CHierarchyObject>& object)
{
    // Played as it stands: the probe of a play with "Set direction" would turn the scenario.
    std::shared_ptr<CPlayAnimationAction> action = NewAction<CPlayAnimationAction>();
    if (action)
        action->m_Target = object;
    return action;
}

std::shared_ptr<CActionLogic> MakeSolve(const std::shared_ptr<CHierarchyObject>& object)
{
    std::shared_ptr<CSolveAction> action = NewAction<CSolveAction>();
    if (action)
        action->m_Target = object;
    return action;
}

struct SCallEquivalent {
    std::shared_ptr<CClassTypeInfo> cls; // the class whose objects' call it is, and its subclasses'
    std::string function;
    CallEquivalentMaker make;
};

std::vector<SCallEquivalent>& Equivalents()
{
    static std::vector<SCallEquivalent> table{
        {CWidget::GetStaticClass(), "Show", &MakeVisibility<CShowAction>},
        {CWidget::GetStaticClass(), "Hide", &MakeVisibility<CHideAction>},
        {CTimer::GetStaticClass(), "StartTimer", &MakeTimerAction<CStartTimerAction>},
        {CTimer::GetStaticClass(), "StopTimer", &MakeTimerAction<CStopTimerAction>},
        {CScenario::GetStaticClass(), "Play", &MakePlay},
        {CScenario::GetStaticClass(), "PlayForward", &MakePlay},
        {CScenario::GetStaticClass(), "PlayBackward", &MakePlay},
        {CScenario::GetStaticClass(), "Replay", &MakePlay},
        // A board's own "Solve", which a CSolveAction calls by the same name.
        {CHierarchyObject::GetStaticClass(), "Solve", &MakeSolve},
    };
    return table;
}

// The entry of the most derived class of the object's chain that has one for the function.
const SCallEquivalent* FindEquivalent(const CClassTypeInfo& cls, const std::string& function)
{
    const SCallEquivalent* found = nullptr;
    for (const SCallEquivalent& entry : Equivalents())
        if (entry.cls && function == entry.function && cls.IsKindOf(entry.cls.get()) &&
            (!found || entry.cls->GetChainDepth() > found->cls->GetChainDepth()))
            found = &entry;
    return found;
}

} // namespace

void RegisterCallEquivalent(const std::shared_ptr<CClassTypeInfo>& cls, const char* function,
                            CallEquivalentMaker make)
{
    if (!cls || !function || !make)
        return;
    for (SCallEquivalent& entry : Equivalents())
        if (entry.cls == cls && entry.function == function) {
            entry.make = make;
            return;
        }
    Equivalents().push_back({cls, function, make});
}

std::shared_ptr<CActionLogic> MakeCallEquivalent(const std::shared_ptr<CHierarchyObject>& object,
                                                 const std::string& function)
{
    const SCallEquivalent* entry = object ? FindEquivalent(*object->GetClass(), function) : nullptr;
    return entry ? entry->make(object) : nullptr;
}

} // namespace Tovik
