// Named entry points of the story logic: CCustomAction (a list of actions that other objects start by
// reference, optionally once only), CTriggerAction (starts one), CCallFunctionAction (calls a published
// function without arguments by name), CSendValueAction (hands a text to "ReceiveCustomValue"),
// CSolveAction (asks an object to "Solve" itself) and CLogDebugInfoAction (a debug message written to the
// engine's log).
#pragma once

#include "logic/actions/action_logic.h"

#include <string>

namespace Tovik {

// Not an action: an action list cannot fire it, and it has no conditions of its own.
class CCustomAction : public CHierarchyObject {
    TOVIK_CLASS(CCustomAction, CHierarchyObject)
public:
    static constexpr uint32_t kOnlyOnce = 1u << 10;
    static constexpr uint32_t kWasExecuted = 1u << 11;

    // Fires "OnTrigger" unless a once-only custom action is used up; a trigger outside the probe uses a
    // once-only custom action up, whatever its actions answered.
    virtual bool Trigger(bool probe);

    bool IsOnlyOnce() const { return (GetObjectWord() & kOnlyOnce) != 0; }
    bool WasExecuted() const { return (GetObjectWord() & kWasExecuted) != 0; }
};

class CTriggerAction : public CActionLogic {
    TOVIK_CLASS(CTriggerAction, CActionLogic)
public:
    // The custom action's members are the steps.
    bool IsStoryStep() override { return false; }
    bool Execute() override;
    // The probe runs the custom action's list in probe mode.
    bool ProbeExecute() override { return Execute(); }

    reference_ptr<CCustomAction> m_CustomAction;
};

class CCallFunctionAction : public CActionLogic {
    TOVIK_CLASS(CCallFunctionAction, CActionLogic)
public:
    // The call is a step of the story when the function is one that changes what the save keeps of its
    // object (its registration says so: a story object's "Show", "Hide", "PickItem", a timer's start, a
    // scenario's play) and this call did change it: "Show" of an object already shown is none. An object's
    // own function of another kind (the bar opened under the pointer, a zoom told it is shown, a board's own
    // move) is none.
    bool IsStoryStep() override { return m_calledStoryStep; }
    // A call its object's class does not publish (no function of that name without arguments) does
    // nothing: the game maker is told once, with the nearest name the class publishes.
    bool Execute() override;
    // A call of a story step that equals an action (an element's "Show", a timer's start, a scenario's
    // play) answers the probe as that action does; any other call runs nothing in the probe.
    bool ProbeExecute() override;
    // The action the call equals for the hint, kept while the object and the function stay; null for a call
    // of a function that is no story step or equals no action.
    std::shared_ptr<CActionLogic> GetEquivalentAction();

    reference_ptr<CHierarchyObject> m_Object;
    std::string m_Function;

private:
    // Whether the function the last execution called is one of the story's steps.
    bool m_calledStoryStep = false;
    // A call to no function was told of.
    bool m_toldOfNoFunction = false;
    // The equal action, made for the object and the function named when it was made.
    std::shared_ptr<CActionLogic> m_equivalent;
    std::weak_ptr<CHierarchyObject> m_equivalentObject;
    std::string m_equivalentFunction;
};

class CSendValueAction : public CActionLogic {
    TOVIK_CLASS(CSendValueAction, CActionLogic)
public:
    bool Execute() override;
    bool ProbeTest() override { return false; }

    std::string m_Value;
    reference_ptr<CHierarchyObject> m_Target;
};

// Calls the target's published "Solve" (no arguments, no result) with the action as the caller; true also
// when the target has none.
class CSolveAction : public CActionLogic {
    TOVIK_CLASS(CSolveAction, CActionLogic)
public:
    bool Execute() override;

    reference_ptr<CHierarchyObject> m_Target;
};

class CLogDebugInfoAction : public CActionLogic {
    TOVIK_CLASS(CLogDebugInfoAction, CActionLogic)
public:
    bool IsStoryStep() override { return false; }
    bool Execute() override;

    int m_LogLevel = 1;
    std::string m_LogText;
};

} // namespace Tovik
