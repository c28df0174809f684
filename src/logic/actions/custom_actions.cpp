// Custom, trigger, call-function, send-value and log actions.
#include "logic/actions/custom_actions.h"

#include "core/mistake_text.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/save_as_played.h"
#include "logic/actions/call_equivalents.h"
#include "logic/logic_binding.h"
#include "logic/logic_project.h"
#include "platform/log.h"
#include "reflection/delegate.h"
#include "reflection/function_def.h"

namespace Tovik {

namespace {

const char kOnTrigger[] = "OnTrigger";
const char kReceiveCustomValue[] = "ReceiveCustomValue";

// A call whose object's class publishes no function of its name without arguments and result: the map, the
// action, its "Function", the object with its class, and the nearest name the class publishes.
void WarnOfCallToNoFunction(const CCallFunctionAction& action, const CHierarchyObject& object)
{
    std::shared_ptr<CHierarchy> owner = action.GetOwner();
    TOVIK_LOG(&action, LOG_WARNING, "CCallFunctionAction::Execute", "%s",
              FormatMistake(
                  {owner ? owner->MapFileInPlay() : "", action.GetName(), action.GetClassName(), "Function"},
                  DescribeCallToNoFunction(*object.GetClass(), object.GetName(), action.m_Function),
                  GuideSection::kCalls)
                  .c_str());
}

} // namespace

// ---- CCustomAction -------------------------------------------------------------------------------------

bool CCustomAction::Trigger(bool probe)
{
    if (IsOnlyOnce() && WasExecuted())
        return false;
    // Held: the triggered actions may delete this object.
    std::shared_ptr<CRttiClass> self = GetSelf();
    const bool result = FireEvent(kOnTrigger);
    if (!probe && IsOnlyOnce()) {
        // A saved flag changed: the use is a step the save keeps, whatever its actions were (a remark said
        // once is not said again after a restart).
        SetObjectWord(GetObjectWord() | kWasExecuted);
        NoteStoryChange(*this);
    }
    return result;
}

TOVIK_IMPLEMENT_CLASS(CCustomAction, 0)
{
    ActionList(bind, kOnTrigger);
    bind.Flag("Only Once", CCustomAction::kOnlyOnce);
    bind.Flag("Was executed", CCustomAction::kWasExecuted, FIELD_EDITOR_1);
}

// ---- CTriggerAction ------------------------------------------------------------------------------------

bool CTriggerAction::Execute()
{
    std::shared_ptr<CCustomAction> custom = m_CustomAction.Lock();
    return custom && custom->Trigger(IsHintProbeMode());
}

TOVIK_IMPLEMENT_CLASS(CTriggerAction, 0)
{
    bind.Field("Custom action", &CTriggerAction::m_CustomAction)
        .Description("Select a CustomAction to be fired by this action.");
}

// ---- CCallFunctionAction -------------------------------------------------------------------------------

bool CCallFunctionAction::Execute()
{
    std::shared_ptr<CHierarchyObject> object = m_Object.Lock();
    if (!object)
        return false;
    // Only a function without arguments and without a result binds to this delegate.
    Function<void()> call;
    object->BindFunction(m_Function, call);
    if (!call.IsBound()) {
        if (!m_toldOfNoFunction) {
            m_toldOfNoFunction = true;
            WarnOfCallToNoFunction(*this, *object);
        }
        return false;
    }
    // Read before the call, which may let go of the object and its function.
    std::shared_ptr<CFunctionDef> function = call.GetFunctionDef();
    const bool step = function && (function->GetFlags() & FUNCTION_STORY_STEP) != 0;
    const bool below = function && (function->GetFlags() & FUNCTION_STEP_BELOW) != 0;
    // A step's save is asked only when the call changed what the save keeps of the object: its saved
    // fields (and those below it, for a function that changes them) are compared before and after (the
    // object itself is held by the lock above).
    const std::vector<unsigned char> before =
        step ? SaveObjectFieldsAsPlayed(*object, below) : std::vector<unsigned char>();
    CallDelegate1(call, nullptr);
    m_calledStoryStep = step && SaveObjectFieldsAsPlayed(*object, below) != before;
    return true;
}

bool CCallFunctionAction::ProbeExecute()
{
    std::shared_ptr<CActionLogic> equivalent = GetEquivalentAction();
    return equivalent ? equivalent->Fire() : true;
}

std::shared_ptr<CActionLogic> CCallFunctionAction::GetEquivalentAction()
{
    std::shared_ptr<CHierarchyObject> object = m_Object.Lock();
    if (!object)
        return nullptr;
    const bool same = !m_equivalentObject.owner_before(object) && !object.owner_before(m_equivalentObject) &&
                      !m_equivalentObject.expired() && m_equivalentFunction == m_Function;
    if (!same) {
        m_equivalentObject = object;
        m_equivalentFunction = m_Function;
        // Only a call of a story step equals an action: a function of the same name that changes nothing
        // the story keeps is no step the hint points at.
        std::shared_ptr<CFunctionDef> function = FindCallableFunction(*object->GetClass(), m_Function);
        m_equivalent = function && (function->GetFlags() & FUNCTION_STORY_STEP) != 0
                           ? MakeCallEquivalent(object, m_Function)
                           : nullptr;
    }
    return m_equivalent;
}

TOVIK_IMPLEMENT_CLASS(CCallFunctionAction, 0)
{
    bind.Field("Object", &CCallFunctionAction::m_Object);
    bind.Field("Function", &CCallFunctionAction::m_Function, FIELD_EDITOR_40);
}

// ---- CSendValueAction ----------------------------------------------------------------------------------

bool CSendValueAction::Execute()
{
    std::shared_ptr<CHierarchyObject> target = m_Target.Lock();
    if (!target)
        return true;
    // The receiver may take the text by reference or by value.
    Function<void(const std::string&)> byReference;
    if (target->BindFunction(kReceiveCustomValue, byReference) && byReference.IsBound()) {
        std::string value = m_Value;
        CallDelegate2(byReference, GetSelf(), &value);
        return true;
    }
    Function<void(std::string)> byValue;
    if (target->BindFunction(kReceiveCustomValue, byValue) && byValue.IsBound()) {
        std::string value = m_Value;
        CallDelegate2(byValue, GetSelf(), &value);
    }
    return true;
}

TOVIK_IMPLEMENT_CLASS(CSendValueAction, 0)
{
    bind.Field("Value", &CSendValueAction::m_Value);
    bind.Field("Target", &CSendValueAction::m_Target);
}

// ---- CSolveAction --------------------------------------------------------------------------------------

bool CSolveAction::Execute()
{
    std::shared_ptr<CHierarchyObject> target = m_Target.Lock();
    if (!target)
        return false;
    Function<void()> solve;
    if (target->BindFunction("Solve", solve) && solve.IsBound())
        CallDelegate1(solve, GetSelf());
    return true;
}

TOVIK_IMPLEMENT_CLASS(CSolveAction, 0)
{
    bind.Field("Target", &CSolveAction::m_Target);
}

// ---- CLogDebugInfoAction -------------------------------------------------------------------------------

bool CLogDebugInfoAction::Execute()
{
    TOVIK_LOG(this, LOG_INFO, "CLogDebugInfoAction::Execute", "[%d] %s", m_LogLevel, m_LogText.c_str());
    return true;
}

TOVIK_IMPLEMENT_CLASS(CLogDebugInfoAction, 0)
{
    bind.Field("Log level", &CLogDebugInfoAction::m_LogLevel)
        .Description("An arbitrary number to be associated with the log message.");
    bind.Field("Log text", &CLogDebugInfoAction::m_LogText)
        .Description("Message text to be logged, when this action is invoked.");
}

} // namespace Tovik
