// The fast-forward action and its stop conditions.
#include "logic/actions/fast_forward_action.h"

#include "logic/logic_binding.h"
#include "logic/logic_project.h"

namespace Tovik {

namespace {

// Hands the fast-forward to the project and, through StopConditionsHold, answers from a condition
// list whether it may end. The binding and the check share this one name, so a change here reaches
// both.
const char kFastForwardStopList[] = "Stop Conditions";

} // namespace

bool CFastForwardAction::Execute()
{
    return GetLogicProject(*this)->FastForwardUntil(GetSelfObject(), m_WithResources);
}

bool CFastForwardAction::StopConditionsHold()
{
    return CheckConditions(kFastForwardStopList, true);
}

TOVIK_IMPLEMENT_CLASS(CFastForwardAction, 0)
{
    bind.Field("With Resources", &CFastForwardAction::m_WithResources)
        .Description("When selected, the game will load resources in fast forward mode.");
    ConditionList(bind, kFastForwardStopList);
}

} // namespace Tovik
